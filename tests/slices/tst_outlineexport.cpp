/*
 * Runs the window's outline export (cmdSavePIC) against a fake platform whose documents folder is
 * a fresh temporary directory, then reads the written PNG files back to check their size, pixels
 * and names. Each test builds an ExportFixture, changes sizes, line width, fill flag or slice
 * rows, calls cmdSavePIC, and then inspects the status label, the shown controls, exportedFile,
 * Timer2 and the fake's log. A successful export is expected to write two matching pictures in the
 * Outlines folder: one under the target name and one as "Advanced Output.png". The failure cases
 * check that earlier files keep every byte and that no extra or half-written file appears. Each
 * data-driven slot reads its rows with QFETCH from the _data slot of the same name.
 */
#include "FakePlatform.h"
#include "SliceTestSupport.h"

#include "platform/Files.h"
#include "platform/Picture.h"
#include "platform/TextRules.h"
#include "platform/Xml.h"
#include "slices/OutlineDrawing.h"

#include <QtTest>
#include <QtWidgets>

#include <csignal>
#include <sys/resource.h>

using namespace edgemark;
using namespace edgemark::test;

namespace {
// The folder the tests expect exports in: the fake's documents path plus a fixed subfolder for the
// default version string. emptyTargetUsesPresetName shows that the version string changes this
// folder, so the helper only fits tests that leave the version string as it is.
QString outlinesFolder(const FakePlatform &fake)
{
    return fake.documents + QStringLiteral("/Resolume Arena 6/Outlines");
}

// Returns a null QImage when the file is missing or is not a PNG, so a size check then fails
// instead of reading pixels. Converting to ARGB32 makes pixel() values and whole-image comparisons
// independent of the format the decoder chose.
QImage readPng(const QString &path)
{
    QImage image;
    if (!image.load(path, "PNG"))
        return QImage();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Lists paths relative to folder, including directories, and sorts them. A listing taken before an
// export then equals one taken after only if nothing was added, removed or renamed.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// While it lives, files of this process cannot grow past a size, as on a disk that is full:
// a write that would pass it fails instead of ending the process.
struct FileSizeLimit {
    // The limits in force before, which the destructor puts back.
    rlimit before{};
    // The SIGXFSZ handler in force before; std::signal returns it when SIG_IGN is installed.
    void (*handlerBefore)(int) = SIG_DFL;
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &before);
        // SIGXFSZ must be ignored before the limit drops: under the default action, a write past
        // the limit ends the process, but when the signal is ignored the write fails with EFBIG
        // and the export can report the failure.
        handlerBefore = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered; the hard limit is copied from before, so the soft limit
        // can be raised back later.
        rlimit limit = before;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The steps run in the reverse order of the constructor: the limit is restored before the
        // default signal action returns, so no write in between can end the process.
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, handlerBefore);
    }
};

// Members are built in declaration order, so the temporary folder exists before the fake points
// into it. They are destroyed in reverse order, so the window goes first and the folder, with
// everything written into it, is removed last.
struct ExportFixture {
    QTemporaryDir documents;
    FakePlatform fake;
    EdgemarkTool window;

    ExportFixture()
    {
        // Every path the window writes to is derived from this one, so each fixture starts with an
        // empty documents folder.
        fake.documents = documents.path();
        window.strPresetName = QStringLiteral("Stage Left");
        // The preset name plus "-outline.png", which is the same name that an empty target falls
        // back to in emptyTargetUsesPresetName.
        window.guiTextTargetFile()->setText(QStringLiteral("Stage Left-outline.png"));
        // The tests expect one pixel more than each set size, so 200 x 100 gives a 201 x 101
        // picture.
        window.intWidth = 200;
        window.intHeight = 100;
        window.intLineWidth = 4;
        // Its first firing from the window's creation is of no interest here: a running timer
        // then means the export started it.
        window.Timer2()->stop();
        // A 100 x 60 rectangle at (50, 20), drawn 2 pixels up and left.
        fillList(window.XMLList(), {"SCREEN", "box|50:20/150:20/150:80/50:80/|M",
                                    "off|0:0/10:0/10:10/0:10/", "np||M"});
    }
};
} // namespace

