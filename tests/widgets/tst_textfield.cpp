/*
 * Checks the callbacks that TextField offers its owner, using a real, shown window. SelChange must
 * fire exactly once for each keystroke or click that changes the text, caret or selection, and
 * never for calls made from code. GotFocus must run only after Qt has finished its own focus
 * handling. init builds a fresh window for every test function and cleanup deletes it, so no test
 * sees another's counter, text or focus.
 */
#include "widgets/TextField.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest>

using namespace edgemark;

// One SelChange per user action that changes the text, the caret or the selection, whatever
// Qt emits on the way; none for changes made by code.
class TextFieldTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void oneSelChangePerUserAction_data();
    void oneSelChangePerUserAction();
    void noSelChangeFromCode();
    void gotFocusComesAfterQtsOwnFocusHandling();

private:
    QWidget *m_window = nullptr;
    TextField *m_before = nullptr; // takes the focus first, so that Tab leads into the field
    TextField *m_field = nullptr;
    // Counts SelChange calls. It is zeroed in init before the callback is installed.
    int m_selChanges = 0;
};

void TextFieldTest::init()
{
    m_window = new QWidget;
    m_before = new TextField(m_window);
    m_before->setGeometry(0, 0, 100, 22);
    m_field = new TextField(m_window);
    m_field->setGeometry(0, 30, 200, 22);
    m_field->setText(QStringLiteral("1920"));
    m_selChanges = 0;
    // Installed after setText, and before the setFocus and setCursorPosition below. Those calls
    // come from code, so every row that expects 0 or 1 also relies on them not counting.
    m_field->SelChange = [this] { ++m_selChanges; };
    m_window->show();
    // Focus and the simulated key and mouse events need the window to be mapped first.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_window->activateWindow();
    m_field->setFocus();
    // Puts the caret between "19" and "20". That gives each row its text: "5" becomes "19520",
    // Backspace drops '9' to give "120", Delete drops '2' to give "190", and pasting "777" gives
    // "1977720".
    m_field->setCursorPosition(2);
}

void TextFieldTest::cleanup()
{
    delete m_window;
}

void TextFieldTest::oneSelChangePerUserAction_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selChanges");
    QTest::newRow("typing a digit") << "type" << "19520" << 1;
    QTest::newRow("typing over a selection") << "type over selection" << "5" << 1;
    QTest::newRow("backspace") << "backspace" << "120" << 1;
    QTest::newRow("forward delete") << "delete" << "190" << 1;
    QTest::newRow("paste") << "paste" << "1977720" << 1;
    QTest::newRow("arrow left") << "left" << "1920" << 1;
    QTest::newRow("shift+arrow selects") << "shift right" << "1920" << 1;
    QTest::newRow("click moves the caret") << "click" << "1920" << 1;
    QTest::newRow("click where the caret is") << "click at caret" << "1920" << 0;
    QTest::newRow("arrow at the start") << "home then left" << "1920" << 0;
}

void TextFieldTest::oneSelChangePerUserAction()
{
    QFETCH(QString, action);
    QFETCH(QString, text);
    QFETCH(int, selChanges);

    // A point 2 px inside the right edge of a 200 px field, well past the four characters, so a
    // click there puts the caret at the end (position 4).
    const QPoint farRight(m_field->width() - 2, m_field->height() / 2);
    if (action == "type") {
        QTest::keyClick(m_field, Qt::Key_5);
    } else if (action == "type over selection") {
        // The selection is made from code, so it does not count. The keystroke then replaces all
        // of "1920" with "5" and must count once.
        m_field->selectAll();
        QTest::keyClick(m_field, Qt::Key_5);
    } else if (action == "backspace") {
        QTest::keyClick(m_field, Qt::Key_Backspace);
    } else if (action == "delete") {
        QTest::keyClick(m_field, Qt::Key_Delete);
    } else if (action == "paste") {
        QGuiApplication::clipboard()->setText(QStringLiteral("777"));
        QTest::keyClick(m_field, Qt::Key_V, Qt::ControlModifier);
    } else if (action == "left") {
        QTest::keyClick(m_field, Qt::Key_Left);
    } else if (action == "shift right") {
        QTest::keyClick(m_field, Qt::Key_Right, Qt::ShiftModifier);
    } else if (action == "click") {
        QTest::mouseClick(m_field, Qt::LeftButton, {}, farRight);
    } else if (action == "click at caret") {
        // The caret is already at the end, so the click leaves it where it was and the row expects
        // 0.
        m_field->setCursorPosition(4);
        QTest::mouseClick(m_field, Qt::LeftButton, {}, farRight);
    } else if (action == "home then left") {
        // At position 0, Left has nowhere to go, so nothing changes.
        m_field->setCursorPosition(0);
        QTest::keyClick(m_field, Qt::Key_Left);
    }
    QCOMPARE(m_field->text(), text);
    QCOMPARE(m_selChanges, selChanges);
}

void TextFieldTest::noSelChangeFromCode()
{
    // Every call here comes from code. insert replaces the selected "38" with "7", a real change,
    // and it must still not count.
    m_field->setText(QStringLiteral("3840"));
    m_field->setCursorPosition(1);
    m_field->setSelection(0, 2);
    m_field->insert(QStringLiteral("7"));
    QCOMPARE(m_selChanges, 0);
}

void TextFieldTest::gotFocusComesAfterQtsOwnFocusHandling()
{
    QList<int> selectionAtGotFocus;
    // Records the selection length at the moment GotFocus runs. A 4, the length of "1920", shows
    // it ran after Qt's select-all.
    m_field->GotFocus = [&] { selectionAtGotFocus << m_field->selectionLength(); };
    // init gave the focus to m_field, so it has to be moved away for Tab to bring it back.
    m_before->setFocus();
    QTest::keyClick(m_before, Qt::Key_Tab);
    QVERIFY(m_field->hasFocus());
    // Tab selected the whole text before the event came.
    QCOMPARE(selectionAtGotFocus, QList<int>{4});
    // The select-all that arrives with Tab focus must not count as a user action.
    QCOMPARE(m_selChanges, 0);
}

QTEST_MAIN(TextFieldTest)
#include "tst_textfield.moc"
