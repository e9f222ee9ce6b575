#pragma once

#include <QColor>
#include <QWidget>

namespace edgemark {

// A flat decoration: filled, with a 1-px border drawn inside its bounds. Also a parent for
// the controls placed in it.
class Rectangle : public QWidget {
    Q_OBJECT
public:
    explicit Rectangle(QWidget *parent = nullptr);

    QColor FillColor = QColor(0, 0, 0);
    QColor BorderColor = QColor(0, 0, 0);
    void setColors(const QColor &fill, const QColor &border);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace edgemark
