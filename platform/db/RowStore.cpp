#include "db/RowStore.h"

#include "core/Failure.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace wc::db {
namespace {
constexpr char kNull = '\xff'; // never part of UTF-8 text
constexpr size_t kMaxBytes = std::numeric_limits<quint32>::max();
} // namespace

RowStore::RowStore(RowStore&& other) noexcept
    : bytes_(std::move(other.bytes_)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)), rowStart_(std::move(other.rowStart_)) {}

RowStore& RowStore::operator=(RowStore&& other) noexcept {
    bytes_ = std::move(other.bytes_);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    rowStart_ = std::move(other.rowStart_);
    return *this;
}

void RowStore::reserve(size_t size) {
    // realloc of a large block remaps its pages rather than copying them, and pages not yet
    // written take no memory, so growing by half again costs neither time nor room.
    void* grown = std::realloc(bytes_.get(), size ? size : 1);
    if (!grown)
        throw std::bad_alloc();
    (void)bytes_.release();
    bytes_.reset(static_cast<char*>(grown));
    capacity_ = size;
}

void RowStore::append(const PGresult* result, int row) {
    const int columns = PQnfields(result);
    size_t size = 0;
    for (int c = 0; c < columns; ++c)
        size += PQgetisnull(result, row, c) ? 1 : size_t(PQgetlength(result, row, c)) + 1;
    if (size_ + size > kMaxBytes)
        throw Failure(QStringLiteral("The result is too large to be held: over %1 bytes").arg(kMaxBytes));
    if (size_ + size > capacity_)
        reserve(std::min(kMaxBytes, std::max(size_ + size, capacity_ + capacity_ / 2 + 4096)));
    rowStart_.push_back(quint32(size_));
    char* out = bytes_.get() + size_;
    for (int c = 0; c < columns; ++c) {
        if (PQgetisnull(result, row, c)) {
            *out++ = kNull;
            continue;
        }
        const int length = PQgetlength(result, row, c);
        std::memcpy(out, PQgetvalue(result, row, c), size_t(length));
        out += length;
        *out++ = '\0';
    }
    size_ += size;
}

void RowStore::shrink() {
    if (capacity_ > size_)
        reserve(size_);
    rowStart_.shrink_to_fit();
}

const char* RowStore::value(int row, int column) const {
    const char* p = bytes_.get() + rowStart_[size_t(row)];
    for (int c = 0; c < column; ++c)
        p += *p == kNull ? 1 : std::strlen(p) + 1;
    return *p == kNull ? nullptr : p;
}

} // namespace wc::db
