// Ticks over files saved by Arena 7 itself: "config.xml" in lower case, a recent list of
// absolute paths from another machine, one path a line, and a named preset.

#include "WatcherFixture.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <QtWidgets>
#include <memory>

using namespace edgemark;
using namespace edgemark::test;

namespace {
// The preset the sample AdvancedOutput file selects; its stamp is what strPresetTime must equal
// after a tick.
const QString kPreset = QStringLiteral("Presets/Advanced Output/2 Faces.xml");

// Copies every file below from to the same relative place under to. Each copy is made
// owner-writable so that later writes and the fixture's setStamp, which opens files read-write,
// work even when the samples are read-only.
void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // mid keeps the leading slash, e.g. from /s/arena7.13-mac and source
        // /s/arena7.13-mac/Preferences/config.xml give to/Preferences/config.xml.
        const QString target = to + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        QVERIFY2(QFile::copy(source, target), qPrintable(target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                          | QFile::ReadOther);
    }
}
QStringList screenRows(const ProbeTool &w)
{
    QStringList screens;
    for (int row = 0; row < w.XMLList()->rowCount(); ++row) {
        // Rows tagged "1"; the expected list in arena7Files shows these are the screen headings.
        if (w.XMLList()->rowTag(row) == QLatin1String("1"))
            screens << w.XMLList()->cellText(row, 0);
    }
    return screens;
}
} // namespace

class TestWatcherSamples : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void arena7Files();
    void windowsComposition();

private:
    std::unique_ptr<FakePlatform> fake;
    std::unique_ptr<ArenaTree> tree;
    std::unique_ptr<ProbeTool> w;
};

void TestWatcherSamples::init()
{
    // Skips before anything is built, leaving all three pointers null for cleanup.
    REQUIRE_SAMPLES();
    fake = std::make_unique<FakePlatform>();
    // The tag "Arena" makes the folder "Resolume Arena", matching strArenaVer set below.
    tree = std::make_unique<ArenaTree>(*fake, QStringLiteral("Arena"));
    copyTree(samplesFolder() + QStringLiteral("/arena7.13-mac"), tree->resolume());
    w = std::make_unique<ProbeTool>();
    w->strArenaVer = QStringLiteral("Arena");
}

void TestWatcherSamples::cleanup()
{
    // The window goes first, then the temporary tree, then the fake, which uninstalls the
    // platform.
    w.reset();
    tree.reset();
    fake.reset();
}

void TestWatcherSamples::arena7Files()
{
    // A single tick reads the config, the chosen preset and the recent list.
    w->tick();
    QVERIFY2(fake->messages.isEmpty(), qPrintable(fake->messages.join('|')));
    QCOMPARE(w->strConfigTime, tree->stamp(QStringLiteral("Preferences/config.xml")));
    QCOMPARE(w->strPresetName, QStringLiteral("2 Faces"));
    QCOMPARE(w->guiTextTargetFile()->text(), QStringLiteral("2 Faces-outline.png"));
    QCOMPARE(w->strPresetTime, tree->stamp(kPreset));
    // The newest recent composition is not among the files: no size yet.
    QCOMPARE(w->strLastCompName, QStringLiteral("Inside Effect"));
    // With the composition file absent the width stays 0.
    QCOMPARE(w->intWidth, 0);
    QCOMPARE(w->GuiLabelBottomInfo()->text(), QStringLiteral("COMP: Inside Effect > MAP: 2 Faces"));
    QVERIFY(w->watching());
    QCOMPARE(screenRows(*w), (QStringList{"HEAD PROJECTION 1", "SCREEN 1", "SCREEN 2", "FINAL SCREEN"}));
    QCOMPARE(w->rows().mid(0, 6),
             (QStringList{"HEAD PROJECTION 1", "BG", "Face Main", "Nose", "Left Side", "Right Side"}));
    // Every slice and screen row of the preset adds up to 42.
    QCOMPARE(w->rows().size(), 42);

    // Nothing changed: the same again, with nothing parsed.
    const int draws = w->draws;
    // With no stamp changed the tick must not redraw.
    w->tick();
    QCOMPARE(w->draws, draws);
    QCOMPARE(w->GuiLabelBottomInfo()->text(), QStringLiteral("COMP: Inside Effect > MAP: 2 Faces"));

    // The composition file appears: noticed as a save, then read.
    QVERIFY(QFile::copy(tree->path(QStringLiteral("Compositions/Prototyp.avc")),
                        tree->path(QStringLiteral("Compositions/Inside Effect.avc"))));
    // touch sets a stamp a minute past the fixture clock, so the watcher sees a change.
    tree->touch(QStringLiteral("Compositions/Inside Effect.avc"));
    w->tick();
    // The first tick after the change only clears the remembered name; the size arrives on the
    // next.
    QVERIFY(w->strLastCompName.isEmpty());
    w->tick();
    QCOMPARE(w->intWidth, 1920);
    QCOMPARE(w->intHeight, 1080);
    QCOMPARE(w->guiTextCompWIdth()->text(), QStringLiteral("1920"));
    // Reading the composition leaves the preset's stamp as it was.
    QCOMPARE(w->strPresetTime, tree->stamp(kPreset));

    // Another preset chosen in Arena, with a name beyond ASCII.
    tree->write(QStringLiteral("Preferences/AdvancedOutput.xml"),
                advancedOutputXml(QStringLiteral("Decke Fläche").toUtf8()));
    // write gives AdvancedOutput.xml a fresh stamp, so the tick reloads the preset by its new
    // name.
    w->tick();
    QCOMPARE(w->strPresetName, QStringLiteral("Decke Fläche"));
    // The renamed preset is read from its own file among the copied samples.
    QCOMPARE(w->strPresetTime, tree->stamp(QStringLiteral("Presets/Advanced Output/Decke Fläche.xml")));
    QCOMPARE(w->GuiLabelBottomInfo()->text(), QStringLiteral("COMP: Inside Effect > MAP: Decke Fläche"));
    QCOMPARE(w->rows(), (QStringList{"SCREEN 1", "Slice 2", "Mask 1"}));
    QVERIFY(fake->messages.isEmpty());
    QVERIFY(fake->logLines.isEmpty());
}

