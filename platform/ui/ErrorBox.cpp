#include "ui/ErrorBox.h"

#include "ui/Application.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStringList>
#include <QTextEdit>

#include <algorithm>

namespace wc::ui {
namespace {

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

} // namespace

QString errorBoxText(const QString& message) {
    QStringList rows;
    qsizetype start = 0;
    while (start <= message.size() && rows.size() <= kBoxRows) {
        qsizetype end = message.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = message.size();
        qsizetype length = std::min(end - start, kBoxRowChars);
        if (start + length < end && message.at(start + length - 1).isHighSurrogate())
            --length; // a character is not split between rows
        rows << message.mid(start, length);
        start = start + length == end ? end + 1 : start + length;
    }
    if (rows.size() <= kBoxRows)
        return message;
    rows.resize(kBoxRows);
    return rows.join(QLatin1Char('\n')) + QChar(0x2026);
}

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

} // namespace wc::ui
