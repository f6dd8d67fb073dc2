/*
 * Paints a drawing board in a Qt Quick item. Committed strokes are cached in an image layer at the
 * window's pixel ratio, and strokes newer than the layer plus the live stroke are painted over it.
 * Only the areas the board reports as changed are repainted. Drawings with more points than
 * largeDrawingPoints are rendered on worker threads. Each rebuild bumps a generation counter so
 * that results for an older picture are dropped. m_layerStrokes counts the strokes the layer
 * already holds and decides what paint draws on top of it.
 */
#include "screens/notes/drawing_canvas.h"

#include "screens/notes/drawing_board.h"
#include "screens/notes/stroke_painter.h"

#include <QFuture>
#include <QPainter>
#include <QPointingDevice>
#include <QQuickWindow>
#include <QtConcurrent/QtConcurrentRun>

namespace {

PointerKind kindOf(const QPointerEvent* event) {
    // No device counts as a mouse; a device of another pointer type on a touch screen counts as
    // touch.
    const QPointingDevice* device = event->pointingDevice();
    if (!device)
        return PointerKind::mouse;
    switch (device->pointerType()) {
    case QPointingDevice::PointerType::Pen:
        return PointerKind::penTip;
    case QPointingDevice::PointerType::Eraser:
        return PointerKind::penEraser;
    case QPointingDevice::PointerType::Finger:
        return PointerKind::touch;
    default:
        break;
    }
    if (device->type() == QInputDevice::DeviceType::TouchScreen)
        return PointerKind::touch;
    return PointerKind::mouse;
}

QImage drawLayer(const QList<DrawingStroke>& strokes, QSize pixels, qreal ratio) {
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, painting uses item coordinates while the image holds device pixels.
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const DrawingStroke& stroke : strokes)
        StrokePainter::drawStroke(painter, stroke);
    return layer;
}

QRectF strokeBounds(const QList<DrawingPoint>& points, double width, qsizetype from = 1) {
    QRectF bounds;
    // Each segment needs its previous point, so the loop starts at 1 or later: five points with
    // from 3 cover the segments 2–3 and 3–4.
    for (qsizetype i = std::max<qsizetype>(1, from); i < points.size(); ++i)
        bounds |= StrokePainter::segmentBounds(points[i - 1], points[i], width);
    return bounds;
}

} // namespace

