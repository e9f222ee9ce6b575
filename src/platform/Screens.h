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

// Moves a shown window to a new top, keeping the left edge it was given.
void placeTop(QWidget *window, qint64 top);

// Shows a window and brings it in front of the others.
void showInFront(QWidget *window);

} // namespace edgemark
