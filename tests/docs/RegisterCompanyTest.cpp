// The registration of a company, an operator and a shop that docs/deploying.md gives, run with
// psql as an administrator runs it against the demo schema, then a sign-in through the program.
#include "app/wCartovia.h"
#include "context/u_dmCon.h"
#include "login/u_frmLogin.h"
#include "support/DbConnect.h"
#include "support/TestDatabase.h"
#include "ui/Application.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace wc::test {
namespace {

struct PasswordStorage {
    const char* name;
    QString hashType; // the directory's pw_hash_type
    QString hashed;   // the ERP script's variable of the same meaning
};

// Lets gtest print the parameter by its `name` instead of its raw bytes.
void PrintTo(const PasswordStorage& storage, std::ostream* os) {
    *os << storage.name;
}

class RegisterCompany : public ::testing::TestWithParam<PasswordStorage> {
protected:
    static inline const QString company = QStringLiteral("Firma Nouă SRL");
    static inline const QString operatorName = QStringLiteral("elena");

    // The steps run in this order for a reason. `XDG_CONFIG_HOME` is redirected and the failure
    // sink installed before the application objects are created, so settings land in `configHome`
    // and failures reach `errors`. Then the directory connection is pointed at its database with
    // TLS required.
    void SetUp() override {
        ASSERT_TRUE(configHome.isValid());
        savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
        wc::ui::setApplicationTitle(QStringLiteral("wcartovia"));
        wc::ui::setFailureSink([this](const QString& text) { errors << text; });
        app::createApplicationObjects();
        pointAt(dmCon->conZelMob, directory, db::SslMode::Require);
        // The sign-in routes the ERP connection but never sets its account.
        dmCon->conZel.setPassword(directory.server().password);
        frmLogin->show();
    }
    // Undoes `SetUp` in reverse order, restoring the saved config home last.
    void TearDown() override {
        app::destroyApplicationObjects();
        wc::ui::setFailureSink(nullptr);
        wc::ui::setApplicationTitle({});
        qputenv("XDG_CONFIG_HOME", savedConfigHome);
    }

    // Runs one of the guide's SQL files with psql; empty when it succeeded, else psql's output.
    static QString runPsql(const TestDatabase& database, const QString& file, const QStringList& variables) {
        // `-X` skips the user's psqlrc and `-q` quietens output. Each variable follows as `-v
        // name=value`.
        QStringList arguments{
            "-X", "-q",  "-h", database.server().host, "-p", QString::number(database.server().port),
            "-U", "zel", "-d", database.name(),        "-f", sourcePath(file)};
        for (const QString& variable : variables)
            arguments << "-v" << variable;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The password comes through the environment, so psql never prompts. `sslmode=require`
        // matches the TLS server, and the connect timeout bounds a hung connection.
        environment.insert("PGPASSWORD", database.server().password);
        environment.insert("PGSSLMODE", "require");
        environment.insert("PGCONNECT_TIMEOUT", "15");
        QProcess psql;
        psql.setProcessEnvironment(environment);
        // Merged channels put psql's error text into the output returned below.
        psql.setProcessChannelMode(QProcess::MergedChannels);
        psql.start("psql", arguments);
        // After 60 s psql is killed and reaped before the failure is reported.
        if (!psql.waitForFinished(60000)) {
            psql.kill();
            psql.waitForFinished();
            return QStringLiteral("psql did not finish");
        }
        const QString output = QString::fromLocal8Bit(psql.readAll());
        // An empty output on failure is replaced, so "" always means success to the caller.
        if (psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0)
            return output.isEmpty() ? QStringLiteral("psql failed") : output;
        return {};
    }

