#include "FakePlatform.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Picture.h"
#include "platform/Platform.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

using namespace edgemark;

namespace {
void touch(const QString &path, const QByteArray &bytes = "x")
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class FilesTest : public QObject {
    Q_OBJECT
private slots:
    void childByNameLookup()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.path();
        touch(dir + "/config.xml", "lower");
        touch(dir + "/Exact.xml", "exact");
        touch(dir + "/exact.XML", "other");
        QVERIFY(QDir(dir).mkdir("Target"));
        QVERIFY(QFile::link(dir + "/Target", dir + "/Alias"));

        // Letter-case fallback: Arena 7 writes config.xml where we ask for Config.xml.
        QCOMPARE(fileName(childByName(dir, "Config.xml")), QString("config.xml"));
        // The exact name wins over a case-insensitive match.
        QCOMPARE(fileName(childByName(dir, "Exact.xml")), QString("Exact.xml"));
        // Symbolic links are followed.
        QCOMPARE(childByName(dir, "Alias"), QFileInfo(dir + "/Target").canonicalFilePath());
        QCOMPARE(childByName(dir, "alias"), QFileInfo(dir + "/Target").canonicalFilePath());
        // Missing: the path it would have, which does not exist.
        const QString missing = childByName(dir, "Outlines");
        QCOMPARE(missing, dir + "/Outlines");
        QVERIFY(!fileExists(missing));
        // No item for names that are not one file name.
        for (const QString &bad :
             {QString(), QString("."), QString(".."), QString("a/b"), QString("../x"), QString("a\\b")})
            QVERIFY2(childByName(dir, bad).isEmpty(), qPrintable(bad));
        QVERIFY(childByName(QString(), "x").isEmpty());
        // A missing folder still gives the would-be path, so callers can create it.
        QCOMPARE(childByName(dir + "/nope", "x"), dir + "/nope/x");
    }

    void stampsAndReads()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath("a.txt");
        touch(path, "h\xC3\xA9");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const QDateTime when(QDate(2024, 3, 9), QTime(7, 5, 4, 900));
        QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
        f.close();
        QCOMPARE(modificationStamp(path), QString("2024-03-09 07:05:04"));
        QCOMPARE(modificationStamp(tmp.filePath("missing")), QString());

        QString text;
        QVERIFY(readWholeTextFile(path, text));
        QCOMPARE(text, QString::fromUtf8("hé"));
        QVERIFY(!readWholeTextFile(tmp.filePath("missing"), text));
        QVERIFY(!readWholeTextFile(tmp.path(), text)); // a folder is not readable as a file

        QCOMPARE(parentFolder(path), tmp.path());
    }

    void folders()
    {
        QTemporaryDir tmp;
        const QString nested = tmp.filePath("Resolume Arena/Outlines");
        QVERIFY(createFolder(nested));
        QVERIFY(isFolder(nested));
        QVERIFY(createFolder(nested)); // existing is no error
        touch(tmp.filePath("file"));
        QVERIFY(!createFolder(tmp.filePath("file/sub")));
    }

    void pictureSizes_data()
    {
        QTest::addColumn<qlonglong>("w");
        QTest::addColumn<qlonglong>("h");
        QTest::addColumn<bool>("ok");
        QTest::newRow("1x1") << 1LL << 1LL << true;
        QTest::newRow("wide") << 32767LL << 1LL << true;
        QTest::newRow("zero") << 0LL << 10LL << false;
        QTest::newRow("negative") << 10LL << -1LL << false;
        QTest::newRow("too wide") << 32768LL << 1LL << false;
        QTest::newRow("64-bit") << (1LL << 40) << 1LL << false;
    }
    void pictureSizes()
    {
        QFETCH(qlonglong, w);
        QFETCH(qlonglong, h);
        QFETCH(bool, ok);
        if (ok) {
            const QImage picture = makePicture(w, h);
            QCOMPARE(picture.width(), int(w));
            QCOMPARE(picture.height(), int(h));
            QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);
            QVERIFY(picture.hasAlphaChannel());
        } else {
            try {
                makePicture(w, h);
                QFAIL("no error for a side out of range");
            } catch (const PictureError &e) {
                QCOMPARE(QString(e.what()), QString("Width/Height needs to be in the range 1-32767"));
            }
        }
    }

    void routineErrorReport()
    {
        test::FakePlatform fake;
        logRoutineError("EdgemarkTool.cmdDrawSlices", "Width/Height needs to be in the range 1-32767",
                        "Picture size out of range");
        QCOMPARE(fake.logLines, QStringList{
            "Routine: EdgemarkTool.cmdDrawSlices Error: Width/Height needs to be in the range 1-32767"
            "\rReason: Picture size out of range"});
        fake.logLines.clear();
        logRoutineError("X.y", PictureError("%s%n", "why"));
        QCOMPARE(fake.logLines, QStringList{"Routine: X.y Error: %s%n\rReason: why"});
    }

    // The real log takes the line as data: a line full of format directives must not crash.
    void systemLogLineIsNotAFormat()
    {
        Platform real;
        real.writeSystemLog(QStringLiteral("Routine: T.t Error: %s%s%s%n\rReason: %x"));
    }
};

QTEST_APPLESS_MAIN(FilesTest)
#include "tst_files.moc"
