#pragma once

// What the benchmarks share: their slices, a quiet platform and their main().

#include "platform/Memory.h"
#include "platform/Platform.h"
#include "slices/EnabledMark.h"
#include "slices/SliceList.h"

#include <QApplication>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <functional>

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

// A benchmark program's main(): offscreen, freed memory kept for reuse, `setUp` once the
// application exists; "--peak=<side>" runs `peak` for that side instead of the benchmarks.
inline int benchMain(int argc, char **argv, const std::function<int(long side)> &peak = {},
                     const std::function<void()> &setUp = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    keepFreedMemoryForReuse();
    QApplication app(argc, argv);
    if (setUp)
        setUp();
    for (int i = 1; peak && i < argc; ++i) {
        if (std::strncmp(argv[i], "--peak=", 7) == 0)
            return peak(std::atol(argv[i] + 7));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace edgemark::bench
