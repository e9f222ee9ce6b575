#include "mainwindow/EdgemarkTool.h"

#include "mainwindow/ControlArrays.h"
#include "widgets/Canvas.h"
#include "widgets/CustomcButtonX.h"
#include "widgets/TextField.h"

namespace edgemark {

namespace {
// The fill toggle shows which mode is on: "ENABLE" (1) selected for filled slices,
// "DISABLE" (0) otherwise.
void showFillMode(EdgemarkTool &window)
{
    const bool filled = window.intEnableFill == 1;
    window.btnEnableFill(0)->State = filled ? CustomcButtonX::StateNormal : CustomcButtonX::StateSelected;
    window.btnEnableFill(1)->State = filled ? CustomcButtonX::StateSelected : CustomcButtonX::StateNormal;
    window.btnEnableFill(0)->update();
    window.btnEnableFill(1)->update();
}
} // namespace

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
    showFillMode(*this);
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

void EdgemarkTool::canvasLogo_Open(Canvas *) {}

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

// --- releases and actions ---

void EdgemarkTool::btnExport_MouseUp(CustomcButtonX *, qint64, qint64)
{
    cmdSavePIC();
}

void EdgemarkTool::btnLineWidth_MouseUp(CustomcButtonX *, qint64, qint64) {}

void EdgemarkTool::btnEnableFill_MouseUp(CustomcButtonX *, qint64, qint64) {}

// The buttons never raise Action.
void EdgemarkTool::btnExport_Action(CustomcButtonX *) {}

void EdgemarkTool::btnQuit_Action(CustomcButtonX *) {}

// --- text fields ---

void EdgemarkTool::guiTextTargetFile_GotFocus(TextField *) {}

void EdgemarkTool::guiTextTargetFile_SelChange(TextField *) {}

void EdgemarkTool::guiTextCompWIdth_GotFocus(TextField *) {}

void EdgemarkTool::guiTextCompWIdth_SelChange(TextField *) {}

void EdgemarkTool::guiTextCompHeight_GotFocus(TextField *) {}

void EdgemarkTool::guiTextCompHeight_SelChange(TextField *) {}

} // namespace edgemark
