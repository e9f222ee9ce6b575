/*
 * Tests the custom button widget through its public fields and its face picture. Each widget case
 * sets State, Backcolor, the caption or the icon, calls update() and reads the picture back from
 * Backdrop(), comparing pixels, or the picture's cacheKey to tell whether the face was painted
 * again. The placement helpers captionPlacement and iconPlacement are checked as plain functions
 * with worked numbers, and captionDrawnWherePlaced ties them to the pixels the widget paints. The
 * mouse cases put the button in a shown window, drive real presses through the window handle and
 * count the MouseDown, MouseUp and Action callbacks; a FakePlatform collects the log lines that a
 * throwing callback leaves.
 */
#include "FakePlatform.h"
#include "widgets/CustomcButtonX.h"
#include "widgets/TextStyle.h"

#include <QtTest>
#include <QtWidgets>
#include <memory>
#include <stdexcept>

using edgemark::CustomcButtonX;

namespace {

// The colour each checked edge pixel of a face must have, whatever the state or the fill inside.
const QColor kFrame(0x36, 0x36, 0x36);

// The three events the hover test can send; Activate is the window's WindowActivate event, not a
// mouse event.
enum class HoverEvent { Enter, Leave, Activate };

// sendEvent delivers at once, so the button's State and face can be checked right after the call
// without running an event loop.
void send(QWidget *widget, HoverEvent what)
{
    switch (what) {
    case HoverEvent::Enter: {
        // (3,3) lies inside every button size used here; QEnterEvent takes the local, scene and
        // global positions, the global one mapped from the widget.
        const QPointF local(3, 3);
        QEnterEvent enter(local, local, widget->mapToGlobal(local));
        QCoreApplication::sendEvent(widget, &enter);
        break;
    }
    case HoverEvent::Leave: {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &leave);
        break;
    }
    case HoverEvent::Activate: {
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(widget, &activate);
        break;
    }
    }
}

// fromRgba keeps the alpha, so a transparent pixel never compares equal to an opaque colour.
QColor pixel(const QImage &image, int x, int y)
{
    return QColor::fromRgba(image.pixel(x, y));
}

// The box the caption's ink occupies: pixels clearly brighter than the fill.
QRect inkBox(const QImage &face, const QRect &inside)
{
    // A null QRect grows by |= into the bounding box of every pixel whose grey exceeds 128; if
    // none does it stays empty, which captionDrawnWherePlaced rejects.
    QRect box;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(face.pixel(x, y)) > 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

QFont captionFont()
{
    // captionDrawnWherePlaced measures tw and th with this font, so its expected placement matches
    // the painted caption only if the widget draws with the same font and size.
    return edgemark::captionFont(13);
}

} // namespace

// Needed so HoverEvent can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(HoverEvent)

class TestCustomButton : public QObject {
    Q_OBJECT

private slots:
    void initialValues();
    void hover_data();
    void hover();
    void face_data();
    void face();
    void captionPlacement_data();
    void captionPlacement();
    void iconPlacement_data();
    void iconPlacement();
    void captionDrawnWherePlaced_data();
    void captionDrawnWherePlaced();
    void captionSetterKeepsFace();
    void sizeOutOfRangeKeepsFace_data();
    void sizeOutOfRangeKeepsFace();
    void clicks_data();
    void clicks();
    void doubleClickIsTwoClicks();
    void realActivationRedraws();
};

// A new button has all three numeric fields at zero, no caption, no icon, and no face until
// update() paints one.
void TestCustomButton::initialValues()
{
    CustomcButtonX button;
    QCOMPARE(button.State, qint64(0));
    QCOMPARE(button.Backcolor, qint64(0));
    QCOMPARE(button.Untitled, qint64(0));
    QVERIFY(button.Caption().isEmpty());
    QVERIFY(button.buttonicon.isNull());
    QVERIFY(button.Backdrop().isNull());
}

