/*
 * Describes the main window's controls as two lists of ControlDesign records, one per construction
 * pass, instead of building widgets directly. Each record holds a name, an optional array index, a
 * kind, a factory that creates the object under window.content() or the window, an optional
 * rectDecor parent index, geometry, edge locks, styling and a list of ControlHook callbacks. Each
 * hook receives the window and the created object, casts the object to its control type and stores
 * a lambda in one of its event members that calls the matching EdgemarkTool handler. Within each
 * list, every parented item comes after the rectDecor it names.
 */
#include "mainwindow/ControlArrays.h"
#include "mainwindow/ControlDesign.h"
#include "mainwindow/EdgemarkTool.h"
#include "platform/Platform.h"
#include "slices/EnabledMark.h"
#include "slices/SliceList.h"
#include "widgets/Canvas.h"
#include "widgets/CustomcButtonX.h"
#include "widgets/Rectangle.h"
#include "widgets/TextField.h"

#include <QLabel>
#include <QTimer>

namespace edgemark {

namespace {

// Cells pair kCellFill with kCellBorder; the content panel, preview and slice-list frames use
// kPanelBorder; the top and status bars use kBarFill; the status labels use kStatusText.
const QColor kCellFill(0x00, 0x00, 0x00);
const QColor kCellBorder(0x33, 0x33, 0x33);
const QColor kPanelBorder(0x2B, 0x2B, 0x2B);
const QColor kBarFill(0x1E, 0x1E, 0x1E);
const QColor kStatusText(0x7E, 0x7E, 0x7E);

// Edge locks, named by the initials of the edges they hold; kAll holds all four.
constexpr Locks kLT = Lock::Left | Lock::Top;
constexpr Locks kLB = Lock::Left | Lock::Bottom;
constexpr Locks kRB = Lock::Right | Lock::Bottom;
constexpr Locks kLTR = Lock::Left | Lock::Top | Lock::Right;
constexpr Locks kLRB = Lock::Left | Lock::Right | Lock::Bottom;
constexpr Locks kLTB = Lock::Left | Lock::Top | Lock::Bottom;
constexpr Locks kAll = Lock::Left | Lock::Top | Lock::Right | Lock::Bottom;

// Builds the routine name passed to reportingErrors, e.g. "Timer1_Action" gives
// "EdgemarkTool.Timer1_Action", the same form btnQuit_MouseUp spells out itself.
QString routine(const char *handler)
{
    return QStringLiteral("EdgemarkTool.") + QLatin1String(handler);
}

// --- hooks: each binds one window handler to one event of the control ---

// Open events are raised by the window's construction itself; their errors leave it.
template <typename Control>
ControlHook openHook(void (EdgemarkTool::*handler)(Control *))
{
    // The lambda keeps the window by reference and the control by pointer, so the event must not
    // fire after either is gone; no reportingErrors wrapper is added here.
    return [handler](EdgemarkTool &window, QObject *object) {
        auto *control = qobject_cast<Control *>(object);
        control->Open = [&window, handler, control] { (window.*handler)(control); };
    };
}

// name is kept as a raw pointer; every caller passes a string literal, which lives for the whole
// run.
ControlHook mouseDownHook(const char *name, bool (EdgemarkTool::*handler)(CustomcButtonX *, qint64, qint64))
{
    return [name, handler](EdgemarkTool &window, QObject *object) {
        auto *button = qobject_cast<CustomcButtonX *>(object);
        button->MouseDown = [&window, name, handler, button](qint64 x, qint64 y) {
            // The handler's bool becomes the event's return value; false is the value passed to
            // reportingErrors beside the routine name.
            return reportingErrors(routine(name), false, [&] { return (window.*handler)(button, x, y); });
        };
    };
}

// Like mouseDownHook, but the release returns nothing, so reportingErrors gets no result value.
ControlHook mouseUpHook(const char *name, void (EdgemarkTool::*handler)(CustomcButtonX *, qint64, qint64))
{
    return [name, handler](EdgemarkTool &window, QObject *object) {
        auto *button = qobject_cast<CustomcButtonX *>(object);
        button->MouseUp = [&window, name, handler, button](qint64 x, qint64 y) {
            reportingErrors(routine(name), [&] { (window.*handler)(button, x, y); });
        };
    };
}

// An event without arguments of its own (a button's Action, a field's GotFocus or SelChange).
template <typename Control>
ControlHook eventHook(std::function<void()> Control::*event, const char *name,
                      void (EdgemarkTool::*handler)(Control *))
{
    // event points at the std::function member to fill, so one template serves Action, GotFocus
    // and SelChange; the assignment replaces any callback already stored there.
    return [event, name, handler](EdgemarkTool &window, QObject *object) {
        auto *control = qobject_cast<Control *>(object);
        control->*event = [&window, name, handler, control] {
            reportingErrors(routine(name), [&] { (window.*handler)(control); });
        };
    };
}

ControlHook actionHook(const char *name, void (EdgemarkTool::*handler)(CustomcButtonX *))
{
    return eventHook(&CustomcButtonX::Action, name, handler);
}

ControlHook gotFocusHook(const char *name, void (EdgemarkTool::*handler)(TextField *))
{
    return eventHook(&TextField::GotFocus, name, handler);
}

ControlHook selChangeHook(const char *name, void (EdgemarkTool::*handler)(TextField *))
{
    return eventHook(&TextField::SelChange, name, handler);
}

ControlHook timerHook(const char *name, void (EdgemarkTool::*handler)(QTimer *))
{
    return [name, handler](EdgemarkTool &window, QObject *object) {
        auto *timer = qobject_cast<QTimer *>(object);
        // A Qt connection is used instead of a callback member, with the window as context object,
        // so the connection is dropped when the window is destroyed.
        QObject::connect(timer, &QTimer::timeout, &window, [&window, name, handler, timer] {
            reportingErrors(routine(name), [&] { (window.*handler)(timer); });
        });
    };
}

// The three hooks every button of the two arrays gets.
QList<ControlHook> lineWidthHooks()
{
    // A fresh list is built on each call, so each array member gets its own hook objects; the
    // handlers tell the members apart by Index.
    return {openHook<CustomcButtonX>(&EdgemarkTool::btnLineWidth_Open),
            mouseUpHook("btnLineWidth_MouseUp", &EdgemarkTool::btnLineWidth_MouseUp),
            mouseDownHook("btnLineWidth_MouseDown", &EdgemarkTool::btnLineWidth_MouseDown)};
}

QList<ControlHook> enableFillHooks()
{
    return {openHook<CustomcButtonX>(&EdgemarkTool::btnEnableFill_Open),
            mouseUpHook("btnEnableFill_MouseUp", &EdgemarkTool::btnEnableFill_MouseUp),
            mouseDownHook("btnEnableFill_MouseDown", &EdgemarkTool::btnEnableFill_MouseDown)};
}

// The slice list's nine events.
QList<ControlHook> sliceListHooks()
{
    // Casts the object once per hook; each lambda below fills exactly one SliceList event.
    auto list = [](QObject *object) { return qobject_cast<SliceList *>(object); };
    return {
        [list](EdgemarkTool &w, QObject *o) {
            SliceList *l = list(o);
            l->Change = [&w, l] { reportingErrors(routine("XMLList_Change"), [&] { w.XMLList_Change(l); }); };
        },
        [list](EdgemarkTool &w, QObject *o) {
            SliceList *l = list(o);
            l->CellBackgroundPaint = [&w, l](CellGraphics &g, int row, int column) {
                // Here true, not false, is the value passed to reportingErrors.
                return reportingErrors(routine("XMLList_CellBackgroundPaint"), true,
                                       [&] { return w.XMLList_CellBackgroundPaint(l, g, row, column); });
            };
        },
        [list](EdgemarkTool &w, QObject *o) {
            SliceList *l = list(o);
            l->CellTextPaint = [&w, l](CellGraphics &g, int row, int column, int x, int y) {
                return reportingErrors(routine("XMLList_CellTextPaint"), false,
                                       [&] { return w.XMLList_CellTextPaint(l, g, row, column, x, y); });
            };
        },
        [list](EdgemarkTool &w, QObject *o) {
            SliceList *l = list(o);
            // Not wrapped in reportingErrors, matching the open hooks above.
            l->Open = [&w, l] { w.XMLList_Open(l); };
        },
        [list](EdgemarkTool &w, QObject *o) {
            SliceList *l = list(o);
            l->CellClick = [&w, l](int row, int column, int x, int y) {
                return reportingErrors(routine("XMLList_CellClick"), false,
                                       [&] { return w.XMLList_CellClick(l, row, column, x, y); });
            };
        },
        [list](EdgemarkTool &w, QObject *o) {
            SliceList *l = list(o);
            l->MouseUp = [&w, l](int x, int y) {
                reportingErrors(routine("XMLList_MouseUp"), [&] { w.XMLList_MouseUp(l, x, y); });
            };
        },
        [list](EdgemarkTool &w, QObject *o) {
            SliceList *l = list(o);
            l->KeyDown = [&w, l](const QString &key) {
                return reportingErrors(routine("XMLList_KeyDown"), false, [&] { return w.XMLList_KeyDown(l, key); });
            };
        },
        [list](EdgemarkTool &w, QObject *o) {
            SliceList *l = list(o);
            l->MouseDown = [&w, l](int x, int y) {
                return reportingErrors(routine("XMLList_MouseDown"), false, [&] { return w.XMLList_MouseDown(l, x, y); });
            };
        },
        [list](EdgemarkTool &w, QObject *o) {
            SliceList *l = list(o);
            l->DoubleClick = [&w, l] {
                reportingErrors(routine("XMLList_DoubleClick"), [&] { w.XMLList_DoubleClick(l); });
            };
        },
    };
}

// --- items ---

template <typename Control>
std::function<QObject *(EdgemarkTool &)> plain()
{
    // Creates a default-constructed control parented to window.content(), so Qt deletes it with
    // that parent.
    return [](EdgemarkTool &window) -> QObject * { return new Control(window.content()); };
}

template <typename Member>
std::function<QObject *(EdgemarkTool &)> member(qint64 index)
{
    // Array members get their index as the first constructor argument, e.g.
    // member<BtnLineWidthMember>(2) creates the "+" button.
    return [index](EdgemarkTool &window) -> QObject * { return new Member(index, window.content()); };
}

// An item placed in the window: in rectDecor(parent), or in the content area for kNoIndex.
ControlDesign placed(const QString &name, qint64 index, ControlKind kind,
                     std::function<QObject *(EdgemarkTool &)> create, qint64 parent, QRect rect, Locks locks)
{
    ControlDesign d;
    d.name = name;
    d.index = index;
    d.kind = kind;
    d.create = std::move(create);
    // parentName is always "rectDecor", so parent can only index that array. Child rects share
    // their parent's frame, e.g. cell 7 at (291,632) holds guiTextTargetFile at (296,639), inset 5
    // and 7 px.
    if (parent != kNoIndex) {
        d.parentName = QStringLiteral("rectDecor");
        d.parentIndex = parent;
    }
    d.rect = rect;
    d.locks = locks;
    return d;
}

ControlDesign rectDecor(qint64 index, qint64 parent, QRect rect, Locks locks, QColor fill, QColor border)
{
    // The index serves both as this rectDecor's array index and as the key its children pass as
    // parent; fill and border are set afterwards because placed does not take them.
    ControlDesign d = placed(QStringLiteral("rectDecor"), index, ControlKind::Rectangle,
                             member<RectDecorMember>(index), parent, rect, locks);
    d.fill = fill;
    d.border = border;
    return d;
}

ControlDesign cell(qint64 index, qint64 parent, QRect rect, Locks locks)
{
    // The framed boxes that hold captions, values and fields all share these two colours.
    return rectDecor(index, parent, rect, locks, kCellFill, kCellBorder);
}

ControlDesign label(const QString &name, qint64 index, std::function<QObject *(EdgemarkTool &)> create,
                    qint64 parent, QRect rect, Locks locks, const QString &text)
{
    ControlDesign d = placed(name, index, ControlKind::Label, std::move(create), parent, rect, locks);
    d.text = text;
    return d;
}

// The white captions of the cells.
ControlDesign lblDecor(qint64 index, qint64 parent, QRect rect, const QString &text)
{
    return label(QStringLiteral("lblDecor"), index, member<LblDecorMember>(index), parent, rect, kLTR, text);
}

ControlDesign field(const QString &name, qint64 parent, QRect rect, QList<ControlHook> hooks)
{
    // Text fields are never array members and are always locked left and top; callers set the
    // initial text afterwards on items.last().
    ControlDesign d = placed(name, kNoIndex, ControlKind::TextField, plain<TextField>(), parent, rect, kLT);
    d.hooks = std::move(hooks);
    return d;
}

ControlDesign button(const QString &name, qint64 index, std::function<QObject *(EdgemarkTool &)> create,
                     qint64 parent, QRect rect, Locks locks, const QString &caption, QList<ControlHook> hooks)
{
    ControlDesign d = placed(name, index, ControlKind::CustomcButtonX, std::move(create), parent, rect, locks);
    d.text = caption;
    d.hooks = std::move(hooks);
    return d;
}

ControlDesign canvas(const QString &name, qint64 parent, QRect rect, Locks locks, QList<ControlHook> hooks)
{
    ControlDesign d = placed(name, kNoIndex, ControlKind::Canvas, plain<Canvas>(), parent, rect, locks);
    d.hooks = std::move(hooks);
    return d;
}

ControlDesign timer(const QString &name, int period, bool singleShot, Qt::TimerType type, ControlHook hook)
{
    ControlDesign d;
    d.name = name;
    d.kind = ControlKind::Timer;
    // Timers have no rect, parent or locks; they are created on the window itself, not on
    // content(), and carry exactly one hook.
    d.create = [](EdgemarkTool &window) -> QObject * { return new QTimer(&window); };
    d.period = period;
    d.singleShot = singleShot;
    d.timerType = type;
    d.hooks = {std::move(hook)};
    return d;
}

ControlDesign statusLabel(const QString &name, QRect rect, Locks locks, Qt::Alignment alignment)
{
    // Parented to rectDecor 9, the status bar at y 678, height 42; y 685 plus height 28 ends at
    // 713, inside its bottom at 720. Text starts empty unless the caller sets it.
    ControlDesign d = label(name, kNoIndex, plain<QLabel>(), 9, rect, locks, QString());
    d.fontPixels = 13;
    d.textColor = kStatusText;
    d.alignment = alignment;
    return d;
}

} // namespace

// First pass: the content panel and the controls laid on it, the top bar, Timer1, the preview and
// the status bar with EXPORT.
QList<ControlDesign> mainWindowPass0()
{
    QList<ControlDesign> items;
    // Content panel and target file row
    items << rectDecor(8, kNoIndex, {0, 41, 900, 638}, kAll, QColor(0x18, 0x18, 0x18), kPanelBorder);
    items << cell(7, 8, {291, 632, 420, 33}, kLRB);
    items << field(QStringLiteral("guiTextTargetFile"), 7, {296, 639, 205, 22},
                   {gotFocusHook("guiTextTargetFile_GotFocus", &EdgemarkTool::guiTextTargetFile_GotFocus),
                    selChangeHook("guiTextTargetFile_SelChange", &EdgemarkTool::guiTextTargetFile_SelChange)});
    items.last().text = QStringLiteral("outline.png");
    // Its right edge matches cell 7's: 642 + 69 = 711 = 291 + 420, and kRB holds it there. The
    // caption is left empty because btnShow_Open sets "LOCATE".
    items << button(QStringLiteral("btnShow"), kNoIndex, plain<CustomcButtonX>(), 7, {642, 632, 69, 33}, kRB,
                    QString(),
                    {openHook<CustomcButtonX>(&EdgemarkTool::btnShow_Open),
                     mouseUpHook("btnShow_MouseUp", &EdgemarkTool::btnShow_MouseUp),
                     mouseDownHook("btnShow_MouseDown", &EdgemarkTool::btnShow_MouseDown)});
    // Starts hidden; hideExportCheckMark hides it again after each setting change.
    items.last().visible = false;

    // Line-width stepper
    items << cell(5, 8, {780, 561, 45, 33}, kLB);
    // btnLineWidth_MouseUp rewrites this text after each step.
    items << label(QStringLiteral("GuiLabelLineWidth"), kNoIndex, plain<QLabel>(), 5, {789, 568, 27, 21}, kLTR,
                   QStringLiteral("10"));
    // Both members share one set of handlers; btnLineWidth_Open sets the captions by Index (1 "-",
    // 2 "+").
    items << button(QStringLiteral("btnLineWidth"), 1, member<BtnLineWidthMember>(1), 8, {824, 561, 33, 33}, kLB,
                    QString(), lineWidthHooks());
    items << cell(1, 8, {677, 561, 104, 33}, kLB);
    items << lblDecor(1, 1, {684, 568, 88, 21}, QStringLiteral("LINE WIDTH"));
    items << button(QStringLiteral("btnLineWidth"), 2, member<BtnLineWidthMember>(2), 8, {856, 561, 33, 33}, kLB,
                    QString(), lineWidthHooks());

    // Fill toggle
    items << button(QStringLiteral("btnEnableFill"), 1, member<BtnEnableFillMember>(1), 8, {355, 561, 65, 33}, kLB,
                    QStringLiteral("ENABLE"), enableFillHooks());
    // Index 0 (DISABLE) sits left of index 1 (ENABLE); intEnableFill stores the chosen index, and
    // showFillMode selects the matching button.
    items << button(QStringLiteral("btnEnableFill"), 0, member<BtnEnableFillMember>(0), 8, {291, 561, 65, 33}, kLB,
                    QStringLiteral("DISABLE"), enableFillHooks());
    items << cell(11, 8, {188, 561, 104, 33}, kLB);
    items << lblDecor(2, 11, {195, 568, 88, 21}, QStringLiteral("FILL SLICES"));

    // Composition size fields
    items << cell(12, 8, {188, 600, 104, 33}, kLB);
    items << lblDecor(3, 12, {195, 607, 88, 21}, QStringLiteral("COMP SIZE"));
    items << cell(13, 8, {291, 600, 216, 33}, kLB);
    items << field(QStringLiteral("guiTextCompWIdth"), 13, {302, 607, 100, 22},
                   {gotFocusHook("guiTextCompWIdth_GotFocus", &EdgemarkTool::guiTextCompWIdth_GotFocus),
                    selChangeHook("guiTextCompWIdth_SelChange", &EdgemarkTool::guiTextCompWIdth_SelChange)});
    // Both size fields start at "0" and share one SelChange handler, which reads both.
    items.last().text = QStringLiteral("0");
    items << cell(14, 8, {506, 600, 205, 33}, kLB);
    items << field(QStringLiteral("guiTextCompHeight"), 14, {517, 607, 100, 22},
                   {gotFocusHook("guiTextCompHeight_GotFocus", &EdgemarkTool::guiTextCompHeight_GotFocus),
                    selChangeHook("guiTextCompHeight_SelChange", &EdgemarkTool::guiTextCompHeight_SelChange)});
    items.last().text = QStringLiteral("0");

    // Top bar, watcher timer, preview area
    items << rectDecor(0, kNoIndex, {0, 0, 900, 42}, kLTR, kBarFill, kPanelBorder);
    // Drawn inside the top bar, rectDecor 0; canvasLogo_Open sets its picture.
    items << canvas(QStringLiteral("canvasLogo"), 0, {3, 6, 210, 31}, kLT,
                    {openHook<Canvas>(&EdgemarkTool::canvasLogo_Open)});
    // Repeats every 500 ms at coarse accuracy; btnQuit_MouseUp stops it for the file dialog and
    // starts it again.
    items << timer(QStringLiteral("Timer1"), 500, false, Qt::CoarseTimer,
                   timerHook("Timer1_Action", &EdgemarkTool::Timer1_Action));
    items << rectDecor(3, kNoIndex, {188, 54, 701, 501}, kAll, kCellFill, kPanelBorder);
    // Inset in rectDecor 3 by 9 px left (197 − 188), 8 px top (62 − 54) and 8 px right (188 + 701
    // = 889, 197 + 684 = 881).
    items << canvas(QStringLiteral("canvasPreview"), 3, {197, 62, 684, 485}, kAll, {});

    // Status bar and EXPORT
    items << rectDecor(9, kNoIndex, {0, 678, 900, 42}, kLRB, kBarFill, kPanelBorder);
    items << statusLabel(QStringLiteral("GuiLabelBottomInfo"), {11, 685, 378, 28}, kLT, Qt::AlignLeft | Qt::AlignVCenter);
    items.last().text = QStringLiteral("UNLOADED");
    items << statusLabel(QStringLiteral("GuiLabelBottomInfoRight"), {371, 685, 485, 28}, kLTR,
                         Qt::AlignRight | Qt::AlignVCenter);
    {
        // Its text comes from enabledMark() and is drawn in the named symbol font at 25 px. It
        // starts hidden, hideExportCheckMark hides it again, and unlike its neighbours in the bar
        // it is locked only top and right.
        ControlDesign mark = label(QStringLiteral("GuiLabelFileExists"), kNoIndex, plain<EnabledMarkLabel>(), 9,
                                   {868, 683, 27, 31}, Lock::Top | Lock::Right, enabledMark());
        mark.fontFamily = QStringLiteral("Wingdings");
        mark.fontPixels = 25;
        mark.textColor = QColor(0x37, 0xFF, 0x3D);
        mark.visible = false;
        items << mark;
    }
    // Not inside any rectDecor. It and btnQuit are the only items with an Action hook, and both
    // Action handlers are empty.
    items << button(QStringLiteral("btnExport"), kNoIndex, plain<CustomcButtonX>(), kNoIndex, {716, 600, 173, 66},
                    kRB, QStringLiteral("EXPORT"),
                    {openHook<CustomcButtonX>(&EdgemarkTool::btnExport_Open),
                     actionHook("btnExport_Action", &EdgemarkTool::btnExport_Action),
                     mouseUpHook("btnExport_MouseUp", &EdgemarkTool::btnExport_MouseUp),
                     mouseDownHook("btnExport_MouseDown", &EdgemarkTool::btnExport_MouseDown)});
    return items;
}

// Second pass: the slice list frame and list, the IMPORT button, the TARGET FILE caption cell and
// Timer2.
QList<ControlDesign> mainWindowPass1()
{
    QList<ControlDesign> items;
    items << rectDecor(4, kNoIndex, {10, 54, 173, 500}, kLTB, kCellFill, kPanelBorder);
    // Inset 2 px in rectDecor 4 (10→12, 54→56); 170 px wide, it ends at 182, one pixel short of
    // the frame's 183.
    items << placed(QStringLiteral("XMLList"), kNoIndex, ControlKind::Listbox, plain<SliceList>(), 4,
                    {12, 56, 170, 497}, kLTB);
    items.last().hooks = sliceListHooks();
    // Mirrors btnExport: both are 173×66 at y 600, this one at x 10 and that one at 716.
    // btnQuit_MouseUp runs the file choice.
    items << button(QStringLiteral("btnQuit"), kNoIndex, plain<CustomcButtonX>(), kNoIndex, {10, 600, 173, 66}, kLB,
                    QStringLiteral("IMPORT"),
                    {openHook<CustomcButtonX>(&EdgemarkTool::btnQuit_Open),
                     actionHook("btnQuit_Action", &EdgemarkTool::btnQuit_Action),
                     mouseUpHook("btnQuit_MouseUp", &EdgemarkTool::btnQuit_MouseUp),
                     mouseDownHook("btnQuit_MouseDown", &EdgemarkTool::btnQuit_MouseDown)});
    // Unlike the other cells, it has no parent, though its rect lies inside rectDecor 8's area;
    // lblDecor 0 sits 7 px inside it.
    items << cell(2, kNoIndex, {188, 632, 104, 33}, kLB);
    items << lblDecor(0, 2, {195, 639, 88, 21}, QStringLiteral("TARGET FILE"));
    // Like Timer1, it runs from its creation; the export restarts it.
    items << timer(QStringLiteral("Timer2"), 4000, true, Qt::PreciseTimer,
                   timerHook("Timer2_Action", &EdgemarkTool::Timer2_Action));
    return items;
}

} // namespace edgemark
