/*
 * Scrolls enclosing Flickables so that a control given focus from the keyboard comes into view.
 * The event filter only records whether the last press came from a key or from a pointer. When the
 * window's active focus item changes, focusMoved reads that record and decides whether to act.
 * bringIntoView then walks the item's parent chain and calls scrollFlickableTo for each Flickable.
 * scrollFlickableTo reads the Flickable's geometry properties by name and calls offsetShowing once
 * per axis.
 */
#include "shell/keyboard_focus_scroller.h"

#include <QEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace {

// Room left between the focused item and the edge of the view, for its ring.
constexpr qreal edgeRoom = 8.0;

// Reads a numeric property by name; a missing or non-numeric property reads as 0.
qreal property(const QObject& object, const char* name) {
    return object.property(name).toReal();
}

// The scroll offset along one axis that shows [start, end] (content
// coordinates) in a view of `extent` now scrolled to `offset`, within the
// scrollable range [first, last].
qreal offsetShowing(qreal start, qreal end, qreal offset, qreal extent, qreal first, qreal last) {
    // Starts from the current offset, so an item that already shows with its room on both sides
    // does not scroll.
    qreal wanted = offset;
    // Aligns the item's start when the item plus room on both sides is wider than the view, or
    // when its start lies before the view. Otherwise it aligns the item's end if the end runs past
    // the view. Example: extent 400, offset 0, item from 420 to 460. The item fits and its start
    // is not before 0, but 460 + 8 = 468 exceeds 400, so wanted becomes 468 - 400 = 68.
    if (end - start + 2 * edgeRoom > extent || start - edgeRoom < offset)
        wanted = start - edgeRoom;
    else if (end + edgeRoom > offset + extent)
        wanted = end + edgeRoom - extent;
    // The max keeps the range valid for std::clamp when the content is smaller than the view, so
    // last lies below first; the offset is then pinned at first.
    return std::clamp(wanted, first, std::max(first, last));
}

void scrollFlickableTo(QQuickItem& flickable, const QQuickItem& item) {
    // The item's rectangle is taken in the content item's coordinates, the same space as contentX
    // and contentY. A Flickable without a content item is left alone.
    auto* content = flickable.property("contentItem").value<QQuickItem*>();
    if (!content)
        return;
    const QRectF area = item.mapRectToItem(content, item.boundingRect());
    const qreal originX = property(flickable, "originX");
    const qreal originY = property(flickable, "originY");
    // The largest offset is the origin plus the content size and the trailing margin, less the
    // view size. The smallest offset, passed below, is the origin less the leading margin.
    const qreal lastX = originX + property(flickable, "contentWidth") + property(flickable, "rightMargin") -
                        flickable.width();
    const qreal lastY = originY + property(flickable, "contentHeight") + property(flickable, "bottomMargin") -
                        flickable.height();
    const qreal x = offsetShowing(area.left(), area.right(), property(flickable, "contentX"),
                                  flickable.width(), originX - property(flickable, "leftMargin"), lastX);
    const qreal y = offsetShowing(area.top(), area.bottom(), property(flickable, "contentY"),
                                  flickable.height(), originY - property(flickable, "topMargin"), lastY);
    // Both axes are always written; when no move is needed, the value written is the current
    // offset clamped to range.
    flickable.setProperty("contentX", x);
    flickable.setProperty("contentY", y);
}

} // namespace

// Parented to the window, so it is deleted with the window.
KeyboardFocusScroller::KeyboardFocusScroller(QQuickWindow& window) : QObject(&window), m_window(window) {
    window.installEventFilter(this);
    connect(&window, &QQuickWindow::activeFocusItemChanged, this, &KeyboardFocusScroller::focusMoved);
}

void KeyboardFocusScroller::bringIntoView(QQuickItem& item) {
    // Walks outward from the direct parent, so inner Flickables scroll before those that hold
    // them. The rectangle is mapped anew for each Flickable, so it reflects the inner scrolls
    // already done.
    for (QQuickItem* parent = item.parentItem(); parent; parent = parent->parentItem()) {
        if (parent->inherits("QQuickFlickable"))
            scrollFlickableTo(*parent, item);
    }
}

bool KeyboardFocusScroller::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    // Any key press counts, even one that does not move focus; the mark lasts until the next
    // pointer press.
    case QEvent::KeyPress:
        m_keyboardLast = true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        m_keyboardLast = false;
        break;
    default:
        break;
    }
    // Events are only observed, never consumed.
    return QObject::eventFilter(watched, event);
}

void KeyboardFocusScroller::focusMoved() {
    QQuickItem* item = m_window.activeFocusItem();
    // Nothing scrolls after a pointer press, when there is no focus item, or when focus falls back
    // to the window's root content item.
    if (!m_keyboardLast || !item || item == m_window.contentItem())
        return;
    bringIntoView(*item);
}
