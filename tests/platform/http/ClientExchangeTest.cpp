/*
 * Runs Client::get against the fixture's local test server and checks both directions of one
 * exchange: the exact request line and headers that leave the client, and how the reply's status
 * line, headers, body and decoded text land in the Response value. Further tests cover interim 100
 * responses, chunked bodies, cookies carried from one request to the next, reuse of one
 * connection, and the idle hook the client calls while it waits. Replies are queued on the server
 * before each get that needs them.
 */
#include "ClientFixture.h"

#include "core/Idle.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <atomic>

namespace wc::http::testing {
namespace {

using test::Reply;

// Lowercases and sorts the header names so the check ignores case and order, but a repeated header
// still appears twice.
QList<QByteArray> sortedNames(const QList<test::HttpField>& fields) {
    QList<QByteArray> names;
    for (const auto& field : fields)
        names.append(field.name.toLower());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(ClientTest, sendsRequestExactlyAsBuilt) {
    server.enqueue(Reply::json("{}"));
    client.get(ordersRequest());

    // Exactly one request may reach the server; any extra request would show as a second entry.
    ASSERT_EQ(server.requests().size(), 1);
    const test::ReceivedRequest sent = server.requests().front();
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.target, kOrdersTarget);
    EXPECT_EQ(sent.version, "HTTP/1.1");
    EXPECT_EQ(sent.header("Authorization"), "Basic dXNlcjpwYXNz");
    EXPECT_EQ(sent.header("Accept"), "application/json, text/plain; q=0.9, text/html;q=0.8,");
    EXPECT_EQ(sent.header("Accept-Charset"), "utf-8, *;q=0.8");
    EXPECT_EQ(sent.header("User-Agent"), Client::kUserAgent);
    EXPECT_EQ(sent.header("Host"), QByteArray("127.0.0.1:") + QByteArray::number(server.port()));
    // Nothing else: no Accept-Encoding, Expect, Content-Type, body or second Accept.
    EXPECT_EQ(sortedNames(sent.headers),
              (QList<QByteArray>{"accept", "accept-charset", "authorization", "host", "user-agent"}));
    EXPECT_TRUE(sent.body.isEmpty());
}

TEST_F(ClientTest, sendsEmptyHeaderValueAsEmpty) {
    server.enqueue(Reply::json("{}"));
    // An empty string passed in must give an Authorization header that is present with an empty
    // value, not one that is left out.
    client.get(ordersRequest(""));

    const test::ReceivedRequest sent = server.requests().front();
    EXPECT_TRUE(sent.hasHeader("Authorization"));
    EXPECT_EQ(sent.header("Authorization"), "");
}

TEST_F(ClientTest, returnsFinalResponseAsValue) {
    server.enqueue(Reply::json(R"({"data":[]})").with("X-Shop", "  spaced  value "));
    const Response response = client.get(ordersRequest());

    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.protocolVersion, "HTTP/1.1");
    EXPECT_EQ(response.reasonPhrase, "OK");
    EXPECT_EQ(response.body, R"({"data":[]})");
    EXPECT_EQ(response.text, R"({"data":[]})");
    EXPECT_EQ(response.contentType(), "application/json; charset=utf-8");
    // Header lookup ignores case, and the value loses its outer spaces while the two inner ones
    // stay.
    EXPECT_EQ(response.header("x-shop"), "spaced  value");
}

struct StatusCase {
    const char* statusLine;
    int code;
    const char* version;
    const char* reason;
    // The text that statusLine() rebuilds from the version, the code and the reason.
    const char* shown;
};

class StatusLineTest : public ClientTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusLineTest, keepsProtocolCodeAndReasonPhrase) {
    // Content-Length 4 matches the four-byte body, and Connection: close ends the reply, so only
    // the status line varies between rows.
    server.enqueue(Reply::rawBytes(QByteArray(GetParam().statusLine) +
                                   "\r\nContent-Length: 4\r\nConnection: close\r\n\r\nbody"));
    const Response response = client.get(ordersRequest());

    EXPECT_EQ(response.statusCode, GetParam().code);
    EXPECT_EQ(response.protocolVersion, GetParam().version);
    EXPECT_EQ(response.reasonPhrase, GetParam().reason);
    EXPECT_EQ(response.statusLine(), GetParam().shown);
    EXPECT_EQ(response.text, "body");
}

// The last row has no reason phrase: reasonPhrase is empty, and statusLine() still puts a space
// after the code, giving "HTTP/1.1 502 ".
INSTANTIATE_TEST_SUITE_P(
    Lines, StatusLineTest,
    ::testing::Values(StatusCase{"HTTP/1.1 503 Service Unavailable", 503, "HTTP/1.1", "Service Unavailable",
                                 "HTTP/1.1 503 Service Unavailable"},
                      StatusCase{"HTTP/1.1 599 Shop asleep, try later", 599, "HTTP/1.1",
                                 "Shop asleep, try later", "HTTP/1.1 599 Shop asleep, try later"},
                      StatusCase{"HTTP/1.0 500 Internal Server Error", 500, "HTTP/1.0",
                                 "Internal Server Error", "HTTP/1.0 500 Internal Server Error"},
                      StatusCase{"HTTP/1.1 404 Not Found", 404, "HTTP/1.1", "Not Found",
                                 "HTTP/1.1 404 Not Found"},
                      StatusCase{"HTTP/1.1 502", 502, "HTTP/1.1", "", "HTTP/1.1 502 "}));

