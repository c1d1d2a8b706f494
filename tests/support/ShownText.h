#pragma once

#include <QLabel>
#include <QTextDocument>

namespace wc::test {

// What a label puts on the screen: its text as it stands when the label takes it as plain
// text, else what rendering the markup leaves of it.
inline QString shownText(const QLabel& label) {
    const Qt::TextFormat format = label.textFormat();
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(label.text())))
        return label.text();
    QTextDocument document;
    if (format == Qt::MarkdownText)
        document.setMarkdown(label.text());
    else
        document.setHtml(label.text());
    return document.toPlainText();
}

} // namespace wc::test
