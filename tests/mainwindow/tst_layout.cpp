/*
 * Checks the built main window against its design. It covers each control's parent and rectangle
 * at several content sizes, the name-and-index control registry, stacking order, sampled colours,
 * label and field styling, caption fit, the opening state and which controls take focus.
 * placements() is the single table of expected geometry; controlsAtEverySize reads it for
 * rectangles, and laterSiblingsLieAbove uses it to look up controls by name. Fixture shows one
 * window at its design content size with Timer1 stopped. resizeContent changes the outer window by
 * the difference between the wanted and current content size, then waits until the content reaches
 * it.
 */
#include "FakePlatform.h"

#include "app/ArenaSelector.h"
#include "mainwindow/ControlArrays.h"
#include "mainwindow/ControlDesign.h"
#include "mainwindow/EdgemarkTool.h"
#include "slices/EnabledMark.h"
#include "slices/SliceList.h"
#include "widgets/Canvas.h"
#include "widgets/CustomcButtonX.h"
#include "widgets/Rectangle.h"
#include "widgets/TextField.h"
#include "widgets/TextStyle.h"

#include <QtTest>
#include <QtWidgets>
#include <functional>

using namespace edgemark;
using namespace edgemark::test;

namespace {

// A control's place in window coordinates.
QRect windowRect(const EdgemarkTool &window, const QWidget *control)
{
    // mapTo requires control to be a descendant of content(). The mapped origin plus the control's
    // own size gives a rectangle in content coordinates, the same frame placements() uses.
    return QRect(control->mapTo(window.content(), QPoint(0, 0)), control->size());
}

// name labels failure messages and is the lookup key in laterSiblingsLieAbove. control and parent
// fetch widgets from a live window, and rect computes the expected rectangle from the content
// width W and height H.
struct Placement {
    const char *name;
    std::function<QWidget *(EdgemarkTool &)> control;
    std::function<QWidget *(EdgemarkTool &)> parent; // nullptr: the content area
    std::function<QRect(int W, int H)> rect;
};

// Parent function for controls placed directly in the content area; it returns content() so it
// compares equal to parentWidget().
QWidget *window(EdgemarkTool &w)
{
    return w.content();
}

// Every control at a content size W × H, as the design's resize rules give it.
const QList<Placement> &placements()
{
    using W = EdgemarkTool;
    // Built once as a function-local static. Controls kept at the bottom offset from H, and
    // controls that stretch or follow the right edge use W. For example, at 900 x 720 btnShow sits
    // at x = 900 - 258 = 642, y = 720 - 88 = 632, and rectDecor(7) is 900 - 480 = 420 wide.
    static const QList<Placement> all = {
        {"rectDecor(8)", [](W &w) { return w.rectDecor(8); }, window, [](int W, int H) { return QRect(0, 41, W, H - 82); }},
        {"rectDecor(7)", [](W &w) { return w.rectDecor(7); }, [](W &w) { return w.rectDecor(8); }, [](int W, int H) { return QRect(291, H - 88, W - 480, 33); }},
        {"guiTextTargetFile", [](W &w) { return w.guiTextTargetFile(); }, [](W &w) { return w.rectDecor(7); }, [](int, int H) { return QRect(296, H - 81, 205, 22); }},
        {"btnShow", [](W &w) { return w.btnShow(); }, [](W &w) { return w.rectDecor(7); }, [](int W, int H) { return QRect(W - 258, H - 88, 69, 33); }},
        {"rectDecor(5)", [](W &w) { return w.rectDecor(5); }, [](W &w) { return w.rectDecor(8); }, [](int, int H) { return QRect(780, H - 159, 45, 33); }},
        {"GuiLabelLineWidth", [](W &w) { return w.GuiLabelLineWidth(); }, [](W &w) { return w.rectDecor(5); }, [](int, int H) { return QRect(789, H - 152, 27, 21); }},
        {"btnLineWidth(1)", [](W &w) { return w.btnLineWidth(1); }, [](W &w) { return w.rectDecor(8); }, [](int, int H) { return QRect(824, H - 159, 33, 33); }},
        {"rectDecor(1)", [](W &w) { return w.rectDecor(1); }, [](W &w) { return w.rectDecor(8); }, [](int, int H) { return QRect(677, H - 159, 104, 33); }},
        {"lblDecor(1)", [](W &w) { return w.lblDecor(1); }, [](W &w) { return w.rectDecor(1); }, [](int, int H) { return QRect(684, H - 152, 88, 21); }},
        {"btnLineWidth(2)", [](W &w) { return w.btnLineWidth(2); }, [](W &w) { return w.rectDecor(8); }, [](int, int H) { return QRect(856, H - 159, 33, 33); }},
        {"btnEnableFill(1)", [](W &w) { return w.btnEnableFill(1); }, [](W &w) { return w.rectDecor(8); }, [](int, int H) { return QRect(355, H - 159, 65, 33); }},
        {"btnEnableFill(0)", [](W &w) { return w.btnEnableFill(0); }, [](W &w) { return w.rectDecor(8); }, [](int, int H) { return QRect(291, H - 159, 65, 33); }},
        {"rectDecor(11)", [](W &w) { return w.rectDecor(11); }, [](W &w) { return w.rectDecor(8); }, [](int, int H) { return QRect(188, H - 159, 104, 33); }},
        {"lblDecor(2)", [](W &w) { return w.lblDecor(2); }, [](W &w) { return w.rectDecor(11); }, [](int, int H) { return QRect(195, H - 152, 88, 21); }},
        {"rectDecor(12)", [](W &w) { return w.rectDecor(12); }, [](W &w) { return w.rectDecor(8); }, [](int, int H) { return QRect(188, H - 120, 104, 33); }},
        {"lblDecor(3)", [](W &w) { return w.lblDecor(3); }, [](W &w) { return w.rectDecor(12); }, [](int, int H) { return QRect(195, H - 113, 88, 21); }},
        {"rectDecor(13)", [](W &w) { return w.rectDecor(13); }, [](W &w) { return w.rectDecor(8); }, [](int, int H) { return QRect(291, H - 120, 216, 33); }},
        {"guiTextCompWIdth", [](W &w) { return w.guiTextCompWIdth(); }, [](W &w) { return w.rectDecor(13); }, [](int, int H) { return QRect(302, H - 113, 100, 22); }},
        {"rectDecor(14)", [](W &w) { return w.rectDecor(14); }, [](W &w) { return w.rectDecor(8); }, [](int, int H) { return QRect(506, H - 120, 205, 33); }},
        {"guiTextCompHeight", [](W &w) { return w.guiTextCompHeight(); }, [](W &w) { return w.rectDecor(14); }, [](int, int H) { return QRect(517, H - 113, 100, 22); }},
        {"rectDecor(0)", [](W &w) { return w.rectDecor(0); }, window, [](int W, int) { return QRect(0, 0, W, 42); }},
        {"canvasLogo", [](W &w) { return w.canvasLogo(); }, [](W &w) { return w.rectDecor(0); }, [](int, int) { return QRect(3, 6, 210, 31); }},
        {"rectDecor(3)", [](W &w) { return w.rectDecor(3); }, window, [](int W, int H) { return QRect(188, 54, W - 199, H - 219); }},
        {"canvasPreview", [](W &w) { return w.canvasPreview(); }, [](W &w) { return w.rectDecor(3); }, [](int W, int H) { return QRect(197, 62, W - 216, H - 235); }},
        {"rectDecor(9)", [](W &w) { return w.rectDecor(9); }, window, [](int W, int H) { return QRect(0, H - 42, W, 42); }},
        {"GuiLabelBottomInfo", [](W &w) { return w.GuiLabelBottomInfo(); }, [](W &w) { return w.rectDecor(9); }, [](int, int H) { return QRect(11, H - 35, 378, 28); }},
        {"GuiLabelBottomInfoRight", [](W &w) { return w.GuiLabelBottomInfoRight(); }, [](W &w) { return w.rectDecor(9); }, [](int W, int H) { return QRect(371, H - 35, W - 415, 28); }},
        {"GuiLabelFileExists", [](W &w) { return w.GuiLabelFileExists(); }, [](W &w) { return w.rectDecor(9); }, [](int W, int H) { return QRect(W - 32, H - 37, 27, 31); }},
        {"btnExport", [](W &w) { return w.btnExport(); }, window, [](int W, int H) { return QRect(W - 184, H - 120, 173, 66); }},
        {"rectDecor(4)", [](W &w) { return w.rectDecor(4); }, window, [](int, int H) { return QRect(10, 54, 173, H - 220); }},
        {"XMLList", [](W &w) { return w.XMLList(); }, [](W &w) { return w.rectDecor(4); }, [](int, int H) { return QRect(12, 56, 170, H - 223); }},
        {"btnQuit", [](W &w) { return w.btnQuit(); }, window, [](int, int H) { return QRect(10, H - 120, 173, 66); }},
        {"rectDecor(2)", [](W &w) { return w.rectDecor(2); }, window, [](int, int H) { return QRect(188, H - 88, 104, 33); }},
        {"lblDecor(0)", [](W &w) { return w.lblDecor(0); }, [](W &w) { return w.rectDecor(2); }, [](int, int H) { return QRect(195, H - 81, 88, 21); }},
    };
    return all;
}

// A main window whose watcher stays still, shown at its design size.
struct Fixture {
    FakePlatform fake;
    // A plain member constructed after fake, so the window opens against the fake platform.
    EdgemarkTool window;
    Fixture()
    {
        window.Timer1()->stop();
        // The window is never shown explicitly, so this wait passes only if it shows itself. On
        // failure QVERIFY records it and returns from the constructor, while the test function
        // carries on.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    void resizeContent(QSize size)
    {
        // Changes the frame by the content's shortfall. For example, going from 900 x 720 to 760 x
        // 568 shrinks the window by 140 x 152, leaving the frame's own margins as they were.
        window.resize(window.size() + size - window.content()->size());
        // QTRY_COMPARE retries until a timeout, since the windowing system may apply the resize
        // later.
        QTRY_COMPARE(window.content()->size(), size);
    }
};

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT
private slots:
    void windowDesign();
    void controlsAtEverySize_data();
    void controlsAtEverySize();
    void registryHoldsExactlyTheDesignedControls();
    void accessorsCheckTheKind();
    void laterSiblingsLieAbove_data();
    void laterSiblingsLieAbove();
    void looksAsDesigned();
    void labelsAndFields();
    void captionsFitTheirControls();
    void captionFaceChoice_data();
    void captionFaceChoice();
    void stateAfterOpening();
    void onlyFieldsAndListTakeFocus();
    void failedItemEndsThePass();
};

void LayoutTest::windowDesign()
{
    Fixture f;
    EdgemarkTool &w = f.window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Edgemark for Resolume V1.01"));
    QCOMPARE(w.content()->size(), QSize(900, 720));
    QVERIFY(!w.isHidden());
    // Close, minimize and maximize buttons are required, but no full-screen button.
    const Qt::WindowFlags flags = w.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowMaximizeButtonHint);
    QVERIFY(!(flags & Qt::WindowFullscreenButtonHint));
    QCOMPARE(w.content()->minimumSize(), QSize(760, 568));
    QCOMPARE(w.content()->maximumSize(), QSize(32000, 32000));
    QCOMPARE(w.content()->palette().color(QPalette::Window), QColor(0x19, 0x19, 0x19));
}

