// Cost of filling one slice whose edges all cross each other: a star of n points alternately
// on an outer ellipse (radii 900 x 500) and an inner one (400 x 200) around the middle of a
// 1920x1080 composition. The redraw with the star outlined (line width 10), selected (the
// selection fill under the outline) and filled; the export outlined and filled.

#include "BenchSlices.h"
#include "mainwindow/EdgemarkTool.h"
#include "slices/EnabledMark.h"
#include "slices/SliceList.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cmath>

using namespace edgemark;
using namespace edgemark::bench;

namespace {
QString ellipseStar(int count)
{
    QString points;
    points.reserve(qsizetype(count) * 16);
    for (int i = 0; i < count; ++i) {
        const double angle = 2 * M_PI * i / count;
        const double a = i % 2 ? 400 : 900;
        const double b = i % 2 ? 200 : 500;
        points += QString::number(960 + a * std::cos(angle), 'f', 2) + QLatin1Char(':')
            + QString::number(540 + b * std::sin(angle), 'f', 2) + QLatin1Char('/');
    }
    return points;
}

enum Look { Outlined, Selected, Filled };

struct Fixture {
    QTemporaryDir documents;
    QuietPlatform platform;
    EdgemarkTool window;
    Fixture(int points, Look look)
    {
        platform.documents = documents.path();
        installPlatform(&platform);
        window.Timer1()->stop();
        window.intWidth = 1920;
        window.intHeight = 1080;
        window.intLineWidth = 10;
        window.intEnableFill = look == Filled ? 1 : 0;
        window.guiTextTargetFile()->setText(QStringLiteral("Star-outline.png"));
        window.booleanPreventUpdate = true;
        SliceList *list = window.XMLList();
        list->addRow(QStringLiteral("SCREEN"));
        list->setRowTag(list->lastAddedRow(), QStringLiteral("1"));
        list->addRow(QStringLiteral("Star"));
        const int row = list->lastAddedRow();
        list->setCellText(row, 1, ellipseStar(points));
        list->setCellText(row, 2, enabledMark());
        list->setRowSelected(row, look == Selected);
        window.booleanPreventUpdate = false;
    }
    ~Fixture() { installPlatform(nullptr); }
};

const char *lookName(Look look)
{
    return look == Outlined ? "outlined" : look == Selected ? "selected" : "filled";
}

void BM_starRedraw(benchmark::State &state)
{
    const auto look = Look(state.range(1));
    Fixture f(int(state.range(0)), look);
    for (auto _ : state)
        f.window.cmdDrawSlices();
    if (!f.platform.lines.isEmpty())
        state.SkipWithError(qPrintable(f.platform.lines.first()));
    state.SetLabel(QStringLiteral("%1 points, %2").arg(state.range(0)).arg(lookName(look)).toStdString());
}

void BM_starExport(benchmark::State &state)
{
    const auto look = Look(state.range(1));
    Fixture f(int(state.range(0)), look);
    for (auto _ : state)
        f.window.cmdSavePIC();
    if (f.window.GuiLabelBottomInfoRight()->text() != QLatin1String("OUTLINE EXPORTED"))
        state.SkipWithError(qPrintable(f.platform.lines.value(0, QStringLiteral("export failed"))));
    state.SetLabel(QStringLiteral("%1 points, %2").arg(state.range(0)).arg(lookName(look)).toStdString());
}

// 30,000 points as well: the size at which a fill by Qt still ends within seconds.
BENCHMARK(BM_starRedraw)
    ->ArgsProduct({{30000, 100000, 1000000}, {Outlined, Selected, Filled}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_starExport)
    ->ArgsProduct({{30000, 100000, 1000000}, {Outlined, Filled}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
} // namespace

int main(int argc, char **argv)
{
    return edgemark::bench::benchMain(argc, argv);
}
