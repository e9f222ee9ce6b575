/*
 * Checks how CountingWindow::LoadXml turns an Arena preset document into list rows. Each test
 * builds XML text with the slice, screen and preset helpers, or reads a sample file. The text goes
 * through nameAttributeRewrite into an XmlDocument and is loaded. The test then compares the
 * listRows output, one pipe-separated string per row: the name, the points as "x:y/" pairs, "M"
 * when marked, and "1" in the fourth field for screen rows. Tests also count redraws, check the
 * selection, GuiLabelFileExists and btnShow after a load, and check that a load without a root
 * throws EdgemarkError.
 */
#include "FakePlatform.h"
#include "SliceTestSupport.h"

#include "platform/Files.h"
#include "platform/TextRules.h"
#include "platform/Xml.h"

#include <QtTest>
#include <QtWidgets>

using namespace edgemark;
using namespace edgemark::test;

namespace {
// A slice element as Arena writes it: "Common" parameters with Name and Enabled, then its
// input rectangle.
QString slice(const QString &name, const QString &enabled, const QString &points)
{
    // Each space-separated point must hold a comma: x is the text before it and y the text after,
    // so "1,2 3,4" gives two <v> elements with the texts copied unchanged.
    QString rect;
    for (const QString &point : points.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList xy = point.split(QLatin1Char(','));
        rect += QStringLiteral("<v x=\"%1\" y=\"%2\"/>").arg(xy.at(0), xy.at(1));
    }
    // Only the "Common" Params carry Name and Enabled; the "Input" Params hold two valueless Param
    // children, so a slice here always has more than one child element besides its InputRect.
    return QStringLiteral("<Slice><Params name=\"Common\"><Param name=\"Name\" value=\"%1\"/>"
                          "<Param name=\"Enabled\" value=\"%2\"/></Params>"
                          "<Params name=\"Input\"><Param name=\"a\"/><Param name=\"b\"/></Params>"
                          "<InputRect>%3</InputRect></Slice>")
        .arg(name, enabled, rect);
}

// The name fills both the screen's name attribute and its Name parameter, and Enabled is always
// "1", so a screen row's state comes only from the name.
QString screen(const QString &name, const QString &slices)
{
    return QStringLiteral("<Screen name=\"%1\"><Params name=\"Params\"><Param name=\"Name\" value=\"%1\"/>"
                          "<Param name=\"Enabled\" value=\"1\"/></Params><layers>%2</layers></Screen>")
        .arg(name, slices);
}

// Wraps the screens in the path the loader reads, XmlState, ScreenSetup, screens, with a
// versionInfo and an empty ScreenSetupParams element around them.
QString preset(const QString &screens)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XmlState name=\"P\">\n"
                          "  <versionInfo name=\"Resolume Arena\"/>\n  <ScreenSetup name=\"ScreenSetup\">\n"
                          "    <Params name=\"ScreenSetupParams\"/>\n    <screens>%1</screens>\n"
                          "  </ScreenSetup>\n</XmlState>\n")
        .arg(screens);
}

// The same four corners twice: kRect as the slice() input and kRectPoints as the point field a row
// shows for it, each point written "x:y/".
const QString kRect = QStringLiteral("0,0 800,0 800,600 0,600");
const QString kRectPoints = QStringLiteral("0:0/800:0/800:600/0:600/");

// Loads without a file path, so any marks the user set on an earlier load of a file are not
// applied here.
QStringList rowsAfterLoading(CountingWindow &window, const QString &text)
{
    XmlDocument doc;
    doc.loadText(nameAttributeRewrite(text));
    window.LoadXml(&doc);
    return listRows(window.XMLList());
}
} // namespace

// Every test creates a FakePlatform before the CountingWindow it drives, and almost every one
// compares the rows read back through rowsAfterLoading or loadSample.
class PresetLoaderTest : public QObject {
    Q_OBJECT
private slots:
    void walk_data();
    void walk();
    void rootRule_data();
    void rootRule();
    void replacesRowsAndHidesCheckMarkWithOneRedraw();
    void missingRootFailsWithoutRedraw();
    void userMarksOutliveAFailedLoad();
    void realPreset2Faces();
    void realPresetScenofrog();
};

