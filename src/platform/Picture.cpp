#include "platform/Picture.h"

#include "platform/Errors.h"

namespace edgemark {

QImage makePicture(long long width, long long height)
{
    if (width < 1 || width > kMaxPictureSide || height < 1 || height > kMaxPictureSide) {
        throw PictureError(QStringLiteral("Width/Height needs to be in the range 1-32767"),
                           QStringLiteral("Picture size out of range"));
    }
    QImage picture(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        throw PictureError(QStringLiteral("Not enough memory for a picture of %1x%2")
                               .arg(width)
                               .arg(height),
                           QStringLiteral("Out of memory"));
    }
    picture.fill(Qt::transparent);
    return picture;
}

} // namespace edgemark
