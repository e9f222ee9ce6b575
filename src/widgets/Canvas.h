#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

class QMouseEvent;

namespace edgemark {

// A control whose look is one picture, its backdrop, shown at (0,0) at its own size and
// clipped to the control. It paints nothing else. A press that MouseDown claims (returns true
// for) is followed by MouseUp at its release, wherever the pointer then is.
class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget *parent = nullptr);

    const QImage &Backdrop() const { return m_backdrop; }
    void setBackdrop(const QImage &picture);

    // Raised once by the window when all its controls exist.
    std::function<void()> Open;
    std::function<bool(qint64 x, qint64 y)> MouseDown;
    std::function<void(qint64 x, qint64 y)> MouseUp;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // A press of the left button: asks MouseDown whether the release is wanted.
    void press(QMouseEvent *event);

private:
    QImage m_backdrop;
    bool m_mouseUpPending = false;
};

} // namespace edgemark
