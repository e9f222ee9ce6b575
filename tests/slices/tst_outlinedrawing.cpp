/*
 * Tests the slice preview drawing: stroking closed polygons in pieces against Qt's own stroke,
 * building the preview base directly and in parallel stripes against plain single-painter
 * references, the selection fill, the labels, and the reduction into the canvas preview. The
 * references are painted here with QPainter (layeredPreviewBase, plainPreviewBase) and compared
 * pixel for pixel with makePreviewBase and paintPreviewBase, which also fill a DrawnExtent with
 * how far the slices reached. Row generators write points in the x:y/ text form that
 * buildSlicePolygon reads. Window-level tests drive EdgemarkTool::cmdDrawSlices under a
 * FakePlatform whose logLines collect reported errors, and check that bad sizes or point lists
 * leave the previous Backdrop in place.
 */
#include "FakePlatform.h"
#include "SliceTestSupport.h"

#include "platform/Picture.h"
#include "slices/OutlineDrawing.h"
#include "slices/PreviewScaler.h"
#include "widgets/Canvas.h"

#include <QtTest>
#include <cmath>
#include <QtWidgets>

using namespace edgemark;
using namespace edgemark::test;

namespace {
// Background colour of the preview base; both references fill with it and several checks compare
// against it.
const QColor kBase(15, 25, 15);

// The preview base made the plain way: slices into a transparent picture, which is then
// laid over the background colour.
QImage layeredPreviewBase(const QList<DrawnRow> &rows, const OutlineSettings &settings)
{
    // One pixel larger than the composition on each axis, matching the 401x301 the direct base
    // must have for a 400x300 setting.
    QImage outline = makePicture(settings.width + 1, settings.height + 1);
    {
        // The painter lives in its own block so that it has finished painting into outline before
        // outline is drawn onto base.
        QPainter painter(&outline);
        paintPreviewSlices(painter, rows, settings);
    }
    QImage base = makePicture(outline.width(), outline.height());
    base.fill(kBase);
    QPainter painter(&base);
    // Source-over drawing of the transparent outline onto the filled base gives the layered result
    // that makePreviewBase must equal.
    painter.drawImage(QPoint(0, 0), outline);
    return base;
}

QColor pixel(const QImage &image, int x, int y)
{
    // The alpha is kept, so comparing with an opaque QColor also requires the pixel to be fully
    // opaque.
    return QColor::fromRgba(image.pixel(x, y));
}

// Scans the rectangle inclusive of its right and bottom edges and stops at the first match; a
// default QRect has right below left, so nothing is scanned.
bool hasPixelOfColour(const QImage &image, const QRect &area, const QColor &colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (pixel(image, x, y) == colour)
                return true;
    return false;
}
} // namespace

class OutlineDrawingTest : public QObject {
    Q_OBJECT
private slots:
    void outlineInPiecesMatchesWholeOutline_data();
    void outlineInPiecesMatchesWholeOutline();
    void longCrossingOutlineIsDrawn();
    void previewBaseMatchesLayeredDrawing_data();
    void previewBaseMatchesLayeredDrawing();
    void previewBaseMatchesPlainDrawing_data();
    void previewBaseMatchesPlainDrawing();
    void selectionAndFill_data();
    void selectionAndFill();
    void sliceLabelPlacement();
    void scaledPreview_data();
    void scaledPreview();
    void reductionWhileDrawingMatchesScaleImage_data();
    void reductionWhileDrawingMatchesScaleImage();
    void thinOutlinesStayInThePreview();
    void enlargementRepeatsPixels();
    void captionWarningIsRed_data();
    void captionWarningIsRed();
    void unusableSizesKeepThePicture_data();
    void unusableSizesKeepThePicture();
    void farAwayPointsDrawWithoutError();
    void brokenPointListKeepsThePicture();
    void redrawStartsFromNothing();
};

