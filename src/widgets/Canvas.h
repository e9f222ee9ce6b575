#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

namespace edgemark {

// A control whose look is one picture, its backdrop, shown at (0,0) at its own size and
// clipped to the control. It paints nothing else.
class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget *parent = nullptr);

    const QImage &Backdrop() const { return m_backdrop; }
    void setBackdrop(const QImage &picture);

    // Raised once by the window when all its controls exist.
    std::function<void()> Open;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_backdrop;
};

} // namespace edgemark
