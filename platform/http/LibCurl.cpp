/*
 * Loads libcurl at run time, takes its functions and calls curl_global_init, all inside a
 * function-local static. Loading therefore happens at the first libcurl() call, and every later
 * call shares the same table.
 */
#include "http/LibCurl.h"

#include "core/SharedLibrary.h"
#include "http/HttpError.h"

namespace wc::http {

#ifdef _WIN32
const char* const LibCurl::kFileName = "libcurl.dll";
#else
const char* const LibCurl::kFileName = "libcurl.so.4";
#endif

LibCurl LibCurl::load(const char* fileName) {
    try {
        const SharedLibrary library(fileName);
        LibCurl functions;
// Expands to one assignment per listed function, each looked up by its own name and cast to the
// type of its declaration.
#define WC_LIBCURL_TAKE(name) functions.name = library.function<decltype(&::name)>(#name);
        WC_LIBCURL_FUNCTIONS(WC_LIBCURL_TAKE)
#undef WC_LIBCURL_TAKE
        return functions;
    } catch (const Failure& failure) {
        throw HttpError::unavailable(failure.message());
    }
}

namespace {

LibCurl initialised(LibCurl functions) {
    // This runs inside the static's initialisation, which C++ guards against concurrent first
    // calls. A failure throws with libcurl's code and its text.
    const CURLcode result = functions.curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK)
        throw HttpError::transport(HttpError::Kind::Sending, result,
                                   QString::fromUtf8(functions.curl_easy_strerror(result)));
    return functions;
}

} // namespace

const LibCurl& libcurl() {
    static const LibCurl loaded = initialised(LibCurl::load(LibCurl::kFileName));
    return loaded;
}

} // namespace wc::http
