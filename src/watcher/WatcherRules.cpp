#include "watcher/WatcherRules.h"

#include "platform/TextRules.h"

namespace edgemark {

std::optional<RecentComposition> currentComposition(const QString &recentCompositions)
{
    // Like every other comparison of names, ".AVC" counts as ".avc".
    const QStringList entries = splitTextIgnoringCase(recentCompositions, QStringLiteral(".avc"));
    if (entries.isEmpty())
        return std::nullopt;
    const QStringList elements = splitText(entries.first(), QStringLiteral("/"));
    if (elements.isEmpty())
        return std::nullopt;
    RecentComposition result;
    result.pathTail = elements.last();
    // The entry ends before the first ".avc", so the name holds none to remove.
    const QStringList windowsElements = splitText(result.pathTail, QStringLiteral("\\"));
    result.name = windowsElements.isEmpty() ? QString() : windowsElements.last();
    return result;
}

QString importedPresetName(const QString &fileName)
{
    // "Show.XML" is shown as "Show", as ".AVC" counts as ".avc".
    return splitTextIgnoringCase(fileName, QStringLiteral(".xml")).join(QString());
}

QString watcherStatusLine(const QString &compositionName, const QString &presetName)
{
    return QStringLiteral("COMP: ") + compositionName + QStringLiteral(" > MAP: ") + presetName;
}

} // namespace edgemark
