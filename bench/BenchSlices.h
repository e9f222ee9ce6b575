#pragma once

// The slices and the quiet platform the outline and export benchmarks share.

#include "platform/Platform.h"
#include "slices/EnabledMark.h"
#include "slices/SliceList.h"

#include <QStringList>

namespace edgemark::bench {

class QuietPlatform : public Platform {
public:
    QString documentsFolder() override { return documents; }
    void writeSystemLog(const QString &line) override { lines << line; }
    QString documents;
    QStringList lines;
};

// grid x grid slices (100 by default) of slightly skewed quads, with a screen row every 20
// slices; every tenth slice is selected, so a tenth are highlighted and labelled. The quads
// are those of the ImageMagick peer script.
inline void fillSlices(SliceList *list, qint64 width, qint64 height, int grid = 10)
{
    list->removeAllRows();
    for (int i = 0; i < grid * grid; ++i) {
        if (i % 20 == 0) {
            list->addRow(QStringLiteral("SCREEN %1").arg(i / 20));
            list->setRowTag(list->lastAddedRow(), QStringLiteral("1"));
        }
        const double cw = double(width) / grid;
        const double ch = double(height) / grid;
        const double x = (i % grid) * cw;
        const double y = (i / grid) * ch;
        const QString points = QStringLiteral("%1:%2/%3:%4/%5:%6/%7:%8/")
                                   .arg(x + 3.25).arg(y + 2.5)
                                   .arg(x + cw - 4.125).arg(y + 6)
                                   .arg(x + cw - 2).arg(y + ch - 3.75)
                                   .arg(x + 5).arg(y + ch - 2);
        list->addRow(QStringLiteral("Slice %1").arg(i));
        const int row = list->lastAddedRow();
        list->setCellText(row, 1, points);
        list->setCellText(row, 2, enabledMark());
        if (i % 10 == 3)
            list->setRowSelected(row, true);
    }
}

} // namespace edgemark::bench
