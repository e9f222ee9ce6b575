#include "WatcherFixture.h"

#include "widgets/CustomcButtonX.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <QtWidgets>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>

using namespace edgemark;
using namespace edgemark::test;

namespace {
// Something the tick finds under a file's name but cannot read as a file.
void makeUnreadable(const QString &path, const QString &kind)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (kind == QLatin1String("FIFO"))
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
}

void removeItem(const QString &path)
{
    const QFileInfo item(path);
    QVERIFY(item.isDir() && !item.isSymLink() ? QDir().rmdir(path) : QFile::remove(path));
}

// Stamps to the nanosecond, as the file system keeps them (links followed).
timespec stampOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return st.st_mtim;
}

void setStampOf(const QString &path, const timespec &when)
{
    const timespec times[2] = {{0, UTIME_OMIT}, when};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
}

const QString kAdvancedOutput = QStringLiteral("Preferences/AdvancedOutput.xml");
const QString kConfig = QStringLiteral("Preferences/Config.xml");
const QString kShow = QStringLiteral("Compositions/Show.avc");
const QString kStage = QStringLiteral("Presets/Advanced Output/Stage.xml");
const QByteArray kShowPath = "/Users/a/Documents/Resolume Arena 6/Compositions/Show.avc";
} // namespace

class TestWatcherTick : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstTickTakesEverything();
    void unchangedTickParsesNothing();
    void configResavedReloadsPreset();
    void otherComposition();
    void sameCompositionResaved();
    void windowsPathIsRecognisedNextTick();
    void skipRoads_data();
    void skipRoads();
    void presetChangedFromAToB();
    void missingPresetFile_data();
    void missingPresetFile();
    void importedFile_data();
    void importedFile();
    void importedFileNamedLikeThePreset();
    void importCancelledOrMissing_data();
    void importCancelledOrMissing();
    void emptyActivePresetName();
    void presetFileIsAdvancedOutputItself();
    void halfWrittenSave_data();
    void halfWrittenSave();
    void unreadableFileIsNoParseError_data();
    void unreadableFileIsNoParseError();
    void brokenCompositionReportedOncePerVersion();
    void brokenPresetReportedOnceWatchingGoesOn();
    void unreadablePreset_data();
    void unreadablePreset();
    void secondSaveWithinOneSecond_data();
    void secondSaveWithinOneSecond();
    void namesBeginningWithColon();
    void uncaughtErrorIsReportedOnce();
    void checkMarkFollowsExportedFile();
    void checkMarkNeedsTheExactName();

private:
    QString status() const { return w->GuiLabelBottomInfo()->text(); }
    QString target() const { return w->guiTextTargetFile()->text(); }
    void writeStandardSet();

    std::unique_ptr<WatcherPlatform> fake;
    std::unique_ptr<ArenaTree> tree;
    std::unique_ptr<ProbeTool> w;
};

void TestWatcherTick::init()
{
    fake = std::make_unique<WatcherPlatform>();
    tree = std::make_unique<ArenaTree>(*fake);
    w = std::make_unique<ProbeTool>();
    fake->window = w.get();
    w->strArenaVer = QStringLiteral("Arena 6");
}

void TestWatcherTick::cleanup()
{
    w.reset();
    tree.reset();
    fake.reset();
}

void TestWatcherTick::writeStandardSet()
{
    tree->write(kAdvancedOutput, advancedOutputXml("Stage"));
    tree->write(kConfig, configXml(kShowPath + "\n/Users/a/Documents/Old.avc"));
    tree->write(kShow, compositionXml("1920.9", "-3.7"));
    tree->write(kStage, presetXml("Left", "Slice A"));
}

void TestWatcherTick::firstTickTakesEverything()
{
    writeStandardSet();
    QCOMPARE(status(), QStringLiteral("UNLOADED"));
    w->tick();

    QCOMPARE(w->strConfigTime, tree->stamp(kConfig));
    QCOMPARE(w->strLastCompName, QStringLiteral("Show"));
    QCOMPARE(w->strCompTime, tree->stamp(kShow));
    QCOMPARE(w->intWidth, 1920);
    QCOMPARE(w->intHeight, -3);
    QCOMPARE(w->guiTextCompWIdth()->text(), QStringLiteral("1920"));
    QCOMPARE(w->guiTextCompHeight()->text(), QStringLiteral("-3"));
    QCOMPARE(w->strPresetName, QStringLiteral("Stage"));
    QCOMPARE(target(), QStringLiteral("Stage-outline.png"));
    QCOMPARE(w->strPresetTime, tree->stamp(kStage));
    QCOMPARE(w->rows(), presetRows("Left", "Slice A"));
    QCOMPARE(w->draws, 1);
    QVERIFY(!w->drewWhileWatching);
    QCOMPARE(status(), QStringLiteral("COMP: Show > MAP: Stage"));
    QVERIFY(w->watching());
    QVERIFY(fake->messages.isEmpty());
    QVERIFY(fake->logLines.isEmpty());
}

void TestWatcherTick::unchangedTickParsesNothing()
{
    writeStandardSet();
    w->tick();
    w->XMLList()->setRowSelected(1, true);
    const int draws = w->draws;

    // Content that would fail to parse, under the stamps already seen: a tick that parsed
    // the composition or the preset would say so.
    tree->writeKeepingStamp(kShow, kNotXml);
    tree->writeKeepingStamp(kStage, kNotXml);
    w->guiTextTargetFile()->setText(QStringLiteral("mine.png"));
    w->GuiLabelBottomInfo()->setText(QStringLiteral("stale"));
    w->tick();
    w->tick();

    QVERIFY(fake->messages.isEmpty());
    QCOMPARE(w->draws, draws);
    QVERIFY(w->XMLList()->isRowSelected(1));
    QCOMPARE(w->intWidth, 1920);
    QCOMPARE(target(), QStringLiteral("mine.png"));
    QCOMPARE(status(), QStringLiteral("COMP: Show > MAP: Stage"));
    QVERIFY(w->watching());
}