namespace {
// Reads space-separated x,y pairs, e.g. "23.25,12.5 180.875,16" gives two points; empty pieces
// from doubled spaces are skipped.
QList<QPointF> points(const QString &text)
{
    QList<QPointF> result;
    for (const QString &pair : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList xy = pair.split(QLatin1Char(','));
        result.append(QPointF(xy.at(0).toDouble(), xy.at(1).toDouble()));
    }
    return result;
}

// Corners lie on a circle centred at (150.3, 149.6), off whole pixels; with star set, corner i
// takes position i*(corners/2) mod corners, which for 5 corners is 0, 2, 4, 1, 3.
QList<QPointF> regularPolygon(int corners, double radius, bool star)
{
    QList<QPointF> result;
    for (int i = 0; i < corners; ++i) {
        // A star joins every corner to the one nearly opposite, so its edges cross.
        const double angle = 2 * M_PI * (star ? (i * (corners / 2)) % corners : i) / corners;
        result.append(QPointF(150.3 + radius * std::cos(angle), 149.6 + radius * std::sin(angle)));
    }
    return result;
}

// An outline as the slices are drawn: shifted by half the pen, on a transparent picture.
QImage outlined(const QList<QPointF> &vertices, int lineWidth, int pieceEdges)
{
    // A 300x300 picture covers every shape used here.
    QImage picture = makePicture(300, 300);
    QPainter painter(&picture);
    QPen pen(QColor(254, 254, 254));
    pen.setWidth(lineWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    // Widths of 2 or more move the drawing by half the pen, e.g. 2.5 for width 5; widths 0 and 1
    // are not moved.
    const double shift = lineWidth >= 2 ? lineWidth / 2.0 : 0.0;
    painter.translate(shift, shift);
    if (pieceEdges == 0) { // Qt's stroke of the whole polygon
        painter.setPen(pen);
        painter.drawPolygon(vertices.constData(), int(vertices.size()));
    } else {
        // strokeClosedPolygon strokes the outline in pieces of pieceEdges edges; the test requires
        // exactly the pixels of Qt's whole-polygon stroke.
        strokeClosedPolygon(painter, vertices, pen, pieceEdges);
    }
    return picture;
}
} // namespace

void OutlineDrawingTest::outlineInPiecesMatchesWholeOutline_data()
{
    QTest::addColumn<QList<QPointF>>("vertices");
    // Shapes whose joins are hard to stroke in pieces: self-crossing, repeated and collinear
    // points, very sharp mitres, fractional coordinates, and outlines of 200 or more corners.
    const QList<std::pair<const char *, QList<QPointF>>> shapes = {
        {"skewed quad", points("23.25,12.5 180.875,16 198,140.25 25,148")},
        {"concave", points("30,30 250,30 250,250 140,90 30,250")},
        {"bow tie", points("40,40 260,260 260,40 40,260")},
        {"sharp spikes", points("20,150 280,140 30,152 280,160 25,155")},
        {"repeated and collinear points", points("40,40 40,40 150,40 260,40 260,260 260,260 40,260 40,40")},
        {"fractions", points("10.1,10.7 290.3,20.25 280.5,290.125 15.75,270.5 150.5,150.5")},
        {"five-pointed star", regularPolygon(5, 120, true)},
        {"200 corners", regularPolygon(200, 130, false)},
        {"201-point star", regularPolygon(201, 130, true)},
    };
    for (const auto &[name, vertices] : shapes)
        QTest::newRow(name) << vertices;
}

void OutlineDrawingTest::outlineInPiecesMatchesWholeOutline()
{
    QFETCH(QList<QPointF>, vertices);
    // Each width is stroked whole once and then in pieces of 1, 2, 3, 7 and kStrokePieceEdges
    // edges, so piece boundaries fall at many different corners.
    for (const int lineWidth : {2, 3, 10, 25}) {
        const QImage whole = outlined(vertices, lineWidth, 0);
        for (const int pieceEdges : {1, 2, 3, 7, kStrokePieceEdges}) {
            const QImage pieces = outlined(vertices, lineWidth, pieceEdges);
            // Differing pixels are counted only to make the failure message tell how far apart the
            // pictures are.
            if (pieces != whole) {
                int differing = 0;
                for (int y = 0; y < 300; ++y)
                    for (int x = 0; x < 300; ++x)
                        differing += pieces.pixel(x, y) != whole.pixel(x, y);
                QFAIL(qPrintable(QStringLiteral("line width %1, pieces of %2 edges: %3 pixels differ")
                                     .arg(lineWidth).arg(pieceEdges).arg(differing)));
            }
        }
    }
}

void OutlineDrawingTest::longCrossingOutlineIsDrawn()
{
    // Spikes that cross their neighbours, far more of them than one piece holds; the pixels
    // are those of Qt's own stroke.
    QList<QPointF> star;
    for (int i = 0; i < 2000; ++i) {
        // Odd points are moved 5 steps further round and out to radius 140 while even points stay
        // at 100, so each outer spike leans across its neighbours.
        const double angle = 2 * M_PI * (i + (i % 2 ? 5 : 0)) / 2000;
        const double radius = i % 2 ? 140 : 100;
        star.append(QPointF(150 + radius * std::cos(angle), 150 + radius * std::sin(angle)));
    }
    // QImage equality requires every pixel to match.
    QCOMPARE(outlined(star, 10, kStrokePieceEdges), outlined(star, 10, 0));
}

void OutlineDrawingTest::previewBaseMatchesLayeredDrawing_data()
{
    QTest::addColumn<qint64>("lineWidth");
    QTest::addColumn<bool>("fill");
    QTest::newRow("outline, width 10") << qint64(10) << false;
    // Width 1 takes the unshifted path in both drawings.
    QTest::newRow("outline, width 1") << qint64(1) << false;
    QTest::newRow("fill") << qint64(10) << true;
    QTest::newRow("outline, width 3") << qint64(3) << false;
}

void OutlineDrawingTest::previewBaseMatchesLayeredDrawing()
{
    QFETCH(qint64, lineWidth);
    QFETCH(bool, fill);
    // Overlapping, selected and labelled slices, fractions, one past the edge.
    const QList<DrawnRow> rows = {
        {"Back", "0:0/400:0/400:300/0:300/", false},
        {"Face", "50.5:40.25/250.75:60/230:200.5/70:180/", true},
        {"Nose", "120:90/180:90/150:160/", true},
        {"Edge", "350:250/450:250/450:350/350:350/", false},
        {"Bow", "20:20/120:120/120:20/20:120/", true},
    };
    // Settings of 400x300, so the pictures are 401x301.
    const OutlineSettings settings{400, 300, lineWidth, fill};

    DrawnExtent extent;
    // makePreviewBase fills extent as it builds the slice polygons.
    const QImage direct = makePreviewBase(rows, settings, extent);
    const QImage layered = layeredPreviewBase(rows, settings);
    QCOMPARE(direct.size(), QSize(401, 301));
    // Converting both to ARGB32 compares colours whatever pixel format each picture was made in.
    QCOMPARE(direct.convertToFormat(QImage::Format_ARGB32),
             layered.convertToFormat(QImage::Format_ARGB32));
    // The Edge slice reaches 450,350, past the picture; the extent is 450 at every line width, so
    // it records point coordinates rather than the reach of the pen.
    QCOMPARE(extent.maxX, qint64(450));
    QCOMPARE(extent.maxY, qint64(350));
}

namespace {
// The preview base drawn the plain way: one painter, every slice finished before the next
// one starts, the label font set for every label.
QImage plainPreviewBase(const QList<DrawnRow> &rows, const OutlineSettings &settings,
                        DrawnExtent &extent)
{
    // Filled with the base colour from the start, unlike the layered reference that draws onto a
    // transparent picture first.
    QImage base = makeFilledPicture(settings.width + 1, settings.height + 1, kBase);
    QPainter painter(&base);
    const QColor white(254, 254, 254);
    // Passed to buildSlicePolygon so the reference moves vertices the same way as the code under
    // test.
    const qint64 shift = vertexShift(settings.lineWidth, settings.fill);
    QPen pen(white);
    // QPen widths are int; the clamp keeps a qint64 width within 0..32767 before the cast, e.g. 41
    // stays 41 and a negative width becomes 0.
    pen.setWidth(int(std::clamp<qint64>(settings.lineWidth, 0, 32767)));
    pen.setJoinStyle(Qt::MiterJoin);
    // The same font sliceLabelPlacement checks for: 30 px Helvetica, normal weight.
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(30);
    font.setWeight(QFont::Normal);
    // Reset so that only these rows count; buildSlicePolygon widens it row by row.
    extent = DrawnExtent();
    for (const DrawnRow &row : rows) {
        const SlicePolygon polygon =
            buildSlicePolygon(row.pointList, shift, settings.width, settings.height, extent);
        // Fills with no pen and the odd-even rule, so areas a self-crossing outline covers twice
        // stay empty.
        const auto fillWith = [&](const QColor &colour) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawPolygon(polygon.vertices.constData(), int(polygon.vertices.size()),
                                Qt::OddEvenFill);
        };
        // The selection colour goes down first so that the white fill or outline lands on top of
        // it.
        if (row.selected)
            fillWith(QColor(55, 55, 99));
        if (settings.fill) {
            fillWith(white);
        } else {
            // This shift is the half-pen drawing offset and shadows the outer one, which is the
            // vertex shift given to buildSlicePolygon.
            const double shift = pen.width() >= 2 ? pen.width() / 2.0 : 0.0;
            painter.translate(shift, shift);
            strokeClosedPolygon(painter, polygon.vertices, pen);
            // Undoing the translation keeps the label and the next slice in unshifted coordinates.
            painter.translate(-shift, -shift);
        }
        if (row.selected) {
            painter.setPen(white);
            painter.setFont(font);
            // The label's baseline starts at (minX + 10, maxY - 10) of the built polygon.
            painter.drawText(QPointF(double(polygon.minX) + 10, double(polygon.maxY) - 10),
                             sliceLabel(row.name, polygon));
        }
    }
    return base;
}

QString pointList(const QList<QPointF> &vertices)
{
    // Writes each point as x:y/ with 17 significant digits, enough for a double to read back
    // unchanged, e.g. (3.25, 6) gives "3.25:6/".
    QString text;
    for (const QPointF &point : vertices)
        text += QString::number(point.x(), 'g', 17) + QLatin1Char(':')
            + QString::number(point.y(), 'g', 17) + QLatin1Char('/');
    return text;
}

// Skewed quads in a grid of columns x lines over width x height, every third one selected.
QList<DrawnRow> quadGrid(int columns, int lines, double width, double height)
{
    QList<DrawnRow> rows;
    // Each cell holds one quad inset by fractional amounts; rows with i % 3 == 1 are selected,
    // e.g. slices 1, 4 and 7.
    const double cw = width / columns;
    const double ch = height / lines;
    for (int i = 0; i < columns * lines; ++i) {
        const double x = (i % columns) * cw;
        const double y = (i / columns) * ch;
        const QList<QPointF> quad = {{x + 3.25, y + 2.5}, {x + cw - 4.125, y + 6},
                                     {x + cw - 2, y + ch - 3.75}, {x + 5, y + ch - 2}};
        rows.append({QStringLiteral("Slice %1").arg(i), pointList(quad), i % 3 == 1});
    }
    return rows;
}

// Small selected slices one above the other, a few pixels apart: every label lies over
// several others and over the borders between stripes, and later slices cover earlier labels.
QList<DrawnRow> stackedLabels()
{
    QList<DrawnRow> rows;
    for (int i = 0; i < 40; ++i) {
        // Each slice sits 7.25 px below the previous one and in the next of five columns 61.5 px
        // apart; all but every fourth (i % 4 == 3) are selected, so most carry a label.
        const double x = 20 + (i % 5) * 61.5;
        const double y = i * 7.25;
        rows.append({QStringLiteral("Wg%1 fly").arg(i),
                     pointList({{x, y}, {x + 40, y + 1}, {x + 38, y + 30}, {x + 2, y + 28.5}}),
                     i % 4 != 3});
    }
    return rows;
}

// The same with names whose capitals carry accents and rings, reaching higher than plain letters.
QList<DrawnRow> stackedAccentedLabels()
{
    QList<DrawnRow> rows = stackedLabels();
    for (int i = 0; i < rows.size(); ++i)
        rows[i].name = QString::fromUtf8("\u00c5\u00c4\u00c9 Fl\u00e4che \u00dd%1 \u00e7\u00fe").arg(i);
    return rows;
}

// Sharp spikes up and down, whose mitred tips reach far past their points.
QList<DrawnRow> spikes()
{
    QList<DrawnRow> rows;
    for (int i = 0; i < 12; ++i) {
        // Each of the 12 columns gets an upward spike 6 px wide and 60 tall and a downward one 5
        // wide and 75 tall, stepped down by 67.5 px in a cycle of four.
        const double x = 15 + i * 31;
        const double y = 40 + (i % 4) * 67.5;
        rows.append({QStringLiteral("up%1").arg(i),
                     pointList({{x, y + 60}, {x + 3, y}, {x + 6, y + 60}}), i % 2 == 0});
        rows.append({QStringLiteral("down%1").arg(i),
                     pointList({{x + 10, y}, {x + 12.5, y + 75}, {x + 15, y}}), i % 3 == 0});
    }
    return rows;
}

// Long flat slices across the whole picture: lines that cross many pixel rows at a shallow angle.
QList<DrawnRow> shallowLines()
{
    QList<DrawnRow> rows;
    for (int i = 0; i < 9; ++i) {
        // Each slice runs from x -20 to 420, past both sides of the 400-wide picture, dropping 9.5
        // px over that length.
        const double y = 5 + i * 33.3;
        rows.append({QStringLiteral("line%1").arg(i),
                     pointList({{-20, y}, {420, y + 9.5}, {410, y + 12}, {-15, y + 3}}), i % 2 == 1});
    }
    return rows;
}

// Outlines long enough to be stroked in pieces, one of them crossing itself at every point.
QList<DrawnRow> longOutlines()
{
    QList<DrawnRow> rows = {{"round", pointList(regularPolygon(200, 130, false)), true},
                            {"star", pointList(regularPolygon(201, 140, true)), true}};
    QList<QPointF> wave;
    // A sine of amplitude 120 around y 150, so the wave stays between y 30 and 270 while x steps
    // 3.3 px.
    for (int i = 0; i < 120; ++i)
        wave.append(QPointF(5 + i * 3.3, 150 + 120 * std::sin(i * 0.7)));
    rows.append({"wave", pointList(wave), false});
    return rows;
}

// A selected star of 5,000 points between two ellipses: long enough for the fill of our own,
// filled by several threads where one painter draws the whole picture.
QList<DrawnRow> manyPointStar()
{
    QList<QPointF> star;
    for (int i = 0; i < 5000; ++i) {
        const double angle = 2 * M_PI * i / 5000;
        // Points alternate between the two ellipses, giving 2,500 spikes.
        const QSizeF radii = i % 2 ? QSizeF(190, 140) : QSizeF(150, 100);
        star.append(QPointF(200 + radii.width() * std::cos(angle), 150 + radii.height() * std::sin(angle)));
    }
    return {{"star", pointList(star), true}};
}

QList<DrawnRow> oddPoints()
{
    // Points far outside the picture, out of the range of double (1e999), non-numeric text, fewer
    // than three points and an empty list; all but the last are selected, so labels are drawn for
    // them too.
    return {{"far", "0:0/1000000000000:0/1000000000000:99999999999999999999/0:500/", true},
            {"neg", "-1e9:-5/-999999999999:-999999999999/10:10/", true},
            {"beyond double", "0:0/1e999:0/1e999:-1e999/5:1e-999/", true},
            {"below", "10:-400/200:-400/200:-50/10:-50/", true},
            {"two points", "30:30/300:200/", true},
            {"one point", "150:150/", true},
            {"no points", "/", true},
            {"text", "a:b/c:d/x:y/", true},
            {"huge line width area", "50:60/350:70/300:250/", false}};
}

// Names whose glyphs come from other faces, stack marks high above the line or hang below it.
QList<DrawnRow> wideNames()
{
    // Besides the escaped names there are a tab, a newline and an empty string; each is drawn as a
    // selected 60x20 rectangle, alternating between two columns and 33 px further down each time.
    const QStringList names = {
        QString::fromUtf8("Z\u0351\u0352\u0353\u0354\u0355\u0356\u0357\u0358\u0359\u035a\u035b"
                          "\u0300\u0301\u0302\u0303\u0304\u0305\u0306\u0307\u0308\u0309\u030a"
                          "\u030b\u030c\u030d\u030e\u030f\u0310\u0311\u0312\u0313\u0314"),
        QString::fromUtf8("q\u0316\u0317\u0318\u0319\u031a\u031b\u031c\u031d\u031e\u031f\u0320"
                          "\u0321\u0322\u0323\u0324\u0325\u0326\u0327\u0328\u0329\u032a\u032b"),
        QString::fromUtf8("\u5c4f\u5e55 \u5de6"),
        QString::fromUtf8("\u0634\u0627\u0634\u0629 1"),
        QString::fromUtf8("\u00c5ngstr\u00f6m \u00e9cran"),
        QString::fromUtf8("\U0001F3A5 cam"),
        QStringLiteral("tab\there"),
        QStringLiteral("two\nlines"),
        QString(),
    };
    QList<DrawnRow> rows;
    for (int i = 0; i < names.size(); ++i) {
        const double x = 10 + (i % 2) * 190;
        const double y = 30 + i * 33;
        rows.append({names.at(i), pointList({{x, y}, {x + 60, y}, {x + 60, y + 20}, {x, y + 20}}), true});
    }
    return rows;
}
} // namespace

