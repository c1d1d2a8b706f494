#include "db/RowStore.h"

#include "core/Failure.h"
#include "db/LibPq.h"

#include <cstring>
#include <limits>
#include <utility>

namespace wc::db {
namespace {
constexpr char kNull = '\xff'; // never part of UTF-8 text
constexpr size_t kMaxBytes = std::numeric_limits<quint32>::max();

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

RowStore::RowStore(RowStore&& other) noexcept
    : bytes_(std::move(other.bytes_)), size_(std::exchange(other.size_, 0)),
      rowStart_(std::move(other.rowStart_)), rows_(std::exchange(other.rows_, 0)), columns_(other.columns_) {}

RowStore& RowStore::operator=(RowStore&& other) noexcept {
    bytes_ = std::move(other.bytes_);
    size_ = std::exchange(other.size_, 0);
    rowStart_ = std::move(other.rowStart_);
    rows_ = std::exchange(other.rows_, 0);
    columns_ = other.columns_;
    return *this;
}

void RowStore::append(const PGresult* result, int row) {
    const LibPq& pq = libpq();
    columns_ = pq.PQnfields(result);
    size_t size = size_;
    for (int c = 0; c < columns_; ++c) {
        const size_t length = size_t(pq.PQgetlength(result, row, c)); // 0 for NULL as for an empty text
        if (size + length + 1 > bytes_.capacity()) {
            if (size + length + 1 > kMaxBytes)
                throw Failure(
                    QStringLiteral("The result is too large to be held: over %1 bytes").arg(kMaxBytes));
            bytes_.grow(size + length + 1);
        }
        char* out = bytes_.data() + size;
        if (length == 0 && pq.PQgetisnull(result, row, c)) {
            *out = kNull;
            ++size;
            continue;
        }
        std::memcpy(out, pq.PQgetvalue(result, row, c), length + 1); // with libpq's terminating zero
        size += length + 1;
    }
    rowStart_.grow(size_t(rows_ + 1) * sizeof(quint32));
    rowStart()[rows_++] = quint32(size_);
    size_ = size;
}

void RowStore::shrink() {
    bytes_.shrinkTo(size_);
    rowStart_.shrinkTo(size_t(rows_) * sizeof(quint32));
}

// A cell is found by stepping over the cells before it, or, in the second half of the row, over
// those after it from the row's end.
const char* RowStore::value(int row, int column) const {
    const char* begin = bytes_.data() + rowStart()[row];
    const char* p = begin;
    if (column * 2 < columns_) {
        for (int c = 0; c < column; ++c)
            p += *p == kNull ? 1 : std::strlen(p) + 1;
    } else {
        p = row + 1 < rows_ ? bytes_.data() + rowStart()[row + 1] : bytes_.data() + size_;
        for (int c = columns_; c > column; --c) {
            --p; // the cell's last byte: the NULL mark or the text's zero byte
            if (*p != kNull)
                p = textStart(begin, p);
        }
    }
    return *p == kNull ? nullptr : p;
}

} // namespace wc::db
