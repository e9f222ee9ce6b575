#include "mainwindow/EdgemarkTool.h"
#include "platform/Memory.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    edgemark::keepFreedMemoryForReuse();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Edgemark"));
    QCoreApplication::setApplicationName(QStringLiteral("Edgemark"));
    edgemark::EdgemarkTool window;
    window.show();
    return app.exec();
}
