// libcurl is loaded at the first request: a library that is missing, or is not libcurl, is the
// request's failure naming it, raised at once rather than a crash.
#include "http/LibCurl.h"
#include "http/HttpError.h"

#include <QStringList>
#include <gtest/gtest.h>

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

} // namespace
} // namespace wc::http
