#pragma once

#include <QFlags>
#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace edgemark {

// The edges of its parent that a control keeps its distance to.
enum class Lock { Left = 1, Top = 2, Right = 4, Bottom = 8 };
Q_DECLARE_FLAGS(Locks, Lock)

// Keeps the controls of one parent at their distances to the parent's edges as laid out at the
// parent's design size, whenever the parent changes size. Locked left and right, a control's
// width follows the parent's width; right only, it moves with the right edge and keeps its
// width; otherwise it keeps its place and width. The same holds vertically. Controls may
// overlap or leave the parent at small sizes, as designed.
class Anchors : public QObject {
    Q_OBJECT
public:
    // Belongs to `parent` and follows its resize events.
    Anchors(QWidget *parent, QSize designSize);

    // The control's current geometry is its place at the design size.
    void lock(QWidget *control, Locks locks);
    // Places every locked control for the parent's size.
    void apply(QSize parentSize) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Locked {
        QWidget *control;
        QRect design;
        Locks locks;
    };
    QSize m_designSize;
    QList<Locked> m_locked;
};

} // namespace edgemark

Q_DECLARE_OPERATORS_FOR_FLAGS(edgemark::Locks)
