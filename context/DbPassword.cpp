/*
 * Gives the database password by unsealing the build's sealed bytes with their key and length.
 */
#include "context/DbPassword.h"

#include "SealedDbPassword.h"
#include "core/Sealed.h"

namespace wc {

QByteArray dbPassword() {
    return wc::unseal(sealed_db_password::bytes, sealed_db_password::key, sealed_db_password::length);
}

} // namespace wc