void OutlineDrawingTest::previewBaseMatchesPlainDrawing_data()
{
    QTest::addColumn<QList<DrawnRow>>("rows");
    QTest::addColumn<QSize>("composition");
    QTest::addColumn<qint64>("lineWidth");
    QTest::addColumn<bool>("fill");
    const QSize normal(400, 300);
    QTest::newRow("grid, outline") << quadGrid(12, 9, 400, 300) << normal << qint64(10) << false;
    QTest::newRow("grid, fill") << quadGrid(12, 9, 400, 300) << normal << qint64(10) << true;
    // The same grid with no row selected, so there is no selection fill and no label.
    QTest::newRow("grid, nothing selected") << [] {
        QList<DrawnRow> rows = quadGrid(7, 5, 400, 300);
        for (DrawnRow &row : rows)
            row.selected = false;
        return rows;
    }() << normal << qint64(4) << false;
    QTest::newRow("stacked labels, outline") << stackedLabels() << normal << qint64(3) << false;
    QTest::newRow("stacked labels, fill") << stackedLabels() << normal << qint64(10) << true;
    QTest::newRow("stacked accented labels") << stackedAccentedLabels() << normal << qint64(2) << false;
    QTest::newRow("spikes, width 10") << spikes() << normal << qint64(10) << false;
    QTest::newRow("spikes, width 25") << spikes() << normal << qint64(25) << false;
    // Widths 0, 1 and 2 lie on both sides of the point where the half-pen shift starts.
    QTest::newRow("shallow lines, width 0") << shallowLines() << normal << qint64(0) << false;
    QTest::newRow("shallow lines, width 1") << shallowLines() << normal << qint64(1) << false;
    QTest::newRow("shallow lines, width 2") << shallowLines() << normal << qint64(2) << false;
    QTest::newRow("long outlines") << longOutlines() << normal << qint64(7) << false;
    QTest::newRow("long outlines, fill") << longOutlines() << normal << qint64(7) << true;
    QTest::newRow("many-point star, fill") << manyPointStar() << normal << qint64(10) << true;
    QTest::newRow("far and odd points") << oddPoints() << normal << qint64(10) << false;
    QTest::newRow("far and odd points, wide pen") << oddPoints() << normal << qint64(41) << false;
    QTest::newRow("names beyond Latin-1") << wideNames() << normal << qint64(2) << false;
    // A 0x0 composition still gives a 1x1 picture, since each side is one larger.
    QTest::newRow("1x1 picture") << quadGrid(3, 3, 4, 4) << QSize(0, 0) << qint64(10) << false;
    // Height 0 gives a picture one pixel high; the next row does the same for width.
    QTest::newRow("one row") << quadGrid(6, 2, 400, 4) << QSize(400, 0) << qint64(1) << false;
    QTest::newRow("one column") << stackedLabels() << QSize(0, 300) << qint64(10) << true;
    QTest::newRow("odd size") << stackedLabels() << QSize(36, 60) << qint64(5) << false;
    QTest::newRow("tall") << spikes() << QSize(123, 997) << qint64(10) << false;
}

