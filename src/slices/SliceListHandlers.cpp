#include "mainwindow/EdgemarkTool.h"

#include "platform/Platform.h"
#include "platform/TextRules.h"
#include "slices/EnabledMark.h"
#include "slices/SliceList.h"

namespace edgemark {

namespace {
const QColor kSelectedRow(55, 55, 99);
const QColor kScreenRow(85, 153, 85);
const QColor kPlainRow(0, 0, 0);
const QColor kRowLine(51, 51, 51);
const QColor kRowText(255, 255, 255);
const QColor kMarkText(85, 255, 85);

bool isScreenTag(const SliceList *list, int row)
{
    return row < list->rowCount() && textEquals(list->rowTag(row), u"1");
}

// Mutes the redraws of a selection changed row by row; cleared also when the change fails.
class PreventUpdate {
public:
    explicit PreventUpdate(bool &flag) : m_flag(flag) { m_flag = true; }
    ~PreventUpdate() { m_flag = false; }
    PreventUpdate(const PreventUpdate &) = delete;
    PreventUpdate &operator=(const PreventUpdate &) = delete;

private:
    bool &m_flag;
};
} // namespace

void EdgemarkTool::XMLList_Change(SliceList *)
{
    if (booleanPreventUpdate)
        return;
    m_markRedrawPending = false;
    cmdDrawSlices();
}

bool EdgemarkTool::XMLList_CellBackgroundPaint(SliceList *sender, CellGraphics &g, int row, int)
{
    const bool exists = row < sender->rowCount();
    g.DrawingColor = (exists && sender->isRowSelected(row)) ? kSelectedRow : kPlainRow;
    if (isScreenTag(sender, row))
        g.DrawingColor = kScreenRow;
    g.fillRect(0, 0, g.Width, g.Height);

    g.PenWidth = 1;
    g.DrawingColor = kRowLine;
    if (exists)
        g.drawRect(0, g.Height - 1, g.Width + 10, g.Height);
    return true;
}

bool EdgemarkTool::XMLList_CellTextPaint(SliceList *sender, CellGraphics &g, int row, int column,
                                         int, int)
{
    g.DrawingColor = kRowText;
    if (isScreenTag(sender, row))
        g.Bold = true;
    if (column == 2) {
        g.Bold = true;
        g.TextSize = 24;
        g.DrawingColor = kMarkText;
        g.TextFont = QStringLiteral("wingdings");
    }
    return false;
}

void EdgemarkTool::XMLList_Open(SliceList *sender)
{
    sender->setDefaultRowHeight(34);
}

bool EdgemarkTool::XMLList_CellClick(SliceList *sender, int row, int column, int, int)
{
    if (!sender->cellText(row, 1).isEmpty()) {
        if (column != 2)
            return false;
        // Mark toggle.
        const bool wasMarked = isEnabledMark(sender->cellText(row, 2));
        const QString newMark = wasMarked ? QString() : enabledMark();
        QList<int> changed;
        if (sender->selectedRowCount() == 1) {
            changed << row;
        } else {
            const QList<bool> selected = sender->rowSelection();
            for (int i = 0; i < selected.size(); ++i) {
                if (selected.at(i))
                    changed << i;
            }
        }
        for (const int i : changed)
            sender->setCellText(i, 2, newMark);
        // Arena's next save of the preset rebuilds the list; the user's choice survives it.
        m_userMarks.record(*sender, changed);
        // The list's own handling of this click may change the selection and so redraw;
        // when it does not, the click's release redraws, so the preview shows the new marks.
        m_markRedrawPending = true;
        return false;
    }

    // Screen group toggle: the run of rows below up to the next row without points.
    {
        PreventUpdate mute(booleanPreventUpdate);
        bool selecting = false;
        bool ended = false;
        const int rows = sender->rowCount();
        for (int i = row + 1; i < rows; ++i) {
            if (sender->cellText(i, 1).isEmpty()) {
                ended = true;
            } else if (!ended) {
                if (!selecting && sender->isRowSelected(i)) {
                    sender->setRowSelected(i, false);
                } else {
                    sender->setRowSelected(i, true);
                    selecting = true;
                }
            }
        }
    }
    // The toggle has run: the click stays consumed even when the redraw fails, or the list's
    // own click handling would replace the selection just made.
    reportingErrors("EdgemarkTool.XMLList_CellClick", [&] { cmdDrawSlices(); });
    return true;
}

void EdgemarkTool::XMLList_MouseUp(SliceList *, int, int)
{
    if (m_markRedrawPending) {
        m_markRedrawPending = false;
        cmdDrawSlices();
    }
}

bool EdgemarkTool::XMLList_KeyDown(SliceList *sender, const QString &key)
{
    if (key == QLatin1String("a") || key == QLatin1String("A")) {
        {
            PreventUpdate mute(booleanPreventUpdate);
            sender->selectAllRows();
        }
        cmdDrawSlices();
    }
    return false;
}

bool EdgemarkTool::XMLList_MouseDown(SliceList *, int, int)
{
    return false;
}

void EdgemarkTool::XMLList_DoubleClick(SliceList *sender)
{
    const int first = sender->firstSelectedRow();
    if (first >= 0)
        sender->setRowSelected(first, false);
}

} // namespace edgemark
