#pragma once

#include <QTableWidget>

namespace edgemark {

// The slice list: the only store of the loaded preset's screens and slices.
// Column 0 name, column 1 (hidden) point list, column 2 enabled mark; screen rows carry the
// row tag "1".
class SliceList : public QTableWidget {
    Q_OBJECT
public:
    explicit SliceList(QWidget *parent = nullptr);

    void removeAllRows();
    // Appends a row with column 0 set; columns 1 and 2 empty, no tag.
    void addRow(const QString &column0);
    // The row the latest addRow created; -1 when the list is empty.
    int lastAddedRow() const { return m_lastAdded; }
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString &text);
    QString rowTag(int row) const;
    void setRowTag(int row, const QString &tag);
    bool isRowSelected(int row) const;
    void setRowSelected(int row, bool selected);
    int selectedRowCount() const;

private:
    int m_lastAdded = -1;
};

} // namespace edgemark
