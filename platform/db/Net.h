#pragma once

// The few socket facilities that differ between Windows and the rest.
#include <QString>

namespace wc::db::net {

// The first IPv4 address of a host name, as dotted text; throws DbError when it has none.
QString resolveIPv4(const QString& host);

enum class WaitFor { Read, Write, ReadOrWrite };
// Waits up to timeoutMs for the socket; returns true when it is ready.
bool waitSocket(int socket, WaitFor what, int timeoutMs);

// How long the system keeps resending data that the peer does not acknowledge before it
// gives the connection up. libpq sets this itself (tcp_user_timeout) where the system has
// TCP_USER_TIMEOUT; Windows has TCP_MAXRT instead, which libpq does not set.
void limitRetransmission(int socket, int seconds);

} // namespace wc::db::net
