/*
 * Real desktop services built on Qt and syslog, behind a replaceable Platform. platform() hands
 * out the installed replacement or a real one made on first use, and every log helper here writes
 * through platform(), so an installed double also receives the routine error lines.
 */
#include "platform/Platform.h"

#include "platform/Errors.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <syslog.h>

namespace edgemark {

QString Platform::documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void Platform::showMessage(const QString &text)
{
    // Parented to the active window, or unparented when no window is active; exec() blocks until
    // the box is dismissed.
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

std::optional<QString> Platform::chooseFile()
{
    const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow());
    // A cancelled dialog gives an empty path, which is reported as none.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

void Platform::exitApplication(int status)
{
    // Only asks the event loop to end with this status; this call itself returns.
    QCoreApplication::exit(status);
}

void Platform::openFolder(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void Platform::writeSystemLog(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    // The line is data, never the format.
    syslog(LOG_ERR, "%s", bytes.constData());
}

std::optional<QString> Platform::readPreference(const QString &key)
{
    QSettings settings;
    const QVariant value = settings.value(key);
    // An invalid value means the key was never written.
    if (!value.isValid())
        return std::nullopt;
    // Only text is ever written; a value of another type put there by other means reads as
    // its text form.
    return value.toString();
}

void Platform::writePreference(const QString &key, const QString &value)
{
    QSettings settings;
    settings.setValue(key, value);
}

namespace {
// Not owned and not guarded by a lock, so a replacement is installed before other threads call
// platform().
Platform *installed = nullptr;
} // namespace

Platform &platform()
{
    static Platform real;
    return installed ? *installed : real;
}

void installPlatform(Platform *replacement)
{
    installed = replacement;
}

QString routineErrorLine(const QString &routine, const QString &message, const QString &reason)
{
    // For routine Load, message x and reason y this gives "Routine: Load Error: x", a carriage
    // return, then "Reason: y".
    return QStringLiteral("Routine: ") + routine + QStringLiteral(" Error: ") + message
        + QStringLiteral("\r") + QStringLiteral("Reason: ") + reason;
}

void logRoutineError(const QString &routine, const QString &message, const QString &reason)
{
    platform().writeSystemLog(routineErrorLine(routine, message, reason));
}

void logRoutineError(const QString &routine, const std::exception &error)
{
    logRoutineError(routine, errorMessage(error), errorReason(error));
}

void logCurrentException(const QString &routine) noexcept
{
    try {
        try {
            // Rethrows the exception in flight so it can be sorted by type; with none in flight
            // this terminates. The outer catch swallows a failing log write so that noexcept
            // holds.
            throw;
        } catch (const std::exception &e) {
            logRoutineError(routine, e);
        } catch (...) {
            logRoutineError(routine, QStringLiteral("Unknown error"), QStringLiteral("Unexpected error"));
        }
    } catch (...) {
        // Nothing more can be done without the log.
    }
}

} // namespace edgemark
