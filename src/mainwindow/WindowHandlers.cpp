/*
 * Holds EdgemarkTool's handlers that the design hooks attach: open handlers set each control's
 * first face, press handlers accept the press, and release and field handlers change the window's
 * settings. Settings live in intLineWidth, intEnableFill, intWidth and intHeight. Each change
 * redraws through cmdDrawSlices and then calls hideExportCheckMark to hide the check mark and
 * btnShow. Line width and fill state are also written to preferences, as text, under the keys
 * below.
 */
#include "mainwindow/EdgemarkTool.h"

#include "app/App.h"
#include "mainwindow/ControlArrays.h"
#include "Pictures.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/TextRules.h"
#include "widgets/Canvas.h"
#include "widgets/CustomcButtonX.h"
#include "widgets/TextField.h"

#include <QLabel>
#include <QTimer>

namespace edgemark {

namespace {
// Preference keys; intToText turns the values into text before they are written.
const QString kLineWidthKey = QStringLiteral("intLineWidth");
const QString kFillStateKey = QStringLiteral("intFillState");
} // namespace

void EdgemarkTool::showFillMode()
{
    // Exactly one of the pair is selected: intEnableFill 1 selects index 1 (ENABLE), and any other
    // value, 0 included, selects index 0.
    const bool filled = intEnableFill == 1;
    btnEnableFill(0)->State = filled ? CustomcButtonX::StateNormal : CustomcButtonX::StateSelected;
    btnEnableFill(1)->State = filled ? CustomcButtonX::StateSelected : CustomcButtonX::StateNormal;
    btnEnableFill(0)->update();
    btnEnableFill(1)->update();
}

void EdgemarkTool::hideExportCheckMark()
{
    GuiLabelFileExists()->setVisible(false);
    btnShow()->setVisible(false);
}

// --- open events: each button gets its first face ---

void EdgemarkTool::btnShow_Open(CustomcButtonX *sender)
{
    sender->Backcolor = 0;
    sender->State = CustomcButtonX::StateNormal;
    sender->setCaption(QStringLiteral("LOCATE"));
    sender->update();
}

void EdgemarkTool::btnLineWidth_Open(CustomcButtonX *sender)
{
    auto *member = kindCheck<BtnLineWidthMember>(sender, QStringLiteral("btnLineWidth"));
    member->Backcolor = 0;
    member->State = CustomcButtonX::StateNormal;
    // Index 1 gets "-" and 2 gets "+"; any other index keeps its caption.
    if (member->Index == 1)
        member->setCaption(QStringLiteral("-"));
    else if (member->Index == 2)
        member->setCaption(QStringLiteral("+"));
    member->update();
}

void EdgemarkTool::btnEnableFill_Open(CustomcButtonX *sender)
{
    auto *member = kindCheck<BtnEnableFillMember>(sender, QStringLiteral("btnEnableFill"));
    member->Backcolor = 0;
    // Sets both members, not just the sender, so after either Open both already reflect
    // intEnableFill.
    showFillMode();
}

void EdgemarkTool::btnExport_Open(CustomcButtonX *sender)
{
    sender->State = CustomcButtonX::StateNormal;
    sender->update();
}

void EdgemarkTool::btnQuit_Open(CustomcButtonX *sender)
{
    sender->State = CustomcButtonX::StateNormal;
    sender->update();
}

void EdgemarkTool::canvasLogo_Open(Canvas *sender)
{
    // The logo is assembled from kLogoPieces and turned into a picture by App::cmdStringToPicture.
    sender->setBackdrop(App::cmdStringToPicture(joinPieces(kLogoPieces)));
}

// --- presses: every button claims its press, so that the release follows ---

bool EdgemarkTool::btnShow_MouseDown(CustomcButtonX *, qint64, qint64)
{
    return true;
}

bool EdgemarkTool::btnLineWidth_MouseDown(CustomcButtonX *sender, qint64, qint64)
{
    kindCheck<BtnLineWidthMember>(sender, QStringLiteral("btnLineWidth"));
    return true;
}

bool EdgemarkTool::btnEnableFill_MouseDown(CustomcButtonX *sender, qint64, qint64)
{
    kindCheck<BtnEnableFillMember>(sender, QStringLiteral("btnEnableFill"));
    return true;
}

bool EdgemarkTool::btnExport_MouseDown(CustomcButtonX *, qint64, qint64)
{
    return true;
}

bool EdgemarkTool::btnQuit_MouseDown(CustomcButtonX *, qint64, qint64)
{
    return true;
}

// --- releases ---

void EdgemarkTool::btnLineWidth_MouseUp(CustomcButtonX *sender, qint64, qint64)
{
    auto *member = kindCheck<BtnLineWidthMember>(sender, QStringLiteral("btnLineWidth"));
    // Compared before stepping, so that no stored extreme can overflow: "+" holds the upper
    // bound only, "-" the lower one.
    const qint64 v = intLineWidth;
    // For any other index the width stays the same, but it is still saved and the slices redrawn.
    // Example: 10 with "+" gives 11; 100 stays 100; a stored 150 becomes 100 with "+" and 149 with
    // "-".
    if (member->Index == 2 || member->Index == 1) {
        intLineWidth = member->Index == 2 ? (v < 100 ? v + 1 : 100) : (v > 1 ? v - 1 : 1);
        GuiLabelLineWidth()->setText(intToText(intLineWidth));
    }
    platform().writePreference(kLineWidthKey, intToText(intLineWidth));
    cmdDrawSlices();
    hideExportCheckMark();
}

void EdgemarkTool::btnEnableFill_MouseUp(CustomcButtonX *sender, qint64, qint64)
{
    auto *member = kindCheck<BtnEnableFillMember>(sender, QStringLiteral("btnEnableFill"));
    // Only indices 0 and 1 are stored; the state is saved and the buttons refreshed in every case.
    if (member->Index == 1 || member->Index == 0)
        intEnableFill = member->Index;
    platform().writePreference(kFillStateKey, intToText(intEnableFill));
    showFillMode();
    cmdDrawSlices();
    hideExportCheckMark();
}

void EdgemarkTool::btnShow_MouseUp(CustomcButtonX *, qint64, qint64)
{
    // Does nothing until an export has set exportedFile, or when its parent folder is no longer a
    // folder.
    if (!exportedFile)
        return;
    const QString folder = parentFolder(*exportedFile);
    if (isFolder(folder))
        platform().openFolder(folder);
}

void EdgemarkTool::btnExport_MouseUp(CustomcButtonX *, qint64, qint64)
{
    cmdSavePIC();
}

void EdgemarkTool::btnQuit_MouseUp(CustomcButtonX *, qint64, qint64)
{
    // No tick may run inside the dialog's event loop.
    Timer1()->stop();
    reportingErrors(QStringLiteral("EdgemarkTool.btnQuit_MouseUp"), [this] {
        const std::optional<QString> chosen = platform().chooseFile();
        // customFile changes only for a chosen file that exists; a cancelled or missing choice
        // keeps the previous one.
        if (chosen && fileExists(*chosen))
            customFile = *chosen;
    });
    Timer1()->start();
}

// The buttons never raise Action.
void EdgemarkTool::btnExport_Action(CustomcButtonX *) {}

void EdgemarkTool::btnQuit_Action(CustomcButtonX *) {}

// --- text fields ---

namespace {
// No text is shown selected once a field has the focus (Tab selects it all): the selection
// collapses to its start.
void collapseSelection(TextField *field)
{
    const int start = field->selectionStart();
    // A negative start, as for no selection, leaves the cursor where it is.
    if (start >= 0)
        field->setCursorPosition(start);
}
} // namespace

void EdgemarkTool::guiTextTargetFile_GotFocus(TextField *sender)
{
    collapseSelection(sender);
}

void EdgemarkTool::guiTextTargetFile_SelChange(TextField *)
{
    hideExportCheckMark();
}

void EdgemarkTool::guiTextCompWIdth_GotFocus(TextField *sender)
{
    collapseSelection(sender);
}

// Both size fields: whichever changed, both sizes are taken as they read.
void EdgemarkTool::guiTextCompWIdth_SelChange(TextField *)
{
    hideExportCheckMark();
    // Both fields are read again on each change to either, so neither stored size lags behind its
    // text.
    intWidth = truncToInt64(textToNumber(guiTextCompWIdth()->text()));
    intHeight = truncToInt64(textToNumber(guiTextCompHeight()->text()));
    cmdDrawSlices();
}

void EdgemarkTool::guiTextCompHeight_GotFocus(TextField *sender)
{
    collapseSelection(sender);
}

void EdgemarkTool::guiTextCompHeight_SelChange(TextField *sender)
{
    guiTextCompWIdth_SelChange(sender);
}

} // namespace edgemark
