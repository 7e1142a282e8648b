/*
 * Turns the bytes of the passwords file into three parallel lists of keys, values and remarks,
 * edits them in memory and formats them back for writing. Reading checks the size, the number of
 * lines, the salt and the round counts, and one failure refuses the file as a whole. A derived
 * line is matched by its key together with its count, which is the last word of its value or,
 * without one, the salt line's count. For a change, the salt must exist before keys are derived;
 * Rekey or Set then takes those keys, and PSW_Store_Write saves the result.
 */
#include "config/ecu_password_store.h"

#include <QRandomGenerator>
#include <algorithm>

#include "config/ecu_password_kdf.h"
#include "platform/regular_file.h"
#include "frame/language.h"
#include "frame/work_paths.h"

namespace {

constexpr int Derived_Hex_Len = 2 * PSW_Derived_Len;

// A key as versions of this program before derived keys wrote it: the password itself.
bool Is_Clear_Key(const QString& key)
{
    return !key.isEmpty() && key.size() <= PSW_Clear_Key_Max_Len;
}

// Tests the form only. An empty string, as a failed derivation or a missing map entry gives, does
// not pass, and that is how Rekey and Set notice a key they were not given.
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

// One index is one line in all three lists, so a removal must touch each of them or later lines
// get a neighbour's value.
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

enum class Rounds_Word { None, Ok, Garbled, Too_Costly };

// Where the value's rounds word starts, or -1 when its last word is none.
qsizetype Rounds_Word_At(const QString& value)
{
    // Without a space lastIndexOf gives -1, so the word starts at 0 and is the whole value. After
    // a trailing space the rest is empty and matches nothing.
    const qsizetype at = value.lastIndexOf(QLatin1Char(' ')) + 1;
    return QStringView(value).sliced(at).startsWith(QLatin1String(PSW_Rounds_Word)) ? at : -1;
}

// The count of a line's value; iterations is set only when Ok.
Rounds_Word Parse_Rounds(const QString& value, int& iterations)
{
    const qsizetype at = Rounds_Word_At(value);
    if (at < 0)
        return Rounds_Word::None;
    // sizeof counts the word's closing null as well, hence the - 1.
    const QStringView digits = QStringView(value).sliced(at + qsizetype(sizeof(PSW_Rounds_Word)) - 1);
    if (digits.isEmpty()
        || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return Rounds_Word::Garbled;
    // Up to 12 digits fit a 64-bit number; anything longer is taken as over the limit without
    // converting it, leading zeros included. The 1LL makes the sum 64 bits wide.
    const qlonglong count = digits.size() > 12 ? PSW_Store_Max_Iterations + 1LL : digits.toLongLong();
    if (count < 1)
        return Rounds_Word::Garbled;
    if (count > PSW_Store_Max_Iterations)
        return Rounds_Word::Too_Costly;
    iterations = int(count);
    return Rounds_Word::Ok;
}

// The value with its count as the last word, in place of one it had.
QString With_Rounds(const QString& value, int iterations)
{
    // The old count is cut off before the new one is added, so repeated calls leave a single one:
    // a value "A" with a count of 100 becomes "A" with a count of 200, not a value with both.
    const qsizetype at = Rounds_Word_At(value);
    QString text = at < 0 ? value : value.left(at).trimmed();
    if (!text.isEmpty())
        text += QLatin1Char(' ');
    return text + QLatin1String(PSW_Rounds_Word) + QString::number(iterations);
}

}  // namespace

QString Passwords_File_Path()
{
    return Find_File_Any_Case(Work_Dir + QStringLiteral("Passwords.txt"));
}

// ASCII letters are upper-cased first, so "abc" and "ABC" give the same key. The hex is
// upper-cased too, or it would not equal the keys read from the file. A failed derivation gives an
// empty string.
QString PSW_Store_Key(const QString& password, const QByteArray& salt, int iterations)
{
    const QByteArray text = Ascii_Upper(password).toUtf8();
    return QString::fromLatin1(PBKDF2_HMAC_SHA256(text, salt, iterations, PSW_Derived_Len).toHex().toUpper());
}

// Expects "count:hex" and sets salt and iterations only when the answer is Ok.
PSW_Salt_Check PSW_Parse_Salt(const QString& value, QByteArray& salt, int& iterations)
{
    const qsizetype colon = value.indexOf(QLatin1Char(':'));
    if (colon < 1)
        return PSW_Salt_Check::Garbled;
    bool ok = false;
    const qlonglong count = value.left(colon).toLongLong(&ok);
    const QString hex = value.mid(colon + 1);
    // fromHex skips characters that are not hex digits, so the byte count alone proves little: one
    // "z" among the digits can still give PSW_Salt_Len bytes. Turning the bytes back into hex and
    // comparing catches that.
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
    // The size limit goes into the read itself. A missing file is no error and gives a default
    // store, while a failed read is refused.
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
        return Refused(Lang_Text(QStringLiteral("Msg_PSW_File_Too_Large")).arg(path).arg(PSW_Store_Max_Bytes));
    PSW_Store_File store;
    store.State = Status::Ok;
    store.Text = Parse_Key_File(bytes);
    // Counted before the unknown lines are dropped below, so those count towards the limit too.
    if (store.Password_Lines() > PSW_Store_Max_Entries)
        return Refused(Lang_Text(QStringLiteral("Msg_PSW_File_Too_Many")).arg(path).arg(PSW_Store_Max_Entries));
    // Only the salt, derived keys and old passwords are entries of this file;
    // any other line can never be found, and written back it might read as
    // another key (a line without a key gives its value's first word).
    for (qsizetype i = store.Text.Keys.size() - 1; i >= 0; --i) {
        // Goes from the last line to the first, so a removal shifts only lines already looked at.
        const QString& key = store.Text.Keys[i];
        if (key != QLatin1String(PSW_Salt_Key) && !Is_Clear_Key(key) && !Looks_Derived(key))
            Remove_Line(store.Text, i);
    }
    const qsizetype at = Index_Of_Key(store.Text, QLatin1String(PSW_Salt_Key));
    if (at >= 0) {
        switch (PSW_Parse_Salt(store.Text.Values[at], store.Salt, store.Salt_Iterations)) {
        case PSW_Salt_Check::Ok:
            // Written back as we write it: a remark of any text could break the value on reading.
            store.Text.Values[at] = PSW_Salt_Value(store.Salt, store.Salt_Iterations);
            store.Text.Remarks[at] = QString();
            break;
        case PSW_Salt_Check::Garbled:
            return Refused(Lang_Text(QStringLiteral("Msg_PSW_File_Salt_Garbled")).arg(path));
        case PSW_Salt_Check::Too_Costly:
            return Refused(Lang_Text(QStringLiteral("Msg_PSW_File_Salt_Costly"))
                               .arg(path)
                               .arg(PSW_Store_Max_Iterations));
        }
    }
    // Line_Iterations ignores the result of Parse_Rounds, so a bad count has to be stopped here;
    // later it would pass unnoticed as the salt line's count.
    for (qsizetype i = 0; i < store.Text.Keys.size(); ++i) {
        if (!Looks_Derived(store.Text.Keys[i]))
            continue;
        int count = 0;
        switch (Parse_Rounds(store.Text.Values[i], count)) {
        case Rounds_Word::None:
        case Rounds_Word::Ok:
            break;
        case Rounds_Word::Garbled:
            return Refused(Lang_Text(QStringLiteral("Msg_PSW_File_Rounds_Garbled")).arg(path));
        case Rounds_Word::Too_Costly:
            return Refused(Lang_Text(QStringLiteral("Msg_PSW_File_Rounds_Costly"))
                               .arg(path)
                               .arg(PSW_Store_Max_Iterations));
        }
    }
    // Counted without a salt too: the salt a write makes gives its lines these counts.
    qint64 others = 0;
    // A lookup may derive once for each distinct count, so their sum is limited and not just each
    // one: two counts of 60% and 50% of the limit pass alone but are refused together. A count
    // shared by many lines is added once, and the store's own count is left out.
    for (const int count : store.Counts_In_Use())
        if (count != PSW_Store_Iterations)
            others += count;
    if (others > PSW_Store_Max_Iterations)
        return Refused(Lang_Text(QStringLiteral("Msg_PSW_File_Rounds_Total"))
                           .arg(path)
                           .arg(PSW_Store_Max_Iterations));
    return store;
}

// A password on several old lines is listed once, at its first place, as Rekey merges all of its
// lines together.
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

int PSW_Store_File::Line_Iterations(qsizetype i) const
{
    // Starts from the salt line's count, which Parse_Rounds replaces only when the line has a
    // valid one: with 1000 on the salt line, a value without a count gives 1000 and one with 5000
    // gives 5000.
    int count = Salt_Iterations;
    if (i >= 0 && i < Text.Values.size())
        Parse_Rounds(Text.Values[i], count);
    return count;
}

QList<int> PSW_Store_File::Key_Iterations() const
{
    // Without a salt no key can be derived, so there is no count to try.
    return Salt.isEmpty() ? QList<int>{} : Counts_In_Use();
}

QList<int> PSW_Store_File::Counts_In_Use() const
{
    QList<int> counts;
    for (qsizetype i = 0; i < Text.Keys.size(); ++i)
        if (Looks_Derived(Text.Keys[i]))
            counts.append(Line_Iterations(i));
    // unique drops only equal neighbours, so the sort must come first.
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    return counts;
}

// Gathers in one pass what lookups need. Without a salt Order stays empty, so a lookup derives
// nothing, but clear passwords are still found.
PSW_Key_Index PSW_Store_File::Index() const
{
    PSW_Key_Index index;
    QHash<int, qint64> lines_at;
    for (qsizetype i = 0; i < Text.Keys.size(); ++i) {
        const QString& key = Text.Keys[i];
        if (Looks_Derived(key)) {
            const int count = Line_Iterations(i);
            index.Derived.insert(key, count);
            ++lines_at[count];
        } else if (Is_Clear_Key(key)) {
            index.Clear.insert(key);
        }
    }
    if (Salt.isEmpty())
        return index;
    index.Order = lines_at.keys();
    // Counts with the most lines per round come first, as a lookup can stop at its first match.
    // The ratios are compared by cross-multiplying: 30 lines at 1000 rounds against 50 at 5000
    // gives 30 * 5000 = 150000 over 50 * 1000 = 50000, so 1000 is tried first. Ties go to the
    // smaller count, which keeps the order independent of the hash.
    std::sort(index.Order.begin(), index.Order.end(), [&](int a, int b) {
        const qint64 ahead = lines_at.value(a) * b;
        const qint64 behind = lines_at.value(b) * a;
        return ahead != behind ? ahead > behind : a < b;
    });
    return index;
}

bool PSW_Store_File::Has_Key(const QString& derived, int iterations) const
{
    if (!Looks_Derived(derived))
        return false;
    for (qsizetype i = 0; i < Text.Keys.size(); ++i)
        if (Text.Keys[i] == derived && Line_Iterations(i) == iterations)
            return true;
    return false;
}

bool PSW_Store_File::Has_Derived_Keys() const
{
    return std::any_of(Text.Keys.begin(), Text.Keys.end(), Looks_Derived);
}

QList<qsizetype> PSW_Store_File::Lines_Of(const QString& password, const PSW_Keys& keys) const
{
    const QString clear = Ascii_Upper(password);
    QList<qsizetype> lines;
    for (qsizetype i = 0; i < Text.Keys.size(); ++i) {
        const QString& key = Text.Keys[i];
        // A count missing from keys gives an empty string, which equals no derived key, so lines
        // at counts not yet derived are left out.
        if (Looks_Derived(key) ? keys.value(Line_Iterations(i)) == key : Is_Clear_Key(key) && key == clear)
            lines.append(i);
    }
    return lines;
}

bool PSW_Store_File::Ensure_Salt()
{
    // An existing salt is never replaced: the derived keys were made with it and would no longer
    // match.
    if (!Salt.isEmpty())
        return false;
    Salt.resize(PSW_Salt_Len);
    for (char& b : Salt)
        b = char(QRandomGenerator::system()->generate() & 0xFF);
    Salt_Iterations = PSW_Salt_Line_Iterations;
    // Put in front, the salt moves every other line down by one, so line numbers taken earlier are
    // stale. The true result tells callers to make their index again.
    Text.Keys.prepend(QLatin1String(PSW_Salt_Key));
    Text.Values.prepend(PSW_Salt_Value(Salt, Salt_Iterations));
    Text.Remarks.prepend(QString());
    if (State == Status::Missing)
        State = Status::Ok;
    return true;
}

bool PSW_Store_File::Rekey(const QString& password, const PSW_Keys& keys, int iterations)
{
    // The other Rekey compares its map's passwords with the file's upper-cased keys as they stand,
    // so the password is upper-cased here.
    return Rekey(QHash<QString, PSW_Keys>{{Ascii_Upper(password), keys}}, iterations);
}

// Merges the lines of each password into one at the given count, and returns whether the text
// changed. A password without a key at that count is skipped, because there would be nothing to
// write in place of its lines.
bool PSW_Store_File::Rekey(const QHash<QString, PSW_Keys>& passwords, int iterations)
{
    // Whose each derived key is, and at which count.
    QHash<QString, std::pair<QString, int>> owner;
    for (auto p = passwords.cbegin(); p != passwords.cend(); ++p)
        if (Looks_Derived(p.value().value(iterations)))
            for (auto k = p.value().cbegin(); k != p.value().cend(); ++k)
                owner.insert(k.value(), {p.key(), k.key()});
    if (owner.isEmpty())
        return false;
    // Each password's lines in file order: its old line and its derived keys at their counts.
    QHash<QString, QList<qsizetype>> lines;
    for (qsizetype i = 0; i < Text.Keys.size(); ++i) {
        const QString& key = Text.Keys[i];
        if (Looks_Derived(key)) {
            const auto at = owner.constFind(key);
            // The count must agree as well as the key; a line with the same hex at another count
            // is not this password's.
            if (at != owner.cend() && Line_Iterations(i) == at->second)
                lines[at->first].append(i);
        } else if (Is_Clear_Key(key) && Looks_Derived(passwords.value(key).value(iterations))) {
            lines[key].append(i);
        }
    }
    bool changed = false;
    // Lines are only marked here, since the numbers gathered above must stay valid until every
    // password is done.
    QList<bool> gone(Text.Keys.size(), false);
    for (auto p = lines.cbegin(); p != lines.cend(); ++p) {
        const QString key = passwords.value(p.key()).value(iterations);
        qsizetype keep = p.value().front();
        for (const qsizetype i : p.value())
            if (Text.Keys[i] == key && Line_Iterations(i) == iterations) {
                keep = i;
                break;
            }
        for (const qsizetype i : p.value())
            if (i != keep)
                gone[i] = changed = true;
        const QString value = With_Rounds(Text.Values[keep], iterations);
        // A line already as wanted does not count as a change, which spares the caller a write of
        // the file.
        if (Text.Keys[keep] != key || Text.Values[keep] != value) {
            Text.Keys[keep] = key;
            Text.Values[keep] = value;
            changed = true;
        }
    }
    if (gone.contains(true)) {
        Key_File_Text kept;
        for (qsizetype i = 0; i < Text.Keys.size(); ++i)
            if (!gone[i]) {
                kept.Keys.append(Text.Keys[i]);
                kept.Values.append(Text.Values[i]);
                kept.Remarks.append(Text.Remarks[i]);
            }
        Text.Keys = std::move(kept.Keys);
        Text.Values = std::move(kept.Values);
        Text.Remarks = std::move(kept.Remarks);
    }
    return changed;
}

int PSW_Store_File::Password_Lines() const
{
    return int(Text.Keys.size()) - (Index_Of_Key(Text, QLatin1String(PSW_Salt_Key)) >= 0 ? 1 : 0);
}

bool PSW_Store_File::Set(const QString& password, const PSW_Keys& keys, int iterations, const QString& value,
                         const QString& remark)
{
    const QString key = keys.value(iterations);
    if (!Looks_Derived(key))
        return false;
    // Merges the password's older lines first, so the loop below finds the one that is left and
    // replaces its value and remark.
    Rekey(password, keys, iterations);
    for (qsizetype i = 0; i < Text.Keys.size(); ++i)
        if (Text.Keys[i] == key && Line_Iterations(i) == iterations) {
            Text.Values[i] = With_Rounds(value, iterations);
            Text.Remarks[i] = remark;
            return true;
        }
    // Only a new line can exceed the limit; replacing one works in a full file.
    if (Password_Lines() >= PSW_Store_Max_Entries)
        return false;
    Text.Keys.append(key);
    Text.Values.append(With_Rounds(value, iterations));
    Text.Remarks.append(remark);
    if (State == Status::Missing)
        State = Status::Ok;
    return true;
}

QByteArray PSW_Store_File::Bytes() const
{
    return Format_Key_File(Text);
}

bool PSW_Store_File::Remembers(const QString& password) const
{
    if (!Usable())
        return false;
    if (Has_Clear_Key(password))
        return true;
    // Derives on the calling thread, once per count from the lowest up, until a key matches. The
    // clear passwords are checked before this because they need no derivation.
    for (const int count : Key_Iterations())
        if (Has_Key(PSW_Store_Key(password, Salt, count), count))
            return true;
    return false;
}

bool PSW_Store_Write(const QString& path, const PSW_Store_File& store, QString* error)
{
    // A refused file comes as a store without its lines, so writing it would wipe what is on disk.
    if (!store.Usable()) {
        if (error)
            *error = Lang_Text(QStringLiteral("Msg_File_Not_Overwritten")).arg(path, store.Error);
        return false;
    }
    return Save_Regular_File(path, store.Bytes(), error);
}
