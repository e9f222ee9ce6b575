#include "slices/OutlineDrawing.h"

#include "mainwindow/EdgemarkTool.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "platform/Platform.h"
#include "slices/PolygonFill.h"
#include "slices/PreviewScaler.h"
#include "slices/SliceList.h"
#include "widgets/Canvas.h"

#include "platform/Parallel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace edgemark {

namespace {
QFont pixelFont(const QString &family, int pixelSize)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Normal);
    return font;
}

QPen slicePen(std::int64_t lineWidth)
{
    // QPen refuses negative widths and widths from 32768 on; the setting is never range-checked.
    QPen pen(kSliceColor);
    pen.setWidth(int(std::clamp<std::int64_t>(lineWidth, 0, 32767)));
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Where an outline's pen draws around its path. The pen hangs right of and below its path (see
// vertexShift), but Qt centres a wide pen on the path, so the path is drawn moved right and
// down by `shift`. Along x and along y, no point of the outline lies farther than `corner` from
// the unmoved path: the shift, and a mitred join, which Qt cuts off at miterLimit × width.
struct PenReach {
    double shift = 0;
    double corner = 0;
};

PenReach penReach(const QPen &pen)
{
    const double width = pen.widthF();
    return {pen.width() >= 2 ? width / 2 : 0.0, width / 2 + width * std::max(1.0, pen.miterLimit())};
}

// The pens and brushes of the slices, made once for each painter. Pens and brushes made from
// a colour for every slice, and Qt's one shared empty pen and brush, which every thread
// counts its uses of, cost more than drawing a small slice when several threads draw at once.
struct SliceInks {
    explicit SliceInks(std::int64_t lineWidth)
        : outline(slicePen(lineWidth)), label(kSliceColor), none(kSliceColor),
          selection(kSelectionColor), white(kSliceColor), empty(kSliceColor)
    {
        none.setStyle(Qt::NoPen);
        empty.setStyle(Qt::NoBrush);
    }
    QPen outline;
    QPen label;
    QPen none;
    QBrush selection;
    QBrush white;
    QBrush empty;
};

void fillPolygon(QPainter &painter, const SlicePolygon &polygon, const QBrush &brush,
                 const SliceInks &inks)
{
    // Long polygons by our own fill, whose cost follows the edges: Qt's took seconds for a
    // star of many points. The pixels are the same.
    if (fillPolygonDirect(painter, polygon.vertices, brush.color()))
        return;
    painter.setPen(inks.none);
    painter.setBrush(brush);
    painter.drawPolygon(polygon.vertices.constData(), int(polygon.vertices.size()), Qt::OddEvenFill);
}

void outlinePolygon(QPainter &painter, const SlicePolygon &polygon, const SliceInks &inks)
{
    // The vertices come moved up and left by half the line width, so that a pen hanging right
    // of and below them is centred on the slice's edges; Qt's pen hangs that way once moved.
    const QPen &pen = inks.outline;
    const double shift = penReach(pen).shift;
    painter.translate(shift, shift);
    painter.setBrush(inks.empty);
    strokeClosedPolygon(painter, polygon.vertices, pen);
    painter.translate(-shift, -shift);
}
// The slice itself, white: filled, or outlined with the line width's pen.
void drawSliceBody(QPainter &painter, const SlicePolygon &polygon, bool fill, const SliceInks &inks)
{
    if (fill)
        fillPolygon(painter, polygon, inks.white, inks);
    else
        outlinePolygon(painter, polygon, inks);
}

QFont labelFont()
{
    return pixelFont(QStringLiteral("Helvetica"), 30);
}

// Coordinates beyond this are left to Qt's own clipping whole: none of its fixed-point
// ranges is near, and no picture is that large.
constexpr double kFarCoordinate = 1 << 20;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Pixel rows a drawing may touch, from top to bottom, in picture coordinates.
struct RowSpan {
    double top = kInfinity; // empty
    double bottom = -kInfinity;
    static RowSpan all() { return {-kInfinity, kInfinity}; }
    bool meets(int firstRow, int endRow) const { return bottom >= firstRow && top <= endRow; }
};

bool isNear(double value)
{
    return std::abs(value) <= kFarCoordinate; // false for NaN too
}

// The rows that the fills and the outline of a slice may touch: the vertices' rows, a pixel
// or two for rounding, and for an outline the reach of its pen (penReach).
RowSpan bodySpan(const QList<QPointF> &vertices, bool fill, const QPen &pen)
{
    RowSpan span;
    for (const QPointF &point : vertices) {
        if (!isNear(point.x()) || !isNear(point.y()))
            return RowSpan::all();
        span.top = std::min(span.top, point.y());
        span.bottom = std::max(span.bottom, point.y());
    }
    const double reach = 3 + (fill ? 0.0 : penReach(pen).corner);
    span.top -= reach;
    span.bottom += reach;
    return span;
}

// Printable characters of Latin-1: letters with their accents built in, no marks that stack,
// nothing that joins or needs other faces.
bool isPlainLatin1(char16_t c)
{
    return (c >= 0x20 && c <= 0x7e) || (c >= 0xa0 && c <= 0xff);
}

// The ink of a label made of plain Latin-1 lies between these offsets from its baseline: the
// glyphs' boxes, each at the baseline. Other labels may take glyphs from other faces or stack
// marks (whose boxes Qt's text measures leave out): their rows are not bounded.
struct LatinGlyphRows {
    bool known = false;
    double top = 0;
    double bottom = 0;
};

LatinGlyphRows latinGlyphRows(const QPaintDevice *device)
{
    const QFontMetricsF metrics(labelFont(), device);
    LatinGlyphRows rows;
    rows.top = kInfinity;
    rows.bottom = -kInfinity;
    for (char16_t c = 0x21; c <= 0xff; ++c) {
        if (!isPlainLatin1(c))
            continue;
        const QRectF box = metrics.boundingRect(QChar(c));
        rows.top = std::min(rows.top, box.top());
        rows.bottom = std::max(rows.bottom, box.bottom());
    }
    rows.known = std::isfinite(rows.top) && std::isfinite(rows.bottom) && rows.top < rows.bottom;
    // A margin for hinting and for ligatures, which may reach a little beyond their letters.
    rows.top -= 8;
    rows.bottom += 8;
    return rows;
}

QPointF labelOrigin(const SlicePolygon &polygon)
{
    return QPointF(double(polygon.minX) + 10, double(polygon.maxY) - 10);
}

RowSpan labelSpan(const QString &label, const QPointF &origin, const LatinGlyphRows &glyphs)
{
    if (!glyphs.known || !isNear(origin.x()) || !isNear(origin.y())
        || !std::all_of(label.cbegin(), label.cend(),
                        [](QChar c) { return isPlainLatin1(c.unicode()); }))
        return RowSpan::all();
    return {origin.y() + glyphs.top, origin.y() + glyphs.bottom};
}

// A drawn slice, built before any drawing starts, so that stripes of the picture can be
// drawn at the same time, each with the slices that reach into it.
struct PreviewSlice {
    SlicePolygon polygon;
    bool selected = false;
    QString label; // of a selected slice
    RowSpan body;
    RowSpan labelRows;
};

struct PreviewSlices {
    std::vector<PreviewSlice> slices;
    DrawnExtent extent;
};

// Builds the slices in runs of rows on several threads. The drawn extent only ever takes the
// largest value (truncated), so the runs' extents joined by their maximum are the extent of
// one pass in list order; a failure is that of the first failing row.
PreviewSlices prepareSlices(const QList<DrawnRow> &rows, const OutlineSettings &settings,
                            const LatinGlyphRows &glyphs)
{
    constexpr int kRowsPerRun = 256;
    const std::int64_t shift = vertexShift(settings.lineWidth, settings.fill);
    const QPen pen = slicePen(settings.lineWidth);
    PreviewSlices prepared;
    prepared.slices.resize(size_t(rows.size()));
    const int runs = int((rows.size() + kRowsPerRun - 1) / kRowsPerRun);
    std::vector<DrawnExtent> extents(static_cast<size_t>(runs));
    runInParallel(runs, [&](int run) {
        const qsizetype end = std::min<qsizetype>(rows.size(), qsizetype(run + 1) * kRowsPerRun);
        for (qsizetype i = qsizetype(run) * kRowsPerRun; i < end; ++i) {
            const DrawnRow &row = rows.at(i);
            PreviewSlice &slice = prepared.slices[size_t(i)];
            slice.polygon = buildSlicePolygon(row.pointList, shift, settings.width,
                                              settings.height, extents[size_t(run)]);
            slice.selected = row.selected;
            slice.body = bodySpan(slice.polygon.vertices, settings.fill, pen);
            if (row.selected) {
                slice.label = sliceLabel(row.name, slice.polygon);
                slice.labelRows = labelSpan(slice.label, labelOrigin(slice.polygon), glyphs);
            }
        }
    });
    for (const DrawnExtent &extent : extents) {
        prepared.extent.maxX = std::max(prepared.extent.maxX, extent.maxX);
        prepared.extent.maxY = std::max(prepared.extent.maxY, extent.maxY);
    }
    return prepared;
}

struct Stripe {
    int firstRow = 0;
    int endRow = 0; // one past the last
};

// Draws the slices in list order, each finished before the next. With a stripe, only the
// slices and labels that reach into it are drawn; the painter clips to it.
void paintSlices(QPainter &painter, const PreviewSlices &prepared, const OutlineSettings &settings,
                 const Stripe *stripe)
{
    const SliceInks inks(settings.lineWidth);
    // Only labels use the font. Setting it again for every label took about a third of the
    // time the labels took.
    painter.setFont(labelFont());
    for (const PreviewSlice &slice : prepared.slices) {
        if (!stripe || slice.body.meets(stripe->firstRow, stripe->endRow)) {
            if (slice.selected)
                fillPolygon(painter, slice.polygon, inks.selection, inks);
            drawSliceBody(painter, slice.polygon, settings.fill, inks);
        }
        if (slice.selected && (!stripe || slice.labelRows.meets(stripe->firstRow, stripe->endRow))) {
            painter.setPen(inks.label);
            painter.drawText(labelOrigin(slice.polygon), slice.label);
        }
    }
}

// Where the slices may draw, as boxes of pixels: all that the reduced preview has to draw and
// read back. Fills lie within their vertices' box. An outline lies within its edges, moved by
// its shift and widened by half its pen, and within its corners' reach (penReach's), which
// holds a mitred corner; edges go in short pieces, so that a slanted one stays narrow. A long
// outline counts as its whole box. A label lies within its rows and a margin of a whole font
// size around its advance. None when something may reach anywhere, or when there are so many
// slices that the boxes would cost more than they save.
std::optional<std::vector<QRect>> inkBoxes(const PreviewSlices &prepared,
                                           const OutlineSettings &settings, const QPaintDevice *device)
{
    constexpr size_t kMostSlices = 2000;
    constexpr int kMostCorners = 64;
    constexpr double kPiece = 32;
    if (prepared.slices.size() > kMostSlices)
        return std::nullopt;
    const QPen pen = slicePen(settings.lineWidth);
    const PenReach reach = penReach(pen);
    const double corner = 3 + reach.corner;
    const double shift = reach.shift;
    const double edge = 3 + pen.widthF() / 2;
    const QFontMetricsF metrics(labelFont(), device);
    const double labelMargin = labelFont().pixelSize();
    const auto box = [](double left, double top, double right, double bottom, double margin) {
        return QRect(QPoint(int(std::floor(left - margin)), int(std::floor(top - margin))),
                     QPoint(int(std::ceil(right + margin)), int(std::ceil(bottom + margin))));
    };
    std::vector<QRect> boxes;
    for (const PreviewSlice &slice : prepared.slices) {
        const QList<QPointF> &vertices = slice.polygon.vertices;
        if (slice.selected) {
            const QPointF origin = labelOrigin(slice.polygon);
            if (!std::isfinite(slice.labelRows.top) || !std::isfinite(slice.labelRows.bottom)
                || !isNear(origin.x()))
                return std::nullopt;
            boxes.push_back(box(origin.x(), slice.labelRows.top,
                                origin.x() + metrics.horizontalAdvance(slice.label),
                                slice.labelRows.bottom, labelMargin));
        }
        if (vertices.isEmpty())
            continue;
        double left = kInfinity, top = kInfinity, right = -kInfinity, bottom = -kInfinity;
        for (const QPointF &point : vertices) {
            if (!isNear(point.x()) || !isNear(point.y()))
                return std::nullopt;
            left = std::min(left, point.x());
            top = std::min(top, point.y());
            right = std::max(right, point.x());
            bottom = std::max(bottom, point.y());
        }
        if (slice.selected || settings.fill)
            boxes.push_back(box(left, top, right, bottom, 3));
        if (settings.fill)
            continue;
        if (vertices.size() > kMostCorners) {
            boxes.push_back(box(left, top, right, bottom, corner));
            continue;
        }
        for (qsizetype i = 0; i < vertices.size(); ++i) {
            const QPointF a = vertices.at(i);
            const QPointF b = vertices.at((i + 1) % vertices.size());
            boxes.push_back(box(a.x(), a.y(), a.x(), a.y(), corner));
            const int pieces = std::max(1, int(std::ceil(std::max(std::abs(b.x() - a.x()),
                                                                  std::abs(b.y() - a.y())) / kPiece)));
            for (int piece = 0; piece < pieces; ++piece) {
                const QPointF p = a + (b - a) * (double(piece) / pieces) + QPointF(shift, shift);
                const QPointF q = a + (b - a) * (double(piece + 1) / pieces) + QPointF(shift, shift);
                boxes.push_back(box(std::min(p.x(), q.x()), std::min(p.y(), q.y()),
                                    std::max(p.x(), q.x()), std::max(p.y(), q.y()), edge));
            }
        }
    }
    return boxes;
}

// Rough costs of drawing, in microseconds, as measured at 1920 x 1080 with 30-pixel labels.
constexpr double kPixelCost = 0.0003;   // the background
constexpr double kReducePixelCost = 0.001; // reading it back for the reduced preview
constexpr double kBodyCost = 3;         // a small slice's fills and outline
constexpr double kPointTextCost = 0.05; // a long outline's, per character of its point list
constexpr double kLabelCost = 12;
// The reduced preview draws and reads back about this many bytes of a band of rows at a time,
// which stay in a core's cache from their drawing to their reading.
constexpr qsizetype kCachedBandBytes = 4 * 1024 * 1024;
// Below this much work, waking the helper threads costs about as much as they save.
constexpr double kParallelWork = 2000;
// Stripes lower than this cost more in slices drawn twice, once on each side of a border,
// than they gain.
constexpr int kMinStripeRows = 64;

int stripeCount(const QList<DrawnRow> &rows, QSize size, int requested, bool reduced)
{
    if (requested > 0)
        return std::min(requested, size.height());
    double work = double(size.width()) * size.height() * (kPixelCost + (reduced ? kReducePixelCost : 0));
    for (const DrawnRow &row : rows)
        work += kBodyCost + double(row.pointList.size()) * kPointTextCost
            + (row.selected ? kLabelCost : 0);
    if (work < kParallelWork)
        return 1;
    return std::clamp(size.height() / kMinStripeRows, 1, parallelThreads());
}

// The stripes' borders, placed so that the stripes have about the same work when the slices
// crowd into part of the picture: every row weighs its background, and every slice and
// label its rough cost, spread over the rows it reaches. Rows are whole pixels; every
// stripe has at least one.
std::vector<Stripe> stripesOf(const PreviewSlices &prepared, QSize size, int count)
{
    const int height = size.height();
    std::vector<double> change(size_t(height) + 1, 0.0);
    // What reaches every row, or none, weighs the same in every stripe and is left out.
    const auto spread = [&](const RowSpan &span, double cost) {
        if (!std::isfinite(span.top) || !std::isfinite(span.bottom))
            return;
        const double top = std::max(0.0, std::floor(span.top));
        const double bottom = std::min(double(height - 1), std::floor(span.bottom));
        if (top > bottom)
            return;
        const double perRow = cost / (bottom - top + 1);
        change[size_t(top)] += perRow;
        change[size_t(bottom) + 1] -= perRow;
    };
    for (const PreviewSlice &slice : prepared.slices) {
        spread(slice.body, kBodyCost);
        if (slice.selected)
            spread(slice.labelRows, kLabelCost);
    }
    std::vector<double> workBefore(size_t(height) + 1, 0.0); // work of the rows above a row
    double perRow = size.width() * kPixelCost;
    for (int y = 0; y < height; ++y) {
        perRow += change[size_t(y)];
        workBefore[size_t(y) + 1] = workBefore[size_t(y)] + std::max(0.0, perRow);
    }
    std::vector<Stripe> stripes(static_cast<size_t>(count));
    int row = 0;
    for (int i = 0; i < count; ++i) {
        stripes[size_t(i)].firstRow = row;
        if (i + 1 == count) {
            row = height;
        } else {
            const double share = workBefore.back() * (i + 1) / count;
            const int end = int(std::lower_bound(workBefore.begin(), workBefore.end(), share)
                                - workBefore.begin());
            // Leave at least one row for this stripe and for each one below.
            row = std::clamp(end, row + 1, height - (count - i - 1));
        }
        stripes[size_t(i)].endRow = row;
    }
    return stripes;
}
} // namespace

