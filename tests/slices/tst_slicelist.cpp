/*
 * Drives SliceList inside a shown CountingWindow with real mouse and key events and with direct
 * calls to the window's handlers. fillList, selectPattern, selectionPattern and markPattern set
 * and read rows, where a row without "|" is a screen row and a pattern has one character per row.
 * The tests check the list's layout, the group toggle a click on a screen row or a slice without
 * points makes, the mark column, Ctrl+A style selection, double clicks and painting. They also
 * check that each selection change redraws once, that booleanPreventUpdate is clear at each redraw
 * and afterwards, and that a throwing redraw is logged through the FakePlatform instead of
 * escaping.
 */
#include "FakePlatform.h"
#include "SliceTestSupport.h"

#include <QtTest>
#include <QtWidgets>

using namespace edgemark;
using namespace edgemark::test;

namespace {
// Cell rectangles are in viewport coordinates, which is where the mouse events below are sent.
QPoint cellCentre(SliceList *list, int row, int column)
{
    return list->visualRect(list->model()->index(row, column)).center();
}

void click(SliceList *list, int row, int column, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, cellCentre(list, row, column));
}

// The area bounds are inclusive, and the colour must match exactly, with no tolerance for smoothed
// edges.
bool hasColour(const QImage &image, const QRect &area, const QColor &colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (QColor(image.pixel(x, y)) == colour)
                return true;
    return false;
}

// 0 S1, 1 a, 2 b, 3 c, 4 S2, 5 d, 6 slice without points, 7 e, 8 S3 (last row).
const QStringList kGroups = {"S1", "a|1:1/|M", "b|2:2/|M", "c|3:3/|M", "S2",
                             "d|4:4/|M", "np||M", "e|5:5/|M", "S3"};
} // namespace

class SliceListTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void design();
    void groupToggle_data();
    void groupToggle();
    void groupToggleConsumesTheClick();
    void markToggle_data();
    void markToggle();
    void selectAllKey_data();
    void selectAllKey();
    void selectionReadAtOnce_data();
    void selectionReadAtOnce();
    void doubleClick_data();
    void doubleClick();
    void doubleClickGesture();
    void selectionChangesRedrawOncePerChange();
    void userCannotEmptyTheSelection();
    void rowLook();
    void cellTextSettings();
    void backgroundPastTheLastRow();
    void failingRedrawDoesNotEscapeNorLeaveTheFlagSet();

private:
    FakePlatform *m_fake = nullptr;
    CountingWindow *m_window = nullptr;
    SliceList *m_list = nullptr;
};

