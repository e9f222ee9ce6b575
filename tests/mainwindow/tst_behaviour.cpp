/*
 * Drives the main window through its handlers against a fake platform and checks the resulting
 * state. That state covers the preferences read on opening and written on each change, the redraw
 * count, the export check mark, the Timer1 watcher, file dialogs, exit requests and the
 * shared-instance lookup. Each test builds a Fixture, which points the fake at a fresh temporary
 * documents folder, seeds the stored preferences, creates the window and stops Timer1 so no
 * periodic tick changes state between calls. Data-driven tests pair a _data function that fills a
 * row table with a body that fetches each row's columns by name.
 */
#include "FakePlatform.h"

#include "mainwindow/EdgemarkTool.h"
#include "platform/Screens.h"
#include "platform/SharedInstances.h"
#include "slices/OutlineDrawing.h"
#include "widgets/Canvas.h"
#include "widgets/CustomcButtonX.h"
#include "widgets/TextField.h"

#include <QtTest>
#include <QtWidgets>
#include <limits>

using namespace edgemark;
using namespace edgemark::test;

namespace {

// Counts the redraws instead of drawing; the watcher stays still.
class Window : public EdgemarkTool {
public:
    // Incremented by the overridden cmdDrawSlices, so each test counts how many handler calls
    // asked for a redraw; opening alone leaves it at 0.
    int redraws = 0;
    // Replaces drawing entirely, so no canvas output is produced during these tests.
    void cmdDrawSlices() override { ++redraws; }
};

// Member order matters: documents and fake are constructed before window, so the window's
// constructor already sees the temporary folder and the seeded preferences, and the window is
// destroyed before either of them.
struct Fixture {
    QTemporaryDir documents;
    FakePlatform fake;
    std::unique_ptr<Window> window;

    // An empty map is the default, which the restoresSettings rows treat as a first run.
    explicit Fixture(const QMap<QString, QString> &stored = {})
    {
        fake.documents = documents.path();
        fake.preferences = stored;
        // Created only after the fake is configured, since opening reads the stored preferences.
        window = std::make_unique<Window>();
        // Stopped right after construction, so its ticks never run during a test; importButton and
        // stateAfterOpening check that it otherwise runs.
        window->Timer1()->stop();
    }
    Window &w() { return *window; }
    // The export check mark as an export leaves it.
    void showCheckMark()
    {
        w().GuiLabelFileExists()->setVisible(true);
        w().btnShow()->setVisible(true);
    }
    // True only when both parts are hidden; every settings handler tested below is expected to
    // hide both.
    bool checkMarkHidden() { return w().GuiLabelFileExists()->isHidden() && w().btnShow()->isHidden(); }
    // Joins the captions of the fill buttons in StateSelected, in index order. One selection
    // yields "DISABLE" or "ENABLE", none yields an empty string, and both would yield
    // "DISABLE,ENABLE".
    QString selectedFillButton()
    {
        QStringList selected;
        for (qint64 index : {0, 1}) {
            if (w().btnEnableFill(index)->State == CustomcButtonX::StateSelected)
                selected << w().btnEnableFill(index)->Caption();
        }
        return selected.join(QLatin1Char(','));
    }
};

using Stored = QMap<QString, QString>;

// Limits used by rows that check parsing and stepping at the edges of qint64.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

} // namespace

// QtTest runs each private slot as a test function and calls a matching _data slot first to build
// its rows.
class BehaviourTest : public QObject {
    Q_OBJECT
private slots:
    void centring_data();
    void centring();
    void openedWindowIsCentred();
    void restoresSettings_data();
    void restoresSettings();
    void stepper_data();
    void stepper();
    void fillToggle_data();
    void fillToggle();
    void sizeFieldsTakeBothNumbers_data();
    void sizeFieldsTakeBothNumbers();
    void userEditsInTheFields();
    void tabIntoAFieldSelectsNothing();
    void importButton();
    void locateAndExport();
    void quitting();
    void sharedWindow();
    void logo();
};