void strokeClosedPolygon(QPainter &painter, const QList<QPointF> &vertices, const QPen &pen,
                         int pieceEdges)
{
    if (painter.brush().style() != Qt::NoBrush)
        painter.setBrush(Qt::NoBrush);
    const qsizetype count = vertices.size();
    // A pen of one pixel or less is drawn line by line anyway.
    if (count <= pieceEdges || count < 3 || pen.widthF() <= 1) {
        painter.setPen(pen);
        painter.drawPolygon(vertices.constData(), int(count));
        return;
    }
    // Qt strokes a polygon as one path, and filling that path costs more than in proportion
    // to its points when its edges cross: a star of 100,000 points took seconds. So a long
    // outline goes in pieces of pieceEdges edges: open lines with flat ends, each overlapping
    // the next by one edge, so that every corner and its join lies inside one piece. Together
    // they cover what the whole outline covers.
    QPen piecePen = pen;
    piecePen.setCapStyle(Qt::FlatCap);
    painter.setPen(piecePen);
    // Corners that repeat a point make no corner of their own in Qt's stroke: drop them, so
    // that no join falls between two pieces.
    QList<QPointF> ring;
    ring.reserve(count + 2);
    for (const QPointF &point : vertices) {
        if (ring.isEmpty() || ring.constLast() != point)
            ring.append(point);
    }
    while (ring.size() > 1 && ring.constLast() == ring.constFirst())
        ring.removeLast();
    const qsizetype corners = ring.size();
    if (corners < 3) {
        painter.setPen(pen);
        painter.drawPolygon(vertices.constData(), int(count));
        return;
    }
    ring.append(ring.at(0)); // closing edge
    ring.append(ring.at(1)); // and the corner at the first point
    // Clipped to a stripe of rows, Qt still strokes a piece whole before it clips: a piece that
    // cannot reach the stripe is passed over, or every stripe would stroke the whole outline.
    double top = -kInfinity;
    double bottom = kInfinity;
    if (painter.hasClipping()) {
        const QRectF clip = painter.clipBoundingRect(); // in the painter's own coordinates
        const double reach = 3 + penReach(pen).corner;
        top = clip.top() - reach;
        bottom = clip.bottom() + reach;
    }
    for (qsizetype start = 0; start < corners; start += pieceEdges) {
        const qsizetype end = std::min(start + pieceEdges + 1, corners + 1); // last point
        double low = kInfinity;
        double high = -kInfinity;
        bool near = true; // else left to Qt's own clipping
        for (qsizetype i = start; i <= end; ++i) {
            const double y = ring.at(i).y();
            near = near && isNear(y);
            low = std::min(low, y);
            high = std::max(high, y);
        }
        if (near && (high < top || low > bottom))
            continue;
        painter.drawPolyline(ring.constData() + start, int(end - start + 1));
    }
}

