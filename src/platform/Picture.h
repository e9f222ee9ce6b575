#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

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

// Writes an encoded picture (see encodePng) to several files, all or none: each is written
// whole beside its earlier file, and only when all of them are does each replace its earlier
// file, in the order given. When one cannot be written, none is replaced and no temporary file
// is left. False then, and also when a replacement fails; those made before it stay. A path
// given twice is written once.
bool savePngFiles(const QByteArray &png, QStringList paths);

} // namespace edgemark
