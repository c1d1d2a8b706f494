/*
 * Drives the program's windows as the operator does: the menu window starts on its login panel,
 * and pressing Login opens the login dialog, which a zero-delay timer ends with a chosen result as
 * soon as it is up. The tests check which panel shows after each result, and how the database and
 * operator names are drawn. They also check that the import window keeps its size, that every
 * other window is transient for the menu, the icon sizes, the version labels and the layout on
 * resize. The fixture shows the menu window before each test and, after the base teardown, expects
 * its errors list to be empty.
 */
#include "app/ProgramIcon.h"
#include "app/u_fMenuCartovia.h"
#include "app/wCartovia.h"
#include "context/u_dmCon.h"
#include "import/u_fCartoviaImportCmdC.h"
#include "login/u_frmLogin.h"
#include "support/ApplicationObjects.h"
#include "support/Ink.h"
#include "support/RoamingFolder.h"
#include "support/ShownText.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#ifdef WC_TEST_X11
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace {

#ifdef WC_TEST_X11
// The window that the X server records as the one this window is transient for (0 for none).
xcb_window_t transientForOnTheServer(const QWindow& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11->connection();
    // Asks for at most one 32-bit unit, from offset 0, of the WM_TRANSIENT_FOR property typed as a
    // window; the 0 before the window leaves the property in place.
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        connection, 0, xcb_window_t(window.winId()), XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    xcb_window_t owner = 0;
    // The reply is null on error, and a missing or differently sized property leaves the owner at
    // 0.
    if (reply && xcb_get_property_value_length(reply) == sizeof(xcb_window_t))
        owner = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    // The caller must free an xcb reply with free; passing a null reply is harmless.
    std::free(reply);
    return owner;
}
#endif

class MainWindow : public wc::test::ApplicationObjectsFixture {
protected:
    void SetUp() override {
        ApplicationObjectsFixture::SetUp();
        fMenuCartovia->show();
    }
    void TearDown() override {
        ApplicationObjectsFixture::TearDown();
        // Checked after the base teardown so that errors raised while the windows are torn down
        // count too.
        EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
    }

    // Presses Login and ends the dialog with the given result as soon as it shows.
    void pressLoginEndingWith(int result) {
        // The dialog runs modally, so mouseClick returns only after done ends it; the timer
        // therefore fires inside the dialog's own event loop.
        QTimer::singleShot(0, [result] { frmLogin->done(result); });
        QTest::mouseClick(fMenuCartovia->ButtonLogin, Qt::LeftButton);
    }

    // The login dialog reads the remembered login of a folder of the test's own.
    QTemporaryDir configFolder;
    // Declared after configFolder, so the folder exists and has its path when this member is
    // built.
    wc::test::RoamingFolder roamingFolder{configFolder.path()};
};

TEST_F(MainWindow, startsSignedOutWithLoginOnly) {
    EXPECT_EQ(fMenuCartovia->windowTitle(), "fMenuCartovia");
    EXPECT_EQ(fMenuCartovia->ButtonLogin->text(), "Login");
    EXPECT_TRUE(fMenuCartovia->PanelLogin->isVisible());
    EXPECT_FALSE(fMenuCartovia->PanelMenu->isVisible());
    EXPECT_FALSE(frmLogin->isVisible());
    EXPECT_FALSE(fCartoviaImportCmdC->isVisible());
    EXPECT_EQ(frmLogin->parentWidget(), fMenuCartovia);
}

TEST_F(MainWindow, closingTheDialogChangesNothing) {
    pressLoginEndingWith(QDialog::Rejected);
    EXPECT_TRUE(fMenuCartovia->PanelLogin->isVisible());
    EXPECT_FALSE(fMenuCartovia->PanelMenu->isVisible());
}

TEST_F(MainWindow, signedInShowsTheMenuWithDatabaseAndOperatorExactly) {
    dmCon->glDataBase = QStringLiteral("zel_firma_demo");
    dmCon->glUser = QStringLiteral(" Ion Popescu ");
    pressLoginEndingWith(QDialog::Accepted);
    EXPECT_FALSE(fMenuCartovia->PanelLogin->isVisible());
    EXPECT_TRUE(fMenuCartovia->PanelMenu->isVisible());
    EXPECT_EQ(fMenuCartovia->PanelMenu->geometry(), fMenuCartovia->rect());
    EXPECT_EQ(fMenuCartovia->LabelDataBase->text(), "zel_firma_demo");
    // The label is "User " followed by the name untrimmed, so " Ion Popescu " gives two blanks
    // after User and one at the end.
    EXPECT_EQ(fMenuCartovia->LabelUser->text(), "User  Ion Popescu ");
    EXPECT_EQ(fMenuCartovia->Button1->text(), "Import comenzi");
}

TEST_F(MainWindow, signedInShowsMarkupInTheNamesAsItStands) {
    dmCon->glDataBase = QStringLiteral("<i>zel</i>_firma");
    dmCon->glUser = QStringLiteral("<b>ana</b>");
    pressLoginEndingWith(QDialog::Accepted);
    // The markup is shown as written rather than rendered.
    EXPECT_EQ(wc::test::shownText(*fMenuCartovia->LabelDataBase), "<i>zel</i>_firma");
    EXPECT_EQ(wc::test::shownText(*fMenuCartovia->LabelUser), "User <b>ana</b>");
}

TEST_F(MainWindow, databaseAndOperatorAreDrawnInNavyOnTheButtonFace) {
    dmCon->glDataBase = QStringLiteral("zel_firma_demo");
    dmCon->glUser = QStringLiteral("ana");
    pressLoginEndingWith(QDialog::Accepted);
    EXPECT_EQ(wc::test::inkOf(*fMenuCartovia->LabelDataBase).name().toStdString(), "#000080");
    EXPECT_EQ(wc::test::inkOf(*fMenuCartovia->LabelUser).name().toStdString(), "#000080");
    // The pixel three in from the bottom-right corner lies outside every label, so it shows the
    // window's own background, the button face.
    const QImage window = fMenuCartovia->grab().toImage();
    EXPECT_EQ(window.pixelColor(window.width() - 3, window.height() - 3),
              fMenuCartovia->palette().color(QPalette::Button));
}

TEST_F(MainWindow, importButtonShowsTheImportWindowWithoutResettingIt) {
    QTest::mouseClick(fMenuCartovia->Button1, Qt::LeftButton);
    EXPECT_TRUE(fCartoviaImportCmdC->isVisible());
    fCartoviaImportCmdC->resize(700, 500);
    // A second press must show the same window again, not rebuild it or reset its size.
    QTest::mouseClick(fMenuCartovia->Button1, Qt::LeftButton);
    EXPECT_EQ(fCartoviaImportCmdC->size(), QSize(700, 500));
}

// Run on X11 too (see the CMake file): there a window manager keeps a window in front of its owner,
// without a taskbar entry, only when the window is transient for it.
TEST_F(MainWindow, ownsEveryOtherWindowOnThePlatform) {
    QWidget* owned[] = {frmLogin, fCartoviaImportCmdC};
    for (QWidget* window : owned) {
        // Showing the widget creates its native window, without which windowHandle is null.
        window->show();
        ASSERT_NE(window->windowHandle(), nullptr);
        EXPECT_EQ(window->windowHandle()->transientParent(), fMenuCartovia->windowHandle());
#ifdef WC_TEST_X11
        // Only on xcb is a QX11Application interface available for transientForOnTheServer.
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            EXPECT_EQ(transientForOnTheServer(*window->windowHandle()), fMenuCartovia->winId())
                << window->windowTitle().toStdString();
        }
#endif
        // Hidden again so the next window, and the next test, starts with it closed.
        window->hide();
    }
}