// The design size, the minimum the content allows (matching windowDesign's minimumSize), and one
// 100 px larger each way.
void LayoutTest::controlsAtEverySize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("design 900x720") << QSize(900, 720);
    QTest::newRow("minimum 760x568") << QSize(760, 568);
    QTest::newRow("larger 1000x820") << QSize(1000, 820);
}

void LayoutTest::controlsAtEverySize()
{
    QFETCH(QSize, size);
    Fixture f;
    f.resizeContent(size);
    for (const Placement &p : placements()) {
        QWidget *control = p.control(f.window);
        // The parent is checked first, because a control under the wrong parent could still land
        // at the expected spot.
        QCOMPARE(control->parentWidget(), p.parent(f.window));
        const QRect actual = windowRect(f.window, control);
        const QRect expected = p.rect(size.width(), size.height());
        QVERIFY2(actual == expected, qPrintable(QStringLiteral("%1 at (%2,%3 %4x%5), expected (%6,%7 %8x%9)")
                                                     .arg(QLatin1String(p.name))
                                                     .arg(actual.x()).arg(actual.y()).arg(actual.width()).arg(actual.height())
                                                     .arg(expected.x()).arg(expected.y()).arg(expected.width()).arg(expected.height())));
    }
}

// For each array, every index from -1 to 15 is tried. Listed members must resolve and carry that
// index; any other index, including rectDecor's gaps at 6 and 10, must throw ControlError.
void LayoutTest::registryHoldsExactlyTheDesignedControls()
{
    Fixture f;
    EdgemarkTool &w = f.window;
    const QList<std::pair<QString, QList<qint64>>> arrays = {
        {QStringLiteral("rectDecor"), {0, 1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13, 14}},
        {QStringLiteral("lblDecor"), {0, 1, 2, 3}},
        {QStringLiteral("btnLineWidth"), {1, 2}},
        {QStringLiteral("btnEnableFill"), {0, 1}},
    };
    for (const auto &[name, members] : arrays) {
        for (qint64 index = -1; index <= 15; ++index) {
            if (members.contains(index)) {
                QObject *member = w.ControlByNameIndex(name, index);
                QCOMPARE(controlIndex(member), index);
            } else {
                QVERIFY_THROWS_EXCEPTION(ControlError, w.ControlByNameIndex(name, index));
            }
        }
    }
    // Each array's members are of its own member class.
    QVERIFY(qobject_cast<RectDecorMember *>(w.rectDecor(4)));
    QVERIFY(qobject_cast<LblDecorMember *>(w.lblDecor(0)));
    QVERIFY(qobject_cast<BtnLineWidthMember *>(w.btnLineWidth(2)));
    QVERIFY(qobject_cast<BtnEnableFillMember *>(w.btnEnableFill(0)));
    QCOMPARE(w.btnEnableFill(0)->Caption(), QStringLiteral("DISABLE"));
    QCOMPARE(w.btnEnableFill(1)->Caption(), QStringLiteral("ENABLE"));
    // Plain controls carry no index; names keep their letter case.
    QCOMPARE(controlIndex(w.guiTextCompWIdth()), kNoIndex);
    QVERIFY_THROWS_EXCEPTION(ControlError, w.ControlByName(QStringLiteral("guiTextCompWidth")));
    // Accessors throw for indexes outside an array, just as ControlByNameIndex does.
    QVERIFY_THROWS_EXCEPTION(ControlError, w.rectDecor(6));
    QVERIFY_THROWS_EXCEPTION(ControlError, w.rectDecor(10));
    QVERIFY_THROWS_EXCEPTION(ControlError, w.btnLineWidth(0));
    QVERIFY_THROWS_EXCEPTION(ControlError, w.lblDecor(4));
    // A (name, index) names one control.
    QVERIFY_THROWS_EXCEPTION(ControlError, w.AddControl(QStringLiteral("XMLList"), new QWidget(w.content())));
    QVERIFY_THROWS_EXCEPTION(ControlError,
                             w.AddControl(QStringLiteral("rectDecor"), new RectDecorMember(8, w.content())));
}

