/*
 * Implements the table's field lookup, its open and closed states, storing of values, and loading
 * from a storage file. Every value that enters the table, whether set or loaded, is first cut to
 * its field's size by fitted. Opening or closing emits currentRowChanged, so linked fields reread
 * their value.
 */
#include "memtable/MemTable.h"

#include "core/Failure.h"
#include "memtable/StorageReader.h"

#include <QDir>
#include <QFile>

namespace wc::mem {

namespace {

// Keeps the first `size` code units, one fewer when the cut would split a surrogate pair.
Value fitted(const Value& value, int size) {
    if (!value || value->size() <= size)
        return value;
    // For size 3 and "ab" followed by a surrogate pair (four units), unit 2 is a high surrogate,
    // so only "ab" is kept.
    return value->left(value->at(size - 1).isHighSurrogate() ? size - 1 : size);
}

} // namespace

int MemTable::fieldIndex(const QString& fieldName) const {
    for (int i = 0; i < fields_.size(); ++i) {
        if (fields_.at(i).name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw Failure(QStringLiteral("%1: Field '%2' not found").arg(name_, fieldName));
}

void MemTable::setOpen(bool open) {
    if (open_ == open)
        return;
    open_ = open;
    if (!open)
        rows_.clear();
    emit currentRowChanged(); // bound fields show the table, even an empty or a closed one
}

void MemTable::setValue(int field, const Value& value) {
    if (!open_)
        throw Failure(QStringLiteral("%1: Cannot perform this operation on a closed table").arg(name_));
    if (rows_.isEmpty())
        rows_.append(Row(fields_.size()));
    rows_.first()[field] = fitted(value, fields_.at(field).size);
}

void MemTable::loadFromFile(const QString& path) {
    // Closing first means a failed open, read or parse leaves the table closed and empty.
    close();
    QFile file(path);
    const auto failed = [&](const char* verb) {
        return Failure(QStringLiteral("Cannot %1 file \"%2\". %3")
                           .arg(QLatin1String(verb), QDir::toNativeSeparators(path), file.errorString()));
    };
    if (!file.open(QIODevice::ReadOnly))
        throw failed("open");
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw failed("read");
    StoredTable stored = readStorage(bytes, name_, fields_);
    // Loaded values are cut to field sizes just as setValue cuts them.
    for (Row& row : stored.rows) {
        for (int field = 0; field < fields_.size(); ++field)
            row[field] = fitted(row.at(field), fields_.at(field).size);
    }
    rows_ = std::move(stored.rows);
    savePoint_ = stored.savePoint;
    // Since close() cleared open_, this open() always emits, so fields show the loaded first row.
    open();
}

} // namespace wc::mem
