/*
 * Checks scaleKeepingLines and LineKeepingScaler against reference, a direct rule in which each
 * target pixel takes the brightest pixel of its source block, the first one in row order on a tie.
 * The test pictures are random boxes drawn from a palette with equal-brightness colours, so ties
 * are common. The incremental scaler is fed bands of rows in shuffled order, and is optionally
 * told the background and box positions through setInk. In that case only fillReadPixels output
 * and the boxes are drawn, and the result must still match. A second test draws 1-pixel lines and
 * requires every target row or column that covers the line to stay white.
 */
#include "slices/PreviewScaler.h"

#include <QtTest>

#include <algorithm>
#include <random>

using namespace edgemark;

namespace {
// Background brightness is 15 + 25 + 15 = 55 and white's is 762, so white always wins a block it
// is in.
const QRgb kBackground = qRgb(15, 25, 15);
const QRgb kWhite = qRgb(254, 254, 254);

// Sums the channels, 0 to 765; the alpha is left out, so the ordering depends only on colour.
int brightness(QRgb pixel)
{
    return qRed(pixel) + qGreen(pixel) + qBlue(pixel);
}

// The rule as written: for each target pixel, its block scanned row by row, the first pixel
// of the largest R + G + B kept.
QImage reference(const QImage &source, int width, int height)
{
    // Sizes are widened to qint64 so that products such as (y + 1) * sh stay exact for large
    // pictures.
    const qint64 sw = source.width();
    const qint64 sh = source.height();
    QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
    for (qint64 y = 0; y < height; ++y) {
        for (qint64 x = 0; x < width; ++x) {
            QRgb best = 0;
            int bestBrightness = -1;
            // A block runs from floor(y*sh/height) to ceil((y+1)*sh/height)-1. For 19 source
            // columns to 7, target x 0 covers 0..2 and x 1 covers 2..5, so neighbouring blocks
            // share a column when the ratio is not whole.
            for (qint64 sy = y * sh / height; sy <= ((y + 1) * sh + height - 1) / height - 1; ++sy)
                for (qint64 sx = x * sw / width; sx <= ((x + 1) * sw + width - 1) / width - 1; ++sx) {
                    const QRgb pixel = source.pixel(int(sx), int(sy));
                    // bestBrightness starts at -1, so the first pixel always counts, even a black
                    // one; the strict > keeps the earliest pixel on a tie.
                    if (brightness(pixel) > bestBrightness) {
                        bestBrightness = brightness(pixel);
                        best = pixel;
                    }
                }
            result.setPixel(int(x), int(y), best);
        }
    }
    return result;
}

// Rectangles of colours on the background, several colours of the same brightness among
// them (60: three greys and tints; 209: two blues), so that ties are common.
struct Painted {
    // The boxes are kept as drawn, so a box may extend past the right or bottom edge while only
    // its part inside the picture is painted.
    QImage picture;
    std::vector<QRect> boxes;
};

Painted paintedPicture(QSize size, int rectangles, unsigned seed)
{
    // Brightness 60 for the first three, 762 for white, 209 for the two blues, 0 for black and 304
    // for the red.
    const QRgb palette[] = {qRgb(10, 20, 30), qRgb(30, 20, 10), qRgb(20, 20, 20), kWhite,
                            qRgb(55, 55, 99), qRgb(60, 60, 89), qRgb(0, 0, 0), qRgb(254, 25, 25)};
    // Seeded, so every run paints the same picture; later boxes overwrite earlier ones where they
    // overlap.
    std::mt19937 random(seed);
    Painted painted{QImage(size, QImage::Format_ARGB32_Premultiplied), {}};
    painted.picture.fill(kBackground);
    for (int i = 0; i < rectangles; ++i) {
        const int x = int(random() % unsigned(size.width()));
        const int y = int(random() % unsigned(size.height()));
        const QRect box(x, y, 1 + int(random() % 4), 1 + int(random() % 4));
        const QRgb colour = palette[random() % std::size(palette)];
        for (int py = box.top(); py <= std::min(box.bottom(), size.height() - 1); ++py)
            for (int px = box.left(); px <= std::min(box.right(), size.width() - 1); ++px)
                painted.picture.setPixel(px, py, colour);
        painted.boxes.push_back(box);
    }
    return painted;
}

QString firstDifference(const QImage &actual, const QImage &expected)
{
    // An empty result means equal; otherwise the text names the size mismatch or the first
    // differing pixel in row order, with both values in hex.
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width()).arg(actual.height()).arg(expected.width()).arg(expected.height());
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("(%1, %2) is %3, expected %4")
                    .arg(x).arg(y).arg(actual.pixel(x, y), 8, 16).arg(expected.pixel(x, y), 8, 16);
    return QString();
}
} // namespace