void LayoutTest::accessorsCheckTheKind()
{
    Fixture f;
    EdgemarkTool &w = f.window;
    // Accessors return the registered object, the same pointer on each call.
    QCOMPARE(w.XMLList(), w.XMLList());
    // A name lookup yields the same object as the typed accessor.
    QCOMPARE(w.Timer1(), w.ControlByName(QStringLiteral("Timer1")));
    QVERIFY(w.Timer1() != w.Timer2());
    QVERIFY(qobject_cast<TextField *>(w.guiTextTargetFile()));
    QVERIFY(qobject_cast<EnabledMarkLabel *>(w.GuiLabelFileExists()));
    // Kinds are not interchangeable: a label is no button, a rectangle no label.
    w.AddControl(QStringLiteral("btnStray"), new QLabel(w.content()));
    QVERIFY_THROWS_EXCEPTION(ControlError, kindCheck<CustomcButtonX>(w.ControlByName(QStringLiteral("btnStray")),
                                                                      QStringLiteral("btnStray")));
    QVERIFY_THROWS_EXCEPTION(ControlError, kindCheck<QLabel>(w.rectDecor(8), QStringLiteral("rectDecor")));
    // A button-array handler refuses a button that is not of its array.
    QVERIFY_THROWS_EXCEPTION(ControlError, w.btnLineWidth_MouseDown(w.btnEnableFill(1), 0, 0));
    QVERIFY(w.btnLineWidth_MouseDown(w.btnLineWidth(1), 0, 0));
}

