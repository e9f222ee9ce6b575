#pragma once

#include <QtGlobal>
#include <optional>

class QWidget;

namespace edgemark {

// The top that centres a window of `windowHeight` vertically on a screen of `screenHeight`:
// half the difference, truncated toward zero (a window taller than the screen gets a
// negative top).
qint64 centredTop(double screenHeight, double windowHeight);

// The full height of the main screen; none without a screen.
std::optional<int> mainScreenHeight();

// Sets the top of a window just shown, once the platform has placed it: at its first exposure
// (at once if it is exposed already) it moves to that top and keeps the left edge the platform
// or its window manager chose. Reading the left edge any earlier would read a place not yet
// reported (on X11, 0) and move the window there.
void placeTop(QWidget *window, qint64 top);

// Shows a window and brings it in front of the others.
void showInFront(QWidget *window);

} // namespace edgemark
