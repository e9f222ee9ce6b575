#pragma once

#include "mainwindow/ControlRegistry.h"

#include <QLabel>
#include <QWidget>
#include <optional>

namespace edgemark {

class Canvas;

// The members of the chooser's label array.
class SelectorLblDecorMember : public QLabel, public ArrayMember {
    Q_OBJECT
public:
    explicit SelectorLblDecorMember(qint64 index, QWidget *parent = nullptr)
        : QLabel(parent), ArrayMember(index) {}
};

// The chooser shown at start-up when both Arena versions are installed: a tile for each;
// the tile the user picks opens the main window for that version.
class ArenaSelector : public QWidget {
    Q_OBJECT
public:
    // Builds the window in one step: its design values, its controls, their open events, its
    // own open event; then shows it.
    ArenaSelector();

    // The one chooser, built on the first call.
    static ArenaSelector *shared();

    void Layout();
    void CreateControls();
    void CreateControls0();

    QLabel *lblDecor(qint64 index) const;
    Canvas *btnArena6() const;
    Canvas *canvasArena6() const;
    Canvas *btnArena7() const;
    Canvas *canvasArena7() const;

    bool btnArena6_MouseDown(Canvas *sender, qint64 x, qint64 y);
    void btnArena6_MouseUp(Canvas *sender, qint64 x, qint64 y);
    void canvasArena6_Open(Canvas *sender);
    bool btnArena7_MouseDown(Canvas *sender, qint64 x, qint64 y);
    void btnArena7_MouseUp(Canvas *sender, qint64 x, qint64 y);
    void canvasArena7_Open(Canvas *sender);

    void Event_Open();
    // The chooser never refuses to close.
    bool Event_CancelClose(bool appQuitting);
    // Closing the chooser before a choice ends the application.
    void Event_Close();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Opens the main window for an Arena version tag and hides the chooser.
    void choose(const QString &tag);

    ControlRegistry m_controls;
    std::optional<qint64> m_openTop;
};

} // namespace edgemark
