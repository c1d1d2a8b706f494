// A connection kept open between operations, when its server or the path to it goes away.
#include "DbFixture.h"
#include "db/Query.h"
#include "support/OwnServer.h"
#include "support/Relay.h"

#include <QElapsedTimer>

#ifdef __linux__
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

using namespace wc;
using namespace wc::test;

namespace {

// Each opening of the query runs on the connection's current session and names it.
class KeptSession {
public:
    explicit KeptSession(db::Connection& connection) {
        query.setConnection(&connection);
        query.setSql({"select pg_backend_pid() as pid"});
    }
    // The server process of the session the statement ran in; throws the operation's failure.
    QString run() {
        query.close();
        query.open();
        return query.fieldByName("pid").asString();
    }

private:
    db::Query query{QStringLiteral("dsSession")};
};

struct ServerKind {
    const char* name;
    bool tls;
};

void PrintTo(const ServerKind& kind, std::ostream* os) {
    *os << kind.name;
}

class EndedSession : public ::testing::TestWithParam<ServerKind> {};

TEST_P(EndedSession, nextOperationOpensANewSessionSilently) {
    TestDatabase database(GetParam().tls ? tlsServer() : plainServer());
    db::Connection connection;
    pointAt(connection, database);
    KeptSession session(connection);
    const QString first = session.run();

    database.exec("select pg_terminate_backend(pid) from pg_stat_activity "
                  "where datname = current_database() and pid <> pg_backend_pid()");
    ASSERT_EQ(database.sessionsLeft(), 0);

    QString second;
    EXPECT_EQ(failureOf([&] { second = session.run(); }).toStdString(), "<none>");
    EXPECT_NE(second, first);
    EXPECT_EQ(database.otherSessions(), 1);
}

INSTANTIATE_TEST_SUITE_P(Servers, EndedSession,
                         ::testing::Values(ServerKind{"tls", true}, ServerKind{"plain", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeptConnection, outlivesARestartAndFailsPlainlyWhileTheServerIsDown) {
    OwnServer server(true, QStringLiteral("own-server-pw"));
    TestDatabase database(server.address());
    db::Connection connection;
    pointAt(connection, database, db::SslMode::Require);
    KeptSession session(connection);
    const QString first = session.run();

    server.stop();
    server.start();
    QString afterRestart;
    EXPECT_EQ(failureOf([&] { afterRestart = session.run(); }).toStdString(), "<none>");
    EXPECT_NE(afterRestart, first);

    // A session that cannot be opened again fails as any opening does, and the next
    // operation tries again.
    server.stop();
    const QString down = failureOf([&] { session.run(); });
    EXPECT_TRUE(down.contains("Connection refused")) << down.toStdString();
    EXPECT_FALSE(connection.isConnected());
    server.start();
    EXPECT_EQ(failureOf([&] { session.run(); }).toStdString(), "<none>");
}

// A box on the way that keeps the connection open but passes nothing on: only the time the
// statement waits in silence can tell.
TEST(KeptConnection, silentPathEndsTheStatementAfterTheReplyTimeoutAndTheNextConnectsAfresh) {
    TestDatabase database(tlsServer());
    Relay relay(database.server().port);
    db::Connection connection;
    pointAt(connection, database);
    connection.setPort(relay.port());
    connection.setReplyTimeout(1);
    KeptSession session(connection);
    const QString first = session.run();

    relay.silenceOpenConnections();
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(failureOf([&] { session.run(); }).toStdString(),
              QStringLiteral("server at \"localhost\" (127.0.0.1), port %1 did not answer within 1 seconds")
                  .arg(relay.port())
                  .toStdString());
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(connection.isConnected());

    QString next;
    EXPECT_EQ(failureOf([&] { next = session.run(); }).toStdString(), "<none>");
    EXPECT_NE(next, first);
    EXPECT_EQ(relay.connectionsAccepted(), 2);
}

// The bound is on silence, not on the statement: a long answer that keeps coming is whole.
TEST(KeptConnection, answerThatKeepsComingOutlastsTheReplyTimeout) {
    TestDatabase database(plainServer());
    db::Connection connection;
    pointAt(connection, database);
    connection.setReplyTimeout(1);
    db::Query query(QStringLiteral("q"));
    query.setConnection(&connection);
    // Rows of 16 kB leave the server one by one, a tenth of a second apart.
    query.setSql({"select g, repeat('x', 16384) as filler from generate_series(1, 20) g",
                  "where pg_sleep(0.1) is not null"});
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(failureOf([&] { query.open(); }).toStdString(), "<none>");
    EXPECT_GT(clock.elapsed(), 1500);
    EXPECT_EQ(query.recordCount(), 20);
}

#ifdef __linux__
// The socket of the session that the server sees coming from this local port.
int socketFromLocalPort(int port) {
    for (int fd = 0; fd < 1024; ++fd) {
        sockaddr_in local{};
        socklen_t length = sizeof local;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0 &&
            local.sin_family == AF_INET && ntohs(local.sin_port) == port)
            return fd;
    }
    return -1;
}

int tcpOption(int socket, int level, int option) {
    int value = -1;
    socklen_t length = sizeof value;
    ::getsockopt(socket, level, option, &value, &length);
    return value;
}

// A peer that vanishes without a word is found by the system: probes of an idle connection
// go unanswered, or data sent to it stays unacknowledged.
TEST(KeptConnection, socketGivesUpASilentPeerWithinHalfAMinute) {
    TestDatabase database(tlsServer());
    db::Connection connection;
    pointAt(connection, database);
    db::Query query(QStringLiteral("q"));
    query.setConnection(&connection);
    query.setSql({"select inet_client_port() as port"});
    query.open();
    const int socket = socketFromLocalPort(query.fieldByName("port").asInteger());
    ASSERT_GE(socket, 0);

    EXPECT_EQ(tcpOption(socket, SOL_SOCKET, SO_KEEPALIVE), 1);
    const int idle = tcpOption(socket, IPPROTO_TCP, TCP_KEEPIDLE);
    const int probes = tcpOption(socket, IPPROTO_TCP, TCP_KEEPCNT);
    const int interval = tcpOption(socket, IPPROTO_TCP, TCP_KEEPINTVL);
    EXPECT_LE(idle + probes * interval, 30) << idle << " + " << probes << " x " << interval;
    const int unacknowledgedMs = tcpOption(socket, IPPROTO_TCP, TCP_USER_TIMEOUT);
    EXPECT_GT(unacknowledgedMs, 0);
    EXPECT_LE(unacknowledgedMs, 30000);
}
#endif

} // namespace
