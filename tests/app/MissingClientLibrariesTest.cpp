// The program without libpq.dll and libcurl.dll in its own folder. This test is built into a folder
// of its own and runs with the build's folder, which holds both, as its current folder (where it
// also finds Qt's libraries). The program still starts; signing in and fetching fail with the
// loader's message naming the library; the copies in the current folder are not taken.
#include "app/u_fMenuCartovia.h"
#include "http/Client.h"
#include "login/u_frmLogin.h"
#include "support/ApplicationObjects.h"
#include "support/FailureOf.h"
#include "support/QtPrint.h"
#include "support/RoamingFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <windows.h>

namespace {

bool loaded(const wchar_t* library) {
    return GetModuleHandleW(library) != nullptr;
}

class MissingClientLibraries : public wc::test::ApplicationObjectsFixture {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(QFile::exists(QDir::current().filePath("libpq.dll"))) << "a copy in the current folder";
        ASSERT_FALSE(QFile::exists(QDir(QCoreApplication::applicationDirPath()).filePath("libpq.dll")));
    }
    void SetUp() override {
        ApplicationObjectsFixture::SetUp();
        fMenuCartovia->show();
    }

    QTemporaryDir roaming;
    wc::test::RoamingFolder roamingFolder{roaming.path()};
};

TEST_F(MissingClientLibraries, signingInFailsNamingLibPq) {
    EXPECT_TRUE(fMenuCartovia->isVisible()) << "the program starts";
    frmLogin->show();
    frmLogin->Edit1->setText("Firma Test");
    frmLogin->Edit2->setText("ana");
    frmLogin->Edit3->setText("parola");
    frmLogin->Button1->click();

    EXPECT_EQ(errors, QStringList{"libpq.dll could not be loaded: " + qt_error_string(ERROR_MOD_NOT_FOUND)});
    EXPECT_NE(frmLogin->result(), QDialog::Accepted);
    EXPECT_FALSE(loaded(L"libpq.dll"));
}

TEST_F(MissingClientLibraries, fetchingFailsNamingLibCurl) {
    wc::http::Client client;
    client.setBaseUrl("http://127.0.0.1:9/");
    const QString message = wc::test::failureOf([&] { client.get(wc::http::Request()); });
    EXPECT_EQ(message, "REST request failed: libcurl.dll could not be loaded: " +
                           qt_error_string(ERROR_MOD_NOT_FOUND));
    EXPECT_FALSE(loaded(L"libcurl.dll"));
}

} // namespace
