#pragma once

#include "mainwindow/ControlRegistry.h"
#include "slices/UserMarks.h"

#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QPoint>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QTimer;

namespace edgemark {

class Anchors;
class Canvas;
class CellGraphics;
class CustomcButtonX;
class Rectangle;
class SliceList;
class TextField;
class XmlDocument;
struct ControlDesign;

// The main window. Its properties are the whole state of the program; the watcher, the
// slice outlines and the window's own handlers read and write them directly. Its controls
// are reached only through their accessors, which look them up by name on every call.
class EdgemarkTool : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window in one step: its own design values, both creation passes, the
    // controls' open events, the window's open event; then shows it. An error in any of
    // these leaves the constructor.
    explicit EdgemarkTool(QWidget *parent = nullptr);
    ~EdgemarkTool() override;

    // The application's one main window: built and shown on the first call, returned as it is
    // on every later one. An error while building reaches the caller and keeps no window.
    static EdgemarkTool *shared();

    // --- state ---
    QString strPresetName;
    QString strPresetTime;
    QString strConfigTime;
    QString strLastCompName;
    QString strCompTime;
    qint64 intWidth = 0;
    qint64 intHeight = 0;
    qint64 intLineWidth = 10;
    qint64 intEnableFill = 0;
    QString strArenaVer = QStringLiteral("Arena 6");
    std::optional<QString> customFile;   // file the user imported
    std::optional<QString> exportedFile; // target file of the latest successful export
    bool booleanPreventUpdate = false;

    // --- construction ---
    void Layout();
    void CreateControls();
    void CreateControls0();
    void CreateControls1();
    // One creation pass: each item is created, registered, looked up with its kind check,
    // given its design values and hooked to its handlers. The first error ends the pass.
    void createItems(const QList<ControlDesign> &items);

    // --- control registry ---
    void AddControl(const QString &name, QObject *control);
    QObject *ControlByName(const QString &name) const;
    QObject *ControlByNameIndex(const QString &name, qint64 index) const;

    // --- control accessors ---
    Rectangle *rectDecor(qint64 index) const;
    QLineEdit *guiTextTargetFile() const;
    CustomcButtonX *btnShow() const;
    QLabel *GuiLabelLineWidth() const;
    CustomcButtonX *btnLineWidth(qint64 index) const;
    QLabel *lblDecor(qint64 index) const;
    CustomcButtonX *btnEnableFill(qint64 index) const;
    QLineEdit *guiTextCompWIdth() const;
    QLineEdit *guiTextCompHeight() const;
    Canvas *canvasLogo() const;
    QTimer *Timer1() const;
    Canvas *canvasPreview() const;
    QLabel *GuiLabelBottomInfo() const;
    QLabel *GuiLabelBottomInfoRight() const;
    QLabel *GuiLabelFileExists() const;
    CustomcButtonX *btnExport() const;
    SliceList *XMLList() const;
    CustomcButtonX *btnQuit() const;
    QTimer *Timer2() const;

    // --- control event handlers ---
    void guiTextTargetFile_GotFocus(TextField *sender);
    void guiTextTargetFile_SelChange(TextField *sender);
    void btnShow_Open(CustomcButtonX *sender);
    void btnShow_MouseUp(CustomcButtonX *sender, qint64 x, qint64 y);
    bool btnShow_MouseDown(CustomcButtonX *sender, qint64 x, qint64 y);
    void btnLineWidth_Open(CustomcButtonX *sender);
    void btnLineWidth_MouseUp(CustomcButtonX *sender, qint64 x, qint64 y);
    bool btnLineWidth_MouseDown(CustomcButtonX *sender, qint64 x, qint64 y);
    void btnEnableFill_Open(CustomcButtonX *sender);
    void btnEnableFill_MouseUp(CustomcButtonX *sender, qint64 x, qint64 y);
    bool btnEnableFill_MouseDown(CustomcButtonX *sender, qint64 x, qint64 y);
    void guiTextCompWIdth_GotFocus(TextField *sender);
    void guiTextCompWIdth_SelChange(TextField *sender);
    void guiTextCompHeight_GotFocus(TextField *sender);
    void guiTextCompHeight_SelChange(TextField *sender);
    void canvasLogo_Open(Canvas *sender);
    void Timer1_Action(QTimer *sender);
    void btnExport_Open(CustomcButtonX *sender);
    void btnExport_Action(CustomcButtonX *sender);
    void btnExport_MouseUp(CustomcButtonX *sender, qint64 x, qint64 y);
    bool btnExport_MouseDown(CustomcButtonX *sender, qint64 x, qint64 y);
    void XMLList_Change(SliceList *sender);
    bool XMLList_CellBackgroundPaint(SliceList *sender, CellGraphics &g, int row, int column);
    bool XMLList_CellTextPaint(SliceList *sender, CellGraphics &g, int row, int column, int x, int y);
    void XMLList_Open(SliceList *sender);
    bool XMLList_CellClick(SliceList *sender, int row, int column, int x, int y);
    void XMLList_MouseUp(SliceList *sender, int x, int y);
    bool XMLList_KeyDown(SliceList *sender, const QString &key);
    bool XMLList_MouseDown(SliceList *sender, int x, int y);
    void XMLList_DoubleClick(SliceList *sender);
    void btnQuit_Open(CustomcButtonX *sender);
    void btnQuit_Action(CustomcButtonX *sender);
    void btnQuit_MouseUp(CustomcButtonX *sender, qint64 x, qint64 y);
    bool btnQuit_MouseDown(CustomcButtonX *sender, qint64 x, qint64 y);
    void Timer2_Action(QTimer *sender);