// Qt Test runs these slots in declaration order, one fresh ExportFixture per test or per data row.
class OutlineExportTest : public QObject {
    Q_OBJECT
private slots:
    void writesBothPictures();
    void realPresetGivesWhatQtWouldWrite_data();
    void realPresetGivesWhatQtWouldWrite();
    void outlineIsCentredOnTheEdge_data();
    void outlineIsCentredOnTheEdge();
    void fillModeAndSelection_data();
    void fillModeAndSelection();
    void previewAndExportDrawTheSameSlices();
    void zeroSizeGivesOnePixel();
    void emptyTargetUsesPresetName();
    void unsafeTargetNamesWriteNothing_data();
    void unsafeTargetNamesWriteNothing();
    void bothPicturesOrNeither_data();
    void bothPicturesOrNeither();
    void unusableSizes_data();
    void unusableSizes();
    void messageClearsAndLocateOpensFolder();
    void messageTimerRuns();
    void exponentCoordinateOfRealPreset();
    void writesExactlyTheNamesShown();
    void namesBeginningWithColonStayInOutlines_data();
    void namesBeginningWithColonStayInOutlines();
    void largestSizesReadBack_data();
    void largestSizesReadBack();
    void fullDiskKeepsEarlierFiles_data();
    void fullDiskKeepsEarlierFiles();
};

void OutlineExportTest::writesBothPictures()
{
    ExportFixture f;
    f.window.cmdSavePIC();

    const QString target = outlinesFolder(f.fake) + QStringLiteral("/Stage Left-outline.png");
    QCOMPARE(f.window.GuiLabelBottomInfoRight()->text(), QStringLiteral("OUTLINE EXPORTED"));
    QVERIFY(!f.window.GuiLabelFileExists()->isHidden());
    QVERIFY(!f.window.btnShow()->isHidden());
    // exportedFile holds the full target path, which messageClearsAndLocateOpensFolder relies on.
    QCOMPARE(f.window.exportedFile, std::optional<QString>(target));
    // The fixture stopped Timer2, so a running timer shows that the export started the countdown
    // that clears the status text.
    QVERIFY(f.window.Timer2()->isActive());
    // An empty log means the export recorded no error.
    QCOMPARE(f.fake.logLines, QStringList());

    const QImage image = readPng(target);
    QCOMPARE(image.size(), QSize(201, 101));
    // The second picture must decode to the same pixels as the target.
    QCOMPARE(readPng(outlinesFolder(f.fake) + QStringLiteral("/Advanced Output.png")), image);
    QCOMPARE(image.pixel(0, 0), qRgba(0, 0, 0, 0));          // transparent background
    QCOMPARE(image.pixel(100, 50), qRgba(0, 0, 0, 0));       // inside the outline
    // Row 18 lies in the top edge's 4-pixel line. The slice colour is 254, not full white.
    QCOMPARE(image.pixel(100, 18), qRgba(254, 254, 254, 255)); // on the outline
    // (5, 5) is inside the square of the "off" row, whose text has no trailing "|M", so that
    // square stays transparent.
    QCOMPARE(image.pixel(5, 5), qRgba(0, 0, 0, 0));          // the slice without its mark
}

void OutlineExportTest::realPresetGivesWhatQtWouldWrite_data()
{
    QTest::addColumn<qint64>("fill");
    QTest::newRow("outlines") << qint64(0);
    QTest::newRow("filled") << qint64(1);
}

void OutlineExportTest::realPresetGivesWhatQtWouldWrite()
{
    QFETCH(qint64, fill);
    REQUIRE_SAMPLES();
    ExportFixture f;
    QString text;
    QVERIFY(readWholeTextFile(samplesFolder() + QStringLiteral("/arena7.13-mac/Presets/Advanced Output/2 Faces.xml"), text));
    XmlDocument doc;
    // The XML text goes through nameAttributeRewrite before parsing, as in
    // exponentCoordinateOfRealPreset.
    doc.loadText(nameAttributeRewrite(text));
    f.window.LoadXml(&doc);
    f.window.intWidth = 1920;
    f.window.intHeight = 1080;
    f.window.intLineWidth = 10;
    f.window.intEnableFill = fill;
    f.window.cmdSavePIC();
    QCOMPARE(f.window.GuiLabelBottomInfoRight()->text(), QStringLiteral("OUTLINE EXPORTED"));

    QFile target(outlinesFolder(f.fake) + QStringLiteral("/Stage Left-outline.png"));
    QFile first(outlinesFolder(f.fake) + QStringLiteral("/Advanced Output.png"));
    QVERIFY(target.open(QIODevice::ReadOnly));
    QVERIFY(first.open(QIODevice::ReadOnly));
    const QByteArray written = target.readAll();
    // Both files must hold the same bytes, not just the same pixels.
    QCOMPARE(first.readAll(), written);

    // The same picture, drawn again and written by Qt's own PNG writer.
    QImage picture = makePicture(1921, 1081);
    {
        QPainter painter(&picture);
        // Redraws the same rows with the same settings as the window, onto a picture of width+1 by
        // height+1.
        paintExportSlices(painter, drawnRows(*f.window.XMLList()), outlineSettingsOf(f.window));
    }
    QByteArray byQt;
    QBuffer buffer(&byQt);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(picture.save(&buffer, "PNG"));
    // The check compares decoded pixels, not bytes, so the two PNG writers may compress
    // differently; both images are first brought to RGBA8888.
    const QImage ours = QImage::fromData(written, "PNG");
    QCOMPARE(ours.size(), QSize(1921, 1081));
    QCOMPARE(ours.convertToFormat(QImage::Format_RGBA8888),
             QImage::fromData(byQt, "PNG").convertToFormat(QImage::Format_RGBA8888));
    // The slices are there: something is drawn, in the slice colour only.
    QSet<QRgb> colours;
    // Sampling every third pixel in each direction keeps the loop short. Exactly two values,
    // transparent and the slice colour, means no sampled pixel holds a blended or partly
    // transparent value.
    for (int y = 0; y < ours.height(); y += 3)
        for (int x = 0; x < ours.width(); x += 3)
            colours.insert(ours.pixel(x, y));
    QCOMPARE(colours, (QSet<QRgb>{qRgba(0, 0, 0, 0), qRgba(254, 254, 254, 255)}));
}

