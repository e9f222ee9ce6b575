/*
 * Drives the outline rules with data-driven Qt tests. They parse a slash-terminated list of x:y
 * points into a shifted polygon with truncated bounds, build a slice label from its minimum
 * corner, and caption the composition size with a warning when drawn extents overrun it. They also
 * scale a picture into a fixed box and centre it there. Each _data method supplies rows whose
 * columns the matching test fetches by name and type, so a column added to one must be added to
 * the other. The slice tests pass a DrawnExtent that buildSlicePolygon updates in place, which is
 * how extents carry from one slice to the next.
 */
#include "platform/Errors.h"
#include "slices/OutlineRules.h"

#include <QtTest>

using namespace edgemark;

namespace {
// Writes each vertex as x,y using QString::number's default formatting, so 95.5 stays 95.5 and
// whole values lose their decimals; an empty list gives an empty string.
QString verticesText(const QList<QPointF> &vertices)
{
    QStringList parts;
    for (const QPointF &v : vertices)
        parts << QString::number(v.x()) + QLatin1Char(',') + QString::number(v.y());
    return parts.join(QLatin1Char(' '));
}
} // namespace

class OutlineRulesTest : public QObject {
    Q_OBJECT
private slots:
    void slicePolygon_data();
    void slicePolygon();
    void pointListWithoutFinalSlashFails();
    void label();
    void caption_data();
    void caption();
    void fitAndCentre_data();
    void fitAndCentre();
};

void OutlineRulesTest::slicePolygon_data()
{
    QTest::addColumn<QString>("points");
    QTest::addColumn<qint64>("lineWidth");
    QTest::addColumn<QString>("vertices");
    QTest::addColumn<qint64>("minX");
    QTest::addColumn<qint64>("minY");
    QTest::addColumn<qint64>("maxY");
    QTest::addColumn<qint64>("extentXBefore");
    QTest::addColumn<qint64>("extentYBefore");
    QTest::addColumn<qint64>("extentX");
    QTest::addColumn<qint64>("extentY");

    // Composition 1920 x 1080 throughout: the bounds start at (1920, 1080, 0).
    QTest::newRow("rectangle, width 10")
        << "0:0/800:0/800:600/0:600/" << qint64(10) << "-5,-5 795,-5 795,595 -5,595"
        << qint64(0) << qint64(0) << qint64(600) << qint64(0) << qint64(0) << qint64(800) << qint64(600);
    QTest::newRow("width 1 keeps the values")
        << "10:20/30:40/" << qint64(1) << "10,20 30,40"
        << qint64(10) << qint64(20) << qint64(40) << qint64(0) << qint64(0) << qint64(30) << qint64(40);
    // Widths 2 and 3 both halve to 1, since the halving is integer division, and every vertex
    // moves by minus that half: 10:20 becomes 9,19.
    QTest::newRow("width 2 shifts by 1")
        << "10:20/30:40/" << qint64(2) << "9,19 29,39"
        << qint64(10) << qint64(20) << qint64(40) << qint64(0) << qint64(0) << qint64(30) << qint64(40);
    QTest::newRow("width 3 shifts by 1")
        << "10:20/30:40/" << qint64(3) << "9,19 29,39"
        << qint64(10) << qint64(20) << qint64(40) << qint64(0) << qint64(0) << qint64(30) << qint64(40);
    // -3 halves to -1, so the vertices move by +1 instead: 10:20 becomes 11,21.
    QTest::newRow("width -3 shifts by -1, truncated toward zero")
        << "10:20/30:40/" << qint64(-3) << "11,21 31,41"
        << qint64(10) << qint64(20) << qint64(40) << qint64(0) << qint64(0) << qint64(30) << qint64(40);
    // The vertices keep their fractions (100.5 - 5 = 95.5). minX and the extent truncate the
    // unshifted 100.5 and 300.9 to 100 and 300.
    QTest::newRow("fractions stay in the vertices, bounds truncate")
        << "100.5:50.75/300.9:60.2/" << qint64(10) << "95.5,45.75 295.9,55.2"
        << qint64(100) << qint64(50) << qint64(60) << qint64(0) << qint64(0) << qint64(300) << qint64(60);
    QTest::newRow("negative fractions truncate toward zero")
        << "-3.9:-3.9/" << qint64(1) << "-3.9,-3.9"
        << qint64(-3) << qint64(-3) << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(0);
    // 1:2:3 has two colons and x has none, so only 4:5 and 6:7 become vertices and feed the
    // bounds.
    QTest::newRow("entries without exactly one colon take no vertex")
        << "1:2:3/4:5/x/6:7/" << qint64(1) << "4,5 6,7"
        << qint64(4) << qint64(5) << qint64(7) << qint64(0) << qint64(0) << qint64(6) << qint64(7);
    QTest::newRow("empty x and y read as 0")
        << ":/" << qint64(10) << "-5,-5"
        << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(0);
    // With no points the bounds stay at their starting values: minX 1920, minY 1080, maxY 0.
    QTest::newRow("empty point list")
        << "" << qint64(10) << ""
        << qint64(1920) << qint64(1080) << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(0);
    // minX can only fall below its start of 1920, so points at 2000 and 2100 leave it there while
    // the extent grows to 2100.
    QTest::newRow("right of the composition keeps min x at the width")
        << "2000:10/2100:20/" << qint64(10) << "1995,5 2095,15"
        << qint64(1920) << qint64(10) << qint64(20) << qint64(0) << qint64(0) << qint64(2100) << qint64(20);
    QTest::newRow("all y negative keeps max y at 0")
        << "10:-5/20:-8/" << qint64(1) << "10,-5 20,-8"
        << qint64(10) << qint64(-8) << qint64(0) << qint64(0) << qint64(0) << qint64(20) << qint64(0);
    // The extent is a running maximum: the earlier 3000 beats 30, while 40 beats the earlier 35.
    QTest::newRow("extent carries on from earlier slices")
        << "10:20/30:40/" << qint64(1) << "10,20 30,40"
        << qint64(10) << qint64(20) << qint64(40) << qint64(3000) << qint64(35) << qint64(3000) << qint64(40);
}