    // --- window events and menu ---
    // Registers the window's menu handlers under their menu items' names.
    void AddMenuHandlers();
    // Qt reports no end of a resize; there would be nothing to do at it.
    void Event_Resized();
    // Centres the window vertically (once it is placed), restores the remembered line width
    // and fill mode, and shows them.
    void Event_Open();
    // Live resizing: the preview follows the canvas's new size at every step.
    void Event_Resizing();
    // Closing the main window ends the application.
    void Event_Close();
    bool _mnuQuit_Action();
    // Runs the handler registered under a menu item's name; false when there is none.
    bool runMenuHandler(const QString &item);

    // --- slice outlines ---
    virtual void cmdDrawSlices();
    virtual QImage ScaleImage(const QImage &picture, qint64 width, qint64 height);
    virtual void cmdSavePIC();
    // `presetFile` is the file the document was read from: a rebuild from the same file keeps
    // the marks the user set (none known when empty).
    void LoadXml(const XmlDocument *doc, const QString &presetFile = QString());
    // The load whose rows the list holds: the preset's display name and file, as LoadXml got
    // them. None before the first load and once the list has been emptied.
    struct ListedPreset {
        QString name;
        QString file;
    };
    const std::optional<ListedPreset> &listedPreset() const { return m_listedPreset; }
    // Empties the list, for a preset whose file is missing: no other preset's slices are shown
    // or exported under its name. Not a load: the user's marks stay with the file last loaded.
    void removeListedSlices();

    // Hides the green check mark, then LOCATE: the last export no longer matches.
    void hideExportCheckMark();

    // The content area holds the controls; a menu bar would sit above it.
    QWidget *content() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The application's menu bar sits in the window but belongs to the application: it is
    // handed back before the window goes, also when the window fails to build.
    void takeBackMenuBar();
    // The design values of one item.
    void applyDesign(QObject *control, const ControlDesign &design);
    // Open events of the controls that have one, in creation order.
    void raiseOpenEvents();
    // The fill toggle shows the fill mode: "ENABLE" selected for filled slices, else "DISABLE".
    void showFillMode();

    // A parent of controls: its top-left corner in window coordinates at the design size, and
    // the anchors of its children.
    struct ParentDesign {
        QPoint origin;
        Anchors *anchors = nullptr;
    };
    ParentDesign &parentDesign(QWidget *parent, const QRect &designRect);

    QWidget *m_content = nullptr;
    ControlRegistry m_controls;
    QHash<QString, std::function<bool()>> m_menuHandlers;
    // The top the open event chose; a window is placed only once it is shown.
    std::optional<qint64> m_openTop;
    QHash<const QWidget *, ParentDesign> m_parents;

    // --- slice outlines ---
    // A mark toggle waits for the end of its click to redraw, unless the click's own
    // selection change redraws first.
    bool m_markRedrawPending = false;
    // The marks the user set, kept across rebuilds of the list from the same preset file.
    UserMarks m_userMarks;
    std::optional<ListedPreset> m_listedPreset;
    // The latest preview base, kept for a moment after each redraw (see the constructor).
    QImage m_previewBase;
    QTimer *m_previewBaseRelease = nullptr;

    // Watcher (src/watcher/): the error report of the latest failed tick, written once until
    // a tick ends normally again.
    QString m_watcherErrorReport;
    // Versions (file and stamp) of Arena's files whose parse failed once: a save caught half
    // written gets one more tick before it counts as broken.
    QSet<QString> m_watcherFailedOnce;
    // The version of the open composition already reported as broken or unreadable.
    QString m_watcherBrokenComposition;
    // The versions of the preset already reported as broken, and as unreadable.
    QString m_watcherBrokenPreset;
    QString m_watcherUnreadablePreset;
};

} // namespace edgemark