// A new platform and window for each test; the window must be exposed before clicks and grabs hit
// real pixels.
void SliceListTest::init()
{
    m_fake = new FakePlatform;
    m_window = new CountingWindow;
    m_list = m_window->XMLList();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void SliceListTest::cleanup()
{
    // Deleted in reverse order of creation.
    delete m_window;
    delete m_fake;
}

void SliceListTest::design()
{
    QCOMPARE(m_list->columnCount(), 3);
    QCOMPARE(m_list->rowCount(), 0);
    // The list sits at (12, 56) in the window's content, 170 by 497 pixels.
    QCOMPARE(QRect(m_list->mapTo(m_window->content(), QPoint(0, 0)), m_list->size()),
             QRect(12, 56, 170, 497));
    QCOMPARE(m_list->columnWidth(0), 140);
    // Column 1, which holds the points, has zero width, so only the name (140) and the mark (30)
    // show.
    QCOMPARE(m_list->columnWidth(1), 0);
    QCOMPARE(m_list->columnWidth(2), 30);
    QVERIFY(m_list->horizontalHeader()->isHidden());
    QVERIFY(m_list->verticalHeader()->isHidden());
    QCOMPARE(m_list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(m_list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(m_list->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(m_list->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!m_list->showGrid());
    fillList(m_list, kGroups);
    QCOMPARE(m_list->rowHeight(0), 34);
    QCOMPARE(m_list->rowHeight(8), 34);

    // The window keeps the column widths when it grows.
    m_window->resize(1200, 900);
    QCOMPARE(m_list->columnWidth(1), 0);
    QCOMPARE(m_list->columnWidth(2), 30);
}

void SliceListTest::groupToggle_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("after");
    // Over kGroups a click on screen row 0 flips each of rows 1–3 on its own, so a mixed state
    // such as S,U,S turns into U,S,S.
    QTest::newRow("all selected become unselected") << ".SSS.S.S." << 0 << ".....S.S.";
    QTest::newRow("none selected become selected") << "........." << 0 << ".SSS.....";
    QTest::newRow("S,U,S becomes U,S,S") << ".S.S....." << 0 << "..SS.....";
    // The clicked screen row and rows outside its group keep their state.
    QTest::newRow("the screen row and other groups keep their state") << "S...S...S" << 0 << "SSSSS...S";
    // Screen row 4's group is only row 5, because the pointless slice at row 6 ends it.
    QTest::newRow("a slice without points ends the group") << "........." << 4 << ".....S...";
    QTest::newRow("a slice without points heads the rows below") << "........." << 6 << ".......S.";
    // The last screen row has no rows after it, so the click changes nothing.
    QTest::newRow("last row changes nothing") << "S.S......" << 8 << "S.S......";
}

void SliceListTest::groupToggle()
{
    QFETCH(QString, before);
    QFETCH(int, row);
    QFETCH(QString, after);
    fillList(m_list, kGroups);
    selectPattern(m_list, before);
    m_window->redraws = 0;
    m_window->preventUpdateAtDraw.clear();

    // Returns true, so the click is consumed; exactly one redraw follows, with
    // booleanPreventUpdate clear at the draw and afterwards.
    QVERIFY(m_window->XMLList_CellClick(m_list, row, 0, 5, 5));
    QCOMPARE(selectionPattern(m_list), after);
    QCOMPARE(m_window->redraws, 1);
    QCOMPARE(m_window->preventUpdateAtDraw, QList<bool>{false});
    QVERIFY(!m_window->booleanPreventUpdate);
    // The group toggle changes selection only, never marks.
    QCOMPARE(markPattern(m_list), QStringLiteral(".MMM.MMM."));
}

void SliceListTest::groupToggleConsumesTheClick()
{
    fillList(m_list, kGroups);
    selectPattern(m_list, ".....S...");
    m_window->redraws = 0;

    // A real click on screen row 0 flips rows 1–3 and keeps row 5, so the list's own click
    // handling did not replace the selection.
    click(m_list, 0, 0);
    QCOMPARE(selectionPattern(m_list), QStringLiteral(".SSS.S..."));
    QCOMPARE(m_window->redraws, 1);

    // A drag that starts on a screen row selects nothing on the way.
    QTest::mousePress(m_list->viewport(), Qt::LeftButton, {}, cellCentre(m_list, 4, 0));
    QTest::mouseMove(m_list->viewport(), cellCentre(m_list, 7, 0));
    QTest::mouseRelease(m_list->viewport(), Qt::LeftButton, {}, cellCentre(m_list, 7, 0));
    QCOMPARE(selectionPattern(m_list), QStringLiteral(".SSS....."));
    QCOMPARE(m_window->redraws, 2);
}

void SliceListTest::markToggle_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QString>("selectedAfter");
    // Rows: 0 S1, 1 a (marked), 2 b, 3 c (marked), 4 S2, 5 d (marked).
    QTest::newRow("no row selected changes no mark") << "......" << 1 << 2 << ".M.M.M" << ".S....";
    // With one other row selected, only the clicked row's mark flips: a loses it and c keeps its
    // own.
    QTest::newRow("one other row selected toggles the clicked row") << "...S.." << 1 << 2 << "...M.M" << ".S....";
    QTest::newRow("the clicked row alone selected") << ".S...." << 1 << 2 << "...M.M" << ".S....";
    // Several selected rows all take the opposite of the clicked row's mark: b is unmarked, so
    // rows 1–3 end up marked.
    QTest::newRow("several selected take the opposite of the clicked row") << ".SSS.." << 2 << 2 << ".MMM.M" << "..S...";
    // d is marked, so the selected rows a and c lose their marks, while d, outside the selection,
    // keeps its own.
    QTest::newRow("the clicked row outside the selection keeps its mark") << ".S.S.." << 5 << 2 << ".....M" << ".....S";
    // Screen rows in the selection take the mark as well; after each click only the clicked row
    // stays selected.
    QTest::newRow("selected screen rows take the mark too") << "SSSSSS" << 2 << 2 << "MMMMMM" << "..S...";
    QTest::newRow("a click in the name column changes no mark") << "...S.." << 1 << 0 << ".M.M.M" << ".S....";
}

void SliceListTest::markToggle()
{
    QFETCH(QString, selected);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, marks);
    QFETCH(QString, selectedAfter);
    fillList(m_list, {"S1", "a|1:1/|M", "b|2:2/", "c|3:3/|M", "S2", "d|4:4/|M"});
    selectPattern(m_list, selected);
    m_window->redraws = 0;

    click(m_list, row, column);
    QCOMPARE(markPattern(m_list), marks);
    QCOMPARE(selectionPattern(m_list), selectedAfter);
    // Exactly one redraw, after the marks changed: the preview shows what an export writes.
    QCOMPARE(m_window->redraws, 1);
    QVERIFY(!m_window->booleanPreventUpdate);
}

void SliceListTest::selectAllKey_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<char>("key");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("redraws");
    QTest::newRow("a") << kGroups << 'a' << "SSSSSSSSS" << 1;
    QTest::newRow("A") << kGroups << 'A' << "SSSSSSSSS" << 1;
    QTest::newRow("another key") << kGroups << 'b' << ".S......." << 0;
    // An empty list still gets one redraw for the key, and the pattern stays empty.
    QTest::newRow("empty list") << QStringList() << 'a' << "" << 1;
}

