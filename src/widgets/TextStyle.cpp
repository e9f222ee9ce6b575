#include "widgets/TextStyle.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QPalette>
#include <algorithm>

namespace edgemark {

namespace {
constexpr int kDesignPixels = 15;
// Below this a caption is no longer worth reading; the smallest face is taken as it is.
constexpr int kSmallestPixels = 9;
} // namespace

QFont pixelSizedFont(int pixels, const QString &family)
{
    QFont font = family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont) : QFont(family);
    font.setPixelSize(pixels);
    return font;
}

QFont CaptionFace::font(int designPixels) const
{
    QFont font = base;
    font.setPixelSize(std::max(1, designPixels - (kDesignPixels - pixels)));
    // The UI face as it is unless it has to be narrowed.
    if (stretch != QFont::Unstretched)
        font.setStretch(stretch);
    return font;
}

double captionWidth(const QFont &font, const QString &text)
{
    const QFontMetricsF metrics(font);
    return std::max(metrics.horizontalAdvance(text), metrics.tightBoundingRect(text).right());
}

CaptionFace chooseCaptionFace(const QFont &uiFace, const QList<CaptionRoom> &captions)
{
    const auto fits = [&](const CaptionFace &face) {
        return std::all_of(captions.begin(), captions.end(), [&](const CaptionRoom &caption) {
            return captionWidth(face.font(caption.designPixels), caption.text) + 1 <= caption.room;
        });
    };
    CaptionFace face{uiFace, QFont::Unstretched, kDesignPixels};
    for (face.pixels = kDesignPixels; face.pixels >= kSmallestPixels; --face.pixels) {
        for (int stretch : {int(QFont::Unstretched), int(QFont::SemiCondensed), int(QFont::Condensed)}) {
            face.stretch = stretch;
            if (fits(face))
                return face;
        }
    }
    return {uiFace, QFont::Condensed, kSmallestPixels};
}

QList<CaptionRoom> programCaptions()
{
    QList<CaptionRoom> captions;
    for (const char *text : {"TARGET FILE", "LINE WIDTH", "FILL SLICES", "COMP SIZE"})
        captions.append({QString::fromLatin1(text), kDesignPixels, 88});
    for (int lineWidth = 1; lineWidth <= 100; ++lineWidth)
        captions.append({QString::number(lineWidth), kDesignPixels, 27});
    // Chooser tiles.
    captions.append({QStringLiteral("ARENA 6"), kDesignPixels, 70});
    captions.append({QStringLiteral("ARENA 7"), kDesignPixels, 70});
    // A text field keeps 2 pixels clear on either side.
    captions.append({QStringLiteral("outline.png"), kDesignPixels, 205 - 4});
    for (QChar digit = u'0'; digit <= u'9'; digit = QChar(digit.unicode() + 1))
        captions.append({QString(5, digit), kDesignPixels, 100 - 4});
    // A button sets its caption (width − caption − 3) / 2 from its left edge, which holds its
    // 1-pixel frame: the caption clears the frame by a pixel while it is at most width − 7.
    const struct {
        const char *text;
        int width;
    } buttons[] = {{"DISABLE", 65}, {"ENABLE", 65}, {"LOCATE", 69}, {"EXPORT", 173},
                   {"IMPORT", 173}, {"-", 33},      {"+", 33}};
    for (const auto &button : buttons)
        captions.append({QString::fromLatin1(button.text), 13, double(button.width - 6)});
    return captions;
}

QFont captionFont(int designPixels)
{
    static const CaptionFace face =
        chooseCaptionFace(QFontDatabase::systemFont(QFontDatabase::GeneralFont), programCaptions());
    return face.font(designPixels);
}

void setTextColors(QWidget *widget, const QColor &text, std::optional<QColor> base)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    if (base)
        palette.setColor(QPalette::Base, *base);
    widget->setPalette(palette);
}

void styleLabel(QLabel *label, const QFont &font, const QColor &color, Qt::Alignment alignment,
                const QString &text)
{
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(false);
    label->setFont(font);
    setTextColors(label, color);
    label->setAlignment(alignment);
    label->setText(text);
}

} // namespace edgemark
