#include "mainwindow/EdgemarkTool.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/TextRules.h"
#include "platform/Xml.h"
#include "watcher/WatcherRules.h"
#include "widgets/CustomcButtonX.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace edgemark {

namespace {

const QString kTickRoutine = QStringLiteral("EdgemarkTool.Timer1_Action");

// A child of a folder the watcher needs. A missing file is fine (the caller tests it), but a
// folder that gives no item at all means the tick cannot go on.
QString childOf(const QString &folder, const QString &name)
{
    if (folder.isEmpty()) {
        throw EdgemarkError(QStringLiteral("Cannot reach \"%1\"").arg(name),
                            QStringLiteral("The folder that should hold it gives no item"));
    }
    return childByName(folder, name);
}

bool isExistingItem(const QString &item)
{
    return !item.isEmpty() && fileExists(item);
}

// One run of the 500 ms watcher. It reads Arena's files afresh; only the window's state and
// controls carry anything over to the next tick.
class WatcherTick {
public:
    enum class End {
        Normal,
        CompositionChanged, // the open composition was saved; the next tick starts over
        HalfWritten,        // a file caught in the middle of a save; the next tick reads it again
        PresetNotXml,       // reported once; watching goes on, and the next save is taken up
        Quit,
    };
    enum class Road { Next, SkipToPreset, HalfWritten, Quit };

    // What the watcher remembers of failed versions lives in the window, between ticks.
    struct Memory {
        QSet<QString> &failedOnce;
        QString &brokenComposition;
        QString &brokenPreset;
        QString &unreadablePreset;
    };

    WatcherTick(EdgemarkTool &window, const Memory &memory)
        : w(window), m_failedOnce(memory.failedOnce), m_brokenComposition(memory.brokenComposition),
          m_brokenPreset(memory.brokenPreset), m_unreadablePreset(memory.unreadablePreset)
    {
    }

    End run()
    {
        // No tick may start while this one waits for a message or reads files.
        w.Timer1()->stop();

        const Road advancedOutput = advancedOutputStage();
        if (advancedOutput != Road::Next)
            return endEarly(advancedOutput);
        const Road config = configStage();
        if (config == Road::Quit || config == Road::HalfWritten)
            return endEarly(config);
        if (config == Road::Next) {
            if (const std::optional<RecentComposition> current = recentCompStage()) {
                const std::optional<End> end = compStage(*current);
                if (end)
                    return *end;
            }
        }
        presetSelectStage();
        if (const std::optional<End> end = presetLoadStage())
            return *end;
        exportStatusStage();
        statusLineStage();
        return End::Normal;
    }

private:
    End endEarly(Road road)
    {
        if (road == Road::Quit)
            return End::Quit;
        return halfWritten();
    }

    // The tick ends where it stands, quietly, and the next one reads the file again.
    End halfWritten()
    {
        w.Timer1()->start();
        return End::HalfWritten;
    }

    static QString version(const QString &file, const QString &stamp)
    {
        return file + QLatin1Char('\n') + stamp;
    }

    // True the first time this version of the file fails to parse: Arena may be in the middle
    // of saving it, so it is not taken for broken before the next tick has read it again.
    bool firstFailure(const QString &file, const QString &stamp)
    {
        const QString key = version(file, stamp);
        if (m_failedOnce.remove(key))
            return false;
        if (m_failedOnce.size() >= 64)
            m_failedOnce.clear();
        m_failedOnce.insert(key);
        return true;
    }

    // True the first time a version of the composition is found broken or unreadable: each
    // version is reported once.
    bool newlyBroken(const QString &file, const QString &stamp)
    {
        const QString key = version(file, stamp);
        if (key == m_brokenComposition)
            return false;
        m_brokenComposition = key;
        return true;
    }

    QString resolumeFolder() const
    {
        return childOf(platform().documentsFolder(), QStringLiteral("Resolume ") + w.strArenaVer);
    }

