#include "slices/PolygonFill.h"

#include <QPainter>
#include <QtTest>

#include <cmath>
#include <random>

using namespace edgemark;

namespace {
const QRgb kBackground = qRgb(15, 25, 15);
const QColor kInk(254, 254, 254);

QImage background(QSize size)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(kBackground);
    return picture;
}

// Qt's own aliased odd-even fill with one painter: what the own fill must match.
QImage qtFill(const QList<QPointF> &vertices, QSize size)
{
    QImage picture = background(size);
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    painter.drawPolygon(vertices.constData(), int(vertices.size()), Qt::OddEvenFill);
    return picture;
}

QString differences(const QImage &actual, const QImage &expected)
{
    int count = 0;
    QPoint first;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y) && count++ == 0)
                first = QPoint(x, y);
    return count ? QStringLiteral("%1 pixels differ, the first at %2,%3").arg(count).arg(first.x()).arg(first.y())
                 : QString();
}

QList<QPointF> points(const char *text)
{
    QList<QPointF> result;
    for (const QString &pair : QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList xy = pair.split(QLatin1Char(','));
        result.append(QPointF(xy.at(0).toDouble(), xy.at(1).toDouble()));
    }
    return result;
}

// Points alternately on an outer and an inner ellipse around the middle of a unit square,
// scaled to the picture later: every edge crosses many others.
QList<QPointF> ellipseStar(int count, double outer, double inner)
{
    QList<QPointF> star;
    star.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double angle = 2 * M_PI * i / count;
        const double radius = i % 2 ? outer : inner;
        star.append(QPointF(0.5 + radius * std::cos(angle), 0.5 + radius * 0.8 * std::sin(angle)));
    }
    return star;
}

// The polygon with every vertical edge cut into `pieces` by points on it: the crossings of
// pixel rows stay the same, so the fill does too, however many points that makes.
QList<QPointF> verticalEdgesCut(const QList<QPointF> &polygon, int pieces)
{
    QList<QPointF> cut;
    cut.reserve(polygon.size() * pieces);
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF from = polygon.at(i);
        const QPointF to = polygon.at((i + 1) % polygon.size());
        cut.append(from);
        if (from.x() != to.x())
            continue;
        for (int piece = 1; piece < pieces; ++piece)
            cut.append(QPointF(from.x(), from.y() + (to.y() - from.y()) * piece / pieces));
    }
    return cut;
}

QList<QPointF> scaled(QList<QPointF> unit, QSize size)
{
    for (QPointF &point : unit)
        point = QPointF(point.x() * size.width(), point.y() * size.height());
    return unit;
}
} // namespace

class PolygonFillTest : public QObject {
    Q_OBJECT
private slots:
    void matchesQtFill_data();
    void matchesQtFill();
    void randomPolygonsMatchQtFill();
    void painterStatesLeftToQt();
};

