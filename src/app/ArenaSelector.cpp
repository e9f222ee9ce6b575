/*
 * Builds the version chooser: a fixed 600 x 400 dark window with a heading and two square tiles.
 * Each tile holds a caption and a logo canvas. The constructor lays out the window and creates the
 * controls. It then runs the Open hooks of the canvases, which paint the built-in Arena 6 and
 * Arena 7 marks, and computes the window's top from the main screen before showing it. Controls
 * are registered in m_controls by name and always fetched again through kindCheck. Releasing the
 * mouse on a tile tags and shows the shared main window, then hides the chooser. Closing the
 * chooser ends the application.
 */
#include "app/ArenaSelector.h"

#include "app/App.h"
#include "mainwindow/EdgemarkTool.h"
#include "Pictures.h"
#include "platform/Platform.h"
#include "platform/Screens.h"
#include "platform/SharedInstances.h"
#include "widgets/Canvas.h"
#include "widgets/TextStyle.h"

#include <QCloseEvent>

namespace edgemark {

namespace {
constexpr int kWidth = 600;
constexpr int kHeight = 400;

const QString kLblDecor = QStringLiteral("lblDecor");
const QString kBtnArena6 = QStringLiteral("btnArena6");
const QString kCanvasArena6 = QStringLiteral("canvasArena6");
const QString kBtnArena7 = QStringLiteral("btnArena7");
const QString kCanvasArena7 = QStringLiteral("canvasArena7");

// Places a control at its window coordinates, translated into its parent's.
void place(QWidget *control, QWidget *parent, const QRect &rect)
{
    control->setParent(parent);
    // Rects are given in window coordinates. Subtracting the parent's offset within the window
    // gives child coordinates: the Arena 6 caption at (181, 284), inside the tile at (142, 165),
    // lands at (39, 119).
    control->setGeometry(rect.translated(-parent->mapTo(parent->window(), QPoint(0, 0))));
    control->setVisible(true);
}
} // namespace

ArenaSelector::ArenaSelector() : QWidget(nullptr)
{
    Layout();
    CreateControls();
    // Open events of the controls, in creation order, then the window's own.
    for (QObject *control : m_controls.controls()) {
        auto *canvas = qobject_cast<Canvas *>(control);
        if (canvas && canvas->Open)
            canvas->Open();
    }
    Event_Open();
    show();
    // A top position exists only when Event_Open found a main screen height. Otherwise the window
    // keeps the place it was shown at.
    if (m_openTop)
        placeTop(this, *m_openTop);
}

ArenaSelector *ArenaSelector::shared()
{
    return SharedInstances::current().obtain<ArenaSelector>([] { return std::make_unique<ArenaSelector>(); });
}

void ArenaSelector::Layout()
{
    setWindowTitle(QStringLiteral("Resolume Arena Edgemark"));
    // A close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(65, 66, 69));
    setPalette(palette);
}

void ArenaSelector::CreateControls()
{
    CreateControls0();
}

void ArenaSelector::CreateControls0()
{
    // Each control: made, registered, found again with its kind check, given its design values,
    // then hooked, found again before each hook.
    auto label = [this](qint64 index, QWidget *parent, const QRect &rect, const QString &text, int pixels) {
        // All three labels share the name kLblDecor and are told apart by index, not by creation
        // order. 0 is the heading, 2 the Arena 6 caption, 1 the Arena 7 caption.
        m_controls.AddControl(kLblDecor, new SelectorLblDecorMember(index, this));
        QLabel *made = lblDecor(index);
        place(made, parent, rect);
        // The version labels are captions like the main window's; the heading keeps the UI face.
        const QFont font = pixels == 15 ? captionFont() : pixelSizedFont(pixels);
        styleLabel(made, font, QColor(0xFF, 0xFF, 0xFF), Qt::AlignCenter, text);
    };
    auto canvas = [this](const QString &name, QWidget *parent, const QRect &rect) {
        m_controls.AddControl(name, new Canvas(this));
        Canvas *made = kindCheck<Canvas>(m_controls.ControlByName(name), name);
        place(made, parent, rect);
        return made;
    };
    auto hookTile = [this](const QString &name, bool (ArenaSelector::*down)(Canvas *, qint64, qint64),
                           void (ArenaSelector::*up)(Canvas *, qint64, qint64), const char *upRoutine) {
        Canvas *tile = kindCheck<Canvas>(m_controls.ControlByName(name), name);
        tile->MouseDown = [this, tile, down](qint64 x, qint64 y) { return (this->*down)(tile, x, y); };
        tile = kindCheck<Canvas>(m_controls.ControlByName(name), name);
        // The release handler runs under reportingErrors with its routine name. A throw from
        // choose is reported there and does not leave the event handler.
        tile->MouseUp = [this, tile, up, upRoutine](qint64 x, qint64 y) {
            reportingErrors(QLatin1String(upRoutine), [&] { (this->*up)(tile, x, y); });
        };
    };
    auto hookOpen = [this](const QString &name, void (ArenaSelector::*open)(Canvas *)) {
        Canvas *logo = kindCheck<Canvas>(m_controls.ControlByName(name), name);
        logo->Open = [this, logo, open] { (this->*open)(logo); };
    };

    label(0, this, QRect(44, 75, 512, 69), QStringLiteral("WHAT'S YOUR MOOD TODAY?"), 30);
    // The returned tile becomes the parent of its caption and logo, so they move and show with it.
    Canvas *left = canvas(kBtnArena6, this, QRect(142, 165, 143, 143));
    hookTile(kBtnArena6, &ArenaSelector::btnArena6_MouseDown, &ArenaSelector::btnArena6_MouseUp,
             "ArenaSelector.btnArena6_MouseUp");
    // Window coordinates, kept inside the tile's 142–285 by 165–308 area.
    label(2, left, QRect(181, 284, 70, 20), QStringLiteral("ARENA 6"), 15);
    canvas(kCanvasArena6, left, QRect(164, 182, 100, 100));
    hookOpen(kCanvasArena6, &ArenaSelector::canvasArena6_Open);
    Canvas *right = canvas(kBtnArena7, this, QRect(321, 165, 143, 143));
    hookTile(kBtnArena7, &ArenaSelector::btnArena7_MouseDown, &ArenaSelector::btnArena7_MouseUp,
             "ArenaSelector.btnArena7_MouseUp");
    label(1, right, QRect(360, 284, 70, 20), QStringLiteral("ARENA 7"), 15);
    canvas(kCanvasArena7, right, QRect(344, 182, 100, 100));
    hookOpen(kCanvasArena7, &ArenaSelector::canvasArena7_Open);
}

QLabel *ArenaSelector::lblDecor(qint64 index) const
{
    return kindCheck<QLabel>(m_controls.ControlByNameIndex(kLblDecor, index), kLblDecor);
}

Canvas *ArenaSelector::btnArena6() const
{
    return kindCheck<Canvas>(m_controls.ControlByName(kBtnArena6), kBtnArena6);
}

Canvas *ArenaSelector::canvasArena6() const
{
    return kindCheck<Canvas>(m_controls.ControlByName(kCanvasArena6), kCanvasArena6);
}

Canvas *ArenaSelector::btnArena7() const
{
    return kindCheck<Canvas>(m_controls.ControlByName(kBtnArena7), kBtnArena7);
}

Canvas *ArenaSelector::canvasArena7() const
{
    return kindCheck<Canvas>(m_controls.ControlByName(kCanvasArena7), kCanvasArena7);
}

bool ArenaSelector::btnArena6_MouseDown(Canvas *, qint64, qint64)
{
    return true;
}

void ArenaSelector::btnArena6_MouseUp(Canvas *, qint64, qint64)
{
    choose(QStringLiteral("Arena 6"));
}

void ArenaSelector::canvasArena6_Open(Canvas *sender)
{
    // If the built-in text does not decode, cmdStringToPicture logs the failure and the backdrop
    // gets a null picture.
    sender->setBackdrop(App::cmdStringToPicture(joinPieces(kArena6Pieces)));
}

bool ArenaSelector::btnArena7_MouseDown(Canvas *, qint64, qint64)
{
    return true;
}

// Arena 7 keeps its files in "Resolume Arena": the tag carries no number.
void ArenaSelector::btnArena7_MouseUp(Canvas *, qint64, qint64)
{
    choose(QStringLiteral("Arena"));
}

void ArenaSelector::canvasArena7_Open(Canvas *sender)
{
    sender->setBackdrop(App::cmdStringToPicture(joinPieces(kArena7Pieces)));
}

void ArenaSelector::choose(const QString &tag)
{
    // Made, tagged and shown in this one handler: the watcher's first tick reads the tag.
    EdgemarkTool::shared()->strArenaVer = tag;
    showInFront(EdgemarkTool::shared());
    // Hidden, not closed: closing would end the application.
    hide();
}

void ArenaSelector::Event_Open()
{
    // When no main screen height is known, m_openTop stays empty.
    if (const std::optional<int> screen = mainScreenHeight())
        m_openTop = centredTop(*screen, height());
}

bool ArenaSelector::Event_CancelClose(bool)
{
    // The close is never refused, so closing always reaches Event_Close.
    return false;
}

void ArenaSelector::Event_Close()
{
    // The chooser is the only window shown at this point, so closing it ends the program with code
    // 0.
    platform().exitApplication(0);
}

void ArenaSelector::closeEvent(QCloseEvent *event)
{
    // The handler's answer, taken under error reporting, decides whether the close goes ahead. If
    // it is refused, the event is ignored and the window stays open.
    const bool refused = reportingErrors(QStringLiteral("ArenaSelector.Event_CancelClose"), false,
                                         [this] { return Event_CancelClose(false); });
    if (refused) {
        event->ignore();
        return;
    }
    // Qt's close handling runs first, then Event_Close ends the application.
    QWidget::closeEvent(event);
    reportingErrors(QStringLiteral("ArenaSelector.Event_Close"), [this] { Event_Close(); });
}

} // namespace edgemark