void OutlineExportTest::outlineIsCentredOnTheEdge_data()
{
    QTest::addColumn<qint64>("lineWidth");
    QTest::addColumn<QString>("columns");
    // A slice from x 10 to x 50: the columns covered along its middle row.
    QTest::newRow("1") << qint64(1) << "10 50";
    QTest::newRow("2") << qint64(2) << "9 10 49 50";
    QTest::newRow("3") << qint64(3) << "9 10 11 49 50 51";
    QTest::newRow("10") << qint64(10) << "5 6 7 8 9 10 11 12 13 14 45 46 47 48 49 50 51 52 53 54";
}

void OutlineExportTest::outlineIsCentredOnTheEdge()
{
    QFETCH(qint64, lineWidth);
    QFETCH(QString, columns);
    ExportFixture f;
    f.window.intWidth = 59;
    f.window.intHeight = 59;
    f.window.intLineWidth = lineWidth;
    fillList(f.window.XMLList(), {"SCREEN", "s|10:10/50:10/50:50/10:50/|M"});
    f.window.cmdSavePIC();
    const QImage image = readPng(outlinesFolder(f.fake) + QStringLiteral("/Stage Left-outline.png"));
    QStringList covered;
    // Row 30 crosses only the vertical edges, well away from the horizontal ones at y 10 and y 50.
    for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, 30)))
            covered << QString::number(x);
    QCOMPARE(covered.join(QLatin1Char(' ')), columns);
}

void OutlineExportTest::fillModeAndSelection_data()
{
    QTest::addColumn<qint64>("lineWidth");
    QTest::addColumn<bool>("fill");
    QTest::addColumn<QRect>("covered");
    // The slice spans 100-300 x 80-220. A fill covers exactly the slice; an outline is centred
    // on its edges.
    const QRect slice(100, 80, 200, 140);
    // With fill on, the covered area is the slice itself, columns 100 to 299 and rows 80 to 219,
    // whatever the line width.
    for (const qint64 width : {1, 2, 10, 100})
        QTest::addRow("filled, width %lld", width) << width << true << slice;
    // An outline of width 1 reaches the far edges 300 and 220 themselves, hence 201 x 141. Width
    // 100 spreads 50 to either side, from 50 to 349.
    QTest::newRow("outline, width 1") << qint64(1) << false << QRect(100, 80, 201, 141);
    QTest::newRow("outline, width 2") << qint64(2) << false << QRect(99, 79, 202, 142);
    QTest::newRow("outline, width 10") << qint64(10) << false << QRect(95, 75, 210, 150);
    QTest::newRow("outline, width 100") << qint64(100) << false << QRect(50, 30, 300, 240);
}

void OutlineExportTest::fillModeAndSelection()
{
    QFETCH(qint64, lineWidth);
    QFETCH(bool, fill);
    QFETCH(QRect, covered);
    ExportFixture f;
    f.window.intWidth = 400;
    f.window.intHeight = 300;
    f.window.intLineWidth = lineWidth;
    f.window.intEnableFill = fill ? 1 : 0;
    fillList(f.window.XMLList(), {"SCREEN", "box|100:80/300:80/300:220/100:220/|M"});
    f.window.cmdSavePIC();
    const QString target = outlinesFolder(f.fake) + QStringLiteral("/Stage Left-outline.png");
    const QImage image = readPng(target);
    // Uniting a 1 x 1 rect for each non-transparent pixel makes drawn the bounding box of
    // everything painted.
    QRect drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)))
                drawn |= QRect(x, y, 1, 1);
    QCOMPARE(drawn, covered);
    if (fill) // every pixel of the slice, nothing around it
        QCOMPARE(image.pixel(covered.bottomRight()), qRgba(254, 254, 254, 255));

    // The selection plays no part in the export.
    f.window.XMLList()->setRowSelected(1, true);
    f.window.cmdSavePIC();
    QCOMPARE(readPng(target), image);
}