// Rows give screen and window heights and the expected top. For example, (900 - 720) / 2 = 90;
// (901 - 720) / 2 = 90.5 gives 90; (715 - 720) / 2 = -2.5 gives -2. So centredTop is expected to
// truncate toward zero, not floor.
void BehaviourTest::centring_data()
{
    QTest::addColumn<double>("screen");
    QTest::addColumn<double>("window");
    QTest::addColumn<qint64>("top");
    QTest::newRow("900 / 720") << 900.0 << 720.0 << qint64(90);
    QTest::newRow("901 / 720 drops the half") << 901.0 << 720.0 << qint64(90);
    QTest::newRow("715 / 720 toward zero") << 715.0 << 720.0 << qint64(-2);
    QTest::newRow("1080 / 720") << 1080.0 << 720.0 << qint64(180);
}

void BehaviourTest::centring()
{
    QFETCH(double, screen);
    QFETCH(double, window);
    QFETCH(qint64, top);
    QCOMPARE(centredTop(screen, window), top);
}

void BehaviourTest::openedWindowIsCentred()
{
    Fixture f;
    // The Fixture never calls show, so this wait passes only if the window shows itself on
    // construction.
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    const int screen = *mainScreenHeight();
    QCOMPARE(f.w().content()->height(), 720);
    // The expected top is computed from the content height of 720, not from the outer frame
    // height.
    QCOMPARE(qint64(f.w().y()), centredTop(screen, 720));
}

// Absent keys give line width 10 and fill 0. Text is read as a number truncated toward zero
// ("12.9" gives 12, "-3.7" gives -3). Non-numeric or empty text gives 0, overflow clamps to kMax,
// and no range check applies (250 and -5 are kept). Fill "1.9" reads as 1 and selects ENABLE; fill
// 2 is kept as 2, but only 1 selects ENABLE, so DISABLE shows.
void BehaviourTest::restoresSettings_data()
{
    QTest::addColumn<Stored>("stored");
    QTest::addColumn<qint64>("lineWidth");
    QTest::addColumn<qint64>("fill");
    QTest::addColumn<QString>("selected");
    const QString lw = QStringLiteral("intLineWidth");
    const QString fs = QStringLiteral("intFillState");
    QTest::newRow("first run") << Stored{} << qint64(10) << qint64(0) << "DISABLE";
    QTest::newRow("25 and filled") << Stored{{lw, "25"}, {fs, "1"}} << qint64(25) << qint64(1) << "ENABLE";
    QTest::newRow("only the fill mode") << Stored{{fs, "1"}} << qint64(10) << qint64(1) << "ENABLE";
    QTest::newRow("0") << Stored{{lw, "0"}} << qint64(0) << qint64(0) << "DISABLE";
    QTest::newRow("250, no range test") << Stored{{lw, "250"}} << qint64(250) << qint64(0) << "DISABLE";
    QTest::newRow("-5") << Stored{{lw, "-5"}} << qint64(-5) << qint64(0) << "DISABLE";
    QTest::newRow("12.9 truncates") << Stored{{lw, "12.9"}} << qint64(12) << qint64(0) << "DISABLE";
    QTest::newRow("-3.7 toward zero") << Stored{{lw, "-3.7"}} << qint64(-3) << qint64(0) << "DISABLE";
    QTest::newRow("abc") << Stored{{lw, "abc"}} << qint64(0) << qint64(0) << "DISABLE";
    QTest::newRow("empty text") << Stored{{lw, ""}} << qint64(0) << qint64(0) << "DISABLE";
    QTest::newRow("beyond 64 bits clamps") << Stored{{lw, "99999999999999999999"}} << kMax << qint64(0) << "DISABLE";
    QTest::newRow("fill 1.9 is 1") << Stored{{fs, "1.9"}} << qint64(10) << qint64(1) << "ENABLE";
    QTest::newRow("fill 2 is outlined") << Stored{{fs, "2"}} << qint64(10) << qint64(2) << "DISABLE";
}

