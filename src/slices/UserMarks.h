#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace edgemark {

class SliceList;

// The enabled marks the user set by hand. Arena's saves rebuild the slice list from the
// preset file; a rebuild from the same file puts the user's marks back, where a rebuild from
// another file starts from that file's marks. Rows are known by their screen's name and its
// place among screens of that name, then by the slice's name and its place among slices of
// that name in the screen ("BG" is in every screen). Names compare as all names do.
class UserMarks {
public:
    // The list is being rebuilt: until restore, its rows are none the user marked.
    void listRebuilding();
    // The loader built the whole list from `presetFile` (empty: from no file known). A row
    // whose mark the user changed gets it back, unless the file's own mark changed meanwhile:
    // then the file wins, as it does for every row the user left alone.
    void restore(SliceList &list, const QString &presetFile);
    // The user has set the marks of these rows; column 2 holds them.
    void record(const SliceList &list, const QList<int> &rows);

    struct RowKey {
        QString screen;
        int screenPlace = -1; // -1: before any screen row
        QString slice;        // empty with slicePlace -1 for the screen row itself
        int slicePlace = -1;
        friend bool operator==(const RowKey &, const RowKey &) = default;
    };
    // The key of every row, in row order.
    static QList<RowKey> rowKeys(const SliceList &list);

private:
    QString m_presetFile;
    // Each row's mark as the file gave it at the latest load.
    QHash<RowKey, bool> m_fileMarks;
    // The user's mark of each row where it differs from the file's.
    QHash<RowKey, bool> m_userMarks;
};

size_t qHash(const UserMarks::RowKey &key, size_t seed = 0) noexcept;

} // namespace edgemark
