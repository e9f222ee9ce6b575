#pragma once

#include <QColor>
#include <QLabel>
#include <QRectF>
#include <QString>

class QPainter;

namespace edgemark {

// The enabled mark as stored in the slice list: the private-use character U+F0FC, which the
// "Wingdings" face shows as a check mark. Few machines outside macOS and Windows have that
// face, so the mark is always painted by hand.
QString enabledMark();
bool isEnabledMark(const QString &text);

// Paints the check mark for a glyph of `size` pixels, centred in `box`.
void drawEnabledMark(QPainter &painter, const QRectF &box, const QColor &color, double size);

// A label that shows the enabled mark as the check mark; any other text as a plain label.
class EnabledMarkLabel : public QLabel {
    Q_OBJECT
public:
    explicit EnabledMarkLabel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace edgemark
