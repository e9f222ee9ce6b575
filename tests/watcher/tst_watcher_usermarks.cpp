// The marks the user sets by hand survive Arena's saves, which rebuild the slice list from
// the same preset file; another file starts from its own marks.

#include "WatcherFixture.h"

#include "slices/EnabledMark.h"

#include <QtTest>
#include <QtWidgets>
#include <memory>

using namespace edgemark;
using namespace edgemark::test;

namespace {
const QString kAdvancedOutput = QStringLiteral("Preferences/AdvancedOutput.xml");
const QString kConfig = QStringLiteral("Preferences/Config.xml");
const QString kShow = QStringLiteral("Compositions/Show.avc");
const QString kStage = QStringLiteral("Presets/Advanced Output/Stage.xml");

struct Slice {
    const char *name;
    bool enabled = true;
    int x = 0; // where it lies; a move shows in the point list
};
struct Screen {
    const char *name;
    QList<Slice> slices;
};

QByteArray presetOf(const QList<Screen> &screens)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XmlState name=\"Preset\">"
                     "<versionInfo name=\"Resolume Arena\"/><ScreenSetup name=\"ScreenSetup\"><screens>\n";
    for (const Screen &screen : screens) {
        xml += "<Screen name=\"" + QByteArray(screen.name) + "\"><layers>\n";
        for (const Slice &slice : screen.slices) {
            const QByteArray x = QByteArray::number(slice.x);
            const QByteArray right = QByteArray::number(slice.x + 100);
            xml += "<Slice><Params name=\"Common\"><Param name=\"Name\" value=\"" + QByteArray(slice.name)
                + "\"/><Param name=\"Enabled\" value=\"" + (slice.enabled ? "1" : "0")
                + "\"/></Params><InputRect><v x=\"" + x + "\" y=\"0\"/><v x=\"" + right
                + "\" y=\"0\"/><v x=\"" + right + "\" y=\"50\"/></InputRect></Slice>\n";
        }
        xml += "</layers></Screen>\n";
    }
    return xml + "</screens></ScreenSetup></XmlState>\n";
}

const QList<Screen> kPreset = {
    {"Front", {{"BG"}, {"Face"}}},
    {"Back", {{"BG"}, {"Edge", false}}},
};
} // namespace

class TestWatcherUserMarks : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void marksSurviveRebuildsFromTheSameFile_data();
    void marksSurviveRebuildsFromTheSameFile();
    void fileDecidesWhereItsOwnMarkChanged();
    void repeatedNames();
    void anotherFileStartsFromItsMarks();

private:
    // Rows as "SCREEN" or a slice name followed by + (marked) or -.
    QStringList marks() const;
    // The user's mark click on one row, as the list's handler gets it with that row selected.
    void toggle(int row);
    void import(const QString &file);

    std::unique_ptr<FakePlatform> fake;
    std::unique_ptr<ArenaTree> tree;
    std::unique_ptr<ProbeTool> w;
};

void TestWatcherUserMarks::init()
{
    fake = std::make_unique<FakePlatform>();
    tree = std::make_unique<ArenaTree>(*fake);
    w = std::make_unique<ProbeTool>();
    w->strArenaVer = QStringLiteral("Arena 6");
    tree->write(kAdvancedOutput, advancedOutputXml("Stage"));
    tree->write(kConfig, configXml("/Users/a/Compositions/Show.avc"));
    tree->write(kShow, compositionXml("1920", "1080"));
    tree->write(kStage, presetOf(kPreset));
}

void TestWatcherUserMarks::cleanup()
{
    QVERIFY(fake->messages.isEmpty());
    w.reset();
    tree.reset();
    fake.reset();
}

QStringList TestWatcherUserMarks::marks() const
{
    const SliceList *list = w->XMLList();
    QStringList rows;
    for (int row = 0; row < list->rowCount(); ++row) {
        if (list->rowTag(row) == QLatin1String("1"))
            rows << list->cellText(row, 0);
        else
            rows << list->cellText(row, 0) + (isEnabledMark(list->cellText(row, 2)) ? u'+' : u'-');
    }
    return rows;
}

void TestWatcherUserMarks::toggle(int row)
{
    SliceList *list = w->XMLList();
    list->clearSelection();
    list->setRowSelected(row, true);
    QVERIFY(!w->XMLList_CellClick(list, row, 2, 0, 0));
}

