// Window placement on X11, where the window manager, not the program, chooses where a new
// window goes and reports it only after the window is shown. Runs on the xcb platform under an
// Xvfb of its own, with a minimal window manager in this process.
#include "FakePlatform.h"

#include "app/App.h"
#include "app/ArenaSelector.h"
#include "mainwindow/EdgemarkTool.h"
#include "platform/Screens.h"
#include "platform/SharedInstances.h"

#include <QtTest>
#include <QtWidgets>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

using namespace edgemark;
using namespace edgemark::test;

namespace {

// Passed to Xvfb as "1600x1000x24". The width is also used by the manager's centring, and the
// height is checked against mainScreenHeight.
constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 1000;
// Where the window manager puts a new window's top: anything but the centring's.
constexpr int kManagerTop = 25;

// An Xvfb on a free display, chosen by the server itself; gone with this process.
class XServer {
public:
    XServer()
    {
        // Used with -displayfd: Xvfb writes the display number it chose, then a newline, to the
        // write end, and the parent reads up to the newline.
        int ready[2];
        if (pipe(ready) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            // Sends the child SIGTERM if this process dies.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            const std::string screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   static_cast<char *>(nullptr));
            // Reached only when execlp fails. _exit skips the exit handlers copied from the
            // parent. The pipe then closes with nothing written, the parent reads EOF, and
            // display() stays empty.
            _exit(127);
        }
        // The parent must drop its own write end, or read would block forever when the child exits
        // without writing.
        close(ready[1]);
        std::string number;
        char c = 0;
        // The m_pid > 0 check skips reading when fork failed.
        while (m_pid > 0 && read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ready[0]);
        if (!number.empty())
            m_display = ":" + number;
    }
    ~XServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            // Reaps the child so it does not linger as a zombie.
            waitpid(m_pid, nullptr, 0);
        }
    }
    // Empty when Xvfb could not be started.
    const std::string &display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// Places every new top-level window as a desktop's window manager might, centred across and
// near the top, and grants every later move and resize. Does not reparent.
class WindowManager : public QObject {
public:
    bool start()
    {
        // A null name means DISPLAY, which main has already pointed at the Xvfb.
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return false;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        // The X server lets only one client select SUBSTRUCTURE_REDIRECT on the root, so an error
        // here means another manager already holds the display.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_generic_error_t *error = xcb_request_check(
            m_connection, xcb_change_window_attributes_checked(m_connection, m_root, XCB_CW_EVENT_MASK, &mask));
        if (error) {
            free(error);
            return false;
        }
        auto *notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &WindowManager::serve);
        // Events read along with a reply wait in the connection's queue, not on the socket.
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, &WindowManager::serve);
        // Polls every 5 ms.
        poll->start(5);
        return true;
    }
    ~WindowManager() override
    {
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    // The left edge the manager gave a window when it mapped it; none before.
    std::optional<int> placedLeft(WId window) const
    {
        const auto found = m_placedLeft.constFind(xcb_window_t(window));
        return found == m_placedLeft.constEnd() ? std::nullopt : std::optional<int>(*found);
    }

    // Where the window is on the screen, as the X server has it.
    QPoint serverPosition(WId window)
    {
        xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, xcb_window_t(window), m_root, 0, 0), nullptr);
        QPoint at(-1, -1);
        if (reply) {
            at = QPoint(reply->dst_x, reply->dst_y);
            free(reply);
        }
        return at;
    }

