#pragma once

#include "platform/Errors.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <limits>
#include <utility>

namespace edgemark {

// The index a control carries when it belongs to no control array.
constexpr qint64 kNoIndex = std::numeric_limits<qint32>::min();

// A control that is a member of a control array: controls of one kind sharing a name, told
// apart by their index.
class ArrayMember {
public:
    explicit ArrayMember(qint64 index) : Index(index) {}
    virtual ~ArrayMember() = default;
    const qint64 Index;
};

// The index of a control: its member index, or kNoIndex.
qint64 controlIndex(const QObject *control);

// A control missing from the registry, registered twice, or not of the kind asked for.
class ControlError : public EdgemarkError {
public:
    using EdgemarkError::EdgemarkError;
};

// A window's controls and timers by name, array members by name and index. The registry
// does not own them; the window's object tree does.
class ControlRegistry {
public:
    // Registers under the name and the control's own index; a taken (name, index) throws.
    void AddControl(const QString &name, QObject *control);
    QObject *ControlByName(const QString &name) const;
    QObject *ControlByNameIndex(const QString &name, qint64 index) const;
    // Every control in registration order.
    QList<QObject *> controls() const;

private:
    QObject *find(const QString &name, qint64 index) const;

    QMap<std::pair<QString, qint64>, QPointer<QObject>> m_byName;
    QList<QPointer<QObject>> m_inOrder;
};

// The kind check: the control as `Kind`, or ControlError naming what was asked for.
template <typename Kind>
Kind *kindCheck(QObject *control, const QString &name)
{
    if (auto *checked = qobject_cast<Kind *>(control))
        return checked;
    throw ControlError(QStringLiteral("Illegal cast of control \"%1\" to %2")
                           .arg(name, QString::fromLatin1(Kind::staticMetaObject.className())),
                       QStringLiteral("The control registered under that name is of another kind"));
}

} // namespace edgemark
