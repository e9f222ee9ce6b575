#include "platform/Screens.h"

#include "platform/TextRules.h"

#include <QGuiApplication>
#include <QScreen>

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

} // namespace edgemark
