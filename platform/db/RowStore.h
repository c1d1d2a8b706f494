#pragma once

// The rows of a query result held compactly; internal to the data-access layer.
#include <libpq-fe.h>

#include <QtGlobal>
#include <vector>

namespace wc::db {

// All values of a result as text: each row's cells one after another, a value ended by a zero
// byte, a NULL one byte that UTF-8 never holds. Rows are added one at a time as they come from
// the server, into chunks of a fixed size that a row never spans: a row longer than a chunk has
// one of its own. A full chunk stays where it is, so growing copies no row and takes no room
// ahead of the rows, and a query holds its rows once and at little more than their size.
class RowStore {
public:
    // Adds row `row` of `result` after the rows held; fails when the values exceed 4 GiB.
    void append(const PGresult* result, int row);
    // Gives back the room kept for further rows.
    void shrink();

    int rows() const { return int(rowStart_.size()); }
    int columns() const { return columns_; }
    // The cell's text, or nullptr for NULL.
    const char* value(int row, int column) const;
    // Bytes held, for the benchmarks' and tests' accounting.
    size_t bytesHeld() const;

    static constexpr int kChunkBits = 20;
    static constexpr size_t kChunkSize = size_t(1) << kChunkBits;

private:
    // A row's place: its chunk above kChunkBits, where it begins in the chunk below. A row longer
    // than a chunk takes as many places as it would fill, so that places up to 4 GiB stand for as
    // many bytes.
    using Place = quint32;
    // Where the next row goes, `bytes` long; a new chunk when the last is too full.
    char* room(size_t bytes);
    const char* rowBegin(int row) const;
    const char* rowEnd(int row) const;

    std::vector<std::vector<char>> chunks_; // empty where a longer row's chunk goes on
    std::vector<Place> rowStart_;
    int columns_ = 0;
};

} // namespace wc::db
