/*
 * Tests the two App routines that turn Base64 text into a picture and back. Bad text yields a null
 * picture and one log line naming the routine, while empty text yields a null picture quietly. A
 * picture survives the round trip, and each built-in picture decodes to its resource file byte for
 * byte. Each test builds a FakePlatform, whose logLines collect what the routines report.
 */
#include "FakePlatform.h"

#include "app/App.h"
#include "Pictures.h"

#include <QtTest>

using namespace edgemark;
using namespace edgemark::test;

namespace {
// Width, height, bit depth, colour type and interlace method from a PNG file's header.
struct PngHeader {
    quint32 width = 0;
    quint32 height = 0;
    int depth = 0;
    int colourType = 0;
    int interlace = 0;
};

// Reads the fixed-offset fields of the IHDR chunk, which follows the 8-byte PNG signature and the
// chunk's 4-byte length. Input shorter than 29 bytes, or not starting that way, returns all zeros,
// which then fails the size and depth checks.
PngHeader pngHeader(const QByteArray &png)
{
    // Big-endian 32-bit read; each byte is cast to quint8 first so that a high byte does not
    // sign-extend into the upper bits.
    auto be32 = [&](int at) {
        return quint32(quint8(png[at])) << 24 | quint32(quint8(png[at + 1])) << 16
            | quint32(quint8(png[at + 2])) << 8 | quint32(quint8(png[at + 3]));
    };
    PngHeader header;
    if (png.size() < 29 || !png.startsWith("\x89PNG\r\n\x1a\n") || png.mid(12, 4) != "IHDR")
        return header;
    header.width = be32(16);
    header.height = be32(20);
    header.depth = quint8(png[24]);
    header.colourType = quint8(png[25]);
    header.interlace = quint8(png[28]);
    return header;
}
} // namespace

class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    void textToPicture_data();
    void textToPicture();
    void roundTrip();
    void builtInPictures_data();
    void builtInPictures();
};

void PicturesTest::textToPicture_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("logLines");
    QTest::newRow("empty text: none, quietly") << QString() << 0;
    // Blanks count as bad text: they log one line rather than passing quietly like the empty text.
    QTest::newRow("blanks are no Base64") << "   " << 1;
    QTest::newRow("a character outside the alphabet") << "iVBO*w0K" << 1;
    QTest::newRow("Base64 of bytes that are no picture") << QString::fromLatin1(QByteArray("no picture").toBase64()) << 1;
}

void PicturesTest::textToPicture()
{
    QFETCH(QString, text);
    QFETCH(int, logLines);
    FakePlatform fake;
    QVERIFY(App::cmdStringToPicture(text).isNull());
    QCOMPARE(fake.logLines.size(), logLines);
    for (const QString &line : fake.logLines)
        QVERIFY(line.startsWith(QStringLiteral("Routine: App.cmdStringToPicture Error: ")));
}

void PicturesTest::roundTrip()
{
    FakePlatform fake;
    QCOMPARE(App::cmdPictureToString(QImage()), QString());
    QImage picture(300, 120, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 200, 30, 128));
    const QString text = App::cmdPictureToString(picture);
    // The text must stay on one line, with no wrapping inside the Base64.
    QVERIFY(!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')));
    const QImage back = App::cmdStringToPicture(text);
    QCOMPARE(back.size(), picture.size());
    // The fill colour is half transparent, so this also checks that alpha survives the round trip.
    QCOMPARE(back.pixel(7, 7), picture.pixel(7, 7));
    QCOMPARE(fake.logLines, QStringList());
}

void PicturesTest::builtInPictures_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::newRow("logo") << joinPieces(kLogoPieces) << "logo.png" << QSize(208, 32);
    QTest::newRow("Arena 6 tile") << joinPieces(kArena6Pieces) << "arena6.png" << QSize(100, 100);
    QTest::newRow("Arena 7 tile") << joinPieces(kArena7Pieces) << "arena7.png" << QSize(100, 100);
}

// Each built-in picture is its file in resources/, byte for byte: an 8-bit RGBA PNG.
void PicturesTest::builtInPictures()
{
    QFETCH(QString, text);
    QFETCH(QString, file);
    QFETCH(QSize, size);
    FakePlatform fake;
    const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    QFile original(QStringLiteral(EDGEMARK_RESOURCES_DIR) + QLatin1Char('/') + file);
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(bytes, original.readAll());
    const PngHeader header = pngHeader(bytes);
    QCOMPARE(QSize(int(header.width), int(header.height)), size);
    QCOMPARE(header.depth, 8);
    // Colour type 6 is truecolour with alpha in the PNG standard.
    QCOMPARE(header.colourType, 6);
    QCOMPARE(header.interlace, 0);
    QCOMPARE(App::cmdStringToPicture(text).size(), size);
    QCOMPARE(fake.logLines, QStringList());
}

QTEST_MAIN(PicturesTest)
#include "tst_pictures.moc"
