/*
 * A three-column table widget whose look and input are handed to the hooks declared with it. A
 * delegate paints each cell by calling the background hook, then the text hook, and falls back to
 * a plain fill and elided text (or an enabled mark) when a hook is unset or returns false. A
 * press, release or key goes to its hook first; a press a hook consumes also swallows the moves
 * and the release after it. A selection change raises Change, except while removeAllRows empties
 * the list. The selection commands a user's click would produce are vetted so that the click
 * cannot leave the list with nothing selected.
 */
#include "slices/SliceList.h"

#include "slices/EnabledMark.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace edgemark {

namespace {
// Row tags live on the column 0 item under a role of their own, beside its display text.
constexpr int kTagRole = Qt::UserRole + 1;
// Column 2 keeps this width; column 0 takes whatever of the viewport is left.
constexpr int kMarkColumnWidth = 30;
// Used on both sides of the fallback text and passed to CellTextPaint as its x.
constexpr int kTextIndent = 4;

// Paints every cell through the list's two paint events: the background handler paints the
// whole cell, then the text handler sets how the list draws the cell's text.
class SliceCellDelegate : public QStyledItemDelegate {
public:
    explicit SliceCellDelegate(SliceList *list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The cell in viewport coordinates; an empty one, such as the zero-width column 1, is
        // skipped.
        const QRect cell = option.rect;
        if (cell.width() <= 0 || cell.height() <= 0)
            return;
        painter->save();
        // Handlers draw in cell coordinates, from (0, 0) to (Width, Height).
        painter->translate(cell.topLeft());
        // Handlers may draw past the cell (the row line is wider than the cell).
        painter->setClipRect(QRect(0, 0, cell.width(), cell.height()));
        CellGraphics g(painter, cell.width(), cell.height());

        bool backgroundDone = false;
        if (m_list->CellBackgroundPaint)
            backgroundDone = m_list->CellBackgroundPaint(g, index.row(), index.column());
        // The fallback uses the palette the constructor set: Highlight for a selected cell, the
        // black Base otherwise.
        if (!backgroundDone) {
            const bool selected = option.state & QStyle::State_Selected;
            painter->fillRect(QRect(0, 0, cell.width(), cell.height()),
                              option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        }

        const QString text = index.data(Qt::DisplayRole).toString();
        const QFont listFont = m_list->font();
        const QFontMetrics listMetrics(listFont);
        // Baseline that centres the list font vertically, passed to CellTextPaint as y. For
        // example, height 34, ascent 12 and descent 3 give (34 + 12 - 3) / 2 = 21.
        const int baseline = (cell.height() + listMetrics.ascent() - listMetrics.descent()) / 2;
        // Resets the text settings, so that whatever the background handler left in g does not
        // carry over into the text.
        g.DrawingColor = option.palette.color(QPalette::Text);
        g.Bold = false;
        g.TextFont.clear();
        g.TextSize = 0;
        bool textDone = false;
        if (m_list->CellTextPaint)
            textDone = m_list->CellTextPaint(g, index.row(), index.column(), kTextIndent, baseline);
        // Fallback text is drawn only when the text handler declines; an empty cell draws nothing.
        if (!textDone && !text.isEmpty())
            drawText(g, text, listFont);
        painter->restore();
    }

private:
    static void drawText(CellGraphics &g, const QString &text, const QFont &listFont)
    {
        QPainter *painter = g.painter();
        QFont font = listFont;
        if (!g.TextFont.isEmpty())
            font.setFamily(g.TextFont);
        if (g.TextSize > 0)
            font.setPixelSize(int(g.TextSize));
        font.setBold(g.Bold);
        const QRectF box(0, 0, g.Width, g.Height);
        if (isEnabledMark(text)) {
            // With a point-sized font, pixelSize() is -1, so the size the font actually resolves
            // to is asked of QFontInfo.
            const double size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
            // The mark is drawn as a graphic over the whole cell, not as text.
            drawEnabledMark(*painter, box, g.DrawingColor, size);
            return;
        }
        painter->setFont(font);
        painter->setPen(g.DrawingColor);
        const QFontMetrics metrics(font);
        // Room left between the two indents. A 30-pixel cell leaves 22 pixels; a cell narrower
        // than 8 pixels gets 0, and the elided text comes out empty.
        const int room = std::max(0, g.Width - 2 * kTextIndent);
        painter->drawText(QRectF(kTextIndent, 0, room, g.Height), Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(text, Qt::ElideRight, room));
    }

    SliceList *m_list;
};
} // namespace

void CellGraphics::fillRect(double x, double y, double w, double h)
{
    m_painter->fillRect(QRectF(x, y, w, h), DrawingColor);
}

void CellGraphics::drawRect(double x, double y, double w, double h)
{
    // The border lies inside the rectangle, a pen's width thick along each side: a cell's lines
    // cover exactly the pixels the handler names, and none of the neighbouring cells'.
    const double pw = std::max(1.0, PenWidth);
    // With x=0, y=10, w=20, h=5 and a width of 1, the sides are row 10, row 14, column 0 and
    // column 19.
    fillRect(x, y, w, pw);
    fillRect(x, y + h - pw, w, pw);
    fillRect(x, y, pw, h);
    fillRect(x + w - pw, y, pw, h);
}

// Starts with no rows and three columns.
SliceList::SliceList(QWidget *parent) : QTableWidget(0, 3, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Lets column 1 be 0 wide.
    horizontalHeader()->setMinimumSectionSize(0);
    // Fixed sections leave the column widths to layOutColumns alone.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(false);
    setShowGrid(false);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // Rows past the last never reach the delegate: the empty area below them is black.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::Text, Qt::white);
    setPalette(palette);
    viewport()->setAutoFillBackground(true);
    setItemDelegate(new SliceCellDelegate(this));
    // Uses the viewport width as it is now; resizeEvent lays the columns out again.
    layOutColumns();

    // Code that mutes Change sets m_muteChange around its change.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_muteChange && Change)
            Change();
    });
}