void SliceListTest::selectAllKey()
{
    QFETCH(QStringList, rows);
    QFETCH(char, key);
    QFETCH(QString, after);
    QFETCH(int, redraws);
    fillList(m_list, rows);
    if (!rows.isEmpty())
        m_list->setRowSelected(1, true);
    m_list->setFocus();
    m_window->redraws = 0;
    m_window->preventUpdateAtDraw.clear();

    QTest::keyClick(m_list, key);
    QCOMPARE(selectionPattern(m_list), after);
    QCOMPARE(m_window->redraws, redraws);
    QVERIFY(!m_window->booleanPreventUpdate);
    if (redraws)
        QCOMPARE(m_window->preventUpdateAtDraw, QList<bool>{false});
    // A direct call to the key handler returns false after the key has already been handled.
    QVERIFY(!m_window->XMLList_KeyDown(m_list, QStringLiteral("a")));
}

void SliceListTest::selectionReadAtOnce_data()
{
    QTest::addColumn<QString>("rows");        // selected rows, one at a time
    QTest::addColumn<bool>("all");            // then every row at once
    QTest::addColumn<int>("deselect");        // then this row deselected (-1: none)
    QTest::addColumn<QList<QPoint>>("cells"); // then single cells selected (x column, y row)
    QTest::addColumn<QString>("expected");
    QTest::newRow("row by row") << "..S.S.S.S" << false << -1 << QList<QPoint>() << "..S.S.S.S";
    QTest::newRow("all at once") << "" << true << -1 << QList<QPoint>() << "SSSSSSSSS";
    QTest::newRow("a hole in all") << "" << true << 4 << QList<QPoint>() << "SSSS.SSSS";
    QTest::newRow("all over a selection") << ".S.S" << true << -1 << QList<QPoint>() << "SSSSSSSSS";
    // Selecting two of three cells in row 2 does not make the row selected; row 3 below needs all
    // three columns.
    QTest::newRow("one cell is no row") << "S" << false << -1 << QList<QPoint>{{0, 2}, {2, 2}} << "S........";
    QTest::newRow("every cell of a row is the row")
        << "" << false << -1 << QList<QPoint>{{0, 3}, {1, 3}, {2, 3}} << "...S.....";
}

void SliceListTest::selectionReadAtOnce()
{
    QFETCH(QString, rows);
    QFETCH(bool, all);
    QFETCH(int, deselect);
    QFETCH(QList<QPoint>, cells);
    QFETCH(QString, expected);
    fillList(m_list, kGroups);
    selectPattern(m_list, rows);
    if (all)
        m_list->selectAllRows();
    if (deselect >= 0)
        m_list->setRowSelected(deselect, false);
    for (const QPoint &cell : cells)
        m_list->selectionModel()->select(m_list->model()->index(cell.y(), cell.x()),
                                         QItemSelectionModel::Select);
    QCOMPARE(selectionPattern(m_list), expected); // row by row
    QString atOnce;
    // rowSelection() gives every row's state in one call and must agree with the row-by-row
    // pattern.
    for (const bool selected : m_list->rowSelection())
        atOnce += selected ? QLatin1Char('S') : QLatin1Char('.');
    QCOMPARE(atOnce, expected);
}