OutlineSettings outlineSettingsOf(const EdgemarkTool &window)
{
    OutlineSettings settings;
    settings.lineWidth = window.intLineWidth;
    settings.width = window.intWidth;
    settings.height = window.intHeight;
    settings.fill = window.intEnableFill == 1;
    return settings;
}

QList<DrawnRow> drawnRows(const SliceList &list)
{
    QList<DrawnRow> rows;
    const QList<bool> selected = list.rowSelection();
    const int count = list.rowCount();
    for (int row = 0; row < count; ++row) {
        QString points = list.cellText(row, 1);
        if (points.isEmpty() || list.cellText(row, 2).isEmpty())
            continue;
        rows.append({list.cellText(row, 0), std::move(points), selected.at(row)});
    }
    return rows;
}

DrawnExtent paintPreviewSlices(QPainter &painter, const QList<DrawnRow> &rows,
                               const OutlineSettings &settings)
{
    const PreviewSlices prepared = prepareSlices(rows, settings, LatinGlyphRows());
    paintSlices(painter, prepared, settings, nullptr);
    return prepared.extent;
}

void paintExportSlices(QPainter &painter, const QList<DrawnRow> &rows,
                       const OutlineSettings &settings)
{
    const std::int64_t shift = vertexShift(settings.lineWidth, settings.fill);
    const SliceInks inks(settings.lineWidth);
    DrawnExtent unused;
    for (const DrawnRow &row : rows) {
        const SlicePolygon polygon =
            buildSlicePolygon(row.pointList, shift, settings.width, settings.height, unused);
        drawSliceBody(painter, polygon, settings.fill, inks);
    }
}

