// What a database failure carries beside the text the operator sees: how the session fared, the
// server's report and the name of the statement that failed.
#include "db/DbError.h"
#include "DbFixture.h"
#include "core/Idle.h"
#include "db/Query.h"
#include "db/StoredProc.h"
#include "support/Relay.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <functional>

using namespace wc;
using namespace wc::test;
using Kind = db::DbError::Kind;

namespace {

// The database failure that the action raises.
db::DbError dbErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const db::DbError& error) {
        return error;
    }
    ADD_FAILURE() << "no database failure";
    return db::DbError(Kind::Statement, QStringLiteral("<none>"));
}

// One way of making the server refuse a statement. run drives the connection into the refusal, and
// the other fields are the exact texts the DbError must carry; an empty string expects that part
// of the report to be empty.
struct RefusalCase {
    const char* name;
    std::function<void(db::Connection&)> run;
    const char* message;
    const char* sqlState;
    const char* detail;
    const char* hint;
    const char* statement;
};

// gtest prints a parameter through PrintTo in test names and failure output; printing only the
// name keeps the std::function member out of it.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedStatement : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedStatement, keepsTheServerTextAndCarriesItsReportAndTheStatementName) {
    const RefusalCase& c = GetParam();
    TestDatabase database(plainServer());
    database.exec("create table t (id integer primary key, n integer check (n > 0));"
                  "insert into t values (1, 1);"
                  "create function o_articol_ins(p text) returns void language plpgsql as $$ begin "
                  "raise exception 'Articol inexistent: %', p using errcode = 'ZX001', "
                  "detail = 'Codul ' || p || ' lipseste din nomenclator.', hint = 'Adaugati articolul.'; "
                  "end $$;");
    db::Connection connection;
    pointAt(connection, database);

    const db::DbError error = dbErrorOf([&] { c.run(connection); });
    EXPECT_EQ(error.message(), c.message);
    EXPECT_EQ(error.kind(), Kind::Statement);
    EXPECT_EQ(error.sqlState(), c.sqlState);
    EXPECT_EQ(error.detail(), c.detail);
    EXPECT_EQ(error.hint(), c.hint);
    EXPECT_EQ(error.statement(), c.statement);
    EXPECT_TRUE(connection.isConnected()); // a refusal leaves the session as it was
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedStatement,
    ::testing::Values(RefusalCase{"raisedByAStoredFunction",
                                  [](db::Connection& connection) {
                                      // The expected statement name is the StoredProc's own name,
                                      // not its SQL text. With p = X-1 the function raises
                                      // "Articol inexistent: X-1", with the detail "Codul X-1
                                      // lipseste din nomenclator.".
                                      db::StoredProc call(QStringLiteral("o_articol_ins"));
                                      call.setConnection(&connection);
                                      call.setSql(QStringLiteral("SELECT * FROM o_articol_ins(:p)"));
                                      call.paramByName("p").setAsString(QStringLiteral("X-1"));
                                      call.execute();
                                  },
                                  "Articol inexistent: X-1", "ZX001", "Codul X-1 lipseste din nomenclator.",
                                  "Adaugati articolul.", "o_articol_ins"},
                      RefusalCase{"uniqueViolationOfAQuery",
                                  [](db::Connection& connection) {
                                      // Id 1 already exists from the setup, so the insert breaks
                                      // t_pkey with 23505. open is used rather than an exec
                                      // because the insert returns a row.
                                      db::Query query(QStringLiteral("dsInsert"));
                                      query.setConnection(&connection);
                                      query.setSql({"insert into t values (1, 2) returning id"});
                                      query.open();
                                  },
                                  "duplicate key value violates unique constraint \"t_pkey\"", "23505",
                                  "Key (id)=(1) already exists.", "", "dsInsert"},
                      RefusalCase{"checkViolationOfAPostedRow",
                                  [](db::Connection& connection) {
                                      // The refusal comes at post, not at open: n = -1 fails the n
                                      // > 0 check with 23514, and the detail shows the row as (1,
                                      // -1). The error still carries the query's name "dsRow",
                                      // though the statement the server refused is the update that
                                      // post sends.
                                      db::Query query(QStringLiteral("dsRow"));
                                      query.setConnection(&connection);
                                      query.setSql({"select * from t"});
                                      query.open();
                                      query.edit();
                                      query.fieldByName("n").setAsLargeInt(-1);
                                      query.post();
                                  },
                                  "new row for relation \"t\" violates check constraint \"t_n_check\"",
                                  "23514", "Failing row contains (1, -1).", "", "dsRow"}),
    [](const auto& info) { return std::string(info.param.name); });

