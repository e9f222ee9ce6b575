#include "app/App.h"

#include "platform/Errors.h"
#include "platform/Platform.h"

#include <QBuffer>
#include <QByteArray>

namespace edgemark {

App::App(int &argc, char **argv) : QApplication(argc, argv) {}

QImage App::cmdStringToPicture(const QString &text)
{
    if (text.isEmpty())
        return QImage();
    try {
        // Strict: a text with anything but the Base64 alphabet is no picture of ours.
        const QByteArray::FromBase64Result decoded =
            QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            throw EdgemarkError(QStringLiteral("The text is not Base64"),
                                QStringLiteral("Base64 decoding failed"));
        }
        QImage picture;
        if (!picture.loadFromData(*decoded, "PNG")) {
            throw EdgemarkError(QStringLiteral("The bytes are no PNG picture"),
                                QStringLiteral("The picture could not be read"));
        }
        return picture;
    } catch (...) {
        logCurrentException(QStringLiteral("App.cmdStringToPicture"));
    }
    return QImage();
}

QString App::cmdPictureToString(const QImage &picture)
{
    if (picture.isNull())
        return QString();
    try {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!picture.save(&buffer, "PNG")) {
            throw EdgemarkError(QStringLiteral("The picture could not be written as PNG"),
                                QStringLiteral("No data"));
        }
        return QString::fromLatin1(png.toBase64());
    } catch (...) {
        logCurrentException(QStringLiteral("App.cmdPictureToString"));
    }
    return QString();
}

} // namespace edgemark
