#include "slices/OutlineDrawing.h"

#include "mainwindow/EdgemarkTool.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "platform/Platform.h"
#include "slices/SliceList.h"
#include "widgets/Canvas.h"

#include <QPainter>
#include <QTimer>
#include <algorithm>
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

void fillPolygon(QPainter &painter, const SlicePolygon &polygon, const QColor &color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(polygon.vertices.constData(), int(polygon.vertices.size()), Qt::OddEvenFill);
}

void outlinePolygon(QPainter &painter, const SlicePolygon &polygon, const QPen &pen)
{
    // The pen hangs right of and below the path, as on the toolkit the slices were first
    // drawn with; with the vertices moved up and left by half the line width, the outline is
    // centred on the slice's edge. Qt centres wide pens on the path, so shift it back.
    const double shift = pen.width() >= 2 ? pen.width() / 2.0 : 0.0;
    painter.translate(shift, shift);
    strokeClosedPolygon(painter, polygon.vertices, pen);
    painter.translate(-shift, -shift);
}
// The slice itself, white: filled, or outlined with the line width's pen.
void drawSliceBody(QPainter &painter, const SlicePolygon &polygon, bool fill, const QPen &pen)
{
    if (fill)
        fillPolygon(painter, polygon, kSliceColor);
    else
        outlinePolygon(painter, polygon, pen);
}
} // namespace

void strokeClosedPolygon(QPainter &painter, const QList<QPointF> &vertices, const QPen &pen,
                         int pieceEdges)
{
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
    for (qsizetype start = 0; start < corners; start += pieceEdges) {
        const qsizetype end = std::min(start + pieceEdges + 1, corners + 1); // last point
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
    const std::int64_t half = halfLineWidth(settings.lineWidth);
    const QPen pen = slicePen(settings.lineWidth);
    const QFont labelFont = pixelFont(QStringLiteral("Helvetica"), 30);
    DrawnExtent extent;
    for (const DrawnRow &row : rows) {
        const SlicePolygon polygon =
            buildSlicePolygon(row.pointList, half, settings.width, settings.height, extent);
        if (row.selected)
            fillPolygon(painter, polygon, kSelectionColor);
        drawSliceBody(painter, polygon, settings.fill, pen);
        if (row.selected) {
            painter.setPen(kSliceColor);
            painter.setFont(labelFont);
            painter.drawText(QPointF(double(polygon.minX) + 10, double(polygon.maxY) - 10),
                             sliceLabel(row.name, polygon));
        }
    }
    return extent;
}

void paintExportSlices(QPainter &painter, const QList<DrawnRow> &rows,
                       const OutlineSettings &settings)
{
    const std::int64_t half = halfLineWidth(settings.lineWidth);
    const QPen pen = slicePen(settings.lineWidth);
    DrawnExtent unused;
    for (const DrawnRow &row : rows) {
        const SlicePolygon polygon =
            buildSlicePolygon(row.pointList, half, settings.width, settings.height, unused);
        drawSliceBody(painter, polygon, settings.fill, pen);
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
                      DrawnExtent &extent)
{
    const QSize size = outlinePictureSize(settings.width, settings.height);
    if (base.size() == size && base.format() == QImage::Format_ARGB32_Premultiplied
        && base.isDetached()) {
        base.fill(kPreviewBaseColor);
    } else {
        base = QImage(); // let go of the old memory before asking for more
        base = makeFilledPicture(size.width(), size.height(), kPreviewBaseColor);
    }
    QPainter painter(&base);
    extent = paintPreviewSlices(painter, rows, settings);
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

QImage EdgemarkTool::ScaleImage(const QImage &picture, qint64 width, qint64 height)
{
    if (picture.isNull())
        return QImage();
    const ScaledSize size = fitInside(picture.width(), picture.height(), width, height);
    checkPictureSize(size.width, size.height);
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
        paintPreviewBase(base, drawnRows(*XMLList()), settings, extent);

        const int w = canvasPreview()->width();
        const int h = canvasPreview()->height();
        const QImage scaled = ScaleImage(base, w, h);

        QImage preview = makeFilledPicture(w, h, QColor(0, 0, 0));
        QPainter painter(&preview);
        painter.drawImage(centredOffset(scaled.width(), scaled.height(), w, h), scaled);

        const CompositionCaption caption =
            compositionCaption(base.width(), base.height(), extent, halfLineWidth(settings.lineWidth));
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
