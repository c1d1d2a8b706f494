/*
 * Drives Client::get into each way a request can fail and checks the HttpError it throws: its
 * kind, its curl code and its message text. Failures before the request is out (a closed port, an
 * unknown host, an unsupported scheme, TLS that is never answered or does not verify) are sending
 * errors, and an empty URL is refused as invalid. Broken replies after the request is sent are
 * receiving errors, and endless replies hit response limits. failureOf and expectTransportFailure
 * hold the shared steps, SelfSignedTlsServer supplies a real TLS peer when the openssl tool
 * exists, and the last test shows that the client recovers after a failure.
 */
#include "ClientFixture.h"

#include "http/HttpError.h"
#include "support/LoopbackPort.h"
#include "support/SocketCalls.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <curl/curl.h>

namespace wc::http::testing {
namespace {

using test::Reply;

// Tries one plain TCP connect to the loopback port and closes the socket at once. It returns true
// only if the connect succeeded, meaning something is listening.
bool accepts(quint16 port) {
    const test::Socket socket = test::openTcpSocket();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool connected = ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    test::closeSocket(socket);
    return connected;
}

// A TLS server whose certificate is signed by itself, run with the openssl tool; not running
// when the tool is missing.
class SelfSignedTlsServer {
public:
    // Any step that fails returns early and leaves the process unstarted, so running() reports
    // false and the test skips.
    SelfSignedTlsServer() {
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty() || !folder_.isValid())
            return;
        const QString key = folder_.filePath(QStringLiteral("key.pem"));
        const QString certificate = folder_.filePath(QStringLiteral("cert.pem"));
        QProcess request;
        request.setStandardOutputFile(QProcess::nullDevice());
        request.setStandardErrorFile(QProcess::nullDevice());
        request.start(openssl,
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                       "-keyout", key, "-out", certificate, "-subj", "/CN=127.0.0.1", "-days", "1"});
        if (!request.waitForFinished() || request.exitCode() != 0)
            return;
        port_ = test::freeLoopbackPort();
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(openssl,
                       {"s_server", "-quiet", "-www", "-accept", QStringLiteral("127.0.0.1:%1").arg(port_),
                        "-cert", certificate, "-key", key});
        process_.waitForStarted();
        // Polls up to 100 times at 50 ms, about 5 s in all, until the server accepts connections,
        // since s_server starts listening some time after the process starts.
        for (int attempt = 0; attempt < 100 && !accepts(port_); ++attempt)
            QThread::msleep(50);
    }
    ~SelfSignedTlsServer() {
        process_.kill();
        process_.waitForFinished();
    }
    SelfSignedTlsServer(const SelfSignedTlsServer&) = delete;
    SelfSignedTlsServer& operator=(const SelfSignedTlsServer&) = delete;

    // Checks the process state first, so the port is not probed when no server was started.
    bool running() const { return process_.state() == QProcess::Running && accepts(port_); }
    quint16 port() const { return port_; }

private:
    QTemporaryDir folder_;
    QProcess process_;
    quint16 port_ = 0;
};

// Returns the HttpError from one get. A get that succeeds throws logic_error, so the test fails
// instead of checking a default error; other exception types pass through.
HttpError failureOf(Client& client) {
    try {
        client.get(ordersRequest());
    } catch (const HttpError& error) {
        return error;
    }
    throw std::logic_error("the request did not fail");
}

// For kind Sending and code c, the message must read "REST request failed: Error sending data: (c)
// " followed by a non-blank description. Every kind other than Sending is spelled receiving.
void expectTransportFailure(const HttpError& error, HttpError::Kind kind, int code) {
    const QString stage =
        kind == HttpError::Kind::Sending ? QStringLiteral("sending") : QStringLiteral("receiving");
    EXPECT_EQ(error.kind(), kind) << error.what();
    EXPECT_EQ(error.code(), code) << error.what();
    const QRegularExpression shape(
        QStringLiteral("^REST request failed: Error %1 data: \\(%2\\) \\S.*$").arg(stage).arg(code));
    EXPECT_TRUE(shape.match(error.message()).hasMatch()) << error.what();
}

