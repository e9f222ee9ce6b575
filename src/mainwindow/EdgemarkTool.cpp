#include "mainwindow/EdgemarkTool.h"

#include "platform/Platform.h"
#include "slices/EnabledMark.h"
#include "slices/SliceList.h"
#include "widgets/Canvas.h"
#include "widgets/CustomcButtonX.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QTimer>

namespace edgemark {

namespace {
constexpr int kDesignWidth = 900;
constexpr int kDesignHeight = 720;
constexpr int kMinimumWidth = 760;
constexpr int kMinimumHeight = 568;

QFont systemFont(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    return font;
}

QLineEdit *makeField(QWidget *parent, const QRect &geometry, const QString &text)
{
    auto *field = new QLineEdit(text, parent);
    field->setGeometry(geometry);
    field->setFrame(false);
    field->setMaxLength(std::numeric_limits<int>::max());
    field->setFont(systemFont(15));
    field->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: black; border: none; }"));
    return field;
}

QLabel *makeInfoLabel(QWidget *parent, const QRect &geometry, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setTextFormat(Qt::PlainText);
    label->setFont(systemFont(13));
    label->setStyleSheet(QStringLiteral("QLabel { color: rgb(126,126,126); }"));
    return label;
}
} // namespace

EdgemarkTool::EdgemarkTool(QWidget *parent)
    : QMainWindow(parent), m_anchors(QSize(kDesignWidth, kDesignHeight))
{
    setWindowTitle(QStringLiteral("Edgemark for Resolume V1.01"));
    m_content = new QWidget(this);
    m_content->setAutoFillBackground(true);
    QPalette palette = m_content->palette();
    palette.setColor(QPalette::Window, QColor(0x19, 0x19, 0x19));
    m_content->setPalette(palette);

    // The preview base outlives each redraw for a moment, so that the redraws of a live resize
    // or of typing in a size field use its memory again instead of asking the system for a
    // picture of the composition's size every time (at 8K that costs far more than drawing).
    // Once the redraws stop, the memory goes back.
    m_previewBaseRelease = new QTimer(this);
    m_previewBaseRelease->setSingleShot(true);
    m_previewBaseRelease->setInterval(2000);
    connect(m_previewBaseRelease, &QTimer::timeout, this, [this] { m_previewBase = QImage(); });

    m_content->setMinimumSize(kMinimumWidth, kMinimumHeight);
    setCentralWidget(m_content);
    buildControls();
    resize(kDesignWidth, kDesignHeight);

    // Open events, once every control exists.
    m_XMLList->raiseOpen();
}

EdgemarkTool::~EdgemarkTool() = default;

