#pragma once

#include "core/Failure.h"

namespace wc::db {

// A failure reported by the database server or the client library. The message is the
// server's or libpq's text, as the operator sees it; beside it the error keeps what tells one
// failure from another: how the connection fared, the server's own report and the statement.
class DbError : public wc::Failure {
public:
    enum class Kind {
        Statement,      // the server refused the statement; the session goes on
        Connect,        // no session could be opened
        ConnectionLost, // the session broke or fell silent while the statement ran
    };
    // What the server said beside its message; empty where it said nothing.
    struct ServerReport {
        QString sqlState;
        QString detail;
        QString hint;
    };

    DbError(Kind kind, QString message, ServerReport report = {}, QString statement = {});

    Kind kind() const noexcept { return kind_; }
    const QString& sqlState() const noexcept { return report_.sqlState; }
    const QString& detail() const noexcept { return report_.detail; }
    const QString& hint() const noexcept { return report_.hint; }
    // The name of the query or stored-function call whose statement failed; empty when the
    // failure came before any statement ran (opening the session).
    const QString& statement() const noexcept { return statement_; }

private:
    Kind kind_;
    ServerReport report_;
    QString statement_;
};

} // namespace wc::db
