#include "watcher/WatcherRules.h"

#include "platform/TextRules.h"

namespace edgemark {

std::optional<RecentComposition> currentComposition(const QString &recentCompositions)
{
    const QStringList entries = splitText(recentCompositions, QStringLiteral(".avc"));
    if (entries.isEmpty())
        return std::nullopt;
    const QStringList elements = splitText(entries.first(), QStringLiteral("/"));
    if (elements.isEmpty())
        return std::nullopt;
    RecentComposition result;
    result.pathTail = elements.last();
    const QStringList windowsElements = splitText(result.pathTail, QStringLiteral("\\"));
    const QString name = windowsElements.size() > 1 ? windowsElements.last() : result.pathTail;
    result.name = replaceAll(name, QStringLiteral(".avc"), QString());
    return result;
}

QString importedPresetName(const QString &fileName)
{
    return replaceAll(fileName, QStringLiteral(".xml"), QString());
}

QString watcherStatusLine(const QString &compositionName, const QString &presetName)
{
    return QStringLiteral("COMP: ") + compositionName + QStringLiteral(" > MAP: ") + presetName;
}

} // namespace edgemark
