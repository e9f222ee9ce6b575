#pragma once

#include <QByteArray>
#include <QImage>

namespace edgemark {

// Encodes a picture as one PNG file: RGBA at 8 bits per channel, the picture's resolution in
// a pHYs chunk as Qt's own writer puts it, and the same pixels as Qt's writer gives. Tuned
// for speed on outline pictures, which are mostly transparent: rows filtered with Sub and
// deflated with run-length matching, large pictures in bands of rows on all cores. No copy
// of the whole picture is made. Throws PictureError for a null picture or when the encoder
// cannot get its memory.
QByteArray encodePng(const QImage &picture);

// The same with bands of a given number of rows (at least 1), for tests of the band joins.
QByteArray encodePng(const QImage &picture, int bandRows);

} // namespace edgemark
