#include "widgets/TextStyle.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPalette>

namespace edgemark {

QFont pixelSizedFont(int pixels, const QString &family)
{
    QFont font = family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont) : QFont(family);
    font.setPixelSize(pixels);
    return font;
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
