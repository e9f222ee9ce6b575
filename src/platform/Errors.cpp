/*
 * Turns a caught exception into text: errorMessage returns its what() text, and errorReason
 * returns the error's own reason, out-of-memory, or a generic phrase.
 */
#include "platform/Errors.h"

#include <new>

namespace edgemark {

QString errorMessage(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

QString errorReason(const std::exception &e)
{
    if (auto *own = dynamic_cast<const EdgemarkError *>(&e))
        return own->reason();
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return QStringLiteral("Out of memory");
    return QStringLiteral("Unexpected error");
}

} // namespace edgemark
