#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <optional>

class QLabel;
class QWidget;

namespace edgemark {

// The system font, or `family` when one is named, at a size in pixels.
QFont pixelSizedFont(int pixels, const QString &family = QString());

// A caption and the room its control leaves it at the design size, in pixels.
struct CaptionRoom {
    QString text;
    int designPixels = 15; // 15 for the white captions, numbers and field texts; 13 on buttons
    double room = 0;
};

// The one face all captions share: a font, how far it is narrowed (QFont stretch, 100 as
// designed) and the pixel size that stands for the design's 15.
struct CaptionFace {
    QFont base;
    int stretch = 100;
    int pixels = 15;
    // The face at a design size; a smaller face is smaller for every size alike.
    QFont font(int designPixels) const;
};

// How wide a caption is drawn in a font: its advance, or its ink where that reaches further.
double captionWidth(const QFont &font, const QString &text);

// The first face in which every caption fits its room with a pixel to spare: the UI face as it
// is, else narrowed (the system's condensed cut of it where there is one, else the face
// squeezed), and only when no width fits, all sizes a pixel smaller at a time.
CaptionFace chooseCaptionFace(const QFont &uiFace, const QList<CaptionRoom> &captions);

// The program's captions: the main window's white captions, line-width numbers, field texts
// and button captions, and the chooser's version labels.
QList<CaptionRoom> programCaptions();

// The captions' font at a design size (15, or 13 on buttons). Chosen by measuring, once per
// run, so the captions fit in whatever UI face the system has.
QFont captionFont(int designPixels = 15);

// Text in one colour in every colour group, so a control keeps its look while its window is
// inactive; the base (a field's background) too when given.
void setTextColors(QWidget *widget, const QColor &text, std::optional<QColor> base = std::nullopt);

// A caption: plain text in a font and colour, aligned, on the parent's background.
void styleLabel(QLabel *label, const QFont &font, const QColor &color, Qt::Alignment alignment,
                const QString &text);

} // namespace edgemark
