/*
 * Tests start-up. It checks which Documents subfolders make App::Event_Open show the main window,
 * the Arena chooser, or a not-found message followed by exit. It also covers the chooser's fixed
 * layout and centring, choosing by pressing and releasing on a tile, quitting when the chooser
 * closes, how a failing main window is reported, and the shared menu bar. Most cases give a
 * FakePlatform a temporary Documents folder and set up a SharedInstances of their own. They then
 * check the windows found through it and the messages, log lines and exit statuses the fake
 * records.
 */
#include "FakePlatform.h"

#include "app/App.h"
#include "app/ArenaSelector.h"
#include "app/MainMenuBar.h"
#include "mainwindow/EdgemarkTool.h"
#include "platform/Screens.h"
#include "platform/SharedInstances.h"
#include "widgets/Canvas.h"

#include <QtTest>
#include <QtWidgets>

using namespace edgemark;
using namespace edgemark::test;

namespace {
// The only message expected when no Arena folder counts; that outcome also expects exit status 0.
const QString kNotFound = QStringLiteral("Resolume not found! - Closing Application...");

// A Documents folder of the test's own; the application's shared instances for one case.
struct StartUp {
    // Declared first so it is destroyed last, after the fake that points at its path.
    QTemporaryDir temp;
    FakePlatform fake;
    SharedInstances shared;

    StartUp() { fake.documents = temp.path(); }