void TestWatcherTick::configResavedReloadsPreset()
{
    writeStandardSet();
    w->tick();
    // Same composition, same preset stamp: only the new config stamp can make the preset
    // load again, and the new text under the old stamp shows that it did.
    tree->writeKeepingStamp(kStage, presetXml("Left", "Slice B"));
    tree->touch(kConfig);
    w->tick();
    QCOMPARE(w->strConfigTime, tree->stamp(kConfig));
    QCOMPARE(w->rows(), presetRows("Left", "Slice B"));
    QCOMPARE(w->draws, 2);

    // Untouched afterwards: nothing more happens.
    tree->writeKeepingStamp(kStage, presetXml("Left", "Slice C"));
    w->tick();
    w->tick();
    QCOMPARE(w->strConfigTime, tree->stamp(kConfig));
    QCOMPARE(w->rows(), presetRows("Left", "Slice B"));
    QCOMPARE(w->draws, 2);
    QVERIFY(fake->messages.isEmpty());
}

void TestWatcherTick::otherComposition()
{
    writeStandardSet();
    w->tick();
    tree->write(QStringLiteral("Compositions/Other.avc"), compositionXml("1280", "720"));
    tree->write(kConfig, configXml("/Users/a/Compositions/Other.avc\n" + kShowPath));
    w->tick();

    QCOMPARE(w->strLastCompName, QStringLiteral("Other"));
    QCOMPARE(w->intWidth, 1280);
    QCOMPARE(w->intHeight, 720);
    QCOMPARE(w->guiTextCompHeight()->text(), QStringLiteral("720"));
    QCOMPARE(w->strCompTime, tree->stamp(QStringLiteral("Compositions/Other.avc")));
    QCOMPARE(w->strPresetTime, tree->stamp(kStage));
    QCOMPARE(w->draws, 2); // the preset is loaded again, and so drawn at the new size
    QCOMPARE(status(), QStringLiteral("COMP: Other > MAP: Stage"));

    // A new composition without a file: the size stays, the preset still reloads.
    tree->write(kConfig, configXml("/Users/a/Compositions/Gone.avc"));
    w->tick();
    QCOMPARE(w->strLastCompName, QStringLiteral("Gone"));
    QCOMPARE(w->intWidth, 1280);
    QCOMPARE(w->guiTextCompWIdth()->text(), QStringLiteral("1280"));
    QCOMPARE(w->draws, 3);

    // A composition file without a size element: the size stays, the tick ends normally.
    tree->write(QStringLiteral("Compositions/Bare.avc"),
                "<Composition name=\"Composition\"><versionInfo name=\"x\"/></Composition>");
    tree->write(kConfig, configXml("/Users/a/Compositions/Bare.avc"));
    w->tick();
    QCOMPARE(w->strLastCompName, QStringLiteral("Bare"));
    QCOMPARE(w->strCompTime, tree->stamp(QStringLiteral("Compositions/Bare.avc")));
    QCOMPARE(w->intWidth, 1280);
    QCOMPARE(w->intHeight, 720);
    QCOMPARE(w->guiTextCompWIdth()->text(), QStringLiteral("1280"));
    QCOMPARE(w->guiTextCompHeight()->text(), QStringLiteral("720"));
    QCOMPARE(status(), QStringLiteral("COMP: Bare > MAP: Stage"));
    QVERIFY(w->watching());
    QVERIFY(fake->messages.isEmpty());
    QVERIFY(fake->logLines.isEmpty());
}

void TestWatcherTick::sameCompositionResaved()
{
    writeStandardSet();
    w->tick();
    w->guiTextTargetFile()->setText(QStringLiteral("mine.png"));
    tree->write(kShow, compositionXml("800", "600"));
    w->tick();

    // Early end: everything forgotten, nothing else of the tick ran.
    QVERIFY(w->strConfigTime.isEmpty());
    QVERIFY(w->strCompTime.isEmpty());
    QVERIFY(w->strLastCompName.isEmpty());
    QVERIFY(w->strPresetName.isEmpty());
    QVERIFY(w->strPresetTime.isEmpty());
    QCOMPARE(w->intWidth, 1920);
    QCOMPARE(w->draws, 1);
    QCOMPARE(status(), QStringLiteral("COMP: Show > MAP: Stage"));
    QCOMPARE(target(), QStringLiteral("mine.png"));
    QVERIFY(w->watching());

    // The next tick reads it all anew.
    w->tick();
    QCOMPARE(w->draws, 2);
    QCOMPARE(w->intWidth, 800);
    QCOMPARE(w->intHeight, 600);
    QCOMPARE(w->strConfigTime, tree->stamp(kConfig));
    QCOMPARE(w->strCompTime, tree->stamp(kShow));
    QCOMPARE(w->strPresetName, QStringLiteral("Stage"));
    QCOMPARE(w->strPresetTime, tree->stamp(kStage));
    QCOMPARE(target(), QStringLiteral("Stage-outline.png"));
    QCOMPARE(status(), QStringLiteral("COMP: Show > MAP: Stage"));
    QVERIFY(w->watching());

    // Deleted while still open: nothing changes.
    tree->remove(kShow);
    w->tick();
    QCOMPARE(w->strLastCompName, QStringLiteral("Show"));
    QCOMPARE(w->intWidth, 800);
    QCOMPARE(w->strPresetName, QStringLiteral("Stage"));
}

