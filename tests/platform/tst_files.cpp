/*
 * Checks the file and platform helpers against real temporary folders. childByName tries the exact
 * name first and then a letter-case fallback over a remembered folder listing. It follows symbolic
 * links, returns the would-be path when nothing matches, and returns empty for names that are not
 * one file name; exactChild only joins, with no lookup. Reads accept only regular files,
 * modification stamps carry nanosecond text, createFolder makes nested folders, makePicture
 * enforces side limits, and logRoutineError formats one log line.
 */
#include "FakePlatform.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Picture.h"
#include "platform/Platform.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/time.h>

using namespace edgemark;

namespace {
// Creates or truncates the file and writes the bytes; the default gives a non-empty file.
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
        // Exact.xml and exact.XML both exist, so a case-insensitive match alone could pick either;
        // the exact name has to win.
        touch(dir + "/exact.XML", "other");
        QVERIFY(QDir(dir).mkdir("Target"));
        QVERIFY(QFile::link(dir + "/Target", dir + "/Alias"));

        // Letter-case fallback: Arena 7 writes config.xml where we ask for Config.xml.
        QCOMPARE(fileName(childByName(dir, "Config.xml")), QString("config.xml"));
        // The exact name wins over a case-insensitive match.
        QCOMPARE(fileName(childByName(dir, "Exact.xml")), QString("Exact.xml"));
        // Symbolic links are followed.
        QCOMPARE(childByName(dir, "Alias"), QFileInfo(dir + "/Target").canonicalFilePath());
        // "alias" reaches Alias only through the letter-case fallback, and the link is still
        // followed to Target's canonical path.
        QCOMPARE(childByName(dir, "alias"), QFileInfo(dir + "/Target").canonicalFilePath());
        // Missing: the path it would have, which does not exist.
        const QString missing = childByName(dir, "Outlines");
        // On no match the result is the folder joined with the asked name, keeping the letter case
        // as asked.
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

    // Qt takes a path beginning with ":" for one of its built-in resources; such names are
    // ordinary files here.
    void namesBeginningWithColon()
    {
        QTemporaryDir tmp;
        touch(tmp.path() + "/:Show.avc", "show"); // QTemporaryDir::filePath has the same trap
        QCOMPARE(childByName(tmp.path(), ":Show.avc"), tmp.path() + "/:Show.avc");
        QCOMPARE(childByName(tmp.path(), ":show.AVC"), tmp.path() + "/:Show.avc");
        QVERIFY(fileExists(childByName(tmp.path(), ":Show.avc")));
        // A stamp and a whole read of the ':' file show that the helpers reach the real file and
        // not a Qt resource.
        QVERIFY(!modificationStamp(childByName(tmp.path(), ":Show.avc")).isEmpty());
        QByteArray bytes;
        QVERIFY(readWholeFile(childByName(tmp.path(), ":Show.avc"), bytes));
        QCOMPARE(bytes, QByteArray("show"));
        // exactChild does not need the file to exist: :x.png is never created.
        QCOMPARE(exactChild(tmp.path(), ":x.png"), tmp.path() + "/:x.png");
        QCOMPARE(fileName(exactChild(tmp.path(), ":x.png")), QString(":x.png"));
    }

    void exactChildKeepsTheName()
    {
        QTemporaryDir tmp;
        touch(tmp.filePath("stage-outline.png"));
        // Only stage-outline.png exists, yet the asked letter case is kept, because exactChild has
        // no fallback.
        QCOMPARE(exactChild(tmp.path(), "Stage-outline.png"), tmp.path() + "/Stage-outline.png");
        // A trailing slash on the folder gives no doubled separator.
        QCOMPARE(exactChild(tmp.path() + "/", "a.png"), tmp.path() + "/a.png");
        for (const QString &bad : {QString(), QString(".."), QString("a/b")})
            QVERIFY(exactChild(tmp.path(), bad).isEmpty());
        QVERIFY(exactChild(QString(), "a.png").isEmpty());
    }

