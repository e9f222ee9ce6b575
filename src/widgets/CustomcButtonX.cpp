#include "widgets/CustomcButtonX.h"

#include "platform/Picture.h"
#include "platform/Platform.h"
#include "platform/TextRules.h"
#include "widgets/TextStyle.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <optional>

namespace edgemark {

namespace {

constexpr int kCaptionPixelSize = 13;
constexpr qint64 kCaptionWrapWidth = 1000;
constexpr qint64 kRedBackcolor = 160;

std::optional<QColor> fillColour(qint64 state, qint64 backcolor)
{
    if (state == CustomcButtonX::StateHover || state == CustomcButtonX::StateSelected)
        return QColor(0x55, 0x55, 0x99);
    if (state != CustomcButtonX::StateNormal)
        return std::nullopt;
    if (backcolor == 0)
        return QColor(0x00, 0x00, 0x00);
    if (backcolor == kRedBackcolor)
        return QColor(0xD7, 0x00, 0x00);
    return QColor(0x10, 0x10, 0x10);
}

} // namespace

CaptionPlacement captionPlacement(qint64 faceWidth, qint64 faceHeight, qint64 textWidth,
                                  qint64 textHeight, bool withIcon)
{
    CaptionPlacement placement;
    // C++ integer division truncates toward zero, as the halving must: -25 / 2 is -12.
    if (withIcon) {
        placement.x = (faceWidth - textWidth - 2) / 2;
        placement.baseline = double(faceHeight - textHeight + 8);
    } else {
        placement.x = (faceWidth - textWidth - 3) / 2;
        placement.baseline = double(textHeight + faceHeight - 3) / 2.0;
    }
    return placement;
}

QPointF iconPlacement(qint64 faceWidth, qint64 faceHeight, qint64 iconWidth, qint64 iconHeight,
                      bool withCaption)
{
    const double left = double(faceWidth - iconWidth) / 2.0;
    if (withCaption)
        return QPointF(left, 6.0);
    return QPointF(left, double(faceHeight - iconHeight) / 2.0);
}

CustomcButtonX::CustomcButtonX(QWidget *parent) : Canvas(parent) {}

void CustomcButtonX::setCaption(const QString &caption)
{
    mCaption = caption;
    // Only a repaint of the face already shown; the caption reaches the face at update().
    QWidget::update();
}

void CustomcButtonX::update()
{
    try {
        drawFace();
    } catch (...) {
        // A face that cannot be drawn leaves the previous one; the caller is not bothered.
    }
}

void CustomcButtonX::drawFace()
{
    // The face is opaque from its first redraw on. (Qt always double-buffers; nothing to
    // switch off there.)
    setAutoFillBackground(true);

    const qint64 w = width();
    const qint64 h = height();
    QImage face = makePicture(w, h); // throws outside 1..32767

    QPainter g(&face);
    if (const std::optional<QColor> fill = fillColour(State, Backcolor))
        g.fillRect(QRect(1, 1, int(w - 2), int(h - 2)), *fill);

    // A 1-px pen outlines a QRect one pixel wider and taller than its size: this frames
    // exactly the outermost pixels of the face.
    g.setPen(QPen(QColor(0x36, 0x36, 0x36), 1));
    g.setBrush(Qt::NoBrush);
    g.drawRect(QRect(0, 0, int(w - 1), int(h - 1)));

    const QFont font = captionFont(kCaptionPixelSize);
    g.setFont(font);
    g.setPen(QColor(0xFF, 0xFF, 0xFF));

    const QFontMetricsF metrics(font, &face);
    const qint64 textWidth = truncToInt64(metrics.horizontalAdvance(mCaption));
    const qint64 textHeight = truncToInt64(
        metrics
            .boundingRect(QRectF(0, 0, double(kCaptionWrapWidth), double(kMaxPictureSide)),
                          Qt::TextWordWrap, mCaption)
            .height());

    const bool withIcon = !buttonicon.isNull();
    const CaptionPlacement caption = captionPlacement(w, h, textWidth, textHeight, withIcon);
    // One line at a real baseline; never wrapped, clipped by the face.
    g.drawText(QPointF(double(caption.x), caption.baseline), mCaption);

    if (withIcon) {
        const QSizeF iconSize = buttonicon.deviceIndependentSize();
        g.drawImage(iconPlacement(w, h, truncToInt64(iconSize.width()),
                                  truncToInt64(iconSize.height()), !mCaption.isEmpty()),
                    buttonicon);
    }
    g.end();

    setBackdrop(face);
}

void CustomcButtonX::Event_Activate()
{
    update();
}

void CustomcButtonX::Event_DoubleClick(qint64, qint64) {}

void CustomcButtonX::Event_MouseDrag(qint64, qint64) {}

void CustomcButtonX::Event_MouseEnter()
{
    if (State == StateNormal) {
        State = StateHover;
        update();
    }
}

void CustomcButtonX::Event_MouseExit()
{
    // A selected button keeps its state; hover, normal and anything below go back to normal.
    if (State <= StateHover) {
        State = StateNormal;
        update();
    }
}

void CustomcButtonX::Event_MouseMove(qint64, qint64) {}

bool CustomcButtonX::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        reportingErrors("CustomcButtonX.Event_Activate", [this] { Event_Activate(); });
    return Canvas::event(event);
}

void CustomcButtonX::enterEvent(QEnterEvent *event)
{
    Canvas::enterEvent(event);
    reportingErrors("CustomcButtonX.Event_MouseEnter", [this] { Event_MouseEnter(); });
}

void CustomcButtonX::leaveEvent(QEvent *event)
{
    Canvas::leaveEvent(event);
    reportingErrors("CustomcButtonX.Event_MouseExit", [this] { Event_MouseExit(); });
}

// Qt delivers the second press of a double click here; it is a click like any other.
void CustomcButtonX::mouseDoubleClickEvent(QMouseEvent *event)
{
    press(event);
    const QPoint at = event->position().toPoint();
    reportingErrors("CustomcButtonX.Event_DoubleClick", [&] { Event_DoubleClick(at.x(), at.y()); });
}

void CustomcButtonX::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    const QPoint at = event->position().toPoint();
    if (event->buttons() != Qt::NoButton)
        reportingErrors("CustomcButtonX.Event_MouseDrag", [&] { Event_MouseDrag(at.x(), at.y()); });
    else
        reportingErrors("CustomcButtonX.Event_MouseMove", [&] { Event_MouseMove(at.x(), at.y()); });
}

} // namespace edgemark
