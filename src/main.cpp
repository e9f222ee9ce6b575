#include "app/App.h"
#include "mainwindow/EdgemarkTool.h"
#include "platform/Memory.h"
#include "platform/SharedInstances.h"

int main(int argc, char *argv[])
{
    edgemark::keepFreedMemoryForReuse();
    edgemark::App app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Edgemark"));
    QCoreApplication::setApplicationName(QStringLiteral("Edgemark"));
    edgemark::SharedInstances shared;
    edgemark::EdgemarkTool::shared()->show();
    return app.exec();
}
