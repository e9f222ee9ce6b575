/*
 * Moves and sizes the controls of one parent when the parent resizes: lock records each control's
 * geometry as its design rectangle, the filter on the parent calls apply at each resize, and apply
 * shifts or stretches every design rectangle by how far the parent's size differs from its design
 * size.
 */
#include "mainwindow/Anchors.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace edgemark {

namespace {
// One direction: the start and length of a control along it.
void follow(int &start, int &length, bool lockStart, bool lockEnd, int growth)
{
    // Example: a growth of 100 for a control at start 20 and length 50 gives 20 and 150 when both
    // ends are locked, and 120 and 50 when only the end is; a growth of -80 with both locks clamps
    // the length to 0.
    if (lockStart && lockEnd)
        length = std::max(0, length + growth);
    else if (lockEnd)
        start += growth;
}
} // namespace

Anchors::Anchors(QWidget *parent, QSize designSize) : QObject(parent), m_designSize(designSize)
{
    parent->installEventFilter(this);
}

void Anchors::lock(QWidget *control, Locks locks)
{
    m_locked.append({control, control->geometry(), locks});
}

void Anchors::apply(QSize parentSize) const
{
    const int growX = parentSize.width() - m_designSize.width();
    const int growY = parentSize.height() - m_designSize.height();
    for (const Locked &locked : m_locked) {
        int left = locked.design.left();
        int top = locked.design.top();
        int width = locked.design.width();
        int height = locked.design.height();
        follow(left, width, locked.locks.testFlag(Lock::Left), locked.locks.testFlag(Lock::Right), growX);
        follow(top, height, locked.locks.testFlag(Lock::Top), locked.locks.testFlag(Lock::Bottom), growY);
        locked.control->setGeometry(left, top, width, height);
    }
}

bool Anchors::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == parent())
        apply(static_cast<QWidget *>(watched)->size());
    // False, so the parent still gets its own resize event.
    return false;
}

} // namespace edgemark
