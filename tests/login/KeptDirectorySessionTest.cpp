// The directory connection stays open from the first sign-in to the end of the run; presses
// after its session went away still sign in, or end with the database layer's message.
#include "LoginFixture.h"

namespace wc::test {
namespace {

class KeptDirectorySession : public LoginFixture {
protected:
    void SetUp() override {
        LoginFixture::SetUp();
        dialog().show();
    }
    void pressAndExpectSignedIn() {
        dialog().show();
        signIn(company, "ana", anaPassword);
        EXPECT_EQ(takeError().toStdString(), "<none>");
        EXPECT_TRUE(signedIn());
    }
};

TEST_F(KeptDirectorySession, pressAfterTheServerEndedTheSessionSignsIn) {
    pressAndExpectSignedIn();
    directory.exec("select pg_terminate_backend(pid) from pg_stat_activity "
                   "where datname = current_database() and pid <> pg_backend_pid()");
    ASSERT_EQ(directory.sessionsLeft(), 0);

    pressAndExpectSignedIn();
    EXPECT_EQ(directory.otherSessions(), 1);
}

} // namespace
} // namespace wc::test