// Return and the keypad's Enter, as the operators' keyboards send them.
class EnterOnButton : public MainWindow,
                      public ::testing::WithParamInterface<std::pair<Qt::Key, Qt::KeyboardModifier>> {
protected:
    void pressEnter(QPushButton* button) {
        button->setFocus();
        QTest::keyClick(button, GetParam().first, GetParam().second);
    }
};

TEST_P(EnterOnButton, pressesLoginAndImportComenzi) {
    bool dialogShown = false;
    // If Enter did not open the dialog, this timer fires only in processEvents below, sees the
    // dialog hidden and fails the test instead of leaving it waiting.
    QTimer::singleShot(0, [&dialogShown] {
        dialogShown = frmLogin->isVisible();
        frmLogin->done(QDialog::Accepted);
    });
    pressEnter(fMenuCartovia->ButtonLogin);
    QCoreApplication::processEvents(); // the timer, had Enter not opened the dialog
    EXPECT_TRUE(dialogShown);
    // Asserted because the second half presses a button of this panel.
    ASSERT_TRUE(fMenuCartovia->PanelMenu->isVisible());

    pressEnter(fMenuCartovia->Button1);
    EXPECT_TRUE(fCartoviaImportCmdC->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Keys, EnterOnButton,
                         ::testing::Values(std::pair{Qt::Key_Return, Qt::NoModifier},
                                           std::pair{Qt::Key_Enter, Qt::KeypadModifier}));

TEST_F(MainWindow, showsTheBuildsVersionWholeInBothPanels) {
    for (QLabel* label : {fMenuCartovia->Label1, fMenuCartovia->Label2}) {
        // WC_VERSION is a string literal, joined to "Versiune " at compile time.
        EXPECT_EQ(label->text(), "Versiune " WC_VERSION);
        // A width below the size hint would clip the text.
        EXPECT_GE(label->width(), label->sizeHint().width()) << "not clipped";
    }
}

// Every window shows the program's icon, sharp at the sizes title bars, taskbars and
// switchers ask for; the application's icon is left as it was for the next test.
TEST_F(MainWindow, everyWindowCarriesTheProgramsIconInEverySize) {
    const QIcon before = QApplication::windowIcon();
    // This changes the application's icon, so the one taken before is put back at the end.
    wc::app::setProgramIdentity(*qApp);
    for (QWidget* window : {static_cast<QWidget*>(fMenuCartovia), static_cast<QWidget*>(frmLogin),
                            static_cast<QWidget*>(fCartoviaImportCmdC)})
        EXPECT_EQ(window->windowIcon().availableSizes(),
                  (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}))
            << window->objectName().toStdString();
    EXPECT_EQ(QGuiApplication::desktopFileName(), "org.wcartovia.wcartovia");
    QApplication::setWindowIcon(before);
}