void SliceListTest::doubleClick_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("redraws");
    // The double click deselects the selected row with the smallest index, a screen row included.
    QTest::newRow("lowest of three") << "..S.S.S.." << "....S.S.." << 1;
    QTest::newRow("screen row first") << "S.S......" << "..S......" << 1;
    // With nothing selected there is nothing to remove, so nothing is redrawn.
    QTest::newRow("none selected") << "........." << "........." << 0;
}

void SliceListTest::doubleClick()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, redraws);
    fillList(m_list, kGroups);
    selectPattern(m_list, before);
    m_window->redraws = 0;
    m_window->XMLList_DoubleClick(m_list);
    QCOMPARE(selectionPattern(m_list), after);
    QCOMPARE(m_window->redraws, redraws);
    QVERIFY(!m_window->booleanPreventUpdate);
}

void SliceListTest::doubleClickGesture()
{
    fillList(m_list, kGroups);
    selectPattern(m_list, ".....S...");
    m_window->redraws = 0;
    // Through the window, so the second press arrives as Qt delivers it: as the double click.
    const QPoint pos = m_list->viewport()->mapTo(m_window, cellCentre(m_list, 2, 0));
    QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, {}, pos);
    // The first click selects the row, the double click takes the lowest selected row away.
    QCOMPARE(selectionPattern(m_list), QStringLiteral("........."));
    QCOMPARE(m_window->redraws, 2);
}

void SliceListTest::selectionChangesRedrawOncePerChange()
{
    fillList(m_list, kGroups);
    m_window->redraws = 0;
    m_list->setRowSelected(2, true);
    QCOMPARE(m_window->redraws, 1);
    // Selecting an already-selected row is no change, so the count stays at one.
    m_list->setRowSelected(2, true);
    QCOMPARE(m_window->redraws, 1);
    click(m_list, 3, 0); // a user click replaces the selection: one change
    QCOMPARE(selectionPattern(m_list), QStringLiteral("...S....."));
    QCOMPARE(m_window->redraws, 2);
    // Ctrl+click adds row 5 to the selection, one more change.
    click(m_list, 5, 0, Qt::ControlModifier);
    QCOMPARE(selectionPattern(m_list), QStringLiteral("...S.S..."));
    QCOMPARE(m_window->redraws, 3);
}

void SliceListTest::userCannotEmptyTheSelection()
{
    fillList(m_list, {"S1", "a|1:1/|M", "b|2:2/|M"});
    m_list->setRowSelected(1, true);
    m_window->redraws = 0;

    // Ctrl+click on the only selected row leaves it selected, and so does a click below the last
    // row; neither redraws.
    click(m_list, 1, 0, Qt::ControlModifier);
    QCOMPARE(selectionPattern(m_list), QStringLiteral(".S."));
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, QPoint(50, 400)); // below the rows
    QCOMPARE(selectionPattern(m_list), QStringLiteral(".S."));
    QCOMPARE(m_window->redraws, 0);

    // With two rows selected the user may still take one away.
    click(m_list, 2, 0, Qt::ControlModifier);
    click(m_list, 1, 0, Qt::ControlModifier);
    QCOMPARE(selectionPattern(m_list), QStringLiteral("..S"));

    // Code may empty it.
    m_list->setRowSelected(2, false);
    QCOMPARE(m_list->selectedRowCount(), 0);
}

void SliceListTest::rowLook()
{
    fillList(m_list, {"SCREEN", "on|1:1/|M", "off|2:2/"});
    m_list->setRowSelected(1, true);
    m_list->setRowSelected(0, true);
    const QImage image = m_list->viewport()->grab().toImage();
    const auto at = [&](int x, int y) { return QColor(image.pixel(x, y)); };

    // Rows are 34 pixels high; a screen row keeps its green background even when selected.
    QCOMPARE(at(100, 10), QColor(85, 153, 85)); // screen row, even when selected
    QCOMPARE(at(100, 34 + 10), QColor(55, 55, 99)); // selected slice row
    QCOMPARE(at(100, 68 + 10), QColor(0, 0, 0)); // unselected slice row
    for (int row = 0; row < 3; ++row) {
        // Each row's last pixel line, y = row * 34 + 33, is grey at both ends of the row.
        QCOMPARE(at(2, row * 34 + 33), QColor(51, 51, 51)); // line along each row's bottom
        QCOMPARE(at(160, row * 34 + 33), QColor(51, 51, 51));
    }
    QCOMPARE(at(100, 300), QColor(0, 0, 0)); // below the last row: black, no line
    // Where a fourth row's bottom line would be there is only black, so no line is drawn past the
    // last row.
    QCOMPARE(at(100, 3 * 34 + 33), QColor(0, 0, 0));
    // The enabled mark shows as a green check mark; no mark, no green.
    QVERIFY(hasColour(image, QRect(140, 34, 30, 33), QColor(85, 255, 85)));
    QVERIFY(!hasColour(image, QRect(140, 68, 30, 33), QColor(85, 255, 85)));
    // Names are white (smoothed edges aside).
    bool white = false;
    for (int y = 68; y < 101; ++y)
        for (int x = 0; x < 140; ++x)
            white = white || qGray(image.pixel(x, y)) > 200;
    QVERIFY(white);
}