void PresetLoaderTest::walk_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QStringList>("rows");

    // Screen names come out upper-cased and slice names as written; Enabled "1" gives the slice
    // row "M" and leaves the fourth field empty.
    QTest::newRow("screen and slice, names upper-cased only for screens")
        << preset(screen("Front Wall", slice("Left Side", "1", kRect)))
        << QStringList{"FRONT WALL|||1", "Left Side|" + kRectPoints + "|M|"};
    // Only the exact text "1" marks a row: "0" and "1.0" both leave the mark field empty.
    QTest::newRow("disabled slice, and a value that is not exactly 1")
        << preset(screen("s", slice("off", "0", kRect) + slice("odd", "1.0", kRect)))
        << QStringList{"S|||1", "off|" + kRectPoints + "||", "odd|" + kRectPoints + "||"};
    // Enabled is "0" and this Params element has no name, yet the row is marked, because the
    // Whatever element with its single child marks the row added last.
    QTest::newRow("a container with one child marks the row added last")
        << preset(screen("s", "<Slice><Params><Param name=\"Name\" value=\"a\"/><Param name=\"Enabled\" value=\"0\"/></Params>"
                              "<Whatever><x/></Whatever></Slice>"))
        << QStringList{"S|||1", "a||M|"};
    // As above, an InputRect with a single point marks the row despite Enabled "0", and its one
    // point still goes into the point list.
    QTest::newRow("InputRect with one point marks and adds the point")
        << preset(screen("s", "<Slice><Params><Param name=\"Name\" value=\"a\"/><Param name=\"Enabled\" value=\"0\"/></Params>"
                              "<InputRect><v x=\"5\" y=\"6\"/></InputRect></Slice>"))
        << QStringList{"S|||1", "a|5:6/|M|"};
    // Points from both InputRects are appended in document order, 1:2 to 7:8, into one field.
    QTest::newRow("two InputRects give one point list")
        << preset(screen("s", "<Slice><Params><Param name=\"Name\" value=\"a\"/><Param name=\"Enabled\" value=\"1\"/></Params>"
                              "<InputRect><v x=\"1\" y=\"2\"/><v x=\"3\" y=\"4\"/></InputRect>"
                              "<InputRect><v x=\"5\" y=\"6\"/><v x=\"7\" y=\"8\"/></InputRect></Slice>"))
        << QStringList{"S|||1", "a|1:2/3:4/5:6/7:8/|M|"};
    // Coordinate texts are not trimmed or parsed: " 1.50 " keeps its spaces, a <v> without
    // attributes gives ":/", and one with only x gives "7:/".
    QTest::newRow("coordinate texts pass unchanged, missing ones are empty")
        << preset(screen("s", "<Slice><Params><Param name=\"Name\" value=\"a\"/><Param name=\"Enabled\" value=\"1\"/></Params>"
                              "<InputRect><v x=\" 1.50 \" y=\"-2e3\"/><v/><v x=\"7\"/></InputRect></Slice>"))
        << QStringList{"S|||1", "a| 1.50 :-2e3/:/7:/|M|"};
    // A Screen without a name attribute, and one whose name the rewrite hid, both give a screen
    // row with an empty name.
    QTest::newRow("screen without name, and a name the rewrite hid")
        << preset("<Screen id=\"1\"><layers/></Screen><Screen id=\"2\" name=\"hidden\"><layers/></Screen>")
        << QStringList{"|||1", "|||1"};
    // Polygon gets its own row because it has a Name; Mask has none, so its points and its Enabled
    // "1" mark go to row p, and no row is added for it.
    QTest::newRow("any element in layers is a slice; a slice without Name feeds the row before")
        << preset(screen("s", "<Polygon><Params><Param name=\"Name\" value=\"p\"/><Param name=\"Enabled\" value=\"0\"/></Params></Polygon>"
                              "<Mask><Params><Param name=\"Other\"/><Param name=\"Enabled\" value=\"1\"/></Params>"
                              "<InputRect><v x=\"1\" y=\"1\"/><v x=\"2\" y=\"2\"/></InputRect></Mask>"))
        << QStringList{"S|||1", "p|1:1/2:2/|M|"};
    // Only Screen elements directly in screens, and layers directly in a Screen, are read: screen
    // "a" gives a row, but the slice under its Params, screen "b" under Other and screen "c" under
    // the outer Other give none.
    QTest::newRow("layers, screen and screens outside their parents are not read")
        << QStringLiteral("<XmlState><ScreenSetup><screens><Screen name=\"a\"><Params><layers>%1</layers></Params></Screen>"
                          "<Other><Screen name=\"b\"/></Other></screens>"
                          "<Other><screens><Screen name=\"c\"/></screens></Other></ScreenSetup></XmlState>")
               .arg(slice("x", "1", kRect))
        << QStringList{"A|||1"};
    // Each screen row is followed by its own slices, and the screens keep the order of the
    // document.
    QTest::newRow("several screens in document order")
        << preset(screen("one", slice("a", "1", "1,1 2,2")) + screen("two", slice("b", "0", "3,3 4,4")))
        << QStringList{"ONE|||1", "a|1:1/2:2/|M|", "TWO|||1", "b|3:3/4:4/||"};
    // Element names match in any letter case, from xmlstate down to Layers.
    QTest::newRow("element names in any letter case")
        << QStringLiteral("<xmlstate><SCREENSETUP><Screens><SCREEN name=\"a\"><Layers>%1</Layers></SCREEN></Screens></SCREENSETUP></xmlstate>")
               .arg(slice("x", "1", "1,2"))
        << QStringList{"A|||1", "x|1:2/|M|"};
}

