// The directory connection stays open from the first sign-in to the end of the run; presses
// after its session went away still sign in, or end with the database layer's message.
#include "LoginFixture.h"
#include "support/Relay.h"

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

TEST_F(KeptDirectorySession, pressOverAPathGoneSilentEndsWithTheMessageAndTheNextConnectsAfresh) {
    Relay relay(directory.server().port);
    dmCon->conZelMob.setPort(relay.port());
    dmCon->conZelMob.setReplyTimeout(1); // the program waits 30 s
    pressAndExpectSignedIn();

    relay.silenceOpenConnections();
    dialog().show();
    signIn(company, "ana", anaPassword);
    EXPECT_EQ(takeError().toStdString(),
              QStringLiteral("server at \"localhost\" (127.0.0.1), port %1 did not answer within 1 seconds.")
                  .arg(relay.port())
                  .toStdString());
    EXPECT_FALSE(dmCon->conZelMob.isConnected());

    pressAndExpectSignedIn();
    EXPECT_EQ(relay.connectionsAccepted(), 2);
}

} // namespace
} // namespace wc::test
