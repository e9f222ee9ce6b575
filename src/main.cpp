#include "mainwindow/EdgemarkTool.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Edgemark"));
    QCoreApplication::setApplicationName(QStringLiteral("Edgemark"));
    edgemark::EdgemarkTool window;
    window.show();
    return app.exec();
}
