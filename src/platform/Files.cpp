#include "platform/Files.h"

#include "platform/TextRules.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cstdint>
#include <ctime>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace edgemark {

bool isSingleFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QChar(0));
}

namespace {
// Joined by hand: QDir::filePath returns a name that begins with ":" unchanged, and Qt reads
// such a path as one of its built-in resources instead of a file.
QString joinPath(const QString &folder, const QString &name)
{
    QString path = folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
    if (path.startsWith(QLatin1Char(':')))
        path.prepend(QStringLiteral("./"));
    return path;
}

QString resolved(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        // A dangling link stays the link itself: it does not exist, like a missing file.
        return target.isEmpty() ? path : target;
    }
    return path;
}

struct ModificationTime {
    std::int64_t seconds = 0;
    long nanoseconds = 0;
    bool operator==(const ModificationTime &) const = default;
};

std::optional<ModificationTime> modificationTime(const QString &path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
#if defined(__APPLE__)
    return ModificationTime{std::int64_t(st.st_mtimespec.tv_sec), long(st.st_mtimespec.tv_nsec)};
#else
    return ModificationTime{std::int64_t(st.st_mtim.tv_sec), long(st.st_mtim.tv_nsec)};
#endif
}

// A folder's entries by their names folded to lower-case ASCII, kept until the folder
// changes: a tick that looks up a missing name in a folder of thousands of files would
// otherwise list the whole folder every 500 ms.
struct Listing {
    ModificationTime folderTime;
    QHash<QString, QString> entries;
    bool settled = false;
};

// A folder changed within this span of its listing may change again under the same
// modification time (file systems keep coarse times), so its listing is not reused yet.
constexpr std::int64_t kSettleSeconds = 2;

QString entryIgnoringCase(const QString &folder, const QString &name)
{
    static QHash<QString, Listing> listings;
    const std::optional<ModificationTime> time = modificationTime(folder);
    if (!time) {
        listings.remove(folder);
        return {};
    }
    auto found = listings.find(folder);
    if (found == listings.end() || !found->settled || !(found->folderTime == *time)) {
        if (listings.size() >= 64)
            listings.clear();
        Listing listing;
        listing.folderTime = *time;
        const QStringList entries = QDir(folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QString &entry : entries) {
            // Of several entries that differ in letter case only, always the same one.
            QString &kept = listing.entries[asciiLowered(entry)];
            if (kept.isEmpty() || entry < kept)
                kept = entry;
        }
        listing.settled = std::int64_t(std::time(nullptr)) - time->seconds >= kSettleSeconds;
        found = listings.insert(folder, std::move(listing));
    }
    return found->entries.value(asciiLowered(name));
}
} // namespace

QString childByName(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || !isSingleFileName(name))
        return {};
    const QString exact = joinPath(folder, name);
    const QFileInfo exactInfo(exact);
    if (exactInfo.exists() || exactInfo.isSymLink())
        return resolved(exact);
    const QString entry = entryIgnoringCase(folder, name);
    if (!entry.isEmpty())
        return resolved(joinPath(folder, entry));
    return exact;
}

QString exactChild(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || !isSingleFileName(name))
        return {};
    return joinPath(folder, name);
}

bool fileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString modificationStamp(const QString &path)
{
    const std::optional<ModificationTime> time = modificationTime(path);
    if (!time)
        return {};
    return QDateTime::fromSecsSinceEpoch(time->seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss."))
        + QStringLiteral("%1").arg(time->nanoseconds, 9, 10, QLatin1Char('0'));
}

QString parentFolder(const QString &path)
{
    if (path.isEmpty())
        return {};
    return QFileInfo(path).absolutePath();
}

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

namespace {
// Opens a regular file for reading, symlinks followed; -1 for anything else. A FIFO would
// block the open until a writer comes and a device such as /dev/zero never ends, so the
// open does not wait and the kind is tested on what was opened.
int openRegularFile(const QString &path)
{
    if (path.isEmpty())
        return -1;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}
} // namespace

bool readWholeFile(const QString &path, QByteArray &bytes)
{
    const int fd = openRegularFile(path);
    if (fd < 0)
        return false;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        bytes.clear(); // no half of a file
        return false;
    }
    return true;
}

bool readWholeTextFile(const QString &path, QString &text)
{
    QByteArray bytes;
    if (!readWholeFile(path, bytes))
        return false;
    text = QString::fromUtf8(bytes);
    return true;
}

bool createFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).isDir())
        return true;
    return QDir().mkpath(path);
}

} // namespace edgemark
