/*
 * Implements the relay. The constructor binds a listener on a system-chosen loopback port and
 * starts an accepting thread. Each accepted client gets its own connection to the target port,
 * plus a Link whose thread pumps bytes both ways. Links live in links_ under mutex_, which
 * silenceOpenConnections also takes to flag each one. Destruction sets stopping_, joins the
 * acceptor and then clears links_; each Link's destructor joins its pump and closes both sockets.
 */
#include "support/Relay.h"

#include "support/SocketCalls.h"

#include <chrono>
#include <stdexcept>

namespace wc::test {
namespace {

// How long a relay thread sleeps before it looks whether it should stop.
constexpr int kWakeMs = 20;
// Bounds how long pump's silent branch holds a link before shutting it down; stopping_ ends the
// hold sooner.
constexpr auto kCutSilentAfter = std::chrono::seconds(60);

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    return address;
}

// Moves what one side has sent to the other; false when that side has closed or failed.
bool forward(Socket from, Socket to) {
    // Each call makes one recv of up to 16 KiB. The send loop repeats because send may take only
    // part of what it is given.
    char buffer[16384];
    const long got = ::recv(from, buffer, sizeof buffer, 0);
    if (got <= 0)
        return false;
    for (long sent = 0; sent < got;) {
        const long n = ::send(to, buffer + sent, got - sent, kNoSignal);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

} // namespace

struct Relay::Link {
    Socket client = kNoSocket;
    Socket server = kNoSocket;
    std::atomic<bool> silent{false};
    std::thread thread;

    // The thread is joined before the sockets are closed, so the pump never uses a closed socket.
    ~Link() {
        if (thread.joinable())
            thread.join();
        closeSocket(client);
        closeSocket(server);
    }
};

Relay::Relay(int targetPort) : targetPort_(targetPort) {
    listener_ = openTcpSocket();
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (listener_ == kNoSocket ||
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener_ != kNoSocket)
            closeSocket(listener_);
        throw std::runtime_error("test relay: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    // The thread captures this, so listener_ and port_ are set before it starts.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

Relay::~Relay() {
    stopping_ = true;
    // The acceptor is joined first, so links_ stops growing before it is cleared.
    acceptor_.join();
    closeSocket(listener_);
    links_.clear(); // joins every pump
}

void Relay::silenceOpenConnections() {
    std::lock_guard lock(mutex_);
    for (const auto& link : links_)
        link->silent = true;
}

void Relay::acceptLoop() {
    pollfd listening{listener_, POLLIN, 0};
    while (!stopping_) {
        if (pollSockets(&listening, 1, kWakeMs) <= 0)
            continue;
        const Socket client = ::accept(listener_, nullptr, nullptr);
        if (client == kNoSocket)
            continue;
        const Socket server = openTcpSocket();
        const sockaddr_in target = loopback(targetPort_);
        if (server == kNoSocket ||
            ::connect(server, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
            closeSocket(client);
            if (server != kNoSocket)
                closeSocket(server);
            continue;
        }
        // Counts only clients whose connection to the target also succeeded.
        ++accepted_;
        auto link = std::make_unique<Link>();
        link->client = client;
        link->server = server;
        // This reference stays valid after the unique_ptr moves into links_, because the Link
        // itself stays where it is on the heap.
        Link& started = *link;
        std::lock_guard lock(mutex_);
        links_.push_back(std::move(link));
        started.thread = std::thread([this, &started] { pump(started); });
    }
}

void Relay::pump(Link& link) {
    pollfd sides[2] = {{link.client, POLLIN, 0}, {link.server, POLLIN, 0}};
    while (!stopping_ && !link.silent) {
        if (pollSockets(sides, 2, kWakeMs) <= 0)
            continue;
        // Any revents on a side, whether data, hang-up or error, leads to a recv there. A result
        // of zero or less ends the loop.
        if ((sides[0].revents && !forward(link.client, link.server)) ||
            (sides[1].revents && !forward(link.server, link.client)))
            break;
    }
    if (link.silent) {
        // Hold both ends without reading or writing.
        const auto cut = std::chrono::steady_clock::now() + kCutSilentAfter;
        while (!stopping_ && std::chrono::steady_clock::now() < cut)
            std::this_thread::sleep_for(std::chrono::milliseconds(kWakeMs));
    }
    // One side has gone (or the silence ended): the other learns it at once.
    ::shutdown(link.client, kShutBoth);
    ::shutdown(link.server, kShutBoth);
}

} // namespace wc::test
