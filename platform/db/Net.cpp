/*
 * Wraps the socket calls that connection code needs on both Windows and POSIX systems: IPv4 name
 * lookup, waiting for readiness with poll or WSAPoll, and the Windows retransmission limit. A
 * failed lookup is raised as a DbError of kind Connect; the other two report nothing beyond
 * waitSocket's result.
 */
#include "db/Net.h"

#include "db/DbError.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
// The Windows SDK's value, which MinGW-w64's headers do not define.
#ifndef TCP_MAXRT
#define TCP_MAXRT 5
#endif
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#endif

namespace wc::db::net {

#ifdef _WIN32
namespace {
struct WinsockInit {
    WinsockInit() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
};
} // namespace
#endif

namespace {
// Windows names the ANSI and wide forms of the text apart (gai_strerror follows UNICODE); the
// wide one needs no code page.
QString lookupError(int rc) {
#ifdef _WIN32
    return QString::fromWCharArray(gai_strerrorW(rc));
#else
    return QString::fromLocal8Bit(gai_strerror(rc));
#endif
}
} // namespace

QString resolveIPv4(const QString& host) {
#ifdef _WIN32
    // Winsock is started once, at the first lookup, before getaddrinfo needs it.
    static WinsockInit winsock;
#endif
    addrinfo hints{};
    // Asking only for AF_INET makes every returned address an IPv4 sockaddr_in, so the cast below
    // holds; only the first entry is used.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc = getaddrinfo(host.toUtf8().constData(), nullptr, &hints, &found);
    if (rc != 0 || !found)
        throw DbError(
            DbError::Kind::Connect,
            QStringLiteral("could not translate host name \"%1\" to address: %2").arg(host, lookupError(rc)));
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof text);
    // The list is freed only after the address text has been copied out of it.
    freeaddrinfo(found);
    return QString::fromLatin1(text);
}

bool waitSocket(int socket, WaitFor what, int timeoutMs) {
#ifdef _WIN32
    const SHORT read = POLLRDNORM, write = POLLWRNORM;
#else
    const short read = POLLIN, write = POLLOUT;
#endif
    // ReadOrWrite asks for both events, so either kind of readiness ends the wait.
    const auto events = what == WaitFor::Read ? read : what == WaitFor::Write ? write : read | write;
#ifdef _WIN32
    WSAPOLLFD fd{static_cast<SOCKET>(socket), static_cast<SHORT>(events), 0};
    return WSAPoll(&fd, 1, timeoutMs) > 0;
#else
    pollfd fd{socket, static_cast<short>(events), 0};
    // A timeout returns 0 and an error -1, so both read as not ready.
    return poll(&fd, 1, timeoutMs) > 0;
#endif
}

// Does nothing off Windows, where libpq's own setting covers this; on Windows TCP_MAXRT takes
// whole seconds.
void limitRetransmission([[maybe_unused]] int socket, [[maybe_unused]] int seconds) {
#ifdef _WIN32
    const DWORD value = DWORD(seconds);
    setsockopt(static_cast<SOCKET>(socket), IPPROTO_TCP, TCP_MAXRT, reinterpret_cast<const char*>(&value),
               sizeof value);
#endif
}

} // namespace wc::db::net
