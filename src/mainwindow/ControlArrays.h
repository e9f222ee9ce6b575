#pragma once

#include "mainwindow/ControlRegistry.h"
#include "widgets/CustomcButtonX.h"
#include "widgets/Rectangle.h"

#include <QLabel>

namespace edgemark {

// The member classes of the main window's four control arrays. Each is its array's control
// kind with the member's index, set when the member is made.

class RectDecorMember : public Rectangle, public ArrayMember {
    Q_OBJECT
public:
    explicit RectDecorMember(qint64 index, QWidget *parent = nullptr)
        : Rectangle(parent), ArrayMember(index) {}
};

class LblDecorMember : public QLabel, public ArrayMember {
    Q_OBJECT
public:
    explicit LblDecorMember(qint64 index, QWidget *parent = nullptr)
        : QLabel(parent), ArrayMember(index) {}
};

class BtnLineWidthMember : public CustomcButtonX, public ArrayMember {
    Q_OBJECT
public:
    explicit BtnLineWidthMember(qint64 index, QWidget *parent = nullptr)
        : CustomcButtonX(parent), ArrayMember(index) {}
};

class BtnEnableFillMember : public CustomcButtonX, public ArrayMember {
    Q_OBJECT
public:
    explicit BtnEnableFillMember(qint64 index, QWidget *parent = nullptr)
        : CustomcButtonX(parent), ArrayMember(index) {}
};

} // namespace edgemark
