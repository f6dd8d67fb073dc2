#pragma once

#include <QObject>

// Loaded checklists, the active checklist and its progress times. One instance
// lives for the whole run so that work in progress survives every redraw.
class ChecklistProvider : public QObject {
    Q_OBJECT
public:
    explicit ChecklistProvider(QObject* parent = nullptr) : QObject(parent) {}

Q_SIGNALS:
    void changed();
};
