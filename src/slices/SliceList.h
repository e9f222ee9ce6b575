#pragma once

#include <QColor>
#include <QTableWidget>
#include <functional>

class QPainter;

namespace edgemark {

// The drawing surface a cell paint handler works on: the cell's own coordinates, from (0, 0)
// to (Width, Height), clipped to the cell. The text settings are what the list uses when it
// then draws the cell's text itself.
class CellGraphics {
public:
    CellGraphics(QPainter *painter, int width, int height) : m_painter(painter), Width(width), Height(height) {}

    QPainter *painter() const { return m_painter; }
    void fillRect(double x, double y, double w, double h);
    void drawRect(double x, double y, double w, double h);

private:
    QPainter *m_painter;

public:
    const int Width;
    const int Height;
    QColor DrawingColor = QColor(0, 0, 0);
    double PenWidth = 1;
    // Text settings; an empty font name and a size of 0 mean the list's own font.
    QString TextFont;
    double TextSize = 0;
    bool Bold = false;
};

// The slice list: the only store of the loaded preset's screens and slices.
// Column 0 name, column 1 (never seen) point list, column 2 enabled mark; screen rows carry the
// row tag "1". The list raises its events through the hooks below; a hook that is not set
// leaves the list's own handling.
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
    // Selects every row in one change of the selection. Row by row, each change would cost
    // in proportion to the rows already selected.
    void selectAllRows();
    // Whether each row is selected, read once for all rows; asking row by row costs in
    // proportion to the pieces the selection is made of, for every row.
    QList<bool> rowSelection() const;
    int selectedRowCount() const;
    // The lowest selected row; -1 when none is.
    int firstSelectedRow() const;
    void setDefaultRowHeight(int height);
    int defaultRowHeight() const;

    // Events. Selection changes arrive synchronously, once per change, also for changes made
    // by code. CellClick comes before the list's own handling of a press; true consumes the
    // press and what follows it up to the release.
    std::function<void()> Change;
    std::function<bool(CellGraphics &g, int row, int column)> CellBackgroundPaint;
    std::function<bool(CellGraphics &g, int row, int column, int x, int y)> CellTextPaint;
    std::function<void()> Open;
    std::function<bool(int row, int column, int x, int y)> CellClick;
    std::function<bool(int x, int y)> MouseDown;
    std::function<void(int x, int y)> MouseUp;
    std::function<bool(const QString &key)> KeyDown;
    std::function<void()> DoubleClick;

    // Raised once by the window when all its controls exist.
    void raiseOpen()
    {
        if (Open)
            Open();
    }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyboardSearch(const QString &search) override;
    void resizeEvent(QResizeEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;

private:
    void layOutColumns();
    bool wouldEmptySelection(const QModelIndex &index,
                             QItemSelectionModel::SelectionFlags command) const;

    int m_lastAdded = -1;
    bool m_muteChange = false;
    bool m_swallowMouse = false;
};

} // namespace edgemark
