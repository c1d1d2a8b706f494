/*
 * Gives the message to Failure and keeps the kind, server report and statement beside it.
 */
#include "db/DbError.h"

namespace wc::db {

DbError::DbError(Kind kind, QString message, ServerReport report, QString statement)
    : Failure(std::move(message)), kind_(kind), report_(std::move(report)), statement_(std::move(statement)) {
}

} // namespace wc::db
