// What the operator does while an action waits for a server: input is queued as the window
// system queues it, during a fetch from a slow loopback shop.
#include "app/u_fMenuCartovia.h"
#include "core/Idle.h"
#include "shop/ShopFixture.h"

#include <QApplication>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

using namespace wc;
using namespace wc::test;

namespace {

using Queued = QWindowSystemInterface::AsynchronousDelivery;

void queueClick(QWidget* target) {
    QWindow* window = target->window()->windowHandle();
    const QPoint centre = target->rect().center();
    const QPointF local = target->mapTo(target->window(), centre);
    const QPointF global = target->mapToGlobal(centre);
    QWindowSystemInterface::handleMouseEvent<Queued>(window, local, global, Qt::LeftButton, Qt::LeftButton,
                                                     QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Queued>(window, local, global, Qt::NoButton, Qt::LeftButton,
                                                     QEvent::MouseButtonRelease);
}

void queueKey(QWidget* window, Qt::Key key, const QString& text) {
    QWindowSystemInterface::handleKeyEvent<Queued>(window->windowHandle(), QEvent::KeyPress, key,
                                                   Qt::NoModifier, text);
    QWindowSystemInterface::handleKeyEvent<Queued>(window->windowHandle(), QEvent::KeyRelease, key,
                                                   Qt::NoModifier, text);
}

void queueCloseRequest(QWidget* window) {
    QWindowSystemInterface::handleCloseEvent<Queued>(window->windowHandle());
}

// The program as it runs: the idle hook installed, the main and the import window shown, and
// one shop whose answer takes a while.
class InputWhileWaiting : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        wc::setIdleHook(wc::ui::idleWhileWaiting);
        fMenuCartovia->show();
        fCartoviaImportCmdC->show();
        QApplication::setActiveWindow(fCartoviaImportCmdC);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fCartoviaImportCmdC));
        database.exec(
            QStringLiteral("insert into config_cartovia (nume_site, base_url, user_name, pass, "
                           "zel_emitent, zel_serie_cmd_c) values ('magazin', '%1', 'api', 'secret', "
                           "'FIRMA', 'CMDW')")
                .arg(slowShop.url(QStringLiteral("/api/v2"))));
    }
    void TearDown() override {
        wc::setIdleHook(nullptr);
        ShopFixture::TearDown();
    }

    TfCartoviaImportCmdC& window() { return *fCartoviaImportCmdC; }
    void pressFetch() { QTest::mouseClick(window().ButtonPreiaCmdSite, Qt::LeftButton); }
    // Runs during the fetch's wait: timers fire while the windows repaint.
    void duringTheWait(std::function<void()> doing) {
        QTimer::singleShot(150, [this, doing] {
            ranBeforeTheShopAnswered = answers == 0;
            doing();
        });
    }
    // What the event loop does once the action has returned, woken by the window system (the
    // next mouse move, say).
    static void runOn() {
        QCoreApplication::eventDispatcher()->wakeUp();
        for (int n = 0; n < 5; ++n) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
    }

    // Runs the program's event loop until the main window's close ends it; false when it did not.
    static bool programEnds() {
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(20000);
        return QApplication::exec() == 0;
    }

    std::atomic<int> answers = 0;
    bool ranBeforeTheShopAnswered = false;
    Reply answer = Reply::json(lastPage());
    HttpServer slowShop{[this](const ReceivedRequest&) {
        QThread::msleep(600);
        ++answers;
        return answer;
    }};
};

TEST_F(InputWhileWaiting, clicksAndKeysDuringAFetchStartNothingAfterIt) {
    duringTheWait([this] {
        // The fetch's own button has the focus since it was pressed.
        queueKey(&window(), Qt::Key_Space, QStringLiteral(" "));
        queueClick(window().ButtonPreiaCmdSite);
        queueClick(window().ButtonImportaComandaCurentaInZel);
        queueClick(window().ButtonCauta);
    });
    pressFetch();
    runOn();

    EXPECT_TRUE(ranBeforeTheShopAnswered);
    EXPECT_EQ(slowShop.requests().size(), 1);
    EXPECT_EQ(memoShapes(), QStringList({"Incepe", "Sfarsit"}));
    EXPECT_FALSE(window().dsLogCartovia.isOpen());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
}

TEST_F(InputWhileWaiting, inputAfterTheFetchIsTakenAsUsual) {
    pressFetch();
    runOn();
    QTest::mouseClick(window().ButtonCauta, Qt::LeftButton);
    EXPECT_TRUE(window().dsLogCartovia.isOpen());
}

TEST_F(InputWhileWaiting, closingTheMainWindowDuringAFetchEndsTheProgramWhenTheFetchEnds) {
    duringTheWait([] { queueCloseRequest(fMenuCartovia); });
    QTimer::singleShot(0, [this] { pressFetch(); });

    EXPECT_TRUE(programEnds());

    EXPECT_TRUE(ranBeforeTheShopAnswered);
    EXPECT_FALSE(fMenuCartovia->isVisible());
    // The fetch ran to its end first.
    EXPECT_EQ(memoShapes(), QStringList({"Incepe", "Sfarsit"}));
    EXPECT_EQ(storedPages(), 1);
}

TEST_F(InputWhileWaiting, closingDuringAFetchThatFailsShowsTheErrorThenEndsTheProgram) {
    answer = Reply::withStatus(500, "Internal Server Error");
    bool mainWindowUpAtTheError = false;
    wc::ui::setFailureSink([&](const QString& text) {
        errors << text;
        mainWindowUpAtTheError = fMenuCartovia->isVisible();
    });
    duringTheWait([] { queueCloseRequest(fMenuCartovia); });
    QTimer::singleShot(0, [this] { pressFetch(); });

    EXPECT_TRUE(programEnds());

    EXPECT_EQ(errors, QStringList{"HTTP/1.1 500 Internal Server Error."});
    EXPECT_TRUE(mainWindowUpAtTheError);
    EXPECT_FALSE(fMenuCartovia->isVisible());
}

} // namespace
