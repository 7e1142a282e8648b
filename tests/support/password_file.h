#pragma once
// Whether a "Passwords.txt" holds a password in clear: as a word of its own
// (a line's key, value or remark), letter case ignored. A derived key or the
// salt is hex and may hold a password's digits within it by chance, so a
// search for the bytes alone fails now and then on a sound file.

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include "frame/key_file.h"

namespace test_support {

inline bool Holds_Clear_Password(const QByteArray& bytes, const QString& password)
{
    const QString upper = Ascii_Upper(password);
    if (Parse_Key_File(bytes).Keys.contains(upper))
        return true;
    static const QRegularExpression between(QStringLiteral("[\\s{}]+"));
    for (const QString& word : QString::fromLatin1(bytes).split(between, Qt::SkipEmptyParts))
        if (Ascii_Upper(word) == upper)
            return true;
    return false;
}

}  // namespace test_support
