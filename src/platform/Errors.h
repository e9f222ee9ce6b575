#pragma once

#include <QString>
#include <stdexcept>

namespace edgemark {

// Base of the program's own errors. `reason` is the second line of the routine error report.
class EdgemarkError : public std::runtime_error {
public:
    EdgemarkError(const QString &message, const QString &reason)
        : std::runtime_error(message.toStdString()), m_reason(reason) {}
    QString message() const { return QString::fromUtf8(what()); }
    QString reason() const { return m_reason; }

private:
    QString m_reason;
};

// Input that is not well-formed XML. Callers catch this type alone where a file is parsed.
class XmlError : public EdgemarkError {
public:
    XmlError(const QString &message, const QString &reason) : EdgemarkError(message, reason) {}
};

// A picture that cannot be made: a side out of range, or no memory for it.
class PictureError : public EdgemarkError {
public:
    PictureError(const QString &message, const QString &reason) : EdgemarkError(message, reason) {}
};

// Message and reason of any exception, for the routine error report.
QString errorMessage(const std::exception &e);
QString errorReason(const std::exception &e);

} // namespace edgemark