TEST_F(ClientTest, keepsOnlyLastResponseHeadAfterInterimResponse) {
    // The 100 Continue head arrives first on the same connection, and its X-Interim header must
    // not leak into the 201 response that follows.
    server.enqueue(Reply::rawBytes("HTTP/1.1 100 Continue\r\nX-Interim: yes\r\n\r\n"
                                   "HTTP/1.1 201 Created\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"));
    const Response response = client.get(ordersRequest());

    EXPECT_EQ(response.statusLine(), "HTTP/1.1 201 Created");
    EXPECT_TRUE(response.header("X-Interim").isEmpty());
}

TEST_F(ClientTest, readsChunkedBody) {
    server.enqueue(Reply::rawBytes("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                   "Transfer-Encoding: chunked\r\n\r\n4\r\n{\"a\"\r\n3\r\n:1}\r\n0\r\n\r\n"));
    EXPECT_EQ(client.get(ordersRequest()).text, R"({"a":1})");
}

TEST_F(ClientTest, decodesBodyByResponseCharsetAndKeepsRawBytes) {
    const struct {
        QByteArray contentType;
        QByteArray body;
        QString text;
    } cases[] = {
        {"text/plain; charset=iso-8859-1", "caf\xe9", QStringLiteral("caf\u00e9")},
        {"application/json; charset=x-unknown", "\xc8\x98", QStringLiteral("\u0218")},
        {"", "\xc8\x98", QStringLiteral("\u0218")},
        {"application/octet-stream", "{}", QString()},
    };
    // Each row runs its own request on the same client. body always keeps the raw bytes, while
    // text follows the charset: UTF-8 when the charset is unknown or missing, and null for
    // octet-stream.
    for (const auto& c : cases) {
        Reply reply;
        reply.body = c.body;
        // With no Content-Type the reply carries no such header at all, rather than an empty one.
        if (!c.contentType.isEmpty())
            reply.headers = {{"Content-Type", c.contentType}};
        server.enqueue(reply);
        const Response response = client.get(ordersRequest());
        EXPECT_EQ(response.text, c.text) << c.contentType.constData();
        EXPECT_EQ(response.body, c.body) << c.contentType.constData();
    }
}

TEST_F(ClientTest, sendsCookieSetByOneRequestOnLaterRequestsToSameHost) {
    test::HttpServer otherShop([](const test::ReceivedRequest&) { return Reply::json("{}"); });
    server.enqueue(Reply::json("{}").with("Set-Cookie", "session=abc123; Path=/"));
    server.enqueue(Reply::json("{}"));

    client.get(ordersRequest());
    client.get(ordersRequest());
    // Moving the base URL to the second server, which differs in port and path, keeps the stored
    // cookie.
    client.setBaseUrl(otherShop.url(QStringLiteral("/other/api/")));
    client.get(ordersRequest());

    // The first request goes out before any Set-Cookie has been seen, and the cookie's Path
    // attribute is not echoed back.
    EXPECT_FALSE(server.requests()[0].hasHeader("Cookie"));
    EXPECT_EQ(server.requests()[1].header("Cookie"), "session=abc123");
    EXPECT_EQ(otherShop.requests()[0].header("Cookie"), "session=abc123");
}

TEST_F(ClientTest, keepsConnectionOpenAcrossRequests) {
    for (int page = 0; page < 3; ++page) {
        server.enqueue(Reply::json("{}"));
        client.get(ordersRequest());
    }
    // Three requests over one accepted connection show that the client keeps the connection alive
    // instead of reconnecting.
    EXPECT_EQ(server.connectionsAccepted(), 1);
}

// A server that answers only once the client has called the idle hook a few times while it
// waits; one that is never called gets its answer after the client has given up.
class SlowServerTest : public ClientTest {
protected:
    // The handler holds the reply until the hook has run three times. It gives up waiting after
    // 3000 ms, so a hook that never runs still lets the request finish.
    SlowServerTest()
        : ClientTest([this](const test::ReceivedRequest&) {
              QElapsedTimer waiting;
              waiting.start();
              while (idleCalls < 3 && waiting.elapsed() < 3000)
                  QThread::msleep(5);
              return Reply::json("{}");
          }) {}
    // Clears the global idle hook so that it cannot touch this fixture's counter after the fixture
    // is destroyed.
    ~SlowServerTest() override { wc::setIdleHook({}); }

    // Atomic because the client's thread increments it while the server's handler reads it.
    std::atomic<int> idleCalls = 0;
};

TEST_F(SlowServerTest, callsIdleHookWhileWaitingAtMostOncePerSlice) {
    wc::setIdleHook([this] { ++idleCalls; });
    QElapsedTimer clock;
    clock.start();
    client.get(ordersRequest());
    const qint64 elapsed = clock.elapsed();

    // The answer came because the hook was called while the request waited for it.
    EXPECT_GE(idleCalls, 3);
    // Staying under 3000 ms shows that the handler stopped on the count, not on its cap.
    EXPECT_LT(elapsed, 3000);
    // However slow the machine, never more often than once a slice.
    EXPECT_LE(idleCalls, elapsed / wc::kIdleSliceMs + 1);
}

} // namespace
} // namespace wc::http::testing
