#include "mainwindow/EdgemarkTool.h"

#include "platform/Files.h"
#include "platform/Picture.h"
#include "platform/Platform.h"
#include "platform/PngEncoder.h"
#include "slices/OutlineDrawing.h"
#include "slices/SliceList.h"
#include "widgets/CustomcButtonX.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

namespace edgemark {

namespace {
// Returns the written target file, or nothing when the export failed.
std::optional<QString> writeOutlines(const QByteArray &png, const QString &resolumeFolderName,
                                     const QString &targetName)
{
    // The target must name one file inside "Outlines": nothing may be written beside it.
    if (!isSingleFileName(targetName))
        return std::nullopt;
    const QString resolume = childByName(platform().documentsFolder(), resolumeFolderName);
    createFolder(resolume);
    const QString outlines = childByName(resolume, QStringLiteral("Outlines"));
    createFolder(outlines);

    // Existing folders may be found in another letter case, but the files are written under
    // exactly the names shown: a file differing in case only is left alone.
    // Both pictures or neither: a pair from two different exports would mislead.
    const QString target = exactChild(outlines, targetName);
    if (savePngFiles(png, {exactChild(outlines, QStringLiteral("Advanced Output.png")), target})
        && fileExists(target))
        return target;
    return std::nullopt;
}
} // namespace

void EdgemarkTool::cmdSavePIC()
{
    std::optional<QString> written;
    try {
        const OutlineSettings settings = outlineSettingsOf(*this);

        const QSize size = outlinePictureSize(settings.width, settings.height);
        // The preview base kept from the latest redraw is as large as the export's picture:
        // let it go before the picture is made, or the two together may not fit.
        m_previewBase = QImage();
        QImage picture = makePicture(size.width(), size.height());
        {
            QPainter painter(&picture);
            paintExportSlices(painter, drawnRows(*XMLList()), settings);
        }
        // Encoded once; both files get the same bytes.
        const QByteArray png = encodePng(picture);
        picture = QImage();

        QString targetName = guiTextTargetFile()->text();
        if (targetName.isEmpty())
            targetName = strPresetName + QStringLiteral("-outline.png");
        written = writeOutlines(png, QStringLiteral("Resolume ") + strArenaVer, targetName);
    } catch (...) {
        logCurrentException(QStringLiteral("EdgemarkTool.cmdSavePIC"));
    }

    if (written) {
        GuiLabelBottomInfoRight()->setText(QStringLiteral("OUTLINE EXPORTED"));
        GuiLabelFileExists()->setVisible(true);
        btnShow()->setVisible(true);
        exportedFile = *written;
    } else {
        GuiLabelBottomInfoRight()->setText(QStringLiteral("ERROR"));
    }
    Timer2()->start();
}

void EdgemarkTool::Timer2_Action(QTimer *)
{
    GuiLabelBottomInfoRight()->setText(QString());
}

} // namespace edgemark
