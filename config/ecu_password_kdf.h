#pragma once
// Key derivation for the remembered ECU passwords: PBKDF2 with HMAC-SHA-256,
// so a stolen password list gives no password without a search that costs
// the derivation's work for every guess. OpenSSL's PKCS5_PBKDF2_HMAC does
// the work; this is the one place that calls it.

#include <QByteArray>

// The first key_len bytes of PBKDF2-HMAC-SHA256(password, salt, iterations).
// Empty for iterations < 1 or key_len < 1, or when the library fails.
QByteArray PBKDF2_HMAC_SHA256(const QByteArray& password, const QByteArray& salt, int iterations, int key_len);