    // Registers the company in the directory, then the operator and shop in the ERP database. The
    // ASSERT_EQ lines here only end this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void registerAll(const QString& password, const QString& shopUrl) {
        ASSERT_EQ(runPsql(directory, "docs/sql/register-company-directory.sql",
                          {"company=" + company, "erp_host=localhost",
                           "erp_port=" + QString::number(erp.server().port), "erp_db=" + erp.name(),
                           "hash_type=" + GetParam().hashType}),
                  "");
        ASSERT_EQ(runPsql(erp, "docs/sql/register-company-erp.sql",
                          {"operator=" + operatorName, "password=" + password, "hashed=" + GetParam().hashed,
                           "role=operator", "shop=magazin-nou", "shop_url=" + shopUrl, "shop_user=api",
                           "shop_password=Cheie-API", "series=WEBN"}),
                  "");
    }

    // Signs in as the operator; the failure shown, or "" when the sign-in passed.
    QString signIn(const QString& password) {
        frmLogin->Edit1->setText(company);
        frmLogin->Edit2->setText(operatorName);
        frmLogin->Edit3->setText(password);
        QTest::mouseClick(frmLogin->Button1, Qt::LeftButton);
        // The first failure shown wins. With none shown, a form that was not accepted still
        // reports a failure string.
        if (!errors.isEmpty())
            return errors.takeFirst();
        return frmLogin->result() == QDialog::Accepted ? QString() : QStringLiteral("<not signed in>");
    }

    QTemporaryDir configHome;
    QByteArray savedConfigHome;
    // Each test gets fresh directory and ERP databases on a TLS server, built from the demo schema
    // files.
    TestDatabase directory{tlsServer(), {sourcePath("demo/sql/directory_schema.sql")}};
    TestDatabase erp{tlsServer(),
                     {sourcePath("demo/sql/erp_schema.sql"), sourcePath("demo/sql/erp_functions.sql")}};
    QStringList errors;
};

TEST_P(RegisterCompany, letsTheOperatorSignInWithTheShopConfigured) {
    ASSERT_NO_FATAL_FAILURE(
        registerAll(QStringLiteral("Parolă#1"), QStringLiteral("https://magazin.example.ro/api/v1")));
    EXPECT_EQ(signIn(QStringLiteral("Parolă#1")), "");
    EXPECT_EQ(dmCon->glDataBase, erp.name());
    EXPECT_EQ(dmCon->glUserRol, "operator");
    // The shop row is expected to hold the script's values, with the operator's name stored as
    // `zel_emitent`.
    EXPECT_EQ(
        erp.scalar("select concat_ws(' ', nume_site, base_url, user_name, pass, zel_emitent, zel_serie_cmd_c)"
                   " from config_cartovia"),
        "magazin-nou https://magazin.example.ro/api/v1 api Cheie-API elena WEBN");
}

// A second registration with a new password and URL must update the rows: the old password is
// refused, the new one passes, and each table keeps one row.
TEST_P(RegisterCompany, runAgainChangesTheValuesAndAddsNoRows) {
    ASSERT_NO_FATAL_FAILURE(registerAll(QStringLiteral("veche"), QStringLiteral("https://vechi.example.ro")));
    ASSERT_NO_FATAL_FAILURE(registerAll(QStringLiteral("nouă"), QStringLiteral("https://nou.example.ro")));
    EXPECT_EQ(signIn(QStringLiteral("veche")), "User, Password eronate.");
    EXPECT_EQ(signIn(QStringLiteral("nouă")), "");
    EXPECT_EQ(directory.scalar("select count(*) from m_firma"), "1");
    EXPECT_EQ(erp.scalar("select count(*) from aplicatie_mob_emitent"), "1");
    EXPECT_EQ(erp.scalar("select string_agg(base_url, ' ') from config_cartovia"), "https://nou.example.ro");
}

// With "digest", the directory gets hash type HashSHA2 and the ERP script gets hashed=true. With
// "asTyped", the hash type is empty and hashed=false. The names become the test suffixes.
INSTANTIATE_TEST_SUITE_P(PasswordStorages, RegisterCompany,
                         ::testing::Values(PasswordStorage{"digest", "HashSHA2", "true"},
                                           PasswordStorage{"asTyped", "", "false"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace wc::test
