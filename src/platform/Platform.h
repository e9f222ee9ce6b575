#pragma once

#include <QString>
#include <exception>
#include <optional>

namespace edgemark {

// What the program asks of the desktop. The real implementation uses Qt and POSIX; tests
// install a double that records instead of blocking or touching the user's files.
class Platform {
public:
    virtual ~Platform() = default;

    // The user's Documents folder.
    virtual QString documentsFolder();
    // A modal message with one text; returns when the user dismisses it.
    virtual void showMessage(const QString &text);
    // The open-file dialog with no filter: a chosen file, or none.
    virtual std::optional<QString> chooseFile();
    // Ends the application with an exit status.
    virtual void exitApplication(int status);
    // Shows a folder in the file manager.
    virtual void openFolder(const QString &path);
    // One line to the system log.
    virtual void writeSystemLog(const QString &line);
    // The per-user preference store: the text under a key, none for a key never written.
    virtual std::optional<QString> readPreference(const QString &key);
    virtual void writePreference(const QString &key, const QString &value);
};

// The platform in force; the real one unless a test installed another.
Platform &platform();
// Installs a platform (not owned); nullptr puts the real one back.
void installPlatform(Platform *replacement);

// The routine error report: "Routine: " + routine + " Error: " + message + "\r" +
// "Reason: " + reason, written to the system log.
QString routineErrorLine(const QString &routine, const QString &message, const QString &reason);
void logRoutineError(const QString &routine, const QString &message, const QString &reason);
void logRoutineError(const QString &routine, const std::exception &error);
// The routine error report for the exception being handled; never throws.
void logCurrentException(const QString &routine) noexcept;

// Runs code reached from Qt's event dispatch, where no exception may pass: a failure becomes
// one routine error report and the fallback result.
template <typename Result, typename Body>
Result reportingErrors(const QString &routine, Result fallback, Body &&body) noexcept
{
    try {
        return body();
    } catch (...) {
        logCurrentException(routine);
    }
    return fallback;
}

template <typename Body>
void reportingErrors(const QString &routine, Body &&body) noexcept
{
    try {
        body();
    } catch (...) {
        logCurrentException(routine);
    }
}

} // namespace edgemark
