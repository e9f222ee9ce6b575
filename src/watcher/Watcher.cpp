#include "mainwindow/EdgemarkTool.h"

namespace edgemark {

void EdgemarkTool::Timer1_Action(QTimer *) {}

void EdgemarkTool::btnQuit_MouseUp(CustomcButtonX *, qint64, qint64) {}

} // namespace edgemark
