// The remembered-login table written and read back: whatever text the fields hold (lone
// surrogate halves, control characters, quotes and backslashes), the reader gives back what the
// writer stored, a value ending at its first code unit 0 as the writer ends it.
#include "memtable/MemTable.h"
#include "memtable/StorageReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

const QList<wc::mem::FieldDef> kFields{{QStringLiteral("company"), 200}, {QStringLiteral("username"), 200}};

// The text as the writer stores it.
wc::mem::Value written(const wc::mem::Value& value) {
    if (!value)
        return value;
    const qsizetype end = value->indexOf(QChar(0));
    return end < 0 ? value : value->first(end);
}

} // namespace

// The first byte says which values are null; the rest is UTF-16 code units, the table's name and
// the two values separated by the unit 0xFFFF.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    QString units(qsizetype((size - 1) / 2), Qt::Uninitialized);
    std::memcpy(units.data(), data + 1, size_t(units.size()) * sizeof(QChar));
    const QStringList parts = units.split(QChar(0xFFFF));
    wc::mem::MemTable table(parts.value(0), kFields);
    table.open();
    for (int field = 0; field < kFields.size(); ++field) {
        const bool null = (data[0] >> field) & 1;
        table.setValue(field, null ? wc::mem::Value() : wc::mem::Value(parts.value(field + 1)));
    }
    const wc::mem::StoredTable read = wc::mem::readStorage(table.storageBytes(), table.name(), kFields);
    if (read.rows.size() != 1)
        std::abort();
    for (int field = 0; field < kFields.size(); ++field) {
        if (read.rows.first().at(field) != written(table.storedValue(0, field)))
            std::abort();
    }
    return 0;
}
