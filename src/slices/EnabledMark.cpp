#include "slices/EnabledMark.h"

#include <QPainter>
#include <QPainterPath>

namespace edgemark {

QString enabledMark()
{
    return QString(QChar(0xF0FC));
}

bool isEnabledMark(const QString &text)
{
    return text.size() == 1 && text.at(0).unicode() == 0xF0FC;
}

void drawEnabledMark(QPainter &painter, const QRectF &box, const QColor &color, double size)
{
    if (size <= 0)
        size = 13;
    // A heavy check mark, about as wide as the glyph's em and a little less high.
    const double s = size * 0.8;
    const QPointF origin(box.center().x() - s / 2, box.center().y() - s / 2);
    QPainterPath path;
    path.moveTo(origin + QPointF(0.08 * s, 0.55 * s));
    path.lineTo(origin + QPointF(0.38 * s, 0.86 * s));
    path.lineTo(origin + QPointF(0.94 * s, 0.16 * s));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(color, std::max(2.0, s * 0.2), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

EnabledMarkLabel::EnabledMarkLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void EnabledMarkLabel::paintEvent(QPaintEvent *event)
{
    if (!isEnabledMark(text())) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const double size = font().pixelSize() > 0 ? font().pixelSize() : font().pointSizeF();
    // The glyph sits on the label's first line, at its left.
    drawEnabledMark(painter, QRectF(0, 0, size, height()), palette().color(foregroundRole()), size);
}

} // namespace edgemark
