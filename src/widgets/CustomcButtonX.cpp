#include "widgets/CustomcButtonX.h"

#include <QMouseEvent>
#include <QPainter>

namespace edgemark {

CustomcButtonX::CustomcButtonX(QWidget *parent) : Canvas(parent) {}

void CustomcButtonX::setCaption(const QString &caption)
{
    mCaption = caption;
    QWidget::update();
}

void CustomcButtonX::update()
{
    if (width() < 1 || height() < 1)
        return;
    QImage face(width(), height(), QImage::Format_ARGB32_Premultiplied);
    face.fill(State == 0 ? QColor(0, 0, 0) : QColor(0x55, 0x55, 0x99));
    QPainter painter(&face);
    painter.setPen(Qt::white);
    painter.drawText(face.rect(), Qt::AlignCenter, mCaption);
    painter.end();
    setBackdrop(face);
}

void CustomcButtonX::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    m_mouseUpPending = MouseDown && MouseDown(p.x(), p.y());
}

void CustomcButtonX::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_mouseUpPending)
        return;
    m_mouseUpPending = false;
    const QPoint p = event->position().toPoint();
    if (MouseUp)
        MouseUp(p.x(), p.y());
}

} // namespace edgemark