void OutlineDrawingTest::previewBaseMatchesPlainDrawing()
{
    QFETCH(QList<DrawnRow>, rows);
    QFETCH(QSize, composition);
    QFETCH(qint64, lineWidth);
    QFETCH(bool, fill);
    const OutlineSettings settings{composition.width(), composition.height(), lineWidth, fill};

    DrawnExtent expectedExtent;
    const QImage expected = plainPreviewBase(rows, settings, expectedExtent);
    // Starts null, so the first run draws into fresh memory and gets its size from
    // paintPreviewBase, as the size check after the call requires.
    QImage base;
    // One stripe, a few, more than there are cores, more than there are rows, and the count
    // chosen for the picture; all but the first into memory left over from the one before.
    for (const int stripes : {1, 2, 3, 5, 8, 13, 64, 5000, 0}) {
        // Filling with red makes any pixel left over from the previous run show up as a
        // difference.
        if (!base.isNull())
            base.fill(Qt::red);
        DrawnExtent extent;
        paintPreviewBase(base, rows, settings, extent, stripes);
        QCOMPARE(base.size(), expected.size());
        if (base != expected) {
            int differing = 0;
            int firstRow = -1;
            for (int y = 0; y < base.height(); ++y)
                for (int x = 0; x < base.width(); ++x)
                    if (base.pixel(x, y) != expected.pixel(x, y)) {
                        ++differing;
                        if (firstRow < 0)
                            firstRow = y;
                    }
            QFAIL(qPrintable(QStringLiteral("%1 stripes: %2 pixels differ, the first in row %3")
                                 .arg(stripes).arg(differing).arg(firstRow)));
        }
        // The extent must not depend on the stripe count.
        QCOMPARE(extent.maxX, expectedExtent.maxX);
        QCOMPARE(extent.maxY, expectedExtent.maxY);
    }
}

