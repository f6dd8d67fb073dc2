#pragma once

#include "data/models/pilot_note.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What a pointer event came from.
enum class PointerKind { mouse, touch, penTip, penEraser };

// The drawing of a note being edited: the committed strokes, the stroke being
// drawn, the pen and the input mode. The canvas feeds it pointer events and
// paints what it holds; it tells the canvas exactly what changed, so that only
// that is painted again.
class DrawingBoard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each note editor has its own")
    // True: only a pen tip draws ("STYLUS"); false: any pointer ("FINGER").
    Q_PROPERTY(bool stylusOnly READ stylusOnly WRITE setStylusOnly NOTIFY penChanged)
    Q_PROPERTY(bool isEraser READ isEraser WRITE setEraser NOTIFY penChanged)
    Q_PROPERTY(QString selectedColor READ selectedColor NOTIFY penChanged)
    Q_PROPERTY(bool hasStrokes READ hasStrokes NOTIFY hasStrokesChanged)

public:
    static constexpr double penWidth = 2.0;
    static constexpr double eraserWidth = 20.0;
    static inline const QString eraserColor = QStringLiteral("#000000");

    explicit DrawingBoard(QList<DrawingStroke> strokes, QObject* parent = nullptr);

    const QList<DrawingStroke>& strokes() const { return m_strokes; }
    const QList<DrawingPoint>& currentPoints() const { return m_current; }
    qsizetype committedPointCount() const { return m_committedPoints; }

    bool stylusOnly() const { return m_stylusOnly; }
    void setStylusOnly(bool stylusOnly);
    bool isEraser() const { return m_eraser; }
    void setEraser(bool eraser);
    QString selectedColor() const { return m_selectedColor; }
    // Picks a pen colour ("#RRGGBB") and puts the eraser away.
    void selectColor(const QString& hex);
    bool hasStrokes() const { return !m_strokes.isEmpty(); }

    // The pen in use: the selected colour, or the wide black eraser.
    QString currentColor() const { return m_eraser ? eraserColor : m_selectedColor; }
    double currentWidth() const { return m_eraser ? eraserWidth : penWidth; }

    // The drawing area; points are kept inside it.
    void setArea(const QSizeF& size) { m_area = size; }
    QSizeF area() const { return m_area; }

    // Pointer events in drawing-area coordinates; each answers whether it
    // was taken.
    bool accepts(PointerKind kind) const;
    bool pointerDown(QPointF position, PointerKind kind);
    bool pointerMove(QPointF position, PointerKind kind);
    bool pointerUp(QPointF position, PointerKind kind);
    // Keeps what was drawn so far as a stroke when the pointer is taken away.
    void finishStroke();

    Q_INVOKABLE void undo();
    // Removes every stroke at once.
    void clear();

Q_SIGNALS:
    void penChanged();
    void hasStrokesChanged();
    // The committed strokes were replaced (undo, clear).
    void strokesReset();
    // One stroke was committed at the end of the list.
    void strokeAdded();
    // The stroke being drawn: points from `from` on are new; an empty stroke
    // with `from` 0 means it was ended or started afresh.
    void currentStrokeChanged(qsizetype from);
    // A stroke was finished, undone or cleared.
    void edited();
    // A finger or the mouse tried to draw in stylus mode before any pen had
    // drawn here: on a device without a pen nothing would ever draw.
    void penOnlyRefused();

private:
    DrawingPoint clamped(QPointF position) const;

    QList<DrawingStroke> m_strokes;
    QList<DrawingPoint> m_current;
    qsizetype m_committedPoints = 0;
    QSizeF m_area;
    bool m_stylusOnly = true;
    bool m_penSeen = false;
    bool m_refusalTold = false;
    bool m_eraser = false;
    QString m_selectedColor = QStringLiteral("#FFFFFF");
};
