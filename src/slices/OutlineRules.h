#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSize>
#include <QString>
#include <cstdint>

namespace edgemark {

// The rules that turn slice rows into drawing instructions. Pure functions, so the drawing,
// the export and the tests share one definition.

// Half the line width, truncated toward zero.
std::int64_t halfLineWidth(std::int64_t lineWidth);

// How far every vertex moves up and left. An outline's pen hangs right of and below the path,
// so its vertices move by half the line width to centre it on the slice's edges; a fill has no
// pen and stays at the slice's own coordinates.
std::int64_t vertexShift(std::int64_t lineWidth, bool fill);

// The outline picture's size for a composition size: one pixel larger each way. Throws the
// picture size error when a side is out of range; the sides are checked before anything is
// added, as the composition size may be as large as 64 bits hold.
QSize outlinePictureSize(std::int64_t width, std::int64_t height);

// Largest x and y over all slices drawn in one call, before the half line width is taken off.
struct DrawnExtent {
    std::int64_t maxX = 0;
    std::int64_t maxY = 0;
};

// One slice ready to draw: its vertices (already shifted, see vertexShift) and its
// bounds, which place the slice label.
struct SlicePolygon {
    QList<QPointF> vertices;
    std::int64_t minX = 0;
    std::int64_t minY = 0;
    std::int64_t maxY = 0;
};

// Builds a slice from its point list ("x:y/x:y/.../"). Every "/" gives one vertex slot; an
// entry counts only with exactly one ":". Slots that no entry fills are dropped. The bounds
// start at (width, height, 0) for every slice; `extent` carries on across slices.
// Throws EdgemarkError when a counting entry has no slot left (a list without its final "/").
SlicePolygon buildSlicePolygon(const QString &pointList, std::int64_t halfWidth,
                               std::int64_t width, std::int64_t height, DrawnExtent &extent);

// One entry of a point list as the loader writes it.
QString pointListEntry(const QString &x, const QString &y);

// The slice label: name + "(" + min x + "/" + min y, without a closing parenthesis.
QString sliceLabel(const QString &name, const SlicePolygon &polygon);

// The caption under the preview and its colour. pictureWidth and pictureHeight are the
// outline picture's sides (composition size + 1); shift is the vertices' (vertexShift).
struct CompositionCaption {
    QString text;
    QColor color;
};
CompositionCaption compositionCaption(std::int64_t pictureWidth, std::int64_t pictureHeight,
                                      const DrawnExtent &extent, std::int64_t shift);

// The size of a picture scaled to fit inside a box, both sides truncated toward zero.
struct ScaledSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};
ScaledSize fitInside(std::int64_t width, std::int64_t height, std::int64_t boxWidth,
                     std::int64_t boxHeight);

// Where a picture of the given size sits centred in a box (offsets truncated toward zero).
QPoint centredOffset(std::int64_t width, std::int64_t height, std::int64_t boxWidth,
                     std::int64_t boxHeight);

} // namespace edgemark