// Points where two controls overlap; the expected control is the one childAt finds on top. For
// example, at 760 x 568 btnExport covers x 576..748, y 448..513, and rectDecor(14) covers x
// 506..710, y 448..480. The point (600, 460) lies in both, and EXPORT must win.
void LayoutTest::laterSiblingsLieAbove_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("expected");
    QTest::newRow("minus button") << QSize(900, 720) << QPoint(824, 570) << "btnLineWidth(1)";
    QTest::newRow("caption cell over DISABLE's first column") << QSize(900, 720) << QPoint(291, 570) << "rectDecor(11)";
    QTest::newRow("DISABLE over ENABLE's first column") << QSize(900, 720) << QPoint(355, 570) << "btnEnableFill(0)";
    QTest::newRow("top bar over the panel") << QSize(900, 720) << QPoint(450, 41) << "rectDecor(0)";
    QTest::newRow("status bar over the panel") << QSize(900, 720) << QPoint(450, 678) << "rectDecor(9)";
    QTest::newRow("export message over the status line") << QSize(900, 720) << QPoint(380, 690) << "GuiLabelBottomInfoRight";
    QTest::newRow("EXPORT over the height field") << QSize(760, 568) << QPoint(600, 460) << "btnExport";
}

void LayoutTest::laterSiblingsLieAbove()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, at);
    QFETCH(QString, expected);
    Fixture f;
    f.resizeContent(size);
    // childAt returns the deepest visible child at the point, so every point must avoid controls
    // nested inside the overlapping ones.
    QWidget *top = f.window.content()->childAt(at);
    QWidget *wanted = nullptr;
    for (const Placement &p : placements()) {
        // Matched by the placement name, so the expected column must use exactly those strings.
        if (QLatin1String(p.name) == expected)
            wanted = p.control(f.window);
    }
    // Fails if the expected name is missing from placements().
    QVERIFY(wanted);
    QCOMPARE(top, wanted);
}