// The preset name here is not AdvancedOutput; the preset() root is XmlState, which rootRule shows
// is walked whatever the name.
void PresetLoaderTest::walk()
{
    QFETCH(QString, xml);
    QFETCH(QStringList, rows);
    FakePlatform fake;
    CountingWindow window;
    window.strPresetName = QStringLiteral("Stage Left");
    QCOMPARE(rowsAfterLoading(window, xml), rows);
    // Whatever the rows, a load ends with exactly one redraw and no selected row.
    QCOMPARE(window.redraws, 1);
    QCOMPARE(window.XMLList()->selectedRowCount(), 0);
}

void PresetLoaderTest::rootRule_data()
{
    QTest::addColumn<QString>("presetName");
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QStringList>("screens");

    // Here ScreenSetup itself is the document root rather than a child of XmlState.
    const QString one = QStringLiteral("<ScreenSetup name=\"ScreenSetup\"><screens>%1</screens></ScreenSetup>")
                            .arg(screen("A", ""));
    // Two screens children under one root: rootRule expects the whole root walked once per screens
    // child, which gives A, B, A, B.
    const QString two = QStringLiteral("<ScreenSetup><screens>%1</screens><screens>%2</screens></ScreenSetup>")
                            .arg(screen("A", ""), screen("B", ""));
    QTest::newRow("setup root, AdvancedOutput") << "AdvancedOutput" << one << QStringList{"A"};
    // With a ScreenSetup root and a preset name other than AdvancedOutput, no screen is read.
    QTest::newRow("setup root, other preset") << "A preset" << one << QStringList{};
    QTest::newRow("two screens children walk the root twice")
        << "AdvancedOutput" << two << QStringList{"A", "B", "A", "B"};
    // The preset name is compared to AdvancedOutput without regard to letter case.
    QTest::newRow("letter case of the preset name") << "advancedoutput" << one << QStringList{"A"};
    QTest::newRow("setup as child, AdvancedOutput")
        << "AdvancedOutput" << preset(screen("A", "")) << QStringList{"A"};
    // A root without children gives no rows, but the test still expects one redraw.
    QTest::newRow("root without children") << "AdvancedOutput" << "<ScreenSetup/>" << QStringList{};
}

void PresetLoaderTest::rootRule()
{
    QFETCH(QString, presetName);
    QFETCH(QString, xml);
    QFETCH(QStringList, screens);
    FakePlatform fake;
    CountingWindow window;
    window.strPresetName = presetName;
    QStringList names;
    // Only the first field of each row is kept; these documents hold screens without slices, so
    // each row is a screen name.
    for (const QString &row : rowsAfterLoading(window, xml))
        names << row.section(QLatin1Char('|'), 0, 0);
    QCOMPARE(names, screens);
    QCOMPARE(window.redraws, 1);
}

