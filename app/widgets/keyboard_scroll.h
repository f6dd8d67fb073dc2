#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// Scrolls a page or a list from the keyboard: the arrows by a line, Page Up
// and Page Down (and Space, which reaches a page only when no control took
// it) by most of a screen, Home and End to either end. A page hands it the
// keys its controls left unhandled.
class KeyboardScroll : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr double lineStep = 48;
    // The share of the view a page step moves, so one line stays in sight.
    static constexpr double pageShare = 0.9;

    using QObject::QObject;

    // Scrolls `flickable` (a Flickable or a ListView) for `key` with
    // `modifiers`; true when the key is one that scrolls, whether or not the
    // view could still move (so it goes no further up the items).
    Q_INVOKABLE bool scroll(QQuickItem* flickable, int key, int modifiers) const;
};
