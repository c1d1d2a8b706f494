// libpq is loaded when the first connection opens: a library that is missing, or is not libpq,
// is a connection failure that names it, raised at once rather than a crash.
#include "db/LibPq.h"
#include "db/DbError.h"

#include <QStringList>
#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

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

// The library's name as the system's loader knows it, then the loader's own reason: dlerror's text
// on Linux, the system's text for the error code on Windows.
#ifdef Q_OS_WIN
INSTANTIATE_TEST_SUITE_P(
    Libraries, BrokenLibPq,
    ::testing::Values(BrokenLibraryCase{"libwc-absent.dll",
                                        {QStringLiteral("libwc-absent.dll could not be loaded: ") +
                                         qt_error_string(ERROR_MOD_NOT_FOUND)}},
                      // A library that loads but has none of the functions: the first missing one is named.
                      BrokenLibraryCase{"kernel32.dll",
                                        {QStringLiteral("kernel32.dll has no function PQclear: ") +
                                         qt_error_string(ERROR_PROC_NOT_FOUND)}}));
#else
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
#endif

} // namespace
} // namespace wc::db