// pg_sleep(20) keeps the statement waiting long enough for the session to be ended meanwhile.
// Failing within 10 s shows that the termination ended the statement, not the end of the sleep.
TEST(DbError, sessionEndedWhileTheStatementRunsIsALostConnection) {
    TestDatabase database(plainServer());
    db::Connection connection;
    pointAt(connection, database);
    connection.open();
    db::Query query(QStringLiteral("dsSlow"));
    query.setConnection(&connection);
    query.setSql({"select pg_sleep(20) as slept"});

    // While the statement waits, another session ends the statement's own.
    bool ended = false;
    // The hook can be called many times while the client waits; exchange lets only the first call
    // end sessions. The statement excludes only the session it runs in, so it ends the query's
    // session on this database.
    setIdleHook([&] {
        if (std::exchange(ended, true))
            return;
        database.exec("select pg_terminate_backend(pid) from pg_stat_activity "
                      "where datname = current_database() and pid <> pg_backend_pid()");
    });
    // Removes the hook when the test ends, even after a failed assertion, so later tests do not
    // keep ending sessions.
    const auto unhook = qScopeGuard([] { setIdleHook(nullptr); });
    QElapsedTimer clock;
    clock.start();
    const db::DbError error = dbErrorOf([&] { query.open(); });
    EXPECT_LT(clock.elapsed(), 10000);
    // libpq drops the server's last report once the connection is gone; its own text tells.
    EXPECT_TRUE(
        error.message().contains(QStringLiteral("terminating connection due to administrator command")))
        << error.message().toStdString();
    // Unlike a refusal, this is ConnectionLost, and the connection is left closed.
    EXPECT_EQ(error.kind(), Kind::ConnectionLost);
    EXPECT_EQ(error.statement(), "dsSlow");
    EXPECT_FALSE(connection.isConnected());
}

TEST(DbError, serverFallenSilentIsALostConnection) {
    TestDatabase database(plainServer());
    // The connection goes through the relay instead of straight to the server. Once it is open,
    // silenceOpenConnections keeps the socket open but passes nothing on, so only the one-second
    // reply timeout can end the call.
    Relay relay(database.server().port);
    db::Connection connection;
    pointAt(connection, database);
    connection.setPort(relay.port());
    connection.setReplyTimeout(1);
    connection.open();
    relay.silenceOpenConnections();
    db::StoredProc call(QStringLiteral("o_touch"));
    call.setConnection(&connection);
    call.setSql(QStringLiteral("SELECT 1"));

    const db::DbError error = dbErrorOf([&] { call.execute(); });
    EXPECT_EQ(error.kind(), Kind::ConnectionLost);
    // No server report arrives, so there is no SQLSTATE to carry.
    EXPECT_EQ(error.sqlState(), "");
    EXPECT_EQ(error.statement(), "o_touch");
}

// Nothing listens on port 1 on localhost, so opening the query fails in its implicit connect, with
// the system's "Connection refused" text and Kind::Connect.
TEST(DbError, serverThatCannotBeReachedIsAFailedConnect) {
    db::Connection connection;
    connection.setServer(QStringLiteral("localhost"));
    connection.setPort(1); // nothing listens there
    connection.setUsername(QStringLiteral("zel"));
    db::Query query(QStringLiteral("dsAny"));
    query.setConnection(&connection);
    query.setSql({"select 1 as one"});

    const db::DbError error = dbErrorOf([&] { query.open(); });
    EXPECT_TRUE(error.message().contains(QStringLiteral("Connection refused")))
        << error.message().toStdString();
    EXPECT_EQ(error.kind(), Kind::Connect);
    EXPECT_EQ(error.statement(), ""); // no statement ran
}

} // namespace
