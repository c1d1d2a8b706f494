/*
 * Runs a small HTTP/1.1 server on a loopback port for tests. The acceptor thread starts one thread
 * per connection. Each connection thread reads requests in turn, records them in received_, and
 * answers with the next queued Reply or else the handler's. A Reply can also misbehave on purpose:
 * send raw bytes, close, stall, or trickle its body. mutex_ guards the queue, the record and the
 * thread list, while the handler runs under its own mutex, one call at a time.
 */
#include "support/http/HttpServer.h"

#include "support/SocketCalls.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace wc::test {
namespace {

// How long a server thread sleeps before it looks whether the server is stopping.
constexpr int kWakeMs = 20;

bool sameName(QByteArrayView a, QByteArrayView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

const HttpField* findField(const QList<HttpField>& fields, QByteArrayView name) {
    for (const HttpField& field : fields) {
        if (sameName(field.name, name))
            return &field;
    }
    return nullptr;
}

// Loops because send may accept only part of the data. A failed or zero send returns false and
// leaves the rest unsent.
bool sendAll(Socket socket, QByteArrayView data) {
    while (!data.isEmpty()) {
        const auto sent = ::send(socket, data.data(), int(data.size()), kNoSignal);
        if (sent <= 0)
            return false;
        data = data.sliced(sent);
    }
    return true;
}

// Content-Length is added from the body only when the reply sets neither it nor Transfer-Encoding.
// For example, a 5-byte body gets Content-Length: 5.
QByteArray head(const Reply& reply) {
    QByteArray text = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reply.reason + "\r\n";
    for (const HttpField& field : reply.headers)
        text += field.name + ": " + field.value + "\r\n";
    if (!findField(reply.headers, "Content-Length") && !findField(reply.headers, "Transfer-Encoding"))
        text += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    if (reply.close)
        text += "Connection: close\r\n";
    return text + "\r\n";
}

// Any version closes on Connection: close, and HTTP/1.0 closes unless keep-alive is asked for. The
// value must match whole, so for HTTP/1.0 a list such as keep-alive, Upgrade still closes.
bool wantsClose(const ReceivedRequest& request) {
    const QByteArray connection = request.header("Connection").toLower();
    return connection == "close" || (request.version == "HTTP/1.0" && connection != "keep-alive");
}

// Lines are split on LF, and a trailing CR is dropped from each header line. The request line must
// have exactly three space-separated parts; otherwise the connection is dropped. Header lines
// without a colon, or starting with one, are skipped. Repeated names are kept, and lookups find
// the first.
bool parseHead(QByteArrayView text, ReceivedRequest& request) {
    const QList<QByteArray> lines = text.toByteArray().split('\n');
    const QList<QByteArray> requestLine = lines.front().trimmed().split(' ');
    if (requestLine.size() != 3)
        return false;
    request.method = requestLine[0];
    request.target = requestLine[1];
    request.version = requestLine[2];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].chopped(lines[i].endsWith('\r') ? 1 : 0);
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append(HttpField{line.first(colon), line.sliced(colon + 1).trimmed()});
    }
    return true;
}

// Closes the connection's socket on every return path out of serve.
class SocketCloser {
public:
    explicit SocketCloser(Socket socket) : socket_(socket) {}
    ~SocketCloser() { closeSocket(socket_); }
    SocketCloser(const SocketCloser&) = delete;
    SocketCloser& operator=(const SocketCloser&) = delete;

private:
    Socket socket_;
};

} // namespace

QByteArray ReceivedRequest::header(QByteArrayView name) const {
    const HttpField* field = findField(headers, name);
    return field ? field->value : QByteArray();
}

bool ReceivedRequest::hasHeader(QByteArrayView name) const {
    return findField(headers, name) != nullptr;
}

Reply Reply::json(QByteArray body) {
    Reply reply;
    reply.headers.append(HttpField{"Content-Type", "application/json; charset=utf-8"});
    reply.body = std::move(body);
    return reply;
}

Reply Reply::withStatus(int status, QByteArray reason, QByteArray body) {
    Reply reply;
    reply.status = status;
    reply.reason = std::move(reason);
    reply.headers.append(HttpField{"Content-Type", "text/plain; charset=utf-8"});
    reply.body = std::move(body);
    return reply;
}