void PresetLoaderTest::replacesRowsAndHidesCheckMarkWithOneRedraw()
{
    FakePlatform fake;
    CountingWindow window;
    // The old rows, two selected slice rows and a visible label and button stand for the state
    // left by a previous load.
    fillList(window.XMLList(), {"OLD", "a|1:1/|M", "b|2:2/|M"});
    window.XMLList()->setRowSelected(1, true);
    window.XMLList()->setRowSelected(2, true);
    window.GuiLabelFileExists()->setVisible(true);
    window.btnShow()->setVisible(true);
    // Resets the count so that only the load's own redraws are compared below.
    window.redraws = 0;

    QCOMPARE(rowsAfterLoading(window, preset(screen("new", slice("c", "1", "5,5")))),
             (QStringList{"NEW|||1", "c|5:5/|M|"}));
    QCOMPARE(window.redraws, 1);
    QCOMPARE(window.XMLList()->selectedRowCount(), 0);
    // A successful load hides both GuiLabelFileExists and btnShow.
    QVERIFY(window.GuiLabelFileExists()->isHidden());
    QVERIFY(window.btnShow()->isHidden());
}

void PresetLoaderTest::missingRootFailsWithoutRedraw()
{
    FakePlatform fake;
    CountingWindow window;
    fillList(window.XMLList(), {"OLD", "a|1:1/|M"});
    window.GuiLabelFileExists()->setVisible(true);
    XmlDocument empty;
    // An empty document and a null pointer both throw EdgemarkError; the list is cleared and the
    // label hidden before the throw, and nothing is redrawn.
    QVERIFY_THROWS_EXCEPTION(EdgemarkError, window.LoadXml(&empty));
    QVERIFY_THROWS_EXCEPTION(EdgemarkError, window.LoadXml(nullptr));
    QCOMPARE(window.XMLList()->rowCount(), 0);
    QVERIFY(window.GuiLabelFileExists()->isHidden());
    QCOMPARE(window.redraws, 0);
}

// The user's marks are kept apart from the list, which a failed load leaves empty or partial:
// the next whole load of the same file gets them back; a load from no file known does not.
void PresetLoaderTest::userMarksOutliveAFailedLoad()
{
    FakePlatform fake;
    CountingWindow window;
    // Slices a and b are both enabled, so the first load marks both: ".MM" for the screen row and
    // the two slices.
    XmlDocument doc;
    doc.loadText(preset(screen("s", slice("a", "1", "1,1") + slice("b", "1", "2,2"))));
    const QString file = QStringLiteral("/presets/P.xml");
    // Loading with a file path ties the marks the user changes afterwards to that path.
    window.LoadXml(&doc, file);
    SliceList *list = window.XMLList();
    // With row 2 selected alone, a click in the mark column (column 2) toggles that row's mark:
    // ".MM" becomes ".M.".
    list->setRowSelected(2, true);
    window.XMLList_CellClick(list, 2, 2, 0, 0);

    XmlDocument empty;
    QVERIFY_THROWS_EXCEPTION(EdgemarkError, window.LoadXml(&empty, file));
    // Reloading the same file after the failed load restores b's removed mark, ".M.", instead of
    // the document's ".MM".
    window.LoadXml(&doc, file);
    QCOMPARE(markPattern(list), QStringLiteral(".M."));
    // Without a file path the user's marks are not applied, and the document's Enabled values give
    // ".MM".
    window.LoadXml(&doc);
    QCOMPARE(markPattern(list), QStringLiteral(".MM"));
}

namespace {
// An unreadable sample yields a single "cannot read" row, so the following comparisons fail and
// show the path.
QStringList loadSample(CountingWindow &window, const QString &relativePath, const QString &presetName)
{
    QString text;
    if (!readWholeTextFile(samplesFolder() + QLatin1Char('/') + relativePath, text))
        return {QStringLiteral("cannot read ") + relativePath};
    window.strPresetName = presetName;
    return rowsAfterLoading(window, text);
}

// Returns one pipe-separated field of a row, for example field 0 for the name and field 3 for the
// screen flag.
QString column(const QStringList &rows, int index, int field)
{
    return rows.at(index).section(QLatin1Char('|'), field, field);
}
} // namespace

