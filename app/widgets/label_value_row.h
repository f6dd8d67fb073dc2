#pragma once

#include <QMetaType>
#include <QString>

// One line of a label and its value, the value in the colour of a palette
// role: a decoded METAR line, a line of a plan section, a line of the account
// block. The label identifies the line in its list.
struct LabelValueRow {
    Q_GADGET
    Q_CLASSINFO("key", "label")
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QString valueRole MEMBER valueRole)

public:
    QString label;
    QString value;     // empty ones show as nothing
    QString valueRole; // palette role name
};
