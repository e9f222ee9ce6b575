#pragma once

#include "slices/OutlineRules.h"

#include <QImage>
#include <QList>
#include <QPen>
#include <QString>

class QPainter;

namespace edgemark {

class LineKeepingScaler;
class SliceList;

// A row that is drawn: it has a point list and the enabled mark.
struct DrawnRow {
    QString name;
    QString pointList;
    bool selected = false;
};

// The drawn rows of the list, in list order.
QList<DrawnRow> drawnRows(const SliceList &list);

struct OutlineSettings {
    std::int64_t width = 0;     // composition size; pictures are one pixel larger each way
    std::int64_t height = 0;
    std::int64_t lineWidth = 10;
    bool fill = false;
};

class EdgemarkTool;
// The drawing settings as the window holds them at this moment.
OutlineSettings outlineSettingsOf(const EdgemarkTool &window);

// Colours shared by the preview and the export.
inline const QColor kSliceColor(254, 254, 254);
inline const QColor kSelectionColor(55, 55, 99);
inline const QColor kPreviewBaseColor(15, 25, 15);

// Draws the slices as the preview shows them: selection fills, white fills or outlines, and
// labels on the selected slices. Every slice is finished before the next one starts.
DrawnExtent paintPreviewSlices(QPainter &painter, const QList<DrawnRow> &rows,
                               const OutlineSettings &settings);
// Draws the slices as the export writes them: no selection, no labels.
void paintExportSlices(QPainter &painter, const QList<DrawnRow> &rows,
                       const OutlineSettings &settings);

// The preview base: the slices over RGB(15, 25, 15), at the outline picture's size.
// Everything is drawn opaque, so the slices go straight onto the background instead of
// into a transparent picture that is then laid over it; the pixels are the same.
QImage makePreviewBase(const QList<DrawnRow> &rows, const OutlineSettings &settings,
                       DrawnExtent &extent);
// The same into `base`, whose memory is used again when it already has the size and is not
// shared: a picture of 8K and more costs far more to get from the system than to draw.
// The picture is drawn in horizontal stripes at the same time, with the same pixels as one
// painter draws: `stripes` of them, or (0) as many as the work, the picture's height and the
// machine's cores make worth it. With a `reduction`, each stripe is also reduced into it right
// after it is drawn, by the thread that drew it; where the slices' reach is known, only what
// the reduction reads is drawn, and the rest of `base` keeps whatever it held.
void paintPreviewBase(QImage &base, const QList<DrawnRow> &rows, const OutlineSettings &settings,
                      DrawnExtent &extent, int stripes = 0, LineKeepingScaler *reduction = nullptr);

// Draws the closed outline of a polygon with a pen, as QPainter::drawPolygon does, with a
// cost in proportion to the points also where the outline crosses itself: more than
// pieceEdges edges are stroked in pieces.
constexpr int kStrokePieceEdges = 16;
void strokeClosedPolygon(QPainter &painter, const QList<QPointF> &vertices, const QPen &pen,
                         int pieceEdges = kStrokePieceEdges);

// Nearest-neighbour scaling of a picture to exactly width × height (both at least 1): the
// preview's enlargement.
QImage scaleNearest(const QImage &picture, int width, int height);

} // namespace edgemark
