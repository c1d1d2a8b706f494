#include "db/RowStore.h"

#include "core/Failure.h"
#include "db/LibPq.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace wc::db {
namespace {
constexpr char kNull = '\xff'; // never part of UTF-8 text
constexpr size_t kMaxBytes = std::numeric_limits<quint32>::max();
} // namespace

RowStore::~RowStore() {
    release();
}

RowStore::RowStore(RowStore&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)), rowStart_(std::move(other.rowStart_)) {}

RowStore& RowStore::operator=(RowStore&& other) noexcept {
    if (this != &other) {
        release();
        bytes_ = std::exchange(other.bytes_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        rowStart_ = std::move(other.rowStart_);
    }
    return *this;
}

#ifdef __linux__
// The block is mapped pages of its own: growing remaps them without copying, pages not yet
// written take no memory, and freeing gives them all back at once. (Through malloc, a block
// below the allocator's mapping threshold would be copied at each growth and leave holes.)
void RowStore::reserve(size_t size) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    size = std::max(page, (size + page - 1) / page * page);
    void* grown = bytes_ ? mremap(bytes_, capacity_, size, MREMAP_MAYMOVE)
                         : mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (grown == MAP_FAILED)
        throw std::bad_alloc();
    bytes_ = static_cast<char*>(grown);
    capacity_ = size;
}

void RowStore::release() noexcept {
    if (bytes_)
        munmap(bytes_, capacity_);
}
#else
void RowStore::reserve(size_t size) {
    void* grown = std::realloc(bytes_, size ? size : 1);
    if (!grown)
        throw std::bad_alloc();
    bytes_ = static_cast<char*>(grown);
    capacity_ = size;
}

void RowStore::release() noexcept {
    std::free(bytes_);
}
#endif

void RowStore::append(const PGresult* result, int row) {
    const LibPq& pq = libpq();
    const int columns = pq.PQnfields(result);
    size_t size = 0;
    for (int c = 0; c < columns; ++c)
        size += pq.PQgetisnull(result, row, c) ? 1 : size_t(pq.PQgetlength(result, row, c)) + 1;
    if (size_ + size > kMaxBytes)
        throw Failure(QStringLiteral("The result is too large to be held: over %1 bytes").arg(kMaxBytes));
    if (size_ + size > capacity_)
        reserve(std::min(kMaxBytes, std::max(size_ + size, capacity_ + capacity_ / 2 + 4096)));
    rowStart_.push_back(quint32(size_));
    char* out = bytes_ + size_;
    for (int c = 0; c < columns; ++c) {
        if (pq.PQgetisnull(result, row, c)) {
            *out++ = kNull;
            continue;
        }
        const int length = pq.PQgetlength(result, row, c);
        std::memcpy(out, pq.PQgetvalue(result, row, c), size_t(length));
        out += length;
        *out++ = '\0';
    }
    size_ += size;
}

void RowStore::shrink() {
    if (bytes_ && capacity_ > size_)
        reserve(size_);
    rowStart_.shrink_to_fit();
}

const char* RowStore::value(int row, int column) const {
    const char* p = bytes_ + rowStart_[size_t(row)];
    for (int c = 0; c < column; ++c)
        p += *p == kNull ? 1 : std::strlen(p) + 1;
    return *p == kNull ? nullptr : p;
}

} // namespace wc::db
