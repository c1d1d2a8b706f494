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

using namespace wc::test;

namespace {

using Queued = QWindowSystemInterface::AsynchronousDelivery;

void queueCloseRequest(QWidget* window) {
    QWindowSystemInterface::handleCloseEvent<Queued>(window->windowHandle());
}

// The program as it runs: the idle hook installed, the main and the import window shown, and
// one shop whose answer takes a while.
class InputWhileWaiting : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        wc::setIdleHook(app::idleWhileWaiting);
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

} // namespace
