#include "platform/Picture.h"

#include "platform/Errors.h"

#include <QSaveFile>

#include <memory>
#include <utility>
#include <vector>

#include <sys/mman.h>

namespace edgemark {

namespace {
// From this size on a picture gets memory of its own straight from the system, in 2 MiB
// pages where the system offers them: a picture of 8K or more would otherwise cost one page
// fault per 4 KiB, which at 16K takes seconds on some machines.
constexpr qsizetype kOwnMemoryBytes = 32 * 1024 * 1024;

void releaseMemory(void *info)
{
    const auto *block = static_cast<const std::pair<void *, size_t> *>(info);
    munmap(block->first, block->second);
    delete block;
}

// A picture whose memory comes fully transparent (zero) from the system. Null when the
// memory cannot be had.
QImage mapPicture(int width, int height)
{
    const qsizetype bytesPerLine = qsizetype(width) * 4;
    const size_t size = size_t(bytesPerLine) * size_t(height);
    auto block = std::make_unique<std::pair<void *, size_t>>(nullptr, size);
    void *memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return QImage();
#ifdef MADV_HUGEPAGE
    madvise(memory, size, MADV_HUGEPAGE);
#endif
    block->first = memory;
    QImage picture(static_cast<uchar *>(memory), width, height, bytesPerLine,
                   QImage::Format_ARGB32_Premultiplied, releaseMemory, block.get());
    if (picture.isNull()) {
        releaseMemory(block.release());
        return QImage();
    }
    block.release(); // the picture's now
    return picture;
}
} // namespace

void checkPictureSize(long long width, long long height)
{
    if (width < 1 || width > kMaxPictureSide || height < 1 || height > kMaxPictureSide) {
        throw PictureError(QStringLiteral("Width/Height needs to be in the range 1-32767"),
                           QStringLiteral("Picture size out of range"));
    }
}

QImage makePicture(long long width, long long height)
{
    return makeFilledPicture(width, height, Qt::transparent);
}

QImage makeFilledPicture(long long width, long long height, const QColor &fill)
{
    checkPictureSize(width, height);
    const bool large = width * height * 4 >= kOwnMemoryBytes;
    QImage picture = large ? mapPicture(int(width), int(height))
                           : QImage(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        throw PictureError(QStringLiteral("Not enough memory for a picture of %1x%2")
                               .arg(width)
                               .arg(height),
                           QStringLiteral("Out of memory"));
    }
    if (!large || fill.alpha() != 0)
        picture.fill(fill); // the system's memory comes transparent
    return picture;
}

bool savePngFiles(const QByteArray &png, QStringList paths)
{
    paths.removeDuplicates();
    if (png.isEmpty() || paths.isEmpty() || paths.contains(QString()))
        return false;
    // A file that is not committed is removed with its QSaveFile: every early return below
    // leaves the earlier files and no temporary one.
    std::vector<std::unique_ptr<QSaveFile>> files;
    for (const QString &path : paths) {
        auto file = std::make_unique<QSaveFile>(path);
        if (!file->open(QIODevice::WriteOnly))
            return false;
        // A small picture stays in the file's write buffer until commit(), and Qt's commit()
        // does not fail when writing that buffer fails: a full disk would replace the earlier
        // file with a cut one and report success. Flush, so every byte is known to be written.
        if (file->write(png) != png.size() || !file->flush())
            return false;
        files.push_back(std::move(file));
    }
    for (const std::unique_ptr<QSaveFile> &file : files) {
        if (!file->commit())
            return false;
    }
    return true;
}

} // namespace edgemark
