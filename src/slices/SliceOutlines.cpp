/*
 * Gives EdgemarkTool commands and event handlers bodies that do nothing, and ScaleImage hands back
 * the picture as it is, whatever sizes are passed.
 */
#include "mainwindow/EdgemarkTool.h"

namespace edgemark {

void EdgemarkTool::cmdDrawSlices() {}

QImage EdgemarkTool::ScaleImage(const QImage &picture, qint64, qint64)
{
    return picture;
}

void EdgemarkTool::cmdSavePIC() {}

void EdgemarkTool::LoadXml(const XmlDocument *) {}

void EdgemarkTool::Timer2_Action(QTimer *) {}

void EdgemarkTool::btnShow_MouseUp(CustomcButtonX *, qint64, qint64) {}

} // namespace edgemark