void BehaviourTest::restoresSettings()
{
    QFETCH(Stored, stored);
    QFETCH(qint64, lineWidth);
    QFETCH(qint64, fill);
    QFETCH(QString, selected);
    Fixture f(stored);
    QCOMPARE(f.w().intLineWidth, lineWidth);
    // The label shows the width exactly as QString::number formats it, so clamped or negative
    // values appear unchanged.
    QCOMPARE(f.w().GuiLabelLineWidth()->text(), QString::number(lineWidth));
    QCOMPARE(f.w().intEnableFill, fill);
    QCOMPARE(f.selectedFillButton(), selected);
    // outlineSettingsOf is expected to fill only when intEnableFill is exactly 1, so a stored 2
    // draws outlines.
    QCOMPARE(outlineSettingsOf(f.w()).fill, fill == 1);
    QCOMPARE(f.w().redraws, 0); // opening draws nothing
    QCOMPARE(f.fake.preferences, stored); // and writes nothing
}

// member picks btnLineWidth(1) (minus) or btnLineWidth(2) (plus). Below the range 1..100, minus
// jumps to 1 but plus only adds one (-5 gives -4, kMin gives kMin + 1). Above the range, plus
// jumps to 100 without overflowing at kMax, but minus only subtracts one (250 gives 249). At the
// bounds, 100 + and 1 - leave the value unchanged.
void BehaviourTest::stepper_data()
{
    QTest::addColumn<qint64>("before");
    QTest::addColumn<qint64>("member");
    QTest::addColumn<qint64>("after");
    const qint64 minus = 1;
    const qint64 plus = 2;
    QTest::newRow("10 +") << qint64(10) << plus << qint64(11);
    QTest::newRow("10 -") << qint64(10) << minus << qint64(9);
    QTest::newRow("100 + stays") << qint64(100) << plus << qint64(100);
    QTest::newRow("1 - stays") << qint64(1) << minus << qint64(1);
    QTest::newRow("0 +") << qint64(0) << plus << qint64(1);
    QTest::newRow("0 -") << qint64(0) << minus << qint64(1);
    QTest::newRow("-5 +") << qint64(-5) << plus << qint64(-4);
    QTest::newRow("-5 -") << qint64(-5) << minus << qint64(1);
    QTest::newRow("250 +") << qint64(250) << plus << qint64(100);
    QTest::newRow("250 -") << qint64(250) << minus << qint64(249);
    QTest::newRow("INT64_MAX +") << kMax << plus << qint64(100);
    QTest::newRow("INT64_MIN +") << kMin << plus << kMin + 1;
    QTest::newRow("INT64_MIN -") << kMin << minus << qint64(1);
}

void BehaviourTest::stepper()
{
    QFETCH(qint64, before);
    QFETCH(qint64, member);
    QFETCH(qint64, after);
    Fixture f;
    // Set directly, bypassing the stored preferences, so the value stored afterwards can only come
    // from the handler.
    f.w().intLineWidth = before;
    // Shown first so the final check proves the handler hid it.
    f.showCheckMark();
    CustomcButtonX *button = f.w().btnLineWidth(member);
    // The handler is expected to leave the button in whatever state it had before the release.
    const qint64 stateBefore = button->State;
    // Calls the mouse-up handler directly with zero coordinates instead of simulating a click.
    f.w().btnLineWidth_MouseUp(button, 0, 0);
    QCOMPARE(f.w().intLineWidth, after);
    QCOMPARE(f.w().GuiLabelLineWidth()->text(), QString::number(after));
    // Each step stores the new width as decimal text under intLineWidth.
    QCOMPARE(f.fake.preferences.value(QStringLiteral("intLineWidth")), QString::number(after));
    // Exactly one redraw per step, even in the rows where the value does not change.
    QCOMPARE(f.w().redraws, 1);
    QVERIFY(f.checkMarkHidden());
    QCOMPARE(button->State, stateBefore);
}

// before is the stored fill state and clicked is the index of the released fill button.
// Re-clicking the selected button still sets and stores it, and a stored 2 is replaced by the
// clicked index.
void BehaviourTest::fillToggle_data()
{
    QTest::addColumn<qint64>("before");
    QTest::addColumn<qint64>("clicked");
    QTest::addColumn<QString>("selected");
    QTest::newRow("outlined, ENABLE") << qint64(0) << qint64(1) << "ENABLE";
    QTest::newRow("outlined, DISABLE again") << qint64(0) << qint64(0) << "DISABLE";
    QTest::newRow("filled, DISABLE") << qint64(1) << qint64(0) << "DISABLE";
    QTest::newRow("filled, ENABLE again") << qint64(1) << qint64(1) << "ENABLE";
    QTest::newRow("stored 2, ENABLE") << qint64(2) << qint64(1) << "ENABLE";
}

