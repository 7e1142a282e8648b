#include "config/ecu_password_store.h"

#include <QRandomGenerator>
#include <algorithm>

#include "config/ecu_password_kdf.h"
#include "platform/regular_file.h"
#include "frame/work_paths.h"

namespace {

constexpr int Derived_Hex_Len = 2 * PSW_Derived_Len;

// A key as the old program wrote it: the password itself.
bool Is_Clear_Key(const QString& key)
{
    return !key.isEmpty() && key.size() <= PSW_Clear_Key_Max_Len;
}

bool Looks_Derived(const QString& key)
{
    if (key.size() != Derived_Hex_Len)
        return false;
    for (const QChar c : key)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return false;
    return true;
}

// Keys read from a file are upper-cased; derived keys are upper-case hex.
qsizetype Index_Of_Key(const Key_File_Text& text, const QString& key)
{
    return text.Keys.indexOf(key);
}

void Remove_Line(Key_File_Text& text, qsizetype at)
{
    text.Keys.removeAt(at);
    text.Values.removeAt(at);
    text.Remarks.removeAt(at);
}

PSW_Store_File Refused(const QString& error)
{
    PSW_Store_File store;
    store.State = PSW_Store_File::Status::Refused;
    store.Error = error;
    return store;
}

}  // namespace

QString Passwords_File_Path()
{
    return Find_File_Any_Case(Work_Dir + QStringLiteral("Passwords.txt"));
}

QString PSW_Store_Key(const QString& password, const QByteArray& salt, int iterations)
{
    const QByteArray text = Ascii_Upper(password).toUtf8();
    return QString::fromLatin1(PBKDF2_HMAC_SHA256(text, salt, iterations, PSW_Derived_Len).toHex().toUpper());
}

PSW_Salt_Check PSW_Parse_Salt(const QString& value, QByteArray& salt, int& iterations)
{
    const qsizetype colon = value.indexOf(QLatin1Char(':'));
    if (colon < 1)
        return PSW_Salt_Check::Garbled;
    bool ok = false;
    const qlonglong count = value.left(colon).toLongLong(&ok);
    const QString hex = value.mid(colon + 1);
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    if (!ok || count < 1 || hex.size() != 2 * PSW_Salt_Len || bytes.size() != PSW_Salt_Len
        || bytes.toHex().compare(hex.toLatin1(), Qt::CaseInsensitive) != 0)
        return PSW_Salt_Check::Garbled;
    if (count > PSW_Store_Max_Iterations)
        return PSW_Salt_Check::Too_Costly;
    salt = bytes;
    iterations = int(count);
    return PSW_Salt_Check::Ok;
}

QString PSW_Salt_Value(const QByteArray& salt, int iterations)
{
    return QString::number(iterations) + QLatin1Char(':') + QString::fromLatin1(salt.toHex());
}

PSW_Store_File PSW_Store_File::Read(const QString& path)
{
    const File_Read read = Read_Regular_File(path, PSW_Store_Max_Bytes);
    if (read.status == File_Read_Status::Missing)
        return {};
    if (!read.Ok())
        return Refused(read.error);
    return Parse(read.bytes, path);
}

