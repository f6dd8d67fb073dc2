#pragma once

#include <QMetaType>
#include <QString>

// A user setting that is on or off; `key` is what toggleSetting takes.
struct SettingToggleRow {
    Q_GADGET
    Q_CLASSINFO("key", "key")
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(bool on MEMBER on)

public:
    QString key;
    QString label;
    QString caption;
    bool on = false;
};