    QString preferencesFile(const QString &name) const
    {
        return childOf(childOf(resolumeFolder(), QStringLiteral("Preferences")), name);
    }

    // Parses one of Arena's own preference files. Arena cannot run on a broken one, and
    // neither can we: the user is told which, and the application quits.
    Road parseOrQuit(XmlDocument &document, const QString &file, const QString &what)
    {
        try {
            document.loadFile(file);
            return Road::Next;
        } catch (const XmlError &) {
            if (firstFailure(file, modificationStamp(file)))
                return Road::HalfWritten;
            platform().showMessage(QStringLiteral("Cannot find ") + w.strArenaVer + QStringLiteral(" ")
                                   + what + QStringLiteral(" file!"));
            platform().exitApplication(0);
            return Road::Quit;
        }
    }

    // The preset Arena names as active, from its AdvancedOutput.xml.
    Road advancedOutputStage()
    {
        const QString file = preferencesFile(QStringLiteral("AdvancedOutput.xml"));
        if (!isExistingItem(file))
            return Road::Next;
        if (const Road road = parseOrQuit(m_advancedOutputDocument, file, QStringLiteral("Advanced Output"));
            road != Road::Next)
            return road;
        m_activePresetName = m_advancedOutputDocument.documentElement().attribute("presetFile");
        if (m_activePresetName.isEmpty())
            m_activePresetName = QStringLiteral("AdvancedOutput");
        return Road::Next;
    }

    // Arena's configuration; a new stamp makes the preset load again.
    Road configStage()
    {
        const QString file = preferencesFile(QStringLiteral("Config.xml"));
        if (!isExistingItem(file))
            return Road::SkipToPreset;
        if (const Road road = parseOrQuit(m_configDocument, file, QStringLiteral("Config")); road != Road::Next)
            return road;
        const QString stamp = modificationStamp(file);
        if (!textEquals(stamp, w.strConfigTime)) {
            w.strPresetTime.clear();
            w.strConfigTime = stamp;
        }
        return Road::Next;
    }

    // The composition Arena has open, from the first recent entry. A root without
    // a second child has no list, which names no composition.
    std::optional<RecentComposition> recentCompStage() const
    {
        const XmlNode application = m_configDocument.documentElement().child(1);
        return currentComposition(application.attribute("recentCompositions"));
    }

    QString compositionFile() const
    {
        return childOf(childOf(resolumeFolder(), QStringLiteral("Compositions")),
                       w.strLastCompName + QStringLiteral(".avc"));
    }

    // Follows the open composition and takes its size. An end of the tick, when it ends here.
    std::optional<End> compStage(const RecentComposition &current)
    {
        if (textEquals(current.name, w.strLastCompName)) {
            const QString file = compositionFile();
            // No stamp: no such file.
            const QString stamp = modificationStamp(file);
            if (stamp.isEmpty() || textEquals(stamp, w.strCompTime))
                return std::nullopt;
            // A version already reported as broken is no news: taking it up again would report
            // it and reload the preset every second tick for as long as it stays broken.
            if (version(file, stamp) == m_brokenComposition)
                return std::nullopt;
            // Saved in Arena: forget everything so that the next tick reads it all anew.
            w.strConfigTime.clear();
            w.strCompTime.clear();
            w.strLastCompName.clear();
            w.strPresetName.clear();
            w.strPresetTime.clear();
            w.Timer1()->start();
            return End::CompositionChanged;
        }

        // The name, not the whole path tail: a Windows path tail ("C:\Comps\Show") would never
        // equal the next tick's name, and every tick would reload the preset and reset the list.
        const QString previousName = w.strLastCompName;
        w.strLastCompName = current.name;
        const QString file = compositionFile();
        if (const QString stamp = modificationStamp(file); !stamp.isEmpty()) {
            bool parsed = false;
            try {
                m_compositionDocument.loadFile(file);
                parsed = true;
            } catch (const XmlError &) {
                if (firstFailure(file, stamp)) {
                    w.strLastCompName = previousName; // so that the next tick parses it again
                    return halfWritten();
                }
                if (newlyBroken(file, stamp)) {
                    platform().showMessage(QStringLiteral("Cannot find ") + w.strArenaVer
                                           + QStringLiteral(" Composition (") + w.strLastCompName
                                           + QStringLiteral(".avc) file!"));
                }
            } catch (const EdgemarkError &e) {
                // Unreadable: like a broken file, reported once, the size kept, and the tick
                // goes on.
                if (newlyBroken(file, stamp))
                    logRoutineError(kTickRoutine, e.message(), e.reason());
            }
            if (parsed) {
                m_brokenComposition.clear();
                if (!textEquals(stamp, w.strCompTime)) {
                    w.strPresetTime.clear();
                    w.strCompTime = stamp;
                }
                // A root without a second child has no size to give: the size stays as it was.
                const XmlNode size = m_compositionDocument.documentElement().child(1);
                if (!size.isNull()) {
                    w.intWidth = truncToInt64(textToNumber(size.attribute("width")));
                    w.guiTextCompWIdth()->setText(intToText(w.intWidth));
                    w.intHeight = truncToInt64(textToNumber(size.attribute("height")));
                    w.guiTextCompHeight()->setText(intToText(w.intHeight));
                }
            }
        }
        w.strPresetTime.clear();
        return std::nullopt;
    }

