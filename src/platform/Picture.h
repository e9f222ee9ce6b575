#pragma once

#include <QColor>
#include <QImage>
#include <QString>

namespace edgemark {

constexpr int kMaxPictureSide = 32767;

// Throws PictureError "Width/Height needs to be in the range 1-32767" unless both sides are
// in 1..32767.
void checkPictureSize(long long width, long long height);

// A fully transparent RGBA picture of w × h. A side outside 1..32767 throws PictureError
// "Width/Height needs to be in the range 1-32767"; memory that cannot be had throws too.
QImage makePicture(long long width, long long height);

// The same, filled with one colour instead of transparency (one pass over the memory).
QImage makeFilledPicture(long long width, long long height, const QColor &fill);

// Writes an encoded picture (see encodePng) to a file. An existing file is replaced only once
// the new one is complete, so a failed save leaves the old file as it was. False when the file
// cannot be written.
bool savePng(const QByteArray &png, const QString &path);

} // namespace edgemark