    void folder(const QString &name) { QVERIFY(QDir(temp.path()).mkpath(name)); }
    void file(const QString &name)
    {
        QFile f(temp.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Makes name a link to target inside the directory; target need not exist, which the dangling
    // case relies on.
    void link(const QString &name, const QString &target)
    {
        QVERIFY(QFile::link(temp.filePath(target), temp.filePath(name)));
    }
    // Null unless a main window exists in the current shared instances; the checks below rely on
    // that to tell outcomes apart.
    EdgemarkTool *mainWindow() const { return SharedInstances::current().existing<EdgemarkTool>(); }
    ArenaSelector *selector() const { return SharedInstances::current().existing<ArenaSelector>(); }
};
} // namespace

class StartUpTest : public QObject {
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
    void selectorDesign();
    void selectorCentring_data();
    void selectorCentring();
    void tileChooses_data();
    void tileChooses();
    void closingTheSelectorQuits();
    void failingStartUpQuitsWithAReport();
    void menuBarOutlivesAFailedWindow();
    void menuBar();
};

void StartUpTest::choice_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("outcome"); // "main" with a tag, "selector", "message"
    QTest::addColumn<QString>("tag");
    QTest::newRow("neither") << "" << "message" << "";
    QTest::newRow("only Arena 6") << "6" << "main" << "Arena 6";
    // Arena 7's folder is plain "Resolume Arena" and its tag is "Arena", as the set-up loop below
    // builds it.
    QTest::newRow("only Arena 7") << "7" << "main" << "Arena";
    QTest::newRow("both") << "6,7" << "selector" << "";
    // A plain file named like the folder still counts, and so does a link to a folder; a dangling
    // link does not.
    QTest::newRow("a plain file named like Arena 6") << "file 6" << "main" << "Arena 6";
    QTest::newRow("a link to a folder named like Arena 7") << "link 7" << "main" << "Arena";
    QTest::newRow("a dangling link") << "dangling 6" << "message" << "";
    // Only the exact names count: a folder literally called "Resolume Arena 7" chooses nothing.
    QTest::newRow("other names do not count") << "Resolume Arena 7" << "message" << "";
}

void StartUpTest::choice()
{
    QFETCH(QString, setUp);
    QFETCH(QString, outcome);
    QFETCH(QString, tag);
    StartUp s;
    // Each comma-separated item makes one entry in the temporary Documents folder; an item not
    // matched below becomes a folder of that very name.
    for (const QString &item : setUp.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (item == "6")
            s.folder(QStringLiteral("Resolume Arena 6"));
        else if (item == "7")
            s.folder(QStringLiteral("Resolume Arena"));
        else if (item == "file 6")
            s.file(QStringLiteral("Resolume Arena 6"));
        else if (item == "link 7") {
            s.folder(QStringLiteral("Arena files"));
            s.link(QStringLiteral("Resolume Arena"), QStringLiteral("Arena files"));
        } else if (item == "dangling 6")
            s.link(QStringLiteral("Resolume Arena 6"), QStringLiteral("nowhere"));
        else
            s.folder(item);
    }
    // Runs start-up against the prepared folder; the outcome is then read back from the shared
    // instances and the fake.
    App::Event_Open();

    if (outcome == "main") {
        QVERIFY(s.mainWindow());
        QVERIFY(!s.mainWindow()->isHidden());
        QCOMPARE(s.mainWindow()->strArenaVer, tag);
        QVERIFY(!s.selector());
        // Showing a window requests no exit.
        QCOMPARE(s.fake.exitStatuses, QList<int>());
    } else if (outcome == "selector") {
        QVERIFY(s.selector());
        QVERIFY(!s.selector()->isHidden());
        QVERIFY(!s.mainWindow());
        QCOMPARE(s.fake.exitStatuses, QList<int>());
    } else {
        QVERIFY(!s.mainWindow());
        QVERIFY(!s.selector());
        QCOMPARE(s.fake.messages, QStringList{kNotFound});
        QCOMPARE(s.fake.exitStatuses, QList<int>{0});
    }
    // Every outcome but the not-found one shows no message at all.
    if (outcome != "message")
        QCOMPARE(s.fake.messages, QStringList());
}

void StartUpTest::selectorDesign()
{
    StartUp s;
    ArenaSelector *selector = ArenaSelector::shared();
    // shared() makes the chooser once and returns the same instance after that.
    QCOMPARE(ArenaSelector::shared(), selector);
    QCOMPARE(selector->windowTitle(), QStringLiteral("Resolume Arena Edgemark"));
    QCOMPARE(selector->size(), QSize(600, 400));
    QCOMPARE(selector->minimumSize(), QSize(600, 400));
    QCOMPARE(selector->maximumSize(), QSize(600, 400));
    const Qt::WindowFlags flags = selector->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    // Only the close button: the minimise, maximise and full-screen hints are all off, in keeping
    // with the fixed 600×400 size.
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint)));
    QCOMPARE(selector->palette().color(QPalette::Window), QColor(65, 66, 69));

    struct Label {
        qint64 index;
        QString text;
        int pixels;
        QWidget *parent;
        QRect rect; // window coordinates
    };
    // lblDecor indices: 0 is the heading on the window, 2 the Arena 6 caption inside the left
    // tile, 1 the Arena 7 caption inside the right tile.
    const QList<Label> labels = {
        {0, QStringLiteral("WHAT'S YOUR MOOD TODAY?"), 30, selector, {44, 75, 512, 69}},
        {2, QStringLiteral("ARENA 6"), 15, selector->btnArena6(), {181, 284, 70, 20}},
        {1, QStringLiteral("ARENA 7"), 15, selector->btnArena7(), {360, 284, 70, 20}},
    };
    for (const Label &l : labels) {
        QLabel *label = selector->lblDecor(l.index);
        QCOMPARE(label->text(), l.text);
        QCOMPARE(label->font().pixelSize(), l.pixels);
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QCOMPARE(label->parentWidget(), l.parent);
        // Compared in window coordinates: the ARENA 6 caption sits 39, 119 into the tile at 142,
        // 165, so its rect starts at 181, 284; the right one likewise at 321 + 39 = 360.
        QCOMPARE(QRect(label->mapTo(selector, QPoint(0, 0)), label->size()), l.rect);
    }
    QCOMPARE(selector->btnArena6()->geometry(), QRect(142, 165, 143, 143));
    QCOMPARE(selector->btnArena7()->geometry(), QRect(321, 165, 143, 143));
    QCOMPARE(selector->canvasArena6()->parentWidget(), selector->btnArena6());
    QCOMPARE(selector->canvasArena6()->geometry(), QRect(22, 17, 100, 100));
    QCOMPARE(selector->canvasArena7()->geometry(), QRect(23, 17, 100, 100));
    QCOMPARE(selector->canvasArena6()->Backdrop().size(), QSize(100, 100));
    QCOMPARE(selector->canvasArena7()->Backdrop().size(), QSize(100, 100));
    QVERIFY(selector->btnArena6()->Backdrop().isNull()); // the tiles draw nothing
    QCOMPARE(s.fake.logLines, QStringList());
}

void StartUpTest::selectorCentring_data()
{
    QTest::addColumn<double>("screen");
    QTest::addColumn<qint64>("top");
    // centredTop halves the leftover height and truncates toward zero: (1080 − 400) / 2 = 340, and
    // (875 − 400) / 2 = 237.5 gives 237.
    QTest::newRow("1080") << 1080.0 << qint64(340);
    QTest::newRow("875") << 875.0 << qint64(237);
    // A screen shorter than the window gives a negative offset, not clamped to 0: (399 − 400) / 2
    // = −0.5 gives 0, and (301 − 400) / 2 = −49.5 gives −49.
    QTest::newRow("399") << 399.0 << qint64(0);
    QTest::newRow("301") << 301.0 << qint64(-49);
}

