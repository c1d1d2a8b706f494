// A connection kept open between operations, when its server or the path to it goes away.
#include "DbFixture.h"
#include "db/Query.h"
#include "support/OwnServer.h"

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

} // namespace
