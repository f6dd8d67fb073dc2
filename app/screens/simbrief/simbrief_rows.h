#pragma once

#include <QMetaType>
#include <QString>

// One line of a plan section: a label at the left, its value at the right.
struct SimbriefRow {
    Q_GADGET
    Q_CLASSINFO("key", "label")
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QString valueRole MEMBER valueRole)

public:
    QString label;
    QString value;     // as the plan holds it; empty ones show as nothing
    QString valueRole; // palette role name of the value
};