TEST(ClientFailure, failsSendingToClosedPort) {
    Client client(shortLimits());
    // freeLoopbackPort gives a port with no listener, so the connect is refused.
    client.setBaseUrl(QStringLiteral("http://127.0.0.1:%1/api").arg(test::freeLoopbackPort()));
    expectTransportFailure(failureOf(client), HttpError::Kind::Sending, CURLE_COULDNT_CONNECT);
}

TEST(ClientFailure, failsSendingToUnknownHost) {
    Client client(shortLimits());
    client.setBaseUrl(QStringLiteral("http://no-such-shop.invalid/api"));
    // Only the kind and the message prefix are checked; the curl code for a name that does not
    // resolve is left open.
    const HttpError error = failureOf(client);
    EXPECT_EQ(error.kind(), HttpError::Kind::Sending) << error.what();
    EXPECT_TRUE(error.message().startsWith(QStringLiteral("REST request failed: Error sending data: (")))
        << error.what();
}

TEST(ClientFailure, failsSendingForSchemeOtherThanHttp) {
    Client client(shortLimits());
    client.setBaseUrl(QStringLiteral("ftp://127.0.0.1/api"));
    // The ftp scheme is refused as unsupported rather than tried.
    expectTransportFailure(failureOf(client), HttpError::Kind::Sending, CURLE_UNSUPPORTED_PROTOCOL);
}

TEST(ClientFailure, refusesEmptyBaseUrlBeforeSending) {
    Client client(shortLimits());
    // A base URL of a single space leaves only the request path, so the client throws before any
    // connection is made.
    client.setBaseUrl(QStringLiteral(" "));
    const HttpError error = failureOf(client);
    EXPECT_EQ(error.kind(), HttpError::Kind::InvalidUrl);
    EXPECT_EQ(error.message(), QStringLiteral("Invalid URL: \"/orders\""));
}

