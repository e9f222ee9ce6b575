#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>

class QPainter;

namespace edgemark {

// An aliased odd-even fill of a polygon in one opaque colour whose cost in a pixel row follows
// the edges that cross the row. Up to 65,535 points it gives the very pixels
// QPainter::drawPolygon(..., Qt::OddEvenFill) gives with no pen, a solid brush, no
// antialiasing and no transform. Qt's own fill walks every edge once per 64 rows and sorts
// each row's crossings in a tree that degenerates when many edges cross: a star of 100,000
// points took seconds. Longer polygons Qt cuts in two at the median y, which changes their
// shape, and fills nothing where that cut makes no half shorter; here they are filled whole,
// by the same rule.

// Fills rows firstRow .. endRow - 1 of an ARGB32 premultiplied picture; no other row is
// touched. `helpers` lets a long polygon be filled by several threads at once. False, with
// nothing written, for polygons Qt fills some other way: axis-aligned rectangles of four or
// five points (Qt fills them as rectangles) and points beyond kOwnFillReach or not numbers.
constexpr double kOwnFillReach = 1 << 20;
bool fillPolygonOddEven(QImage &picture, const QList<QPointF> &vertices, QRgb colour,
                        int firstRow, int endRow, bool helpers);

// The same through a painter: writes straight into the picture it paints on when nothing in
// the painter's state changes the pixels (identity transform, plain source-over drawing, no
// antialiasing, at most a clip to whole rows, which only those rows are written in) and the
// polygon has at least minPoints points. False where nothing was drawn and the caller is left
// to fill with Qt: polygons shorter than that cost Qt little.
constexpr int kOwnFillMinPoints = 64;
bool fillPolygonDirect(QPainter &painter, const QList<QPointF> &vertices, const QColor &colour,
                       int minPoints = kOwnFillMinPoints);

} // namespace edgemark
