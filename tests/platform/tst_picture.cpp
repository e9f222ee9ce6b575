#include "platform/Errors.h"
#include "platform/Picture.h"
#include "platform/PngEncoder.h"

#include <QBuffer>
#include <QPainter>
#include <QtEndian>
#include <QtTest>

using namespace edgemark;

namespace {
struct Chunk {
    QByteArray type;
    QByteArray data;
    bool operator==(const Chunk &other) const { return type == other.type && data == other.data; }
};

// The chunks of a PNG file other than its image data, in file order.
QList<Chunk> chunksBesideImageData(const QByteArray &png)
{
    QList<Chunk> chunks;
    qsizetype at = 8;
    while (at + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4);
        if (type != "IDAT")
            chunks.append({type, png.mid(at + 8, length)});
        at += 12 + qsizetype(length);
    }
    return chunks;
}

QByteArray writtenByQt(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QImage decoded(const QByteArray &png)
{
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGBA8888);
}

// Slanted outlines and a filled rectangle over transparency, without antialiasing like the
// export, in colours that show a channel out of place.
QImage drawnPicture(int width, int height)
{
    QImage picture = makePicture(width, height);
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(254, 120, 30), 3));
    for (int i = 0; i < 6; ++i)
        painter.drawLine(i * width / 6, 0, width - 1 - i * width / 9, height - 1);
    painter.fillRect(width / 3, height / 4, width / 4, height / 3, QColor(30, 200, 254));
    return picture;
}

// Every alpha with many channel values: each pixel premultiplied, as Qt holds it.
QImage partlyTransparentPicture()
{
    QImage picture(256, 256, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 256; ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < 256; ++x)
            line[x] = qPremultiply(qRgba(x, 255 - x, (x * 37 + y) & 255, y));
    }
    return picture;
}
} // namespace

class PictureTest : public QObject {
    Q_OBJECT
private slots:
    void sameAsQtWrites_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<int>("bandRows"); // 0: as the encoder chooses

        QTest::newRow("1x1 transparent") << makePicture(1, 1) << 0;
        QTest::newRow("1x1 opaque") << makeFilledPicture(1, 1, QColor(254, 254, 254)) << 0;
        QTest::newRow("partly transparent") << partlyTransparentPicture() << 0;
        QTest::newRow("partly transparent, bands of 5 rows") << partlyTransparentPicture() << 5;
        QTest::newRow("bands of 1 row") << drawnPicture(40, 9) << 1;
        QTest::newRow("50 rows in bands of 7") << drawnPicture(37, 50) << 7;
        QTest::newRow("band larger than the picture") << drawnPicture(37, 50) << 64;
        // The encoder's own bands hold 262 rows of this width: three bands, the last short.
        QTest::newRow("1000x601, own bands") << drawnPicture(1000, 601) << 0;
        QImage resolution = drawnPicture(30, 20);
        resolution.setDotsPerMeterX(5000);
        resolution.setDotsPerMeterY(2000);
        QTest::newRow("own resolution") << resolution << 0;
        // Large enough for memory of its own, straight from the system.
        QTest::newRow("3000x3000") << drawnPicture(3000, 3000) << 0;
    }
    void sameAsQtWrites()
    {
        QFETCH(QImage, picture);
        QFETCH(int, bandRows);
        const QByteArray ours = bandRows ? encodePng(picture, bandRows) : encodePng(picture);
        const QByteArray qts = writtenByQt(picture);

        QVERIFY(ours.startsWith("\x89PNG\r\n\x1a\n"));
        const QImage back = decoded(ours);
        QCOMPARE(back.size(), picture.size());
        QCOMPARE(back, decoded(qts));
        // Same header (RGBA, 8 bits) and resolution, nothing else beside the image data.
        const QList<Chunk> chunks = chunksBesideImageData(ours);
        QVERIFY(chunks == chunksBesideImageData(qts));
        QCOMPARE(chunks.first().data.mid(8, 2), QByteArray("\x08\x06"));
    }

    void transparentAndFilledPictures_data()
    {
        QTest::addColumn<int>("side");
        QTest::newRow("small") << 100;
        QTest::newRow("memory of its own") << 4000;
    }
    void transparentAndFilledPictures()
    {
        QFETCH(int, side);
        const QImage clear = makePicture(side, side);
        QCOMPARE(clear.pixel(side - 1, side - 1), qRgba(0, 0, 0, 0));
        QCOMPARE(clear.pixel(side / 2, side / 3), qRgba(0, 0, 0, 0));
        const QImage green = makeFilledPicture(side, side, QColor(15, 25, 15));
        QCOMPARE(green.pixel(side - 1, side - 1), qRgb(15, 25, 15));
        QCOMPARE(green.format(), QImage::Format_ARGB32_Premultiplied);

        // A copy that is changed leaves the original as it was.
        QImage changed = clear;
        changed.setPixel(0, 0, qRgba(1, 2, 3, 255));
        QCOMPARE(clear.pixel(0, 0), qRgba(0, 0, 0, 0));
    }

    void nullPictureIsAnError()
    {
        QVERIFY_THROWS_EXCEPTION(PictureError, encodePng(QImage()));
    }
};

QTEST_MAIN(PictureTest)
#include "tst_picture.moc"
