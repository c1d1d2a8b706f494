#pragma once

// The system's socket calls as the test servers and relays use them: Winsock on Windows,
// POSIX sockets elsewhere, with the few differences in spelling made one here.
#include "support/Socket.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <winsock2.h>
#include <ws2tcpip.h>

#include <mutex>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace wc::test {

#ifdef _WIN32
// Winsock raises no signal when the peer has gone.
inline constexpr int kNoSignal = 0;
inline constexpr int kShutBoth = SD_BOTH;

inline Socket openTcpSocket() {
    // A process starts Winsock before its first socket; nothing else in a test does it for us.
    static std::once_flag started;
    std::call_once(started, [] {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    });
    return ::socket(AF_INET, SOCK_STREAM, 0);
}
inline void closeSocket(Socket socket) {
    ::closesocket(socket);
}
inline int pollSockets(pollfd* entries, unsigned count, int timeoutMs) {
    return ::WSAPoll(entries, count, timeoutMs);
}
#else
inline constexpr int kNoSignal = MSG_NOSIGNAL;
inline constexpr int kShutBoth = SHUT_RDWR;

inline Socket openTcpSocket() {
    return ::socket(AF_INET, SOCK_STREAM, 0);
}
inline void closeSocket(Socket socket) {
    ::close(socket);
}
inline int pollSockets(pollfd* entries, unsigned count, int timeoutMs) {
    return ::poll(entries, count, timeoutMs);
}
#endif

// A socket option that is an int (Winsock takes its address as char*).
inline void setIntOption(Socket socket, int level, int name, int value) {
    ::setsockopt(socket, level, name, reinterpret_cast<const char*>(&value), sizeof value);
}

} // namespace wc::test