// Each size is the PNG's pixels unchanged (straight alpha, as an X11 window icon carries them); a
// size between two is the larger scaled down, one beyond the largest is the largest, and the
// disabled look is made from the normal one.
TEST(ProgramIcon, givesEachSizeFromItsPngAndScalesOthers) {
    const QIcon icon = wc::app::programIcon();
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        QImage png(QStringLiteral(":/icons/wcartovia-%1.png").arg(size), "png");
        ASSERT_FALSE(png.isNull()) << size;
        // The pixmap's image is converted to the PNG's format so that the comparison is pixel for
        // pixel.
        EXPECT_EQ(icon.pixmap(QSize(size, size)).toImage().convertToFormat(png.format()), png) << size;
    }
    // Twenty lies between 16 and 24, so it comes from the 24 scaled down.
    EXPECT_EQ(icon.pixmap(QSize(20, 20)).size(), QSize(20, 20));
    // Beyond the largest size the icon gives 256 pixels, not an upscaled image.
    EXPECT_EQ(icon.pixmap(QSize(512, 512)).size(), QSize(256, 256));
    const QImage normal = icon.pixmap(QSize(32, 32)).toImage();
    const QImage disabled = icon.pixmap(QSize(32, 32), QIcon::Disabled).toImage();
    EXPECT_EQ(disabled.size(), normal.size());
    EXPECT_NE(disabled, normal);
}

TEST_F(MainWindow, panelsSpanTheWindowAsItIsResized) {
    const int loginHeight = fMenuCartovia->PanelLogin->height();
    // The login panel keeps its own height but takes the full width, while the menu panel fills
    // the whole window.
    fMenuCartovia->resize(600, 400);
    EXPECT_EQ(fMenuCartovia->PanelLogin->geometry(), QRect(0, 0, 600, loginHeight));
    pressLoginEndingWith(QDialog::Accepted);
    EXPECT_EQ(fMenuCartovia->PanelMenu->geometry(), QRect(0, 0, 600, 400));
}

TEST_F(MainWindow, ruleStretchesWithTheWindow) {
    fMenuCartovia->resize(600, 400);
    // right() is the last column covered, x plus width minus one, so the rule reaches the panel's
    // last column.
    EXPECT_EQ(fMenuCartovia->Shape1->geometry().right(), fMenuCartovia->PanelMenu->width() - 1);
}

TEST_F(MainWindow, ruleIsASilverLineTwoPixelsHigh) {
    const QImage rule = fMenuCartovia->Shape1->grab().toImage();
    ASSERT_EQ(rule.height(), 2);
    // Left, middle and right columns of both rows are each the silver 192, 192, 192.
    for (const int x : {0, rule.width() / 2, rule.width() - 1})
        for (const int y : {0, 1})
            EXPECT_EQ(rule.pixelColor(x, y), QColor(192, 192, 192)) << x << "," << y;
}

} // namespace