void BehaviourTest::fillToggle()
{
    QFETCH(qint64, before);
    QFETCH(qint64, clicked);
    QFETCH(QString, selected);
    Fixture f({{QStringLiteral("intFillState"), QString::number(before)}});
    f.showCheckMark();
    f.w().btnEnableFill_MouseUp(f.w().btnEnableFill(clicked), 0, 0);
    QCOMPARE(f.w().intEnableFill, clicked);
    QCOMPARE(f.selectedFillButton(), selected);
    // 1 - clicked is the other button of the pair, which must be back in StateNormal.
    QCOMPARE(f.w().btnEnableFill(1 - clicked)->State, CustomcButtonX::StateNormal);
    QCOMPARE(f.fake.preferences.value(QStringLiteral("intFillState")), QString::number(clicked));
    QCOMPARE(f.w().redraws, 1);
    QVERIFY(f.checkMarkHidden());
}

// Both fields are parsed whichever one changes. The leading number is taken and any fraction
// truncated toward zero ("-0.9" gives 0). Trailing text is ignored ("800px" gives 800). No number
// gives 0, and values beyond 64 bits clamp to kMax or kMin.
void BehaviourTest::sizeFieldsTakeBothNumbers_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<qint64>("intWidth");
    QTest::addColumn<qint64>("intHeight");
    QTest::newRow("whole") << "1920" << "1080" << qint64(1920) << qint64(1080);
    QTest::newRow("fractions drop") << "12.7" << "7.99" << qint64(12) << qint64(7);
    QTest::newRow("toward zero") << "-0.9" << "-3.9" << qint64(0) << qint64(-3);
    QTest::newRow("negative kept") << "-5" << "0" << qint64(-5) << qint64(0);
    QTest::newRow("trailing text") << "800px" << "abc" << qint64(800) << qint64(0);
    QTest::newRow("empty") << "" << "600" << qint64(0) << qint64(600);
    QTest::newRow("beyond 64 bits") << "99999999999999999999" << "-99999999999999999999" << kMax << kMin;
}

void BehaviourTest::sizeFieldsTakeBothNumbers()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(qint64, intWidth);
    QFETCH(qint64, intHeight);
    // Runs each row twice, once through each field's selection-change handler, with a fresh
    // Fixture per pass so counts and state start from zero.
    for (const bool fromHeight : {false, true}) {
        Fixture f;
        f.showCheckMark();
        f.w().guiTextCompWIdth()->setText(width);
        f.w().guiTextCompHeight()->setText(height);
        // The handlers take a TextField, so the QLineEdit accessor result is cast down; a field of
        // another class would give null here.
        auto *field = qobject_cast<TextField *>(fromHeight ? f.w().guiTextCompHeight() : f.w().guiTextCompWIdth());
        if (fromHeight)
            f.w().guiTextCompHeight_SelChange(field);
        else
            f.w().guiTextCompWIdth_SelChange(field);
        QCOMPARE(f.w().intWidth, intWidth);
        QCOMPARE(f.w().intHeight, intHeight);
        QCOMPARE(f.w().redraws, 1);
        QVERIFY(f.checkMarkHidden());
        // The texts stay as typed.
        QCOMPARE(f.w().guiTextCompWIdth()->text(), width);
    }
}

