#pragma once

#include <QPlainTextEdit>

// The message box of the import window: lines are added at the end and show at once, scrolled
// into view.
class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);
    void addLine(const QString& line);
    QStringList lines() const;
};
