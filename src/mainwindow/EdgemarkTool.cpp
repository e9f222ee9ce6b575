/*
 * Builds the main window from the design tables of two creation passes: each item is created,
 * registered by name and index, looked up again through its kind check, placed in its parent with
 * anchors, styled, and hooked to its handlers; then the controls' open events and the window's own
 * open event run, and the window is shown. Every accessor reaches its control through the registry
 * on each call, so a wrong name or kind throws ControlError there. Each parent of controls gets
 * one ParentDesign, whose design-size origin turns window coordinates into parent coordinates and
 * whose Anchors follow the parent's resizes.
 */
#include "mainwindow/EdgemarkTool.h"

#include "app/MainMenuBar.h"
#include "mainwindow/Anchors.h"
#include "mainwindow/ControlArrays.h"
#include "mainwindow/ControlDesign.h"
#include "platform/Platform.h"
#include "platform/Screens.h"
#include "platform/SharedInstances.h"
#include "platform/TextRules.h"
#include "slices/SliceList.h"
#include "widgets/Canvas.h"
#include "widgets/CustomcButtonX.h"
#include "widgets/Rectangle.h"
#include "widgets/TextField.h"
#include "widgets/TextStyle.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QResizeEvent>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace edgemark {

namespace {
// The content area's design size, in which every design rectangle is laid out, and the range it
// may be resized to; the anchors shift controls by the difference from the design size.
constexpr int kDesignWidth = 900;
constexpr int kDesignHeight = 720;
constexpr int kMinimumWidth = 760;
constexpr int kMinimumHeight = 568;
constexpr int kMaximumSide = 32000;

QFont designFont(const ControlDesign &design)
{
    // The 15-pixel captions share the face in which each fits its cell; the status lines and
    // the check mark keep theirs.
    if (design.fontFamily.isEmpty() && design.fontPixels == 15)
        return captionFont();
    return pixelSizedFont(design.fontPixels, design.fontFamily);
}
} // namespace

EdgemarkTool::EdgemarkTool(QWidget *parent) : QMainWindow(parent)
{
    // The preview base outlives each redraw for a moment, so that the redraws of a live resize
    // or of typing in a size field use its memory again instead of asking the system for a
    // picture of the composition's size every time (at 8K that costs far more than drawing).
    // Once the redraws stop, the memory goes back.
    m_previewBaseRelease = new QTimer(this);
    m_previewBaseRelease->setSingleShot(true);
    m_previewBaseRelease->setInterval(2000);
    connect(m_previewBaseRelease, &QTimer::timeout, this, [this] { m_previewBase = QImage(); });

    // Any error in these steps ends construction before show.
    try {
        Layout();
        CreateControls();
        AddMenuHandlers();
        raiseOpenEvents();
        Event_Open();
    } catch (...) {
        // The window's base would destroy the application's menu bar with it.
        takeBackMenuBar();
        throw;
    }
    // Controls added to a window already shown would stay hidden: show it last. Only a shown
    // window gets its first place, whose left edge the centring keeps.
    show();
    // Empty when no main screen height was found; the window then keeps the place the system gave
    // it.
    if (m_openTop)
        placeTop(this, *m_openTop);
}

EdgemarkTool *EdgemarkTool::shared()
{
    return SharedInstances::current().obtain<EdgemarkTool>([] { return std::make_unique<EdgemarkTool>(); });
}

EdgemarkTool::~EdgemarkTool()
{
    takeBackMenuBar();
}

void EdgemarkTool::takeBackMenuBar()
{
    // menuWidget(): menuBar() would make the window a bar of its own.
    MainMenuBar *shared = MainMenuBar::existing();
    // Only when this window holds the shared bar: on macOS it is never set here, and it is not set
    // either if the bar did not exist when Layout ran.
    if (shared && menuWidget() == shared)
        shared->setParent(nullptr);
}

// --- construction ---

