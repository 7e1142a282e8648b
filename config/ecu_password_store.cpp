#include "config/ecu_password_store.h"

#include <QRandomGenerator>

#include "config/ecu_password_kdf.h"
#include "frame/key_file.h"
#include "frame/regular_file.h"
#include "frame/user_message.h"
#include "frame/work_paths.h"

namespace {

constexpr int Max_Password_Len = 8;

struct Store {
    Key_File_Text Text;
    QByteArray Salt;
    int Iterations = PSW_Store_Iterations;
    bool Readable = true;  // false: a file is there that we must not overwrite
    QString Error;
};

// "iterations:salt-hex"; false when the entry is no salt of ours.
bool Parse_Salt(const QString& value, QByteArray& salt, int& iterations)
{
    const int colon = value.indexOf(QLatin1Char(':'));
    if (colon < 1)
        return false;
    bool ok = false;
    const int count = value.left(colon).toInt(&ok);
    const QByteArray bytes = QByteArray::fromHex(value.mid(colon + 1).toLatin1());
    if (!ok || count < 1 || count > 10'000'000 || bytes.size() != PSW_Salt_Len)
        return false;
    salt = bytes;
    iterations = count;
    return true;
}

// Keys read back from the file come in upper case.
int Key_Index_Of(const Key_File_Text& text, const QString& key)
{
    for (qsizetype i = 0; i < text.Keys.size(); ++i)
        if (text.Keys[i].compare(key, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int Salt_Index(const Key_File_Text& text)
{
    return Key_Index_Of(text, QLatin1String(PSW_Salt_Key));
}

// A key as the old program wrote it: the password itself.
bool Clear_Key(const QString& key)
{
    return key.size() <= Max_Password_Len;
}

Store Load(const QString& path)
{
    Store store;
    const File_Read read = Read_Regular_File(path, Text_File_Max_Bytes);
    if (read.Ok()) {
        store.Text = Parse_Key_File(read.bytes);
    } else if (read.status != File_Read_Status::Missing) {
        store.Readable = false;
        store.Error = read.error;
    }
    const int at = Salt_Index(store.Text);
    if (at < 0 || !Parse_Salt(store.Text.Values[at], store.Salt, store.Iterations)) {
        store.Salt.resize(PSW_Salt_Len);
        for (char& b : store.Salt)
            b = char(QRandomGenerator::system()->generate() & 0xFF);
        store.Iterations = PSW_Store_Iterations;
        const QString value = QString::number(store.Iterations) + QLatin1Char(':') + QString::fromLatin1(store.Salt.toHex());
        if (at >= 0) {
            store.Text.Values[at] = value;
        } else {
            store.Text.Keys.prepend(QLatin1String(PSW_Salt_Key));
            store.Text.Values.prepend(value);
            store.Text.Remarks.prepend(QString());
        }
    }
    return store;
}

bool Save(const QString& path, Store& store)
{
    if (!store.Readable) {
        store.Error = QStringLiteral("%1 could not be read, so it was not overwritten. %2").arg(path, store.Error);
        return false;
    }
    return Save_Regular_File(path, Format_Key_File(store.Text), &store.Error);
}

// Every clear key becomes its derived key; true when one did.
bool Derive_Clear_Keys(Store& store)
{
    bool changed = false;
    Key_File_Text& t = store.Text;
    for (qsizetype i = 0; i < t.Keys.size(); ++i) {
        if (!Clear_Key(t.Keys[i]))
            continue;
        changed = true;
        const QString key = PSW_Store_Key(t.Keys[i], store.Salt, store.Iterations);
        // Two old keys in different letter case are one password now: the first stays.
        if (Key_Index_Of(t, key) >= 0) {
            t.Keys.removeAt(i);
            t.Values.removeAt(i);
            t.Remarks.removeAt(i);
            --i;
        } else {
            t.Keys[i] = key;
        }
    }
    return changed;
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

bool PSW_Store_Find(const QString& path, const QString& password)
{
    if (password.isEmpty())
        return false;
    Store store = Load(path);
    const QString key = PSW_Store_Key(password, store.Salt, store.Iterations);
    bool found = Key_Index_Of(store.Text, key) >= 0;
    for (const QString& k : store.Text.Keys)
        found = found || (Clear_Key(k) && Ascii_Upper(k) == Ascii_Upper(password));
    if (store.Readable && Derive_Clear_Keys(store) && !Save(path, store))
        Show_Msg_OK(false, store.Error, 1);
    return found;
}

bool PSW_Store_Remember(const QString& path, const QString& password, const QString& value, const QString& remark,
                        QString* error)
{
    Store store = Load(path);
    Derive_Clear_Keys(store);
    const QString key = PSW_Store_Key(password, store.Salt, store.Iterations);
    const int at = Key_Index_Of(store.Text, key);
    if (at >= 0) {
        store.Text.Values[at] = value;
        store.Text.Remarks[at] = remark;
    } else {
        store.Text.Keys.append(key);
        store.Text.Values.append(value);
        store.Text.Remarks.append(remark);
    }
    const bool saved = Save(path, store);
    if (!saved && error)
        *error = store.Error;
    return saved;
}
