#pragma once

#include "widgets/Canvas.h"

#include <QImage>
#include <functional>

namespace edgemark {

// The flat, self-drawn push button of the main window.
class CustomcButtonX : public Canvas {
    Q_OBJECT
public:
    explicit CustomcButtonX(QWidget *parent = nullptr);

    qint64 Backcolor = 0;
    QImage buttonicon; // null: no icon
    qint64 State = 0;

    QString Caption() const { return mCaption; }
    void setCaption(const QString &caption);

    // Redraws the face from the properties and shows it.
    void update();

    // Events for the button's users.
    std::function<void()> Open;
    std::function<bool(qint64 x, qint64 y)> MouseDown;
    std::function<void(qint64 x, qint64 y)> MouseUp;
    std::function<void()> Action;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString mCaption;
    bool m_mouseUpPending = false;
};

} // namespace edgemark
