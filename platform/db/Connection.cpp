#include "db/Connection.h"

#include "core/Idle.h"
#include "db/ConnectParams.h"
#include "db/DbError.h"
#include "db/LibPq.h"
#include "db/Net.h"

#include <QElapsedTimer>
#include <QStringList>
#include <utility>

namespace wc::db {
namespace {

const char* sslModeName(SslMode mode) {
    switch (mode) {
    case SslMode::Disable:
        return "disable";
    case SslMode::Prefer:
        return "prefer";
    case SslMode::Require:
        return "require";
    }
    return "require";
}

// A peer that stops answering (a host gone, or a NAT, firewall or VPN that dropped the
// connection) is given up within about this many seconds: keep-alive probes start after
// 10 s of quiet and come every 2 s, ten of them, and data the peer does not acknowledge is
// resent no longer than that. Probes also keep such middle boxes from dropping an idle
// connection at all.
constexpr int kDeadPeerSeconds = 30;
constexpr int kKeepAliveIdle = 10;
constexpr int kKeepAliveInterval = 2;
constexpr int kKeepAliveCount = (kDeadPeerSeconds - kKeepAliveIdle) / kKeepAliveInterval;

// libpq reports a failed TLS attempt followed by a plain one with the same line twice;
// the operator sees each line once.
QString connectionMessage(const char* libpqText) {
    const QString text = QString::fromUtf8(libpqText).trimmed();
    if (text.contains(QLatin1String("server does not support SSL, but SSL was required")))
        return QStringLiteral("SSL connection is not allowed");
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !lines.contains(trimmed))
            lines << trimmed;
    }
    return lines.join(QLatin1Char('\n'));
}

QString errorField(const PGresult* result, int field) {
    const char* text = libpq().PQresultErrorField(result, field);
    return text ? QString::fromUtf8(text) : QString();
}

// A statement's failure: the server's message and report when it sent one, else libpq's text.
// A session that broke on the way is told apart from a statement the server refused.
DbError statementError(const PGresult* result, PGconn* conn, const QString& statement) {
    const auto kind =
        libpq().PQstatus(conn) == CONNECTION_BAD ? DbError::Kind::ConnectionLost : DbError::Kind::Statement;
    if (result) {
        if (const char* primary = libpq().PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY))
            return DbError(kind, QString::fromUtf8(primary),
                           {errorField(result, PG_DIAG_SQLSTATE), errorField(result, PG_DIAG_MESSAGE_DETAIL),
                            errorField(result, PG_DIAG_MESSAGE_HINT)},
                           statement);
    }
    return DbError(kind, connectionMessage(libpq().PQerrorMessage(conn)), {}, statement);
}

// Waits for the socket in slices, letting the windows repaint in between.
bool waitWithIdle(int socket, net::WaitFor what, const QElapsedTimer& clock, qint64 limitMs) {
    for (;;) {
        if (net::waitSocket(socket, what, kIdleSliceMs))
            return true;
        idle();
        if (limitMs > 0 && clock.elapsed() >= limitMs)
            return false;
    }
}

} // namespace

Connection::Connection(QObject* parent) : QObject(parent) {}

Connection::~Connection() {
    close();
}

void Connection::closeForChange() {
    if (isConnected())
        close();
}

void Connection::setServer(const QString& server) {
    if (server != server_) {
        closeForChange();
        server_ = server;
    }
}

void Connection::setPort(int port) {
    if (port != port_) {
        closeForChange();
        port_ = port;
    }
}

void Connection::setDatabase(const QString& database) {
    if (database != database_) {
        closeForChange();
        database_ = database;
    }
}

void Connection::setUsername(const QString& username) {
    if (username != username_) {
        closeForChange();
        username_ = username;
    }
}

void Connection::setPassword(const QString& password) {
    setPasswordSource([utf8 = password.toUtf8()] { return utf8; });
}

void Connection::setSslMode(SslMode mode) {
    if (mode == sslMode_)
        return;
    if (isConnected())
        throw Failure(QStringLiteral("The SSL mode of an open connection cannot be changed"));
    sslMode_ = mode;
}