// Grabs the content at its design size and compares single pixels with exact colours. The sample
// points follow from placements(): y = 41 is both the last row of rectDecor(0) (rows 0..41) and
// the first row of rectDecor(8), and it must show the bar's border.
void LayoutTest::looksAsDesigned()
{
    Fixture f;
    const QImage shot = f.window.content()->grab().toImage();
    struct Sample {
        QPoint at;
        QColor colour;
    };
    const QList<Sample> samples = {
        {{450, 20}, QColor(0x1E, 0x1E, 0x1E)},  // top bar
        {{450, 0}, QColor(0x2B, 0x2B, 0x2B)},   // its border
        {{450, 41}, QColor(0x2B, 0x2B, 0x2B)},  // the bar's border on the panel's first row
        {{5, 300}, QColor(0x18, 0x18, 0x18)},   // content panel
        {{0, 300}, QColor(0x2B, 0x2B, 0x2B)},   // its left border
        {{100, 300}, QColor(0x00, 0x00, 0x00)}, // slice list
        {{10, 300}, QColor(0x2B, 0x2B, 0x2B)},  // its frame
        {{188, 300}, QColor(0x2B, 0x2B, 0x2B)}, // preview frame
        {{192, 300}, QColor(0x00, 0x00, 0x00)}, // preview margin
        {{500, 300}, QColor(0x00, 0x00, 0x00)}, // empty preview
        {{188, 575}, QColor(0x33, 0x33, 0x33)}, // a cell's border
        {{287, 590}, QColor(0x00, 0x00, 0x00)}, // a cell's fill
        {{600, 650}, QColor(0x00, 0x00, 0x00)}, // the target cell between field and LOCATE
        {{450, 700}, QColor(0x1E, 0x1E, 0x1E)}, // status bar
        {{450, 678}, QColor(0x2B, 0x2B, 0x2B)}, // its border on the panel's last row
        {{211, 20}, QColor(0x1E, 0x1E, 0x1E)},  // the logo canvas is transparent
    };
    for (const Sample &s : samples) {
        QVERIFY2(shot.pixelColor(s.at) == s.colour,
                 qPrintable(QStringLiteral("(%1,%2) is %3, expected %4")
                                .arg(s.at.x()).arg(s.at.y())
                                .arg(shot.pixelColor(s.at).name(), s.colour.name())));
    }
}