void OutlineRulesTest::slicePolygon()
{
    QFETCH(QString, points);
    QFETCH(qint64, lineWidth);
    QFETCH(QString, vertices);
    QFETCH(qint64, minX);
    QFETCH(qint64, minY);
    QFETCH(qint64, maxY);
    QFETCH(qint64, extentXBefore);
    QFETCH(qint64, extentYBefore);
    QFETCH(qint64, extentX);
    QFETCH(qint64, extentY);

    // buildSlicePolygon reads and updates this extent in place; the polygon's own bounds start
    // from the composition size passed alongside it.
    DrawnExtent extent{extentXBefore, extentYBefore};
    const SlicePolygon polygon =
        buildSlicePolygon(points, edgemark::halfLineWidth(lineWidth), 1920, 1080, extent);
    QCOMPARE(verticesText(polygon.vertices), vertices);
    QCOMPARE(polygon.minX, minX);
    QCOMPARE(polygon.minY, minY);
    QCOMPARE(polygon.maxY, maxY);
    QCOMPARE(extent.maxX, extentX);
    QCOMPARE(extent.maxY, extentY);
}

void OutlineRulesTest::pointListWithoutFinalSlashFails()
{
    DrawnExtent extent;
    // A list whose last entry lacks its closing slash is rejected with EdgemarkError instead of
    // being parsed in part.
    QVERIFY_THROWS_EXCEPTION(EdgemarkError, buildSlicePolygon("1:2/3:4", 0, 100, 100, extent));
}

void OutlineRulesTest::label()
{
    SlicePolygon polygon;
    polygon.minX = 100;
    polygon.minY = 50;
    // The label is the name, an opening parenthesis, then minX/minY; an empty name leaves just the
    // parenthesis and numbers, and negatives keep their sign.
    QCOMPARE(sliceLabel("A", polygon), QStringLiteral("A(100/50"));
    polygon.minX = -7;
    QCOMPARE(sliceLabel("", polygon), QStringLiteral("(-7/50"));
}

