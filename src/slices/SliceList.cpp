#include "slices/SliceList.h"

#include <QHeaderView>
#include <QItemSelectionModel>

namespace edgemark {

namespace {
constexpr int kTagRole = Qt::UserRole + 1;
}

SliceList::SliceList(QWidget *parent) : QTableWidget(0, 3, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setShowGrid(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
}

void SliceList::removeAllRows()
{
    setRowCount(0);
    m_lastAdded = -1;
}

void SliceList::addRow(const QString &column0)
{
    const int row = rowCount();
    insertRow(row);
    setItem(row, 0, new QTableWidgetItem(column0));
    m_lastAdded = row;
}

QString SliceList::cellText(int row, int column) const
{
    const QTableWidgetItem *cell = item(row, column);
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
    if (!item(row, 0))
        setItem(row, 0, new QTableWidgetItem());
    item(row, 0)->setData(kTagRole, tag);
}

bool SliceList::isRowSelected(int row) const
{
    return selectionModel()->isRowSelected(row, QModelIndex());
}

void SliceList::setRowSelected(int row, bool selected)
{
    const QModelIndex index = model()->index(row, 0);
    selectionModel()->select(index, (selected ? QItemSelectionModel::Select
                                              : QItemSelectionModel::Deselect)
                                 | QItemSelectionModel::Rows);
}

int SliceList::selectedRowCount() const
{
    return int(selectionModel()->selectedRows().size());
}

} // namespace edgemark
