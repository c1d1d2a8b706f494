#pragma once

// The rows of a query result held compactly; internal to the data-access layer.
#include "core/LargeMemory.h"

#include <libpq-fe.h>

#include <QtGlobal>

namespace wc::db {

// All values of a result as text, in one block: each row's cells one after another, a value
// ended by a zero byte, a NULL one byte that UTF-8 never holds. Rows are added one at a time as
// they come from the server, so a query holds its rows once and at little more than their size.
class RowStore {
public:
    RowStore() = default;
    RowStore(RowStore&& other) noexcept;
    RowStore& operator=(RowStore&& other) noexcept;

    // Adds row `row` of `result` after the rows held; fails when the values exceed 4 GiB.
    void append(const PGresult* result, int row);
    // Gives back the room kept for further rows.
    void shrink();
    // Drops every row but keeps their room for the rows added next: memory in use already
    // takes no page faults to write again.
    void clear() {
        size_ = 0;
        rows_ = 0;
    }

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    // The cell's text, or nullptr for NULL.
    const char* value(int row, int column) const;
    // Bytes held, for the benchmarks' and tests' accounting.
    size_t bytesHeld() const { return size_ + size_t(rows_) * sizeof(quint32); }

private:
    quint32* rowStart() const { return reinterpret_cast<quint32*>(rowStart_.data()); }

    GrowingBlock bytes_;
    size_t size_ = 0;
    GrowingBlock rowStart_; // where each row begins in bytes_
    int rows_ = 0;
    int columns_ = 0;
};

} // namespace wc::db
