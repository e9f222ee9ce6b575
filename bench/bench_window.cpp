// What one click and one keystroke cost in the main window, where each redraws the preview
// synchronously: a "+" click on the line width (redraw and a real preference write) and a
// caret move in a size field, at 3840 x 2160 with 100 slices.

#include "BenchSlices.h"

#include "mainwindow/EdgemarkTool.h"
#include "platform/Memory.h"
#include "widgets/CustomcButtonX.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace edgemark;

namespace {
// The real preference store, in Qt's test locations under a name of its own.
class StorePlatform : public bench::QuietPlatform {
public:
    std::optional<QString> readPreference(const QString &key) override { return Platform::readPreference(key); }
    void writePreference(const QString &key, const QString &value) override
    {
        Platform::writePreference(key, value);
    }
};

struct Fixture {
    StorePlatform platform;
    std::unique_ptr<EdgemarkTool> window;
    Fixture()
    {
        installPlatform(&platform);
        window = std::make_unique<EdgemarkTool>();
        window->Timer1()->stop();
        window->intWidth = 3840;
        window->intHeight = 2160;
        window->guiTextCompWIdth()->setText(QStringLiteral("3840"));
        window->guiTextCompHeight()->setText(QStringLiteral("2160"));
        bench::fillSlices(window->XMLList(), 3840, 2160);
        window->cmdDrawSlices();
    }
    ~Fixture()
    {
        window.reset();
        installPlatform(nullptr);
    }
};

void BM_LineWidthClick(benchmark::State &state)
{
    Fixture f;
    CustomcButtonX *plus = f.window->btnLineWidth(2);
    CustomcButtonX *minus = f.window->btnLineWidth(1);
    bool up = true;
    for (auto _ : state) {
        f.window->btnLineWidth_MouseUp(up ? plus : minus, 0, 0);
        up = !up;
    }
    if (!f.platform.lines.isEmpty())
        state.SkipWithError(qPrintable(f.platform.lines.first()));
}
BENCHMARK(BM_LineWidthClick)->Unit(benchmark::kMillisecond);

void BM_SizeFieldKeystroke(benchmark::State &state)
{
    Fixture f;
    QLineEdit *field = f.window->guiTextCompHeight();
    field->setFocus();
    field->setCursorPosition(2);
    bool left = true;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, left ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(field, &press);
        left = !left;
    }
    if (f.window->intHeight != 2160)
        state.SkipWithError("the keystrokes changed the size");
    if (!f.platform.lines.isEmpty())
        state.SkipWithError(qPrintable(f.platform.lines.first()));
}
BENCHMARK(BM_SizeFieldKeystroke)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv)
{
    return edgemark::bench::benchMain(argc, argv, {}, [] {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("EdgemarkBench"));
        QCoreApplication::setApplicationName(QStringLiteral("bench_window"));
    });
}
