#include "slices/UserMarks.h"

#include "platform/TextRules.h"
#include "slices/EnabledMark.h"
#include "slices/SliceList.h"

namespace edgemark {

size_t qHash(const UserMarks::RowKey &key, size_t seed) noexcept
{
    return qHashMulti(seed, key.screen, key.screenPlace, key.slice, key.slicePlace);
}

QList<UserMarks::RowKey> UserMarks::rowKeys(const SliceList &list)
{
    const int rows = list.rowCount();
    QList<RowKey> keys;
    keys.reserve(rows);
    QHash<QString, int> screensSeen;
    QHash<QString, int> slicesSeen;
    RowKey screen;
    for (int row = 0; row < rows; ++row) {
        // Lowered, so that names equal by the program's text equality make one key.
        const QString name = asciiLowered(list.cellText(row, 0));
        if (textEquals(list.rowTag(row), u"1")) {
            screen = RowKey{name, screensSeen[name]++, QString(), -1};
            slicesSeen.clear();
            keys << screen;
        } else {
            keys << RowKey{screen.screen, screen.screenPlace, name, slicesSeen[name]++};
        }
    }
    return keys;
}

void UserMarks::listRebuilding()
{
    m_fileMarks.clear();
}

void UserMarks::restore(SliceList &list, const QString &presetFile)
{
    if (presetFile.isEmpty() || presetFile != m_presetFile) {
        m_presetFile = presetFile;
        m_userMarks.clear();
    }
    const QList<RowKey> keys = rowKeys(list);
    m_fileMarks.clear();
    m_fileMarks.reserve(keys.size());
    QHash<RowKey, bool> kept;
    for (int row = 0; row < keys.size(); ++row) {
        const RowKey &key = keys.at(row);
        const bool fileMark = isEnabledMark(list.cellText(row, 2));
        m_fileMarks.insert(key, fileMark);
        const auto user = m_userMarks.constFind(key);
        // The user's mark always differs from the file's at the latest load; a file that now
        // agrees has changed its own mark, and from now on the file decides.
        if (user == m_userMarks.constEnd() || *user == fileMark)
            continue;
        list.setCellText(row, 2, *user ? enabledMark() : QString());
        kept.insert(key, *user);
    }
    // A slice gone from the file takes the file's mark should it come back.
    m_userMarks = kept;
}

void UserMarks::record(const SliceList &list, const QList<int> &rows)
{
    if (rows.isEmpty() || m_fileMarks.isEmpty())
        return;
    const QList<RowKey> keys = rowKeys(list);
    for (const int row : rows) {
        if (row < 0 || row >= keys.size())
            continue;
        const RowKey &key = keys.at(row);
        const auto file = m_fileMarks.constFind(key);
        if (file == m_fileMarks.constEnd())
            continue;
        const bool userMark = isEnabledMark(list.cellText(row, 2));
        if (userMark == *file)
            m_userMarks.remove(key);
        else
            m_userMarks.insert(key, userMark);
    }
}

} // namespace edgemark