void TestWatcherUserMarks::import(const QString &file)
{
    fake->fileChoices << file;
    w->btnQuit_MouseUp(w->btnQuit(), 0, 0);
}

void TestWatcherUserMarks::marksSurviveRebuildsFromTheSameFile_data()
{
    QTest::addColumn<bool>("imported");
    QTest::addColumn<QString>("save");
    for (const bool imported : {false, true}) {
        const char *from = imported ? "imported" : "Arena's preset";
        QTest::addRow("%s, preset saved with a slice moved", from) << imported << "preset";
        QTest::addRow("%s, composition saved", from) << imported << "composition";
        QTest::addRow("%s, Config.xml saved", from) << imported << "config";
        QTest::addRow("%s, a missing preset and back", from) << imported << "missing and back";
    }
}

void TestWatcherUserMarks::marksSurviveRebuildsFromTheSameFile()
{
    QFETCH(bool, imported);
    QFETCH(QString, save);

    const QString preset = imported ? tree->outside(QStringLiteral("Mine.xml")) : kStage;
    if (imported) {
        tree->write(preset, presetOf(kPreset));
        import(preset);
    }
    w->tick();
    QCOMPARE(marks(), (QStringList{"FRONT", "BG+", "Face+", "BACK", "BG+", "Edge-"}));
    toggle(2); // Front's Face off
    toggle(5); // Back's Edge on
    int draws = w->draws;

    if (save == QLatin1String("missing and back")) {
        // The list is emptied for a preset whose file is missing; that is no load, and the
        // marks stay for the file last loaded.
        const QString missing = tree->outside(QStringLiteral("Gone.xml"));
        if (imported) {
            tree->write(missing, presetOf(kPreset));
            import(missing);
            tree->remove(missing);
        } else {
            tree->write(kAdvancedOutput, advancedOutputXml("Gone"));
        }
        w->tick();
        QCOMPARE(marks(), QStringList());
        draws = w->draws;
        if (imported)
            import(preset);
        else
            tree->write(kAdvancedOutput, advancedOutputXml("Stage"));
    } else if (save == QLatin1String("preset")) {
        tree->write(preset, presetOf({{"Front", {{"BG"}, {"Face", true, 300}}}, {"Back", {{"BG"}, {"Edge", false}}}}));
    } else if (save == QLatin1String("composition")) {
        tree->write(kShow, compositionXml("1920", "1080"));
        w->tick(); // noticed: the next tick reads everything anew
    } else {
        tree->touch(kConfig);
    }
    w->tick();
    QCOMPARE(w->draws, draws + 1); // the list was rebuilt
    QCOMPARE(marks(), (QStringList{"FRONT", "BG+", "Face-", "BACK", "BG+", "Edge+"}));
    if (save == QLatin1String("preset"))
        QCOMPARE(w->XMLList()->cellText(2, 1), QStringLiteral("300:0/400:0/400:50/"));

    // Ticked again by the user: the file's mark, kept as well.
    toggle(2);
    tree->touch(preset);
    w->tick();
    QCOMPARE(marks(), (QStringList{"FRONT", "BG+", "Face+", "BACK", "BG+", "Edge+"}));
}

// Slices the user never toggled, new slices, and toggled slices whose "Enabled" changed in the
// file all take the file's mark.
void TestWatcherUserMarks::fileDecidesWhereItsOwnMarkChanged()
{
    w->tick();
    toggle(2); // Front's Face off
    toggle(4); // Back's BG off ...
    toggle(4); // ... and on again: as the file has it
    toggle(5); // Back's Edge on

    tree->write(kStage, presetOf({{"Front", {{"BG", false}, {"Face", false}, {"New", false}, {"New 2"}}},
                                  {"Back", {{"BG", false}, {"Edge", false}}}}));
    w->tick();
    QCOMPARE(marks(), (QStringList{"FRONT", "BG-", "Face-", "New-", "New 2+", "BACK", "BG-", "Edge+"}));

    // Face now follows the file, which turned it off as the user had: on again in the file is on.
    tree->write(kStage, presetOf({{"Front", {{"BG"}, {"Face"}, {"New", false}, {"New 2"}}},
                                  {"Back", {{"BG"}, {"Edge", false}}}}));
    w->tick();
    QCOMPARE(marks(), (QStringList{"FRONT", "BG+", "Face+", "New-", "New 2+", "BACK", "BG+", "Edge+"}));

    // Edge turned on in the file as well: from then on the file decides for it too.
    tree->write(kStage, presetOf({{"Front", {{"BG"}, {"Face"}}}, {"Back", {{"BG"}, {"Edge"}}}}));
    w->tick();
    tree->write(kStage, presetOf({{"Front", {{"BG"}, {"Face"}}}, {"Back", {{"BG"}, {"Edge", false}}}}));
    w->tick();
    QCOMPARE(marks(), (QStringList{"FRONT", "BG+", "Face+", "BACK", "BG+", "Edge-"}));
}