    // The letter-case fallback remembers a folder's listing; a change of the folder is seen.
    void fallbackFollowsFolderChanges()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.filePath("Preferences");
        QVERIFY(QDir().mkpath(dir));
        // Sets the folder's access and modification times back to one fixed past moment. The next
        // change inside the folder then gives a modification time unlike the one any remembered
        // listing carries, whatever the clock's resolution.
        const auto ageFolder = [&] {
            const timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
            QVERIFY(::utimes(QFile::encodeName(dir).constData(), old) == 0);
        };
        ageFolder();
        // No match yet, so the would-be path keeps the asked case; this outcome must not hide the
        // file created next.
        QCOMPARE(childByName(dir, "Config.xml"), dir + "/Config.xml"); // none yet
        touch(dir + "/CONFIG.xml");
        // Creating CONFIG.xml changed the folder's modification time, and the lookup now finds it.
        QCOMPARE(childByName(dir, "Config.xml"), dir + "/CONFIG.xml");
        ageFolder();
        QCOMPARE(childByName(dir, "config.xml"), dir + "/CONFIG.xml");
        QVERIFY(QFile::remove(dir + "/CONFIG.xml"));
        touch(dir + "/config.XML");
        // Removing one name and creating another changes the folder again; the lookup must give
        // the new name, not the remembered one.
        QCOMPARE(childByName(dir, "Config.xml"), dir + "/config.XML");
    }

    // Only regular files are read; anything else reads as a file that cannot be read, at once.
    void onlyRegularFilesAreRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("readable");
        QTest::newRow("regular file") << "file" << true;
        QTest::newRow("link to a regular file") << "link" << true;
        // Opening a FIFO for reading blocks until a writer appears, so a false result here also
        // shows that the call returns without waiting for one.
        QTest::newRow("FIFO") << "fifo" << false;
        // /dev/zero never ends; reached through a link, it must still be refused because the
        // target is not a regular file.
        QTest::newRow("link to /dev/zero") << "zero" << false;
        QTest::newRow("folder") << "folder" << false;
        QTest::newRow("missing") << "missing" << false;
    }
    void onlyRegularFilesAreRead()
    {
        QFETCH(QString, kind);
        QFETCH(bool, readable);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("item");
        if (kind == "file") {
            touch(path, "<a/>");
        } else if (kind == "link") {
            touch(tmp.filePath("target"), "<a/>");
            QVERIFY(QFile::link(tmp.filePath("target"), path));
        } else if (kind == "fifo") {
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (kind == "zero") {
            if (!QFileInfo::exists("/dev/zero"))
                QSKIP("no /dev/zero here");
            QVERIFY(QFile::link("/dev/zero", path));
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        }
        // The path is looked up through childByName, which follows links, so the link rows read
        // what the link points to.
        const QString item = childByName(tmp.path(), "item");
        QByteArray bytes;
        QCOMPARE(readWholeFile(item, bytes), readable);
        if (readable)
            QCOMPARE(bytes, QByteArray("<a/>"));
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
        // The stamp is the date, the time and nine fraction digits, so 900 ms gives .900000000; a
        // missing file gives an empty stamp.
        QCOMPARE(modificationStamp(path), QString("2024-03-09 07:05:04.900000000"));
        QCOMPARE(modificationStamp(tmp.filePath("missing")), QString());
        // A second save within the same second is a new stamp.
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Only 1 ms later, in the same second, the stamp still differs (.901000000), so a quick
        // second save is seen.
        QVERIFY(f.setFileTime(QDateTime(QDate(2024, 3, 9), QTime(7, 5, 4, 901)),
                              QFileDevice::FileModificationTime));
        f.close();
        QCOMPARE(modificationStamp(path), QString("2024-03-09 07:05:04.901000000"));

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
        // Both folder levels are created in one call.
        QVERIFY(createFolder(nested));
        QVERIFY(isFolder(nested));
        QVERIFY(createFolder(nested)); // existing is no error
        touch(tmp.filePath("file"));
        // Fails when part of the path is a regular file.
        QVERIFY(!createFolder(tmp.filePath("file/sub")));
    }

    void pictureSizes_data()
    {
        QTest::addColumn<qlonglong>("w");
        QTest::addColumn<qlonglong>("h");
        QTest::addColumn<bool>("ok");
        QTest::newRow("1x1") << 1LL << 1LL << true;
        // 32767 is the largest side taken; 32768 is the first one refused.
        QTest::newRow("wide") << 32767LL << 1LL << true;
        QTest::newRow("zero") << 0LL << 10LL << false;
        QTest::newRow("negative") << 10LL << -1LL << false;
        QTest::newRow("too wide") << 32768LL << 1LL << false;
        // A side far past the int range is refused as well, not wrapped into range.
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
            // A new picture is fully transparent and keeps an alpha channel.
            QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);
            QVERIFY(picture.hasAlphaChannel());
        } else {
            try {
                makePicture(w, h);
                QFAIL("no error for a side out of range");
            } catch (const PictureError &e) {
                // The message text is fixed, whatever side was out of range.
                QCOMPARE(QString(e.what()), QString("Width/Height needs to be in the range 1-32767"));
            }
        }
    }

    void routineErrorReport()
    {
        test::FakePlatform fake;
        logRoutineError("EdgemarkTool.cmdDrawSlices", "Width/Height needs to be in the range 1-32767",
                        "Picture size out of range");
        // The result is one line: "Routine: <routine> Error: <error>", then a carriage return and
        // "Reason: <reason>".
        QCOMPARE(fake.logLines, QStringList{
            "Routine: EdgemarkTool.cmdDrawSlices Error: Width/Height needs to be in the range 1-32767"
            "\rReason: Picture size out of range"});
        fake.logLines.clear();
        // The PictureError form takes both the message and the reason from the exception, and
        // "%s%n" comes out as written, not as a format.
        logRoutineError("X.y", PictureError("%s%n", "why"));
        QCOMPARE(fake.logLines, QStringList{"Routine: X.y Error: %s%n\rReason: why"});
    }

    // The real log takes the line as data: a line full of format directives must not crash.
    void systemLogLineIsNotAFormat()
    {
        // The test passes as long as writing the line returns; nothing is read back.
        Platform real;
        real.writeSystemLog(QStringLiteral("Routine: T.t Error: %s%s%s%n\rReason: %x"));
    }
};

QTEST_APPLESS_MAIN(FilesTest)
#include "tst_files.moc"
