#include "widgets/Canvas.h"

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

} // namespace edgemark