DrawingCanvas::DrawingCanvas(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setOpaquePainting(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    setClip(true);
}

void DrawingCanvas::setBoard(DrawingBoard* board) {
    if (board == m_board)
        return;
    // Signals from the old board must no longer reach this item.
    if (m_board)
        disconnect(m_board, nullptr, this, nullptr);
    m_board = board;
    if (board) {
        // The board clamps points to this item's current size.
        board->setArea(size());
        connect(board, &DrawingBoard::strokesReset, this, &DrawingCanvas::rebuildLayer);
        connect(board, &DrawingBoard::strokeAdded, this, &DrawingCanvas::addLastStroke);
        connect(board, &DrawingBoard::currentStrokeChanged, this, &DrawingCanvas::currentStrokeChanged);
        // A new colour or width changes how the live stroke looks, so its area is painted again.
        connect(board, &DrawingBoard::penChanged, this, [this] { update(m_liveBounds.toAlignedRect()); });
    }
    rebuildLayer();
    Q_EMIT boardChanged();
}

qreal DrawingCanvas::pixelRatio() const {
    return window() ? window()->effectiveDevicePixelRatio() : 1.0;
}

void DrawingCanvas::rebuildLayer() {
    // Results from workers started before this point no longer match and are dropped.
    ++m_generation;
    // A pending addition belongs to the old picture; clearing the flag lets a later stroke start a
    // new one.
    m_additionPending = false;
    const qreal ratio = pixelRatio();
    const QSize pixels = (size() * ratio).toSize();
    // With a zero size or no board, there is no layer.
    if (!m_board || pixels.isEmpty()) {
        m_layer = QImage();
        m_layerStrokes = 0;
        m_rebuildPending = false;
        update();
        return;
    }
    ++m_rebuilds;
    // A copy, so the worker has its own list while the board keeps changing.
    const QList<DrawingStroke> strokes = m_board->strokes();
    // Small drawings are rendered at once on this thread.
    if (m_board->committedPointCount() <= largeDrawingPoints) {
        m_layer = drawLayer(strokes, pixels, ratio);
        m_layerStrokes = strokes.size();
        m_rebuildPending = false;
        update();
        Q_EMIT layerReady();
        return;
    }
    // Until the worker returns, paint shows the old layer without drawing newer strokes on top.
    m_rebuildPending = true;
    const quint64 generation = m_generation;
    QtConcurrent::run([strokes, pixels, ratio] {
        return drawLayer(strokes, pixels, ratio);
    }).then(this, [this, generation, drawn = strokes.size()](QImage layer) {
        // Dropped if another rebuild started or the board was removed in the meantime.
        if (generation != m_generation || !m_board)
            return;
        m_layer = std::move(layer);
        m_layerStrokes = drawn;
        m_rebuildPending = false;
        // Strokes finished while it was drawn.
        QPainter painter(&m_layer);
        painter.setRenderHint(QPainter::Antialiasing);
        const QList<DrawingStroke>& strokes = m_board->strokes();
        // Brings m_layerStrokes up to the board's stroke count.
        for (; m_layerStrokes < strokes.size(); ++m_layerStrokes)
            StrokePainter::drawStroke(painter, strokes[m_layerStrokes]);
        painter.end();
        update();
        Q_EMIT layerReady();
    });
}

void DrawingCanvas::addLastStroke() {
    if (!m_board || m_board->strokes().isEmpty())
        return;
    const DrawingStroke& stroke = m_board->strokes().last();
    // Taken when a layer exists, no rebuild is running and the drawing is large; only one worker
    // at a time adds strokes.
    if (!m_layer.isNull() && !m_rebuildPending && m_board->committedPointCount() > largeDrawingPoints) {
        // Painted over the picture until the worker has added it; what the
        // screen shows does not change.
        if (!m_additionPending)
            addStrokesOffThread();
        return;
    }
    // Small drawings: the stroke goes straight into the layer.
    if (!m_layer.isNull()) {
        QPainter painter(&m_layer);
        painter.setRenderHint(QPainter::Antialiasing);
        StrokePainter::drawStroke(painter, stroke);
    }
    // During a rebuild, the count is set when the worker's picture arrives and catches up.
    if (!m_rebuildPending)
        m_layerStrokes = m_board->strokes().size();
    // Only the stroke's own area is repainted.
    update(strokeBounds(stroke.points, stroke.strokeWidth).toAlignedRect());
}

// Adds the finished strokes the picture lacks on a worker: painting into an
// image of a large canvas (and copying it first) takes longer than a frame.
void DrawingCanvas::addStrokesOffThread() {
    // Every stroke past those the layer holds, including ones finished while an earlier worker
    // ran.
    const QList<DrawingStroke> added = m_board->strokes().mid(m_layerStrokes);
    if (added.isEmpty()) {
        m_additionPending = false;
        return;
    }
    m_additionPending = true;
    const quint64 generation = m_generation;
    // The worker paints on its own copy of the layer, so paint keeps using the current one.
    QtConcurrent::run([base = m_layer, added] {
        QImage layer = base;
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const DrawingStroke& stroke : added)
            StrokePainter::drawStroke(painter, stroke);
        painter.end();
        return layer;
    }).then(this, [this, generation, count = added.size()](QImage layer) {
        // A rebuild (undo, clear, a new size) replaced the picture meanwhile.
        if (generation != m_generation || !m_board)
            return;
        m_layer = std::move(layer);
        m_layerStrokes += count;
        // Runs again for strokes finished while this worker drew, and stops when none are left.
        addStrokesOffThread();
    });
}

void DrawingCanvas::currentStrokeChanged(qsizetype from) {
    if (!m_board)
        return;
    const QList<DrawingPoint>& points = m_board->currentPoints();
    if (from == 0) {
        // Ended (now part of the picture) or started afresh: what the old
        // one covered is painted again.
        if (!m_liveBounds.isNull())
            update(m_liveBounds.toAlignedRect());
        m_liveBounds = QRectF();
        return;
    }
    // Bounds of the new segments only, starting from the point before from, widened by the pen
    // width.
    const QRectF added = strokeBounds(points, m_board->currentWidth(), from);
    m_liveBounds |= added;
    update(added.toAlignedRect());
}