void SliceListTest::cellTextSettings()
{
    fillList(m_list, {"SCREEN", "on|1:1/|M"});
    QImage image(50, 34, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // row, column -> bold, size, colour, font name; the result is always false.
    const auto settings = [&](int row, int column) {
        // A fresh CellGraphics for each call, so each result shows only what that one call set.
        CellGraphics g(&painter, 50, 34);
        const bool result = m_window->XMLList_CellTextPaint(m_list, g, row, column, 0, 0);
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(result)
            .arg(g.Bold)
            .arg(g.TextSize)
            .arg(g.DrawingColor.name(), g.TextFont.isEmpty() ? QStringLiteral("-") : g.TextFont);
    };
    QCOMPARE(settings(0, 0), QStringLiteral("0 1 0 #ffffff -"));          // screen row: bold
    QCOMPARE(settings(1, 0), QStringLiteral("0 0 0 #ffffff -"));          // slice row: the list's font
    // The mark cell uses wingdings at 24 in green, bold, on a screen row as well.
    QCOMPARE(settings(1, 2), QStringLiteral("0 1 24 #55ff55 wingdings")); // the mark
    QCOMPARE(settings(0, 2), QStringLiteral("0 1 24 #55ff55 wingdings"));
    // Row 5 does not exist, and it gets the same settings as a slice name.
    QCOMPARE(settings(5, 0), QStringLiteral("0 0 0 #ffffff -"));          // past the last row
}

void SliceListTest::backgroundPastTheLastRow()
{
    fillList(m_list, {"SCREEN"});
    m_list->setRowSelected(0, true);
    QImage image(50, 34, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    {
        QPainter painter(&image);
        CellGraphics g(&painter, 50, 34);
        // Row 1 does not exist: the call returns true and paints the whole 50 by 34 cell black.
        QVERIFY(m_window->XMLList_CellBackgroundPaint(m_list, g, 1, 0));
    }
    // Black all over, without the line along the bottom.
    for (const QPoint &p : {QPoint(0, 0), QPoint(25, 17), QPoint(0, 33), QPoint(49, 33)})
        QCOMPARE(QColor(image.pixel(p)), QColor(0, 0, 0));
}

void SliceListTest::failingRedrawDoesNotEscapeNorLeaveTheFlagSet()
{
    fillList(m_list, kGroups);
    m_window->throwOnDraw = true;
    // The click toggles group 0 before the redraw throws; the error is caught and logged once, and
    // booleanPreventUpdate is cleared.
    click(m_list, 0, 0);
    // The group toggle has run, so the click stays consumed: the list's own handling does not
    // replace the new selection.
    QCOMPARE(selectionPattern(m_list), QStringLiteral(".SSS....."));
    QVERIFY(!m_window->booleanPreventUpdate);
    QCOMPARE(m_fake->logLines.size(), 1);
    QVERIFY(m_fake->logLines.first().startsWith(
        QStringLiteral("Routine: EdgemarkTool.XMLList_CellClick Error: redraw failed\rReason: ")));

    // The selection-change handler logs its own failure, a second line, instead of letting the
    // exception out.
    m_list->setRowSelected(7, true);
    QCOMPARE(m_fake->logLines.size(), 2);
    QVERIFY(m_fake->logLines.last().startsWith(QStringLiteral("Routine: EdgemarkTool.XMLList_Change Error: ")));
}

QTEST_MAIN(SliceListTest)
#include "tst_slicelist.moc"