void OutlineDrawingTest::selectionAndFill_data()
{
    QTest::addColumn<qint64>("lineWidth");
    QTest::addColumn<bool>("fill");
    QTest::addColumn<QRect>("white");
    QTest::addColumn<QRect>("selection"); // where the selection colour still shows
    // The slice spans 100-300 x 80-220. Filled, the white fill lies exactly on the slice and
    // covers the selection fill under it. Outlined, the outline is centred on the slice's edges
    // and the selection fill, moved up and left with the outline's vertices, shows inside it.
    const QRect slice(100, 80, 200, 140);
    for (const qint64 width : {1, 2, 10, 100})
        QTest::addRow("filled, width %lld", width) << width << true << slice << QRect();
    // Width 1 draws on the edge pixels themselves, 100-300 by 80-220 inclusive, leaving 101-299 by
    // 81-219 of selection inside.
    QTest::newRow("outline, width 1") << qint64(1) << false << QRect(100, 80, 201, 141)
                                      << QRect(101, 81, 199, 139);
    QTest::newRow("outline, width 2") << qint64(2) << false << QRect(99, 79, 202, 142)
                                      << QRect(101, 81, 198, 138);
    QTest::newRow("outline, width 10") << qint64(10) << false << QRect(95, 75, 210, 150)
                                       << QRect(105, 85, 190, 130);
    // Width 100 reaches 50 px on each side of every edge, 50-349 by 30-269, leaving only 150-249
    // by 130-169 of selection.
    QTest::newRow("outline, width 100") << qint64(100) << false << QRect(50, 30, 300, 240)
                                        << QRect(150, 130, 100, 40);
}

void OutlineDrawingTest::selectionAndFill()
{
    QFETCH(qint64, lineWidth);
    QFETCH(bool, fill);
    QFETCH(QRect, white);
    QFETCH(QRect, selection);
    const OutlineSettings settings{400, 300, lineWidth, fill};
    const QString slice = QStringLiteral("100:80/300:80/300:220/100:220/");
    DrawnExtent extent;
    // Bounding rectangle of every pixel of the colour; uniting a rectangle with an empty QRect
    // gives that rectangle, so no pixels give an empty QRect.
    const auto areaOf = [](const QImage &image, const QColor &colour) {
        QRect area;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (pixel(image, x, y) == colour)
                    area |= QRect(x, y, 1, 1);
        return area;
    };

    QImage base = makePreviewBase({{"", slice, true}}, settings, extent);
    QCOMPARE(areaOf(base, QColor(254, 254, 254)), white);
    QCOMPARE(areaOf(base, QColor(55, 55, 99)), selection);
    // Unselected, the same white area appears and no selection colour at all.
    base = makePreviewBase({{"", slice, false}}, settings, extent);
    QCOMPARE(areaOf(base, QColor(254, 254, 254)), white);
    QCOMPARE(areaOf(base, QColor(55, 55, 99)), QRect());
}