void PolygonFillTest::matchesQtFill_data()
{
    // Shapes in picture coordinates (fixed) or in the unit square (scaled to each size).
    QTest::addColumn<QList<QPointF>>("vertices");
    QTest::addColumn<bool>("unit");
    QTest::addColumn<bool>("own"); // false: left to Qt, which fills rectangles its own way
    // What Qt fills to give the expected pixels, where it cannot fill the polygon itself.
    QTest::addColumn<QList<QPointF>>("oracle");
    const QList<QPointF> same; // the polygon itself
    QTest::newRow("skewed quad") << points("3.25,2.5 28.875,6 30,19.25 5,22") << false << true << same;
    QTest::newRow("quad on half pixels") << points("2.5,1.5 20.5,3.5 25.5,15.5 0.5,12.5") << false << true << same;
    QTest::newRow("axis-aligned rectangle") << points("4.5,3.5 20.5,3.5 20.5,12.5 4.5,12.5") << false << false << same;
    QTest::newRow("rectangle drawn the other way round") << points("4.5,12.5 20.5,12.5 20.5,3.5 4.5,3.5") << false << false << same;
    QTest::newRow("rotated rectangle") << points("0.1,0.3 0.7,0.05 0.9,0.55 0.3,0.8") << true << true << same;
    QTest::newRow("concave") << points("0.1,0.1 0.9,0.1 0.9,0.9 0.5,0.3 0.1,0.9") << true << true << same;
    QTest::newRow("bow tie") << points("0.1,0.1 0.9,0.85 0.88,0.1 0.12,0.9") << true << true << same;
    QTest::newRow("pentagram") << points("0.5,0.02 0.79,0.93 0.02,0.36 0.98,0.36 0.21,0.93") << true << true << same;
    QTest::newRow("touching and repeated points")
        << points("0.1,0.1 0.1,0.1 0.5,0.5 0.9,0.1 0.9,0.9 0.5,0.5 0.5,0.5 0.1,0.9 0.1,0.1") << true << true << same;
    // The last point so near the first that Qt leaves the contour open, yet on the other side
    // of a rounding step, so that the gap crosses row 10.
    QTest::newRow("nearly closed") << points("20.2,10.4921875 40,30 60,10.6 20.2,10.49218749999") << false << true << same;
    QTest::newRow("fractions of 1/64 and beyond")
        << points("1.0078125,0.4921875 29.9921875,1.5078125 17.2,23.71 0.015625,13.984375") << false << true << same;
    QTest::newRow("negative and beyond the picture")
        << points("-0.4,-0.2 1.3,0.1 0.8,1.5 1.6,0.9 -0.7,1.2 0.3,0.5") << true << true << same;
    QTest::newRow("wholly left of the picture") << points("-40,2 -3,5 -9,20") << false << true << same;
    QTest::newRow("far beyond the picture") << points("0,0 2000000,10 10,20") << false << false << same;
    QTest::newRow("not a number") << points("0,0 nan,10 10,20") << false << false << same;
    QTest::newRow("two points") << points("0.1,0.1 0.9,0.8") << true << true << same;
    QTest::newRow("many-point star") << ellipseStar(5000, 0.47, 0.2) << true << true << same;
    // Over 65,535 points Qt cuts a polygon in two at the median y, or gives up and fills
    // nothing; here such polygons are filled whole. Their oracle is Qt's fill of the polygon
    // before its vertical edges were cut into many.
    // 2,000 teeth, upright on their left, slanted on their right, closed along their feet.
    QList<QPointF> comb;
    for (int i = 0; i < 2000; ++i) {
        const double left = 0.05 + 0.9 * i / 2000;
        const double top = 0.1 + std::fmod(i * 0.618, 0.1);
        comb << QPointF(left, 0.8) << QPointF(left, top) << QPointF(left + 0.9 / 8000, top)
             << QPointF(left + 0.9 / 3000, 0.8);
    }
    QTest::newRow("comb of 76,000 points") << verticalEdgesCut(comb, 35) << true << true << comb;
    // Spikes whose outer edges are upright, each cut into 200.
    QList<QPointF> star;
    for (int i = 0; i < 5000; ++i) {
        const double angle = 2 * M_PI * i / 5000;
        const QPointF outer(0.5 + 0.47 * std::cos(angle), 0.5 + 0.4 * std::sin(angle));
        star << outer << QPointF(outer.x(), 0.5 + 0.15 * std::sin(angle + 0.3));
    }
    QTest::newRow("star of 1,000,000 points") << verticalEdgesCut(star, 200) << true << true << star;
}

void PolygonFillTest::matchesQtFill()
{
    QFETCH(QList<QPointF>, vertices);
    QFETCH(bool, unit);
    QFETCH(bool, own);
    QFETCH(QList<QPointF>, oracle);
    if (oracle.isEmpty())
        oracle = vertices;
    // Small pictures for the longest polygons, so that the test stays quick under the
    // sanitizers.
    const QList<QSize> sizes = vertices.size() > 500000 ? QList<QSize>{{1, 1}, {31, 23}}
        : vertices.size() > 1000                        ? QList<QSize>{{97, 61}, {160, 120}}
                                                        : QList<QSize>{{1, 1}, {31, 23}, {160, 120}, {333, 250}};
    for (const QSize size : sizes) {
        const QList<QPointF> polygon = unit ? scaled(vertices, size) : vertices;
        const QImage expected = qtFill(unit ? scaled(oracle, size) : oracle, size);
        QImage picture = background(size);
        QCOMPARE(fillPolygonOddEven(picture, polygon, kInk.rgba(), 0, size.height(), true), own);
        if (!own) {
            QCOMPARE(picture, background(size));
            continue;
        }
        QCOMPARE(differences(picture, expected), QString());
        // In bands of rows, each filled on its own, with the helpers or without: no row
        // outside its band is touched, and together they give the same picture.
        QImage bands = background(size);
        const int borders[] = {0, size.height() / 3, size.height() / 3 + 1, size.height() - 2, size.height()};
        for (int i = 0; i + 1 < 5; ++i) {
            if (borders[i] >= borders[i + 1])
                continue;
            fillPolygonOddEven(bands, polygon, kInk.rgba(), borders[i], borders[i + 1], i % 2 == 0);
            for (int y = borders[i + 1]; y < size.height(); ++y)
                QVERIFY(bands.copy(0, y, size.width(), 1) == background(QSize(size.width(), 1)));
        }
        QCOMPARE(differences(bands, expected), QString());
    }
}

