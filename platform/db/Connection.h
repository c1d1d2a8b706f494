#pragma once

#include "db/PgHandles.h"

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace wc::db {

enum class SslMode { Disable, Prefer, Require };

// One typed statement parameter as it travels to the server: text form plus type OID
// (0 lets the server infer the type).
struct WireParam {
    unsigned typeOid = 0;
    bool isNull = true;
    QByteArray text;
};

// A PostgreSQL connection with the settings the system uses. Connects on first use.
// In disconnected mode every server operation holds the connection for its duration and
// the connection is closed as soon as no operation holds it.
class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    // Changing server, port, database or user to another value closes an open connection.
    void setServer(const QString& server);
    void setPort(int port);
    void setDatabase(const QString& database);
    void setUsername(const QString& username);
    void setPassword(const QString& password);
    // The password is asked for each time the connection opens, so that a source may keep
    // it enciphered in between.
    void setPasswordSource(std::function<QByteArray()> source) { passwordSource_ = std::move(source); }
    // Allowed only while closed; setting the current mode again does nothing.
    void setSslMode(SslMode mode);
    void setConnectTimeout(int seconds) { connectTimeout_ = seconds; }
    // How long a statement may wait with nothing coming from the server before the
    // connection is given up and closed; 0 waits as long as the connection lives. A peer
    // that is gone is found by the connection's sockets within about 30 s; this bound is for
    // what they cannot see, such as a proxy or VPN that answers for a server it lost.
    void setReplyTimeout(int seconds) { replyTimeout_ = seconds; }
    void setDisconnectedMode(bool on);

    const QString& server() const { return server_; }
    int port() const { return port_; }
    const QString& database() const { return database_; }
    const QString& username() const { return username_; }
    SslMode sslMode() const { return sslMode_; }
    bool disconnectedMode() const { return disconnected_; }
    bool isConnected() const { return conn_ != nullptr; }
    // Whether the open connection runs over TLS.
    bool usesTls() const;

    void open();
    void close();

    // Holds the connection for one server operation, opening it when closed or when the
    // server has ended the kept session since the last operation.
    class Hold {
    public:
        explicit Hold(Connection& connection);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        Connection& connection_;
    };

    // Runs one statement with its parameters; must be called under a Hold.
    // Database failures are raised as DbError with the server's text; `statement` names the
    // query or call that runs it in the error.
    PgResultHandle execute(const QByteArray& sql, const std::vector<WireParam>& params = {},
                           const QString& statement = {});
    // Runs one statement and hands its rows over one at a time as they come, so that the whole
    // result is never held at once: `described` once, before any row, with a result that
    // describes the columns, then `row` for each row. Must be called under a Hold; fails as
    // execute does, also when the failure comes after some rows. A failure of a callback closes
    // the connection, whose statement is then left unread.
    void stream(const QByteArray& sql, const std::vector<WireParam>& params, const QString& statement,
                const std::function<void(const PGresult*)>& described,
                const std::function<void(const PGresult*, int)>& row);

private:
    void closeForChange();
    // A kept connection whose server has ended the session is closed, so that the next
    // operation opens a new one instead of failing on the old.
    void closeIfServerLeft();
    void acquire();
    // Sends the rest of the statement and waits until a result can be taken without
    // blocking; false when the server stayed silent longer than the reply time-out.
    bool awaitResult(PGconn* conn) const;
    // `statement` names the query or call in a failure, as with execute.
    void send(const QByteArray& sql, const std::vector<WireParam>& params, const QString& statement);
    // The statement's next result, or none when it has ended.
    PgResultHandle nextResult(const QString& statement);
    // Raises the failure a statement's last result reports.
    void requireSuccess(const PgResultHandle& last, const QString& statement);
    void release();

    QString server_;
    int port_ = 5432;
    QString database_;
    QString username_;
    std::function<QByteArray()> passwordSource_;
    SslMode sslMode_ = SslMode::Require;
    int connectTimeout_ = 15;
    int replyTimeout_ = 0;
    bool disconnected_ = false;
    int holders_ = 0;
    PgConnHandle conn_;
};

} // namespace wc::db