void TestWatcherTick::windowsPathIsRecognisedNextTick()
{
    writeStandardSet();
    tree->write(kConfig, configXml("C:\\Users\\a\\Documents\\Resolume Arena 6\\Compositions\\Show.avc\r\n"
                                   "C:\\Users\\a\\Old.avc"));
    w->tick();
    QCOMPARE(w->intWidth, 1920);
    QCOMPARE(w->strLastCompName, QStringLiteral("Show"));
    QCOMPARE(status(), QStringLiteral("COMP: Show > MAP: Stage"));

    // The same composition: not parsed again, the preset not reloaded, the user's selection
    // kept.
    tree->writeKeepingStamp(kShow, kNotXml);
    tree->writeKeepingStamp(kStage, kNotXml);
    w->XMLList()->setRowSelected(1, true);
    const int draws = w->draws;
    w->tick();
    w->tick();
    QVERIFY(fake->messages.isEmpty());
    QCOMPARE(w->draws, draws);
    QVERIFY(w->XMLList()->isRowSelected(1));
    QCOMPARE(w->strPresetTime, tree->stamp(kStage));
    QCOMPARE(status(), QStringLiteral("COMP: Show > MAP: Stage"));

    // Saving it is still noticed.
    tree->write(kShow, compositionXml("640", "480"));
    w->tick();
    QVERIFY(w->strLastCompName.isEmpty());
}

void TestWatcherTick::skipRoads_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<bool>("configStampTaken");

    QTest::newRow("config missing") << QByteArray() << false;
    QTest::newRow("no recent list") << configXml("") << true;
    QTest::newRow("list begins with .avc") << configXml(".avc/x/Other.avc") << true;
    QTest::newRow("root without a second child")
        << QByteArray("<Arena><versionInfo name=\"Resolume Arena\"/></Arena>") << true;
}

void TestWatcherTick::skipRoads()
{
    QFETCH(QByteArray, config);
    QFETCH(bool, configStampTaken);

    writeStandardSet();
    w->tick();
    const QString oldConfigTime = w->strConfigTime;
    if (config.isEmpty())
        tree->remove(kConfig);
    else
        tree->write(kConfig, config);
    tree->write(kShow, compositionXml("10", "20")); // would end the tick early if looked at
    tree->write(kStage, presetXml("Left", "Slice B"));
    w->tick();

    QCOMPARE(w->strConfigTime, configStampTaken ? tree->stamp(kConfig) : oldConfigTime);
    QCOMPARE(w->strLastCompName, QStringLiteral("Show"));
    QCOMPARE(w->intWidth, 1920);
    QCOMPARE(w->strPresetTime, tree->stamp(kStage)); // the preset step still ran
    QCOMPARE(status(), QStringLiteral("COMP: Show > MAP: Stage"));
    QVERIFY(w->watching());
    QVERIFY(fake->messages.isEmpty());
}

void TestWatcherTick::presetChangedFromAToB()
{
    writeStandardSet();
    tree->write(QStringLiteral("Presets/Advanced Output/B.xml"), presetXml("Right", "Slice B"));
    w->tick();
    w->guiTextTargetFile()->setText(QStringLiteral("mine.png"));

    tree->write(kAdvancedOutput, advancedOutputXml("B"));
    w->tick();
    QCOMPARE(w->strPresetName, QStringLiteral("B"));
    QCOMPARE(target(), QStringLiteral("B-outline.png"));
    QCOMPARE(w->strPresetTime, tree->stamp(QStringLiteral("Presets/Advanced Output/B.xml")));
    QCOMPARE(w->rows(), presetRows("Right", "Slice B"));
    QCOMPARE(status(), QStringLiteral("COMP: Show > MAP: B"));

    // A preset whose file does not exist yet: named at once, with no slices of another
    // preset, and loaded when it appears.
    tree->write(kAdvancedOutput, advancedOutputXml("C"));
    w->tick();
    QCOMPARE(w->strPresetName, QStringLiteral("C"));
    QVERIFY(w->strPresetTime.isEmpty());
    QCOMPARE(w->rows(), QStringList());
    QCOMPARE(status(), QStringLiteral("COMP: Show > MAP: C"));
    tree->write(QStringLiteral("Presets/Advanced Output/C.xml"), presetXml("Mid", "Slice C"));
    w->tick();
    QCOMPARE(w->strPresetTime, tree->stamp(QStringLiteral("Presets/Advanced Output/C.xml")));
    QCOMPARE(w->rows(), presetRows("Mid", "Slice C"));
}

void TestWatcherTick::missingPresetFile_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("emptied");
    QTest::newRow("Arena switches to a preset whose file is missing") << "switch" << true;
    QTest::newRow("the preset's own file deleted") << "delete" << false;
    QTest::newRow("its own file deleted, then the composition saved") << "delete, save composition" << false;
    QTest::newRow("an imported file deleted later") << "import, tick, delete" << false;
    QTest::newRow("a file of the same name imported and deleted before the next tick")
        << "import, delete" << true;
    QTest::newRow("AdvancedOutput.xml missing: no name") << "no AdvancedOutput.xml" << true;
    QTest::newRow("AdvancedOutput.xml half written") << "half-written AdvancedOutput.xml" << false;
    QTest::newRow("the first tick of a run") << "first tick" << false;
}