void BehaviourTest::userEditsInTheFields()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.w().activateWindow();
    QLineEdit *width = f.w().guiTextCompWIdth();
    QLineEdit *height = f.w().guiTextCompHeight();

    // What the watcher writes into the fields runs no handler.
    width->setText(QStringLiteral("12.7"));
    height->setText(QStringLiteral("4"));
    // setText alone neither redraws nor parses, so intWidth keeps its opening 0.
    QCOMPARE(f.w().redraws, 0);
    QCOMPARE(f.w().intWidth, 0);

    // Typing into the height field takes the width field's number too.
    height->setFocus();
    // End puts the caret after "4", so typing 0 makes "40"; the height handler then also re-reads
    // the width text "12.7" as 12.
    QTest::keyClick(height, Qt::Key_End);
    QTest::keyClick(height, Qt::Key_0);
    QCOMPARE(f.w().intWidth, 12);
    QCOMPARE(f.w().intHeight, 40);
    const int afterTyping = f.w().redraws;
    // The exact count depends on how many change notifications one keystroke produces, so later
    // checks count relative to afterTyping.
    QVERIFY(afterTyping >= 1);

    // A click that only moves the caret redraws once, with the same numbers.
    width->setFocus();
    // The caret is moved to the end first so the click at x = 2 really moves it; that move must
    // cost exactly one redraw.
    width->setCursorPosition(width->text().size());
    QTest::mouseClick(width, Qt::LeftButton, {}, QPoint(2, width->height() / 2));
    QCOMPARE(f.w().redraws, afterTyping + 1);
    QCOMPARE(f.w().intWidth, 12);

    // The target field only hides the check mark; nothing stores its text.
    f.showCheckMark();
    QLineEdit *target = f.w().guiTextTargetFile();
    target->setFocus();
    QTest::keyClick(target, Qt::Key_X);
    QVERIFY(f.checkMarkHidden());
    // Typing into the target field adds no redraw.
    QCOMPARE(f.w().redraws, afterTyping + 1);
    // Nothing was stored during the whole test, so neither the size fields nor the target field
    // write preferences.
    QVERIFY(f.fake.preferences.isEmpty());
}

// Tab from the width field must focus the height field with no text selected and the caret at 0,
// unlike a plain QLineEdit, which selects all its text on tab focus.
void BehaviourTest::tabIntoAFieldSelectsNothing()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.w().activateWindow();
    QLineEdit *width = f.w().guiTextCompWIdth();
    QLineEdit *height = f.w().guiTextCompHeight();
    width->setText(QStringLiteral("1920"));
    height->setText(QStringLiteral("1080"));
    width->setFocus();
    QTest::keyClick(width, Qt::Key_Tab);
    QVERIFY(height->hasFocus());
    QVERIFY(!height->hasSelectedText());
    QCOMPARE(height->cursorPosition(), 0);
}

void BehaviourTest::importButton()
{
    Fixture f;
    // An empty file in the temporary documents folder; only its existence matters for the import.
    const QString preset = f.documents.filePath(QStringLiteral("Show.xml"));
    QFile file(preset);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    // Cancelled before any import: nothing chosen, the watcher runs again.
    f.w().btnQuit_MouseUp(f.w().btnQuit(), 0, 0);
    QCOMPARE(f.w().customFile, std::nullopt);
    QVERIFY(f.w().Timer1()->isActive());

    // Answers for the next three dialogs, in order: the preset, a cancel given as an empty string,
    // and a path that was never created.
    f.fake.fileChoices = {preset, QString(), f.documents.filePath(QStringLiteral("gone.xml"))};
    f.w().btnQuit_MouseUp(f.w().btnQuit(), 0, 0);
    QCOMPARE(f.w().customFile, std::optional<QString>(preset));
    // A cancel and a file that is not there keep the import; a stopped watcher runs again.
    for (int i = 0; i < 2; ++i) {
        f.w().Timer1()->stop();
        f.w().btnQuit_MouseUp(f.w().btnQuit(), 0, 0);
        QCOMPARE(f.w().customFile, std::optional<QString>(preset));
        QVERIFY(f.w().Timer1()->isActive());
    }
    // One dialog per mouse-up: the first cancel, the import and the two loop passes.
    QCOMPARE(f.fake.fileDialogsShown, 4);
}

