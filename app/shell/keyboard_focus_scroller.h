#pragma once

#include <QObject>

class QQuickItem;
class QQuickWindow;

// Scrolls the lists and pages around the item that Tab or an arrow key moved
// the focus to, so the focused control is always in sight. Focus given by a
// tap or a click never scrolls: the pilot already sees what was touched.
class KeyboardFocusScroller : public QObject {
    Q_OBJECT
public:
    explicit KeyboardFocusScroller(QQuickWindow& window);

    // Scrolls every flickable around `item`, innermost first, by the least
    // that shows the item whole (or its start, when it is taller than the view).
    static void bringIntoView(QQuickItem& item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusMoved();

    QQuickWindow& m_window;
    bool m_keyboardLast = false;
};
