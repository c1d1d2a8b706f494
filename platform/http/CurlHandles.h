/*
 * Gives each libcurl object an owning smart pointer whose deleter calls the matching libcurl
 * release function through libcurl(), so the object is released when its holder leaves scope, also
 * when an exception passes through.
 */
#pragma once

// Owning handles for libcurl objects; internal to the HTTP layer.
#include "http/LibCurl.h"

#include <memory>

namespace wc::http {

struct CurlEasyCleanup {
    void operator()(CURL* easy) const noexcept { libcurl().curl_easy_cleanup(easy); }
};
struct CurlMultiCleanup {
    void operator()(CURLM* multi) const noexcept { libcurl().curl_multi_cleanup(multi); }
};
struct CurlSlistFree {
    void operator()(curl_slist* list) const noexcept { libcurl().curl_slist_free_all(list); }
};
struct CurlUrlCleanup {
    void operator()(CURLU* url) const noexcept { libcurl().curl_url_cleanup(url); }
};
// Texts that libcurl allocates and hands back, such as the parts curl_url_get returns, go back to
// libcurl through curl_free.
struct CurlFree {
    void operator()(char* text) const noexcept { libcurl().curl_free(text); }
};

using EasyHandle = std::unique_ptr<CURL, CurlEasyCleanup>;
using MultiHandle = std::unique_ptr<CURLM, CurlMultiCleanup>;
using HeaderList = std::unique_ptr<curl_slist, CurlSlistFree>;
using UrlHandle = std::unique_ptr<CURLU, CurlUrlCleanup>;
using CurlText = std::unique_ptr<char, CurlFree>;

} // namespace wc::http
