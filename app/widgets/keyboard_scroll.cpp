/*
 * Maps a key to a new contentY for a Flickable or ListView, reads and writes its QML properties by
 * name, and clamps the result to the scrollable range.
 */
#include "widgets/keyboard_scroll.h"

#include <QQuickItem>
#include <algorithm>

namespace {

qreal number(const QQuickItem& item, const char* name) {
    return item.property(name).toReal();
}

} // namespace

bool KeyboardScroll::scroll(QQuickItem* flickable, int key, int modifiers) const {
    if (!flickable || (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const qreal view = flickable->height();
    const qreal first = number(*flickable, "originY") - number(*flickable, "topMargin");
    // last never drops below first, so content shorter than the view stays at the top; e.g.
    // originY 0, no margins, contentHeight 1000 and a view of 600 give a range of 0 to 400.
    const qreal last = std::max(first, number(*flickable, "originY") + number(*flickable, "contentHeight") +
                                           number(*flickable, "bottomMargin") - view);
    const qreal now = number(*flickable, "contentY");
    // A 600-high view pages by 540; a view under about 53 pages by one line step of 48 instead.
    const qreal page = std::max<qreal>(lineStep, view * pageShare);
    qreal wanted = now;
    switch (key) {
    case Qt::Key_Up:
        wanted = now - lineStep;
        break;
    case Qt::Key_Down:
        wanted = now + lineStep;
        break;
    case Qt::Key_PageUp:
        wanted = now - page;
        break;
    case Qt::Key_PageDown:
        wanted = now + page;
        break;
    case Qt::Key_Space:
        wanted = (modifiers & Qt::ShiftModifier) ? now - page : now + page;
        break;
    case Qt::Key_Home:
        wanted = first;
        break;
    case Qt::Key_End:
        wanted = last;
        break;
    default:
        return false;
    }
    // A list that is still flicking would carry on from where it was.
    QMetaObject::invokeMethod(flickable, "cancelFlick");
    // A target past either end stops at that end.
    flickable->setProperty("contentY", std::clamp(wanted, first, last));
    return true;
}