void TestCustomButton::hover_data()
{
    QTest::addColumn<qint64>("before");
    QTest::addColumn<HoverEvent>("event");
    QTest::addColumn<qint64>("after");
    QTest::addColumn<bool>("redrawn");

    // One row per starting State: the State after Enter, after Leave and after Activate, and
    // whether Enter or Leave repaints. For example, from 0 Enter gives 1 and repaints; from 1
    // Enter keeps 1 and does not; from 2 or 3 nothing changes the State and nothing but Activate
    // repaints.
    const struct {
        qint64 before;
        qint64 enter, leave, activate;
        bool enterRedraws, leaveRedraws;
    } rows[] = {
        {-1, -1, 0, -1, false, true},
        {0, 1, 0, 0, true, true},
        {1, 1, 0, 1, false, true},
        {2, 2, 2, 2, false, false},
        {3, 3, 3, 3, false, false},
    };
    // Each table row becomes three test rows, named like "state 0 enter"; Activate always expects
    // a repaint.
    for (const auto &r : rows) {
        QTest::addRow("state %lld enter", r.before)
            << r.before << HoverEvent::Enter << r.enter << r.enterRedraws;
        QTest::addRow("state %lld leave", r.before)
            << r.before << HoverEvent::Leave << r.leave << r.leaveRedraws;
        QTest::addRow("state %lld activate", r.before)
            << r.before << HoverEvent::Activate << r.activate << true;
    }
}

void TestCustomButton::hover()
{
    QFETCH(qint64, before);
    QFETCH(HoverEvent, event);
    QFETCH(qint64, after);
    QFETCH(bool, redrawn);

    CustomcButtonX button;
    button.resize(60, 24);
    button.State = before;
    // The first update() paints a face, so its cacheKey is the baseline against which a repaint is
    // detected.
    button.update();
    const qint64 faceBefore = button.Backdrop().cacheKey();

    send(&button, event);

    QCOMPARE(button.State, after);
    QCOMPARE(button.Backdrop().cacheKey() != faceBefore, redrawn);
    // A redrawn face shows the new state.
    if (redrawn && after == 0)
        QCOMPARE(pixel(button.Backdrop(), 1, 1), QColor(0, 0, 0));
    // States 1 and 2 share the hover fill, read at (1,1), the first pixel inside the frame.
    if (redrawn && (after == 1 || after == 2))
        QCOMPARE(pixel(button.Backdrop(), 1, 1), QColor(0x55, 0x55, 0x99));
}

// Backcolor matters only in state 0: 0 gives black, 160 gives 0xD7 red, and 1, 255 and -1 each
// give the near-black fill. States 1 and 2 give the hover fill whatever Backcolor is; states 3 and
// -1 leave the inside unfilled.
void TestCustomButton::face_data()
{
    QTest::addColumn<qint64>("state");
    QTest::addColumn<qint64>("backcolor");
    QTest::addColumn<QColor>("fill"); // invalid: no fill

    const QColor hover(0x55, 0x55, 0x99);
    const QColor nearBlack(0x10, 0x10, 0x10);
    QTest::newRow("normal, 0") << qint64(0) << qint64(0) << QColor(0, 0, 0);
    QTest::newRow("normal, 160") << qint64(0) << qint64(160) << QColor(0xD7, 0, 0);
    QTest::newRow("normal, 1") << qint64(0) << qint64(1) << nearBlack;
    QTest::newRow("normal, 255") << qint64(0) << qint64(255) << nearBlack;
    QTest::newRow("normal, -1") << qint64(0) << qint64(-1) << nearBlack;
    QTest::newRow("hover, 0") << qint64(1) << qint64(0) << hover;
    QTest::newRow("hover, 160") << qint64(1) << qint64(160) << hover;
    QTest::newRow("selected, 0") << qint64(2) << qint64(0) << hover;
    QTest::newRow("selected, 160") << qint64(2) << qint64(160) << hover;
    QTest::newRow("state 3") << qint64(3) << qint64(0) << QColor();
    QTest::newRow("state -1, 160") << qint64(-1) << qint64(160) << QColor();
}

void TestCustomButton::face()
{
    QFETCH(qint64, state);
    QFETCH(qint64, backcolor);
    QFETCH(QColor, fill);

    CustomcButtonX button;
    // Odd sizes give exact middles on the edges: (18,0) on the top and (0,10) on the left.
    button.resize(37, 21);
    button.State = state;
    button.Backcolor = backcolor;
    button.update();

    const QImage face = button.Backdrop();
    QCOMPARE(face.size(), QSize(37, 21));
    // The four corners and the middles of the top and left edges must all be the frame colour,
    // with or without a fill.
    for (const QPoint corner : {QPoint(0, 0), QPoint(36, 20), QPoint(36, 0), QPoint(0, 20),
                                QPoint(18, 0), QPoint(0, 10)})
        QCOMPARE(pixel(face, corner.x(), corner.y()), kFrame);
    // (1,1) and (35,19) are the first and last pixels inside the one-pixel frame of a 37×21 face.
    for (const QPoint inner : {QPoint(1, 1), QPoint(35, 19)}) {
        if (fill.isValid())
            QCOMPARE(pixel(face, inner.x(), inner.y()), fill);
        else
            QCOMPARE(qAlpha(face.pixel(inner)), 0); // the new picture's transparent start
    }
}