void BehaviourTest::locateAndExport()
{
    Fixture f;
    // Preset name, target file name and size are set directly, without going through the fields'
    // handlers.
    f.w().strPresetName = QStringLiteral("Stage");
    f.w().guiTextTargetFile()->setText(QStringLiteral("Stage-outline.png"));
    f.w().intWidth = 40;
    f.w().intHeight = 30;
    // The export writes into this fixed subfolder under the fake documents folder.
    const QString outlines = f.fake.documents + QStringLiteral("/Resolume Arena 6/Outlines");
    const QString target = outlines + QStringLiteral("/Stage-outline.png");

    // EXPORT twice writes twice.
    f.w().btnExport_MouseUp(f.w().btnExport(), 0, 0);
    // Removing the first export shows that the second call writes again rather than stopping at an
    // existing file.
    QVERIFY(QFile::remove(target));
    f.w().btnExport_MouseUp(f.w().btnExport(), 0, 0);
    QVERIFY(QFile::exists(target));
    QCOMPARE(f.w().GuiLabelBottomInfoRight()->text(), QStringLiteral("OUTLINE EXPORTED"));

    // LOCATE opens the folder, not the file; nothing once the folder is gone.
    f.w().btnShow_MouseUp(f.w().btnShow(), 0, 0);
    // The fake records the folder path once, not the exported file.
    QCOMPARE(f.fake.openedFolders, QStringList{outlines});
    QVERIFY(QDir(outlines).removeRecursively());
    f.w().btnShow_MouseUp(f.w().btnShow(), 0, 0);
    // After the folder is removed, LOCATE opens nothing and shows no message.
    QCOMPARE(f.fake.openedFolders.size(), 1);
    QCOMPARE(f.fake.messages, QStringList());
}

// _mnuQuit_Action returns false and requests exit status 0. runMenuHandler does the same for
// "mnuQuit" only and returns false for unknown names without exiting. Closing the window also
// exits with 0.
void BehaviourTest::quitting()
{
    Fixture f;
    QVERIFY(!f.w()._mnuQuit_Action());
    QCOMPARE(f.fake.exitStatuses, QList<int>{0});
    QVERIFY(!f.w().runMenuHandler(QStringLiteral("mnuQuit")));
    QCOMPARE(f.fake.exitStatuses, (QList<int>{0, 0}));
    QVERIFY(!f.w().runMenuHandler(QStringLiteral("mnuOther")));
    QCOMPARE(f.fake.exitStatuses.size(), 2);
    f.w().close();
    QCOMPARE(f.fake.exitStatuses, (QList<int>{0, 0, 0}));
}

void BehaviourTest::sharedWindow()
{
    // Set up before the first shared() call, because that call builds the window, which reads the
    // preferences.
    FakePlatform fake;
    QTemporaryDir documents;
    fake.documents = documents.path();
    fake.preferences.insert(QStringLiteral("intLineWidth"), QStringLiteral("7"));
    {
        // Scopes the shared window: while this object lives, shared() returns one window, built
        // and opened once; after it is destroyed, shared() throws.
        SharedInstances shared;
        EdgemarkTool *first = EdgemarkTool::shared();
        // shared() is expected to show the window it builds.
        QVERIFY(!first->isHidden());
        QCOMPARE(first->intLineWidth, 7);
        first->strArenaVer = QStringLiteral("Arena");
        first->intLineWidth = 3;
        EdgemarkTool *second = EdgemarkTool::shared();
        QCOMPARE(second, first);
        QCOMPARE(second->strArenaVer, QStringLiteral("Arena"));
        // The value 3 surviving shows the second call reused the window without reopening it and
        // re-reading the stored 7.
        QCOMPARE(second->intLineWidth, 3); // no second open event
    }
    // A new owner builds a new window; without one there is none to get.
    QVERIFY_THROWS_EXCEPTION(EdgemarkError, EdgemarkTool::shared());
}

void BehaviourTest::logo()
{
    Fixture f;
    // The logo canvas's backdrop is expected at 208 x 32 with an alpha channel, and loading it
    // must write nothing to the log.
    const QImage logo = f.w().canvasLogo()->Backdrop();
    QCOMPARE(logo.size(), QSize(208, 32));
    QVERIFY(logo.hasAlphaChannel());
    QCOMPARE(f.fake.logLines, QStringList());
}

// QTEST_MAIN supplies main, creating the application object the widgets need and running every
// private slot.
QTEST_MAIN(BehaviourTest)
#include "tst_behaviour.moc"