TEST_F(ClientTest, failsSendingWhenSecureChannelIsNotAnswered) {
    // TLS aimed at the plain HTTP test server gets no answer to its handshake. The call ends on a
    // timeout, and the server never records a request.
    client.setBaseUrl(QStringLiteral("https://127.0.0.1:%1/api").arg(server.port()));
    expectTransportFailure(failureOf(client), HttpError::Kind::Sending, CURLE_OPERATION_TIMEDOUT);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(ClientFailure, failsSendingWhenCertificateFailsVerification) {
    const SelfSignedTlsServer shop;
    // Without openssl, or if the server did not come up, the test is skipped rather than failed.
    if (!shop.running())
        GTEST_SKIP() << "no openssl tool to run a TLS server";
    Client client(shortLimits());
    client.setBaseUrl(QStringLiteral("https://127.0.0.1:%1/api").arg(shop.port()));
    const HttpError error = failureOf(client);
    expectTransportFailure(error, HttpError::Kind::Sending, CURLE_PEER_FAILED_VERIFICATION);
    EXPECT_TRUE(error.message().contains(QStringLiteral("certificate"))) << error.what();
}

struct BrokenReplyCase {
    const char* name;
    Reply reply;
    int code;
    // Prints only the row's name, so gtest's output does not dump the Reply.
    friend void PrintTo(const BrokenReplyCase& c, std::ostream* out) { *out << c.name; }
};

class BrokenReplyTest : public ClientTest, public ::testing::WithParamInterface<BrokenReplyCase> {};

TEST_P(BrokenReplyTest, failsReceivingOnceRequestIsSent) {
    server.enqueue(GetParam().reply);
    QElapsedTimer clock;
    clock.start();
    // Every fault comes after the request has gone out, so each is a receiving error; the curl
    // code depends on how the reply breaks.
    expectTransportFailure(failureOf(client), HttpError::Kind::Receiving, GetParam().code);
    // The stall limit of one second ends a silent server, not the 30 s default.
    EXPECT_LT(clock.elapsed(), 5000);
}

// cutShort announces 100 bytes and delivers five, and notHttp sends no status line at all.
INSTANTIATE_TEST_SUITE_P(
    Replies, BrokenReplyTest,
    ::testing::Values(
        BrokenReplyCase{"silent", Reply::withFault(Reply::Fault::StallBeforeReply), CURLE_OPERATION_TIMEDOUT},
        BrokenReplyCase{"headOnly", Reply::withFault(Reply::Fault::StallAfterHead), CURLE_OPERATION_TIMEDOUT},
        BrokenReplyCase{"cutShort", Reply::rawBytes("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort"),
                        CURLE_PARTIAL_FILE},
        BrokenReplyCase{"closedAtOnce", Reply::withFault(Reply::Fault::CloseAtOnce), CURLE_GOT_NOTHING},
        BrokenReplyCase{"notHttp", Reply::rawBytes("garbage\r\n\r\n"), CURLE_UNSUPPORTED_PROTOCOL}),
    [](const auto& info) { return std::string(info.param.name); });

// Responses that keep arriving: each is cut off as a whole at a limit, long before it would end.
struct EndlessReplyCase {
    const char* name;
    Reply reply;
    HttpError::Kind kind;
    const char* message; // a pattern
    friend void PrintTo(const EndlessReplyCase& c, std::ostream* out) { *out << c.name; }
};

// 1024 * 1024 = 1,048,576 bytes, the size the messages call 1 MB.
constexpr qint64 kTestResponseBytes = 1024 * 1024;

// The stall limit stays above a byte a second; the other two are lowered.
Limits endlessReplyLimits() {
    // The 3000 ms value is the whole-response time that the byteASecond row runs into, reported as
    // 3 seconds. With the stall limit above one second, the trickle never counts as a stall.
    return {std::chrono::milliseconds(2000), std::chrono::seconds(5), kTestResponseBytes,
            std::chrono::milliseconds(3000)};
}

class EndlessReplyTest : public ::testing::TestWithParam<EndlessReplyCase> {};

TEST_P(EndlessReplyTest, isCutOffAtItsLimit) {
    test::HttpServer server;
    // Uses its own server and client rather than the ClientTest fixture, so that these lowered
    // limits apply.
    Client client(endlessReplyLimits());
    client.setBaseUrl(server.url(QStringLiteral("/api")));
    server.enqueue(GetParam().reply);
    // Queued now so the follow-up get at the end has a reply waiting.
    server.enqueue(Reply::json("{}"));
    QElapsedTimer clock;
    clock.start();

    const HttpError error = failureOf(client);

    EXPECT_EQ(error.kind(), GetParam().kind);
    // The expected text is escaped so its dots and parentheses match literally, and the captured
    // group is the byte count the message reports.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^REST request failed: %1; (\\d+) bytes had arrived$")
                               .arg(QRegularExpression::escape(GetParam().message)))
            .match(error.message());
    ASSERT_TRUE(match.hasMatch()) << error.what();
    // Cut off early: not much more than the limit had arrived, nor much later than its time.
    EXPECT_LT(match.captured(1).toLongLong(), 2 * kTestResponseBytes);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(error.isResponseLimit());
    // The cut connection is not used again.
    EXPECT_EQ(client.get(ordersRequest()).text, "{}");
}

// hugeAnnouncedLength announces 2147483648 bytes and is refused on that announced length alone.
INSTANTIATE_TEST_SUITE_P(
    Replies, EndlessReplyTest,
    ::testing::Values(
        EndlessReplyCase{"endlessChunkedBody", Reply::endlessChunks(), HttpError::Kind::ResponseTooLarge,
                         "Response larger than the limit of 1 MB"},
        EndlessReplyCase{"byteASecond", Reply::byteASecond(), HttpError::Kind::ResponseTooLong,
                         "Response not complete within the limit of 3 seconds"},
        EndlessReplyCase{"hugeAnnouncedLength", Reply::hugeAnnouncedLength(),
                         HttpError::Kind::ResponseTooLarge,
                         "Response of 2147483648 bytes announced, more than the limit of 1 MB"}),
    [](const auto& info) { return std::string(info.param.name); });

// A reply cut short of its Content-Length throws, yet the next get on the same client returns the
// second queued reply.
TEST_F(ClientTest, keepsWorkingAfterFailure) {
    server.enqueue(Reply::rawBytes("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort"));
    server.enqueue(Reply::json("{}"));
    EXPECT_THROW(client.get(ordersRequest()), HttpError);
    EXPECT_EQ(client.get(ordersRequest()).text, "{}");
}

} // namespace
} // namespace wc::http::testing
