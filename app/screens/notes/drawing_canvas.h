#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

class DrawingBoard;
class QPointerEvent;

// Paints a DrawingBoard and feeds it the pointer events that fall on it.
// The committed strokes are kept drawn in an image of their own, drawn again
// only when they are replaced (undo, clear, a new size); a finished stroke is
// added to it, and while a stroke is drawn only its newest segment is
// repainted. On a large drawing both happen on a worker: until the image
// comes back, finished strokes it lacks are painted over it, so the user
// interface never waits for the picture. The background is the item's fill
// colour.
class DrawingCanvas : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DrawingBoard* board READ board WRITE setBoard NOTIFY boardChanged)

public:
    explicit DrawingCanvas(QQuickItem* parent = nullptr);

    DrawingBoard* board() const { return m_board; }
    void setBoard(DrawingBoard* board);

    void paint(QPainter* painter) override;

    // Drawings with more points than this are drawn again off the interface
    // thread; the old picture stays until the new one is ready.
    static constexpr qsizetype largeDrawingPoints = 20'000;
    // How often the committed strokes were drawn again from scratch.
    int layerRebuilds() const { return m_rebuilds; }
    bool rebuildPending() const { return m_rebuildPending; }
    // True while finished strokes are being added to the picture on a worker.
    bool additionPending() const { return m_additionPending; }

Q_SIGNALS:
    void boardChanged();
    void layerReady();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent* event) override;
    void touchUngrabEvent() override;

private:
    enum class Phase { down, move, up };
    void deliver(Phase phase, QPointF position, const QPointerEvent* event);
    void rebuildLayer();
    void addLastStroke();
    void addStrokesOffThread();
    void currentStrokeChanged(qsizetype from);
    qreal pixelRatio() const;

    QPointer<DrawingBoard> m_board;
    QImage m_layer;
    qsizetype m_layerStrokes = 0; // strokes drawn into m_layer
    quint64 m_generation = 0;
    bool m_rebuildPending = false;
    bool m_additionPending = false;
    int m_rebuilds = 0;
    QRectF m_liveBounds; // what the stroke being drawn covers on screen
    int m_touchId = -1;
};