void OutlineRulesTest::caption_data()
{
    QTest::addColumn<bool>("fill");
    QTest::addColumn<qint64>("maxX");
    QTest::addColumn<qint64>("maxY");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warning");

    // The caption quotes the size it is given, 1921x1081, which is the composition plus one in
    // each direction.
    const QString size = QStringLiteral("COMPOSITION SIZE: 1921x1081");
    const QString width = size + " - WARNING: COMP WIDTH SIZE TOO SMALL";
    const QString height = size + " - WARNING: COMP HEIGHT SIZE TOO SMALL";
    QTest::newRow("nothing drawn") << false << qint64(0) << qint64(0) << size << false;
    // Outlines reach half a line width less far than their points.
    QTest::newRow("x 1926") << false << qint64(1926) << qint64(0) << size << false;
    // Without fill the shift is 5, and the warning starts once maxX minus 5 passes 1921: 1926
    // gives 1921 and passes, while 1927 gives 1922 and warns. Heights follow the same rule against
    // 1081.
    QTest::newRow("x 1927") << false << qint64(1927) << qint64(0) << width << true;
    QTest::newRow("y 1086") << false << qint64(0) << qint64(1086) << size << false;
    QTest::newRow("y 1087") << false << qint64(0) << qint64(1087) << height << true;
    QTest::newRow("both") << false << qint64(1927) << qint64(1087)
                          << size + " - WARNING: COMP SIZE TOO SMALL" << true;
    // The largest qint64 must still give the width warning, so applying the shift must not wrap
    // around.
    QTest::newRow("huge extent does not overflow")
        << false << qint64(std::numeric_limits<qint64>::max()) << qint64(0) << width << true;
    // A fill reaches exactly to its points: the picture's last column is 1920.
    QTest::newRow("filled, x 1921") << true << qint64(1921) << qint64(0) << size << false;
    // With fill the shift is 0, so the limit is the picture size itself: 1921 passes and 1922
    // warns.
    QTest::newRow("filled, x 1922") << true << qint64(1922) << qint64(0) << width << true;
    QTest::newRow("filled, y 1081") << true << qint64(0) << qint64(1081) << size << false;
    QTest::newRow("filled, y 1082") << true << qint64(0) << qint64(1082) << height << true;
}

void OutlineRulesTest::caption()
{
    QFETCH(bool, fill);
    QFETCH(qint64, maxX);
    QFETCH(qint64, maxY);
    QFETCH(QString, text);
    QFETCH(bool, warning);
    // 1920 x 1080 with line width 10.
    const CompositionCaption caption =
        compositionCaption(1921, 1081, DrawnExtent{maxX, maxY}, vertexShift(10, fill));
    QCOMPARE(caption.text, text);
    // Warning captions are red (254, 25, 25); plain ones are near-white.
    QCOMPARE(caption.color, warning ? QColor(254, 25, 25) : QColor(254, 254, 254));
}

void OutlineRulesTest::fitAndCentre_data()
{
    QTest::addColumn<qint64>("width");
    QTest::addColumn<qint64>("height");
    QTest::addColumn<QSize>("scaled");
    QTest::addColumn<QPoint>("offset");
    // Pictures are the composition size + 1; the box is the canvas at its design size.
    QTest::newRow("1920x1080") << qint64(1921) << qint64(1081) << QSize(684, 384) << QPoint(0, 50);
    // The scale is the smaller of 684/width and 485/height, and results are truncated. For
    // example, 1921x1081 scales by 684/1921, taking 1081 to 384.9 and so to 384, centred at (485 -
    // 384) / 2 = 50. Small pictures are enlarged: 101x101 becomes 485x485, centred at x 99.
    QTest::newRow("100x100 is enlarged") << qint64(101) << qint64(101) << QSize(485, 485) << QPoint(99, 0);
    // Here the height limits the scale: 485/1921 takes 1081 to 272.9, so the width is 272, centred
    // at (684 - 272) / 2 = 206.
    QTest::newRow("portrait 1080x1920") << qint64(1081) << qint64(1921) << QSize(272, 485) << QPoint(206, 0);
    // A height that truncates to 0 stays 0 rather than being raised to 1, and it centres at 485 /
    // 2 = 242.
    QTest::newRow("too thin for one pixel") << qint64(32767) << qint64(1) << QSize(684, 0) << QPoint(0, 242);
}

void OutlineRulesTest::fitAndCentre()
{
    QFETCH(qint64, width);
    QFETCH(qint64, height);
    QFETCH(QSize, scaled);
    QFETCH(QPoint, offset);
    // 684 by 485 is the box; centredOffset halves the slack on each axis, rounding down.
    const ScaledSize size = fitInside(width, height, 684, 485);
    QCOMPARE(QSize(int(size.width), int(size.height)), scaled);
    QCOMPARE(centredOffset(size.width, size.height, 684, 485), offset);
}

QTEST_MAIN(OutlineRulesTest)
#include "tst_outlinerules.moc"
