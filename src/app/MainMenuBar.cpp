/*
 * Builds the application's menu bar, a File menu with one quit item that has no shortcut, and
 * reaches the single instance through the shared-instance owner: shared() hands the owner a
 * factory, while existing() only asks for one already made.
 */
#include "app/MainMenuBar.h"

#include "platform/SharedInstances.h"

#include <QAction>
#include <QMenu>

namespace edgemark {

MainMenuBar::MainMenuBar() : QMenuBar(nullptr)
{
    FileMenu = addMenu(QStringLiteral("&File"));
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    mnuQuit = FileMenu->addAction(QStringLiteral("Quit Edgemark"));
    mnuQuit->setObjectName(QStringLiteral("mnuQuit"));
    // A plain item: macOS would otherwise move a "Quit" item into the application menu.
    mnuQuit->setMenuRole(QAction::NoRole);
    mnuQuit->setShortcut(QKeySequence());
}

MainMenuBar *MainMenuBar::shared()
{
    return SharedInstances::current().obtain<MainMenuBar>([] { return std::make_unique<MainMenuBar>(); });
}

MainMenuBar *MainMenuBar::existing()
{
    // With no owner in place there is no menu bar to find.
    SharedInstances *owner = SharedInstances::currentOrNull();
    return owner ? owner->existing<MainMenuBar>() : nullptr;
}

} // namespace edgemark
