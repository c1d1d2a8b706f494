#include "db/RowStore.h"

#include "core/Failure.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace wc::db {
namespace {
constexpr char kNull = '\xff'; // never part of UTF-8 text
}

RowStore::RowStore(const PGresult* result) {
    const int rows = PQntuples(result);
    const int columns = PQnfields(result);
    // Sized exactly beforehand: one allocation, no growth, nothing left over.
    size_t size = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            size += PQgetisnull(result, r, c) ? 1 : size_t(PQgetlength(result, r, c)) + 1;
    if (size > std::numeric_limits<quint32>::max())
        throw Failure(QStringLiteral("The result is too large to be held: %1 bytes").arg(size));
    bytes_.reset(static_cast<char*>(std::malloc(size ? size : 1)));
    if (!bytes_)
        throw std::bad_alloc();
    size_ = size;
    rowStart_.resize(size_t(rows));
    char* out = bytes_.get();
    for (int r = 0; r < rows; ++r) {
        rowStart_[size_t(r)] = quint32(out - bytes_.get());
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(result, r, c)) {
                *out++ = kNull;
                continue;
            }
            const int length = PQgetlength(result, r, c);
            std::memcpy(out, PQgetvalue(result, r, c), size_t(length));
            out += length;
            *out++ = '\0';
        }
    }
}

const char* RowStore::value(int row, int column) const {
    const char* p = bytes_.get() + rowStart_[size_t(row)];
    for (int c = 0; c < column; ++c)
        p += *p == kNull ? 1 : std::strlen(p) + 1;
    return *p == kNull ? nullptr : p;
}

} // namespace wc::db