void TestCustomButton::captionPlacement_data()
{
    QTest::addColumn<qint64>("w");
    QTest::addColumn<qint64>("h");
    QTest::addColumn<qint64>("tw");
    QTest::addColumn<qint64>("th");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<qint64>("x");
    QTest::addColumn<double>("baseline");

    QTest::newRow("173x66") << 173LL << 66LL << 48LL << 16LL << false << 61LL << 39.5;
    QTest::newRow("173x66 icon") << 173LL << 66LL << 48LL << 16LL << true << 61LL << 58.0;
    QTest::newRow("even halving") << 171LL << 33LL << 48LL << 15LL << false << 60LL << 22.5;
    QTest::newRow("odd halving drops") << 170LL << 34LL << 48LL << 15LL << false << 59LL << 23.0;
    QTest::newRow("icon odd halving") << 80LL << 33LL << 51LL << 15LL << true << 13LL << 26.0;
    QTest::newRow("wider than face") << 33LL << 21LL << 55LL << 15LL << false << -12LL << 16.5;
    QTest::newRow("wider, icon") << 33LL << 21LL << 55LL << 15LL << true << -12LL << 14.0;
}

void TestCustomButton::captionPlacement()
{
    QFETCH(qint64, w);
    QFETCH(qint64, h);
    QFETCH(qint64, tw);
    QFETCH(qint64, th);
    QFETCH(bool, icon);
    QFETCH(qint64, x);
    QFETCH(double, baseline);

    // Called as a plain function with no widget; baseline is compared as a double, so half-pixel
    // values such as 39.5 must match exactly.
    const edgemark::CaptionPlacement placed = edgemark::captionPlacement(w, h, tw, th, icon);
    QCOMPARE(placed.x, x);
    QCOMPARE(placed.baseline, baseline);
}

void TestCustomButton::iconPlacement_data()
{
    QTest::addColumn<QSize>("face");
    QTest::addColumn<QSize>("icon");
    QTest::addColumn<bool>("caption");
    QTest::addColumn<QPointF>("at");

    // With a caption the icon is still centred across, 70.5 = (173−32)/2, but sits at 6 rather
    // than at the vertical centre 17. Alone it is centred both ways: (40−10)/2 = 15 and (31−10)/2
    // = 10.5; larger than the face, the same halving gives negative offsets.
    QTest::newRow("with caption") << QSize(173, 66) << QSize(32, 32) << true << QPointF(70.5, 6);
    QTest::newRow("alone") << QSize(40, 31) << QSize(10, 10) << false << QPointF(15, 10.5);
    QTest::newRow("larger than face") << QSize(20, 20) << QSize(30, 25) << false
                                      << QPointF(-5, -2.5);
}

void TestCustomButton::iconPlacement()
{
    QFETCH(QSize, face);
    QFETCH(QSize, icon);
    QFETCH(bool, caption);
    QFETCH(QPointF, at);
    QCOMPARE(edgemark::iconPlacement(face.width(), face.height(), icon.width(), icon.height(),
                                     caption),
             at);
}

void TestCustomButton::captionDrawnWherePlaced_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("icon");

    // Three face sizes with a caption alone, and one with an icon, to check the ink against the
    // computed placement.
    QTest::newRow("EXPORT") << QSize(80, 65) << QStringLiteral("EXPORT") << false;
    QTest::newRow("IMPORT") << QSize(173, 66) << QStringLiteral("IMPORT") << false;
    QTest::newRow("LOCATE") << QSize(69, 33) << QStringLiteral("LOCATE") << false;
    QTest::newRow("with icon") << QSize(80, 65) << QStringLiteral("EXPORT") << true;
}

