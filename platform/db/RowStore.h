#pragma once

// The rows of a query result held compactly; internal to the data-access layer.
#include <libpq-fe.h>

#include <QtGlobal>
#include <vector>

namespace wc::db {

// All values of a result as text, in one block: each row's cells one after another, a value
// ended by a zero byte, a NULL one byte that UTF-8 never holds. Rows are added one at a time as
// they come from the server, so a query holds its rows once and at little more than their size.
class RowStore {
public:
    RowStore() = default;
    ~RowStore();
    RowStore(RowStore&& other) noexcept;
    RowStore& operator=(RowStore&& other) noexcept;

    // Adds row `row` of `result` after the rows held; fails when the values exceed 4 GiB.
    void append(const PGresult* result, int row);
    // Gives back the room kept for further rows.
    void shrink();

    int rows() const { return int(rowStart_.size()); }
    // The cell's text, or nullptr for NULL.
    const char* value(int row, int column) const;
    // Bytes held, for the benchmarks' and tests' accounting.
    size_t bytesHeld() const { return size_ + rowStart_.capacity() * sizeof(quint32); }

private:
    // Makes the block `size` bytes long, keeping what it holds.
    void reserve(size_t size);
    void release() noexcept;

    char* bytes_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
    std::vector<quint32> rowStart_;
};

} // namespace wc::db
