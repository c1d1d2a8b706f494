// The error box as the operator sees it: the real modal box, read while it is up.
#include "ui/ErrorBox.h"
#include "core/Failure.h"
#include "ui/Application.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <chrono>
#include <string>
#include <thread>
#include <windows.h>
#else
#include "support/ShownText.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#endif

namespace {

// A message and the text errorBoxText must make of it, checked in one loop under the case name.
struct CutCase {
    const char* name;
    QString message;
    QString shown;
};

// count copies of line joined by newlines, with none after the last.
QString lines(int count, const QString& line) {
    QStringList all;
    for (int n = 0; n < count; ++n)
        all << line;
    return all.join('\n');
}

TEST(ErrorBoxText, keepsWhatFitsAndCutsTheRestIntoRows) {
    // One full row: exactly kBoxRowChars UTF-16 units.
    const QString row(wc::ui::kBoxRowChars, 'r');
    // One character outside the BMP, taking two UTF-16 units.
    const QString face = QStringLiteral("\U0001F600");
    // When the text is cut, an ellipsis (U+2026) follows the last kept row directly. In "lines
    // wrap at blanks" each row holds seven "error page" words, 7 × 10 letters plus 6 blanks = 76
    // units, and the blank where a row breaks is dropped. In "a character stays whole" the first
    // row has one unit left, too few for the two-unit face, so the row ends there and each later
    // row holds kBoxRowChars / 2 faces.
    const CutCase cases[] = {
        {"empty", "", ""},
        {"all the rows", lines(wc::ui::kBoxRows, row), lines(wc::ui::kBoxRows, row)},
        {"one line more", lines(wc::ui::kBoxRows + 1, "x"), lines(wc::ui::kBoxRows, "x") + QChar(0x2026)},
        {"a long line", QString(wc::ui::kBoxRowChars * wc::ui::kBoxRows + 1, 'r'),
         lines(wc::ui::kBoxRows, row) + QChar(0x2026)},
        {"empty lines count", lines(wc::ui::kBoxRows + 1, ""), lines(wc::ui::kBoxRows, "") + QChar(0x2026)},
        {"lines wrap at blanks", QString("error page ").repeated(200),
         lines(wc::ui::kBoxRows, QStringList(7, "error page").join(' ')) + QChar(0x2026)},
        {"only a word longer than a row breaks", "a " + QString(wc::ui::kBoxRowChars * wc::ui::kBoxRows, 'r'),
         "a\n" + lines(wc::ui::kBoxRows - 1, row) + QChar(0x2026)},
        {"a character stays whole",
         QString(wc::ui::kBoxRowChars - 1, 'r') + face.repeated(wc::ui::kBoxRows * wc::ui::kBoxRowChars),
         QString(wc::ui::kBoxRowChars - 1, 'r') + '\n' +
             lines(wc::ui::kBoxRows - 1, face.repeated(wc::ui::kBoxRowChars / 2)) + QChar(0x2026)},
    };
    for (const CutCase& c : cases)
        EXPECT_EQ(wc::ui::errorBoxText(c.message), c.shown) << c.name;
}

// A shop's error page as the fetch reports it, of about the given size.
QString errorPage(int lines, int lineLength) {
    // Each body line is <p>, then lineLength copies of one letter, then </p> and a newline, which
    // is 8 characters more than lineLength; the letter cycles from a to z.
    QString message = QStringLiteral("(getOrdersByCreatedAfter) EROARE! StatusCode = 404, Content = ");
    for (int n = 0; n < lines; ++n)
        message += QStringLiteral("<p>%1</p>\n").arg(QString(lineLength, QLatin1Char('a' + n % 26)));
    return message;
}

struct BigCase {
    const char* name;
    int lines;
    int lineLength;
};

// 2000 lines of 95 letters make 2000 × 103 = 206000 body characters. The last case puts 200 × 1024
// = 204800 letters on a single line, which no blank can break.
const BigCase kBigBodies[] = {{"fourHundredLines", 400, 40},
                              {"twoHundredKilobytesOfLines", 2000, 95},
                              {"twoHundredKilobytesOnOneLine", 1, 200 * 1024}};

// Texts from servers and operators that markup or mnemonics would change.
const QString kMarkedUpTexts[] = {
    QStringLiteral("Aplicatia wcartovia nu este disponibila pentru user-ul <b>ana</b>"),
    QStringLiteral("(getOrdersByCreatedAfter) EROARE! StatusCode = 401, Content = Sesiune expirata: "
                   "<a href=\"https://shop.example/login\">autentificare</a>"),
    QStringLiteral(
        "(getOrdersByCreatedAfter) EROARE! StatusCode = 404, Content = <html>\n<head><title>404 "
        "Not Found</title></head>\n<body>\n<h1>Not Found</h1><p>Shop &amp; API</p>\n</body>\n</html>\n"),
    QStringLiteral("Magazin && Co: cont &blocat"),
};

#ifndef Q_OS_WIN

using wc::test::shownText;

// What the box showed for one failure, read while it was up; the box is then closed with OK.
struct ShownBox {
    // Set only when a modal QMessageBox was found while the call was running.
    bool shown = false;
    // Milliseconds from just before the call until the zero-delay timer ran inside the box's event
    // loop.
    qint64 msToShow = 0;
    QString title;
    QString text;
    QString details;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // The box's parent widget, compared with the window that was active.
    QWidget* owner = nullptr;
};

// The zero-delay timer can fire only once an event loop runs, and the first one is the box's own
// modal loop inside wc::ui::showFailure. So the lambda reads the box while it is up, and clicking
// OK lets the call return. whileUp runs before OK, while the box is still shown.
ShownBox showFailure(const QString& message, const std::function<void(QMessageBox&)>& whileUp = {}) {
    ShownBox seen;
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(0, [&] {
        // Without a modal message box the lambda leaves at once, and shown stays false.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.shown = true;
        seen.msToShow = clock.elapsed();
        seen.title = box->windowTitle();
        // The text is read through shownText from the label that QMessageBox names
        // qt_msgbox_label.
        seen.text = shownText(*box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
        seen.details = box->detailedText();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        seen.owner = box->parentWidget();
        if (whileUp)
            whileUp(*box);
        box->button(QMessageBox::Ok)->click();
    });
    wc::ui::showFailure(std::make_exception_ptr(wc::Failure(message)));
    return seen;
}

// A widget's rectangle in screen coordinates, for comparison with the screen's geometry.
QRect globalRect(const QWidget& widget) {
    return {widget.mapToGlobal(QPoint(0, 0)), widget.size()};
}

// The whole box and its OK button lie on the screen.
void expectWithinScreen(const QMessageBox& box, const char* when) {
    // availableGeometry leaves out the parts of the screen taken by system bars, so the box must
    // fit in the rest.
    const QRect screen = box.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(box.frameGeometry()))
        << when << ": box " << box.frameGeometry().height() << " px high on a screen of " << screen.height();
    const QAbstractButton* ok = box.button(QMessageBox::Ok);
    EXPECT_TRUE(ok->isVisible()) << when;
    EXPECT_TRUE(screen.contains(globalRect(*ok))) << when;
}

// The button with ActionRole, which the test takes as the details toggle; nullptr when the box has
// none.
QAbstractButton* detailsButton(const QMessageBox& box) {
    for (QAbstractButton* button : box.buttons())
        if (box.buttonRole(button) == QMessageBox::ActionRole)
            return button;
    return nullptr;
}

class ErrorBox : public ::testing::Test {
protected:
    // The box's title comes from the application title, and the shown active window is the one
    // that must own the box. TearDown clears the title so that other tests do not see it.
    void SetUp() override {
        wc::ui::setApplicationTitle(QStringLiteral("wcartovia"));
        active.show();
        QApplication::setActiveWindow(&active);
    }
    void TearDown() override { wc::ui::setApplicationTitle(QString()); }