void OutlineExportTest::previewAndExportDrawTheSameSlices()
{
    // What the preview shows (without selection) is what the export writes.
    const QList<DrawnRow> rows = {{"a", "10.5:10/300:15/290.25:180.75/20:170/", false},
                                  {"b", "100:50/250:60/150:190/", false}};
    for (const bool fill : {false, true}) {
        const OutlineSettings settings{320, 200, 7, fill};
        DrawnExtent extent;
        // The extent that makePreviewBase reports is not checked here.
        const QImage base = makePreviewBase(rows, settings, extent);
        QImage exported(base.size(), QImage::Format_ARGB32_Premultiplied);
        exported.fill(Qt::transparent);
        {
            QPainter painter(&exported);
            paintExportSlices(painter, rows, settings);
        }
        // For both fill modes, the export must have coverage exactly where the preview's pixel
        // differs from its background colour 15, 25, 15.
        for (int y = 0; y < base.height(); ++y)
            for (int x = 0; x < base.width(); ++x)
                QCOMPARE(qAlpha(exported.pixel(x, y)) != 0, base.pixel(x, y) != QColor(15, 25, 15).rgb());
    }
}

void OutlineExportTest::zeroSizeGivesOnePixel()
{
    ExportFixture f;
    f.window.intWidth = 0;
    f.window.intHeight = 0;
    f.window.cmdSavePIC();
    // A size of 0 still gives one pixel each way, following the width+1 rule.
    QCOMPARE(readPng(outlinesFolder(f.fake) + QStringLiteral("/Stage Left-outline.png")).size(), QSize(1, 1));
    QCOMPARE(readPng(outlinesFolder(f.fake) + QStringLiteral("/Advanced Output.png")).size(), QSize(1, 1));
}

void OutlineExportTest::emptyTargetUsesPresetName()
{
    ExportFixture f;
    f.window.guiTextTargetFile()->clear();
    // The version string picks the folder under documents, so this test builds its own path
    // instead of using outlinesFolder.
    f.window.strArenaVer = QStringLiteral("Arena");
    f.window.cmdSavePIC();
    const QString target = f.fake.documents + QStringLiteral("/Resolume Arena/Outlines/Stage Left-outline.png");
    QCOMPARE(f.window.exportedFile, std::optional<QString>(target));
    QVERIFY(!readPng(target).isNull());
    // The derived name is not written back into the empty field.
    QCOMPARE(f.window.guiTextTargetFile()->text(), QString());

    // A name without extension is used as it is, and holds PNG data.
    f.window.guiTextTargetFile()->setText(QStringLiteral("plain"));
    f.window.cmdSavePIC();
    QVERIFY(!readPng(f.fake.documents + QStringLiteral("/Resolume Arena/Outlines/plain")).isNull());
}

void OutlineExportTest::unsafeTargetNamesWriteNothing_data()
{
    QTest::addColumn<QString>("target");
    // Each row names a path that leaves Outlines, adds a folder level, or names a folder itself.
    QTest::newRow("parent folder") << "../escaped.png";
    QTest::newRow("sub folder") << "sub/x.png";
    QTest::newRow("backslash") << "a\\b.png";
    QTest::newRow("dot") << ".";
    QTest::newRow("dot dot") << "..";
}

void OutlineExportTest::unsafeTargetNamesWriteNothing()
{
    QFETCH(QString, target);
    ExportFixture f;
    // The earlier export sets exportedFile and starts Timer2. Removing "Advanced Output.png"
    // afterwards makes any rewrite of it show up in the listing.
    f.window.cmdSavePIC(); // an earlier export that succeeded
    QVERIFY(QFile::remove(outlinesFolder(f.fake) + QStringLiteral("/Advanced Output.png")));
    const QStringList before = filesUnder(f.fake.documents);
    // The controls are hidden by hand so the test can see that the failing export does not show
    // them again.
    f.window.GuiLabelFileExists()->setVisible(false);
    f.window.btnShow()->setVisible(false);

    f.window.guiTextTargetFile()->setText(target);
    f.window.cmdSavePIC();
    QCOMPARE(f.window.GuiLabelBottomInfoRight()->text(), QStringLiteral("ERROR"));
    QCOMPARE(filesUnder(f.fake.documents), before);
    QVERIFY(f.window.GuiLabelFileExists()->isHidden());
    QVERIFY(f.window.btnShow()->isHidden());
    // A failed export leaves exportedFile at the path of the last successful one.
    QCOMPARE(f.window.exportedFile,
             std::optional<QString>(outlinesFolder(f.fake) + QStringLiteral("/Stage Left-outline.png")));
    // The timer runs after the failure too, so the ERROR text also clears.
    QVERIFY(f.window.Timer2()->isActive());
}

