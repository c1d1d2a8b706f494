// libcurl is loaded at the first request: a library that is missing, or is not libcurl, is the
// request's failure naming it, raised at once rather than a crash.
#include "http/LibCurl.h"
#include "http/HttpError.h"

#include <QStringList>
#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace wc::http {
namespace {

struct BrokenLibraryCase {
    const char* fileName;
    QStringList says;
};

class BrokenLibCurl : public ::testing::TestWithParam<BrokenLibraryCase> {};

TEST_P(BrokenLibCurl, isARequestFailureNamingTheLibraryWithTheLoadersMessage) {
    const BrokenLibraryCase& c = GetParam();
    try {
        LibCurl::load(c.fileName);
        FAIL() << "loaded " << c.fileName;
    } catch (const HttpError& error) {
        EXPECT_EQ(error.kind(), HttpError::Kind::Sending);
        for (const QString& part : c.says)
            EXPECT_TRUE(error.message().contains(part)) << error.what() << "\nlacks: " << part.toStdString();
    }
}

// The library's name as the system's loader knows it, then the loader's own reason: dlerror's text
// on Linux, the system's text for the error code on Windows.
#ifdef Q_OS_WIN
INSTANTIATE_TEST_SUITE_P(
    Libraries, BrokenLibCurl,
    ::testing::Values(
        BrokenLibraryCase{"libwc-absent.dll",
                          {QStringLiteral("REST request failed: libwc-absent.dll could not be loaded: ") +
                           qt_error_string(ERROR_MOD_NOT_FOUND)}},
        // A library that loads but has none of the functions: the first missing one is named.
        BrokenLibraryCase{
            "kernel32.dll",
            {QStringLiteral("REST request failed: kernel32.dll has no function curl_easy_cleanup: ") +
             qt_error_string(ERROR_PROC_NOT_FOUND)}}));
#else
INSTANTIATE_TEST_SUITE_P(
    Libraries, BrokenLibCurl,
    ::testing::Values(BrokenLibraryCase{"libwc-absent.so.4",
                                        {QStringLiteral("REST request failed: libwc-absent.so.4 could not be "
                                                        "loaded: "),
                                         QStringLiteral("cannot open shared object file")}},
                      // A library that loads but has none of libcurl's functions: the first missing
                      // one is named.
                      BrokenLibraryCase{"libc.so.6",
                                        {QStringLiteral("REST request failed: libc.so.6 has no function "
                                                        "curl_easy_cleanup: "),
                                         QStringLiteral("undefined symbol: curl_easy_cleanup")}}));
#endif

} // namespace
} // namespace wc::http