Reply Reply::redirect(int status, QByteArray location) {
    Reply reply;
    reply.status = status;
    reply.reason = "Redirect";
    reply.headers.append(HttpField{"Location", std::move(location)});
    return reply;
}

Reply Reply::rawBytes(QByteArray bytes) {
    Reply reply;
    reply.raw = std::move(bytes);
    return reply;
}

Reply Reply::withFault(Fault fault) {
    Reply reply;
    reply.fault = fault;
    reply.body = "never sent";
    return reply;
}

Reply Reply::dripping(Drip drip) {
    Reply reply;
    reply.drip = std::move(drip);
    return reply;
}

// Each chunk is 64 KiB of spaces framed with the hex size 10000, sent every 5 ms. No final
// zero-size chunk is ever sent, so the body does not end on its own.
Reply Reply::endlessChunks() {
    constexpr int kChunk = 64 * 1024;
    const QByteArray chunk = QByteArray::number(kChunk, 16) + "\r\n" + QByteArray(kChunk, ' ') + "\r\n";
    return dripping({chunk, std::chrono::milliseconds(5)})
        .with("Content-Type", "application/json")
        .with("Transfer-Encoding", "chunked");
}

Reply Reply::byteASecond() {
    return dripping({" ", std::chrono::milliseconds(1000)})
        .with("Content-Type", "application/json")
        .with("Content-Length", "1000");
}

// Announces 2147483648 bytes, one more than the largest 32-bit signed int, while sending 64 KiB
// pieces every 5 ms.
Reply Reply::hugeAnnouncedLength() {
    return dripping({QByteArray(64 * 1024, ' '), std::chrono::milliseconds(5)})
        .with("Content-Type", "application/json")
        .with("Content-Length", "2147483648");
}

// Rvalue-qualified, so it chains on a temporary factory result and moves it rather than copying
// it.
Reply Reply::with(QByteArray name, QByteArray value) && {
    headers.append(HttpField{std::move(name), std::move(value)});
    return std::move(*this);
}

HttpServer::HttpServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = openTcpSocket();
    if (listener_ == kNoSocket)
        throw std::runtime_error("test HTTP server: no socket");
    setIntOption(listener_, SOL_SOCKET, SO_REUSEADDR, 1);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        closeSocket(listener_);
        throw std::runtime_error("test HTTP server: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread(&HttpServer::acceptLoop, this);
}

// The acceptor is joined first, so connections_ no longer grows while it is walked.
HttpServer::~HttpServer() {
    stopping_ = true;
    acceptor_.join();
    for (std::thread& connection : connections_)
        connection.join();
    closeSocket(listener_);
}

QString HttpServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port_) + path;
}

void HttpServer::enqueue(Reply reply) {
    const std::lock_guard lock(mutex_);
    queued_.push_back(std::move(reply));
}

QList<ReceivedRequest> HttpServer::requests() const {
    const std::lock_guard lock(mutex_);
    return received_;
}

int HttpServer::connectionsAccepted() const {
    const std::lock_guard lock(mutex_);
    return int(connections_.size());
}

void HttpServer::acceptLoop() {
    pollfd listening{listener_, POLLIN, 0};
    while (!stopping_) {
        if (pollSockets(&listening, 1, kWakeMs) <= 0)
            continue;
        const Socket socket = ::accept(listener_, nullptr, nullptr);
        if (socket == kNoSocket)
            continue;
        // Small writes such as a head or a single drip byte leave at once instead of being held
        // back by Nagle's algorithm.
        setIntOption(socket, IPPROTO_TCP, TCP_NODELAY, 1);
        const std::lock_guard lock(mutex_);
        connections_.emplace_back(&HttpServer::serve, this, socket);
    }
}

