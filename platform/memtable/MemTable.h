#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace wc::mem {

// A named Unicode-text field; stored values are cut to `size` UTF-16 code units.
struct FieldDef {
    QString name;
    int size = 0;
};

using Value = std::optional<QString>; // std::nullopt is a null value
using Row = QList<Value>;

// A small in-memory table of text fields, open or closed, whose first row is the current one. A
// value is stored the moment it is set: nothing is pending, so what is stored is what gets saved.
class MemTable : public QObject {
    Q_OBJECT
public:
    MemTable(QString name, QList<FieldDef> fields, QObject* parent = nullptr)
        : QObject(parent), name_(std::move(name)), fields_(std::move(fields)) {}

    const QString& name() const { return name_; }
    const QList<FieldDef>& fields() const { return fields_; }
    // Index of the named field (compared without regard to case); fails when there is none.
    int fieldIndex(const QString& fieldName) const;

    void open() { setOpen(true); }
    void close() { setOpen(false); } // discards every row: a closed table holds nothing
    bool isOpen() const { return open_; }

    int rowCount() const { return int(rows_.size()); }
    int currentRow() const { return rows_.isEmpty() ? -1 : 0; }
    // A field of the current row; null when there is none.
    Value value(int field) const { return rows_.isEmpty() ? std::nullopt : rows_.first().at(field); }
    Value storedValue(int row, int field) const { return rows_.at(row).at(field); }
    // Stores the value in the current row, first starting a row of nulls when there is none.
    void setValue(int field, const Value& value);

    // A counter carried from storage file to storage file; kept as read, never changed here.
    qint64 savePoint() const { return savePoint_; }

    // The JSON storage file's whole content: byte order mark, then the compact JSON text.
    QByteArray storageBytes() const;
    // Writes a sibling file and puts it in place of `path`: a failed write leaves the earlier one.
    void saveToFile(const QString& path) const;
    // Rebuilds the rows from the file's table named like this one (or its first table); leaves
    // the table open on its first row, or closed and empty when the load fails.
    void loadFromFile(const QString& path);

signals:
    // The table opened or closed: every field may show another value.
    void currentRowChanged();

private:
    void setOpen(bool open);

    QString name_;
    QList<FieldDef> fields_;
    QList<Row> rows_;
    bool open_ = false;
    qint64 savePoint_ = 0;
};

} // namespace wc::mem