// A selected slice is labelled with its name, "(", min x, "/", min y (no closing parenthesis),
// 30 px Helvetica, the baseline starting at (min x + 10, max y - 10).
void OutlineDrawingTest::sliceLabelPlacement()
{
    OutlineSettings settings;
    settings.width = 400;
    settings.height = 300;
    settings.lineWidth = 1;
    // A thin slice, so that the label stands right of it on the background alone.
    DrawnExtent extent;
    // Slice S spans x 100-104 and y 50-200, so the label "S(100/50" has its baseline at (110,
    // 190).
    const QImage base = makePreviewBase({{"S", "100:50/104:50/104:200/100:200/", true}}, settings, extent);

    QImage expected = makeFilledPicture(base.width(), base.height(), kBase);
    {
        QPainter painter(&expected);
        QFont font(QStringLiteral("Helvetica"));
        font.setPixelSize(30);
        font.setWeight(QFont::Normal);
        painter.setFont(font);
        painter.setPen(QColor(254, 254, 254));
        painter.drawText(QPointF(110, 190), QStringLiteral("S(100/50"));
    }
    // The compared area starts at x 106, right of the slice's 1 px outline, so only label and
    // background pixels are compared.
    const QRect labelArea(106, 0, base.width() - 106, base.height());
    // Makes sure the label drew something, so the comparison below is not between two empty areas.
    QVERIFY(hasPixelOfColour(base, labelArea, QColor(254, 254, 254)));
    QCOMPARE(base.copy(labelArea).convertToFormat(QImage::Format_ARGB32),
             expected.copy(labelArea).convertToFormat(QImage::Format_ARGB32));
}

void OutlineDrawingTest::scaledPreview_data()
{
    QTest::addColumn<qint64>("width");
    QTest::addColumn<qint64>("height");
    QTest::addColumn<QRect>("scaled");
    // A 1921x1081 picture scaled to 684 wide is 384 high, centred at (485 - 384) / 2 = 50; for
    // 32767x101 the height is 2 at row 241.
    QTest::newRow("1920x1080") << qint64(1920) << qint64(1080) << QRect(0, 50, 684, 384);
    QTest::newRow("32766 still draws") << qint64(32766) << qint64(100) << QRect(0, 241, 684, 2);
}

void OutlineDrawingTest::scaledPreview()
{
    QFETCH(qint64, width);
    QFETCH(qint64, height);
    QFETCH(QRect, scaled);
    FakePlatform fake;
    EdgemarkTool window;
    // The canvas is 684x485 by default.
    QCOMPARE(window.canvasPreview()->size(), QSize(684, 485));
    window.intWidth = width;
    window.intHeight = height;
    window.cmdDrawSlices();
    // An empty log means the draw reported no error.
    QCOMPARE(fake.logLines, QStringList());

    const QImage preview = window.canvasPreview()->Backdrop();
    QCOMPARE(preview.size(), QSize(684, 485));
    // The scaled copy is the base colour (nothing drawn), on black, above the caption.
    QCOMPARE(pixel(preview, scaled.left(), scaled.top()), kBase);
    QCOMPARE(pixel(preview, scaled.right(), scaled.top()), kBase);
    if (scaled.left() > 0)
        QCOMPARE(pixel(preview, scaled.left() - 1, scaled.top()), QColor(0, 0, 0));
    if (scaled.top() > 0)
        QCOMPARE(pixel(preview, scaled.left(), scaled.top() - 1), QColor(0, 0, 0));
    if (scaled.right() < 683)
        QCOMPARE(pixel(preview, scaled.right() + 1, scaled.top()), QColor(0, 0, 0));
    // The caption is white without a warning.
    QVERIFY(hasPixelOfColour(preview, QRect(0, 470, 300, 15), QColor(254, 254, 254)));

    // Scaling a blank picture of the same size checks the scaled area's size against ScaleImage
    // itself.
    const QImage direct = window.ScaleImage(makePicture(width + 1, height + 1), 684, 485);
    QCOMPARE(direct.size(), scaled.size());
}

void OutlineDrawingTest::reductionWhileDrawingMatchesScaleImage_data()
{
    QTest::addColumn<QList<DrawnRow>>("rows");
    QTest::addColumn<QSize>("composition");
    QTest::addColumn<qint64>("lineWidth");
    QTest::addColumn<bool>("fill");
    QTest::addColumn<QSize>("canvas");
    const QSize normal(400, 300);
    QTest::newRow("grid, width 1") << quadGrid(12, 9, 400, 300) << normal << qint64(1) << false << QSize(137, 211);
    QTest::newRow("grid, width 10") << quadGrid(12, 9, 400, 300) << normal << qint64(10) << false << QSize(200, 150);
    QTest::newRow("grid, fill") << quadGrid(12, 9, 400, 300) << normal << qint64(3) << true << QSize(97, 61);
    QTest::newRow("stacked labels") << stackedLabels() << normal << qint64(2) << false << QSize(133, 100);
    QTest::newRow("spikes, width 25") << spikes() << normal << qint64(25) << false << QSize(151, 107);
    QTest::newRow("shallow lines, width 0") << shallowLines() << normal << qint64(0) << false << QSize(301, 250);
    QTest::newRow("long outlines") << longOutlines() << normal << qint64(7) << false << QSize(58, 40);
    QTest::newRow("far and odd points") << oddPoints() << normal << qint64(10) << false << QSize(123, 99);
    QTest::newRow("names beyond Latin-1") << wideNames() << normal << qint64(2) << false << QSize(199, 150);
    QTest::newRow("to one row") << quadGrid(6, 2, 400, 4) << QSize(400, 4) << qint64(1) << false << QSize(100, 1);
    QTest::newRow("tall") << spikes() << QSize(123, 997) << qint64(10) << false << QSize(61, 333);
    // Rows so long that each stripe is drawn and read back in several bands.
    QTest::newRow("wide, in bands")
        << quadGrid(40, 4, 20000, 400) << QSize(20000, 400) << qint64(3) << false << QSize(684, 485);
    QTest::newRow("by 1921 to 684")
        << quadGrid(16, 9, 1920, 1080) << QSize(1920, 1080) << qint64(1) << false << QSize(684, 485);
}

