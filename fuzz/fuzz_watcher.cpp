// A watcher of a few ticks over a temporary Arena tree whose files come from the input.
//
// The input is split at the byte 0x01 (which XML never holds) into: the preset, Arena's
// AdvancedOutput.xml, its Config.xml, the composition, and the steps. A missing or empty part
// takes a small default, so a preset alone (such as a real one) is a whole input. Each step byte is
// an action (low 3 bits) on one of the four files (next 2 bits), after a pause of 1 to 1,051 ms
// (high 3 bits): 0 tick, 1 save whole, 2 save the first half (caught in the middle of a save),
// 3 save the default in its place (another version), 4 remove, 5 make it a FIFO, 6 link it to
// /dev/zero, 7 import it. The watcher only ticks while its timer runs, as in the program.
//
// Properties: no message while the timer runs; the watcher stops only on a quit; the
// composition and the preset each reported at most once per version (every save, removal
// aside, and every import makes at most one new version); nothing written in the working
// directory; and once all is settled, the list shows what the preset file holds.

#include "FuzzSupport.h"

#include "mainwindow/EdgemarkTool.h"
#include "platform/Files.h"
#include "platform/TextRules.h"
#include "platform/Xml.h"
#include "slices/SliceList.h"
#include "watcher/WatcherRules.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <sys/stat.h>
#include <unistd.h>

using namespace edgemark;
using namespace edgemark::fuzz;

namespace {

class ProbeWindow : public EdgemarkTool {
public:
    // Drawing is the loader harness's business; a composition size from the input may be
    // as large as pictures go.
    void cmdDrawSlices() override {}
    void tick() { Timer1_Action(Timer1()); }
    QStringList rows() const
    {
        QStringList rows;
        for (int row = 0; row < XMLList()->rowCount(); ++row)
            rows << XMLList()->cellText(row, 0) + QLatin1Char('|') + XMLList()->cellText(row, 1)
                    + QLatin1Char('|') + XMLList()->cellText(row, 2);
        return rows;
    }
};

class WatchingPlatform : public RecordingPlatform {
public:
    EdgemarkTool *window = nullptr;
    bool messageWhileWatching = false;
    void showMessage(const QString &text) override
    {
        messageWhileWatching = messageWhileWatching || (window && window->Timer1()->isActive());
        RecordingPlatform::showMessage(text);
    }
};

QTemporaryDir *theTemp = nullptr;
QString theWorkingDirectory;
WatchingPlatform *thePlatform = nullptr;

const QByteArray kDefaultPreset =
    "<XmlState name=\"P\"><versionInfo name=\"Resolume Arena\"/><ScreenSetup name=\"ScreenSetup\">"
    "<screens><Screen name=\"Front\"><layers><Slice><Params name=\"Common\">"
    "<Param name=\"Name\" value=\"A\"/><Param name=\"Enabled\" value=\"1\"/></Params>"
    "<InputRect><v x=\"0\" y=\"0\"/><v x=\"10\" y=\"0\"/><v x=\"10\" y=\"6.103515625e-05\"/></InputRect>"
    "</Slice></layers></Screen></screens></ScreenSetup></XmlState>";
const QByteArray kDefaultAdvancedOutput = "<ScreenSetup name=\"ScreenSetup\" presetFile=\"P\"><versionInfo name=\"x\"/></ScreenSetup>";
const QByteArray kDefaultConfig =
    "<Arena><versionInfo name=\"x\"/><Application name=\"Application\" recentCompositions=\"/x/C.avc\"/></Arena>";
const QByteArray kDefaultComposition =
    "<Composition name=\"Composition\"><versionInfo name=\"x\"/><CompositionInfo width=\"64\" height=\"48\"/></Composition>";

QString attributeOfRoot(const QByteArray &xml, int child, const char *name, bool *parsed = nullptr)
{
    XmlDocument document;
    try {
        document.loadUtf8(std::string_view(xml.constData(), size_t(xml.size())));
    } catch (...) {
        if (parsed)
            *parsed = false;
        return {};
    }
    if (parsed)
        *parsed = true;
    const XmlNode root = document.documentElement();
    return (child < 0 ? root : root.child(child)).attribute(name);
}

struct Tree {
    QString resolume;
    QString files[4];     // preset, AdvancedOutput.xml, Config.xml, composition
    QByteArray contents[4];
    QDateTime clock = QDateTime(QDate(2024, 1, 1), QTime(10, 0, 0, 0));
    int compositionVersions = 0;
    int versions = 4; // of any file, as the preset may be any of them once imported

