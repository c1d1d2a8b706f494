#pragma once

#include "memtable/MemTable.h"

#include <QByteArray>

namespace wc::mem {

// The rows of one table of a storage file, bound to the wanted fields.
struct StoredTable {
    QList<Row> rows;
    qint64 savePoint = 0;
};

// Reads the table named `tableName`, or the first table when none has that name, and binds `fields` to
// its text columns of the same names. Names match without regard to case; absent members take defaults.
StoredTable readStorage(const QByteArray& bytes, const QString& tableName, const QList<FieldDef>& fields);

} // namespace wc::mem
