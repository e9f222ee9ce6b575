/*
 * Places and shows top-level windows. It works out a centred top from the screen and window
 * heights and reads the main screen's height. It sets a window's top either at once or, through a
 * one-shot event filter, at its platform window's first exposure, keeping the left edge.
 */
#include "platform/Screens.h"

#include "platform/TextRules.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace edgemark {

qint64 centredTop(double screenHeight, double windowHeight)
{
    // truncToInt64 turns NaN into 0 and clamps values beyond 64 bits; for example, a 1080 screen
    // and a 1200 window give -60.
    return truncToInt64(0.5 * screenHeight - 0.5 * windowHeight);
}

std::optional<int> mainScreenHeight()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return screen->geometry().height();
}

namespace {
void moveTop(QWidget *window, int top)
{
    window->move(window->x(), top);
}

// Watches a window's platform window for its first exposure, then sets the top once.
class TopAtExposure : public QObject {
public:
    TopAtExposure(QWidget *window, int top) : QObject(window), m_window(window), m_top(top) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only an Expose of the watched window's own handle, while it is exposed, moves the
        // window; the QPointer drops out if the window is destroyed first.
        if (event->type() == QEvent::Expose && m_window && m_window->windowHandle() == watched
            && m_window->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            moveTop(m_window, m_top);
            deleteLater();
        }
        // Returning false lets the window still receive every event.
        return false;
    }

private:
    QPointer<QWidget> m_window;
    int m_top;
};
} // namespace

void placeTop(QWidget *window, qint64 top)
{
    constexpr qint64 kFarthest = 1 << 24;
    // Clamping to ±2^24 keeps the narrowing to int in range; for example, 10^10 becomes 16777216.
    const int clamped = int(std::clamp<qint64>(top, -kFarthest, kFarthest));
    QWindow *handle = window->windowHandle();
    if (!handle || handle->isExposed()) {
        moveTop(window, clamped);
        return;
    }
    // The filter is a child of the window, so it goes with the window if no exposure ever comes.
    handle->installEventFilter(new TopAtExposure(window, clamped));
}

void showInFront(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace edgemark