void OutlineExportTest::bothPicturesOrNeither_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("blocked"); // a folder in place of a picture, or "Outlines" a file
    QTest::addColumn<bool>("exported");
    QTest::newRow("target file, Advanced Output.png kept")
        << "Stage Left-outline.png" << "Outlines/Stage Left-outline.png" << false;
    QTest::newRow("Advanced Output.png, target kept")
        << "Stage Left-outline.png" << "Outlines/Advanced Output.png" << false;
    QTest::newRow("Outlines folder is a file") << "Stage Left-outline.png" << "Outlines" << false;
    // Here both pictures share one path; with nothing blocked, the export must succeed.
    QTest::newRow("target named Advanced Output.png") << "Advanced Output.png" << "" << true;
}

void OutlineExportTest::bothPicturesOrNeither()
{
    QFETCH(QString, target);
    QFETCH(QString, blocked);
    QFETCH(bool, exported);
    ExportFixture f;
    f.window.guiTextTargetFile()->setText(target);
    const QString resolume = f.fake.documents + QStringLiteral("/Resolume Arena 6/");
    const QString outlines = outlinesFolder(f.fake);
    // Earlier pictures wherever a picture can be, and something no picture can be saved as,
    // or in.
    QHash<QString, QByteArray> earlier;
    // Records each file it writes, so its bytes can be checked once the export is done.
    const auto write = [&](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
        earlier.insert(path, bytes);
    };
    // A plain file named Outlines stops the folder from being made.
    if (blocked == QLatin1String("Outlines")) {
        QVERIFY(QDir().mkpath(resolume));
        write(outlines, "not a folder");
    } else {
        QVERIFY(QDir().mkpath(outlines));
        if (!blocked.isEmpty())
            QVERIFY(QDir().mkpath(resolume + blocked));
        for (const QString &name : {QStringLiteral("Advanced Output.png"), target}) {
            const QString path = outlines + QLatin1Char('/') + name;
            // Skips the path that the blocking directory occupies; in the last row both names are
            // the same path, and the second write replaces the first entry in earlier.
            if (!QFileInfo(path).isDir())
                write(path, "earlier " + name.toUtf8());
        }
    }
    const QStringList before = filesUnder(f.fake.documents);

    f.window.cmdSavePIC();
    QCOMPARE(f.window.GuiLabelBottomInfoRight()->text(),
             exported ? QStringLiteral("OUTLINE EXPORTED") : QStringLiteral("ERROR"));
    QCOMPARE(f.window.GuiLabelFileExists()->isHidden(), !exported);
    QCOMPARE(f.window.btnShow()->isHidden(), !exported);
    QCOMPARE(f.window.exportedFile,
             exported ? std::optional<QString>(outlines + QLatin1Char('/') + target) : std::nullopt);
    // No temporary file is left, and nothing else is made.
    QCOMPARE(filesUnder(f.fake.documents), before);
    for (auto it = earlier.cbegin(); it != earlier.cend(); ++it) {
        QFile file(it.key());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // On success each earlier file must now be a 201 x 101 picture. On failure each must still
        // hold its earlier bytes, including the picture that was not blocked.
        if (exported)
            QCOMPARE(readPng(it.key()).size(), QSize(201, 101));
        else
            QVERIFY2(file.readAll() == it.value(), qPrintable(it.key()));
    }
}

void OutlineExportTest::unusableSizes_data()
{
    QTest::addColumn<qint64>("width");
    QTest::addColumn<qint64>("height");
    // Width 32767 would make a picture 32768 wide, past the range the log message gives;
    // largestSizesReadBack uses 32766 as the widest accepted.
    QTest::newRow("32767") << qint64(32767) << qint64(10);
    QTest::newRow("-1") << qint64(10) << qint64(-1);
    // The largest qint64 must also be refused, even though adding the extra pixel to it cannot fit
    // in qint64.
    QTest::newRow("INT64_MAX") << qint64(10) << std::numeric_limits<qint64>::max();
}

