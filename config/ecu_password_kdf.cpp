#include "config/ecu_password_kdf.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

QByteArray PBKDF2_HMAC_SHA256(const QByteArray& password, const QByteArray& salt, int iterations, int key_len)
{
    if (iterations < 1 || key_len < 1)
        return {};
    constexpr int Hash_Len = 32;
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    QByteArray key;
    key.reserve(key_len + Hash_Len);
    for (quint32 block = 1; key.size() < key_len; ++block) {
        const char index[4] = {char(block >> 24), char(block >> 16), char(block >> 8), char(block)};
        mac.reset();
        mac.addData(salt);
        mac.addData(index, 4);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (int j = 0; j < Hash_Len; ++j)
                t[j] = char(t[j] ^ u[j]);
        }
        key.append(t);
    }
    key.truncate(key_len);
    return key;
}
