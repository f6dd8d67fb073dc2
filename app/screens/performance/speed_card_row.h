#pragma once

#include <QMetaType>
#include <QString>

// One speed of a result ("V1", "151").
struct SpeedCardRow {
    Q_GADGET
    Q_CLASSINFO("key", "label")
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString value MEMBER value)

public:
    QString label;
    QString value;
};
