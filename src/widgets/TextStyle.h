#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QLabel;
class QWidget;

namespace edgemark {

// The system font, or `family` when one is named, at a size in pixels.
QFont pixelSizedFont(int pixels, const QString &family = QString());

// Text in one colour in every colour group, so a control keeps its look while its window is
// inactive; the base (a field's background) too when given.
void setTextColors(QWidget *widget, const QColor &text, std::optional<QColor> base = std::nullopt);

// A caption: plain text in a font and colour, aligned, on the parent's background.
void styleLabel(QLabel *label, const QFont &font, const QColor &color, Qt::Alignment alignment,
                const QString &text);

} // namespace edgemark
