/*
 * Turns composition settings and point-list text into drawing geometry, then into the composition
 * caption and the preview's placement. buildSlicePolygon parses one slice's entries into vertices
 * moved up-left by the half line width. It records that slice's label corner and widens a
 * DrawnExtent the caller keeps across all slices. compositionCaption then weighs that extent, less
 * the vertex shift, against the picture size. fitInside and centredOffset scale a picture into a
 * box and centre it there.
 */
#include "slices/OutlineRules.h"

#include "platform/Errors.h"
#include "platform/Picture.h"
#include "platform/TextRules.h"

#include <QStringTokenizer>
#include <algorithm>

namespace edgemark {

namespace {
// Whole numbers from the texts can be as large as 64 bits hold; compare without overflow.
bool lessThan(std::int64_t a, std::int64_t b, std::int64_t minusB)
{
    // Widened to 128 bits so that b - minusB cannot overflow; e.g. a=1920, b=1930, minusB=5 gives
    // 1920 < 1925, true.
    return static_cast<__int128>(a) < static_cast<__int128>(b) - static_cast<__int128>(minusB);
}
} // namespace

QSize outlinePictureSize(std::int64_t width, std::int64_t height)
{
    const auto side = [](std::int64_t composition) {
        // One pixel more than the composition, capped: 1920 becomes 1921, and anything from
        // kMaxPictureSide up becomes kMaxPictureSide + 1.
        return composition < kMaxPictureSide ? composition + 1 : std::int64_t(kMaxPictureSide) + 1;
    };
    // Checked while still 64-bit, before the sides are narrowed to int.
    checkPictureSize(side(width), side(height));
    return QSize(int(side(width)), int(side(height)));
}

std::int64_t halfLineWidth(std::int64_t lineWidth)
{
    return lineWidth / 2; // C++ division truncates toward zero, like the rule asks
}

std::int64_t vertexShift(std::int64_t lineWidth, bool fill)
{
    // lineWidth 10 gives 5 for outlines, and 0 when filling.
    return fill ? 0 : halfLineWidth(lineWidth);
}

SlicePolygon buildSlicePolygon(const QString &pointList, std::int64_t halfWidth,
                               std::int64_t width, std::int64_t height, DrawnExtent &extent)
{
    SlicePolygon polygon;
    // The minima start at the composition size, so a slice with no smaller point keeps width and
    // height as its label corner.
    polygon.minX = width;
    polygon.minY = height;
    polygon.maxY = 0;

    // The list split at "/" into entries and each entry at ":", read in place: a slice of a
    // million points must not cost a million small strings. An entry counts when it holds
    // exactly one ":", that is when it splits into exactly two fields.
    const QStringView list(pointList);
    // Each counted entry needs a "/" after it: "1:2/3:4" has one slash, so its second entry finds
    // no slot and throws below.
    const qsizetype slotCount = list.count(u'/');
    polygon.vertices.reserve(slotCount);
    const double half = double(halfWidth);

    for (const QStringView entry : list.tokenize(u'/')) {
        const qsizetype colon = entry.indexOf(u':');
        if (colon < 0 || entry.indexOf(u':', colon + 1) >= 0)
            continue;
        if (polygon.vertices.size() >= slotCount) {
            throw EdgemarkError(QStringLiteral("Point list entry without a vertex slot"),
                                QStringLiteral("The point list does not end with \"/\""));
        }
        const double x = textToNumber(entry.first(colon));
        const double y = textToNumber(entry.sliced(colon + 1));
        // Vertices are moved by the half width, but the minima and extents below use the unmoved x
        // and y: x=100 with half 5 draws at 95.
        polygon.vertices.append(QPointF(x - half, y - half));

        if (x < double(polygon.minX))
            polygon.minX = truncToInt64(x);
        if (y < double(polygon.minY))
            polygon.minY = truncToInt64(y);
        if (y > double(polygon.maxY))
            polygon.maxY = truncToInt64(y);
        // The extent is never reset here, so it only grows across every slice built with it.
        if (x > double(extent.maxX))
            extent.maxX = truncToInt64(x);
        if (y > double(extent.maxY))
            extent.maxY = truncToInt64(y);
    }
    return polygon;
}

QString pointListEntry(const QString &x, const QString &y)
{
    return x + QLatin1Char(':') + y + QLatin1Char('/');
}

QString sliceLabel(const QString &name, const SlicePolygon &polygon)
{
    return name + QLatin1Char('(') + intToText(polygon.minX) + QLatin1Char('/')
        + intToText(polygon.minY);
}

CompositionCaption compositionCaption(std::int64_t pictureWidth, std::int64_t pictureHeight,
                                      const DrawnExtent &extent, std::int64_t shift)
{
    const bool widthShort = lessThan(pictureWidth, extent.maxX, shift);
    const bool heightShort = lessThan(pictureHeight, extent.maxY, shift);

    CompositionCaption caption;
    caption.text = QStringLiteral("COMPOSITION SIZE: ") + intToText(pictureWidth)
        + QLatin1Char('x') + intToText(pictureHeight);
    if (widthShort && heightShort)
        caption.text += QStringLiteral(" - WARNING: COMP SIZE TOO SMALL");
    else if (heightShort)
        caption.text += QStringLiteral(" - WARNING: COMP HEIGHT SIZE TOO SMALL");
    else if (widthShort)
        caption.text += QStringLiteral(" - WARNING: COMP WIDTH SIZE TOO SMALL");
    // Red whenever either side is short, white otherwise.
    caption.color = (widthShort || heightShort) ? QColor(254, 25, 25) : QColor(254, 254, 254);
    return caption;
}

ScaledSize fitInside(std::int64_t width, std::int64_t height, std::int64_t boxWidth,
                     std::int64_t boxHeight)
{
    // The smaller ratio fits both sides: 1920×1080 into 960×960 gives min(0.889, 0.5) = 0.5, so
    // 960×540.
    const double factor = std::min(double(boxHeight) / double(height),
                                   double(boxWidth) / double(width));
    return {truncToInt64(double(width) * factor), truncToInt64(double(height) * factor)};
}

QPoint centredOffset(std::int64_t width, std::int64_t height, std::int64_t boxWidth,
                     std::int64_t boxHeight)
{
    // Integer halves of the leftover space: 960×540 in 960×960 sits at (0, 210).
    return QPoint(int((boxWidth - width) / 2), int((boxHeight - height) / 2));
}

} // namespace edgemark