private:
    void serve()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            // Masking off 0x80 treats events delivered through SendEvent the same as ones from the
            // server.
            switch (event->response_type & ~0x80) {
            case XCB_MAP_REQUEST:
                // With redirect selected, a window is shown only when the manager maps it itself.
                place(reinterpret_cast<xcb_map_request_event_t *>(event)->window);
                break;
            case XCB_CONFIGURE_REQUEST:
                grant(*reinterpret_cast<xcb_configure_request_event_t *>(event));
                break;
            default:
                break;
            }
            free(event);
        }
        // xcb buffers requests, so the configures and maps above reach the server only after this
        // flush.
        xcb_flush(m_connection);
    }

    void place(xcb_window_t window)
    {
        int width = 0;
        if (xcb_get_geometry_reply_t *geometry =
                xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr)) {
            width = geometry->width;
            free(geometry);
        }
        const int left = (kScreenWidth - width) / 2;
        const uint32_t at[] = {uint32_t(left), uint32_t(kManagerTop)};
        // Configured before it is mapped, so the window first appears at the manager's spot.
        xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
        xcb_map_window(m_connection, window);
        m_placedLeft.insert(window, left);
    }

    void grant(const xcb_configure_request_event_t &request)
    {
        // Seven is the number of configure fields. The values must follow the mask bits from
        // lowest to highest, which is the order of the checks below.
        uint32_t values[7];
        int count = 0;
        const uint16_t mask = request.value_mask;
        if (mask & XCB_CONFIG_WINDOW_X)
            values[count++] = uint32_t(request.x);
        if (mask & XCB_CONFIG_WINDOW_Y)
            values[count++] = uint32_t(request.y);
        if (mask & XCB_CONFIG_WINDOW_WIDTH)
            values[count++] = request.width;
        if (mask & XCB_CONFIG_WINDOW_HEIGHT)
            values[count++] = request.height;
        if (mask & XCB_CONFIG_WINDOW_BORDER_WIDTH)
            values[count++] = request.border_width;
        if (mask & XCB_CONFIG_WINDOW_SIBLING)
            values[count++] = request.sibling;
        if (mask & XCB_CONFIG_WINDOW_STACK_MODE)
            values[count++] = request.stack_mode;
        // Forwards the request unchanged, so any move the program asks for takes effect.
        xcb_configure_window(m_connection, request.window, mask, values);
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    QHash<xcb_window_t, int> m_placedLeft;
};

// Stays null when start() fails, and initTestCase then stops the run.
WindowManager *manager = nullptr;

} // namespace

class PlacementTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void openedWindowKeepsItsLeftEdge_data();
    void openedWindowKeepsItsLeftEdge();
};

void PlacementTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(manager, "no window manager could take the display");
    // Shows the program reads the same screen height the Xvfb was given.
    QCOMPARE(*mainScreenHeight(), kScreenHeight);
}

void PlacementTest::openedWindowKeepsItsLeftEdge_data()
{
    // With two of these folders, Event_Open is expected to open the ArenaSelector; with one, the
    // EdgemarkTool, matching the branch below.
    QTest::addColumn<QStringList>("arenaFolders");
    // The height passed to centredTop to get the top the window should end up at.
    QTest::addColumn<int>("designHeight");
    QTest::newRow("main window") << QStringList{QStringLiteral("Resolume Arena 6")} << 720;
    QTest::newRow("chooser") << QStringList{QStringLiteral("Resolume Arena 6"), QStringLiteral("Resolume Arena")}
                             << 400;
}

void PlacementTest::openedWindowKeepsItsLeftEdge()
{
    QFETCH(QStringList, arenaFolders);
    QFETCH(int, designHeight);
    QTemporaryDir documents;
    FakePlatform fake;
    // The program's documents folder becomes the temporary directory, so only the folders created
    // below exist in it.
    fake.documents = documents.path();
    for (const QString &folder : arenaFolders)
        QVERIFY(QDir(documents.path()).mkpath(folder));
    SharedInstances shared;

    App::Event_Open();
    QWidget *window = arenaFolders.size() == 2 ? static_cast<QWidget *>(shared.existing<ArenaSelector>())
                                               : static_cast<QWidget *>(shared.existing<EdgemarkTool>());
    QVERIFY(window);
    const WId id = window->winId();
    // The manager reports a placement only after the window is shown, so this waits for that to
    // happen.
    QTRY_VERIFY(manager->placedLeft(id));
    const int left = *manager->placedLeft(id);
    QVERIFY(left > 0);

    const int top = int(centredTop(kScreenHeight, designHeight));
    // The expected top must differ from the manager's, so that a match proves the program moved
    // the window itself.
    QVERIFY(top != kManagerTop);
    QTRY_COMPARE(manager->serverPosition(id), QPoint(left, top));
    // Qt's own idea of the position must agree with the server's.
    QTRY_COMPARE(window->pos(), QPoint(left, top));
    // Nothing moves it again.
    QTest::qWait(100);
    QCOMPARE(manager->serverPosition(id), QPoint(left, top));
    // The run must also log nothing through the fake platform.
    QCOMPARE(fake.logLines, QStringList());
}

int main(int argc, char *argv[])
{
    // Must come before QApplication, which opens the display named by DISPLAY when it is
    // constructed.
    XServer server;
    if (server.display().empty()) {
        std::fprintf(stderr, "tst_placement: Xvfb could not be started (scripts/setup installs it)\n");
        return 1;
    }
    qputenv("DISPLAY", QByteArray::fromStdString(server.display()));
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    WindowManager windowManager;
    // The manager connects only after QApplication has made its own connection, and both use the
    // same Xvfb.
    if (windowManager.start())
        manager = &windowManager;
    PlacementTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_placement.moc"
