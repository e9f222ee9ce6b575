/*
 * Paints the border colour over the whole widget, then the fill colour one pixel in.
 */
#include "widgets/Rectangle.h"

#include <QPainter>

namespace edgemark {

Rectangle::Rectangle(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void Rectangle::setColors(const QColor &fill, const QColor &border)
{
    FillColor = fill;
    BorderColor = border;
    QWidget::update();
}

void Rectangle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect all = rect();
    painter.fillRect(all, BorderColor);
    // Only when an inner pixel remains; a widget 2 pixels wide or high, or less, stays all border.
    if (all.width() > 2 && all.height() > 2)
        painter.fillRect(all.adjusted(1, 1, -1, -1), FillColor);
}

} // namespace edgemark
