#pragma once

#include <cstdint>

namespace wc::test {

// A TCP socket of the test servers and relays: a Winsock SOCKET on Windows, a descriptor
// elsewhere. Declared without the system's headers, which on Windows bring windows.h along.
#ifdef _WIN32
using Socket = std::uintptr_t;
inline constexpr Socket kNoSocket = ~Socket(0);
#else
using Socket = int;
inline constexpr Socket kNoSocket = -1;
#endif

} // namespace wc::test
