#pragma once

#include <QString>
#include <optional>

namespace edgemark {

// The current composition as Arena's recent-composition list names it.
struct RecentComposition {
    QString pathTail; // last "/"-separated element of the first entry, without ".avc"
    QString name;     // the tail's last backslash-separated element
};

// Reads the first entry of a "recentCompositions" text: what stands before its first ".avc"
// (in any letter case)
// is the composition file's path without extension, with "/" or backslash separators (Arena
// on Windows writes backslashes). None when the text names no composition (it is empty or
// begins with ".avc").
std::optional<RecentComposition> currentComposition(const QString &recentCompositions);

// The name under which an imported preset file is shown: its file name with every ".xml"
// removed, wherever it stands and in whatever letter case.
QString importedPresetName(const QString &fileName);

// The status line: the composition and the preset shown.
QString watcherStatusLine(const QString &compositionName, const QString &presetName);

} // namespace edgemark
