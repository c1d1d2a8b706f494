// libpq is loaded when the first connection opens: a library that is missing, or is not libpq,
// is a connection failure that names it, raised at once rather than a crash.
#include "db/LibPq.h"
#include "db/DbError.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace wc::db {
namespace {

struct BrokenLibraryCase {
    const char* fileName;
    QStringList says;
};

class BrokenLibPq : public ::testing::TestWithParam<BrokenLibraryCase> {};

TEST_P(BrokenLibPq, isAConnectFailureNamingTheLibraryWithTheLoadersMessage) {
    const BrokenLibraryCase& c = GetParam();
    try {
        LibPq::load(c.fileName);
        FAIL() << "loaded " << c.fileName;
    } catch (const DbError& error) {
        EXPECT_EQ(error.kind(), DbError::Kind::Connect);
        for (const QString& part : c.says)
            EXPECT_TRUE(error.message().contains(part)) << error.what() << "\nlacks: " << part.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, BrokenLibPq,
    ::testing::Values(BrokenLibraryCase{"libwc-absent.so.5",
                                        {QStringLiteral("libwc-absent.so.5 could not be loaded: "),
                                         QStringLiteral("cannot open shared object file")}},
                      // A library that loads but has none of libpq's functions: the first missing
                      // one is named.
                      BrokenLibraryCase{"libc.so.6",
                                        {QStringLiteral("libc.so.6 has no function PQclear: "),
                                         QStringLiteral("undefined symbol: PQclear")}}));

} // namespace
} // namespace wc::db