void SliceList::layOutColumns()
{
    const int width = viewport()->width();
    // For example, a 300-pixel viewport gives widths 270, 0 and 30; column 1 stays hidden.
    setColumnWidth(0, std::max(0, width - kMarkColumnWidth));
    setColumnWidth(1, 0);
    setColumnWidth(2, kMarkColumnWidth);
}

void SliceList::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    // Runs after the base class, so the viewport already has its new width.
    layOutColumns();
}

void SliceList::removeAllRows()
{
    // Emptying the list drops its selection; whoever empties it redraws afterwards.
    m_muteChange = true;
    setRowCount(0);
    m_muteChange = false;
    m_lastAdded = -1;
}

void SliceList::addRow(const QString &column0)
{
    const int row = rowCount();
    insertRow(row);
    // Columns 1 and 2 get no item; cellText reads them as empty until setCellText creates one.
    setItem(row, 0, new QTableWidgetItem(column0));
    m_lastAdded = row;
}

QString SliceList::cellText(int row, int column) const
{
    const QTableWidgetItem *cell = item(row, column);
    // A cell without an item reads as empty text.
    return cell ? cell->text() : QString();
}

void SliceList::setCellText(int row, int column, const QString &text)
{
    if (QTableWidgetItem *cell = item(row, column))
        cell->setText(text);
    else
        setItem(row, column, new QTableWidgetItem(text));
}

QString SliceList::rowTag(int row) const
{
    const QTableWidgetItem *cell = item(row, 0);
    return cell ? cell->data(kTagRole).toString() : QString();
}

void SliceList::setRowTag(int row, const QString &tag)
{
    // Tagging a row that has no column 0 item creates an empty one to carry the tag.
    if (!item(row, 0))
        setItem(row, 0, new QTableWidgetItem());
    item(row, 0)->setData(kTagRole, tag);
}

bool SliceList::isRowSelected(int row) const
{
    // Qt counts a row as selected only when every column of it is selected.
    return selectionModel()->isRowSelected(row, QModelIndex());
}

void SliceList::setRowSelected(int row, bool selected)
{
    const QModelIndex index = model()->index(row, 0);
    // The Rows flag widens the one index to its whole row.
    selectionModel()->select(index, (selected ? QItemSelectionModel::Select
                                              : QItemSelectionModel::Deselect)
                                 | QItemSelectionModel::Rows);
}