void OutlineExportTest::unusableSizes()
{
    QFETCH(qint64, width);
    QFETCH(qint64, height);
    ExportFixture f;
    f.window.intWidth = width;
    f.window.intHeight = height;
    f.window.cmdSavePIC();
    QCOMPARE(f.window.GuiLabelBottomInfoRight()->text(), QStringLiteral("ERROR"));
    // Exactly one log line, with "\r" between the error and its reason.
    QCOMPARE(f.fake.logLines,
             QStringList{QStringLiteral("Routine: EdgemarkTool.cmdSavePIC Error: Width/Height needs to "
                                        "be in the range 1-32767\rReason: Picture size out of range")});
    // Nothing at all is made, not even the Outlines folder.
    QCOMPARE(filesUnder(f.fake.documents), QStringList());
    // The countdown still starts, so the ERROR text also clears.
    QVERIFY(f.window.Timer2()->isActive());
}

void OutlineExportTest::messageClearsAndLocateOpensFolder()
{
    ExportFixture f;
    // Timer2 is expected to be a single-shot, 4000 ms, precise timer.
    QVERIFY(f.window.Timer2()->isSingleShot());
    QCOMPARE(f.window.Timer2()->interval(), 4000);
    QCOMPARE(f.window.Timer2()->timerType(), Qt::PreciseTimer);
    f.window.cmdSavePIC();
    // Calling the timeout handler directly clears the status text without a 4-second wait.
    f.window.Timer2_Action(f.window.Timer2());
    QCOMPARE(f.window.GuiLabelBottomInfoRight()->text(), QString());

    // Releasing the locate button asks the platform to open the Outlines folder, which the fake
    // records.
    f.window.btnShow_MouseUp(f.window.btnShow(), 0, 0);
    QCOMPARE(f.fake.openedFolders, QStringList{outlinesFolder(f.fake)});
}

void OutlineExportTest::messageTimerRuns()
{
    ExportFixture f;
    f.window.Timer1()->stop(); // no watcher ticks while the message waits
    QTimer *timer = f.window.Timer2();
    // The interval is shortened to 2000 ms to keep the test brief.
    timer->setInterval(2000);
    f.window.cmdSavePIC();
    QCOMPARE(f.window.GuiLabelBottomInfoRight()->text(), QStringLiteral("OUTLINE EXPORTED"));
    QTest::qWait(1000);
    // A second export starts the countdown afresh.
    f.window.cmdSavePIC();
    // Without a restart, no more than about 1000 ms would remain after the 1000 ms wait; more than
    // 1500 ms shows that the second export restarted the 2000 ms countdown.
    QVERIFY2(timer->remainingTime() > 1500, qPrintable(QString::number(timer->remainingTime())));
    // The text must clear once the countdown ends, and the single-shot timer is then inactive.
    QTRY_COMPARE_WITH_TIMEOUT(f.window.GuiLabelBottomInfoRight()->text(), QString(), 5000);
    QVERIFY(!timer->isActive());
}