class PreviewScalerTest : public QObject {
    Q_OBJECT
private slots:
    void followsTheBlockRule_data();
    void followsTheBlockRule();
    void tiesGoToTheFirstPixel();
    void thinLinesStayVisible_data();
    void thinLinesStayVisible();
};

void PreviewScalerTest::followsTheBlockRule_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("target");
    // The cases cover whole ratios, blocks that share rows and columns, single rows and columns,
    // equal sizes (one pixel per block) and a single target pixel whose block is the whole
    // picture.
    QTest::newRow("halves") << QSize(8, 6) << QSize(4, 3);
    QTest::newRow("blocks that share rows and columns") << QSize(19, 13) << QSize(7, 5);
    QTest::newRow("design ratio") << QSize(385, 217) << QSize(137, 77);
    QTest::newRow("wide") << QSize(301, 9) << QSize(37, 2);
    QTest::newRow("one column") << QSize(1, 40) << QSize(1, 7);
    QTest::newRow("one row") << QSize(50, 1) << QSize(9, 1);
    QTest::newRow("same size") << QSize(9, 7) << QSize(9, 7);
    QTest::newRow("to one pixel") << QSize(23, 17) << QSize(1, 1);
}

// The reduction against the rule itself: whole, fed in bands of several heights in any
// order (blocks that straddle bands are joined), and told where the rectangles are.
void PreviewScalerTest::followsTheBlockRule()
{
    QFETCH(QSize, source);
    QFETCH(QSize, target);
    // About one box per six source pixels plus three, for example 11 boxes on 8 by 6, all drawn
    // with seed 7.
    const Painted painted = paintedPicture(source, source.width() * source.height() / 6 + 3, 7);
    const QImage expected = reference(painted.picture, target.width(), target.height());

    // The one-call function must match the rule before the banded runs are compared.
    QString difference = firstDifference(scaleKeepingLines(painted.picture, target.width(), target.height()), expected);
    QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("whole: ") + difference));

    std::mt19937 random(3);
    // Band heights 1, 2, 3, 5 and 64, where the last band's end may pass the height, as for 6 rows
    // in bands of 5 (0–5 and 5–10).
    for (const int band : {1, 2, 3, 5, 64}) {
        for (const bool inkGiven : {false, true}) {
            // A new scaler for each run, because take() ends the reduction of one picture.
            LineKeepingScaler scaler(source, target);
            if (inkGiven)
                scaler.setInk(kBackground, painted.boxes);
            QImage drawn = painted.picture;
            // The picture is redrawn in red, then only the fillReadPixels output for the full
            // height and the boxes copied from the original are put back, so any other pixel the
            // scaler read would show red in the result.
            if (scaler.inkKnown()) {
                // Only what the scaler reads is drawn: everything else is garbage.
                drawn.fill(Qt::red);
                scaler.fillReadPixels(scaler.band(0, source.height()), drawn.bits(), drawn.bytesPerLine());
                for (const QRect &box : painted.boxes)
                    for (int y = box.top(); y <= std::min(box.bottom(), source.height() - 1); ++y)
                        for (int x = box.left(); x <= std::min(box.right(), source.width() - 1); ++x)
                            drawn.setPixel(x, y, painted.picture.pixel(x, y));
            }
            std::vector<int> starts;
            for (int row = 0; row < source.height(); row += band)
                starts.push_back(row);
            // Fixed seed 3, so the shuffled band orders are the same on every run.
            std::shuffle(starts.begin(), starts.end(), random);
            for (const int start : starts)
                scaler.addRows(drawn.constBits(), drawn.bytesPerLine(), start, start + band);
            difference = firstDifference(scaler.take(), expected);
            QVERIFY2(difference.isEmpty(),
                     qPrintable(QStringLiteral("bands of %1%2: ").arg(band).arg(inkGiven ? ", ink given" : "")
                                + difference));
        }
    }
}

