#include "widgets/Canvas.h"

#include "platform/Platform.h"

#include <QMouseEvent>
#include <QPainter>

namespace edgemark {

Canvas::Canvas(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void Canvas::setBackdrop(const QImage &picture)
{
    m_backdrop = picture;
    QWidget::update();
}

void Canvas::paintEvent(QPaintEvent *)
{
    if (m_backdrop.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_backdrop);
}

void Canvas::press(QMouseEvent *event)
{
    // A canvas that takes no presses passes them on to the control it lies on.
    if (!MouseDown) {
        event->ignore();
        return;
    }
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    m_mouseUpPending = false;
    const QPoint at = event->position().toPoint();
    bool wantsMouseUp = false;
    reportingErrors(QStringLiteral("Canvas.MouseDown"), [&] { wantsMouseUp = MouseDown(at.x(), at.y()); });
    m_mouseUpPending = wantsMouseUp;
}

void Canvas::mousePressEvent(QMouseEvent *event)
{
    press(event);
}

// Qt sends the release to the widget that took the press, wherever the pointer is.
void Canvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (!MouseDown) {
        event->ignore();
        return;
    }
    event->accept();
    if (event->button() != Qt::LeftButton || !m_mouseUpPending)
        return;
    m_mouseUpPending = false;
    const QPoint at = event->position().toPoint();
    reportingErrors(QStringLiteral("Canvas.MouseUp"), [&] {
        if (MouseUp)
            MouseUp(at.x(), at.y());
    });
}

} // namespace edgemark
