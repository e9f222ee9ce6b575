#pragma once

// Helpers shared by the slice tests: a window that counts its redraws and a compact way to
// build and read the slice list.

#include "mainwindow/EdgemarkTool.h"
#include "platform/Errors.h"
#include "slices/EnabledMark.h"
#include "slices/SliceList.h"
#include "widgets/CustomcButtonX.h"

#include <QStringList>
#include <stdexcept>

namespace edgemark::test {

class CountingWindow : public EdgemarkTool {
public:
    int redraws = 0;
    bool drawForReal = false;
    bool throwOnDraw = false;
    QList<bool> preventUpdateAtDraw;

    void cmdDrawSlices() override
    {
        ++redraws;
        preventUpdateAtDraw << booleanPreventUpdate;
        if (throwOnDraw)
            throw std::runtime_error("redraw failed");
        if (drawForReal)
            EdgemarkTool::cmdDrawSlices();
    }
};

// Rows as text: "NAME" for a screen row (tag "1"), "name|points" for a slice row without
// the mark, "name|points|M" for one with it.
inline void fillList(SliceList *list, const QStringList &rows)
{
    list->removeAllRows();
    for (const QString &rowText : rows) {
        const QStringList parts = rowText.split(QLatin1Char('|'));
        list->addRow(parts.at(0));
        const int row = list->lastAddedRow();
        if (parts.size() == 1) {
            list->setRowTag(row, QStringLiteral("1"));
            continue;
        }
        list->setCellText(row, 1, parts.at(1));
        if (parts.size() > 2 && parts.at(2) == QLatin1String("M"))
            list->setCellText(row, 2, enabledMark());
    }
}

// The list as text: column 0, column 1, "M" for the mark (anything else shown as is), the tag.
inline QStringList listRows(const SliceList *list)
{
    QStringList rows;
    for (int row = 0; row < list->rowCount(); ++row) {
        const QString mark = list->cellText(row, 2);
        rows << list->cellText(row, 0) + QLatin1Char('|') + list->cellText(row, 1) + QLatin1Char('|')
                + (isEnabledMark(mark) ? QStringLiteral("M") : mark) + QLatin1Char('|')
                + list->rowTag(row);
    }
    return rows;
}

// Selected rows as a string of 'S' and '.', one character per row.
inline QString selectionPattern(const SliceList *list)
{
    QString pattern;
    for (int row = 0; row < list->rowCount(); ++row)
        pattern += list->isRowSelected(row) ? QLatin1Char('S') : QLatin1Char('.');
    return pattern;
}

inline void selectPattern(SliceList *list, const QString &pattern)
{
    list->clearSelection();
    for (int row = 0; row < pattern.size(); ++row) {
        if (pattern.at(row) == QLatin1Char('S'))
            list->setRowSelected(row, true);
    }
}

// Marks as a string of 'M' and '.', one character per row.
inline QString markPattern(const SliceList *list)
{
    QString pattern;
    for (int row = 0; row < list->rowCount(); ++row)
        pattern += isEnabledMark(list->cellText(row, 2)) ? QLatin1Char('M') : QLatin1Char('.');
    return pattern;
}

} // namespace edgemark::test
