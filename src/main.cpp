#include "app/App.h"
#include "app/MainMenuBar.h"
#include "platform/Memory.h"
#include "platform/SharedInstances.h"

#include <QTimer>

int main(int argc, char *argv[])
{
    edgemark::keepFreedMemoryForReuse();
    edgemark::App app(argc, argv);
    // Destroyed before the application object: the windows and the menu bar.
    edgemark::SharedInstances shared;
    edgemark::MainMenuBar::shared();
    // Quitting works only once the event loop runs.
    QTimer::singleShot(0, &app, &edgemark::App::Event_Open);
    return app.exec();
}
