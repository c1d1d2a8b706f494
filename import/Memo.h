#pragma once

#include <QPlainTextEdit>

namespace wc {

// The message box of the import window: lines are added at the end and show at once, scrolled
// into view.
class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);
    // Adds the line, then lets the windows repaint (pending events other than user input are
    // handled before it returns), so that progress shows while a long action goes on.
    void addLineAndRepaint(const QString& line);
    QStringList lines() const;
};

} // namespace wc