// A slice is known by its screen's name and place among screens of that name, then by its
// name and place among slices of that name in the screen: a name such as "BG" repeats.
void TestWatcherUserMarks::repeatedNames()
{
    tree->write(kStage, presetOf({{"Wall", {{"BG"}, {"BG"}, {"Face"}}},
                                  {"Floor", {{"BG"}}},
                                  {"Wall", {{"BG"}, {"bg"}}}}));
    w->tick();
    QCOMPARE(marks(), (QStringList{"WALL", "BG+", "BG+", "Face+", "FLOOR", "BG+", "WALL", "BG+", "bg+"}));
    // Three rows at once, as a mark click does with several rows selected.
    SliceList *list = w->XMLList();
    list->clearSelection();
    for (const int row : {2, 5, 8})
        list->setRowSelected(row, true);
    QVERIFY(!w->XMLList_CellClick(list, 2, 2, 0, 0));
    QCOMPARE(marks(), (QStringList{"WALL", "BG+", "BG-", "Face+", "FLOOR", "BG-", "WALL", "BG+", "bg-"}));

    // A screen added in front, slices added before them, and "bg" written "BG": names compare
    // as everywhere, without letter case.
    tree->write(kStage, presetOf({{"Ceiling", {{"BG"}}},
                                  {"wall", {{"Top"}, {"BG"}, {"Face"}, {"BG"}}},
                                  {"Floor", {{"Top"}, {"BG"}}},
                                  {"Wall", {{"BG"}, {"BG"}}}}));
    w->tick();
    QCOMPARE(marks(), (QStringList{"CEILING", "BG+", "WALL", "Top+", "BG+", "Face+", "BG-", "FLOOR", "Top+",
                                   "BG-", "WALL", "BG+", "BG-"}));
}

void TestWatcherUserMarks::anotherFileStartsFromItsMarks()
{
    const QString other = QStringLiteral("Presets/Advanced Output/Other.xml");
    tree->write(other, presetOf(kPreset));
    w->tick();
    toggle(2);

    // A preset whose file does not exist: nothing is loaded, so coming back to Stage is a
    // rebuild from the file the list shows.
    tree->write(kAdvancedOutput, advancedOutputXml("Missing"));
    w->tick();
    tree->write(kAdvancedOutput, advancedOutputXml("Stage"));
    w->tick();
    QCOMPARE(marks(), (QStringList{"FRONT", "BG+", "Face-", "BACK", "BG+", "Edge-"}));

    // Another preset, even with the same slices, and back: each from its file.
    tree->write(kAdvancedOutput, advancedOutputXml("Other"));
    w->tick();
    QCOMPARE(marks(), (QStringList{"FRONT", "BG+", "Face+", "BACK", "BG+", "Edge-"}));
    toggle(1);
    tree->write(kAdvancedOutput, advancedOutputXml("Stage"));
    w->tick();
    QCOMPARE(marks(), (QStringList{"FRONT", "BG+", "Face+", "BACK", "BG+", "Edge-"}));

    // An import of another file: from that file; of the same file again: kept.
    toggle(2);
    const QString first = tree->outside(QStringLiteral("First.xml"));
    const QString second = tree->outside(QStringLiteral("Second.xml"));
    tree->write(first, presetOf(kPreset));
    tree->write(second, presetOf(kPreset));
    import(first);
    w->tick();
    QCOMPARE(marks(), (QStringList{"FRONT", "BG+", "Face+", "BACK", "BG+", "Edge-"}));
    toggle(4);
    import(second);
    w->tick();
    QCOMPARE(marks(), (QStringList{"FRONT", "BG+", "Face+", "BACK", "BG+", "Edge-"}));
    toggle(4);
    tree->touch(second);
    w->tick();
    QCOMPARE(marks(), (QStringList{"FRONT", "BG+", "Face+", "BACK", "BG-", "Edge-"}));
}

QTEST_MAIN(TestWatcherUserMarks)
#include "tst_watcher_usermarks.moc"