void DrawingCanvas::paint(QPainter* painter) {
    const QRectF bounds = boundingRect();
    // When the painter is clipped, only the clipped part is drawn.
    const QRectF area = painter->hasClipping() ? painter->clipBoundingRect() & bounds : bounds;
    if (!m_layer.isNull()) {
        const qreal ratio = m_layer.devicePixelRatio();
        // The source rectangle is in image pixels: with ratio 2, an area at 10,20 sized 30×40
        // reads pixels at 20,40 sized 60×80.
        const QRectF source(area.topLeft() * ratio, area.size() * ratio);
        painter->drawImage(area, m_layer, source);
    }
    // Strokes past m_layerStrokes are drawn on top, limited to the area; this is skipped while a
    // rebuild is pending.
    if (m_board && !m_rebuildPending) {
        const QList<DrawingStroke>& strokes = m_board->strokes();
        for (qsizetype i = m_layerStrokes; i < strokes.size(); ++i)
            StrokePainter::drawStroke(*painter, strokes[i], area);
    }
    // The live stroke goes last, in the pen's present colour and width.
    if (m_board && !m_board->currentPoints().isEmpty())
        StrokePainter::drawPoints(*painter, m_board->currentPoints(),
                                  StrokePainter::strokeColor(m_board->currentColor()),
                                  m_board->currentWidth(), 0, area);
}

void DrawingCanvas::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A move that keeps the same size keeps the layer.
    if (newGeometry.size() == oldGeometry.size())
        return;
    if (m_board)
        m_board->setArea(newGeometry.size());
    rebuildLayer();
}

void DrawingCanvas::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    // A new pixel ratio or a new window changes the pixel size of the layer.
    if (change == ItemDevicePixelRatioHasChanged || (change == ItemSceneChange && value.window))
        rebuildLayer();
}

void DrawingCanvas::deliver(Phase phase, QPointF position, const QPointerEvent* event) {
    if (!m_board)
        return;
    // Each phase is passed to the board, which decides whether to take it.
    const PointerKind kind = kindOf(event);
    switch (phase) {
    case Phase::down:
        m_board->pointerDown(position, kind);
        break;
    case Phase::move:
        m_board->pointerMove(position, kind);
        break;
    case Phase::up:
        m_board->pointerUp(position, kind);
        break;
    }
}

void DrawingCanvas::mousePressEvent(QMouseEvent* event) {
    // Other buttons pass through to items below.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    deliver(Phase::down, event->position(), event);
}

void DrawingCanvas::mouseMoveEvent(QMouseEvent* event) {
    deliver(Phase::move, event->position(), event);
}

void DrawingCanvas::mouseReleaseEvent(QMouseEvent* event) {
    deliver(Phase::up, event->position(), event);
}

void DrawingCanvas::mouseUngrabEvent() {
    // Another item took the pointer: what was drawn so far stays a stroke.
    if (m_board)
        m_board->finishStroke();
}

void DrawingCanvas::touchEvent(QTouchEvent* event) {
    for (const QEventPoint& point : event->points()) {
        // Only the first pressed point is followed; other fingers are ignored until it is
        // released.
        if (point.state() == QEventPoint::Pressed && m_touchId < 0) {
            m_touchId = point.id();
            deliver(Phase::down, point.position(), event);
        } else if (point.id() == m_touchId) {
            if (point.state() == QEventPoint::Released) {
                deliver(Phase::up, point.position(), event);
                m_touchId = -1;
            } else if (point.state() == QEventPoint::Updated) {
                deliver(Phase::move, point.position(), event);
            }
        }
    }
    // Accepted whether or not the board took it.
    event->accept();
}

void DrawingCanvas::touchUngrabEvent() {
    // The followed touch is forgotten, so the next press starts a new stroke.
    m_touchId = -1;
    mouseUngrabEvent();
}
