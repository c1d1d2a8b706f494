#pragma once

#include <QByteArray>

namespace wc {

// The database account's password, deciphered from the copy that the build enciphered.
// Connections ask for it each time they open, so that the plain text lives only that long.
QByteArray dbPassword();

} // namespace wc