    void place(int k)
    {
        QFile::remove(files[k]);
        QDir(files[k]).removeRecursively();
    }
    void stamp(int k)
    {
        QFile f(files[k]);
        if (f.open(QIODevice::ReadWrite))
            f.setFileTime(clock, QFileDevice::FileModificationTime);
    }
    void save(int k, const QByteArray &content)
    {
        place(k);
        QFile f(files[k]);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(content);
            f.close();
        }
        stamp(k);
        ++versions;
        if (k == 3)
            ++compositionVersions;
    }
};

bool isRegularFile(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    makeApplication();
    theTemp = new QTemporaryDir;
    theWorkingDirectory = theTemp->path() + QStringLiteral("/work");
    QDir().mkpath(theWorkingDirectory);
    thePlatform = new WatchingPlatform;
    thePlatform->documents = theTemp->path() + QStringLiteral("/Documents");
    installPlatform(thePlatform);
    return 0;
}

namespace {
int watchTree(const uint8_t *data, size_t size);
} // namespace

// Each input runs in an empty working directory of its own, which must stay empty; the
// fuzzer's own paths are relative to the one it was started in.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString previous = QDir::currentPath();
    QDir::setCurrent(theWorkingDirectory);
    const int result = watchTree(data, size);
    QDir::setCurrent(previous);
    return result;
}