    void presetNameChange()
    {
        w.strPresetName = m_presetDisplayName;
        w.guiTextTargetFile()->setText(w.strPresetName + QStringLiteral("-outline.png"));
        w.strPresetTime.clear();
    }

    // Which preset to show: the imported file, else the one Arena names as active.
    void presetSelectStage()
    {
        if (w.customFile) {
            m_presetDisplayName = importedPresetName(fileName(*w.customFile));
            if (!textEquals(m_presetDisplayName, w.strPresetName))
                presetNameChange();
            m_presetFile = *w.customFile;
            return;
        }
        m_presetDisplayName = m_activePresetName;
        if (!textEquals(m_presetDisplayName, w.strPresetName))
            presetNameChange();
        const QString resolume = resolumeFolder();
        if (textEquals(m_activePresetName, u"AdvancedOutput")) {
            m_presetFile = childOf(childOf(resolume, QStringLiteral("Preferences")),
                                   QStringLiteral("AdvancedOutput.xml"));
        } else {
            const QString presets = childOf(childOf(resolume, QStringLiteral("Presets")),
                                            QStringLiteral("Advanced Output"));
            m_presetFile = childOf(presets, w.strPresetName + QStringLiteral(".xml"));
        }
    }

    // Whether the list holds the rows of a load for another preset than this tick's: another
    // imported file, or another name from Arena. The preset's own file, deleted or caught in
    // the middle of a save, is the same preset.
    bool listsAnotherPreset() const
    {
        const std::optional<EdgemarkTool::ListedPreset> &listed = w.listedPreset();
        if (!listed)
            return false;
        if (w.customFile)
            return listed->file != m_presetFile;
        return !textEquals(listed->name, m_presetDisplayName);
    }