void EdgemarkTool::Layout()
{
    setWindowTitle(QStringLiteral("Edgemark for Resolume V1.01"));
    // Close, minimise and maximise; no full-screen button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    m_content = new QWidget(this);
    m_content->setAutoFillBackground(true);
    QPalette palette = m_content->palette();
    palette.setColor(QPalette::Window, QColor(0x19, 0x19, 0x19));
    m_content->setPalette(palette);
    m_content->setMinimumSize(kMinimumWidth, kMinimumHeight);
    m_content->setMaximumSize(kMaximumSide, kMaximumSide);
    setCentralWidget(m_content);
    // Registers the content area as the parent at origin (0, 0) with the design size, so top-level
    // items can be placed in it and its Anchors follow its resizes.
    parentDesign(m_content, QRect(0, 0, kDesignWidth, kDesignHeight));
#ifndef Q_OS_MACOS
    // On macOS the menu bar without a window is the application's; elsewhere it sits in the
    // window, above the content area, and goes back to the application with the window.
    if (MainMenuBar *menuBar = MainMenuBar::existing())
        setMenuBar(menuBar);
#endif
    // The design size is the content area's: the window is taller by its menu bar. The
    // content area takes its size now, not at the first show.
    resize(kDesignWidth, kDesignHeight);
    // Activating the layout gives the content area its real size below any menu bar before the
    // correction.
    layout()->activate();
    // Grows the window by what the content area lacks. Example: a 24-pixel menu bar leaves the
    // content 900×696, so the window becomes 900×744 and the content 900×720.
    resize(size() + QSize(kDesignWidth, kDesignHeight) - m_content->size());
    layout()->activate();
}

void EdgemarkTool::CreateControls()
{
    // The passes run in order; an item can only be placed in a rectangle that is already
    // registered and placed, by its own pass or an earlier one.
    CreateControls0();
    CreateControls1();
}

void EdgemarkTool::CreateControls0()
{
    createItems(mainWindowPass0());
}

void EdgemarkTool::CreateControls1()
{
    createItems(mainWindowPass1());
}

namespace {
// Checks that the registered object is the class its design's kind names, so the static_casts in
// applyDesign match the object's real class.
QObject *checkedKind(QObject *control, const ControlDesign &design)
{
    switch (design.kind) {
    case ControlKind::Rectangle:
        return kindCheck<Rectangle>(control, design.name);
    case ControlKind::Label:
        return kindCheck<QLabel>(control, design.name);
    case ControlKind::TextField:
        return kindCheck<TextField>(control, design.name);
    case ControlKind::Canvas:
        return kindCheck<Canvas>(control, design.name);
    case ControlKind::CustomcButtonX:
        return kindCheck<CustomcButtonX>(control, design.name);
    case ControlKind::Timer:
        return kindCheck<QTimer>(control, design.name);
    case ControlKind::Listbox:
        return kindCheck<SliceList>(control, design.name);
    }
    // Reached only with a kind outside the enum's values; the null control makes kindCheck throw
    // ControlError.
    return kindCheck<QWidget>(nullptr, design.name);
}
} // namespace

void EdgemarkTool::createItems(const QList<ControlDesign> &items)
{
    for (const ControlDesign &design : items) {
        // Looks up by the design's index, while AddControl registered the item under the created
        // object's own index: a member made with another index than its design's makes this lookup
        // throw.
        const auto lookUp = [&] {
            QObject *found = design.index == kNoIndex ? ControlByName(design.name)
                                                      : ControlByNameIndex(design.name, design.index);
            return checkedKind(found, design);
        };
        AddControl(design.name, design.create(*this));
        applyDesign(lookUp(), design);
        // Each hook gets a fresh lookup and kind check of the same item.
        for (const ControlHook &hook : design.hooks)
            hook(*this, lookUp());
    }
}

EdgemarkTool::ParentDesign &EdgemarkTool::parentDesign(QWidget *parent, const QRect &designRect)
{
    auto found = m_parents.find(parent);
    // A known parent keeps its first entry; a later rectangle for it is ignored. The Anchors is a
    // child of the parent, so the parent's object tree deletes it.
    if (found == m_parents.end())
        found = m_parents.insert(parent, {designRect.topLeft(), new Anchors(parent, designRect.size())});
    return *found;
}