void Connection::setDisconnectedMode(bool on) {
    disconnected_ = on;
    if (on && holders_ == 0)
        close();
}

bool Connection::usesTls() const {
    return conn_ && libpq().PQsslInUse(conn_.get());
}

void Connection::open() {
    if (isConnected())
        return;
    const LibPq& pq = libpq(); // first, so that a missing library is the failure, whatever the address
    const QByteArray hostAddr = net::resolveIPv4(server_).toLatin1();
    forgetLibpqEnvironment();
    ConnectParams params;
    params.set("host", server_.toUtf8());
    params.set("hostaddr", hostAddr);
    params.set("port", QByteArray::number(port_));
    params.set("dbname", database_.toUtf8());
    params.set("user", username_.toUtf8());
    params.set("password", passwordSource_ ? passwordSource_() : QByteArray());
    // The client asks for TLS first, as the mode says, and never for GSS encryption.
    params.set("sslmode", sslModeName(sslMode_));
    params.set("gssencmode", "disable");
    params.set("options", "-c DateStyle=ISO");
    params.set("client_encoding", "UTF8");
    params.set("keepalives", "1");
    params.set("keepalives_idle", QByteArray::number(kKeepAliveIdle));
    params.set("keepalives_interval", QByteArray::number(kKeepAliveInterval));
    params.set("keepalives_count", QByteArray::number(kKeepAliveCount));
    params.set("tcp_user_timeout", QByteArray::number(kDeadPeerSeconds * 1000));
    PgConnHandle conn(pq.PQconnectStartParams(params.keywords(), params.values(), 0));
    if (!conn)
        throw DbError(DbError::Kind::Connect, QStringLiteral("out of memory"));
    if (pq.PQstatus(conn.get()) == CONNECTION_BAD)
        throw DbError(DbError::Kind::Connect, connectionMessage(pq.PQerrorMessage(conn.get())));

    QElapsedTimer clock;
    clock.start();
    const qint64 limitMs = qint64(connectTimeout_) * 1000;
    PostgresPollingStatusType poll = PGRES_POLLING_WRITING;
    while (poll != PGRES_POLLING_OK) {
        if (poll == PGRES_POLLING_FAILED)
            throw DbError(DbError::Kind::Connect, connectionMessage(pq.PQerrorMessage(conn.get())));
        const auto what = poll == PGRES_POLLING_READING ? net::WaitFor::Read : net::WaitFor::Write;
        if (!waitWithIdle(pq.PQsocket(conn.get()), what, clock, limitMs))
            throw DbError(
                DbError::Kind::Connect,
                QStringLiteral("connection to server at \"%1\" (%2), port %3 failed: timeout expired")
                    .arg(server_, QString::fromLatin1(hostAddr))
                    .arg(port_));
        poll = pq.PQconnectPoll(conn.get());
    }
    net::limitRetransmission(pq.PQsocket(conn.get()), kDeadPeerSeconds);
    // Statements go out in parts between waits that end (see awaitResult).
    pq.PQsetnonblocking(conn.get(), 1);
    conn_ = std::move(conn);
}

void Connection::close() {
    conn_.reset();
}

void Connection::closeIfServerLeft() {
    // Between operations a server speaks only to end the session (a restart, an administrator,
    // an idle time-out): its last error message, then the end of the stream. Whatever waits
    // to be read, the session is over.
    if (conn_ && (libpq().PQstatus(conn_.get()) != CONNECTION_OK ||
                  net::waitSocket(libpq().PQsocket(conn_.get()), net::WaitFor::Read, 0)))
        close();
}

void Connection::acquire() {
    if (holders_++ == 0)
        closeIfServerLeft();
    try {
        open();
    } catch (...) {
        release();
        throw;
    }
}

void Connection::release() {
    if (holders_ > 0)
        --holders_;
    if (disconnected_ && holders_ == 0 && conn_ && libpq().PQtransactionStatus(conn_.get()) == PQTRANS_IDLE)
        close();
}

Connection::Hold::Hold(Connection& connection) : connection_(connection) {
    connection_.acquire();
}

Connection::Hold::~Hold() {
    connection_.release();
}