// The ink of an upper-case caption sits on the baseline, starts at x and spans about tw.
void TestCustomButton::captionDrawnWherePlaced()
{
    QFETCH(QSize, size);
    QFETCH(QString, caption);
    QFETCH(bool, icon);

    CustomcButtonX button;
    button.resize(size);
    button.setCaption(caption);
    if (icon) {
        button.buttonicon = QImage(8, 8, QImage::Format_ARGB32);
        button.buttonicon.fill(QColor(0xD7, 0, 0)); // dark in grey: not taken for ink
    }
    button.update();

    // tw and th are truncated to whole pixels, as passed to captionPlacement, so the expected x
    // and baseline come from the same inputs.
    const QFontMetricsF metrics(captionFont());
    const qint64 tw = qint64(metrics.horizontalAdvance(caption));
    const qint64 th = qint64(metrics.height());
    const edgemark::CaptionPlacement placed =
        edgemark::captionPlacement(size.width(), size.height(), tw, th, icon);

    // The scan starts one pixel in from each side, leaving out the frame.
    const QRect ink = inkBox(button.Backdrop(), QRect(QPoint(1, 1), size - QSize(2, 2)));
    QVERIFY(!ink.isEmpty());
    // Capitals end on the baseline: the last inked row is the one just above it.
    QVERIFY2(qAbs(ink.bottom() + 1 - placed.baseline) <= 1.0,
             qPrintable(QStringLiteral("ink bottom %1, baseline %2")
                            .arg(ink.bottom())
                            .arg(placed.baseline)));
    // Glyphs may start a little right of their origin, so the first ink may lie up to two pixels
    // past x.
    QVERIFY2(ink.left() >= placed.x && ink.left() <= placed.x + 2,
             qPrintable(QStringLiteral("ink left %1, x %2").arg(ink.left()).arg(placed.x)));
    QVERIFY(ink.right() <= placed.x + tw);
    // The ink must be at least 8 pixels tall to read, and no taller than one line of the font.
    QVERIFY(ink.height() >= 8 && ink.height() <= th); // legible size, one line
}

// setCaption alone leaves the face as it was (same cacheKey); only the next update() paints the
// new text.
void TestCustomButton::captionSetterKeepsFace()
{
    CustomcButtonX button;
    button.resize(80, 33);
    button.setCaption(QStringLiteral("OLD"));
    button.update();
    const QImage face = button.Backdrop();

    button.setCaption(QStringLiteral("NEW TEXT"));
    QCOMPARE(button.Caption(), QStringLiteral("NEW TEXT"));
    QCOMPARE(button.Backdrop().cacheKey(), face.cacheKey());

    button.update();
    QVERIFY(button.Backdrop() != face);
}

// 0 and 32768 in either direction are sizes for which update() must not replace the face.
void TestCustomButton::sizeOutOfRangeKeepsFace_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("width 0") << QSize(0, 20);
    QTest::newRow("height 0") << QSize(20, 0);
    QTest::newRow("width 32768") << QSize(32768, 20);
    QTest::newRow("height 32768") << QSize(20, 32768);
}

void TestCustomButton::sizeOutOfRangeKeepsFace()
{
    QFETCH(QSize, size);

    CustomcButtonX button;
    button.resize(30, 20);
    button.update();
    const qint64 face = button.Backdrop().cacheKey();

    button.resize(size);
    // The widget accepts the size itself; only the face keeps its old picture.
    QCOMPARE(button.size(), size);
    button.State = 2;
    button.update(); // must not throw
    QCOMPARE(button.Backdrop().cacheKey(), face);

    // Back in range, the repaint shows the hover fill of State 2, set while the size was out of
    // range, so the State was kept through the skipped update.
    button.resize(31, 20);
    button.update();
    QCOMPARE(button.Backdrop().size(), QSize(31, 20));
    QCOMPARE(pixel(button.Backdrop(), 1, 1), QColor(0x55, 0x55, 0x99));
}

void TestCustomButton::clicks_data()
{
    // downAnswer chooses what MouseDown does: return true or false, be absent, or throw; logLines
    // is how many log lines that run must leave on the FakePlatform.
    QTest::addColumn<QString>("downAnswer"); // "true", "false", "none", "throw"
    QTest::addColumn<bool>("upThrows");
    QTest::addColumn<Qt::MouseButton>("mouseButton");
    QTest::addColumn<QPoint>("releaseAt"); // in window coordinates
    QTest::addColumn<int>("mouseUps");
    QTest::addColumn<int>("logLines");

    // The button lies at (20,30) 80×33 in a 300×200 window; it is pressed at (30,40).
    const QPoint inside(50, 45);
    // Inside the window but outside the button.
    const QPoint elsewhere(250, 150);
    // Outside the window altogether, so QTest warns when releasing there.
    const QPoint outsideWindow(-40, 400);
    // MouseUp runs once only when MouseDown answered true for the left button, wherever the
    // release lands; a false answer, no handler, a throw or the right button give none.
    QTest::newRow("released inside") << "true" << false << Qt::LeftButton << inside << 1 << 0;
    QTest::newRow("released elsewhere")
        << "true" << false << Qt::LeftButton << elsewhere << 1 << 0;
    QTest::newRow("released outside window")
        << "true" << false << Qt::LeftButton << outsideWindow << 1 << 0;
    QTest::newRow("down says false") << "false" << false << Qt::LeftButton << inside << 0 << 0;
    QTest::newRow("no down handler") << "none" << false << Qt::LeftButton << inside << 0 << 0;
    QTest::newRow("down throws") << "throw" << false << Qt::LeftButton << inside << 0 << 1;
    QTest::newRow("up throws") << "true" << true << Qt::LeftButton << elsewhere << 1 << 1;
    QTest::newRow("right button") << "true" << false << Qt::RightButton << inside << 0 << 0;
}

