#pragma once

#include <QMetaType>
#include <QString>

// A tool of the quick switcher's drop-down.
struct SwitcherEntryRow {
    Q_GADGET
    Q_CLASSINFO("key", "key")
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(bool current MEMBER current)
    Q_PROPERTY(bool saved MEMBER saved)

public:
    QString key;
    QString label;
    QString icon;
    bool current = false; // the tool shown now: dimmed, not tappable
    bool saved = false;   // the tool has a saved stack of screens (a dot)
};