bool Connection::awaitResult(PGconn* conn) const {
    const LibPq& pq = libpq();
    QElapsedTimer quiet; // from the first wait: rows read one at a time mostly wait for none
    const qint64 limitMs = qint64(replyTimeout_) * 1000;
    for (;;) {
        // What is left of a long statement goes out while the server may already answer.
        const int unsent = pq.PQflush(conn);
        if (unsent < 0 || (unsent == 0 && !pq.PQisBusy(conn)))
            return true; // a failure is the result's to tell
        if (!quiet.isValid())
            quiet.start();
        const auto what = unsent ? net::WaitFor::ReadOrWrite : net::WaitFor::Read;
        if (!waitWithIdle(pq.PQsocket(conn), what, quiet, limitMs))
            return false;
        quiet.restart();
        if (!pq.PQconsumeInput(conn))
            return true;
    }
}

void Connection::send(const QByteArray& sql, const std::vector<WireParam>& params, const QString& statement) {
    if (!conn_)
        throw DbError(DbError::Kind::ConnectionLost, QStringLiteral("Connection is not opened"), {},
                      statement);
    std::vector<Oid> types;
    std::vector<const char*> values;
    types.reserve(params.size());
    values.reserve(params.size());
    for (const WireParam& p : params) {
        types.push_back(p.typeOid);
        values.push_back(p.isNull ? nullptr : p.text.constData());
    }
    if (!libpq().PQsendQueryParams(conn_.get(), sql.constData(), int(params.size()), types.data(),
                                   values.data(), nullptr, nullptr, 0))
        throw statementError(nullptr, conn_.get(), statement);
}

PgResultHandle Connection::nextResult(const QString& statement) {
    PGconn* conn = conn_.get();
    if (!awaitResult(conn)) {
        const DbError silent(DbError::Kind::ConnectionLost,
                             QStringLiteral("server at \"%1\" (%2), port %3 did not answer within %4 seconds")
                                 .arg(QString::fromUtf8(libpq().PQhost(conn)),
                                      QString::fromUtf8(libpq().PQhostaddr(conn)),
                                      QString::fromUtf8(libpq().PQport(conn)))
                                 .arg(replyTimeout_),
                             {}, statement);
        close();
        throw silent;
    }
    return PgResultHandle(libpq().PQgetResult(conn));
}

void Connection::requireSuccess(const PgResultHandle& last, const QString& statement) {
    const ExecStatusType status = last ? libpq().PQresultStatus(last.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
        return;
    DbError error = statementError(last.get(), conn_.get(), statement);
    if (libpq().PQstatus(conn_.get()) == CONNECTION_BAD)
        close();
    throw error;
}

PgResultHandle Connection::execute(const QByteArray& sql, const std::vector<WireParam>& params,
                                   const QString& statement) {
    send(sql, params, statement);
    // The last result of the statement decides; earlier ones are dropped.
    PgResultHandle last;
    while (PgResultHandle next = nextResult(statement))
        last = std::move(next);
    requireSuccess(last, statement);
    return last;
}

void Connection::stream(const QByteArray& sql, const std::vector<WireParam>& params, const QString& statement,
                        const std::function<void(const PGresult*)>& described,
                        const std::function<void(const PGresult*, int)>& row) {
    const LibPq& pq = libpq();
    send(sql, params, statement);
    pq.PQsetSingleRowMode(conn_.get()); // where it is refused, the rows come in one result instead
    bool describedYet = false;
    PgResultHandle last;
    try {
        while (PgResultHandle next = nextResult(statement)) {
            const ExecStatusType status = pq.PQresultStatus(next.get());
            const int rows =
                status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK ? pq.PQntuples(next.get()) : 0;
            if (rows > 0) {
                if (!std::exchange(describedYet, true))
                    described(next.get());
                for (int r = 0; r < rows; ++r)
                    row(next.get(), r);
            }
            last = std::move(next);
        }
    } catch (const DbError&) {
        throw; // the connection is dealt with already
    } catch (...) {
        close();
        throw;
    }
    requireSuccess(last, statement);
    if (!describedYet)
        described(last.get());
}

} // namespace wc::db