// The status line and the target name follow a preset whose file is missing: the list may
// not go on showing another preset's slices, which an export would write under its name.
void TestWatcherTick::missingPresetFile()
{
    QFETCH(QString, road);
    QFETCH(bool, emptied);
    writeStandardSet();
    // Named like Arena's preset: emptying alone hides the check mark, no name change does.
    const QString imported = tree->outside(QStringLiteral("Stage.xml"));
    const auto import = [&] {
        tree->write(imported, presetXml("Imported", "Slice I"));
        fake->fileChoices << imported;
        w->btnQuit_MouseUp(w->btnQuit(), 0, 0);
    };
    QStringList kept = presetRows("Left", "Slice A");
    if (road == QLatin1String("first tick")) {
        tree->write(kAdvancedOutput, advancedOutputXml("Gone"));
        kept.clear();
    } else {
        if (road == QLatin1String("import, tick, delete")) {
            import();
            kept = presetRows("Imported", "Slice I");
        }
        w->tick();
        QCOMPARE(w->rows(), kept);
    }
    w->GuiLabelFileExists()->setVisible(true);
    w->btnShow()->setVisible(true);
    const int draws = w->draws;

    if (road == QLatin1String("switch")) {
        tree->write(kAdvancedOutput, advancedOutputXml("Gone"));
    } else if (road.startsWith(QLatin1String("delete"))) {
        tree->remove(kStage);
        if (road.endsWith(QLatin1String("composition"))) {
            tree->write(kShow, compositionXml("1920", "1080"));
            w->tick(); // ends early, emptying strPresetName: the next tick names Stage again
        }
    } else if (road == QLatin1String("import, tick, delete")) {
        tree->remove(imported);
    } else if (road == QLatin1String("import, delete")) {
        import();
        tree->remove(imported);
    } else if (road == QLatin1String("no AdvancedOutput.xml")) {
        tree->remove(kAdvancedOutput);
    } else if (road == QLatin1String("half-written AdvancedOutput.xml")) {
        tree->write(kAdvancedOutput, advancedOutputXml("Gone").left(60));
    }
    w->tick();
    QCOMPARE(w->rows(), emptied ? QStringList() : kept);
    QCOMPARE(w->draws, draws + (emptied ? 1 : 0));
    if (emptied)
        QVERIFY(w->GuiLabelFileExists()->isHidden() && w->btnShow()->isHidden());
    QVERIFY(fake->messages.isEmpty());
    QVERIFY(w->watching());
    if (road.startsWith(QLatin1String("half-written")))
        return; // read again on the next tick, and then a broken file
    // An emptied list holds no preset's rows: later ticks while the file stays missing
    // change nothing.
    w->tick();
    QCOMPARE(w->draws, draws + (emptied ? 1 : 0));
    QVERIFY(fake->messages.isEmpty());
}

void TestWatcherTick::importedFile_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("shown");

    QTest::newRow("xml") << "Stage Left.xml" << "Stage Left";
    QTest::newRow("every .xml removed") << "show.xml.bak.xml" << "show.bak";
    QTest::newRow("upper-case extension") << "Show.XML" << "Show";
    QTest::newRow("other extension") << "layout.txt" << "layout.txt";
}

void TestWatcherTick::importedFile()
{
    QFETCH(QString, fileName);
    QFETCH(QString, shown);

    writeStandardSet();
    w->tick();
    const QString imported = tree->outside(fileName);
    tree->write(imported, presetXml("Imported", "Slice I"));
    fake->fileChoices << imported;
    w->btnQuit_MouseUp(w->btnQuit(), 5, 5);
    QCOMPARE(fake->timerOnInDialog, QList<bool>{false});
    QCOMPARE(w->customFile, std::optional<QString>(imported));
    QVERIFY(w->watching());

    w->tick();
    QCOMPARE(w->strPresetName, shown);
    QCOMPARE(target(), shown + QStringLiteral("-outline.png"));
    QCOMPARE(w->strPresetTime, tree->stamp(imported));
    QCOMPARE(w->rows(), presetRows("Imported", "Slice I"));
    QCOMPARE(status(), QStringLiteral("COMP: Show > MAP: ") + shown);

    // Arena's own choice no longer counts, and a deleted import is passed over silently.
    tree->write(kAdvancedOutput, advancedOutputXml("Other"));
    tree->remove(imported);
    w->tick();
    QCOMPARE(w->strPresetName, shown);
    QCOMPARE(w->rows(), presetRows("Imported", "Slice I"));
    QCOMPARE(status(), QStringLiteral("COMP: Show > MAP: ") + shown);
    QVERIFY(fake->messages.isEmpty());
    QVERIFY(w->watching());
}

void TestWatcherTick::importedFileNamedLikeThePreset()
{
    writeStandardSet();
    w->tick();
    w->guiTextTargetFile()->setText(QStringLiteral("mine.png"));
    // Another "Stage.xml" under the stamp already seen: no name change, so the stamp is kept
    // and the file is not loaded.
    const QString imported = tree->outside(QStringLiteral("Stage.xml"));
    tree->write(imported, presetXml("Imported", "Slice I"));
    QFile file(imported);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QFileInfo(tree->path(kStage)).lastModified(),
                             QFileDevice::FileModificationTime));
    file.close();
    w->customFile = imported;
    w->tick();

    QCOMPARE(w->strPresetName, QStringLiteral("Stage"));
    QCOMPARE(target(), QStringLiteral("mine.png"));
    QCOMPARE(w->strPresetTime, tree->stamp(kStage));
    QCOMPARE(w->rows(), presetRows("Left", "Slice A"));
    QCOMPARE(w->draws, 1);
    QCOMPARE(status(), QStringLiteral("COMP: Show > MAP: Stage"));
}

void TestWatcherTick::importCancelledOrMissing_data()
{
    QTest::addColumn<QString>("choice");
    QTest::newRow("cancelled") << QString();
    QTest::newRow("file does not exist") << QStringLiteral("/nonexistent/x.xml");
}

