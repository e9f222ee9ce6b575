#pragma once

#include <QMenuBar>

class QAction;
class QMenu;

namespace edgemark {

// The application's one menu bar: "&File" with "Quit Edgemark". The item does nothing by
// itself; the main window connects its quit handler to it.
class MainMenuBar : public QMenuBar {
    Q_OBJECT
public:
    MainMenuBar();

    // The one menu bar, built on the first call.
    static MainMenuBar *shared();
    // The menu bar if it has been built, else nullptr; builds nothing.
    static MainMenuBar *existing();

    QMenu *FileMenu = nullptr;
    QAction *mnuQuit = nullptr;
};

} // namespace edgemark
