#include "platform/Screens.h"

#include "platform/TextRules.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace edgemark {

qint64 centredTop(double screenHeight, double windowHeight)
{
    return truncToInt64(0.5 * screenHeight - 0.5 * windowHeight);
}

std::optional<int> mainScreenHeight()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return screen->geometry().height();
}

void placeTop(QWidget *window, qint64 top)
{
    constexpr qint64 kFarthest = 1 << 24;
    window->move(window->x(), int(std::clamp<qint64>(top, -kFarthest, kFarthest)));
}

void showInFront(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace edgemark
