#pragma once

// The rows of a query result held compactly; internal to the data-access layer.
#include <libpq-fe.h>

#include <QtGlobal>
#include <vector>

namespace wc::db {

// All values of a result as text: each row's cells one after another, a value ended by a zero
// byte, a NULL one byte that UTF-8 never holds. Rows are added one at a time as they come from
// the server, into chunks of a fixed size that a row never spans: a row longer than a chunk has
// one of its own. Where each row starts is kept in pieces of a fixed size too. A full chunk or
// piece stays where it is, so growing copies nothing and takes no room ahead of the rows, a query
// holds its rows once and at little more than their size, and the blocks a re-read frees are of
// the sizes the next read takes.
class RowStore {
public:
    // Adds row `row` of `result` after the rows held; fails when the values exceed 4 GiB.
    void append(const PGresult* result, int row);
    // Gives back the room kept for further rows.
    void shrink();

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    // The cell's text, or nullptr for NULL.
    const char* value(int row, int column) const;
    // Bytes held, for the benchmarks' and tests' accounting.
    size_t bytesHeld() const;

    static constexpr int kChunkBits = 20;
    static constexpr size_t kChunkSize = size_t(1) << kChunkBits;
    static constexpr int kPieceBits = 16;
    static constexpr size_t kPieceSize = size_t(1) << kPieceBits; // row starts

private:
    // A row's place: its chunk above kChunkBits, where it begins in the chunk below. A row longer
    // than a chunk takes as many places as it would fill, so that places up to 4 GiB stand for as
    // many bytes.
    using Place = quint32;
    // Where the next row goes, `bytes` long; a new chunk when the last is too full.
    char* room(size_t bytes);
    Place placeOf(int row) const {
        return rowStart_[size_t(row) >> kPieceBits][size_t(row) & (kPieceSize - 1)];
    }
    void addRow(Place place);
    const char* rowBegin(int row) const;
    const char* rowEnd(int row) const;

    std::vector<std::vector<char>> chunks_; // empty where a longer row's chunk goes on
    std::vector<std::vector<Place>> rowStart_;
    size_t open_ = 0; // bytes the last chunk takes yet; none when a longer row fills it
    int rows_ = 0;
    int columns_ = 0;
};

} // namespace wc::db