void PolygonFillTest::randomPolygonsMatchQtFill()
{
    std::mt19937 random(20240611);
    const auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    for (int round = 0; round < 400; ++round) {
        const QSize size(1 + int(random() % 70), 1 + int(random() % 70));
        const int count = 3 + int(random() % (round % 8 == 0 ? 150 : 10));
        QList<QPointF> polygon;
        for (int i = 0; i < count; ++i) {
            if (i > 0 && random() % 8 == 0) {
                polygon.append(polygon.last());
            } else if (round % 2) { // on the half pixels and 1/64 steps where rounding turns
                polygon.append(QPointF(std::floor(uniform(-8, size.width() + 8)) + (random() % 4) * 0.25 + (random() % 3 - 1) / 128.0,
                                       std::floor(uniform(-8, size.height() + 8)) + 0.5 + (random() % 3 - 1) / 128.0));
            } else {
                polygon.append(QPointF(uniform(-20, size.width() + 20), uniform(-20, size.height() + 20)));
            }
        }
        QImage picture = background(size);
        if (!fillPolygonOddEven(picture, polygon, kInk.rgba(), 0, size.height(), false))
            continue; // a rectangle by chance
        const QString differing = differences(picture, qtFill(polygon, size));
        if (!differing.isEmpty())
            QFAIL(qPrintable(QStringLiteral("round %1: %2").arg(round).arg(differing)));
    }
}

void PolygonFillTest::painterStatesLeftToQt()
{
    const QSize size(120, 90);
    const QList<QPointF> star = scaled(ellipseStar(200, 0.47, 0.2), size);
    const QImage expected = qtFill(star, size);
    const auto direct = [&](const std::function<void(QPainter &)> &setUp, QImage *result = nullptr,
                            const QColor &colour = kInk, int minPoints = kOwnFillMinPoints) {
        QImage picture = background(size);
        QPainter painter(&picture);
        setUp(painter);
        const bool done = fillPolygonDirect(painter, star, colour, minPoints);
        painter.end();
        if (result)
            *result = picture;
        return done;
    };
    // A clip to whole rows writes those rows only, the pixels of one painter's fill.
    QImage picture;
    QVERIFY(direct([](QPainter &) {}, &picture));
    QCOMPARE(differences(picture, expected), QString());
    QImage stripes = background(size);
    for (const auto &[top, height] : {std::pair(0, 17), std::pair(17, 1), std::pair(18, 72)}) {
        QImage stripe;
        QVERIFY(direct([&](QPainter &painter) { painter.setClipRect(QRect(0, top, size.width(), height)); }, &stripe));
        for (int y = 0; y < size.height(); ++y) {
            const QImage row = stripe.copy(0, y, size.width(), 1);
            if (y >= top && y < top + height)
                QCOMPARE(row, expected.copy(0, y, size.width(), 1));
            else
                QCOMPARE(row, background(QSize(size.width(), 1)));
        }
    }

    // Whatever would change Qt's pixels is left to Qt, with nothing drawn.
    const std::pair<const char *, std::function<void(QPainter &)>> leftToQt[] = {
        {"moved", [](QPainter &painter) { painter.translate(0.5, 0); }},
        {"antialiased", [](QPainter &painter) { painter.setRenderHint(QPainter::Antialiasing); }},
        {"translucent", [](QPainter &painter) { painter.setOpacity(0.5); }},
        {"another composition", [](QPainter &painter) { painter.setCompositionMode(QPainter::CompositionMode_Xor); }},
        {"clip not across the width", [&](QPainter &painter) { painter.setClipRect(QRect(1, 0, size.width(), 10)); }},
        {"clip of two rectangles", [&](QPainter &painter) {
             painter.setClipRegion(QRegion(0, 0, size.width(), 5) + QRegion(0, 10, size.width(), 5));
         }},
    };
    for (const auto &[name, setUp] : leftToQt) {
        QVERIFY2(!direct(setUp, &picture), name);
        QVERIFY2(picture == background(size), name);
    }
    QVERIFY(!direct([](QPainter &) {}, &picture, QColor(254, 254, 254, 200)));
    QVERIFY(!direct([](QPainter &) {}, &picture, kInk, int(star.size()) + 1));
    QImage other(size, QImage::Format_RGB32);
    QPainter painter(&other);
    QVERIFY(!fillPolygonDirect(painter, star, kInk));
}

QTEST_MAIN(PolygonFillTest)
#include "tst_polygonfill.moc"