PSW_Store_File PSW_Store_File::Parse(const QByteArray& bytes, const QString& path)
{
    if (bytes.size() > PSW_Store_Max_Bytes)
        return Refused(QStringLiteral("Cannot read %1: it is larger than %2 bytes.").arg(path).arg(PSW_Store_Max_Bytes));
    PSW_Store_File store;
    store.State = Status::Ok;
    store.Text = Parse_Key_File(bytes);
    if (store.Password_Lines() > PSW_Store_Max_Entries)
        return Refused(QStringLiteral("%1 has more than %2 entries.").arg(path).arg(PSW_Store_Max_Entries));
    // Only the salt, derived keys and old passwords are entries of this file;
    // any other line can never be found, and written back it might read as
    // another key (a line without a key gives its value's first word).
    for (qsizetype i = store.Text.Keys.size() - 1; i >= 0; --i) {
        const QString& key = store.Text.Keys[i];
        if (key != QLatin1String(PSW_Salt_Key) && !Is_Clear_Key(key) && !Looks_Derived(key))
            Remove_Line(store.Text, i);
    }
    const qsizetype at = Index_Of_Key(store.Text, QLatin1String(PSW_Salt_Key));
    if (at < 0)
        return store;
    switch (PSW_Parse_Salt(store.Text.Values[at], store.Salt, store.Iterations)) {
    case PSW_Salt_Check::Ok:
        // Written back as we write it: a remark of any text could break the value on reading.
        store.Text.Values[at] = PSW_Salt_Value(store.Salt, store.Iterations);
        store.Text.Remarks[at] = QString();
        return store;
    case PSW_Salt_Check::Garbled:
        return Refused(QStringLiteral("%1 is damaged: its salt line is not one this program writes.").arg(path));
    case PSW_Salt_Check::Too_Costly:
        return Refused(QStringLiteral("%1 is damaged: its salt line asks for more than %2 rounds of key derivation.")
                           .arg(path)
                           .arg(PSW_Store_Max_Iterations));
    }
    return store;
}

QStringList PSW_Store_File::Clear_Keys() const
{
    QStringList keys;
    for (const QString& key : Text.Keys)
        if (Is_Clear_Key(key) && !keys.contains(key))
            keys.append(key);
    return keys;
}

bool PSW_Store_File::Has_Clear_Key(const QString& password) const
{
    const QString key = Ascii_Upper(password);
    return Is_Clear_Key(key) && Text.Keys.contains(key);
}

bool PSW_Store_File::Has_Key(const QString& derived) const
{
    return Looks_Derived(derived) && Text.Keys.contains(derived);
}

bool PSW_Store_File::Has_Derived_Keys() const
{
    return std::any_of(Text.Keys.begin(), Text.Keys.end(), Looks_Derived);
}

bool PSW_Store_File::Ensure_Salt()
{
    if (!Salt.isEmpty())
        return false;
    Salt.resize(PSW_Salt_Len);
    for (char& b : Salt)
        b = char(QRandomGenerator::system()->generate() & 0xFF);
    Iterations = PSW_Store_Iterations;
    Text.Keys.prepend(QLatin1String(PSW_Salt_Key));
    Text.Values.prepend(PSW_Salt_Value(Salt, Iterations));
    Text.Remarks.prepend(QString());
    if (State == Status::Missing)
        State = Status::Ok;
    return true;
}

int PSW_Store_File::Replace_Clear_Keys(const QHash<QString, QString>& derived)
{
    int replaced = 0;
    for (qsizetype i = 0; i < Text.Keys.size(); ++i) {
        if (!Is_Clear_Key(Text.Keys[i]))
            continue;
        const auto found = derived.constFind(Text.Keys[i]);
        if (found == derived.constEnd())
            continue;
        ++replaced;
        if (Index_Of_Key(Text, *found) >= 0) {
            Remove_Line(Text, i);
            --i;
        } else {
            Text.Keys[i] = *found;
        }
    }
    return replaced;
}

int PSW_Store_File::Password_Lines() const
{
    return int(Text.Keys.size()) - (Index_Of_Key(Text, QLatin1String(PSW_Salt_Key)) >= 0 ? 1 : 0);
}

bool PSW_Store_File::Set(const QString& derived, const QString& value, const QString& remark)
{
    const qsizetype at = Index_Of_Key(Text, derived);
    if (at >= 0) {
        Text.Values[at] = value;
        Text.Remarks[at] = remark;
        return true;
    }
    if (Password_Lines() >= PSW_Store_Max_Entries)
        return false;
    Text.Keys.append(derived);
    Text.Values.append(value);
    Text.Remarks.append(remark);
    if (State == Status::Missing)
        State = Status::Ok;
    return true;
}

QByteArray PSW_Store_File::Bytes() const
{
    return Format_Key_File(Text);
}

bool PSW_Store_Write(const QString& path, const PSW_Store_File& store, QString* error)
{
    if (!store.Usable()) {
        if (error)
            *error = QStringLiteral("%1 was not overwritten. %2").arg(path, store.Error);
        return false;
    }
    return Save_Regular_File(path, store.Bytes(), error);
}
