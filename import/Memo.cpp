#include "import/Memo.h"

#include "core/Idle.h"

#include <QScrollBar>

namespace wc {

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true); // Tab moves on to the next control instead of typing a tab
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TMemo::addLineAndRepaint(const QString& line) {
    appendPlainText(line);
    // The newest line shows also when the operator had scrolled up to read older ones.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    wc::idle();
}

QStringList TMemo::lines() const {
    const QString text = toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

} // namespace wc
