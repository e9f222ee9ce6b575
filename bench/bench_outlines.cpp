// Cost of one redraw of the outline preview, which runs on every resize step and on every
// keystroke in a size field. Run with --peak=<side> for the peak memory of one redraw of a
// <side> x <side> composition instead.

#include "mainwindow/EdgemarkTool.h"
#include "platform/Memory.h"
#include "platform/Platform.h"
#include "slices/EnabledMark.h"
#include "slices/SliceList.h"
#include "widgets/Canvas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>

using namespace edgemark;

namespace {
class QuietPlatform : public Platform {
public:
    void writeSystemLog(const QString &line) override { lines << line; }
    QStringList lines;
};

// 100 slices on a 10 x 10 grid of slightly skewed quads, with a screen row every 20 slices;
// every tenth slice is selected, so 10 are highlighted and labelled.
void fillSlices(SliceList *list, qint64 width, qint64 height)
{
    list->removeAllRows();
    for (int i = 0; i < 100; ++i) {
        if (i % 20 == 0) {
            list->addRow(QStringLiteral("SCREEN %1").arg(i / 20));
            list->setRowTag(list->lastAddedRow(), QStringLiteral("1"));
        }
        const double cw = double(width) / 10;
        const double ch = double(height) / 10;
        const double x = (i % 10) * cw;
        const double y = (i / 10) * ch;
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

struct Fixture {
    QuietPlatform platform;
    EdgemarkTool window;
    Fixture(qint64 width, qint64 height)
    {
        installPlatform(&platform);
        window.intWidth = width;
        window.intHeight = height;
        window.intLineWidth = 10;
        window.intEnableFill = 0;
        fillSlices(window.XMLList(), width, height);
    }
    ~Fixture() { installPlatform(nullptr); }
};

void BM_cmdDrawSlices(benchmark::State &state)
{
    Fixture f(state.range(0), state.range(1));
    for (auto _ : state) {
        f.window.cmdDrawSlices();
        benchmark::DoNotOptimize(f.window.canvasPreview()->Backdrop().constBits());
    }
    if (!f.platform.lines.isEmpty())
        state.SkipWithError(qPrintable(f.platform.lines.first()));
    state.SetLabel(QStringLiteral("%1x%2, canvas %3x%4")
                       .arg(state.range(0)).arg(state.range(1))
                       .arg(f.window.canvasPreview()->width()).arg(f.window.canvasPreview()->height())
                       .toStdString());
}
BENCHMARK(BM_cmdDrawSlices)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Args({7680, 4320})
    ->Unit(benchmark::kMillisecond);

int peakMemory(long side)
{
    long before = 0;
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        before = usage.ru_maxrss;
    }
    Fixture f(side, side);
    QElapsedTimer first;
    first.start();
    f.window.cmdDrawSlices();
    const qint64 firstMs = first.elapsed();
    QElapsedTimer second;
    second.start();
    f.window.cmdDrawSlices();
    const qint64 secondMs = second.elapsed();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("composition %ldx%ld: first redraw %lld ms, next %lld ms, peak resident %ld MiB "
                "(before the redraws %ld MiB)%s\n",
                side, side, firstMs, secondMs, usage.ru_maxrss / 1024, before / 1024,
                f.platform.lines.isEmpty() ? "" : qPrintable(QStringLiteral(", error: ") + f.platform.lines.first()));
    return f.platform.lines.isEmpty() ? 0 : 1;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    edgemark::keepFreedMemoryForReuse();
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--peak=", 7) == 0)
            return peakMemory(std::atol(argv[i] + 7));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