void SliceList::selectAllRows()
{
    const int rows = rowCount();
    if (rows == 0)
        return;
    // A single range over every cell, so the selection changes, and Change is raised, once.
    const QItemSelection all(model()->index(0, 0), model()->index(rows - 1, columnCount() - 1));
    selectionModel()->select(all, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QList<bool> SliceList::rowSelection() const
{
    const int rows = rowCount();
    QList<bool> selected(rows, false);
    const int lastColumn = columnCount() - 1;
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        // Only a row selected in every column counts; a range over part of the columns
        // is asked about row by row.
        const bool wholeRows = range.left() == 0 && range.right() == lastColumn;
        // Clips each range to the existing rows; a row already found selected is not asked again.
        for (int row = std::max(0, range.top()); row <= std::min(rows - 1, range.bottom()); ++row) {
            if (!selected[row])
                selected[row] = wholeRows || isRowSelected(row);
        }
    }
    return selected;
}

int SliceList::selectedRowCount() const
{
    // Counts only rows selected in every column.
    return int(selectionModel()->selectedRows().size());
}

int SliceList::firstSelectedRow() const
{
    const int rows = rowCount();
    for (int row = 0; row < rows; ++row) {
        if (isRowSelected(row))
            return row;
    }
    return -1;
}

void SliceList::setDefaultRowHeight(int height)
{
    // Lowers the header's minimum first, so it does not stand above the requested height.
    verticalHeader()->setMinimumSectionSize(std::min(height, verticalHeader()->minimumSectionSize()));
    verticalHeader()->setDefaultSectionSize(height);
}

int SliceList::defaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void SliceList::mousePressEvent(QMouseEvent *event)
{
    // Each press starts unswallowed.
    m_swallowMouse = false;
    const QPoint pos = event->position().toPoint();
    // MouseDown comes before any cell handling; true swallows the whole gesture.
    if (MouseDown && MouseDown(pos.x(), pos.y())) {
        m_swallowMouse = true;
        event->accept();
        return;
    }
    const QModelIndex index = indexAt(pos);
    // CellClick is asked only for a left press on a cell, with x and y relative to the cell's
    // top-left corner.
    if (index.isValid() && CellClick && event->button() == Qt::LeftButton) {
        const QRect cell = visualRect(index);
        if (CellClick(index.row(), index.column(), pos.x() - cell.x(), pos.y() - cell.y())) {
            // Consumed: the move and release that follow must not select either.
            m_swallowMouse = true;
            event->accept();
            return;
        }
    }
    QTableWidget::mousePressEvent(event);
}

void SliceList::mouseMoveEvent(QMouseEvent *event)
{
    if (m_swallowMouse) {
        event->accept();
        return;
    }
    QTableWidget::mouseMoveEvent(event);
}

void SliceList::mouseReleaseEvent(QMouseEvent *event)
{
    // The release ends swallowing, and MouseUp is raised on every release, swallowed or not.
    const bool swallowed = m_swallowMouse;
    m_swallowMouse = false;
    if (swallowed)
        event->accept();
    else
        QTableWidget::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    if (MouseUp)
        MouseUp(pos.x(), pos.y());
}

void SliceList::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a press like the first, then the double click.
    QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->scenePosition(),
                      event->globalPosition(), event->button(), event->buttons(),
                      event->modifiers(), event->pointingDevice());
    // Called directly rather than through the base class's double-click handling.
    mousePressEvent(&press);
    event->accept();
    if (DoubleClick)
        DoubleClick();
}

void SliceList::keyPressEvent(QKeyEvent *event)
{
    // KeyDown gets the key's text; true keeps the key from the table's own handling.
    if (KeyDown && KeyDown(event->text())) {
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void SliceList::keyboardSearch(const QString &)
{
    // Typing jumps nowhere: a search would cut a select-all down to one row.
}

bool SliceList::wouldEmptySelection(const QModelIndex &index,
                                    QItemSelectionModel::SelectionFlags command) const
{
    using SM = QItemSelectionModel;
    if (command == SM::NoUpdate)
        return false;
    // A click outside every cell that clears, deselects or toggles would drop the selection.
    if (!index.isValid())
        return command & (SM::Clear | SM::Deselect | SM::Toggle);
    if (!(command & (SM::Deselect | SM::Toggle)))
        return false;
    // Deselecting or toggling the clicked row empties the list when it is the only one.
    const QModelIndexList rows = selectionModel()->selectedRows();
    // Only a selection of exactly the clicked row would become empty.
    return rows.size() == 1 && rows.first().row() == index.row();
}

QItemSelectionModel::SelectionFlags SliceList::selectionCommand(const QModelIndex &index,
                                                                const QEvent *event) const
{
    const QItemSelectionModel::SelectionFlags command = QTableWidget::selectionCommand(index, event);
    // A selection is required, but only against the user: code may still empty it.
    if (event && selectionModel()->hasSelection() && wouldEmptySelection(index, command))
        return QItemSelectionModel::NoUpdate;
    return command;
}

} // namespace edgemark
