/*
 * Keeps each registered control under its (name, index) key and again in registration order, both
 * through guarded pointers, so a destroyed control reads as null instead of dangling. A null
 * control, a taken key and a lookup that finds nothing throw ControlError, with the name quoted
 * and the index shown only for array members.
 */
#include "mainwindow/ControlRegistry.h"

namespace edgemark {

namespace {
QString describe(const QString &name, qint64 index)
{
    return index == kNoIndex ? QStringLiteral("\"%1\"").arg(name)
                             : QStringLiteral("\"%1\" (%2)").arg(name).arg(index);
}
} // namespace

qint64 controlIndex(const QObject *control)
{
    // dynamic_cast across to the ArrayMember base, since QObject and ArrayMember are sibling bases
    // of each member class.
    const auto *member = dynamic_cast<const ArrayMember *>(control);
    return member ? member->Index : kNoIndex;
}

void ControlRegistry::AddControl(const QString &name, QObject *control)
{
    if (!control) {
        throw ControlError(QStringLiteral("No control to register as %1").arg(describe(name, kNoIndex)),
                           QStringLiteral("Nil object"));
    }
    const qint64 index = controlIndex(control);
    const auto key = std::make_pair(name, index);
    if (m_byName.contains(key)) {
        throw ControlError(QStringLiteral("Control %1 is registered already").arg(describe(name, index)),
                           QStringLiteral("A name and index name one control"));
    }
    m_byName.insert(key, control);
    m_inOrder.append(control);
}

QObject *ControlRegistry::find(const QString &name, qint64 index) const
{
    // A destroyed control's pointer reads as null, so it throws just as a key that was never
    // registered does.
    const QObject *found = m_byName.value(std::make_pair(name, index));
    if (!found) {
        throw ControlError(QStringLiteral("No control %1").arg(describe(name, index)),
                           QStringLiteral("Nothing is registered under that name and index"));
    }
    return const_cast<QObject *>(found);
}

QObject *ControlRegistry::ControlByName(const QString &name) const
{
    return find(name, kNoIndex);
}

QObject *ControlRegistry::ControlByNameIndex(const QString &name, qint64 index) const
{
    return find(name, index);
}

QList<QObject *> ControlRegistry::controls() const
{
    QList<QObject *> all;
    for (const QPointer<QObject> &control : m_inOrder) {
        // Leaves out controls destroyed since they were registered.
        if (control)
            all.append(control.data());
    }
    return all;
}

} // namespace edgemark