void StartUpTest::selectorCentring()
{
    QFETCH(double, screen);
    QFETCH(qint64, top);
    QCOMPARE(centredTop(screen, 400), top);
}

void StartUpTest::tileChooses_data()
{
    QTest::addColumn<bool>("left");
    QTest::addColumn<QString>("pressOn");     // the tile, its label or its logo
    QTest::addColumn<bool>("releaseOutside");
    QTest::addColumn<QString>("tag");
    QTest::newRow("left tile") << true << "tile" << false << "Arena 6";
    QTest::newRow("right tile") << false << "tile" << false << "Arena";
    QTest::newRow("released outside the tile") << false << "tile" << true << "Arena";
    QTest::newRow("pressed on the label") << true << "label" << false << "Arena 6";
    QTest::newRow("pressed on the logo") << false << "logo" << true << "Arena";
}

void StartUpTest::tileChooses()
{
    QFETCH(bool, left);
    QFETCH(QString, pressOn);
    QFETCH(bool, releaseOutside);
    QFETCH(QString, tag);
    StartUp s;
    ArenaSelector *selector = ArenaSelector::shared();
    QVERIFY(QTest::qWaitForWindowExposed(selector));
    Canvas *tile = left ? selector->btnArena6() : selector->btnArena7();
    QWidget *target = tile;
    if (pressOn == "label")
        target = selector->lblDecor(left ? 2 : 1);
    else if (pressOn == "logo")
        target = left ? selector->canvasArena6() : selector->canvasArena7();
    // The centre of the pressed widget, in that widget's own coordinates.
    const QPoint at(target->width() / 2, target->height() / 2);
    QTest::mousePress(target, Qt::LeftButton, {}, at);
    QVERIFY(!s.mainWindow()); // a press alone chooses nothing
    // Qt delivers the release to the widget that took the press, wherever the pointer is.
    const QPoint outside = target->mapFrom(selector, QPoint(5, 5));
    QTest::mouseRelease(target, Qt::LeftButton, {}, releaseOutside ? outside : at);

    // The release alone builds the main window with the tile's tag and hides the chooser, without
    // requesting an exit.
    QVERIFY(s.mainWindow());
    QCOMPARE(s.mainWindow()->strArenaVer, tag);
    QVERIFY(!s.mainWindow()->isHidden());
    QVERIFY(selector->isHidden());
    QCOMPARE(s.fake.exitStatuses, QList<int>());
}

void StartUpTest::closingTheSelectorQuits()
{
    StartUp s;
    ArenaSelector *selector = ArenaSelector::shared();
    // Event_CancelClose returning false lets the close go ahead; closing then requests exit status
    // 0 and builds no main window.
    QVERIFY(!selector->Event_CancelClose(true));
    QVERIFY(selector->close());
    QCOMPARE(s.fake.exitStatuses, QList<int>{0});
    QVERIFY(!s.mainWindow());
}

void StartUpTest::failingStartUpQuitsWithAReport()
{
    // The main window cannot be built: its open event fails.
    class BrokenStore : public FakePlatform {
    public:
        // Every preference read throws, so the main window's open event fails each time a window
        // is built.
        std::optional<QString> readPreference(const QString &) override
        {
            throw EdgemarkError(QStringLiteral("store unreadable"), QStringLiteral("test"));
        }
    };
    QTemporaryDir temp;
    BrokenStore fake;
    fake.documents = temp.path();
    // Only the Arena 7 folder exists, so start-up goes straight to the main window, whose open
    // event then fails.
    QVERIFY(QDir(temp.path()).mkpath(QStringLiteral("Resolume Arena")));
    SharedInstances shared;
    App::Event_Open();
    // The report names the routine, the error message and, after a carriage return, its reason;
    // start-up then exits with status 1 and keeps no main window.
    QCOMPARE(fake.logLines, QStringList{QStringLiteral("Routine: App.Event_Open Error: store unreadable\rReason: test")});
    QCOMPARE(fake.exitStatuses, QList<int>{1});
    QVERIFY(!shared.existing<EdgemarkTool>());

    // From a tile: reported, nothing chosen, the chooser stays for another try.
    fake.logLines.clear();
    fake.exitStatuses.clear();
    // Start-up made no chooser in this case, so shared() builds one here to try the tile path.
    ArenaSelector *selector = ArenaSelector::shared();
    QTest::mouseClick(selector->btnArena7(), Qt::LeftButton);
    QCOMPARE(fake.logLines.size(), 1);
    // From a tile, the report names the tile's MouseUp routine, no exit is requested and the
    // chooser is not hidden.
    QVERIFY(fake.logLines.first().startsWith(QStringLiteral("Routine: ArenaSelector.btnArena7_MouseUp Error: store unreadable")));
    QVERIFY(!shared.existing<EdgemarkTool>());
    QVERIFY(!selector->isHidden());
    QCOMPARE(fake.exitStatuses, QList<int>());
}