QImage makePreviewBase(const QList<DrawnRow> &rows, const OutlineSettings &settings,
                       DrawnExtent &extent)
{
    QImage base;
    paintPreviewBase(base, rows, settings, extent);
    return base;
}

void paintPreviewBase(QImage &base, const QList<DrawnRow> &rows, const OutlineSettings &settings,
                      DrawnExtent &extent, int stripes, LineKeepingScaler *reduction)
{
    const QSize size = outlinePictureSize(settings.width, settings.height);
    if (base.size() != size || base.format() != QImage::Format_ARGB32_Premultiplied
        || !base.isDetached()) {
        base = QImage(); // let go of the old memory before asking for more
        base = makePicture(size.width(), size.height()); // each stripe fills its own rows
    }
    const int count = stripeCount(rows, size, stripes, reduction != nullptr);
    const PreviewSlices prepared = prepareSlices(
        rows, settings, count > 1 || reduction ? latinGlyphRows(&base) : LatinGlyphRows());
    const std::vector<Stripe> borders = stripesOf(prepared, size, count);
    if (reduction) {
        if (const auto boxes = inkBoxes(prepared, settings, &base))
            reduction->setInk(qPremultiply(kPreviewBaseColor.rgba()), *boxes);
    }

    // Each stripe is drawn through a picture of its own over the same memory, with a painter
    // of its own that clips to the stripe's rows. Nothing is moved: every stripe draws with the
    // coordinates of the whole picture, so every pixel comes out as one painter draws it.
    uchar *const bits = base.bits();
    const qsizetype bytesPerLine = base.bytesPerLine();
    runInParallel(count, [&](int index) {
        const Stripe &stripe = borders[size_t(index)];
        if (reduction && reduction->inkKnown()) {
            // Drawn and read back in bands small enough to stay in this core's cache, each
            // drawn only where the reduction reads it; the rest of the base is never seen.
            // Slices that reach into several bands are drawn in each, clipped to it.
            QImage view(bits, size.width(), size.height(), bytesPerLine, base.format());
            QPainter painter(&view);
            const double touched = double(bytesPerLine) * std::max(reduction->inkShare(), 0.25);
            const int rows = int(std::clamp(double(kCachedBandBytes) / touched, 8.0, double(1 << 20)));
            for (int first = stripe.firstRow; first < stripe.endRow; first += rows) {
                const Stripe part{first, std::min(first + rows, stripe.endRow)};
                const LineKeepingScaler::Band band = reduction->band(part.firstRow, part.endRow);
                reduction->fillReadPixels(band, bits, bytesPerLine);
                painter.setClipRect(QRect(0, part.firstRow, size.width(), part.endRow - part.firstRow));
                paintSlices(painter, prepared, settings, &part);
                reduction->addRows(band, bits, bytesPerLine);
            }
            return;
        }
        // Qt's own fill of the stripe's rows: several times faster than a plain loop.
        QImage(bits + stripe.firstRow * bytesPerLine, size.width(), stripe.endRow - stripe.firstRow,
               bytesPerLine, base.format())
            .fill(kPreviewBaseColor);
        if (count == 1) {
            QPainter painter(&base); // keeps its paint engine from one redraw to the next
            paintSlices(painter, prepared, settings, nullptr);
        } else {
            QImage view(bits, size.width(), size.height(), bytesPerLine, base.format());
            QPainter painter(&view);
            painter.setClipRect(QRect(0, stripe.firstRow, size.width(), stripe.endRow - stripe.firstRow));
            paintSlices(painter, prepared, settings, &stripe);
        }
        if (reduction) // everything is read back
            reduction->addRows(bits, bytesPerLine, stripe.firstRow, stripe.endRow);
    });
    extent = prepared.extent;
}

