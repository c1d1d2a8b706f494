#pragma once

// Owning handles for libpq objects; internal to the data-access layer.
#include "db/LibPq.h"

#include <memory>

namespace wc::db {

struct PgConnCloser {
    void operator()(PGconn* conn) const noexcept { libpq().PQfinish(conn); }
};
struct PgResultClearer {
    void operator()(PGresult* result) const noexcept { libpq().PQclear(result); }
};
using PgConnHandle = std::unique_ptr<PGconn, PgConnCloser>;
using PgResultHandle = std::unique_ptr<PGresult, PgResultClearer>;
// Query rows outlive the statement and are shared with the models that show them.
using SharedResult = std::shared_ptr<const PGresult>;

} // namespace wc::db