void EdgemarkTool::applyDesign(QObject *control, const ControlDesign &design)
{
    // Timers have no parent or place: they are configured and started at once, and nothing below
    // applies to them.
    if (design.kind == ControlKind::Timer) {
        auto *timer = static_cast<QTimer *>(control);
        timer->setSingleShot(design.singleShot);
        timer->setInterval(design.period);
        timer->setTimerType(design.timerType);
        timer->start();
        return;
    }

    auto *widget = qobject_cast<QWidget *>(control);
    QWidget *parent = m_content;
    // A named parent must be a registered Rectangle; parentIndex defaults to kNoIndex, which finds
    // a rectangle outside any array.
    if (!design.parentName.isEmpty())
        parent = kindCheck<Rectangle>(ControlByNameIndex(design.parentName, design.parentIndex), design.parentName);
    const auto placed = m_parents.constFind(parent);
    // Only the content area and rectangles that were already given their design values have an
    // entry; any other parent throws.
    if (placed == m_parents.constEnd()) {
        throw ControlError(QStringLiteral("\"%1\" cannot hold controls").arg(design.parentName),
                           QStringLiteral("The parent has no design values yet"));
    }
    if (widget->parentWidget() != parent)
        widget->setParent(parent);
    // Design rectangles are in window coordinates; subtracting the parent's origin gives parent
    // coordinates. Example: a button at (120, 300) in a rectangle designed at (100, 280) lands at
    // (20, 20).
    widget->setGeometry(design.rect.translated(-placed->origin));
    // The geometry just set becomes the control's design place for its parent's Anchors.
    placed->anchors->lock(widget, design.locks);

    switch (design.kind) {
    case ControlKind::Rectangle: {
        auto *rectangle = static_cast<Rectangle *>(widget);
        rectangle->setColors(design.fill, design.border);
        // The rectangle becomes a parent in its turn, its window-coordinate rectangle giving the
        // origin and design size, so later items can be placed in it.
        parentDesign(rectangle, design.rect);
        break;
    }
    case ControlKind::Label: {
        styleLabel(static_cast<QLabel *>(widget), designFont(design), design.textColor, design.alignment,
                   design.text);
        break;
    }
    case ControlKind::TextField: {
        auto *field = static_cast<TextField *>(widget);
        field->setFrame(false);
        field->setMaxLength(std::numeric_limits<int>::max());
        field->setFont(designFont(design));
        setTextColors(field, design.textColor, QColor(0, 0, 0));
        field->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: black; border: none; }"));
        // No macOS focus ring around the frameless field.
        field->setAttribute(Qt::WA_MacShowFocusRect, false);
        field->setAlignment(design.alignment);
        field->setText(design.text);
        break;
    }
    case ControlKind::CustomcButtonX: {
        auto *button = static_cast<CustomcButtonX *>(widget);
        button->State = design.state;
        button->Untitled = 0;
        button->setCaption(design.text);
        button->Backcolor = design.backcolor;
        break;
    }
    case ControlKind::Canvas:
    case ControlKind::Listbox:
    case ControlKind::Timer:
        break;
    }
    widget->setVisible(design.visible);
}

void EdgemarkTool::raiseOpenEvents()
{
    // In registration order: the registry's list, with destroyed controls left out.
    for (QObject *control : m_controls.controls()) {
        if (auto *canvas = qobject_cast<Canvas *>(control)) {
            // A canvas with no Open handler set is skipped.
            if (canvas->Open)
                canvas->Open();
        } else if (auto *list = qobject_cast<SliceList *>(control)) {
            list->raiseOpen();
        }
    }
}

// --- control registry ---

void EdgemarkTool::AddControl(const QString &name, QObject *control)
{
    m_controls.AddControl(name, control);
}

QObject *EdgemarkTool::ControlByName(const QString &name) const
{
    return m_controls.ControlByName(name);
}

QObject *EdgemarkTool::ControlByNameIndex(const QString &name, qint64 index) const
{
    return m_controls.ControlByNameIndex(name, index);
}

// --- control accessors ---

namespace {
// Both look the control up and kind-check it on every call; nothing is cached, so an unregistered
// name or a control of another kind throws at the accessor.
template <typename Kind>
Kind *named(const EdgemarkTool *window, const QString &name)
{
    return kindCheck<Kind>(window->ControlByName(name), name);
}

template <typename Kind>
Kind *member(const EdgemarkTool *window, const QString &name, qint64 index)
{
    return kindCheck<Kind>(window->ControlByNameIndex(name, index), name);
}
} // namespace

Rectangle *EdgemarkTool::rectDecor(qint64 index) const
{
    return member<Rectangle>(this, QStringLiteral("rectDecor"), index);
}

// Returned as QLineEdit but checked as TextField, the kind its design names.
QLineEdit *EdgemarkTool::guiTextTargetFile() const
{
    return named<TextField>(this, QStringLiteral("guiTextTargetFile"));
}

CustomcButtonX *EdgemarkTool::btnShow() const
{
    return named<CustomcButtonX>(this, QStringLiteral("btnShow"));
}

QLabel *EdgemarkTool::GuiLabelLineWidth() const
{
    return named<QLabel>(this, QStringLiteral("GuiLabelLineWidth"));
}

CustomcButtonX *EdgemarkTool::btnLineWidth(qint64 index) const
{
    return member<CustomcButtonX>(this, QStringLiteral("btnLineWidth"), index);
}

QLabel *EdgemarkTool::lblDecor(qint64 index) const
{
    return member<QLabel>(this, QStringLiteral("lblDecor"), index);
}