void EdgemarkTool::buildControls()
{
    QWidget *parent = m_content;

    m_XMLList = new SliceList(parent);
    m_XMLList->setGeometry(12, 56, 170, 497);
    wireXMLList();

    m_canvasPreview = new Canvas(parent);
    m_canvasPreview->setGeometry(197, 62, 684, 485);

    m_guiTextTargetFile = makeField(parent, QRect(296, 639, 205, 22), QStringLiteral("outline.png"));
    m_guiTextCompWIdth = makeField(parent, QRect(302, 607, 100, 22), QStringLiteral("0"));
    m_guiTextCompHeight = makeField(parent, QRect(517, 607, 100, 22), QStringLiteral("0"));

    m_GuiLabelBottomInfo = makeInfoLabel(parent, QRect(11, 685, 378, 28), QStringLiteral("UNLOADED"));
    m_GuiLabelBottomInfoRight = makeInfoLabel(parent, QRect(371, 685, 485, 28), QString());
    m_GuiLabelBottomInfoRight->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The export check mark: the enabled mark in green, painted by hand.
    m_GuiLabelFileExists = new EnabledMarkLabel(parent);
    m_GuiLabelFileExists->setGeometry(868, 683, 27, 31);
    m_GuiLabelFileExists->setText(enabledMark());
    {
        QFont markFont(QStringLiteral("Wingdings"));
        markFont.setPixelSize(25);
        m_GuiLabelFileExists->setFont(markFont);
        QPalette markPalette = m_GuiLabelFileExists->palette();
        markPalette.setColor(QPalette::WindowText, QColor(55, 255, 61));
        m_GuiLabelFileExists->setPalette(markPalette);
    }
    m_GuiLabelFileExists->setVisible(false);

    m_btnShow = new CustomcButtonX(parent);
    m_btnShow->setGeometry(642, 632, 69, 33);
    m_btnShow->setCaption(QStringLiteral("LOCATE"));
    m_btnShow->setVisible(false);

    m_btnQuit = new CustomcButtonX(parent);
    m_btnQuit->setGeometry(10, 600, 173, 66);
    m_btnQuit->setCaption(QStringLiteral("IMPORT"));

    m_btnExport = new CustomcButtonX(parent);
    m_btnExport->setGeometry(716, 600, 173, 66);
    m_btnExport->setCaption(QStringLiteral("EXPORT"));

    for (CustomcButtonX *button : {m_btnShow, m_btnQuit, m_btnExport}) {
        button->MouseDown = [](qint64, qint64) { return true; };
        button->update();
    }
    m_btnExport->MouseUp = [this](qint64 x, qint64 y) { btnExport_MouseUp(m_btnExport, x, y); };
    m_btnQuit->MouseUp = [this](qint64 x, qint64 y) { btnQuit_MouseUp(m_btnQuit, x, y); };
    m_btnShow->MouseUp = [this](qint64 x, qint64 y) { btnShow_MouseUp(m_btnShow, x, y); };

    m_Timer1 = new QTimer(this);
    m_Timer1->setInterval(500);
    m_Timer1->setSingleShot(false);
    connect(m_Timer1, &QTimer::timeout, this, [this] { Timer1_Action(m_Timer1); });
    // The watcher runs from the window's creation on; nothing else starts it.
    m_Timer1->start();

    m_Timer2 = new QTimer(this);
    m_Timer2->setInterval(4000);
    m_Timer2->setSingleShot(true);
    m_Timer2->setTimerType(Qt::PreciseTimer);
    connect(m_Timer2, &QTimer::timeout, this, [this] { Timer2_Action(m_Timer2); });

    lockControls();
}

void EdgemarkTool::lockControls()
{
    const Locks leftBottom = Lock::Left | Lock::Bottom;
    const Locks rightBottom = Lock::Right | Lock::Bottom;
    m_anchors.lock(m_XMLList, Lock::Left | Lock::Top | Lock::Bottom);
    m_anchors.lock(m_canvasPreview, Lock::Left | Lock::Top | Lock::Right | Lock::Bottom);
    // The rows under the preview and the status bar follow the bottom edge; what stands at
    // their right end follows the right edge as well.
    m_anchors.lock(m_guiTextCompWIdth, leftBottom);
    m_anchors.lock(m_guiTextCompHeight, leftBottom);
    m_anchors.lock(m_guiTextTargetFile, leftBottom);
    m_anchors.lock(m_btnShow, rightBottom);
    m_anchors.lock(m_btnQuit, leftBottom);
    m_anchors.lock(m_btnExport, rightBottom);
    m_anchors.lock(m_GuiLabelBottomInfo, leftBottom);
    m_anchors.lock(m_GuiLabelBottomInfoRight, Lock::Left | Lock::Right | Lock::Bottom);
    m_anchors.lock(m_GuiLabelFileExists, rightBottom);
}

void EdgemarkTool::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    m_anchors.apply(m_content->size());
    // The size a window is first shown at is no resize by the user.
    if (!event->oldSize().isValid())
        return;
    reportingErrors(QStringLiteral("EdgemarkTool.Event_Resizing"), [this] { Event_Resizing(); });
}

void EdgemarkTool::Event_Resizing()
{
    cmdDrawSlices();
}

void EdgemarkTool::btnExport_MouseUp(CustomcButtonX *, qint64, qint64)
{
    cmdSavePIC();
}

} // namespace edgemark