// A composition saved by Arena on Windows (CRLF), named by a recent list of Windows paths.
void TestWatcherSamples::windowsComposition()
{
    const QString workshop = QStringLiteral("Compositions/Workshop.avc");
    QVERIFY(QFile::copy(samplesFolder() + QStringLiteral("/arena7.23-win/") + workshop,
                        tree->path(workshop)));
    // Owner-only write permission lets touch open the copy read-write.
    QFile::setPermissions(tree->path(workshop), QFile::ReadOwner | QFile::WriteOwner);
    tree->touch(workshop);

    const QString configFile = QStringLiteral("Preferences/config.xml");
    QFile file(tree->path(configFile));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString config = QString::fromUtf8(file.readAll());
    file.close();
    // Only the recentCompositions attribute is swapped; the rest of the sample config stays as
    // Arena saved it.
    const QRegularExpressionMatch recent =
        QRegularExpression(QStringLiteral("recentCompositions=\"[^\"]*\"")).match(config);
    QVERIFY(recent.hasMatch());
    config.replace(recent.capturedStart(), recent.capturedLength(),
                   QStringLiteral("recentCompositions=\""
                                  "C:\\Users\\frog\\Documents\\Resolume Arena\\Compositions\\Workshop.avc\r\n"
                                  "C:\\Users\\frog\\Documents\\Resolume Arena\\Compositions\\Old.avc\""));
    // write stamps the config afresh, so the next tick reads the new recent list.
    tree->write(configFile, config.toUtf8());

    w->tick();
    QVERIFY2(fake->messages.isEmpty(), qPrintable(fake->messages.join('|')));
    QVERIFY(fake->logLines.isEmpty());
    QCOMPARE(w->strLastCompName, QStringLiteral("Workshop"));
    // strCompTime is the stamp touch gave the composition.
    QCOMPARE(w->strCompTime, tree->stamp(workshop));
    QCOMPARE(w->intWidth, 1920);
    QCOMPARE(w->intHeight, 1080);
    QCOMPARE(w->guiTextCompWIdth()->text(), QStringLiteral("1920"));
    QCOMPARE(w->guiTextCompHeight()->text(), QStringLiteral("1080"));
    QCOMPARE(w->GuiLabelBottomInfo()->text(), QStringLiteral("COMP: Workshop > MAP: 2 Faces"));
    QCOMPARE(w->strPresetTime, tree->stamp(kPreset));

    // Nothing changed: the composition is not parsed again (a broken copy under the same
    // stamp would say so) and the preset is not reloaded.
    tree->writeKeepingStamp(workshop, "<Composition><unclosed></Composition>");
    const int draws = w->draws;
    w->tick();
    QVERIFY(fake->messages.isEmpty());
    QCOMPARE(w->draws, draws);
    QCOMPARE(w->strLastCompName, QStringLiteral("Workshop"));
    QCOMPARE(w->GuiLabelBottomInfo()->text(), QStringLiteral("COMP: Workshop > MAP: 2 Faces"));
    // The timer is still running after the idle tick.
    QVERIFY(w->watching());
}

QTEST_MAIN(TestWatcherSamples)
#include "tst_watcher_samples.moc"
