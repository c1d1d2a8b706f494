// The error box as the operator sees it: the real modal box, read while it is up.
#include "app/u_Application.h"
#include "core/Failure.h"
#include "support/ShownText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using wc::test::shownText;

// What the box showed for one failure, read while it was up; the box is then closed with OK.
struct ShownBox {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QWidget* owner = nullptr;
};

ShownBox showFailure(const QString& message) {
    ShownBox seen;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.text = shownText(*box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.owner = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    app::showFailure(std::make_exception_ptr(wc::Failure(message)));
    return seen;
}

class ErrorBox : public ::testing::Test {
protected:
    void SetUp() override {
        app::setApplicationTitle(QStringLiteral("wcartovia"));
        active.show();
        QApplication::setActiveWindow(&active);
    }
    void TearDown() override { app::setApplicationTitle(QString()); }

    QWidget active;
};

TEST_F(ErrorBox, isTheModalCriticalBoxOfTheActiveWindowWithOneOk) {
    const ShownBox box = showFailure(QStringLiteral("User, Password eronate"));
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.title, "wcartovia");
    EXPECT_EQ(box.text, "User, Password eronate.");
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_EQ(box.owner, &active);
}

TEST_F(ErrorBox, showsMarkupFromServersAndOperatorsAsItStands) {
    const QString texts[] = {
        QStringLiteral("Aplicatia wcartovia nu este disponibila pentru user-ul <b>ana</b>"),
        QStringLiteral("(getOrdersByCreatedAfter) EROARE! StatusCode = 401, Content = Sesiune expirata: "
                       "<a href=\"https://shop.example/login\">autentificare</a>"),
        QStringLiteral(
            "(getOrdersByCreatedAfter) EROARE! StatusCode = 404, Content = <html>\n<head><title>404 "
            "Not Found</title></head>\n<body>\n<h1>Not Found</h1><p>Shop &amp; API</p>\n</body>\n</html>\n"),
    };
    for (const QString& text : texts) {
        const ShownBox box = showFailure(text);
        ASSERT_TRUE(box.shown);
        EXPECT_EQ(box.text, app::withFullStop(text)) << text.toStdString();
    }
}

} // namespace
