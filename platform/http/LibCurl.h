#pragma once

// libcurl's functions, taken from the library at the first request rather than linked: start-up
// then maps neither libcurl nor what it brings (TLS, SSH, LDAP, Kerberos). Each member has the
// type of the function in libcurl's own header, so a call through it is checked as a direct call.
#include <curl/curl.h>

namespace wc::http {

// Every libcurl function the HTTP layer calls.
#define WC_LIBCURL_FUNCTIONS(X)                                                                              \
    X(curl_easy_cleanup)                                                                                     \
    X(curl_easy_getinfo)                                                                                     \
    X(curl_easy_init)                                                                                        \
    X(curl_easy_setopt)                                                                                      \
    X(curl_easy_strerror)                                                                                    \
    X(curl_free)                                                                                             \
    X(curl_global_init)                                                                                      \
    X(curl_multi_add_handle)                                                                                 \
    X(curl_multi_cleanup)                                                                                    \
    X(curl_multi_info_read)                                                                                  \
    X(curl_multi_init)                                                                                       \
    X(curl_multi_perform)                                                                                    \
    X(curl_multi_poll)                                                                                       \
    X(curl_multi_remove_handle)                                                                              \
    X(curl_multi_strerror)                                                                                   \
    X(curl_slist_append)                                                                                     \
    X(curl_slist_free_all)                                                                                   \
    X(curl_url)                                                                                              \
    X(curl_url_cleanup)                                                                                      \
    X(curl_url_get)                                                                                          \
    X(curl_url_set)

struct LibCurl {
#define WC_LIBCURL_MEMBER(name) decltype(&::name) name = nullptr;
    WC_LIBCURL_FUNCTIONS(WC_LIBCURL_MEMBER)
#undef WC_LIBCURL_MEMBER

    // The file name the system's loader knows libcurl by.
    static const char* const kFileName;

    // Loads the library of that file name and takes every function from it. Raises HttpError
    // (Sending: nothing went out) naming the library, with the loader's message, when it cannot be
    // loaded or lacks one of them.
    static LibCurl load(const char* fileName);
};

// The program's libcurl, loaded and initialised at the first call. A load that failed raises its
// HttpError and is tried again at the next call.
const LibCurl& libcurl();

} // namespace wc::http
