#pragma once

// The keyword and value lists handed to libpq's connect call, and the means to keep libpq
// from taking settings from outside the program.
#include <QByteArray>
#include <vector>

namespace wc::db {

class ConnectParams {
public:
    // The lists start with libpq's file settings pointed at a file that cannot exist, so that
    // nothing in the account's libpq folder (root.crt, postgresql.crt and its key, root.crl,
    // the password file) takes part: the server is not verified, no client certificate is
    // sent and no password is looked up.
    ConnectParams();
    // The values may hold the password: they are wiped when the lists go.
    ~ConnectParams();
    ConnectParams(const ConnectParams&) = delete;
    ConnectParams& operator=(const ConnectParams&) = delete;

    void set(const char* keyword, QByteArray value);

    // Null-terminated lists, valid until the next set().
    const char* const* keywords();
    const char* const* values();

private:
    std::vector<const char*> keywords_;
    std::vector<QByteArray> values_;
    std::vector<const char*> keywordList_;
    std::vector<const char*> valueList_;
};

// libpq fills every setting the program leaves unset from PG* environment variables, names a
// service to look up from PGSERVICE, and sends PGDATESTYLE, PGTZ and PGGEQO as session
// settings that override ours. The program reads nothing from the environment, so these
// variables are removed before each connection is made.
void forgetLibpqEnvironment();

} // namespace wc::db
