#pragma once

#include <QImage>

namespace edgemark {

constexpr int kMaxPictureSide = 32767;

// A fully transparent RGBA picture of w × h. A side outside 1..32767 throws PictureError
// "Width/Height needs to be in the range 1-32767"; memory that cannot be had throws too.
QImage makePicture(long long width, long long height);

} // namespace edgemark