void LayoutTest::labelsAndFields()
{
    Fixture f;
    EdgemarkTool &w = f.window;
    struct LabelDesign {
        QLabel *label;
        QString text;
        int pixels;
        QColor colour;
        Qt::Alignment horizontal;
    };
    const QColor white(0xFF, 0xFF, 0xFF);
    const QColor grey(0x7E, 0x7E, 0x7E);
    const QList<LabelDesign> labels = {
        {w.lblDecor(0), QStringLiteral("TARGET FILE"), 15, white, Qt::AlignLeft},
        {w.lblDecor(1), QStringLiteral("LINE WIDTH"), 15, white, Qt::AlignLeft},
        {w.lblDecor(2), QStringLiteral("FILL SLICES"), 15, white, Qt::AlignLeft},
        {w.lblDecor(3), QStringLiteral("COMP SIZE"), 15, white, Qt::AlignLeft},
        {w.GuiLabelLineWidth(), QStringLiteral("10"), 15, white, Qt::AlignLeft},
        {w.GuiLabelBottomInfo(), QStringLiteral("UNLOADED"), 13, grey, Qt::AlignLeft},
        {w.GuiLabelBottomInfoRight(), QString(), 13, grey, Qt::AlignRight},
        {w.GuiLabelFileExists(), enabledMark(), 25, QColor(0x37, 0xFF, 0x3D), Qt::AlignLeft},
    };
    for (const LabelDesign &d : labels) {
        QCOMPARE(d.label->text(), d.text);
        QCOMPARE(d.label->textFormat(), Qt::PlainText);
        QCOMPARE(d.label->font().pixelSize(), d.pixels);
        // Checked in both active and inactive groups so the colour holds when the window loses
        // focus.
        QCOMPARE(d.label->palette().color(QPalette::Active, QPalette::WindowText), d.colour);
        QCOMPARE(d.label->palette().color(QPalette::Inactive, QPalette::WindowText), d.colour);
        // Masked so vertical alignment flags do not affect the comparison.
        QCOMPARE(d.label->alignment() & Qt::AlignHorizontal_Mask, d.horizontal);
        // No auto-filled background, so the cell behind the label shows through.
        QVERIFY(!d.label->autoFillBackground());
    }
    // The check-mark label must use one specific symbol font, checked by family name.
    QCOMPARE(w.GuiLabelFileExists()->font().family(), QStringLiteral("Wingdings"));

    const QList<std::pair<QLineEdit *, QString>> fields = {
        {w.guiTextTargetFile(), QStringLiteral("outline.png")},
        {w.guiTextCompWIdth(), QStringLiteral("0")},
        {w.guiTextCompHeight(), QStringLiteral("0")},
    };
    for (const auto &[field, text] : fields) {
        QCOMPARE(field->text(), text);
        QCOMPARE(field->font().pixelSize(), 15);
        QVERIFY(!field->hasFrame());
        // Must equal int's maximum, well above QLineEdit's default of 32767, so the fields take
        // text of any practical length.
        QCOMPARE(field->maxLength(), std::numeric_limits<int>::max());
        QCOMPARE(field->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        const QImage shot = field->grab().toImage();
        // A pixel two in from the bottom-right corner must be black, so no frame or other
        // background is drawn there.
        QCOMPARE(shot.pixelColor(shot.width() - 2, shot.height() - 2), QColor(0, 0, 0));
    }
}

namespace {
// The width a text takes in a font: its advance, or its ink where that reaches further.
double textWidth(const QFont &font, const QString &text)
{
    const QFontMetricsF metrics(font);
    // The larger of the advance and the right edge of the tight ink box, since overhanging glyphs
    // can ink past their advance.
    return std::max(metrics.horizontalAdvance(text), metrics.tightBoundingRect(text).right());
}

// Columns of a button face with caption ink, brighter than any fill or frame.
std::pair<int, int> inkColumns(const QImage &face)
{
    // first starts past the last column and last before the first, so a face without ink returns
    // first > last, which the caller rejects.
    int first = face.width();
    int last = -1;
    for (int y = 0; y < face.height(); ++y) {
        for (int x = 0; x < face.width(); ++x) {
            // qGray gives luminance 0..255; only pixels brighter than mid-grey count as caption
            // ink.
            if (qGray(face.pixel(x, y)) > 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}
} // namespace

void LayoutTest::captionsFitTheirControls()
{
    Fixture f;
    EdgemarkTool &w = f.window;
    // Built only to measure its two option labels together with the main window's captions.
    ArenaSelector selector;

    // Every text a caption control shows, against the room it has at the design size.
    struct Caption {
        QWidget *control;
        QFont font;
        QString text;
        int room;
    };
    QList<Caption> captions;
    const auto label = [&](QLabel *control, const QString &text) {
        // Labels are measured against their contents rect, so margins and frame do not count as
        // room.
        captions.append({control, control->font(), text, control->contentsRect().width()});
    };
    const auto field = [&](QLineEdit *control, const QString &text) {
        // A text field keeps 2 pixels clear on either side of its text.
        captions.append({control, control->font(), text, control->width() - 4});
    };
    label(w.lblDecor(0), QStringLiteral("TARGET FILE"));
    label(w.lblDecor(1), QStringLiteral("LINE WIDTH"));
    label(w.lblDecor(2), QStringLiteral("FILL SLICES"));
    label(w.lblDecor(3), QStringLiteral("COMP SIZE"));
    for (int lineWidth = 1; lineWidth <= 100; ++lineWidth) // "100" and every digit
        label(w.GuiLabelLineWidth(), QString::number(lineWidth));
    label(selector.lblDecor(2), QStringLiteral("ARENA 6"));
    label(selector.lblDecor(1), QStringLiteral("ARENA 7"));
    field(w.guiTextTargetFile(), QStringLiteral("outline.png"));
    for (QLineEdit *size : {w.guiTextCompWIdth(), w.guiTextCompHeight()}) {
        field(size, QStringLiteral("0"));
        for (char digit = '0'; digit <= '9'; ++digit)
            field(size, QString(5, QLatin1Char(digit)));
    }
    // Pins the measured rooms to the design widths, so a resized control fails here rather than
    // silently changing the room.
    QCOMPARE(w.lblDecor(0)->width(), 88);
    QCOMPARE(w.GuiLabelLineWidth()->width(), 27);
    QCOMPARE(w.guiTextTargetFile()->width(), 205);
    QCOMPARE(w.guiTextCompWIdth()->width(), 100);

    const QFont shared = captions.first().font;
    QCOMPARE(shared.pixelSize(), 15);
    for (const Caption &c : captions) {
        // QFont equality covers family, size and stretch, so a face narrowed for one caption must
        // be used by all of them.
        QCOMPARE(c.font, shared); // one face and size for all of them
        const double width = textWidth(c.font, c.text);
        // The +1 demands a pixel of slack: an 87.2 px text fails in an 88 px label because 88.2 >
        // 88.
        QVERIFY2(width + 1 <= c.room, qPrintable(QStringLiteral("\"%1\" is %2 px wide in %3 px")
                                                     .arg(c.text)
                                                     .arg(width)
                                                     .arg(c.room)));
    }

    // Button captions: clear of the 1-pixel frame by at least a pixel on both sides.
    for (CustomcButtonX *button : {w.btnShow(), w.btnLineWidth(1), w.btnLineWidth(2), w.btnEnableFill(0),
                                   w.btnEnableFill(1), w.btnExport(), w.btnQuit()}) {
        // Reset to StateNormal first so the face is measured in its resting look, not a selected
        // one.
        button->State = CustomcButtonX::StateNormal;
        button->update();
        const QImage face = button->Backdrop();
        const auto [first, last] = inkColumns(face);
        // Ink must stay within columns 2..width-3, leaving the frame columns 0 and width-1 plus
        // one clear column on each side; first <= last also requires some ink.
        QVERIFY2(first >= 2 && last <= face.width() - 3 && first <= last,
                 qPrintable(QStringLiteral("\"%1\": ink in columns %2 to %3 of %4")
                                .arg(button->Caption())
                                .arg(first)
                                .arg(last)
                                .arg(face.width())));
    }
}

// Rooms come from the measured width w of "TARGET FILE" at 15 px in the system UI font. ceil(w)+1
// fits as designed. w+0.5 misses the one-pixel slack, so the face must narrow, as it must again at
// 0.85w. At 0.6w, only a smaller pixel size fits.
void LayoutTest::captionFaceChoice_data()
{
    // The rooms are measured in the UI face, so each row holds on any system.
    const QFont ui = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    QFont at15 = ui;
    at15.setPixelSize(15);
    const double width = textWidth(at15, QStringLiteral("TARGET FILE"));
    QTest::addColumn<double>("room");
    QTest::addColumn<QString>("expected"); // "as designed", "narrowed", "smaller"
    QTest::newRow("fits with a pixel to spare") << std::ceil(width) + 1 << "as designed";
    QTest::newRow("less than a pixel to spare") << width + 0.5 << "narrowed";
    QTest::newRow("85 % of its width") << width * 0.85 << "narrowed";
    QTest::newRow("too narrow for any width at 15 px") << width * 0.6 << "smaller";
}

void LayoutTest::captionFaceChoice()
{
    QFETCH(double, room);
    QFETCH(QString, expected);
    const QFont ui = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Only the first caption is constrained; the other two get 100 px of room, so they never drive
    // the choice.
    const CaptionFace face = chooseCaptionFace(
        ui, {{QStringLiteral("TARGET FILE"), 15, room}, {QStringLiteral("1"), 15, 100}, {QStringLiteral("OK"), 13, 100}});
    QCOMPARE(face.base.family(), ui.family());
    // Whatever face is chosen must leave TARGET FILE its pixel of slack.
    QVERIFY(textWidth(face.font(15), QStringLiteral("TARGET FILE")) + 1 <= room);
    if (expected == "as designed") {
        QCOMPARE(face.stretch, 100);
        QCOMPARE(face.pixels, 15);
    } else if (expected == "narrowed") {
        QVERIFY(face.stretch < 100);
        QCOMPARE(face.pixels, 15);
    } else {
        QVERIFY(face.pixels < 15);
        // Every caption is made smaller alike, the buttons' 13-px ones too.
        QCOMPARE(face.font(13).pixelSize(), face.pixels - 2);
    }
}

void LayoutTest::stateAfterOpening()
{
    Fixture f;
    EdgemarkTool &w = f.window;
    const QList<std::pair<CustomcButtonX *, QString>> captions = {
        {w.btnShow(), QStringLiteral("LOCATE")},       {w.btnLineWidth(1), QStringLiteral("-")},
        {w.btnLineWidth(2), QStringLiteral("+")},      {w.btnEnableFill(0), QStringLiteral("DISABLE")},
        {w.btnEnableFill(1), QStringLiteral("ENABLE")}, {w.btnExport(), QStringLiteral("EXPORT")},
        {w.btnQuit(), QStringLiteral("IMPORT")},
    };
    for (const auto &[button, caption] : captions) {
        QCOMPARE(button->Caption(), caption);
        QCOMPARE(button->Backcolor, 0);
        // A null backdrop would mean no face was drawn for that button.
        QVERIFY2(!button->Backdrop().isNull(), qPrintable(caption)); // the open handler drew the face
    }
    // With the fixture's fake, fill opens on DISABLE, matching the first-run row in the behaviour
    // tests.
    QCOMPARE(w.btnEnableFill(0)->State, CustomcButtonX::StateSelected);
    QCOMPARE(w.btnEnableFill(1)->State, CustomcButtonX::StateNormal);
    QCOMPARE(w.btnLineWidth(1)->State, CustomcButtonX::StateNormal);
    // LOCATE and the check mark both start hidden.
    QVERIFY(w.btnShow()->isHidden());
    QVERIFY(w.GuiLabelFileExists()->isHidden());
    QCOMPARE(w.XMLList()->defaultRowHeight(), 34);
    // Timer2 is a one-shot started on opening that fires once after 4000 ms.
    QVERIFY(w.Timer2()->isActive());
    QVERIFY(w.Timer2()->isSingleShot());
    QCOMPARE(w.Timer2()->interval(), 4000);
    // Timer1 runs from the window's creation (the fixture stops it only for the tests).
    FakePlatform fake;
    EdgemarkTool another;
    QVERIFY(another.Timer1()->isActive());
    QVERIFY(!another.Timer1()->isSingleShot());
    QCOMPARE(another.Timer1()->interval(), 500);
}

void LayoutTest::onlyFieldsAndListTakeFocus()
{
    Fixture f;
    EdgemarkTool &w = f.window;
    QList<QWidget *> focusable;
    // findChildren searches recursively, so the list's internal widgets appear here and must be
    // filtered out.
    for (QWidget *child : w.content()->findChildren<QWidget *>()) {
        // The list's own scroll bars and viewport belong to it.
        const bool insideList = child != w.XMLList() && w.XMLList()->isAncestorOf(child);
        if (child->focusPolicy() != Qt::NoFocus && !insideList)
            focusable << child;
    }
    // Exactly four: the three text fields and the slice list. Buttons, labels, canvases and
    // rectangles must all have NoFocus.
    QCOMPARE(focusable.size(), 4);
    for (QWidget *control : QList<QWidget *>{w.guiTextTargetFile(), w.guiTextCompWIdth(), w.guiTextCompHeight(),
                                             w.XMLList()})
        QVERIFY(focusable.contains(control));
}

// createItems handles items in order and stops at the first failure. Earlier items keep their
// design text, the failing item is registered without its geometry applied, and later items are
// never created.
void LayoutTest::failedItemEndsThePass()
{
    Fixture f;
    EdgemarkTool &w = f.window;
    auto item = [](const QString &name, ControlKind kind, std::function<QObject *(EdgemarkTool &)> create) {
        ControlDesign d;
        d.name = name;
        d.kind = kind;
        d.create = std::move(create);
        // Every item gets the same design rect and text, so a geometry different from this rect
        // proves the design values were not applied.
        d.rect = QRect(20, 60, 50, 20);
        d.locks = Lock::Left | Lock::Top;
        d.text = QStringLiteral("designed");
        return d;
    };
    auto aLabel = [](EdgemarkTool &window) -> QObject * { return new QLabel(window.content()); };
    // Used only for the third item, so its Label kind check fails against the Canvas it creates.
    auto aCanvas = [](EdgemarkTool &window) -> QObject * { return new Canvas(window.content()); };
    const QList<ControlDesign> items = {
        item(QStringLiteral("first"), ControlKind::Label, aLabel),
        item(QStringLiteral("second"), ControlKind::Label, aLabel),
        item(QStringLiteral("third"), ControlKind::Label, aCanvas), // fails its kind check
        item(QStringLiteral("fourth"), ControlKind::Label, aLabel),
    };
    // The exception must propagate out of createItems instead of being handled inside it.
    QVERIFY_THROWS_EXCEPTION(ControlError, w.createItems(items));
    QCOMPARE(kindCheck<QLabel>(w.ControlByName(QStringLiteral("first")), QString())->text(),
             QStringLiteral("designed"));
    QCOMPARE(kindCheck<QLabel>(w.ControlByName(QStringLiteral("second")), QString())->text(),
             QStringLiteral("designed"));
    // Registered before its check, and left without its design values.
    auto *third = kindCheck<Canvas>(w.ControlByName(QStringLiteral("third")), QString());
    QVERIFY(third->geometry() != QRect(20, 60, 50, 20));
    QVERIFY_THROWS_EXCEPTION(ControlError, w.ControlByName(QStringLiteral("fourth")));
}

// Supplies main for this test binary, separate from the behaviour tests' own.
QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
