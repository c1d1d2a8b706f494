#pragma once

#include "support/Socket.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace wc::test {

// A TCP relay on 127.0.0.1 in front of a server port, standing for a NAT, firewall or VPN on
// the way. It forwards every connection both ways until told to go silent: then the
// connections it holds stay open but nothing more crosses them, as when such a box has
// dropped them without a word. Connections made afterwards are forwarded again. A silent
// connection is cut after a minute, so that a client that never gives up ends all the same.
class Relay {
public:
    explicit Relay(int targetPort);
    ~Relay();
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    int port() const { return port_; }
    void silenceOpenConnections();
    int connectionsAccepted() const { return accepted_; }

private:
    struct Link;
    void acceptLoop();
    void pump(Link& link);

    int targetPort_;
    Socket listener_ = kNoSocket;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
    std::mutex mutex_;
    std::vector<std::unique_ptr<Link>> links_;
    std::thread acceptor_;
};

} // namespace wc::test
