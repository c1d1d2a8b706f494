#pragma once

#include "memtable/MemTable.h"

namespace wc::mem {

// The two-way link between one text box and one field of a table, without the box itself:
// the box shows textChanged() and hands what the user types to writeText().
class FieldLink : public QObject {
    Q_OBJECT
public:
    FieldLink(MemTable& table, const QString& fieldName, QObject* parent = nullptr)
        : QObject(parent), table_(table), field_(table.fieldIndex(fieldName)) {
        connect(&table_, &MemTable::currentRowChanged, this, [this] { emit textChanged(text()); });
    }

    // The field of the current row as a box shows it: empty for null, no row, or a closed table.
    QString text() const { return table_.value(field_).value_or(QString()); }
    // Stores the text (the box keeps showing all of it, also when the field keeps less). On a
    // closed table nothing is stored, the box is told to show the field again, and it is false.
    bool writeText(const QString& text) {
        if (table_.isOpen())
            table_.setValue(field_, text);
        else
            emit textChanged(this->text());
        return table_.isOpen();
    }

signals:
    // The box must show this text: the table opened or closed.
    void textChanged(const QString& text);

private:
    MemTable& table_;
    const int field_;
};

} // namespace wc::mem