    QWidget active;
};

TEST_F(ErrorBox, isTheModalCriticalBoxOfTheActiveWindowWithOneOk) {
    const ShownBox box = showFailure(QStringLiteral("User, Password eronate"));
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.title, "wcartovia");
    EXPECT_EQ(box.text, "User, Password eronate.");
    EXPECT_TRUE(box.details.isEmpty());
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_EQ(box.owner, &active);
}

TEST_F(ErrorBox, showsMarkupFromServersAndOperatorsAsItStands) {
    for (const QString& text : kMarkedUpTexts) {
        const ShownBox box = showFailure(text);
        ASSERT_TRUE(box.shown);
        // withFullStop gives the expected text: markup and ampersands must appear as written, with
        // only the stop added.
        EXPECT_EQ(box.text, wc::ui::withFullStop(text)) << text.toStdString();
    }
}

TEST_F(ErrorBox, showsAMessageOfSeveralLinesWhole) {
    QStringList lines;
    for (int n = 1; n <= 12; ++n)
        lines << QStringLiteral("CONTEXT: PL/pgSQL function o_cartovia_log_ins(text,text) line %1").arg(n);
    const QString message = lines.join('\n');
    const ShownBox box = showFailure(message);
    // A twelve-line message fits whole: only the stop is added, and no details are set.
    EXPECT_EQ(box.text, message + '.');
    EXPECT_TRUE(box.details.isEmpty());
}

class BigErrorBox : public ErrorBox, public ::testing::WithParamInterface<BigCase> {};