namespace {
int watchTree(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\x01');
    Tree tree;
    const QByteArray defaults[4] = {kDefaultPreset, kDefaultAdvancedOutput, kDefaultConfig, kDefaultComposition};
    for (int k = 0; k < 4; ++k)
        tree.contents[k] = k < parts.size() && !parts.at(k).isEmpty() ? parts.at(k) : defaults[k];
    const QByteArray steps = parts.size() > 4 ? parts.at(4).left(24) : QByteArray();

    // Where the files lie follows from what they name, by the program's own rules.
    tree.resolume = thePlatform->documents + QStringLiteral("/Resolume Arena 6");
    QDir(thePlatform->documents).removeRecursively();
    for (const char *folder : {"/Preferences", "/Compositions", "/Presets/Advanced Output", "/Outlines"})
        QDir().mkpath(tree.resolume + QLatin1String(folder));
    QString presetName = attributeOfRoot(tree.contents[1], -1, "presetFile");
    if (!isSingleFileName(presetName + QStringLiteral(".xml")) || textEquals(presetName, u"AdvancedOutput") || presetName.isEmpty())
        presetName = QStringLiteral("P");
    QString compositionName = QStringLiteral("C");
    if (const auto current = currentComposition(attributeOfRoot(tree.contents[2], 1, "recentCompositions"))) {
        if (isSingleFileName(current->name + QStringLiteral(".avc")))
            compositionName = current->name;
    }
    tree.files[0] = tree.resolume + QStringLiteral("/Presets/Advanced Output/") + presetName + QStringLiteral(".xml");
    tree.files[1] = tree.resolume + QStringLiteral("/Preferences/AdvancedOutput.xml");
    tree.files[2] = tree.resolume + QStringLiteral("/Preferences/Config.xml");
    tree.files[3] = tree.resolume + QStringLiteral("/Compositions/") + compositionName + QStringLiteral(".avc");
    for (int k = 0; k < 4; ++k)
        tree.save(k, tree.contents[k]);

    thePlatform->messages.clear();
    thePlatform->exits.clear();
    thePlatform->logLines.clear();
    thePlatform->messageWhileWatching = false;
    ProbeWindow window;
    thePlatform->window = &window;
    window.Timer1()->stop(); // ticks are run by hand
    bool watching = true;
    const auto tick = [&] {
        if (!watching || !thePlatform->exits.isEmpty())
            return;
        window.tick();
        watching = window.Timer1()->isActive();
        window.Timer1()->stop();
        // Stopped only on the way out: a broken or unreadable preset is reported and watched.
        FUZZ_CHECK(watching || !thePlatform->exits.isEmpty());
    };

    tick();
    for (const char step : steps) {
        const int action = step & 7;
        const int k = (step >> 3) & 3;
        tree.clock = tree.clock.addMSecs(1 + 150 * ((step >> 5) & 7));
        switch (action) {
        case 0:
            tick();
            break;
        case 1:
            tree.save(k, tree.contents[k]);
            break;
        case 2:
            tree.save(k, tree.contents[k].left(tree.contents[k].size() / 2));
            break;
        case 3:
            tree.contents[k] = defaults[k];
            tree.save(k, tree.contents[k]);
            break;
        case 4:
            tree.place(k);
            break;
        case 5:
            tree.place(k);
            ::mkfifo(QFile::encodeName(tree.files[k]).constData(), 0600);
            ++tree.versions;
            if (k == 3)
                ++tree.compositionVersions;
            break;
        case 6:
            tree.place(k);
            QFile::link(QStringLiteral("/dev/zero"), tree.files[k]);
            ++tree.versions;
            if (k == 3)
                ++tree.compositionVersions;
            break;
        default:
            thePlatform->choice = tree.files[k];
            ++tree.versions;
            window.btnQuit_MouseUp(window.btnQuit(), 0, 0);
            watching = window.Timer1()->isActive();
            window.Timer1()->stop();
            break;
        }
    }
    for (int i = 0; i < 4; ++i)
        tick();

    FUZZ_CHECK(!thePlatform->messageWhileWatching);
    const qsizetype compositionMessages =
        thePlatform->messages.filter(QStringLiteral(" Composition (")).size();
    FUZZ_CHECK(compositionMessages <= tree.compositionVersions);
    const qsizetype presetMessages = thePlatform->messages.filter(QStringLiteral("Cannot read file?")).size()
        + thePlatform->messages.filter(QStringLiteral(" XML file.")).size();
    FUZZ_CHECK(presetMessages <= tree.versions);
    FUZZ_CHECK(QDir(theWorkingDirectory).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));

    thePlatform->window = nullptr;

    // Settled and running, with Arena's files whole: the list holds what the preset file holds.
    if (!watching || !thePlatform->exits.isEmpty() || window.customFile)
        return 0;
    const auto wholeAndParsed = [&](int k) {
        QFile file(tree.files[k]);
        bool parsed = false;
        attributeOfRoot(tree.contents[k], -1, "x", &parsed);
        return parsed && isRegularFile(tree.files[k]) && file.open(QIODevice::ReadOnly)
            && file.readAll() == tree.contents[k];
    };
    const QString active = attributeOfRoot(tree.contents[1], -1, "presetFile");
    const bool configMissing = !QFileInfo::exists(tree.files[2]) && !QFileInfo(tree.files[2]).isSymLink();
    if (!textEquals(active, presetName) || !wholeAndParsed(1) || !(configMissing || wholeAndParsed(2))
        || !isRegularFile(tree.files[0]))
        return 0;
    QFile presetFile(tree.files[0]);
    if (!presetFile.open(QIODevice::ReadOnly))
        return 0;
    XmlDocument document;
    try {
        document.loadText(nameAttributeRewrite(QString::fromUtf8(presetFile.readAll())));
    } catch (...) {
        return 0;
    }
    ProbeWindow fresh;
    fresh.Timer1()->stop();
    fresh.strPresetName = window.strPresetName;
    fresh.LoadXml(&document);
    FUZZ_CHECK(window.rows() == fresh.rows());
    return 0;
}
} // namespace
