#include "platform/Picture.h"

#include "platform/Errors.h"

#include <QSaveFile>

namespace edgemark {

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
    QImage picture(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        throw PictureError(QStringLiteral("Not enough memory for a picture of %1x%2")
                               .arg(width)
                               .arg(height),
                           QStringLiteral("Out of memory"));
    }
    picture.fill(fill);
    return picture;
}

bool savePng(const QByteArray &png, const QString &path)
{
    if (path.isEmpty() || png.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(png) != png.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace edgemark