void StartUpTest::menuBarOutlivesAFailedWindow()
{
    // The first main window fails in its open event; the second is built.
    class StoreFailingOnce : public FakePlatform {
    public:
        // Only the first read throws; later reads fall through to the fake's own store.
        bool failed = false;
        std::optional<QString> readPreference(const QString &key) override
        {
            if (!failed) {
                failed = true;
                throw EdgemarkError(QStringLiteral("store unreadable"), QStringLiteral("test"));
            }
            return FakePlatform::readPreference(key);
        }
    };
    QTemporaryDir temp;
    StoreFailingOnce fake;
    fake.documents = temp.path();
    // Both folders exist, so start-up opens the chooser, and the first tile click builds the
    // failing window.
    QVERIFY(QDir(temp.path()).mkpath(QStringLiteral("Resolume Arena 6")));
    QVERIFY(QDir(temp.path()).mkpath(QStringLiteral("Resolume Arena")));
    SharedInstances shared;
    // QPointer turns null if the bar is deleted, so the later check shows that the bar survived
    // the failed window.
    const QPointer<MainMenuBar> bar = MainMenuBar::shared();
    App::Event_Open();
    ArenaSelector *selector = shared.existing<ArenaSelector>();
    QVERIFY(selector);

    QTest::mouseClick(selector->btnArena7(), Qt::LeftButton);
    QCOMPARE(fake.logLines.size(), 1);
    QVERIFY(!shared.existing<EdgemarkTool>());
    QVERIFY(bar);
    QCOMPARE(MainMenuBar::existing(), bar.data());

    QTest::mouseClick(selector->btnArena7(), Qt::LeftButton);
    EdgemarkTool *window = shared.existing<EdgemarkTool>();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The second window adopts the same bar as its menu widget, still holding only the File menu.
    QCOMPARE(window->menuWidget(), bar.data());
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->actions().size(), 1);
    QCOMPARE(bar->actions().first()->text(), QStringLiteral("&File"));
    QCOMPARE(window->content()->size(), QSize(900, 720));

    // Quit now exits with status 0 and logs nothing new; the one line is still the first failure's
    // report.
    bar->mnuQuit->trigger();
    QCOMPARE(fake.exitStatuses, QList<int>{0});
    QCOMPARE(fake.logLines.size(), 1);
}

void StartUpTest::menuBar()
{
    StartUp s;
    MainMenuBar *bar = MainMenuBar::shared();
    QCOMPARE(MainMenuBar::shared(), bar);
    const QList<QAction *> menus = bar->actions();
    QCOMPARE(menus.size(), 1);
    QCOMPARE(menus.first()->text(), QStringLiteral("&File"));
    QCOMPARE(bar->FileMenu->objectName(), QStringLiteral("FileMenu"));
    const QList<QAction *> items = bar->FileMenu->actions();
    QCOMPARE(items.size(), 1);
    // The File menu holds the Quit item and nothing else.
    QCOMPARE(items.first(), bar->mnuQuit);
    QCOMPARE(bar->mnuQuit->text(), QStringLiteral("Quit Edgemark"));
    QCOMPARE(bar->mnuQuit->objectName(), QStringLiteral("mnuQuit"));
    QVERIFY(bar->mnuQuit->shortcut().isEmpty());
    // With NoRole, Qt does not move the item into the application menu on macOS.
    QCOMPARE(bar->mnuQuit->menuRole(), QAction::NoRole);
    QVERIFY(bar->mnuQuit->isEnabled() && bar->mnuQuit->isVisible());

    // Before a main window exists the item does nothing.
    bar->mnuQuit->trigger();
    QCOMPARE(s.fake.exitStatuses, QList<int>());
    // Once shared() has built a main window, the same item requests exit status 0.
    EdgemarkTool *window = EdgemarkTool::shared();
    QCOMPARE(window->content()->size(), QSize(900, 720));
    bar->mnuQuit->trigger();
    QCOMPARE(s.fake.exitStatuses, QList<int>{0});
}

QTEST_MAIN(StartUpTest)
#include "tst_startup.moc"