// Arena writes a corner a hair from 0 in exponent form; the edge through it must be exported
// at y = 0, not some pixels lower.
void OutlineExportTest::exponentCoordinateOfRealPreset()
{
    REQUIRE_SAMPLES();
    QFile sample(samplesFolder() + QStringLiteral("/arena7.22-win/Presets/Advanced Output/scenofrog1.xml"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(sample.readAll());
    // The first two vertices of the input rect, with the sample's exact line breaks and tabs, so
    // that indexOf finds them.
    const QString top = QStringLiteral("<InputRect orientation=\"0\">\r\n\t\t\t\t\t\t\t<v x=\"0\" y=\"0\"/>\r\n"
                                       "\t\t\t\t\t\t\t<v x=\"1920\" y=\"0\"/>");
    const qsizetype at = text.indexOf(top);
    QVERIFY(at >= 0);
    // Replaces y 0 on both vertices of the top edge with a tiny value in exponent notation.
    text.replace(at, top.size(),
                 QStringLiteral("<InputRect orientation=\"0\">\r\n\t\t\t\t\t\t\t<v x=\"0\" y=\"6.103515625e-05\"/>\r\n"
                                "\t\t\t\t\t\t\t<v x=\"1920\" y=\"6.103515625e-05\"/>"));

    ExportFixture f;
    f.window.strPresetName = QStringLiteral("scenofrog1");
    XmlDocument doc;
    doc.loadText(nameAttributeRewrite(text));
    f.window.LoadXml(&doc);
    // Only that slice is exported.
    SliceList *list = f.window.XMLList();
    int kept = 0;
    // Column 1 holds the vertex text read from the XML. Other rows get column 2 cleared, which
    // keeps them out of the drawing.
    for (int row = 0; row < list->rowCount(); ++row) {
        if (list->cellText(row, 1).startsWith(QStringLiteral("0:6.103515625e-05/1920:6.103515625e-05/")))
            ++kept;
        else
            list->setCellText(row, 2, QString());
    }
    // Exactly one row starts with the changed edge.
    QCOMPARE(kept, 1);
    f.window.intWidth = 1920;
    f.window.intHeight = 1080;
    f.window.intLineWidth = 1;
    f.window.cmdSavePIC();
    QCOMPARE(f.window.GuiLabelBottomInfoRight()->text(), QStringLiteral("OUTLINE EXPORTED"));

    const QImage image = readPng(outlinesFolder(f.fake) + QStringLiteral("/Stage Left-outline.png"));
    QCOMPARE(image.size(), QSize(1921, 1081));
    // With line width 1, the top edge must be drawn in row 0 and nowhere in rows 1 to 19, so the
    // exponent value has been read as nearly 0.
    QCOMPARE(image.pixel(960, 0), qRgba(254, 254, 254, 255));
    for (int y = 1; y < 20; ++y)
        QCOMPARE(qAlpha(image.pixel(960, y)), 0);
}

// Reading Arena's files falls back to another letter case; writing does not.
void OutlineExportTest::writesExactlyTheNamesShown()
{
    ExportFixture f;
    const QString outlines = outlinesFolder(f.fake);
    QVERIFY(QDir().mkpath(outlines));
    // On a file system that ignores case, the lowercase files would be the same files, so the test
    // has nothing to show there.
    if (ignoresLetterCase(outlines))
        QSKIP("this file system ignores letter case");
    for (const QString &name : {QStringLiteral("stage left-outline.png"), QStringLiteral("advanced output.png")}) {
        QFile old(outlines + QLatin1Char('/') + name);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }

    f.window.cmdSavePIC();
    QCOMPARE(f.window.GuiLabelBottomInfoRight()->text(), QStringLiteral("OUTLINE EXPORTED"));
    QCOMPARE(f.window.exportedFile, std::optional<QString>(outlines + QStringLiteral("/Stage Left-outline.png")));
    // Both spellings exist afterwards: the export created its own names instead of writing into
    // files whose names differ only in case.
    QCOMPARE(filesUnder(outlines), (QStringList{"Advanced Output.png", "Stage Left-outline.png",
                                                "advanced output.png", "stage left-outline.png"}));
    for (const QString &name : {QStringLiteral("stage left-outline.png"), QStringLiteral("advanced output.png")}) {
        QFile old(outlines + QLatin1Char('/') + name);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
    }
}

void OutlineExportTest::namesBeginningWithColonStayInOutlines_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("target") << ":x.png";
    QTest::newRow("preset name as default") << "";
}

// Qt reads a path beginning with ":" as a built-in resource; here it is a file in "Outlines",
// and nothing is written anywhere else (the working directory stays empty).
void OutlineExportTest::namesBeginningWithColonStayInOutlines()
{
    QFETCH(QString, target);
    // A fresh current directory makes any write through a relative or resource-style path visible.
    QTemporaryDir workingDirectory;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(workingDirectory.path()));
    {
        ExportFixture f;
        // The preset name starts with ":", so the default target name starts with it too.
        f.window.strPresetName = QStringLiteral(":P");
        f.window.guiTextTargetFile()->setText(target);
        f.window.cmdSavePIC();
        // An empty target falls back to the preset name plus "-outline.png".
        const QString name = target.isEmpty() ? QStringLiteral(":P-outline.png") : target;
        QCOMPARE(f.window.GuiLabelBottomInfoRight()->text(), QStringLiteral("OUTLINE EXPORTED"));
        QCOMPARE(f.window.exportedFile, std::optional<QString>(outlinesFolder(f.fake) + QLatin1Char('/') + name));
        QCOMPARE(readPng(outlinesFolder(f.fake) + QLatin1Char('/') + name).size(), QSize(201, 101));
        QStringList expected{"Resolume Arena 6", "Resolume Arena 6/Outlines",
                             "Resolume Arena 6/Outlines/Advanced Output.png", "Resolume Arena 6/Outlines/" + name};
        expected.sort();
        QCOMPARE(filesUnder(f.fake.documents), expected);
    }
    // The fixture has been destroyed by now, and the working directory must still be empty.
    QCOMPARE(filesUnder(workingDirectory.path()), QStringList());
    // Restores the current directory for the tests that follow.
    QVERIFY(QDir::setCurrent(previous));
}

