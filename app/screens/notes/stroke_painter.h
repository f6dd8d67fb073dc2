#pragma once

#include "data/models/pilot_note.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

// How strokes look: round caps and joins, a straight line from each point to
// the next (one point draws nothing).
namespace StrokePainter {

// "#RRGGBB" as an opaque colour; any other text draws white, so a stroke
// stored elsewhere in another form still shows.
QColor strokeColor(const QString& text);

// Draws points[from…] (joined to points[from - 1] when there is one); only
// segments that reach into `area` are drawn when it is given.
void drawPoints(QPainter& painter, const QList<DrawingPoint>& points, const QColor& colour, double width,
                qsizetype from = 0, const QRectF& area = QRectF());
void drawStroke(QPainter& painter, const DrawingStroke& stroke, const QRectF& area = QRectF());

// What a segment from `a` to `b` of that width covers.
QRectF segmentBounds(const DrawingPoint& a, const DrawingPoint& b, double width);

} // namespace StrokePainter
