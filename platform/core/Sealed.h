#pragma once

#include <QByteArray>
#include <cstddef>

namespace wc {

// Bytes that the program carries enciphered, each XORed with a byte of a key carried beside
// them (the build enciphers them). This keeps a text out of sight of a look through the
// executable, not from anyone who runs it under a debugger.
QByteArray unseal(const unsigned char* sealed, const unsigned char* key, std::size_t length);

} // namespace wc