void OutlineExportTest::largestSizesReadBack_data()
{
    QTest::addColumn<qint64>("width");
    QTest::addColumn<qint64>("height");
    // 32766 gives a picture 32767 wide, and a height of 0 gives one row.
    QTest::newRow("widest") << qint64(32766) << qint64(0);
    QTest::newRow("tallest") << qint64(0) << qint64(32766);
}

// The largest pictures that can be made are written whole.
void OutlineExportTest::largestSizesReadBack()
{
    QFETCH(qint64, width);
    QFETCH(qint64, height);
    ExportFixture f;
    f.window.intWidth = width;
    f.window.intHeight = height;
    f.window.intLineWidth = 1;
    f.window.intEnableFill = 1;
    // The slice reaches 40000, past every edge, so with fill on it covers every pixel of the
    // picture.
    fillList(f.window.XMLList(), {"SCREEN", "all|0:0/40000:0/40000:40000/0:40000/|M"});
    f.window.cmdSavePIC();
    QCOMPARE(f.window.GuiLabelBottomInfoRight()->text(), QStringLiteral("OUTLINE EXPORTED"));
    QCOMPARE(f.fake.logLines, QStringList());
    const QImage image = readPng(outlinesFolder(f.fake) + QStringLiteral("/Stage Left-outline.png"));
    QCOMPARE(image.size(), QSize(int(width) + 1, int(height) + 1));
    // Filled from the first pixel to the last.
    QCOMPARE(image.pixel(0, 0), qRgba(254, 254, 254, 255));
    // The far corner, at (width, height), must be filled as well.
    QCOMPARE(image.pixel(int(width), int(height)), qRgba(254, 254, 254, 255));
}

void OutlineExportTest::fullDiskKeepsEarlierFiles_data()
{
    QTest::addColumn<int>("slices");
    // Qt keeps up to 16 KiB in a file's buffer until the file is closed.
    QTest::newRow("picture under 16 KiB") << 4;
    // 400 slices make a picture over 16 KiB, so writes reach the disk before the file closes.
    QTest::newRow("picture over 16 KiB") << 400;
}

void OutlineExportTest::fullDiskKeepsEarlierFiles()
{
    QFETCH(int, slices);
    ExportFixture f;
    f.window.intWidth = 1920;
    f.window.intHeight = 1080;
    f.window.intLineWidth = 3;
    // Slanted quads, so that the picture does not pack into a few bytes.
    QStringList rows{"SCREEN"};
    for (int i = 0; i < slices; ++i) {
        // Steps of 97 and 61, wrapped by the modulo, spread the slices over the picture. For
        // example, i = 1 gives x 117 and y 81, and corners 117:81, 197:89, 188:176 and 114:141.
        const int x = 20 + (i * 97) % 1800;
        const int y = 20 + (i * 61) % 950;
        rows << QStringLiteral("s%1|%2:%3/%4:%5/%6:%7/%8:%9/|M")
                    .arg(i).arg(x).arg(y).arg(x + 80).arg(y + 7 + i % 13).arg(x + 71).arg(y + 95)
                    .arg(x - 3).arg(y + 60);
    }
    fillList(f.window.XMLList(), rows);
    const QString outlines = outlinesFolder(f.fake);
    const QString target = outlines + QStringLiteral("/Stage Left-outline.png");
    const QString first = outlines + QStringLiteral("/Advanced Output.png");
    f.window.cmdSavePIC();
    // The size of a full export made without a limit sets the limit below.
    const qint64 pngSize = QFileInfo(target).size();
    // Confirms that the two rows really fall on opposite sides of 16 KiB.
    QCOMPARE(pngSize < 16 * 1024, slices < 100);

    // Earlier exports that the next one would replace.
    const QByteArray earlier(20000, 'e');
    for (const QString &path : {first, target}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(earlier), qint64(earlier.size()));
    }
    {
        // Half the picture's size, so the new picture cannot be written in full. The limit ends
        // with this scope, before the checks read any file.
        const FileSizeLimit full(rlim_t(pngSize / 2));
        f.window.cmdSavePIC();
    }
    QCOMPARE(f.window.GuiLabelBottomInfoRight()->text(), QStringLiteral("ERROR"));
    for (const QString &path : {first, target}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(file.readAll() == earlier, qPrintable(path));
    }
    // No half-written file is left beside them either.
    QCOMPARE(filesUnder(outlines), QStringList({"Advanced Output.png", "Stage Left-outline.png"}));
}

QTEST_MAIN(OutlineExportTest)
#include "tst_outlineexport.moc"
