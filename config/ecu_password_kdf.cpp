/*
 * Passes the whole derivation to OpenSSL in one call and turns its result code into a full key or
 * an empty array, so callers need only test for emptiness.
 */
#include "config/ecu_password_kdf.h"

#include <openssl/evp.h>

QByteArray PBKDF2_HMAC_SHA256(const QByteArray& password, const QByteArray& salt, int iterations, int key_len)
{
    if (iterations < 1 || key_len < 1)
        return {};
    // Left unfilled because a successful call writes all key_len bytes.
    QByteArray key(key_len, Qt::Uninitialized);
    const int ok = PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                                     reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                                     iterations, EVP_sha256(), key_len, reinterpret_cast<unsigned char*>(key.data()));
    return ok == 1 ? key : QByteArray();
}
