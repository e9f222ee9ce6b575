// The watcher's tick with nothing changed on disk, as it runs every 500 ms: Arena's real
// config.xml, and a large Advanced Output set-up, either as the named preset (whose file is
// read only when its stamp changes) or standing in AdvancedOutput.xml itself (parsed on every
// tick); and a tick that looks up missing names in folders of many files.

#include "BenchSlices.h"
#include "mainwindow/EdgemarkTool.h"
#include "platform/Memory.h"
#include "platform/Platform.h"
#include "platform/TextRules.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <sys/time.h>

using namespace edgemark;

namespace {

const QString kSamples = QStringLiteral(EDGEMARK_SAMPLES_DIR "/arena7.13-mac");

class BenchPlatform : public Platform {
public:
    QString documents;
    int messages = 0;
    int logLines = 0;
    QString documentsFolder() override { return documents; }
    void showMessage(const QString &) override { ++messages; }
    void exitApplication(int) override {}
    void writeSystemLog(const QString &) override { ++logLines; }
};

QByteArray readSample(const QString &relative)
{
    QFile f(kSamples + QLatin1Char('/') + relative);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "missing sample %s\n", qPrintable(f.fileName()));
        std::exit(1);
    }
    return f.readAll();
}

// Arena's "2 Faces" preset with its screens repeated until the file holds `megabytes`.
QByteArray bigSetup(qsizetype megabytes = 2)
{
    const QByteArray preset = readSample(QStringLiteral("Presets/Advanced Output/2 Faces.xml"));
    const qsizetype open = preset.indexOf("<screens>") + qsizetype(sizeof("<screens>") - 1);
    const qsizetype close = preset.indexOf("</screens>");
    const QByteArray head = preset.left(open);
    const QByteArray screens = preset.mid(open, close - open);
    const QByteArray tail = preset.mid(close);
    QByteArray result = head;
    while (result.size() + tail.size() < megabytes * 1024 * 1024)
        result += screens;
    return result + tail;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// The first tick loads the set-up; the measured ones find it unchanged. False, with the
// benchmark skipped, when a tick does not end normally.
bool measureUnchangedTicks(benchmark::State &state, BenchPlatform &fake, const QString &expectedStatus)
{
    installPlatform(&fake);
    bool normal = true;
    {
        EdgemarkTool window;
        window.strArenaVer = QStringLiteral("Arena");
        window.Timer1_Action(window.Timer1());
        if (window.GuiLabelBottomInfo()->text() != expectedStatus || fake.messages || fake.logLines) {
            state.SkipWithError("the first tick did not load the set-up");
            normal = false;
        } else {
            for (auto _ : state)
                window.Timer1_Action(window.Timer1());
            if (fake.messages || fake.logLines || !window.Timer1()->isActive()) {
                state.SkipWithError("a tick did not end normally");
                normal = false;
            }
        }
    }
    installPlatform(nullptr);
    return normal;
}

enum class SetupPlace { NamedPreset, AdvancedOutputItself };

void runTicks(benchmark::State &state, SetupPlace place, qsizetype megabytes = 2)
{
    QTemporaryDir temp;
    BenchPlatform fake;
    fake.documents = temp.filePath(QStringLiteral("Documents"));
    const QString resolume = fake.documents + QStringLiteral("/Resolume Arena");
    writeFile(resolume + QStringLiteral("/Preferences/config.xml"),
              readSample(QStringLiteral("Preferences/config.xml")));
    writeFile(resolume + QStringLiteral("/Compositions/Inside Effect.avc"),
              readSample(QStringLiteral("Compositions/Prototyp.avc")));
    const QByteArray big = bigSetup(megabytes);
    if (place == SetupPlace::NamedPreset) {
        writeFile(resolume + QStringLiteral("/Preferences/AdvancedOutput.xml"),
                  readSample(QStringLiteral("Preferences/AdvancedOutput.xml")));
        writeFile(resolume + QStringLiteral("/Presets/Advanced Output/2 Faces.xml"), big);
    } else {
        writeFile(resolume + QStringLiteral("/Preferences/AdvancedOutput.xml"), big);
    }
    const QString expected = place == SetupPlace::NamedPreset
        ? QStringLiteral("COMP: Inside Effect > MAP: 2 Faces")
        : QStringLiteral("COMP: Inside Effect > MAP: AdvancedOutput");
    if (measureUnchangedTicks(state, fake, expected))
        state.counters["setup_bytes"] = double(big.size());
}

void BM_TickUnchanged_NamedPreset(benchmark::State &state)
{
    runTicks(state, SetupPlace::NamedPreset, state.range(0));
}

// Missing names looked up in folders of `files` entries on every tick: the open composition
// has no file yet, and the target has not been exported. Costs the same for 5 files as for
// 5,000 once the folders have settled.
void BM_TickUnchanged_MissingNamesAmong(benchmark::State &state)
{
    QTemporaryDir temp;
    BenchPlatform fake;
    fake.documents = temp.filePath(QStringLiteral("Documents"));
    const QString resolume = fake.documents + QStringLiteral("/Resolume Arena");
    writeFile(resolume + QStringLiteral("/Preferences/config.xml"),
              readSample(QStringLiteral("Preferences/config.xml")));
    writeFile(resolume + QStringLiteral("/Preferences/AdvancedOutput.xml"),
              readSample(QStringLiteral("Preferences/AdvancedOutput.xml")));
    writeFile(resolume + QStringLiteral("/Presets/Advanced Output/2 Faces.xml"),
              readSample(QStringLiteral("Presets/Advanced Output/2 Faces.xml")));
    for (const QString &folder : {QStringLiteral("/Compositions"), QStringLiteral("/Outlines")}) {
        for (int i = 0; i < state.range(0); ++i)
            writeFile(resolume + folder + QStringLiteral("/file %1.png").arg(i), "x");
        // As folders that were last changed a while ago.
        const timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
        utimes(QFile::encodeName(resolume + folder).constData(), old);
    }
    measureUnchangedTicks(state, fake, QStringLiteral("COMP: Inside Effect > MAP: 2 Faces"));
}

void BM_TickUnchanged_SetupInAdvancedOutput(benchmark::State &state)
{
    runTicks(state, SetupPlace::AdvancedOutputItself);
}

void BM_NameAttributeRewrite_2MB(benchmark::State &state)
{
    const QString text = QString::fromUtf8(bigSetup());
    for (auto _ : state)
        benchmark::DoNotOptimize(nameAttributeRewrite(text));
}

} // namespace

BENCHMARK(BM_TickUnchanged_NamedPreset)->Arg(2)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickUnchanged_MissingNamesAmong)->Arg(5)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickUnchanged_SetupInAdvancedOutput)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameAttributeRewrite_2MB)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return edgemark::bench::benchMain(argc, argv);
}