TEST_P(BigErrorBox, staysOnTheScreenShowsQuicklyAndKeepsTheWholeText) {
    const QString message = errorPage(GetParam().lines, GetParam().lineLength);
    QString copied;
    // While the box is up, the lambda checks that it fits, then clears the clipboard so stale
    // contents cannot pass and copies with Ctrl+C. It then opens the details and checks that the
    // box still fits.
    const ShownBox box = showFailure(message, [&](QMessageBox& up) {
        expectWithinScreen(up, "shown");
        QApplication::clipboard()->clear();
        QTest::keyClick(&up, Qt::Key_C, Qt::ControlModifier);
        copied = QApplication::clipboard()->text();
        QAbstractButton* details = detailsButton(up);
        ASSERT_NE(details, nullptr);
        QElapsedTimer opening;
        opening.start();
        details->click();
        // Opening the details for a body of about 200 KB must take under two seconds.
        EXPECT_LT(opening.elapsed(), 2000);
        expectWithinScreen(up, "with the details open");
    });
    ASSERT_TRUE(box.shown);
    EXPECT_LT(box.msToShow, 2000);
    // The first row ends at the last blank before the first line grows too long.
    EXPECT_TRUE(box.text.startsWith(
        QStringLiteral("(getOrdersByCreatedAfter) EROARE! StatusCode = 404, Content =\n")));
    // The shown text is cut and ends with an ellipsis, while the details hold the whole message.
    EXPECT_TRUE(box.text.endsWith(QChar(0x2026)));
    EXPECT_EQ(box.details, message);
    EXPECT_TRUE(copied.contains(message));
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
}

INSTANTIATE_TEST_SUITE_P(Bodies, BigErrorBox, ::testing::ValuesIn(kBigBodies),
                         [](const auto& info) { return std::string(info.param.name); });

#else // the system's message box

using namespace std::chrono_literals;

// What the system's box showed for one failure, read from another thread while it was up (the
// program's own thread is inside the box); the box is then closed with OK.
struct ShownBox {
    bool shown = false;
    qint64 msToShow = 0;
    QString title;
    QString text;
    bool plainText = false; // its text control shows "&" as it stands
    // Set when the icon control shows the system's hand icon, IDI_HAND.
    bool stopIcon = false;
    // Count of visible Button controls; the tests expect exactly one, and okButton confirms it
    // carries IDOK.
    int buttons = 0;
    bool okButton = false;
    HWND owner = nullptr;
    // The frame in screen coordinates, checked against the work area.
    RECT frame{};
};

QString textOf(HWND window) {
    // One more than the text length leaves room for the terminating zero; the string is then cut
    // to the count that GetWindowTextW copied.
    std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
    text.resize(GetWindowTextW(window, text.data(), int(text.size())));
    return QString::fromStdWString(text);
}

bool hasClass(HWND window, const wchar_t* name) {
    wchar_t found[64];
    // GetClassNameW returns 0 on failure, so a failed lookup never matches; class names longer
    // than 63 characters come back truncated.
    return GetClassNameW(window, found, 64) && wcscmp(found, name) == 0;
}

// The visible dialog window of the thread: the box, once it is up.
HWND findBox(DWORD thread) {
    // #32770 is the window class of system dialog boxes. The callback keeps the first visible one
    // and returns FALSE to stop the enumeration, so found stays nullptr until the box shows.
    HWND found = nullptr;
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM into) -> BOOL {
            if (!IsWindowVisible(window) || !hasClass(window, L"#32770"))
                return TRUE;
            *reinterpret_cast<HWND*>(into) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

void readControls(HWND box, ShownBox& seen) {
    // Walks the box's direct children in order, skipping hidden ones.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        if (hasClass(child, L"Button")) {
            ++seen.buttons;
            seen.okButton = seen.okButton || GetDlgCtrlID(child) == IDOK;
        } else if (hasClass(child, L"Static") && (style & SS_TYPEMASK) == SS_ICON) {
            const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
            seen.stopIcon = icon && icon == LoadIconW(nullptr, IDI_HAND);
        } else if (hasClass(child, L"Static") && !textOf(child).isEmpty()) {
            seen.text = textOf(child);
            seen.plainText = style & SS_NOPREFIX;
        }
    }
}

