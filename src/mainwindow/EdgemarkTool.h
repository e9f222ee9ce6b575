#pragma once

#include "mainwindow/Anchors.h"

#include <QImage>
#include <QMainWindow>
#include <QSet>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QTimer;

namespace edgemark {

class Canvas;
class CellGraphics;
class CustomcButtonX;
class SliceList;
class XmlDocument;

// The main window. Its properties are the whole state of the program; the watcher, the
// slice outlines and the window's own handlers read and write them directly.
class EdgemarkTool : public QMainWindow {
    Q_OBJECT
public:
    explicit EdgemarkTool(QWidget *parent = nullptr);
    ~EdgemarkTool() override;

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

    // --- controls ---
    SliceList *XMLList() const { return m_XMLList; }
    Canvas *canvasPreview() const { return m_canvasPreview; }
    QLineEdit *guiTextTargetFile() const { return m_guiTextTargetFile; }
    QLineEdit *guiTextCompWIdth() const { return m_guiTextCompWIdth; }
    QLineEdit *guiTextCompHeight() const { return m_guiTextCompHeight; }
    QLabel *GuiLabelBottomInfo() const { return m_GuiLabelBottomInfo; }
    QLabel *GuiLabelBottomInfoRight() const { return m_GuiLabelBottomInfoRight; }
    QLabel *GuiLabelFileExists() const { return m_GuiLabelFileExists; }
    CustomcButtonX *btnShow() const { return m_btnShow; }
    CustomcButtonX *btnQuit() const { return m_btnQuit; }
    CustomcButtonX *btnExport() const { return m_btnExport; }
    QTimer *Timer1() const { return m_Timer1; }
    QTimer *Timer2() const { return m_Timer2; }

    // --- slice outlines ---
    virtual void cmdDrawSlices();
    virtual QImage ScaleImage(const QImage &picture, qint64 width, qint64 height);
    virtual void cmdSavePIC();
    void LoadXml(const XmlDocument *doc);
    void Timer2_Action(QTimer *sender);

    // --- slice list handlers ---
    void XMLList_Change(SliceList *sender);
    bool XMLList_CellBackgroundPaint(SliceList *sender, CellGraphics &g, int row, int column);
    bool XMLList_CellTextPaint(SliceList *sender, CellGraphics &g, int row, int column, int x, int y);
    void XMLList_Open(SliceList *sender);
    bool XMLList_CellClick(SliceList *sender, int row, int column, int x, int y);
    void XMLList_MouseUp(SliceList *sender, int x, int y);
    bool XMLList_KeyDown(SliceList *sender, const QString &key);
    bool XMLList_MouseDown(SliceList *sender, int x, int y);
    void XMLList_DoubleClick(SliceList *sender);

    // --- watcher ---
    void Timer1_Action(QTimer *sender);

    // --- button handlers ---
    void btnExport_MouseUp(CustomcButtonX *sender, qint64 x, qint64 y);
    void btnQuit_MouseUp(CustomcButtonX *sender, qint64 x, qint64 y);
    void btnShow_MouseUp(CustomcButtonX *sender, qint64 x, qint64 y);

    // --- window events ---
    // Live resizing: the preview follows the canvas's new size at every step.
    void Event_Resizing();

    // The content area holds the controls; a menu bar would sit above it.
    QWidget *content() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    void lockControls();
    void wireXMLList();

    QWidget *m_content = nullptr;
    Anchors m_anchors;
    SliceList *m_XMLList = nullptr;
    Canvas *m_canvasPreview = nullptr;
    QLineEdit *m_guiTextTargetFile = nullptr;
    QLineEdit *m_guiTextCompWIdth = nullptr;
    QLineEdit *m_guiTextCompHeight = nullptr;
    QLabel *m_GuiLabelBottomInfo = nullptr;
    QLabel *m_GuiLabelBottomInfoRight = nullptr;
    QLabel *m_GuiLabelFileExists = nullptr;
    CustomcButtonX *m_btnShow = nullptr;
    CustomcButtonX *m_btnQuit = nullptr;
    CustomcButtonX *m_btnExport = nullptr;
    QTimer *m_Timer1 = nullptr;
    QTimer *m_Timer2 = nullptr;

    // --- slice outlines ---
    // A mark toggle waits for the end of its click to redraw, unless the click's own
    // selection change redraws first.
    bool m_markRedrawPending = false;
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
};

} // namespace edgemark
