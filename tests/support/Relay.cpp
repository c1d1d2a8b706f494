#include "support/Relay.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace wc::test {
namespace {

// How long a relay thread sleeps before it looks whether it should stop.
constexpr int kWakeMs = 20;
constexpr auto kCutSilentAfter = std::chrono::seconds(60);

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    return address;
}

// Moves what one side has sent to the other; false when that side has closed or failed.
bool forward(int from, int to) {
    char buffer[16384];
    const ssize_t got = ::recv(from, buffer, sizeof buffer, 0);
    if (got <= 0)
        return false;
    for (ssize_t sent = 0; sent < got;) {
        const ssize_t n = ::send(to, buffer + sent, size_t(got - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

} // namespace

struct Relay::Link {
    int client = -1;
    int server = -1;
    std::atomic<bool> silent{false};
    std::thread thread;

    ~Link() {
        if (thread.joinable())
            thread.join();
        ::close(client);
        ::close(server);
    }
};

Relay::Relay(int targetPort) : targetPort_(targetPort) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener_ >= 0)
            ::close(listener_);
        throw std::runtime_error("test relay: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

Relay::~Relay() {
    stopping_ = true;
    acceptor_.join();
    ::close(listener_);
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
        if (::poll(&listening, 1, kWakeMs) <= 0)
            continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0)
            continue;
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in target = loopback(targetPort_);
        if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
            ::close(client);
            if (server >= 0)
                ::close(server);
            continue;
        }
        ++accepted_;
        auto link = std::make_unique<Link>();
        link->client = client;
        link->server = server;
        Link& started = *link;
        std::lock_guard lock(mutex_);
        links_.push_back(std::move(link));
        started.thread = std::thread([this, &started] { pump(started); });
    }
}

void Relay::pump(Link& link) {
    pollfd sides[2] = {{link.client, POLLIN, 0}, {link.server, POLLIN, 0}};
    while (!stopping_ && !link.silent) {
        if (::poll(sides, 2, kWakeMs) <= 0)
            continue;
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
    ::shutdown(link.client, SHUT_RDWR);
    ::shutdown(link.server, SHUT_RDWR);
}

} // namespace wc::test