// The program's thread blocks inside the system box, so a second thread polls for it: up to 1000
// tries 10 ms apart, about 10 seconds. The watcher reads the box, runs whileUp, then posts
// WM_COMMAND with IDOK, which closes the box as an OK click and lets showFailure return. join
// waits for the watcher before seen is returned, because the watcher writes into it.
ShownBox showFailure(const QString& message, const std::function<void(HWND)>& whileUp = {}) {
    ShownBox seen;
    // The id is taken here, on the thread that will own the box, for the watcher to search.
    const DWORD thread = GetCurrentThreadId();
    QElapsedTimer clock;
    clock.start();
    std::thread watcher([&] {
        HWND box = nullptr;
        for (int tries = 0; tries < 1000 && !(box = findBox(thread)); ++tries)
            std::this_thread::sleep_for(10ms);
        if (!box)
            return;
        seen.shown = true;
        seen.msToShow = clock.elapsed();
        seen.title = textOf(box);
        readControls(box, seen);
        seen.owner = GetWindow(box, GW_OWNER);
        GetWindowRect(box, &seen.frame);
        if (whileUp)
            whileUp(box);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    wc::ui::showFailure(std::make_exception_ptr(wc::Failure(message)));
    watcher.join();
    return seen;
}

// The native handle of a Qt window, for comparison with the box's owner.
HWND handleOf(QWidget& window) {
    return reinterpret_cast<HWND>(window.winId());
}

// The active window, with the focus in its second edit box, and another window of the program.
class ErrorBox : public ::testing::Test {
protected:
    // other is shown before active, and active is then activated and awaited, so the box opens
    // over active with the focus in focused; the test later checks that the focus comes back
    // there.
    void SetUp() override {
        wc::ui::setApplicationTitle(QStringLiteral("wcartovia"));
        auto* layout = new QVBoxLayout(&active);
        layout->addWidget(new QLineEdit);
        layout->addWidget(focused);
        other.show();
        active.show();
        active.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&active));
        focused->setFocus();
    }
    void TearDown() override { wc::ui::setApplicationTitle(QString()); }

    QWidget active;
    // Created with active as its parent; the layout puts it second, after another edit, so the
    // focus check can tell it apart from the first control.
    QLineEdit* focused = new QLineEdit(&active);
    QWidget other;
};

TEST_F(ErrorBox, isTheSystemsStopBoxOfTheActiveWindowWithOneOk) {
    const HWND otherWindow = handleOf(other);
    // Read in the watcher thread while the box is up; the other window must be disabled then and
    // enabled again afterwards.
    bool otherEnabledWhileUp = true;
    const ShownBox box = showFailure(QStringLiteral("User, Password eronate"),
                                     [&](HWND) { otherEnabledWhileUp = IsWindowEnabled(otherWindow); });
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.title, "wcartovia");
    EXPECT_EQ(box.text, "User, Password eronate.");
    EXPECT_TRUE(box.stopIcon);
    EXPECT_EQ(box.buttons, 1);
    EXPECT_TRUE(box.okButton);
    EXPECT_EQ(box.owner, handleOf(active));
    EXPECT_FALSE(otherEnabledWhileUp);
    EXPECT_TRUE(IsWindowEnabled(otherWindow));
    EXPECT_TRUE(IsWindowEnabled(handleOf(active)));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&active));
    EXPECT_EQ(QApplication::focusWidget(), focused);
}

TEST_F(ErrorBox, belongsToTheProgramWhenNoWindowIsActive) {
    // Hiding both windows and waiting 50 ms lets the program lose its active window before the box
    // is shown.
    active.hide();
    other.hide();
    QTest::qWait(50);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    const ShownBox box = showFailure(QStringLiteral("Eroare"));
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.text, "Eroare.");
}

TEST_F(ErrorBox, showsTextsAsTheyStand) {
    for (const QString& text : kMarkedUpTexts) {
        const ShownBox box = showFailure(text);
        ASSERT_TRUE(box.shown);
        EXPECT_EQ(box.text, wc::ui::withFullStop(text)) << text.toStdString();
        // plainText confirms that the text control has SS_NOPREFIX, so "&&" and "&blocat" from
        // kMarkedUpTexts appear as written.
        EXPECT_TRUE(box.plainText) << text.toStdString();
    }
}

class BigErrorBox : public ErrorBox, public ::testing::WithParamInterface<BigCase> {};

TEST_P(BigErrorBox, staysOnTheScreenAndShowsQuickly) {
    const QString message = errorPage(GetParam().lines, GetParam().lineLength);
    const ShownBox box = showFailure(message);
    ASSERT_TRUE(box.shown);
    EXPECT_LT(box.msToShow, 2000);
    RECT screen{};
    // SPI_GETWORKAREA gives the desktop area not covered by the taskbar; the frame must lie inside
    // it.
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0);
    EXPECT_GE(box.frame.top, screen.top);
    EXPECT_LE(box.frame.bottom, screen.bottom);
    EXPECT_GE(box.frame.left, screen.left);
    EXPECT_LE(box.frame.right, screen.right);
    // The system box receives the text already cut by errorBoxText, unlike the Qt box, which also
    // keeps the whole message in its details.
    EXPECT_EQ(box.text, wc::ui::errorBoxText(message));
}

INSTANTIATE_TEST_SUITE_P(Bodies, BigErrorBox, ::testing::ValuesIn(kBigBodies),
                         [](const auto& info) { return std::string(info.param.name); });

#endif

} // namespace
