#include "support/LoopbackPort.h"

#include "support/SocketCalls.h"

#include <stdexcept>

namespace wc::test {

quint16 freeLoopbackPort() {
    const Socket s = openTcpSocket();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = s != kNoSocket &&
                       ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    if (s != kNoSocket)
        closeSocket(s);
    if (!bound)
        throw std::runtime_error("no free port on 127.0.0.1");
    // sin_port is in network byte order, so ntohs turns it into the host's number.
    return ntohs(address.sin_port);
}

} // namespace wc::test