void TestWatcherTick::importCancelledOrMissing()
{
    QFETCH(QString, choice);
    const QString earlier = tree->outside(QStringLiteral("earlier.xml"));
    w->customFile = earlier;
    w->Timer1()->stop();
    fake->fileChoices << choice;
    w->btnQuit_MouseUp(w->btnQuit(), 0, 0);
    QCOMPARE(fake->fileDialogsShown, 1);
    QCOMPARE(w->customFile, std::optional<QString>(earlier));
    QVERIFY(w->watching());
}

void TestWatcherTick::emptyActivePresetName()
{
    // No file of Arena's at all: two spaces after the colon, one at the end.
    w->tick();
    QCOMPARE(status(), QStringLiteral("COMP:  > MAP: "));
    QCOMPARE(target(), QStringLiteral("outline.png"));
    QVERIFY(w->watching());

    // Arena's active-preset file missing: no name, so the field keeps its design text.
    writeStandardSet();
    tree->remove(kAdvancedOutput);
    w->tick();
    QVERIFY(w->strPresetName.isEmpty());
    QCOMPARE(target(), QStringLiteral("outline.png"));
    QVERIFY(w->strPresetTime.isEmpty());
    QCOMPARE(status(), QStringLiteral("COMP: Show > MAP: "));

    // After a name: it becomes empty, and so does the name part of the target.
    tree->write(kAdvancedOutput, advancedOutputXml("Stage"));
    w->tick();
    QCOMPARE(w->strPresetName, QStringLiteral("Stage"));
    tree->remove(kAdvancedOutput);
    w->tick();
    QVERIFY(w->strPresetName.isEmpty());
    QCOMPARE(target(), QStringLiteral("-outline.png"));
    QVERIFY(fake->messages.isEmpty());
    QVERIFY(w->watching());
}

void TestWatcherTick::presetFileIsAdvancedOutputItself()
{
    writeStandardSet();
    tree->write(kAdvancedOutput,
                "<ScreenSetup name=\"ScreenSetup\"><versionInfo name=\"x\"/>"
                "<screens><Screen name=\"Main\"/></screens></ScreenSetup>");
    w->tick();
    QCOMPARE(w->strPresetName, QStringLiteral("AdvancedOutput"));
    QCOMPARE(target(), QStringLiteral("AdvancedOutput-outline.png"));
    QCOMPARE(w->strPresetTime, tree->stamp(kAdvancedOutput));
    QCOMPARE(w->rows(), QStringList{QStringLiteral("MAIN")});
    QCOMPARE(status(), QStringLiteral("COMP: Show > MAP: AdvancedOutput"));
}

// A tick that catches Arena in the middle of a save reads a truncated file under a new stamp.
// The first failed parse of a version ends the tick quietly; the next tick reads it again.
void TestWatcherTick::halfWrittenSave_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("full");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QString>("message");

    const QByteArray advancedOutput = advancedOutputXml("B");
    const QByteArray config = configXml(kShowPath);
    const QByteArray composition = compositionXml("800", "600");
    const QByteArray preset = presetXml("Left", "Slice B");
    const QString quitAdvancedOutput = QStringLiteral("Cannot find Arena 6 Advanced Output file!");
    const QString quitConfig = QStringLiteral("Cannot find Arena 6 Config file!");
    const QString brokenComposition = QStringLiteral("Cannot find Arena 6 Composition (Show.avc) file!");
    const QString brokenPreset = QStringLiteral("Stage.xml does not appear to be an Arena 6 XML file.");
    for (const bool completed : {true, false}) {
        const char *how = completed ? "completed" : "stays broken";
        QTest::addRow("AdvancedOutput.xml, %s", how) << kAdvancedOutput << advancedOutput << completed << quitAdvancedOutput;
        QTest::addRow("Config.xml, %s", how) << kConfig << config << completed << quitConfig;
        QTest::addRow("composition, %s", how) << kShow << composition << completed << brokenComposition;
        QTest::addRow("preset, %s", how) << kStage << preset << completed << brokenPreset;
    }
}

void TestWatcherTick::halfWrittenSave()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, full);
    QFETCH(bool, completed);
    QFETCH(QString, message);

    writeStandardSet();
    tree->write(QStringLiteral("Presets/Advanced Output/B.xml"), presetXml("Left", "Slice B"));
    w->tick();
    // Any reload of the preset now shows "Slice B".
    tree->writeKeepingStamp(kStage, presetXml("Left", "Slice B"));
    const QString configTime = w->strConfigTime;
    const QString presetTime = w->strPresetTime;
    tree->write(file, full.left(full.size() / 2));
    if (file == kShow) {
        w->tick(); // the saved composition ends the tick early, as any save of it does
        QVERIFY(w->strLastCompName.isEmpty());
    }
    w->GuiLabelBottomInfo()->setText(QStringLiteral("before"));
    w->tick();

    // Quiet: no message, the watcher runs on, nothing of this version stored.
    QVERIFY2(fake->messages.isEmpty(), qPrintable(fake->messages.join('|')));
    QVERIFY(fake->exitStatuses.isEmpty());
    QVERIFY(w->watching());
    QCOMPARE(status(), QStringLiteral("before"));
    QCOMPARE(w->rows(), presetRows("Left", "Slice A"));
    if (file == kConfig)
        QCOMPARE(w->strConfigTime, configTime);
    if (file == kStage)
        QCOMPARE(w->strPresetTime, presetTime);
    if (file == kShow)
        QVERIFY(w->strCompTime.isEmpty() && w->strLastCompName.isEmpty());

    if (completed) {
        tree->write(file, full);
        w->tick();
        QVERIFY2(fake->messages.isEmpty(), qPrintable(fake->messages.join('|')));
        QCOMPARE(w->rows(), presetRows("Left", "Slice B"));
        QVERIFY(w->watching());
        if (file == kShow)
            QCOMPARE(w->intWidth, 800);
        return;
    }

    // The same version fails again: the road of a broken file, one tick later.
    w->tick();
    QCOMPARE(fake->messages, QStringList{message});
    QVERIFY(fake->timerWasOffInEveryMessage());
    if (file == kAdvancedOutput || file == kConfig) {
        QCOMPARE(fake->exitStatuses, QList<int>{0});
        QVERIFY(!w->watching());
        QCOMPARE(w->strConfigTime, configTime);
    } else if (file == kStage) {
        QVERIFY(fake->exitStatuses.isEmpty());
        QVERIFY(w->watching());
        QCOMPARE(w->strPresetTime, tree->stamp(kStage));
        QCOMPARE(status(), QStringLiteral("before"));
    } else {
        QVERIFY(fake->exitStatuses.isEmpty());
        QVERIFY(w->watching());
        QCOMPARE(w->intWidth, 1920);
        QCOMPARE(status(), QStringLiteral("COMP: Show > MAP: Stage"));
    }
}

