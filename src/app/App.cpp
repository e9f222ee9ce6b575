/*
 * Starts the program and converts its built-in pictures. The constructor sets the organization and
 * application names. Event_Open looks in the Documents folder for the "Resolume Arena 6" and
 * "Resolume Arena" folders and picks what to open: the main window with the matching version tag,
 * the chooser when both are there, or a message and exit code 0 when neither is. Any exception
 * during that choice is logged and ends the program with code 1. The two picture routines turn
 * Base64 PNG text into a QImage and back. Their failures are thrown inside, caught, logged, and
 * give a null or empty result.
 */
#include "app/App.h"

#include "app/ArenaSelector.h"
#include "mainwindow/EdgemarkTool.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/Screens.h"

#include <QBuffer>
#include <QByteArray>

namespace edgemark {

App::App(int &argc, char **argv) : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Edgemark"));
    setApplicationName(QStringLiteral("Edgemark"));
}

namespace {
// The Resolume folder of a version, by the lookup the watcher uses; a file or a link to an
// existing item counts.
bool arenaFound(const QString &documents, const QString &folderName)
{
    // childByName gives empty text when the Documents folder holds no such item, which counts as
    // not found.
    const QString item = childByName(documents, folderName);
    return !item.isEmpty() && fileExists(item);
}

void openMainWindow(const QString &tag)
{
    // The tag is set before the window is shown, in the same order as the chooser's own handler.
    EdgemarkTool::shared()->strArenaVer = tag;
    showInFront(EdgemarkTool::shared());
}
} // namespace

void App::Event_Open()
{
    try {
        // A two-bit sum: 1 for the Arena 6 folder, 2 for the Arena folder. With both folders
        // present, 1 + 2 = 3 opens the chooser.
        const int found = (arenaFound(platform().documentsFolder(), QStringLiteral("Resolume Arena 6")) ? 1 : 0)
            + (arenaFound(platform().documentsFolder(), QStringLiteral("Resolume Arena")) ? 2 : 0);
        switch (found) {
        case 1:
            openMainWindow(QStringLiteral("Arena 6"));
            break;
        case 2:
            openMainWindow(QStringLiteral("Arena"));
            break;
        case 3:
            showInFront(ArenaSelector::shared());
            break;
        default:
            platform().showMessage(QStringLiteral("Resolume not found! - Closing Application..."));
            // Nothing was found, so the program ends with code 0, not the error code used below.
            platform().exitApplication(0);
            break;
        }
    } catch (...) {
        // Without a window there is nothing to go on with.
        logCurrentException(QStringLiteral("App.Event_Open"));
        platform().exitApplication(1);
    }
}

QImage App::cmdStringToPicture(const QString &text)
{
    if (text.isEmpty())
        return QImage();
    try {
        // Strict: a text with anything but the Base64 alphabet is no picture of ours.
        const QByteArray::FromBase64Result decoded =
            QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        // With AbortOnBase64DecodingErrors, any character outside the Base64 alphabet makes the
        // result false instead of being skipped.
        if (!decoded) {
            throw EdgemarkError(QStringLiteral("The text is not Base64"),
                                QStringLiteral("Base64 decoding failed"));
        }
        QImage picture;
        // Naming the format makes the PNG reader the only one tried.
        if (!picture.loadFromData(*decoded, "PNG")) {
            throw EdgemarkError(QStringLiteral("The bytes are no PNG picture"),
                                QStringLiteral("The picture could not be read"));
        }
        return picture;
    } catch (...) {
        // Both throws above end here: they are logged under this routine's name, and the code
        // falls through to the null picture.
        logCurrentException(QStringLiteral("App.cmdStringToPicture"));
    }
    return QImage();
}

QString App::cmdPictureToString(const QImage &picture)
{
    if (picture.isNull())
        return QString();
    try {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!picture.save(&buffer, "PNG")) {
            throw EdgemarkError(QStringLiteral("The picture could not be written as PNG"),
                                QStringLiteral("No data"));
        }
        // Base64 output is plain ASCII, so reading it as Latin-1 is exact.
        return QString::fromLatin1(png.toBase64());
    } catch (...) {
        logCurrentException(QStringLiteral("App.cmdPictureToString"));
    }
    return QString();
}

} // namespace edgemark