// The preview's reduction made by the drawing threads, each stripe as soon as it is drawn and
// only where slices may have drawn, against ScaleImage of the whole preview base.
void OutlineDrawingTest::reductionWhileDrawingMatchesScaleImage()
{
    QFETCH(QList<DrawnRow>, rows);
    QFETCH(QSize, composition);
    QFETCH(qint64, lineWidth);
    QFETCH(bool, fill);
    QFETCH(QSize, canvas);
    const OutlineSettings settings{composition.width(), composition.height(), lineWidth, fill};
    FakePlatform fake;
    EdgemarkTool window;
    DrawnExtent extent;
    const QImage expected =
        window.ScaleImage(makePreviewBase(rows, settings, extent), canvas.width(), canvas.height());
    // The chosen canvas must make the picture smaller on at least one side, so the reduction is
    // really exercised.
    QVERIFY(expected.width() < composition.width() + 1 || expected.height() < composition.height() + 1);

    QImage base;
    for (const int stripes : {1, 2, 5, 64, 0}) {
        if (!base.isNull())
            base.fill(Qt::red); // left over: nothing of it may show
        // A new scaler for each stripe count, given the base size and the target size, so no
        // reduced pixels carry over between runs.
        LineKeepingScaler reduction(QSize(settings.width + 1, settings.height + 1), expected.size());
        paintPreviewBase(base, rows, settings, extent, stripes, &reduction);
        // take() yields the reduced picture built while the stripes were drawn.
        const QImage reduced = reduction.take();
        if (reduced != expected) {
            int differing = 0;
            for (int y = 0; y < reduced.height(); ++y)
                for (int x = 0; x < reduced.width(); ++x)
                    differing += reduced.pixel(x, y) != expected.pixel(x, y);
            QFAIL(qPrintable(QStringLiteral("%1 stripes: %2 pixels differ").arg(stripes).arg(differing)));
        }
    }
}

// Eight rectangles outlined 1 px wide in a 1920x1080 composition, the preview at its design
// size: every preview pixel over a pixel of an outline shows white.
void OutlineDrawingTest::thinOutlinesStayInThePreview()
{
    FakePlatform fake;
    EdgemarkTool window;
    window.intWidth = 1920;
    window.intHeight = 1080;
    window.intLineWidth = 1;
    // A name alone makes the screen row that fillList tags "1".
    QStringList rows = {"SCREEN"};
    for (int i = 0; i < 8; ++i) {
        // Rectangle i starts at (40 + 233i + i % 3, 30 + 121i + i % 2) and is 150 + i wide and 97
        // + i high.
        const int x = 40 + i * 233 + i % 3;
        const int y = 30 + i * 121 + i % 2;
        rows << QStringLiteral("r%1|%2:%3/%4:%3/%4:%5/%2:%5/|M").arg(i).arg(x).arg(y).arg(x + 150 + i).arg(y + 97 + i);
    }
    fillList(window.XMLList(), rows);
    window.cmdDrawSlices();
    QCOMPARE(fake.logLines, QStringList());
    const QImage preview = window.canvasPreview()->Backdrop();

    // The reference base is built from the same settings and rows the window drew with.
    OutlineSettings settings = outlineSettingsOf(window);
    DrawnExtent extent;
    const QImage base = makePreviewBase(drawnRows(*window.XMLList()), settings, extent);
    const QColor white(254, 254, 254);
    int samples = 0;
    int shown = 0;
    for (int y = 0; y < base.height(); ++y)
        for (int x = 0; x < base.width(); ++x)
            if (pixel(base, x, y) == white) {
                ++samples;
                // Base pixel (x, y) maps to preview (x*684/1921, 50 + y*384/1081), the area found
                // in scaledPreview; e.g. (1920, 1080) maps to (683, 433).
                shown += pixel(preview, x * 684 / 1921, 50 + y * 384 / 1081) == white;
            }
    QVERIFY(samples >= 8 * 2 * (150 + 97)); // every outline pixel of every rectangle
    QCOMPARE(shown, samples);
}

// Enlargement stays nearest neighbour: each preview pixel takes the source pixel under its
// centre.
void OutlineDrawingTest::enlargementRepeatsPixels()
{
    FakePlatform fake;
    EdgemarkTool window;
    QImage picture(3, 2, QImage::Format_ARGB32_Premultiplied);
    // Six distinct colours, one per source pixel.
    for (int i = 0; i < 6; ++i)
        picture.setPixel(i % 3, i / 3, qRgb(40 * i, 255 - 40 * i, 7 * i));
    const QImage same = window.ScaleImage(picture, 3, 2);
    QCOMPARE(same, picture);
    const QImage scaled = window.ScaleImage(picture, 8, 5); // factor 2.5: 7x5
    QCOMPARE(scaled.size(), QSize(7, 5));
    // Column x takes source floor((x + 0.5) / 2.5): 0, 0, 1, 1, 1, 2, 2; rows are mapped the same
    // way.
    const int columns[7] = {0, 0, 1, 1, 1, 2, 2};
    const int rows[5] = {0, 0, 1, 1, 1};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            QCOMPARE(scaled.pixel(x, y), picture.pixel(columns[x], rows[y]));
}

void OutlineDrawingTest::captionWarningIsRed_data()
{
    QTest::addColumn<qint64>("fill");
    QTest::addColumn<QString>("rightEdge");
    QTest::addColumn<bool>("warning");
    // The picture is 1921 wide: filled, a slice may reach x 1921 without the warning, while
    // outlined it may reach 1926.
    QTest::newRow("outline past the edge") << qint64(0) << "1927" << true;
    QTest::newRow("outline within") << qint64(0) << "1926" << false;
    QTest::newRow("fill past the edge") << qint64(1) << "1922" << true;
    QTest::newRow("fill within") << qint64(1) << "1921" << false;
}

void OutlineDrawingTest::captionWarningIsRed()
{
    QFETCH(qint64, fill);
    QFETCH(QString, rightEdge);
    QFETCH(bool, warning);
    FakePlatform fake;
    EdgemarkTool window;
    fillList(window.XMLList(), {"SCREEN", "wide|0:0/" + rightEdge + ":0/" + rightEdge + ":100/0:100/|M"});
    window.intWidth = 1920;
    window.intHeight = 1080;
    window.intEnableFill = fill;
    window.cmdDrawSlices();
    const QImage preview = window.canvasPreview()->Backdrop();
    const QRect caption(0, 470, 684, 15);
    // The warning colour is red (254, 25, 25), shown instead of the white caption.
    QCOMPARE(hasPixelOfColour(preview, caption, QColor(254, 25, 25)), warning);
    QCOMPARE(hasPixelOfColour(preview, caption, QColor(254, 254, 254)), !warning);
}

