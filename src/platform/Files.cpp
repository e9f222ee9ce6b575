#include "platform/Files.h"

#include "platform/TextRules.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace edgemark {

bool isSingleFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QChar(0));
}

namespace {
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
} // namespace

QString childByName(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || !isSingleFileName(name))
        return {};
    const QString exact = QDir(folder).filePath(name);
    const QFileInfo exactInfo(exact);
    if (exactInfo.exists() || exactInfo.isSymLink())
        return resolved(exact);
    const QDir dir(folder);
    if (dir.exists()) {
        const QStringList entries =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            if (textEquals(entry, name))
                return resolved(dir.filePath(entry));
        }
    }
    return exact;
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
    if (!fileExists(path))
        return {};
    return QFileInfo(path).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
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

bool readWholeFile(const QString &path, QByteArray &bytes)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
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