// A file the tick finds but cannot read is no parse failure: no message, no quit, one
// report. The preference files end the tick; a composition keeps its size and the tick goes on.
void TestWatcherTick::unreadableFileIsNoParseError_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"folder", "FIFO", "link to /dev/zero"}) {
        QTest::addRow("AdvancedOutput.xml, %s", kind) << kAdvancedOutput << kind;
        QTest::addRow("Config.xml, %s", kind) << kConfig << kind;
        QTest::addRow("composition, %s", kind) << kShow << kind;
    }
}

void TestWatcherTick::unreadableFileIsNoParseError()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);

    writeStandardSet();
    tree->remove(file);
    makeUnreadable(tree->path(file), kind);
    w->tick();
    w->tick();
    w->tick();

    QCOMPARE(fake->logLines.size(), 1);
    QVERIFY2(fake->logLines[0].startsWith(QStringLiteral("Routine: EdgemarkTool.Timer1_Action Error: ")),
             qPrintable(fake->logLines[0]));
    QVERIFY(fake->logLines[0].endsWith(QStringLiteral("\rReason: The file cannot be read")));
    QVERIFY(fake->messages.isEmpty());
    QVERIFY(fake->exitStatuses.isEmpty());
    QVERIFY(w->watching());
    if (file != kShow) {
        QCOMPARE(status(), QStringLiteral("UNLOADED"));
        QCOMPARE(w->draws, 0);
        return;
    }
    // The other stages go on, once: the preset is loaded and a switch in Arena is followed.
    QCOMPARE(w->intWidth, 0);
    QCOMPARE(w->rows(), presetRows("Left", "Slice A"));
    QCOMPARE(w->draws, 1);
    QCOMPARE(status(), QStringLiteral("COMP: Show > MAP: Stage"));
    tree->write(QStringLiteral("Presets/Advanced Output/B.xml"), presetXml("Right", "Slice B"));
    tree->write(kAdvancedOutput, advancedOutputXml("B"));
    w->tick();
    QCOMPARE(status(), QStringLiteral("COMP: Show > MAP: B"));
    QCOMPARE(w->rows(), presetRows("Right", "Slice B"));
    QCOMPARE(fake->logLines.size(), 1);
}

// A composition that stays broken is reported once per version and reloads the list once;
// the user's target name and ticks are not reset every second.
void TestWatcherTick::brokenCompositionReportedOncePerVersion()
{
    writeStandardSet();
    w->tick();
    const QString compTime = w->strCompTime;
    const QString broken = QStringLiteral("Compositions/Broken.avc");
    tree->write(broken, kNotXml);
    tree->write(kConfig, configXml("/Users/a/Compositions/Broken.avc"));
    w->tick(); // the first failure waits a tick
    QVERIFY(fake->messages.isEmpty());
    w->tick();
    const QStringList once{QStringLiteral("Cannot find Arena 6 Composition (Broken.avc) file!")};
    QCOMPARE(fake->messages, once);
    QVERIFY(fake->timerWasOffInEveryMessage());
    QCOMPARE(w->intWidth, 1920);
    QCOMPARE(w->guiTextCompWIdth()->text(), QStringLiteral("1920"));
    QCOMPARE(w->strCompTime, compTime);
    QCOMPARE(status(), QStringLiteral("COMP: Broken > MAP: Stage"));
    const int draws = w->draws;

    w->guiTextTargetFile()->setText(QStringLiteral("mine.png"));
    w->XMLList()->setCellText(1, 2, QString());
    for (int i = 0; i < 6; ++i)
        w->tick();
    QCOMPARE(fake->messages, once);
    QCOMPARE(w->draws, draws);
    QCOMPARE(target(), QStringLiteral("mine.png"));
    QVERIFY(w->XMLList()->cellText(1, 2).isEmpty());
    QCOMPARE(w->strPresetName, QStringLiteral("Stage"));
    QVERIFY(w->watching());

    // Fixed: taken up as any save of the open composition.
    tree->write(broken, compositionXml("300", "200"));
    w->tick();
    QVERIFY(w->strLastCompName.isEmpty());
    w->tick();
    QCOMPARE(w->intWidth, 300);
    QCOMPARE(w->strCompTime, tree->stamp(broken));
    QCOMPARE(fake->messages, once);
}

