// EXPORT end to end, as the user waits for it: the export picture drawn, encoded and written
// twice, with the 100 slices of bench_outlines. In the same run the ImageMagick script of
// ../shared/bench/peer-magick.sh draws and writes the same quads at the same size, where
// ImageMagick is installed; x_magick says how many times faster the export is.
// Run with --peak=<side> for the time and peak memory of an export of a <side> x <side>
// composition that follows a redraw, as it does in the window.

#include "BenchSlices.h"
#include "mainwindow/EdgemarkTool.h"
#include "platform/Memory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <map>

using namespace edgemark;
using namespace edgemark::bench;

namespace {
const QString kPeerScript = QStringLiteral(EDGEMARK_SHARED_BENCH_DIR "/peer-magick.sh");

struct Fixture {
    QTemporaryDir documents;
    QuietPlatform platform;
    EdgemarkTool window;
    Fixture(qint64 width, qint64 height)
    {
        platform.documents = documents.path();
        installPlatform(&platform);
        window.Timer1()->stop();
        window.intWidth = width;
        window.intHeight = height;
        window.intLineWidth = 10;
        window.intEnableFill = 0;
        window.guiTextTargetFile()->setText(QStringLiteral("Bench-outline.png"));
        fillSlices(window.XMLList(), width, height);
    }
    ~Fixture() { installPlatform(nullptr); }

    QString target() const
    {
        return documents.path() + QStringLiteral("/Resolume Arena 6/Outlines/Bench-outline.png");
    }
    bool exported() const
    {
        return window.GuiLabelBottomInfoRight()->text() == QLatin1String("OUTLINE EXPORTED");
    }
};

// Seconds the peer script takes at this size, best of a few runs; negative where ImageMagick
// is missing or refuses the size. Measured once per size and run.
double peerSeconds(qint64 width, qint64 height)
{
    static std::map<std::pair<qint64, qint64>, double> measured;
    const auto key = std::make_pair(width, height);
    if (auto found = measured.find(key); found != measured.end())
        return found->second;
    double best = -1;
    QTemporaryDir out;
    const int runs = width * height <= 3840 * 2160 ? 3 : 1;
    if (!QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty() && out.isValid()) {
        for (int run = 0; run < runs; ++run) {
            QProcess peer;
            QElapsedTimer timer;
            timer.start();
            peer.start(QStringLiteral("bash"), {kPeerScript, QString::number(width),
                                                 QString::number(height), out.filePath("peer.png")});
            if (!peer.waitForFinished(-1) || peer.exitStatus() != QProcess::NormalExit
                || peer.exitCode() != 0) {
                best = -1;
                break;
            }
            const double seconds = double(timer.nsecsElapsed()) / 1e9;
            best = best < 0 ? seconds : std::min(best, seconds);
        }
    }
    measured[key] = best;
    return best;
}

void BM_cmdSavePIC(benchmark::State &state)
{
    Fixture f(state.range(0), state.range(1));
    const double peer = state.range(2) ? peerSeconds(state.range(0), state.range(1)) : -1;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        f.window.cmdSavePIC();
    const double ours = double(timer.nsecsElapsed()) / 1e9 / double(state.iterations());
    if (!f.exported())
        state.SkipWithError(qPrintable(f.platform.lines.value(0, QStringLiteral("export failed"))));
    state.counters["file_KiB"] = double(QFileInfo(f.target()).size()) / 1024;
    if (peer > 0) {
        state.counters["magick_ms"] = peer * 1000;
        state.counters["x_magick"] = peer / ours;
    }
    state.SetLabel(QStringLiteral("%1x%2").arg(state.range(0)).arg(state.range(1)).toStdString());
}
BENCHMARK(BM_cmdSavePIC)
    ->Args({1920, 1080, 1})
    ->Args({3840, 2160, 1})
    ->Args({7680, 4320, 1})
    ->Args({16384, 16384, 0}) // ImageMagick's default limits refuse a picture this large
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int peakMemory(long side)
{
    const long before = peakResidentKiB();
    Fixture f(side, side);
    f.window.cmdDrawSlices(); // the window keeps the preview base for a moment after a redraw
    const long afterRedraw = peakResidentKiB();
    QElapsedTimer timer;
    timer.start();
    f.window.cmdSavePIC();
    const qint64 exportMs = timer.elapsed();
    const long peak = peakResidentKiB();
    const double pictureKiB = double(side + 1) * double(side + 1) * 4 / 1024;
    std::printf("composition %ldx%ld: export %lld ms, file %lld KiB; peak resident %ld MiB = %.2f x "
                "the picture (before %ld MiB, after the redraw %ld MiB)%s\n",
                side, side, exportMs, QFileInfo(f.target()).size() / 1024, peak / 1024,
                double(peak) / pictureKiB, before / 1024, afterRedraw / 1024,
                f.exported() ? "" : qPrintable(QStringLiteral(", failed: ") + f.platform.lines.value(0)));
    return f.exported() ? 0 : 1;
}
} // namespace

int main(int argc, char **argv)
{
    return edgemark::bench::benchMain(argc, argv, peakMemory);
}