CustomcButtonX *EdgemarkTool::btnEnableFill(qint64 index) const
{
    return member<CustomcButtonX>(this, QStringLiteral("btnEnableFill"), index);
}

QLineEdit *EdgemarkTool::guiTextCompWIdth() const
{
    return named<TextField>(this, QStringLiteral("guiTextCompWIdth"));
}

QLineEdit *EdgemarkTool::guiTextCompHeight() const
{
    return named<TextField>(this, QStringLiteral("guiTextCompHeight"));
}

Canvas *EdgemarkTool::canvasLogo() const
{
    return named<Canvas>(this, QStringLiteral("canvasLogo"));
}

QTimer *EdgemarkTool::Timer1() const
{
    return named<QTimer>(this, QStringLiteral("Timer1"));
}

Canvas *EdgemarkTool::canvasPreview() const
{
    return named<Canvas>(this, QStringLiteral("canvasPreview"));
}

QLabel *EdgemarkTool::GuiLabelBottomInfo() const
{
    return named<QLabel>(this, QStringLiteral("GuiLabelBottomInfo"));
}

QLabel *EdgemarkTool::GuiLabelBottomInfoRight() const
{
    return named<QLabel>(this, QStringLiteral("GuiLabelBottomInfoRight"));
}

QLabel *EdgemarkTool::GuiLabelFileExists() const
{
    return named<QLabel>(this, QStringLiteral("GuiLabelFileExists"));
}

CustomcButtonX *EdgemarkTool::btnExport() const
{
    return named<CustomcButtonX>(this, QStringLiteral("btnExport"));
}

SliceList *EdgemarkTool::XMLList() const
{
    return named<SliceList>(this, QStringLiteral("XMLList"));
}

CustomcButtonX *EdgemarkTool::btnQuit() const
{
    return named<CustomcButtonX>(this, QStringLiteral("btnQuit"));
}

QTimer *EdgemarkTool::Timer2() const
{
    return named<QTimer>(this, QStringLiteral("Timer2"));
}

// --- window events ---

void EdgemarkTool::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The size a window is first shown at is no resize by the user.
    if (!event->oldSize().isValid())
        return;
    reportingErrors(QStringLiteral("EdgemarkTool.Event_Resizing"), [this] { Event_Resizing(); });
}

void EdgemarkTool::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    reportingErrors(QStringLiteral("EdgemarkTool.Event_Close"), [this] { Event_Close(); });
}

void EdgemarkTool::AddMenuHandlers()
{
    // Stored under the item's object name; the action below reaches it only through runMenuHandler
    // with the same name.
    m_menuHandlers.insert(QStringLiteral("mnuQuit"), [this] { return _mnuQuit_Action(); });
    // With no menu bar built, nothing is connected, and the handler runs only when runMenuHandler
    // is called directly.
    if (MainMenuBar *menuBar = MainMenuBar::existing()) {
        // This window is the connection's context, so the connection ends with the window.
        connect(menuBar->mnuQuit, &QAction::triggered, this, [this] {
            reportingErrors(QStringLiteral("EdgemarkTool._mnuQuit_Action"),
                            [this] { runMenuHandler(QStringLiteral("mnuQuit")); });
        });
    }
}

bool EdgemarkTool::runMenuHandler(const QString &item)
{
    const auto handler = m_menuHandlers.constFind(item);
    // False for an unknown item without calling anything; otherwise the handler's own result.
    return handler != m_menuHandlers.constEnd() && (*handler)();
}

void EdgemarkTool::Event_Resized() {}

void EdgemarkTool::Event_Open()
{
    // The content area's height: a menu bar above it is no part of the design.
    if (const std::optional<int> screen = mainScreenHeight())
        m_openTop = centredTop(*screen, m_content->height());

    // A stored preference is text, converted to a number and truncated; with none stored the field
    // keeps its default (10 for the line width, 0 for the fill state).
    if (const std::optional<QString> stored = platform().readPreference(QStringLiteral("intLineWidth")))
        intLineWidth = truncToInt64(textToNumber(*stored));
    if (const std::optional<QString> stored = platform().readPreference(QStringLiteral("intFillState")))
        intEnableFill = truncToInt64(textToNumber(*stored));
    GuiLabelLineWidth()->setText(intToText(intLineWidth));
    showFillMode();
}

void EdgemarkTool::Event_Close()
{
    platform().exitApplication(0);
}

bool EdgemarkTool::_mnuQuit_Action()
{
    platform().exitApplication(0);
    return false;
}

void EdgemarkTool::Event_Resizing()
{
    cmdDrawSlices();
}

} // namespace edgemark