// A broken preset is reported once per version. Watching goes on, and Arena's next good save
// is taken up without IMPORT.
void TestWatcherTick::brokenPresetReportedOnceWatchingGoesOn()
{
    writeStandardSet();
    w->tick();
    w->GuiLabelBottomInfo()->setText(QStringLiteral("before"));
    tree->write(kStage, kNotXml);
    w->tick();
    QVERIFY(fake->messages.isEmpty()); // perhaps caught half written
    w->tick();

    const QStringList once{QStringLiteral("Stage.xml does not appear to be an Arena 6 XML file.")};
    QCOMPARE(fake->messages, once);
    QVERIFY(fake->timerWasOffInEveryMessage());
    QVERIFY(w->watching());
    QCOMPARE(w->strPresetTime, tree->stamp(kStage));
    QCOMPARE(w->rows(), presetRows("Left", "Slice A"));
    QCOMPARE(w->draws, 1);
    QCOMPARE(status(), QStringLiteral("before")); // the rest of that tick is left out
    QVERIFY(fake->exitStatuses.isEmpty());

    // Still broken over several ticks, and over saves of the composition and of Config.xml,
    // which make the preset be parsed again: no second message.
    w->tick();
    w->tick();
    QCOMPARE(status(), QStringLiteral("COMP: Show > MAP: Stage"));
    tree->write(kShow, compositionXml("800", "600"));
    w->tick();
    w->tick();
    tree->touch(kConfig);
    w->tick();
    w->tick();
    QCOMPARE(fake->messages, once);
    QCOMPARE(w->intWidth, 800);
    QCOMPARE(w->rows(), presetRows("Left", "Slice A"));
    QVERIFY(w->watching());

    // Mended in Arena: loaded on the next tick.
    tree->write(kStage, presetXml("Left", "Slice B"));
    w->tick();
    QCOMPARE(w->rows(), presetRows("Left", "Slice B"));
    QCOMPARE(status(), QStringLiteral("COMP: Show > MAP: Stage"));

    // Broken again: another version, reported again.
    tree->write(kStage, kNotXml);
    w->tick();
    w->tick();
    QCOMPARE(fake->messages, once + once);
    QVERIFY(w->watching());
}

// A preset that cannot be read (named by Arena, or imported, which has no filter) is reported
// once per version and never waited on; nothing is parsed. Once it can be read, also under the
// same stamp, it is loaded on the next tick.
void TestWatcherTick::unreadablePreset_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("imported");
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("FIFO") << "FIFO" << false;
    QTest::newRow("imported FIFO") << "FIFO" << true;
    QTest::newRow("imported link to /dev/zero") << "link to /dev/zero" << true;
}

void TestWatcherTick::unreadablePreset()
{
    QFETCH(QString, kind);
    QFETCH(bool, imported);

    writeStandardSet();
    QString preset = tree->path(kStage);
    if (imported) {
        preset = tree->outside(QStringLiteral("Stage.xml"));
        w->customFile = preset;
    } else {
        tree->remove(kStage);
    }
    makeUnreadable(preset, kind);
    w->tick();
    w->tick();
    w->tick();
    const QStringList once{QStringLiteral("Cannot read file?")};
    QCOMPARE(fake->messages, once);
    QVERIFY(fake->timerWasOffInEveryMessage());
    QVERIFY(w->watching());
    QVERIFY(w->strPresetTime.isEmpty());
    QCOMPARE(w->draws, 0);
    QCOMPARE(status(), QStringLiteral("COMP: Show > MAP: Stage"));

    // A composition save forgets the stored stamps; this version was reported already.
    tree->write(kShow, compositionXml("800", "600"));
    w->tick();
    w->tick();
    QCOMPARE(w->intWidth, 800);
    QCOMPARE(fake->messages, once);

    // Readable under the same stamp: loaded on the next tick.
    const timespec stamp = stampOf(preset);
    removeItem(preset);
    tree->write(preset, presetXml("Left", "Slice A"));
    setStampOf(preset, stamp);
    const QString stampText = modificationStamp(preset);
    w->tick();
    QCOMPARE(w->rows(), presetRows("Left", "Slice A"));
    QCOMPARE(w->strPresetTime, stampText);
    QCOMPARE(fake->messages, once);
    if (kind == QLatin1String("link to /dev/zero"))
        return; // the stamp of /dev/zero is not ours to set

    // The read cleared the memory: unreadable again under that stamp is said again, once; and
    // so is a new version.
    removeItem(preset);
    makeUnreadable(preset, kind);
    setStampOf(preset, stamp);
    tree->touch(kConfig); // makes the preset be read again
    w->tick();
    w->tick();
    QCOMPARE(fake->messages, once + once);
    setStampOf(preset, timespec{stamp.tv_sec + 60, 0});
    w->tick();
    w->tick();
    QCOMPARE(fake->messages, once + once + once);
    QCOMPARE(w->rows(), presetRows("Left", "Slice A"));
    QVERIFY(w->watching());
}

// Stamps carry the fraction of the second: a second save within the same second is seen.
void TestWatcherTick::secondSaveWithinOneSecond_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("preset") << kStage;
    QTest::newRow("Config.xml") << kConfig;
    QTest::newRow("composition") << kShow;
}

void TestWatcherTick::secondSaveWithinOneSecond()
{
    QFETCH(QString, file);
    const QDateTime second(QDate(2024, 5, 1), QTime(12, 0, 0, 100));
    writeStandardSet();
    tree->writeAt(file, file == kStage ? presetXml("Left", "Slice A") : tree->read(file), second);
    w->tick();
    w->tick();
    QCOMPARE(w->rows(), presetRows("Left", "Slice A"));

    // Saved again 500 ms later; the preset's new content shows whether it was loaded again.
    tree->writeKeepingStamp(kStage, presetXml("Left", "Slice B"));
    tree->writeAt(file, file == kStage ? presetXml("Left", "Slice B") : tree->read(file), second.addMSecs(500));
    w->tick();
    w->tick();
    QCOMPARE(w->rows(), presetRows("Left", "Slice B"));
    QVERIFY(fake->messages.isEmpty());
}

