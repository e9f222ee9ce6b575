// Cost of one redraw of the outline preview, which runs on every resize step and on every
// keystroke in a size field; of the select-all key on a long list, which redraws once; and of
// one slice whose outline crosses itself at every point (a star). Run with --peak=<side> for
// the peak memory of one redraw of a <side> x <side> composition instead.

#include "BenchSlices.h"
#include "mainwindow/EdgemarkTool.h"
#include "platform/Memory.h"
#include "platform/Platform.h"
#include "slices/EnabledMark.h"
#include "slices/SliceList.h"
#include "widgets/Canvas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace edgemark;
using namespace edgemark::bench;

namespace {
class CountingWindow : public EdgemarkTool {
public:
    int redraws = 0;
    bool draw = true;
    void cmdDrawSlices() override
    {
        ++redraws;
        if (draw)
            EdgemarkTool::cmdDrawSlices();
    }
};

struct Fixture {
    QuietPlatform platform;
    CountingWindow window;
    Fixture(qint64 width, qint64 height, int grid = 10)
    {
        installPlatform(&platform);
        window.Timer1()->stop();
        window.intWidth = width;
        window.intHeight = height;
        window.intLineWidth = 10;
        window.intEnableFill = 0;
        quietly([&] { fillSlices(window.XMLList(), width, height, grid); });
    }
    ~Fixture() { installPlatform(nullptr); }
    // A change of the list without the redraw each selected row would cause.
    template <typename Change>
    void quietly(Change change)
    {
        window.booleanPreventUpdate = true;
        change();
        window.booleanPreventUpdate = false;
    }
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

// The same with every slice selected, so that the reduced preview reads back nearly the whole
// picture: its costliest case.
void BM_cmdDrawSlicesAllSelected(benchmark::State &state)
{
    Fixture f(state.range(0), state.range(1));
    f.quietly([&] { f.window.XMLList()->selectAll(); });
    for (auto _ : state)
        f.window.cmdDrawSlices();
    if (!f.platform.lines.isEmpty())
        state.SkipWithError(qPrintable(f.platform.lines.first()));
}
BENCHMARK(BM_cmdDrawSlicesAllSelected)->Args({7680, 4320})->Unit(benchmark::kMillisecond);

// "a" on a list of 10,000 slices (and 500 screen rows) at 1920x1080: every row selected and
// one redraw, in which every slice is highlighted and labelled; or the selection alone, with
// the redraw only counted.
void BM_selectAllKey(benchmark::State &state)
{
    Fixture f(1920, 1080, int(state.range(0)));
    f.window.draw = state.range(1) != 0;
    SliceList *list = f.window.XMLList();
    int keyRedraws = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.quietly([&] { list->clearSelection(); });
        const int before = f.window.redraws;
        state.ResumeTiming();
        f.window.XMLList_KeyDown(list, QStringLiteral("a"));
        keyRedraws += f.window.redraws - before;
    }
    if (!f.platform.lines.isEmpty())
        state.SkipWithError(qPrintable(f.platform.lines.first()));
    if (list->selectedRowCount() != list->rowCount())
        state.SkipWithError("not every row is selected");
    state.counters["redraws_per_key"] = double(keyRedraws) / double(state.iterations());
    state.SetLabel(QStringLiteral("%1 rows%2").arg(list->rowCount())
                       .arg(state.range(1) ? ", with the redraw" : ", selection only")
                       .toStdString());
}
BENCHMARK(BM_selectAllKey)->Args({100, 0})->Args({100, 1})->Unit(benchmark::kMillisecond);

// A redraw at 1920x1080 with 10,000 slices, every tenth or every one of them selected; or
// all selected and crowded into the top fifth of the composition.
void BM_cmdDrawSlicesManyRows(benchmark::State &state)
{
    Fixture f(1920, 1080, 100);
    const bool crowded = state.range(0) == 2;
    if (crowded) {
        f.quietly([&] { fillSlices(f.window.XMLList(), 1920, 216, 100); });
    }
    if (state.range(0)) {
        f.quietly([&] { f.window.XMLList()->selectAll(); });
    }
    for (auto _ : state)
        f.window.cmdDrawSlices();
    if (!f.platform.lines.isEmpty())
        state.SkipWithError(qPrintable(f.platform.lines.first()));
    state.SetLabel(crowded           ? "10,000 slices in the top fifth, all selected"
                   : state.range(0) ? "10,000 slices, all selected"
                                    : "10,000 slices, 1,000 selected");
}
BENCHMARK(BM_cmdDrawSlicesManyRows)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One slice at 1920x1080 whose outline is a star of n points: alternately on a circle of
// radius 400 and, a few points further round, of radius 440, so that every spike crosses its
// neighbours.
QString starPoints(int n)
{
    QString points;
    points.reserve(qsizetype(n) * 16);
    const double step = 2 * M_PI / n;
    for (int i = 0; i < n; ++i) {
        const bool tip = i % 2;
        const double angle = (i + (tip ? 5 : 0)) * step;
        const double radius = tip ? 440 : 400;
        points += QString::number(960 + radius * std::cos(angle), 'f', 2) + QLatin1Char(':')
            + QString::number(540 + radius * std::sin(angle), 'f', 2) + QLatin1Char('/');
    }
    return points;
}

void BM_cmdDrawSlicesStar(benchmark::State &state)
{
    Fixture f(1920, 1080, 0);
    SliceList *list = f.window.XMLList();
    list->addRow(QStringLiteral("Star"));
    list->setCellText(list->lastAddedRow(), 1, starPoints(int(state.range(0))));
    list->setCellText(list->lastAddedRow(), 2, enabledMark());
    for (auto _ : state)
        f.window.cmdDrawSlices();
    if (!f.platform.lines.isEmpty())
        state.SkipWithError(qPrintable(f.platform.lines.first()));
    state.SetLabel(QStringLiteral("%1 points").arg(state.range(0)).toStdString());
}
BENCHMARK(BM_cmdDrawSlicesStar)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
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
    return edgemark::bench::benchMain(argc, argv, peakMemory);
}
