/*
 * Turns stored strokes into painter calls: colours are parsed from hex text, and polylines can be
 * limited to the segments that touch an area.
 */
#include "screens/notes/stroke_painter.h"

#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <algorithm>

namespace StrokePainter {

QColor strokeColor(const QString& text) {
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    bool ok = false;
    const uint rgb = digits.toUInt(&ok, 16);
    // Every '#' is removed first. "#00FF00" gives 0x00FF00 (opaque green), while "#FFF" parses but
    // has 3 digits, so it draws white.
    if (!ok || digits.size() != 6)
        return QColor(Qt::white);
    // Alpha is forced to full, so six digits always give an opaque colour.
    return QColor::fromRgb(0xFF000000u | rgb);
}

QRectF segmentBounds(const DrawingPoint& a, const DrawingPoint& b, double width) {
    // For example, a width of 4 pads each side by 4.
    const double margin = width / 2 + 2; // the round cap and the antialiased edge
    return QRectF(QPointF(std::min(a.x, b.x), std::min(a.y, b.y)),
                  QPointF(std::max(a.x, b.x), std::max(a.y, b.y)))
        .adjusted(-margin, -margin, margin, margin);
}

void drawPoints(QPainter& painter, const QList<DrawingPoint>& points, const QColor& colour, double width,
                qsizetype from, const QRectF& area) {
    // Segment i runs from point i-1 to point i, so segment 0 does not exist; from 5 draws the
    // segment from point 4 onward.
    const qsizetype first = std::max<qsizetype>(1, from);
    if (points.size() < 2 || first >= points.size())
        return;
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Runs of consecutive segments inside the area go out as one polyline, so
    // the joins inside a run are drawn as joins.
    QPolygonF run;
    const auto flush = [&] {
        if (run.size() >= 2)
            painter.drawPolyline(run);
        run.clear();
    };
    for (qsizetype i = first; i < points.size(); ++i) {
        const DrawingPoint& a = points[i - 1];
        const DrawingPoint& b = points[i];
        // A null area draws every segment. A segment outside the area ends the current run, so the
        // drawn pieces on either side are not joined.
        if (!area.isNull() && !segmentBounds(a, b, width).intersects(area)) {
            flush();
            continue;
        }
        // A run starts at its first segment's start point; each later segment adds only its end
        // point.
        if (run.isEmpty())
            run.append(QPointF(a.x, a.y));
        run.append(QPointF(b.x, b.y));
    }
    flush();
}

void drawStroke(QPainter& painter, const DrawingStroke& stroke, const QRectF& area) {
    drawPoints(painter, stroke.points, strokeColor(stroke.color), stroke.strokeWidth, 0, area);
}

} // namespace StrokePainter