QImage scaleNearest(const QImage &picture, int width, int height)
{
    QImage source = picture;
    if (source.format() != QImage::Format_ARGB32_Premultiplied)
        source = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage scaled(width, height, QImage::Format_ARGB32_Premultiplied);
    if (scaled.isNull())
        throw PictureError(QStringLiteral("Not enough memory for a picture of %1x%2").arg(width).arg(height),
                           QStringLiteral("Out of memory"));
    const qint64 sw = source.width();
    const qint64 sh = source.height();
    // Each target pixel takes the source pixel under its centre.
    std::vector<int> columns(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        columns[size_t(x)] = int(std::min<qint64>(sw - 1, (qint64(x) * 2 + 1) * sw / (qint64(width) * 2)));
    for (int y = 0; y < height; ++y) {
        const int sy = int(std::min<qint64>(sh - 1, (qint64(y) * 2 + 1) * sh / (qint64(height) * 2)));
        const auto *from = reinterpret_cast<const QRgb *>(source.constScanLine(sy));
        auto *to = reinterpret_cast<QRgb *>(scaled.scanLine(y));
        for (int x = 0; x < width; ++x)
            to[x] = from[columns[size_t(x)]];
    }
    return scaled;
}

namespace {
// A reduction keeps every line; an enlargement repeats pixels. At the same size both copy.
bool reduces(QSize picture, const ScaledSize &size)
{
    return size.width <= picture.width() && size.height <= picture.height();
}
} // namespace

QImage EdgemarkTool::ScaleImage(const QImage &picture, qint64 width, qint64 height)
{
    if (picture.isNull())
        return QImage();
    const ScaledSize size = fitInside(picture.width(), picture.height(), width, height);
    checkPictureSize(size.width, size.height);
    if (reduces(picture.size(), size))
        return scaleKeepingLines(picture, int(size.width), int(size.height));
    return scaleNearest(picture, int(size.width), int(size.height));
}

void EdgemarkTool::cmdDrawSlices()
{
    try {
        const OutlineSettings settings = outlineSettingsOf(*this);

        // Keep the base's memory for the next redraw a little longer (see the constructor).
        m_previewBaseRelease->start();

        DrawnExtent extent;
        QImage &base = m_previewBase;
        const int w = canvasPreview()->width();
        const int h = canvasPreview()->height();
        // A reduction is made by the drawing threads, each stripe as soon as it is drawn, with
        // the pixels ScaleImage gives; any other scaling, and the error of an unusable size,
        // come from ScaleImage once the base is drawn.
        const QSize baseSize = outlinePictureSize(settings.width, settings.height);
        const ScaledSize size = fitInside(baseSize.width(), baseSize.height(), w, h);
        std::optional<LineKeepingScaler> reduction;
        if (size.width >= 1 && size.height >= 1 && reduces(baseSize, size))
            reduction.emplace(baseSize, QSize(int(size.width), int(size.height)));
        paintPreviewBase(base, drawnRows(*XMLList()), settings, extent, 0,
                         reduction ? &*reduction : nullptr);
        const QImage scaled = reduction ? reduction->take() : ScaleImage(base, w, h);

        QImage preview = makeFilledPicture(w, h, QColor(0, 0, 0));
        QPainter painter(&preview);
        painter.drawImage(centredOffset(scaled.width(), scaled.height(), w, h), scaled);

        // The warning follows what is drawn: a fill reaches exactly to the slice's largest
        // coordinates, an outline half a line width less far.
        const CompositionCaption caption = compositionCaption(
            base.width(), base.height(), extent, vertexShift(settings.lineWidth, settings.fill));
        painter.setPen(caption.color);
        painter.setFont(pixelFont(QStringLiteral("Helvetica"), 15));
        painter.drawText(QPointF(1, h - 1), caption.text);
        painter.end();

        canvasPreview()->setBackdrop(preview);
    } catch (...) {
        logCurrentException(QStringLiteral("EdgemarkTool.cmdDrawSlices"));
    }
}

} // namespace edgemark
