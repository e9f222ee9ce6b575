#pragma once

#include <QLatin1String>
#include <QString>
#include <array>
#include <cstddef>

namespace edgemark {

// The program's built-in pictures, each the Base64 text of a PNG file in resources/, cut into
// pieces that are joined before use.

// The logo of the main window's top bar: 208 x 32, resources/logo.png.
extern const std::array<const char *, 4> kLogoPieces;

// The marks of the version chooser's tiles, 100 x 100 each: a figure 6 for Arena 6
// (resources/arena6.png) and a striped A for Arena 7 (resources/arena7.png).
extern const std::array<const char *, 5> kArena6Pieces;
extern const std::array<const char *, 5> kArena7Pieces;

// A picture's pieces joined, in order, into its one Base64 text.
template <std::size_t N>
QString joinPieces(const std::array<const char *, N> &pieces)
{
    QString text;
    for (const char *piece : pieces)
        text += QLatin1String(piece);
    return text;
}

} // namespace edgemark
