#pragma once

#include "platform/Errors.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <memory>

namespace edgemark {

// Owns the application's shared instances (its windows and its menu bar): one object per class,
// made on first use. Exactly one owner is current at a time; it is made after the application
// object and destroyed before it (main() holds one, each test its own), and destroys what it
// holds, the last made first.
class SharedInstances {
public:
    SharedInstances();
    ~SharedInstances();
    SharedInstances(const SharedInstances &) = delete;
    SharedInstances &operator=(const SharedInstances &) = delete;

    // The current owner; an error when there is none.
    static SharedInstances &current();
    static SharedInstances *currentOrNull();

    // The held object of class T; made by `make` when there is none yet. An error from `make`
    // reaches the caller and nothing is kept.
    template <typename T, typename Make>
    T *obtain(Make make)
    {
        if (QObject *found = find(T::staticMetaObject))
            return static_cast<T *>(found);
        std::unique_ptr<T> made = make();
        T *object = made.get();
        keep(made.release());
        return object;
    }

    // The held object of class T, or nullptr; makes nothing.
    template <typename T>
    T *existing() const
    {
        return static_cast<T *>(find(T::staticMetaObject));
    }

private:
    QObject *find(const QMetaObject &type) const;
    void keep(QObject *object);

    // Objects that another one took over (a menu bar set on a window) may be gone already.
    QList<QPointer<QObject>> m_held;
    SharedInstances *m_previous = nullptr;
};

} // namespace edgemark
