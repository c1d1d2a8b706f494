#include "db/RowStore.h"

#include "core/Failure.h"
#include "db/LibPq.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace wc::db {
namespace {
constexpr char kNull = '\xff'; // never part of UTF-8 text
constexpr size_t kMaxChunks = (size_t(std::numeric_limits<quint32>::max()) + 1) >> RowStore::kChunkBits;

// Where the text that ends at `end` (its zero byte) begins: no value holds a zero byte or the
// NULL mark, so right after the last of either before it. Searched from the end in bulk, as a
// long text (a server's error) may stand before it.
const char* textStart(const char* begin, const char* end) {
#ifdef __GLIBC__
    const void* zero = memrchr(begin, '\0', size_t(end - begin));
    const char* from = zero ? static_cast<const char*>(zero) + 1 : begin;
    const void* mark = memrchr(from, kNull, size_t(end - from));
    return mark ? static_cast<const char*>(mark) + 1 : from;
#else
    while (end > begin && end[-1] != '\0' && end[-1] != kNull)
        --end;
    return end;
#endif
}
} // namespace

void RowStore::append(const PGresult* result, int row) {
    const LibPq& pq = libpq();
    columns_ = pq.PQnfields(result);
    size_t bytes = 0;
    for (int c = 0; c < columns_; ++c)
        bytes += size_t(pq.PQgetlength(result, row, c)) + 1; // 0 for NULL as for an empty text
    char* out = room(bytes);
    for (int c = 0; c < columns_; ++c) {
        const size_t length = size_t(pq.PQgetlength(result, row, c));
        if (length == 0 && pq.PQgetisnull(result, row, c)) {
            *out++ = kNull;
            continue;
        }
        std::memcpy(out, pq.PQgetvalue(result, row, c), length + 1); // with libpq's terminating zero
        out += length + 1;
    }
}

char* RowStore::room(size_t bytes) {
    if (open_ == 0 || bytes > open_) {
        const size_t places = std::max<size_t>(1, (bytes + kChunkSize - 1) / kChunkSize);
        if (chunks_.size() + places > kMaxChunks)
            throw Failure(QStringLiteral("The result is too large to be held: over %1 bytes")
                              .arg(kMaxChunks * kChunkSize - 1));
        chunks_.emplace_back().reserve(std::max(bytes, kChunkSize));
        addRow(Place((chunks_.size() - 1) << kChunkBits));
        chunks_.resize(chunks_.size() + places - 1); // a longer row's further places, holding nothing
        open_ = kChunkSize - std::min(bytes, kChunkSize);
    } else {
        addRow(Place((chunks_.size() - 1) << kChunkBits | (kChunkSize - open_)));
        open_ -= bytes;
    }
    std::vector<char>& chunk = chunks_[placeOf(rows_ - 1) >> kChunkBits];
    const size_t at = chunk.size();
    chunk.resize(at + bytes);
    return chunk.data() + at;
}

void RowStore::addRow(Place place) {
    if (size_t(rows_) % kPieceSize == 0)
        rowStart_.emplace_back().reserve(kPieceSize);
    rowStart_.back().push_back(place);
    ++rows_;
}

void RowStore::shrink() {
    if (!chunks_.empty()) {
        chunks_.back().shrink_to_fit();
        rowStart_.back().shrink_to_fit();
    }
}

size_t RowStore::bytesHeld() const {
    size_t bytes = size_t(rows_) * sizeof(Place);
    for (const std::vector<char>& chunk : chunks_)
        bytes += chunk.size();
    return bytes;
}

const char* RowStore::rowBegin(int row) const {
    const Place place = placeOf(row);
    return chunks_[place >> kChunkBits].data() + (place & (kChunkSize - 1));
}

// The next row's beginning when it is in the same chunk, or else the end of what the chunk holds.
const char* RowStore::rowEnd(int row) const {
    const Place chunk = placeOf(row) >> kChunkBits;
    if (row + 1 < rows_ && placeOf(row + 1) >> kChunkBits == chunk)
        return rowBegin(row + 1);
    return chunks_[chunk].data() + chunks_[chunk].size();
}

// A cell is found by stepping over the cells before it, or, in the second half of the row, over
// those after it from the row's end.
const char* RowStore::value(int row, int column) const {
    const char* begin = rowBegin(row);
    const char* p = begin;
    if (column * 2 < columns_) {
        for (int c = 0; c < column; ++c)
            p += *p == kNull ? 1 : std::strlen(p) + 1;
    } else {
        p = rowEnd(row);
        for (int c = columns_; c > column; --c) {
            --p; // the cell's last byte: the NULL mark or the text's zero byte
            if (*p != kNull)
                p = textStart(begin, p);
        }
    }
    return *p == kNull ? nullptr : p;
}

} // namespace wc::db
