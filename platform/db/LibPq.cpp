/*
 * Loads libpq and fills each function pointer listed in WC_LIBPQ_FUNCTIONS from it.
 */
#include "db/LibPq.h"

#include "core/SharedLibrary.h"
#include "db/DbError.h"

namespace wc::db {

#ifdef _WIN32
const char* const LibPq::kFileName = "libpq.dll";
#else
const char* const LibPq::kFileName = "libpq.so.5";
#endif

LibPq LibPq::load(const char* fileName) {
    try {
        const SharedLibrary library(fileName);
        LibPq functions;
// Each name is looked up as its own symbol and typed from libpq's declaration; a missing symbol
// fails like a failed load.
#define WC_LIBPQ_TAKE(name) functions.name = library.function<decltype(&::name)>(#name);
        WC_LIBPQ_FUNCTIONS(WC_LIBPQ_TAKE)
#undef WC_LIBPQ_TAKE
        return functions;
    } catch (const Failure& failure) {
        // Any loader Failure becomes a Connect error, so code opening a connection sees one error
        // kind.
        throw DbError(DbError::Kind::Connect, failure.message());
    }
}

} // namespace wc::db
