/*
 * Holds a note's drawing and turns pointer events into strokes. Down starts the live stroke, move
 * appends clamped points, and up or finishStroke commits it with the pen's current width and
 * colour. Every commit, undo and clear keeps a running total of committed points in step, so the
 * canvas can tell large drawings from small ones without counting.
 */
#include "screens/notes/drawing_board.h"

#include <algorithm>
#include <utility>

namespace {

qsizetype pointCount(const QList<DrawingStroke>& strokes) {
    qsizetype count = 0;
    for (const DrawingStroke& stroke : strokes)
        count += stroke.points.size();
    return count;
}

} // namespace

DrawingBoard::DrawingBoard(QList<DrawingStroke> strokes, QObject* parent)
    : QObject(parent), m_strokes(std::move(strokes)), m_committedPoints(pointCount(m_strokes)) {}

void DrawingBoard::setStylusOnly(bool stylusOnly) {
    if (stylusOnly == m_stylusOnly)
        return;
    m_stylusOnly = stylusOnly;
    Q_EMIT penChanged();
}

void DrawingBoard::setEraser(bool eraser) {
    if (eraser == m_eraser)
        return;
    m_eraser = eraser;
    Q_EMIT penChanged();
}

void DrawingBoard::selectColor(const QString& hex) {
    // Picking the already selected colour still goes on while the eraser is on, so that the eraser
    // is put away.
    if (hex == m_selectedColor && !m_eraser)
        return;
    m_selectedColor = hex;
    m_eraser = false;
    Q_EMIT penChanged();
}

bool DrawingBoard::accepts(PointerKind kind) const {
    return !m_stylusOnly || kind == PointerKind::penTip;
}

DrawingPoint DrawingBoard::clamped(QPointF position) const {
    // The upper bound is at least 0, so std::clamp always gets lo ≤ hi; before an area is set,
    // every point lands on 0,0.
    return {std::clamp(position.x(), 0.0, std::max(0.0, m_area.width())),
            std::clamp(position.y(), 0.0, std::max(0.0, m_area.height()))};
}

bool DrawingBoard::pointerDown(QPointF position, PointerKind kind) {
    if (kind == PointerKind::penTip || kind == PointerKind::penEraser)
        m_penSeen = true;
    if (!accepts(kind)) {
        // Told at most once, and only while no pen has touched the board.
        if (!m_penSeen && !m_refusalTold) {
            m_refusalTold = true;
            Q_EMIT penOnlyRefused();
        }
        return false;
    }
    // A new down discards any unfinished points and restarts the live stroke with one point.
    m_current = {clamped(position)};
    Q_EMIT currentStrokeChanged(0);
    return true;
}

bool DrawingBoard::pointerMove(QPointF position, PointerKind kind) {
    // Moves without an accepted down are refused.
    if (!accepts(kind) || m_current.isEmpty())
        return false;
    m_current.append(clamped(position));
    Q_EMIT currentStrokeChanged(m_current.size() - 1);
    return true;
}

bool DrawingBoard::pointerUp(QPointF, PointerKind kind) {
    if (!accepts(kind) || m_current.isEmpty())
        return false;
    finishStroke();
    return true;
}

void DrawingBoard::finishStroke() {
    if (m_current.isEmpty())
        return;
    DrawingStroke stroke;
    // The live stroke is left empty as its points move into the committed stroke.
    stroke.points = std::exchange(m_current, {});
    stroke.strokeWidth = currentWidth();
    stroke.color = currentColor();
    m_committedPoints += stroke.points.size();
    const bool first = m_strokes.isEmpty();
    m_strokes.append(std::move(stroke));
    Q_EMIT strokeAdded();
    Q_EMIT currentStrokeChanged(0);
    // hasStrokes only flips on the first stroke.
    if (first)
        Q_EMIT hasStrokesChanged();
    Q_EMIT edited();
}

void DrawingBoard::undo() {
    if (m_strokes.isEmpty())
        return;
    m_committedPoints -= m_strokes.last().points.size();
    m_strokes.removeLast();
    Q_EMIT strokesReset();
    if (m_strokes.isEmpty())
        Q_EMIT hasStrokesChanged();
    Q_EMIT edited();
}

void DrawingBoard::clear() {
    if (m_strokes.isEmpty())
        return;
    m_strokes.clear();
    m_committedPoints = 0;
    Q_EMIT strokesReset();
    Q_EMIT hasStrokesChanged();
    Q_EMIT edited();
}
