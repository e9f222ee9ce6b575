#pragma once

#include "mainwindow/Anchors.h"
#include "mainwindow/ControlRegistry.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <functional>

namespace edgemark {

class EdgemarkTool;

enum class ControlKind { Rectangle, Label, TextField, Canvas, CustomcButtonX, Timer, Listbox };

// Attaches one handler to a control that was just looked up again and passed its kind check.
using ControlHook = std::function<void(EdgemarkTool &window, QObject *control)>;

// How one item of the main window is made: its name and index, its kind, what to create,
// and the design values it gets once registered.
struct ControlDesign {
    QString name;
    qint64 index = kNoIndex;
    ControlKind kind = ControlKind::Rectangle;
    // Makes the bare object (an array member with its index), owned by the window.
    std::function<QObject *(EdgemarkTool &window)> create;

    // Place in window coordinates; the parent is a rectangle by name and index, or the window
    // when parentName is empty.
    QString parentName;
    qint64 parentIndex = kNoIndex;
    QRect rect;
    Locks locks;
    bool visible = true;

    // Rectangles
    QColor fill;
    QColor border;
    // Labels, text fields and button captions
    QString text;
    QString fontFamily; // empty: the system font
    int fontPixels = 15;
    QColor textColor = QColor(0xFF, 0xFF, 0xFF);
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Buttons
    qint64 state = 0;
    qint64 backcolor = 0;
    // Timers
    int period = 0;
    bool singleShot = false;
    Qt::TimerType timerType = Qt::CoarseTimer;

    QList<ControlHook> hooks;
};

// The two creation passes of the main window.
QList<ControlDesign> mainWindowPass0();
QList<ControlDesign> mainWindowPass1();

} // namespace edgemark
