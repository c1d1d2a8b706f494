// A connection made in an account whose libpq environment and files say otherwise: only the
// connection's own settings count.
#include "DbFixture.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <optional>

using namespace wc;
using namespace wc::test;

namespace {

// Sets environment variables for one test and puts back what was there before.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    // Puts each variable touched by set back to the value it had before its first set, or unsets
    // it if it was absent then.
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                qputenv(name.constData(), *value);
            else
                qunsetenv(name.constData());
        }
    }
    // A copy would restore the same variables a second time, possibly after other code had set
    // them again.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    // Only the first set of a name records the earlier value. A later set of the same name
    // therefore still restores what was there before the test.
    void set(const QByteArray& name, const QByteArray& value) {
        if (!saved_.count(name))
            saved_[name] = qEnvironmentVariableIsSet(name.constData())
                               ? std::optional(qgetenv(name.constData()))
                               : std::nullopt;
        qputenv(name.constData(), value);
    }

private:
    std::map<QByteArray, std::optional<QByteArray>> saved_;
};

// ASSERT_TRUE in a void helper returns only from this helper; the calling test keeps running with
// the file unwritten.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// Gives an empty array when the file cannot be opened, which SetUp treats as a failure for the
// certificate authority file.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// tls chooses the kind of server; mode is what the connection asks for: Require against the TLS
// server, Prefer against the plain one.
struct ServerCase {
    const char* name;
    bool tls;
    db::SslMode mode;
};

void PrintTo(const ServerCase& c, std::ostream* os) {
    *os << c.name;
}

// The account's libpq folder holds a certificate authority that did not sign the test
// server's certificate, an unreadable client certificate and a service file; every PG*
// variable points somewhere else or asks for something the connection does not want.
class ForeignEnvironment : public ::testing::TestWithParam<ServerCase> {
protected:
    // The files are written before any variable points at them, and HOME moves to the temporary
    // folder so libpq's default locations there would be used. The password file holds the
    // server's real password for any host, database and user, so a connection that read it would
    // get in; passwordFileIsNotRead relies on this.
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        const QString folder = home.path() + "/.postgresql";
        ASSERT_TRUE(QDir().mkpath(folder));
        const QByteArray unrelatedCa = readFile(sourcePath("tests/platform/db/data/unrelated-ca.crt"));
        ASSERT_FALSE(unrelatedCa.isEmpty());
        writeFile(folder + "/root.crt", unrelatedCa);
        writeFile(folder + "/postgresql.crt", "not a certificate\n");
        writeFile(passwordFile(), QStringLiteral("*:*:*:*:%1\n").arg(database.server().password).toUtf8());
        QFile::setPermissions(passwordFile(), QFile::ReadOwner | QFile::WriteOwner); // else libpq skips it
        const QString serviceFile = home.path() + "/.pg_service.conf";
        writeFile(serviceFile,
                  "[elsewhere]\nhost=192.0.2.1\nport=1\ndbname=elsewhere\napplication_name=service\n");

        const QByteArray caPath = QFile::encodeName(folder + "/root.crt");
        const std::pair<const char*, QByteArray> foreign[] = {
            {"HOME", QFile::encodeName(home.path())},
            {"PGHOST", "192.0.2.1"},
            {"PGPORT", "1"},
            {"PGDATABASE", "elsewhere"},
            {"PGUSER", "intruder"},
            {"PGPASSWORD", "wrong"},
            {"PGSSLMODE", "disable"},
            {"PGSSLROOTCERT", caPath},
            {"PGSSLCERT", QFile::encodeName(folder + "/postgresql.crt")},
            {"PGSSLMAXPROTOCOLVERSION", "TLSv1"},
            {"PGGSSENCMODE", "require"},
            {"PGCHANNELBINDING", "require"},
            {"PGTARGETSESSIONATTRS", "read-only"},
            {"PGAPPNAME", "intruder"},
            {"PGOPTIONS", "-c search_path=intruder"},
            {"PGDATESTYLE", "SQL, DMY"},
            {"PGTZ", "Pacific/Kiritimati"},
            {"PGGEQO", "off"},
            {"PGCLIENTENCODING", "LATIN1"},
            {"PGCONNECT_TIMEOUT", "1"},
            {"PGSERVICE", "elsewhere"},
            {"PGSERVICEFILE", QFile::encodeName(serviceFile)},
            {"PGPASSFILE", QFile::encodeName(passwordFile())},
        };
        // Each set records the earlier value, which is put back when environment is destroyed at
        // the end of the test.
        for (const auto& [name, value] : foreign)
            environment.set(name, value);
    }

    QString passwordFile() const { return home.path() + "/.pgpass"; }

    // Made before the foreign environment is in place, so its own connection is a plain one.
    TestDatabase database{GetParam().tls ? tlsServer() : plainServer()};
    // Members are destroyed in reverse order, so the variables are restored before the folder they
    // point into is removed.
    QTemporaryDir home;
    ScopedEnvironment environment;
};

TEST_P(ForeignEnvironment, connectionUsesOnlyItsOwnSettings) {
    // The expected time zone is read through the fixture's own session, so the check is against
    // the server's setting and not PGTZ's Pacific/Kiritimati.
    const QString serverTimeZone = database.scalar("show TimeZone");
    db::Connection connection;
    pointAt(connection, database, GetParam().mode);
    db::Query query(QStringLiteral("q"));
    query.setConnection(&connection);
    query.setSql({"select current_setting('application_name') as app, current_setting('DateStyle') as ds,",
                  "       current_setting('TimeZone') as tz, current_setting('search_path') as sp,",
                  "       current_setting('geqo') as geqo, current_setting('client_encoding') as enc"});
    ASSERT_EQ(failureOf([&] { query.open(); }).toStdString(), "<none>");
    // PGSSLMODE=disable is ignored: TLS follows only the case's own mode and the kind of server.
    EXPECT_EQ(connection.usesTls(), GetParam().tls);
    // Each expected value is the server default that a PG variable would have changed: an empty
    // application name despite PGAPPNAME and the service's application_name, ISO, MDY despite SQL,
    // DMY, the default search_path despite PGOPTIONS, geqo on despite PGGEQO=off, and UTF8 despite
    // LATIN1.
    EXPECT_EQ(query.fieldByName("app").asString(), "");
    EXPECT_EQ(query.fieldByName("ds").asString(), "ISO, MDY");
    EXPECT_EQ(query.fieldByName("tz").asString(), serverTimeZone);
    EXPECT_EQ(query.fieldByName("sp").asString(), "\"$user\", public");
    EXPECT_EQ(query.fieldByName("geqo").asString(), "on");
    EXPECT_EQ(query.fieldByName("enc").asString(), "UTF8");
}

// The database account's password is the program's; a password file that knows it is not read.
TEST_P(ForeignEnvironment, passwordFileIsNotRead) {
    db::Connection connection;
    pointAt(connection, database, GetParam().mode);
    // With the password cleared, the .pgpass file that knows the right password is the only other
    // source; libpq's "no password supplied" shows that it was not read.
    connection.setPassword({});
    EXPECT_TRUE(failureOf([&] { connection.open(); }).contains("no password supplied"));
    EXPECT_FALSE(connection.isConnected());
}

// Run once against each kind of server, so every foreign setting is tried over TLS and over a
// plain connection.
INSTANTIATE_TEST_SUITE_P(Servers, ForeignEnvironment,
                         ::testing::Values(ServerCase{"tlsRequired", true, db::SslMode::Require},
                                           ServerCase{"plainPreferred", false, db::SslMode::Prefer}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
