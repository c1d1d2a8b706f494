// The database account's password is in the program only enciphered, and both connections
// still sign in with it.
#include "context/DbPassword.h"
#include "ConfiguredDbPassword.h"
#include "context/u_dmCon.h"
#include "support/FailureOf.h"
#include "support/OwnServer.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace wc;
using namespace wc::test;

namespace {

const QString kPassword = QString::fromUtf8(reinterpret_cast<const char*>(kConfiguredDbPassword));

struct BuiltFile {
    const char* name;
    const char* path;
};

void PrintTo(const BuiltFile& file, std::ostream* os) {
    *os << file.name;
}

QByteArray utf16(const QString& text, bool bigEndian) {
    QByteArray bytes;
    for (const QChar ch : text) {
        const char high = char(ch.unicode() >> 8), low = char(ch.unicode() & 0xff);
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return bytes;
}

class BuiltProgram : public ::testing::TestWithParam<BuiltFile> {};

// What a look through the file with strings (8-bit, and -el / -eb for UTF-16) would find.
TEST_P(BuiltProgram, holdsThePasswordInNoReadableForm) {
    QFile file(QString::fromUtf8(GetParam().path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << GetParam().path;
    const QByteArray content = file.readAll();
    ASSERT_FALSE(kPassword.isEmpty());
    EXPECT_FALSE(content.contains(kPassword.toUtf8())) << "8-bit";
    EXPECT_FALSE(content.contains(utf16(kPassword, false))) << "UTF-16 little-endian";
    EXPECT_FALSE(content.contains(utf16(kPassword, true))) << "UTF-16 big-endian";
}

INSTANTIATE_TEST_SUITE_P(Files, BuiltProgram,
                         ::testing::Values(BuiltFile{"executable", WC_PROGRAM_FILE},
                                           BuiltFile{"library", WC_PROGRAM_LIBRARY_FILE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DbPassword, deciphersToTheConfiguredPassword) {
    EXPECT_EQ(dbPassword(), kPassword.toUtf8());
}

// A server of the test's own whose account has the program's password; neither connection
// is given a password by the test.
TEST(DbPassword, bothConnectionsSignInWithIt) {
    OwnServer server(true, kPassword);
    TestDatabase database(server.address());
    TdmCon dm;
    for (wc::db::Connection* connection : {&dm.conZel, &dm.conZelMob}) {
        connection->setServer(QStringLiteral("localhost"));
        connection->setPort(server.address().port);
        connection->setDatabase(database.name());
        EXPECT_EQ(failureOf([&] { connection->open(); }).toStdString(), "<none>");
        EXPECT_TRUE(connection->usesTls());
    }
}

} // namespace
