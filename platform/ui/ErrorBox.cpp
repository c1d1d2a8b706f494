#include "ui/ErrorBox.h"

#include "ui/Application.h"

#include <QApplication>
#include <QStringList>

#ifdef Q_OS_WIN
#include <QPointer>
#include <QWidget>
#include <vector>
#include <windows.h>
#else
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTextEdit>
#endif

namespace wc::ui {
namespace {

#ifdef Q_OS_WIN
HWND handleOf(QWidget* window) {
    return reinterpret_cast<HWND>(window->winId());
}

// The system's box disables only the window it belongs to; the program's other windows are
// disabled too while it is up, as they are for any modal box of the program.
class OtherWindowsDisabled {
public:
    explicit OtherWindowsDisabled(const QWidget* owner) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window == owner || !window->isVisible() || !window->internalWinId())
                continue;
            const HWND handle = handleOf(window);
            if (IsWindowEnabled(handle)) {
                EnableWindow(handle, FALSE);
                disabled_.push_back(handle);
            }
        }
    }
    ~OtherWindowsDisabled() {
        for (const HWND handle : disabled_)
            EnableWindow(handle, TRUE);
    }
    OtherWindowsDisabled(const OtherWindowsDisabled&) = delete;
    OtherWindowsDisabled& operator=(const OtherWindowsDisabled&) = delete;

private:
    std::vector<HWND> disabled_;
};
#else

// Qt's box copies its text on Ctrl+C only on Windows: here Ctrl+C that reaches the box copies
// the whole message on every platform. Inside the open details, Ctrl+C copies what is selected.
class CopyWholeMessage : public QObject {
public:
    CopyWholeMessage(QMessageBox& box, QString message) : QObject(&box), message_(std::move(message)) {
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
            QGuiApplication::clipboard()->setText(message_);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString message_;
};
#endif

// Cuts one line into rows of at most kBoxRowChars characters at the last blank that lets a row fit,
// the blank giving way to the break. Only a word longer than a row is broken, never inside a
// character. Stops once there are more rows than the box shows.
void addRows(QStringView line, QStringList& rows) {
    while (line.size() > kBoxRowChars && rows.size() <= kBoxRows) {
        qsizetype blank = kBoxRowChars;
        while (blank > 0 && line.at(blank) != u' ' && line.at(blank) != u'\t')
            --blank;
        qsizetype length = blank > 0 ? blank : kBoxRowChars;
        if (blank == 0 && line.at(length - 1).isHighSurrogate())
            --length;
        rows << line.first(length).toString();
        line = line.sliced(blank > 0 ? blank + 1 : length);
    }
    rows << line.toString();
}

} // namespace

QString errorBoxText(const QString& message) {
    QStringList rows;
    for (qsizetype start = 0; start <= message.size() && rows.size() <= kBoxRows;) {
        qsizetype end = message.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = message.size();
        addRows(QStringView(message).sliced(start, end - start), rows);
        start = end + 1;
    }
    if (rows.size() <= kBoxRows)
        return message;
    rows.resize(kBoxRows);
    return rows.join(QLatin1Char('\n')) + QChar(0x2026);
}

#ifdef Q_OS_WIN
void showErrorBox(const QString& message) {
    const QPointer<QWidget> owner = QApplication::activeWindow();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const QString text = errorBoxText(message);
    const QString& title = applicationTitle();
    {
        const OtherWindowsDisabled others(owner);
        // Without a window of its own the box belongs to the program: task-modal, it disables
        // every window of the program itself. Its text is plain text: the system's box shows no
        // markup and no mnemonics.
        MessageBoxW(owner ? handleOf(owner) : nullptr, reinterpret_cast<const wchar_t*>(text.utf16()),
                    reinterpret_cast<const wchar_t*>(title.utf16()),
                    MB_OK | MB_ICONERROR | (owner ? 0u : MB_TASKMODAL));
    }
    // Back to the window and the control that were active: the system does not always hand the
    // activation back to the owner (Wine does not), and a key pressed next belongs there.
    if (owner) {
        owner->activateWindow();
        if (focus && focus->window() == owner)
            focus->setFocus(Qt::OtherFocusReason);
    }
}
#else
void showErrorBox(const QString& message) {
    const QString shown = errorBoxText(message);
    QMessageBox box(QMessageBox::Critical, applicationTitle(), shown, QMessageBox::Ok,
                    QApplication::activeWindow());
    // Messages carry servers' and operators' texts: never rendered as markup or links.
    box.setTextFormat(Qt::PlainText);
    if (shown.size() != message.size()) {
        box.setDetailedText(message);
        // Lines as the server sent them, scrolled sideways: a body of one 200 KB line would take
        // seconds to wrap.
        if (auto* details = box.findChild<QTextEdit*>())
            details->setLineWrapMode(QTextEdit::NoWrap);
    }
    new CopyWholeMessage(box, message);
    box.exec();
}
#endif

} // namespace wc::ui
