#include "core/Sealed.h"

namespace wc {

// Kept out of line, apart from the enciphered bytes, so that the compiler cannot work the
// plain text out while building and leave it in the executable.
QByteArray unseal(const unsigned char* sealed, const unsigned char* key, std::size_t length) {
    QByteArray plain(qsizetype(length), Qt::Uninitialized);
    for (std::size_t i = 0; i < length; ++i)
        plain[qsizetype(i)] = char(sealed[i] ^ key[i]);
    return plain;
}

} // namespace wc
