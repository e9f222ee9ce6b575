#pragma once

#include <array>

namespace edgemark {

// The program's built-in pictures, each the Base64 text of a PNG file in resources/, cut into
// pieces that are joined before use.

// The logo of the main window's top bar: 208 x 32, resources/logo.png.
extern const std::array<const char *, 4> kLogoPieces;

} // namespace edgemark