    // Loads the preset when its stamp changed. An end of the tick, when it ends here.
    std::optional<End> presetLoadStage()
    {
        // The stamp before the content: a save between the two is then seen on the next tick.
        // No stamp: no such file.
        const QString stamp = modificationStamp(m_presetFile);
        if (stamp.isEmpty()) {
            // The status line and the target name already follow the missing preset: the
            // slices of another would be exported under its name.
            if (listsAnotherPreset())
                w.removeListedSlices();
            return std::nullopt;
        }
        if (textEquals(stamp, w.strPresetTime))
            return std::nullopt;
        const QString thisVersion = version(m_presetFile, stamp);
        QByteArray bytes;
        if (!readWholeFile(m_presetFile, bytes)) {
            // Said once for this version, not every 500 ms. The stamp is not stored: the file
            // is tried again on every tick and loaded once it can be read, which makes no new
            // stamp.
            if (thisVersion != m_unreadablePreset) {
                m_unreadablePreset = thisVersion;
                platform().showMessage(QStringLiteral("Cannot read file?"));
            }
            return std::nullopt;
        }
        m_unreadablePreset.clear();
        QString presetText = nameAttributeRewrite(QString::fromUtf8(bytes));
        bytes.clear();
        try {
            m_presetDocument.loadText(presetText);
        } catch (const XmlError &) {
            // A version already reported is parsed again only when something emptied the
            // stored stamp (a composition save): it is still broken, and no news.
            const bool reported = thisVersion == m_brokenPreset;
            // Otherwise it may be a save caught half written: strPresetTime stays, so the
            // next tick reads the file again.
            if (!reported && firstFailure(m_presetFile, stamp))
                return halfWritten();
            // Stored, so that a broken file is not parsed again until it changes.
            w.strPresetTime = stamp;
            if (!reported) {
                m_brokenPreset = thisVersion;
                platform().showMessage(fileName(m_presetFile) + QStringLiteral(" does not appear to be an ")
                                       + w.strArenaVer + QStringLiteral(" XML file."));
            }
            // Watching goes on, so that Arena's next save of the mended preset is taken up.
            w.Timer1()->start();
            return End::PresetNotXml;
        }
        presetText.clear();
        m_brokenPreset.clear();
        w.strPresetTime = stamp;
        w.LoadXml(&m_presetDocument, m_presetFile);
        return std::nullopt;
    }

    // Export check mark: an exported file that is gone takes the check mark with it.
    void exportStatusStage()
    {
        QString nameToTest = w.guiTextTargetFile()->text();
        if (nameToTest.isEmpty())
            nameToTest = w.strPresetName + QStringLiteral("-outline.png");
        // The folder may be found in another letter case; the file only under the exact name
        // the export writes, or a file differing in case would keep the check mark.
        const QString outlines = childOf(resolumeFolder(), QStringLiteral("Outlines"));
        const QString target = exactChild(outlines, nameToTest);
        if (target.isEmpty() || fileExists(target))
            return;
        w.hideExportCheckMark();
    }

    // Status line; the last step of a normal tick, which lets the next one run.
    void statusLineStage()
    {
        w.GuiLabelBottomInfo()->setText(watcherStatusLine(w.strLastCompName, m_presetDisplayName));
        w.Timer1()->start();
    }

    EdgemarkTool &w;
    QSet<QString> &m_failedOnce;
    QString &m_brokenComposition;
    QString &m_brokenPreset;
    QString &m_unreadablePreset;
    // Made anew by every tick, in this order, before any file is touched.
    XmlDocument m_advancedOutputDocument;
    XmlDocument m_configDocument;
    XmlDocument m_compositionDocument;
    XmlDocument m_presetDocument;

    QString m_activePresetName;
    QString m_presetDisplayName;
    QString m_presetFile;
};

} // namespace

void EdgemarkTool::Timer1_Action(QTimer *)
{
    QString message;
    QString reason;
    try {
        WatcherTick tick(*this, {m_watcherFailedOnce, m_watcherBrokenComposition, m_watcherBrokenPreset,
                                 m_watcherUnreadablePreset});
        if (tick.run() == WatcherTick::End::Normal)
            m_watcherErrorReport.clear();
        return;
    } catch (const std::exception &e) {
        message = errorMessage(e);
        reason = errorReason(e);
    } catch (...) {
        message = QStringLiteral("Unknown error");
        reason = QStringLiteral("Unexpected error");
    }
    // The files may come back (a folder restored, a drive mounted): keep watching, but report
    // a failure once rather than every 500 ms.
    try {
        const QString report = routineErrorLine(kTickRoutine, message, reason);
        if (report != m_watcherErrorReport) {
            m_watcherErrorReport = report;
            logRoutineError(kTickRoutine, message, reason);
        }
    } catch (...) {
    }
    Timer1()->start();
}

} // namespace edgemark
