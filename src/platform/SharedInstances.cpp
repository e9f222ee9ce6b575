/*
 * Owners form a stack through m_previous, the newest one current. Each owner holds its objects
 * through QPointer and finds one by its exact class.
 */
#include "platform/SharedInstances.h"

namespace edgemark {

namespace {
SharedInstances *currentOwner = nullptr;
} // namespace

SharedInstances::SharedInstances() : m_previous(currentOwner)
{
    currentOwner = this;
}

SharedInstances::~SharedInstances()
{
    while (!m_held.isEmpty()) {
        QPointer<QObject> last = m_held.takeLast();
        // Deletes the newest object first. An object already deleted elsewhere leaves a null
        // pointer, and deleting null does nothing.
        delete last.data();
    }
    currentOwner = m_previous;
}

SharedInstances &SharedInstances::current()
{
    if (!currentOwner) {
        throw EdgemarkError(QStringLiteral("No shared instances"),
                            QStringLiteral("The application has no owner of its windows"));
    }
    return *currentOwner;
}

SharedInstances *SharedInstances::currentOrNull()
{
    return currentOwner;
}

QObject *SharedInstances::find(const QMetaObject &type) const
{
    for (const QPointer<QObject> &held : m_held) {
        // Compares meta-objects exactly, so an object of a subclass of the requested type is not
        // found.
        if (held && held->metaObject() == &type)
            return held.data();
    }
    return nullptr;
}

void SharedInstances::keep(QObject *object)
{
    m_held.append(object);
}

} // namespace edgemark