void OutlineDrawingTest::unusableSizesKeepThePicture_data()
{
    QTest::addColumn<qint64>("width");
    QTest::addColumn<qint64>("height");
    QTest::addColumn<QSize>("canvas");
    QTest::newRow("width 32767") << qint64(32767) << qint64(100) << QSize(684, 485);
    QTest::newRow("width -1") << qint64(-1) << qint64(100) << QSize(684, 485);
    QTest::newRow("width INT64_MAX")
        << std::numeric_limits<qint64>::max() << qint64(100) << QSize(684, 485);
    QTest::newRow("height 40000") << qint64(100) << qint64(40000) << QSize(684, 485);
    // 32766x0 gives a 32767x1 picture, which at 684 wide scales to less than one pixel high.
    QTest::newRow("scaled side below one pixel") << qint64(32766) << qint64(0) << QSize(684, 485);
    QTest::newRow("canvas without width") << qint64(1920) << qint64(1080) << QSize(0, 485);
}

void OutlineDrawingTest::unusableSizesKeepThePicture()
{
    QFETCH(qint64, width);
    QFETCH(qint64, height);
    QFETCH(QSize, canvas);
    FakePlatform fake;
    EdgemarkTool window;
    window.intWidth = 1920;
    window.intHeight = 1080;
    // A first draw at a valid size gives the picture that the bad sizes must leave in place.
    window.cmdDrawSlices();
    const QImage before = window.canvasPreview()->Backdrop();
    QVERIFY(!before.isNull());

    window.canvasPreview()->setFixedSize(canvas);
    window.intWidth = width;
    window.intHeight = height;
    window.cmdDrawSlices();

    // Exactly one error is logged, naming the routine, the message and the reason.
    QCOMPARE(fake.logLines.size(), 1);
    QCOMPARE(fake.logLines.first(),
             QStringLiteral("Routine: EdgemarkTool.cmdDrawSlices Error: Width/Height needs to be "
                            "in the range 1-32767\rReason: Picture size out of range"));
    QCOMPARE(window.canvasPreview()->Backdrop(), before);
}

void OutlineDrawingTest::farAwayPointsDrawWithoutError()
{
    FakePlatform fake;
    EdgemarkTool window;
    fillList(window.XMLList(),
             {"SCREEN", "far|0:0/1000000000000:0/1000000000000:99999999999999999999/0:500/|M",
              "neg|-1e9:-5/-999999999999:-999999999999/10:10/|M",
              "beyond double|0:0/1e999:0/1e999:-1e999/5:1e-999/|M"});
    // Selecting rows 1-3 makes the far slices draw labels as well.
    window.XMLList()->setRowSelected(1, true);
    window.XMLList()->setRowSelected(2, true);
    window.XMLList()->setRowSelected(3, true);
    window.intWidth = 640;
    window.intHeight = 480;
    window.cmdDrawSlices();
    QCOMPARE(fake.logLines, QStringList());
    QVERIFY(!window.canvasPreview()->Backdrop().isNull());
}

void OutlineDrawingTest::brokenPointListKeepsThePicture()
{
    // Enough slices to be built in several runs and drawn in stripes; one far down the list
    // has a point list without its final "/".
    FakePlatform fake;
    EdgemarkTool window;
    window.intWidth = 1920;
    window.intHeight = 1080;
    QStringList rows = {"SCREEN"};
    for (int i = 0; i < 1000; ++i) {
        // 1000 rectangles 40x35 in a 48x43 grid of 40 per row fill the 1920x1080 picture.
        const int x = (i % 40) * 48;
        const int y = (i / 40) * 43;
        rows << QStringLiteral("s%1|%2:%3/%4:%3/%4:%5/%2:%5/|M").arg(i).arg(x).arg(y).arg(x + 40).arg(y + 35);
    }
    fillList(window.XMLList(), rows);
    window.XMLList()->selectAllRows();
    window.cmdDrawSlices();
    QCOMPARE(fake.logLines, QStringList());
    const QImage before = window.canvasPreview()->Backdrop();

    // Row 701 holds slice s700, since row 0 is the screen row; its point list loses its final "/".
    window.XMLList()->setCellText(701, 1, QStringLiteral("1:2/3:4"));
    window.cmdDrawSlices();
    QCOMPARE(fake.logLines,
             QStringList(QStringLiteral("Routine: EdgemarkTool.cmdDrawSlices Error: Point list entry "
                                        "without a vertex slot\rReason: The point list does not end "
                                        "with \"/\"")));
    // The error leaves the earlier picture in the canvas unchanged.
    QCOMPARE(window.canvasPreview()->Backdrop(), before);
}

void OutlineDrawingTest::redrawStartsFromNothing()
{
    FakePlatform fake;
    EdgemarkTool again;
    again.intWidth = 1920;
    again.intHeight = 1080;
    fillList(again.XMLList(), {"SCREEN", "old|0:0/1900:0/1900:1000/0:1000/|M"});
    again.XMLList()->setRowSelected(1, true);
    // The large selected slice and its label are drawn first, so a redraw that kept any of them
    // would differ from the fresh window.
    again.cmdDrawSlices();
    fillList(again.XMLList(), {"SCREEN", "new|100:100/500:100/500:400/|M"});
    again.cmdDrawSlices();

    EdgemarkTool fresh;
    fresh.intWidth = 1920;
    fresh.intHeight = 1080;
    fillList(fresh.XMLList(), {"SCREEN", "new|100:100/500:100/500:400/|M"});
    fresh.cmdDrawSlices();
    QCOMPARE(again.canvasPreview()->Backdrop(), fresh.canvasPreview()->Backdrop());
}

// QTEST_MAIN creates the application object that the EdgemarkTool windows need.
QTEST_MAIN(OutlineDrawingTest)
#include "tst_outlinedrawing.moc"