// The order of the checks decides the behaviour. Raw bytes replace the whole reply, CloseAtOnce
// and StallBeforeReply send nothing, and StallAfterHead sends only the head. A drip follows the
// body and always ends the connection.
void HttpServer::serve(Socket socket) {
    const SocketCloser closer(socket);
    QByteArray buffer;
    for (;;) {
        ReceivedRequest request;
        if (!readRequest(socket, buffer, request))
            return;
        {
            const std::lock_guard lock(mutex_);
            received_.append(request);
        }
        const Reply reply = replyTo(request);
        if (!reply.raw.isEmpty()) {
            sendAll(socket, reply.raw);
            return;
        }
        if (reply.fault == Reply::Fault::CloseAtOnce)
            return;
        if (reply.fault == Reply::Fault::StallBeforeReply) {
            waitUntilClosed(socket);
            return;
        }
        const bool sent = sendAll(socket, head(reply));
        if (reply.fault == Reply::Fault::StallAfterHead) {
            waitUntilClosed(socket);
            return;
        }
        if (!sent || !sendAll(socket, reply.body))
            return;
        if (!reply.drip.bytes.isEmpty()) {
            sendDrip(socket, reply.drip);
            return;
        }
        if (reply.close || wantsClose(request))
            return;
    }
}

// Queued replies are used first, in order, one per request across all connections. Only an empty
// queue falls through to the handler, or to a 404 when there is none. handlerMutex_ is taken after
// mutex_ is released, so a slow handler does not block recording or queueing.
Reply HttpServer::replyTo(const ReceivedRequest& request) {
    {
        const std::lock_guard lock(mutex_);
        if (!queued_.empty()) {
            Reply reply = std::move(queued_.front());
            queued_.pop_front();
            return reply;
        }
    }
    if (!handler_)
        return Reply::withStatus(404, "Not Found");
    const std::lock_guard lock(handlerMutex_);
    return handler_(request);
}

// The buffer may already hold the start of the next request, and only this request's bytes are
// removed, so pipelined requests are served in turn. A missing Content-Length means no body. For
// example, with the head ending at 40 and a length of 5, the body is bytes 44 to 48 and 49 bytes
// are removed.
bool HttpServer::readRequest(Socket socket, QByteArray& buffer, ReceivedRequest& request) const {
    qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    while (headEnd < 0) {
        if (!receiveMore(socket, buffer))
            return false;
        headEnd = buffer.indexOf("\r\n\r\n");
    }
    if (!parseHead(QByteArrayView(buffer).first(headEnd), request))
        return false;
    const qsizetype bodyLength = request.header("Content-Length").toLongLong();
    const qsizetype bodyStart = headEnd + 4;
    while (buffer.size() < bodyStart + bodyLength) {
        if (!receiveMore(socket, buffer))
            return false;
    }
    request.body = buffer.sliced(bodyStart, bodyLength);
    buffer.remove(0, bodyStart + bodyLength);
    return true;
}

// Returns true after one recv that got data. Returns false when the peer closed, recv failed, or
// the server is stopping, which the 20 ms polls let it notice.
bool HttpServer::receiveMore(Socket socket, QByteArray& buffer) const {
    pollfd readable{socket, POLLIN, 0};
    while (!stopping_) {
        if (pollSockets(&readable, 1, kWakeMs) <= 0)
            continue;
        char chunk[16384];
        const auto received = ::recv(socket, chunk, sizeof chunk, 0);
        if (received <= 0)
            return false;
        buffer.append(chunk, received);
        return true;
    }
    return false;
}

// Resends the bytes after each pause until lasting has passed, a send fails, or the server stops.
// Sleeping in steps of at most 20 ms lets it see stopping_ promptly.
void HttpServer::sendDrip(Socket socket, const Reply::Drip& drip) const {
    const auto end = std::chrono::steady_clock::now() + drip.lasting;
    while (!stopping_ && std::chrono::steady_clock::now() < end && sendAll(socket, drip.bytes)) {
        const auto next = std::chrono::steady_clock::now() + drip.pause;
        while (!stopping_ && std::chrono::steady_clock::now() < next)
            std::this_thread::sleep_for(std::min(std::chrono::milliseconds(kWakeMs), drip.pause));
    }
}

// Reads and discards input until the client closes or the server stops, so a stalled reply holds
// the connection open without answering.
void HttpServer::waitUntilClosed(Socket socket) const {
    QByteArray ignored;
    while (receiveMore(socket, ignored))
        ignored.clear();
}

} // namespace wc::test