void TestCustomButton::clicks()
{
    QFETCH(QString, downAnswer);
    QFETCH(bool, upThrows);
    QFETCH(Qt::MouseButton, mouseButton);
    QFETCH(QPoint, releaseAt);
    QFETCH(int, mouseUps);
    QFETCH(int, logLines);

    // Created before the button so the log lines of a throwing callback are collected here.
    edgemark::test::FakePlatform fake;
    QWidget window;
    window.resize(300, 200);
    // The window is the parent and deletes the button.
    auto *button = new CustomcButtonX(&window);
    button->setGeometry(20, 30, 80, 33);
    button->update();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QList<QPoint> downs;
    QList<QPoint> ups;
    int actions = 0;
    if (downAnswer != QLatin1String("none")) {
        button->MouseDown = [&](qint64 x, qint64 y) {
            downs << QPoint(int(x), int(y));
            if (downAnswer == QLatin1String("throw"))
                throw std::runtime_error("down failed");
            return downAnswer == QLatin1String("true");
        };
    }
    button->MouseUp = [&](qint64 x, qint64 y) {
        ups << QPoint(int(x), int(y));
        if (upThrows)
            throw std::runtime_error("up failed");
    };
    button->Action = [&] { ++actions; };

    QWindow *handle = window.windowHandle();
    // Expecting the warning keeps it out of the output; QTest fails the test if an expected
    // message never appears.
    if (!QRect(QPoint(0, 0), window.size()).contains(releaseAt))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("outside target window"));
    // The window point (30,40) is (10,10) in the button, which lies at (20,30); that is the point
    // MouseDown must receive.
    QTest::mousePress(handle, mouseButton, {}, QPoint(30, 40));
    QTest::mouseRelease(handle, mouseButton, {}, releaseAt);

    if (downAnswer != QLatin1String("none") && mouseButton == Qt::LeftButton)
        QCOMPARE(downs, QList<QPoint>{QPoint(10, 10)});
    QCOMPARE(ups.size(), mouseUps);
    // The release is reported relative to the button even outside it: "elsewhere" (250,150)
    // arrives as (230,120).
    if (mouseUps == 1)
        QCOMPARE(ups.first(), releaseAt - QPoint(20, 30)); // in the button's coordinates
    QCOMPARE(fake.logLines.size(), logLines);
    if (logLines == 1)
        QVERIFY(fake.logLines.first().contains(QLatin1String("failed")));
    // No row's press and release ever calls Action.
    QCOMPARE(actions, 0);
}

// Qt turns the second press of a double click into a double-click event; it still counts.
void TestCustomButton::doubleClickIsTwoClicks()
{
    QWidget window;
    window.resize(200, 100);
    auto *button = new CustomcButtonX(&window);
    button->setGeometry(10, 10, 80, 33);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    int downs = 0;
    int ups = 0;
    button->MouseDown = [&](qint64, qint64) {
        ++downs;
        return true;
    };
    button->MouseUp = [&](qint64, qint64) { ++ups; };

    // mouseDClick sends press, release, a double-click press and release; the double-click press
    // must count as a second down.
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(downs, 2);
    QCOMPARE(ups, 2);
}

// Activation here comes from the window system, not from sendEvent; it must repaint the face while
// State stays 0.
void TestCustomButton::realActivationRedraws()
{
    QWidget window;
    window.resize(200, 100);
    auto *button = new CustomcButtonX(&window);
    button->setGeometry(10, 10, 80, 33);
    button->update();
    const qint64 face = button->Backdrop().cacheKey();

    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(button->Backdrop().cacheKey() != face);
    QCOMPARE(button->State, qint64(0));
}

QTEST_MAIN(TestCustomButton)
#include "tst_custombutton.moc"