// Row order puts (1, 0) first among the three pixels of brightness 60, so it must win over (0, 1)
// and (1, 1).
void PreviewScalerTest::tiesGoToTheFirstPixel()
{
    // Three pixels of brightness 60 and one darker: the first in row order wins, also when
    // the rows lie in different bands.
    QImage picture(2, 2, QImage::Format_ARGB32_Premultiplied);
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    picture.setPixel(1, 0, qRgb(30, 20, 10));
    picture.setPixel(0, 1, qRgb(10, 20, 30));
    picture.setPixel(1, 1, qRgb(20, 20, 20));
    QCOMPARE(scaleKeepingLines(picture, 1, 1).pixel(0, 0), qRgb(30, 20, 10));
    LineKeepingScaler scaler(picture.size(), QSize(1, 1));
    // Row 1 arrives before row 0, so the scaler must settle ties by pixel position, not by the
    // order of arrival.
    scaler.addRows(picture.constBits(), picture.bytesPerLine(), 1, 2);
    scaler.addRows(picture.constBits(), picture.bytesPerLine(), 0, 1);
    QCOMPARE(scaler.take().pixel(0, 0), qRgb(30, 20, 10));
}

void PreviewScalerTest::thinLinesStayVisible_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("target");
    // 1921 to 684 is a ratio that is not whole; the others reduce by 2, 3, 11 and about 96.
    QTest::newRow("1921 to 684") << QSize(1921, 41) << QSize(684, 14);
    QTest::newRow("by 2") << QSize(1000, 40) << QSize(500, 20);
    QTest::newRow("by 3") << QSize(999, 33) << QSize(333, 11);
    QTest::newRow("by 11") << QSize(7681, 110) << QSize(684, 10);
    // 32767 columns to 341 puts about 96 source columns in each block, and the single target row
    // covers all 96 source rows.
    QTest::newRow("by 96") << QSize(32767, 96) << QSize(341, 1);
}

// A 1-px line, across or down the picture, at offsets on and between block borders: every
// target pixel whose block holds line pixels shows the line, and no colour is made up.
void PreviewScalerTest::thinLinesStayVisible()
{
    QFETCH(QSize, source);
    QFETCH(QSize, target);
    for (const bool down : {false, true}) {
        const int length = down ? source.height() : source.width();
        const int across = down ? source.width() : source.height();
        const int targetAcross = down ? target.width() : target.height();
        // The offsets include both edges, the first few pixels and the middle, so lines fall both
        // on and between block borders.
        for (const int offset : {0, 1, 2, 3, 5, across / 2, across / 2 + 1, across - 2, across - 1}) {
            QImage picture(source, QImage::Format_ARGB32_Premultiplied);
            picture.fill(kBackground);
            for (int i = 0; i < length; ++i)
                picture.setPixel(down ? offset : i, down ? i : offset, kWhite);
            const QImage scaled = scaleKeepingLines(picture, target.width(), target.height());
            const int line = int(qint64(offset) * targetAcross / across); // holds the offset
            for (int y = 0; y < target.height(); ++y) {
                for (int x = 0; x < target.width(); ++x) {
                    const QRgb pixel = scaled.pixel(x, y);
                    // A white line on the background may only give white or background pixels,
                    // never a mixed colour.
                    QVERIFY(pixel == kWhite || pixel == kBackground);
                    if ((down ? x : y) == line && pixel != kWhite)
                        QFAIL(qPrintable(QStringLiteral("%1 line at %2: (%3, %4) lost it")
                                             .arg(down ? "vertical" : "horizontal").arg(offset).arg(x).arg(y)));
                }
            }
        }
    }
}

QTEST_MAIN(PreviewScalerTest)
#include "tst_previewscaler.moc"
