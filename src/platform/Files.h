#pragma once

#include <QByteArray>
#include <QString>

namespace edgemark {

// A folder's child by name, with aliases followed. The entry of exactly that name wins;
// otherwise an entry whose name matches ignoring ASCII letter case (Arena runs on file
// systems that ignore case and writes "config.xml"). Symbolic links are resolved.
// When no entry matches, the path the child would have. Empty ("no item") when the folder
// is empty or the name is not a single file name. Names beginning with ":" are files too.
QString childByName(const QString &folder, const QString &name);
// The child of exactly that name, whether or not it exists (what a write creates). Empty
// when the folder is empty or the name is not a single file name.
QString exactChild(const QString &folder, const QString &name);

// A name that can only mean one item inside a folder: not empty, not "." or "..", and
// without "/", a backslash or NUL, so nothing it names can lie beside or above the folder.
bool isSingleFileName(const QString &name);

bool fileExists(const QString &path);
bool isFolder(const QString &path);
// The file's modification time as "yyyy-MM-dd HH:mm:ss.nnnnnnnnn" (local time, with the
// fraction of the second the file system keeps), so that two saves within one second differ;
// empty for no item.
QString modificationStamp(const QString &path);
// The folder that holds the item.
QString parentFolder(const QString &path);
QString fileName(const QString &path);
// Whole-file reads; false, and nothing read, when the file cannot be read. Only regular files
// are read (symlinks followed): a FIFO, a device or a folder counts as a file that cannot be
// read, and nothing waits on it.
bool readWholeFile(const QString &path, QByteArray &bytes);
bool readWholeTextFile(const QString &path, QString &text);
// Creates the folder; an existing folder is no error. False when it cannot be made.
bool createFolder(const QString &path);

} // namespace edgemark
