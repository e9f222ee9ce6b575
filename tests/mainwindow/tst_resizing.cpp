/*
 * Resizes the main window inside a FakePlatform that collects log lines, then checks where the
 * preview canvas lands inside the content area, that its backdrop is redrawn to the new size, and
 * that an exception from the redraw is caught by the resize handler and logged once. Each test
 * stops Timer1 first so that no timer tick runs during the checks.
 */
#include "FakePlatform.h"

#include "mainwindow/EdgemarkTool.h"
#include "widgets/Canvas.h"
#include "widgets/CustomcButtonX.h"
#include "slices/SliceList.h"

#include <QtTest>
#include <QtWidgets>
#include <stdexcept>

using namespace edgemark;
using namespace edgemark::test;

namespace {
class FailingRedrawWindow : public EdgemarkTool {
public:
    void cmdDrawSlices() override { throw std::runtime_error("redraw failed"); }
};
} // namespace

class ResizingTest : public QObject {
    Q_OBJECT
private slots:
    void controlsFollowAndPreviewRedraws_data();
    void controlsFollowAndPreviewRedraws();
    void failingRedrawStaysInside();
};

void ResizingTest::controlsFollowAndPreviewRedraws_data()
{
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("size");
    QTest::newRow("larger") << QSize(1100, 820) << QSize(1100, 820);
    // Asking for less than 760x568 leaves the content area at that size rather than the size
    // asked.
    QTest::newRow("below the minimum") << QSize(500, 400) << QSize(760, 568);
}

void ResizingTest::controlsFollowAndPreviewRedraws()
{
    QFETCH(QSize, asked);
    QFETCH(QSize, size);
    FakePlatform fake;
    EdgemarkTool window;
    window.Timer1()->stop(); // no watcher ticks in between
    window.intWidth = 1920;
    window.intHeight = 1080;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.content()->size(), QSize(900, 720));

    window.resize(asked);
    QTRY_COMPARE(window.content()->size(), size);
    const int w = size.width();
    const int h = size.height();
    Canvas *canvas = window.canvasPreview();
    // The canvas sits at (197, 62) and grows with the content: at 1100x820 it is 884x585, at the
    // minimum it is 544x333.
    QCOMPARE(QRect(canvas->mapTo(window.content(), QPoint(0, 0)), canvas->size()),
             QRect(197, 62, w - 216, h - 235));
    QCOMPARE(canvas->Backdrop().size(), canvas->size());
    QCOMPARE(fake.logLines, QStringList());
}

void ResizingTest::failingRedrawStaysInside()
{
    FakePlatform fake;
    FailingRedrawWindow window;
    window.Timer1()->stop();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(1000, 800);
    QTRY_COMPARE(fake.logLines.size(), 1);
    // The routine named is the resize handler, not cmdDrawSlices, so the throw is caught there and
    // turned into a single log line.
    QVERIFY(fake.logLines.first().startsWith(
        QStringLiteral("Routine: EdgemarkTool.Event_Resizing Error: redraw failed\rReason: ")));
}

QTEST_MAIN(ResizingTest)
#include "tst_resizing.moc"