// Qt reads a path that begins with ":" as a built-in resource: such names are files here.
void TestWatcherTick::namesBeginningWithColon()
{
    QTemporaryDir workingDirectory;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(workingDirectory.path()));

    tree->write(kAdvancedOutput, advancedOutputXml(":P"));
    tree->write(kConfig, configXml("/x/:Show.avc"));
    tree->write(QStringLiteral("Compositions/:Show.avc"), compositionXml("800", "600"));
    tree->write(QStringLiteral("Presets/Advanced Output/:P.xml"), presetXml("Left", "Slice A"));
    w->tick();
    QCOMPARE(w->intWidth, 800);
    QCOMPARE(w->intHeight, 600);
    QCOMPARE(w->strPresetName, QStringLiteral(":P"));
    QCOMPARE(w->rows(), presetRows("Left", "Slice A"));
    QCOMPARE(status(), QStringLiteral("COMP: :Show > MAP: :P"));

    const QString imported = tree->outside(QStringLiteral(":I.xml"));
    tree->write(imported, presetXml("Imported", "Slice I"));
    fake->fileChoices << imported;
    w->btnQuit_MouseUp(w->btnQuit(), 0, 0);
    w->tick();
    QCOMPARE(w->strPresetName, QStringLiteral(":I"));
    QCOMPARE(w->rows(), presetRows("Imported", "Slice I"));

    w->guiTextTargetFile()->setText(QStringLiteral(":x.png"));
    w->cmdSavePIC();
    QCOMPARE(w->GuiLabelBottomInfoRight()->text(), QStringLiteral("OUTLINE EXPORTED"));
    QVERIFY(QFileInfo::exists(tree->path(QStringLiteral("Outlines/:x.png"))));
    w->tick();
    QVERIFY(!w->GuiLabelFileExists()->isHidden());
    QVERIFY(fake->messages.isEmpty());
    QVERIFY(fake->logLines.isEmpty());
    QCOMPARE(QDir(workingDirectory.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    QVERIFY(QDir::setCurrent(previous));
}

void TestWatcherTick::uncaughtErrorIsReportedOnce()
{
    writeStandardSet();
    const QString documents = fake->documents;
    fake->documents.clear(); // no Documents folder to be had
    w->tick();
    QCOMPARE(fake->logLines.size(), 1);
    QVERIFY2(fake->logLines[0].startsWith(QStringLiteral("Routine: EdgemarkTool.Timer1_Action Error: ")),
             qPrintable(fake->logLines[0]));
    QVERIFY(fake->logLines[0].contains(QStringLiteral("\rReason: ")));
    QVERIFY(w->watching());
    w->tick();
    w->tick();
    QCOMPARE(fake->logLines.size(), 1);

    // Back to normal, then broken again: reported again.
    fake->documents = documents;
    w->tick();
    QCOMPARE(status(), QStringLiteral("COMP: Show > MAP: Stage"));
    fake->documents.clear();
    w->tick();
    QCOMPARE(fake->logLines.size(), 2);
    QCOMPARE(fake->logLines[1], fake->logLines[0]);

    // A version tag that is no folder name fails further down, on the way to "Preferences".
    fake->documents = documents;
    w->tick();
    w->strArenaVer = QStringLiteral("Arena/6");
    w->tick();
    QCOMPARE(fake->logLines.size(), 3);
    QVERIFY(w->watching());
    QVERIFY(fake->messages.isEmpty());
}

void TestWatcherTick::checkMarkFollowsExportedFile()
{
    writeStandardSet();
    w->tick();
    const QString exported = QStringLiteral("Outlines/Stage-outline.png");
    tree->write(exported, "png");
    // Hidden since the load: the file alone does not show it, only an export does.
    w->tick();
    QVERIFY(w->GuiLabelFileExists()->isHidden() && w->btnShow()->isHidden());
    w->GuiLabelFileExists()->setVisible(true);
    w->btnShow()->setVisible(true);
    w->tick();
    QVERIFY(!w->GuiLabelFileExists()->isHidden());
    QVERIFY(!w->btnShow()->isHidden());

    // An emptied field tests the default name and stays empty.
    w->guiTextTargetFile()->clear();
    w->tick();
    QVERIFY(!w->GuiLabelFileExists()->isHidden());
    QVERIFY(target().isEmpty());

    tree->remove(exported);
    w->tick();
    QVERIFY(w->GuiLabelFileExists()->isHidden());
    QVERIFY(w->btnShow()->isHidden());
    QVERIFY(target().isEmpty());
}

// The export writes exactly the target name; a file differing from it in letter case only is
// another file, and keeps no check mark. The folder itself may differ in case.
void TestWatcherTick::checkMarkNeedsTheExactName()
{
    writeStandardSet();
    const QString outlines = tree->path(QStringLiteral("OUTLINES"));
    QVERIFY(QDir().mkpath(outlines));
    if (ignoresLetterCase(outlines))
        QSKIP("this file system ignores letter case");
    w->tick();

    tree->write(QStringLiteral("OUTLINES/Stage-outline.png"), "png");
    w->GuiLabelFileExists()->setVisible(true);
    w->btnShow()->setVisible(true);
    w->tick();
    QVERIFY(!w->GuiLabelFileExists()->isHidden());

    tree->remove(QStringLiteral("OUTLINES/Stage-outline.png"));
    tree->write(QStringLiteral("OUTLINES/stage-outline.png"), "png");
    w->tick();
    QVERIFY(w->GuiLabelFileExists()->isHidden());
    QVERIFY(w->btnShow()->isHidden());
}

QTEST_MAIN(TestWatcherTick)
#include "tst_watcher_tick.moc"