void PresetLoaderTest::realPreset2Faces()
{
    REQUIRE_SAMPLES();
    FakePlatform fake;
    CountingWindow window;
    const QStringList rows =
        loadSample(window, QStringLiteral("arena7.13-mac/Presets/Advanced Output/2 Faces.xml"),
                   QStringLiteral("2 Faces"));
    QCOMPARE(rows.size(), 42);
    QCOMPARE(window.redraws, 1);

    QStringList screens;
    QString marks;
    // Builds one character per row: "|" for a screen row, which must have no points, and "M" or
    // "." for each slice by its mark.
    for (int i = 0; i < rows.size(); ++i) {
        if (column(rows, i, 3) == QLatin1String("1")) {
            screens << QString::number(i) + QLatin1Char(' ') + column(rows, i, 0);
            QVERIFY(column(rows, i, 1).isEmpty());
            marks += QLatin1Char('|');
        } else {
            // Every slice and polygon has its four input corners.
            QCOMPARE(column(rows, i, 1).count(QLatin1Char('/')), 4);
            marks += column(rows, i, 2) == QLatin1String("M") ? QLatin1Char('M') : QLatin1Char('.');
        }
    }
    // Each entry is the row index and the upper-cased screen name, so the screens start at rows 0,
    // 6, 27 and 34 of the 42.
    QCOMPARE(screens, (QStringList{"0 HEAD PROJECTION 1", "6 SCREEN 1", "27 SCREEN 2", "34 FINAL SCREEN"}));
    // The slices of "Screen 2" are switched off in Arena.
    QCOMPARE(marks, QStringLiteral("|MMMMM|MMMMMMMMMMMMMMMMMMMM|......|MMMMMMM"));
    QCOMPARE(column(rows, 1, 0), QStringLiteral("BG"));
    // Coordinates keep the file's full decimal texts, negative zero-point values included.
    QCOMPARE(column(rows, 1, 1),
             QStringLiteral("0:-0.000244140625/1920.000244140625:-0.000244140625/1920.000244140625:1080/0:1080/"));
    QCOMPARE(column(rows, 2, 0), QStringLiteral("Face Main"));
    QCOMPARE(column(rows, 7, 0), QStringLiteral("BG"));
    QCOMPARE(column(rows, 8, 0), QStringLiteral("Polygon 9"));
    QCOMPARE(column(rows, 41, 0), QStringLiteral("Front Whole Canvas"));
    QCOMPARE(column(rows, 41, 1), QStringLiteral("0:0/1920:0/1920:1080/0:1080/"));
}

void PresetLoaderTest::realPresetScenofrog()
{
    REQUIRE_SAMPLES();
    FakePlatform fake;
    CountingWindow window;
    const QStringList rows =
        loadSample(window, QStringLiteral("arena7.22-win/Presets/Advanced Output/scenofrog1.xml"),
                   QStringLiteral("scenofrog1"));
    QStringList screens;
    QStringList slices;
    for (int i = 0; i < rows.size(); ++i) {
        // Screen rows give their names; slice rows give the name plus "+" when marked and "-" when
        // not.
        if (column(rows, i, 3) == QLatin1String("1"))
            screens << column(rows, i, 0);
        else
            slices << column(rows, i, 0) + (column(rows, i, 2) == QLatin1String("M") ? "+" : "-");
    }
    QCOMPARE(screens, (QStringList{"EYES", "CERCLE", "LATJAR", "LATCOUR", "TEST", "MAIN VP", "EYES VP"}));
    QCOMPARE(slices, (QStringList{"CompoDefaut+", "EyeL+", "Eyecour+", "Eyejar+", "Slice+", "Eyecour 2+",
                                  "Eyejar 2+", "CompoDefaut+", "latjar+", "CompoDefaut+", "latcour+",
                                  "Cercle+", "Eyes+", "Latjar+", "Latcour+", "Eye+", "Cercle+",
                                  "Eyecour+", "Eye Jar+"}));
    // Masks keep their unit-square corners; CRLF line ends change nothing.
    QCOMPARE(column(rows, 3, 1), QStringLiteral("-0.5:-0.5/0.5:-0.5/0.5:0.5/-0.5:0.5/"));
    // Row 11 holds a slice whose rectangle starts at x 285, and the last row has the file's
    // fractional coordinates unchanged.
    QCOMPARE(column(rows, 11, 1), QStringLiteral("285:0/960:0/960:1080/285:1080/"));
    QCOMPARE(column(rows, rows.size() - 1, 1),
             QStringLiteral("351.49951171875:0/687.000244140625:0/687.000244140625:325/351.49951171875:325/"));
}

QTEST_MAIN(PresetLoaderTest)
#include "tst_presetloader.moc"
