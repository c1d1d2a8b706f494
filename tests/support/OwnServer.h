#pragma once

#include "support/TestDatabase.h"

#include <QTemporaryDir>

namespace wc::test {

// A database server of one test's own, for tests that stop or restart it without disturbing
// the shared test servers. Its cluster goes with the object.
class OwnServer {
public:
    OwnServer(bool tls, const QString& password);
    ~OwnServer();
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    const ServerAddress& address() const { return address_; }
    void start();
    // A fast shutdown: every session is told that the administrator ends it.
    void stop();

private:
    QTemporaryDir folder_;
    QString cluster_;
    bool tls_;
    ServerAddress address_;
};

} // namespace wc::test
