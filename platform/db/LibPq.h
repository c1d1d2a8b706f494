#pragma once

// libpq's functions, taken from the library when the first connection opens rather than linked:
// start-up then maps neither libpq nor what it brings (TLS, Kerberos, LDAP). Each member has the
// type of the function in libpq's own header, so a call through it is checked as a direct call.
#include <libpq-fe.h>

namespace wc::db {

// Every libpq function the data-access layer calls.
#define WC_LIBPQ_FUNCTIONS(X)                                                                                \
    X(PQclear)                                                                                               \
    X(PQcmdTuples)                                                                                           \
    X(PQconnectPoll)                                                                                         \
    X(PQconnectStartParams)                                                                                  \
    X(PQconsumeInput)                                                                                        \
    X(PQcopyResult)                                                                                          \
    X(PQerrorMessage)                                                                                        \
    X(PQfinish)                                                                                              \
    X(PQflush)                                                                                               \
    X(PQfmod)                                                                                                \
    X(PQfname)                                                                                               \
    X(PQfnumber)                                                                                             \
    X(PQftable)                                                                                              \
    X(PQftablecol)                                                                                           \
    X(PQftype)                                                                                               \
    X(PQgetResult)                                                                                           \
    X(PQgetisnull)                                                                                           \
    X(PQgetlength)                                                                                           \
    X(PQgetvalue)                                                                                            \
    X(PQhost)                                                                                                \
    X(PQhostaddr)                                                                                            \
    X(PQisBusy)                                                                                              \
    X(PQnfields)                                                                                             \
    X(PQntuples)                                                                                             \
    X(PQport)                                                                                                \
    X(PQresultErrorField)                                                                                    \
    X(PQresultStatus)                                                                                        \
    X(PQsendQueryParams)                                                                                     \
    X(PQsetSingleRowMode)                                                                                    \
    X(PQsetnonblocking)                                                                                      \
    X(PQsocket)                                                                                              \
    X(PQsslInUse)                                                                                            \
    X(PQstatus)                                                                                              \
    X(PQtransactionStatus)

struct LibPq {
#define WC_LIBPQ_MEMBER(name) decltype(&::name) name = nullptr;
    WC_LIBPQ_FUNCTIONS(WC_LIBPQ_MEMBER)
#undef WC_LIBPQ_MEMBER

    // The file name the system's loader knows libpq by.
    static const char* const kFileName;

    // Loads the library of that file name and takes every function from it. Raises DbError
    // (Connect) naming the library, with the loader's message, when it cannot be loaded or lacks
    // one of them.
    static LibPq load(const char* fileName);
};

// The program's libpq, loaded at the first call. A load that failed raises its DbError and is
// tried again at the next call. Inline, as it is asked for several times for each row read.
inline const LibPq& libpq() {
    static const LibPq loaded = LibPq::load(LibPq::kFileName);
    return loaded;
}

} // namespace wc::db
