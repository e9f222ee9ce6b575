#pragma once

#include "widgets/Canvas.h"

#include <QImage>
#include <QPointF>
#include <QString>
#include <functional>

class QEnterEvent;
class QMouseEvent;

namespace edgemark {

// Where the caption goes on a face: left edge and baseline.
struct CaptionPlacement {
    qint64 x = 0;
    double baseline = 0;
};

// Caption position on a face of faceWidth × faceHeight for a caption measuring
// textWidth × textHeight (whole pixels). The halving of x truncates toward zero; the
// baseline stays real (half pixels are kept).
CaptionPlacement captionPlacement(qint64 faceWidth, qint64 faceHeight, qint64 textWidth,
                                  qint64 textHeight, bool withIcon);

// Top-left corner of the icon: centred across, at the top when there is a caption, else
// centred both ways. Halves are kept.
QPointF iconPlacement(qint64 faceWidth, qint64 faceHeight, qint64 iconWidth, qint64 iconHeight,
                      bool withCaption);

// The flat, self-drawn push button of the main window. Its whole look is one picture, the
// face that update() draws and shows as the canvas backdrop; nothing is painted beyond it.
class CustomcButtonX : public Canvas {
    Q_OBJECT
public:
    enum : qint64 { StateNormal = 0, StateHover = 1, StateSelected = 2 };

    explicit CustomcButtonX(QWidget *parent = nullptr);

    // Fill of the normal look: 0 black, 160 red, anything else near-black.
    qint64 Backcolor = 0;
    QImage buttonicon; // null: no icon

    QString Caption() const { return mCaption; }
    // Stores the text and repaints the existing face; the face changes at the next update().
    void setCaption(const QString &caption);

    qint64 State = StateNormal;
    qint64 Untitled = 0; // written by design values only; nothing reads it

    // Redraws the whole face from the properties and shows it. Never throws; on failure the
    // previous face stays.
    virtual void update();

    // Events for the button's users besides Canvas's Open, MouseDown and MouseUp. Action is
    // offered but never raised.
    std::function<void()> Action;

protected:
    // The events the button takes for itself; none reaches its users.
    virtual void Event_Activate();
    virtual void Event_DoubleClick(qint64 x, qint64 y);
    virtual void Event_MouseDrag(qint64 x, qint64 y);
    virtual void Event_MouseEnter();
    virtual void Event_MouseExit();
    virtual void Event_MouseMove(qint64 x, qint64 y);

    bool event(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void drawFace();

    QString mCaption;
    [[maybe_unused]] bool mDown = false;      // part of the design; unused
    [[maybe_unused]] bool mHighlight = false; // part of the design; unused
};

} // namespace edgemark
