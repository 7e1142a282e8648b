#include "config/ecu_password_remembered.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "platform/background_workers.h"
#include "platform/regular_file.h"
#include "frame/language.h"
#include "frame/user_message.h"

namespace {

// A migration hands back what it derived about this often: a program closed
// in the middle keeps the lines done, and the file holds fewer clear passwords.
constexpr int Hand_Back_Ms = 1000;

struct Waiting_Add {
    QString Value;
    QString Remark;
};

struct Remembered_Store {
    bool Open = false;
    QString Path;
    int Work = PSW_Store_Iterations;  // rounds of every line written
    PSW_Store_File File;
    File_Stamp Stamp;  // of the file as last read or written
    bool Has_Stamp = false;
    // Upper-cased password -> its keys under File's salt.
    QHash<QString, PSW_Keys> Derived;
    QHash<QString, std::vector<std::function<void(bool)>>> Lookups;  // waiting for their keys
    QHash<QString, Waiting_Add> Adds;                                 // waiting for their keys
    QSet<QString> Upgrades;  // found on a line of other rounds: waiting for their key at Work
    QSet<QString> Deriving;  // a job derives keys of theirs
    // Bumped whenever File's salt may change: answers of an older one are dropped.
    int Generation = 0;
    int Jobs = 0;
    Background_Workers Workers;  // the key derivations
};

Remembered_Store& Store()
{
    static Remembered_Store store;
    return store;
}

// Told once the event loop runs: at start-up the main window is shown by then.
void Tell_Later(const QString& text)
{
    if (QObject* receiver = Store().Workers.Receiver.get())
        QTimer::singleShot(0, receiver, [text] { Show_Msg_OK(false, text, 1); });
    else
        Show_Msg_OK(false, text, 1);
}

QString Not_Used_Text(const QString& error)
{
    return error
           + QLatin1Char(' ') + Lang_Text(QStringLiteral("Msg_PSW_Remembered_Not_Used"));
}

void Keys_Derived(int generation, const QHash<QString, PSW_Keys>& keys, bool migration, bool last);

// Each job derives its passwords' keys at the counts given, in order, and
// hands them back: a lookup's at each count (the cheaper answer may do), a
// migration's every Hand_Back_Ms. Close cancels between two keys.
void Derive_Off_Thread(const QStringList& passwords, const QList<int>& counts, bool migration)
{
    if (passwords.isEmpty() || counts.isEmpty())
        return;
    Remembered_Store& s = Store();
    const QByteArray salt = s.File.Salt;
    const int generation = s.Generation;
    const std::shared_ptr<std::atomic_bool> cancel = s.Workers.Cancel;
    QObject* receiver = s.Workers.Receiver.get();
    ++s.Jobs;
    s.Workers.Pool->start([=] {
        QHash<QString, PSW_Keys> keys;
        QElapsedTimer since;
        since.start();
        for (qsizetype p = 0; p < passwords.size(); ++p)
            for (qsizetype c = 0; c < counts.size(); ++c) {
                if (cancel->load())
                    return;
                keys[passwords[p]].insert(counts[c], PSW_Store_Key(passwords[p], salt, counts[c]));
                const bool last = p + 1 == passwords.size() && c + 1 == counts.size();
                if (!last && migration && since.elapsed() < Hand_Back_Ms)
                    continue;
                QMetaObject::invokeMethod(
                    receiver, [=] { Keys_Derived(generation, keys, migration, last); }, Qt::QueuedConnection);
                keys.clear();
                since.restart();
            }
    });
}

void Start_Migration()
{
    Remembered_Store& s = Store();
    if (!s.File.Usable())
        return;
    const QStringList clear = s.File.Clear_Keys();
    if (clear.isEmpty())
        return;
    s.File.Ensure_Salt();
    Derive_Off_Thread(clear, {s.Work}, true);
}

bool Save()
{
    Remembered_Store& s = Store();
    QString error;
    if (!PSW_Store_Write(s.Path, s.File, &error)) {
        Tell_Later(error);
        return false;
    }
    s.Has_Stamp = Regular_File_Stamp(s.Path, &s.Stamp);
    return true;
}

bool Found_Now(const QString& password)
{
    const Remembered_Store& s = Store();
    return s.File.Usable() && !s.File.Lines_Of(password, s.Derived.value(password)).isEmpty();
}

void Advance(const QString& password);

// The file as on disk: read again when it changed since we read or wrote it
// (another program wrote it, or the user replaced it). Keys derived for the
// same salt stay good; otherwise everything waiting starts again on the new
// file. True when it did (the caller's work is started again already).
bool Reload_If_Changed()
{
    Remembered_Store& s = Store();
    File_Stamp now;
    const bool exists = Regular_File_Stamp(s.Path, &now);
    if (exists == s.Has_Stamp && (!exists || now == s.Stamp))
        return false;
    s.Stamp = now;
    s.Has_Stamp = exists;
    PSW_Store_File file = PSW_Store_File::Read(s.Path);
    const bool same_salt = file.Usable() && !file.Salt.isEmpty() && file.Salt == s.File.Salt;
    s.File = std::move(file);
    if (!same_salt) {
        ++s.Generation;
        s.Derived.clear();
        s.Deriving.clear();
        s.Upgrades.clear();
    }
    if (!s.File.Usable()) {
        Tell_Later(Not_Used_Text(s.File.Error));
        // Nothing can be found in it any more: the waiting lookups get their
        // answer through the event loop, the waiting passwords are not kept.
        auto lookups = std::move(s.Lookups);
        s.Lookups.clear();
        s.Adds.clear();
        QTimer::singleShot(0, s.Workers.Receiver.get(), [lookups = std::move(lookups)] {
            for (const auto& waiting : lookups)
                for (const auto& later : waiting)
                    if (later)
                        later(false);
        });
        return true;
    }
    Start_Migration();
    if (same_salt)
        return false;
    if (!s.Adds.isEmpty())
        s.File.Ensure_Salt();
    QStringList waiting = s.Lookups.keys();
    for (auto it = s.Adds.cbegin(); it != s.Adds.cend(); ++it)
        if (!waiting.contains(it.key()))
            waiting.append(it.key());
    for (const QString& password : waiting)
        Advance(password);
    return true;
}

// Remembered, or the user told why not; true when the file changed.
bool Set_Line(const QString& password, const Waiting_Add& add)
{
    Remembered_Store& s = Store();
    if (s.File.Set(password, s.Derived.value(password), s.Work, add.Value, add.Remark))
        return true;
    Tell_Later(Lang_Text(QStringLiteral("Msg_PSW_Remembered_Full"))
                   .arg(s.Path)
                   .arg(PSW_Store_Max_Entries));
    return false;
}

// Found on a derived line of other rounds than the store's own: it moves to those.
bool Needs_Upgrade(const QString& password)
{
    const Remembered_Store& s = Store();
    const PSW_Keys keys = s.Derived.value(password);
    for (const qsizetype i : s.File.Lines_Of(password, keys))
        if (s.File.Line_Iterations(i) != s.Work && keys.contains(s.File.Line_Iterations(i)))
            return true;
    return false;
}

// Takes the password's waiting work as far as its known keys go: answers its
// lookups once it is found or every count of the file is derived, writes its
// line once its key at Work is derived too, and starts a job for the keys
// still missing.
void Advance(const QString& password)
{
    Remembered_Store& s = Store();
    const bool writes = s.Adds.contains(password) || s.Upgrades.contains(password);
    if (writes && Reload_If_Changed())
        return;
    if (!s.File.Usable())
        return;
    const QList<int> counts = s.File.Key_Iterations();
    const PSW_Keys known = s.Derived.value(password);
    const auto missing_of = [&](const QList<int>& needed) {
        QList<int> missing;
        for (const int count : needed)
            if (!known.contains(count) && !missing.contains(count))
                missing.append(count);
        return missing;
    };

    std::vector<std::function<void(bool)>> answers;
    bool found = false;
    bool upgrade = false;
    const auto waiting = s.Lookups.find(password);
    if (waiting != s.Lookups.end()) {
        found = Found_Now(password);
        if (found || missing_of(counts).isEmpty()) {
            answers = std::move(*waiting);
            s.Lookups.erase(waiting);
            upgrade = found && !s.Upgrades.contains(password) && Needs_Upgrade(password);
            if (upgrade)
                s.Upgrades.insert(password);
        }
    }
    // Written only after the file was read again when it changed (above).
    if (writes && missing_of(counts + QList<int>{s.Work}).isEmpty()) {
        bool changed = false;
        const auto add = s.Adds.constFind(password);
        if (add != s.Adds.constEnd()) {
            changed = Set_Line(password, *add);
            s.Adds.erase(add);
        } else {
            changed = s.File.Rekey(password, known, s.Work);
        }
        s.Upgrades.remove(password);
        if (changed)
            Save();
    }

    QList<int> needed = s.Lookups.contains(password) ? counts : QList<int>{};
    if (s.Adds.contains(password) || s.Upgrades.contains(password))
        needed += counts + QList<int>{s.Work};
    QList<int> missing = missing_of(needed);
    std::sort(missing.begin(), missing.end());
    if (!missing.isEmpty() && !s.Deriving.contains(password)) {
        s.Deriving.insert(password);
        Derive_Off_Thread({password}, missing, false);
    }
    // Answers last: an answer may ask again.
    for (auto& later : answers)
        if (later)
            later(found);
    if (upgrade)
        Advance(password);  // written now when its key at Work is known
}

void Keys_Derived(int generation, const QHash<QString, PSW_Keys>& keys, bool migration, bool last)
{
    Remembered_Store& s = Store();
    if (last)
        --s.Jobs;
    if (generation != s.Generation)
        return;  // the file was read again with another salt; its own jobs run
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        PSW_Keys& known = s.Derived[it.key()];
        for (auto k = it.value().cbegin(); k != it.value().cend(); ++k)
            known.insert(k.key(), k.value());
        if (last && !migration)
            s.Deriving.remove(it.key());
    }
    if (migration) {
        if (Reload_If_Changed() && generation != s.Generation)
            return;  // a new salt: the new file's migration runs
        bool changed = false;
        if (s.File.Usable())
            for (auto it = keys.cbegin(); it != keys.cend(); ++it)
                changed = s.File.Rekey(it.key(), s.Derived.value(it.key()), s.Work) || changed;
        if (changed)
            Save();
    }
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        if (generation == s.Generation)
            Advance(it.key());
}

}  // namespace

void PSW_Remembered_Open(const QString& path, int iterations)
{
    PSW_Remembered_Close();
    Remembered_Store& s = Store();
    s.Open = true;
    s.Path = path;
    s.Work = std::clamp(iterations, 1, PSW_Store_Max_Iterations);
    s.Workers.Start();  // a lookup never waits behind a long migration
    ++s.Generation;
    // The stamp before the read: a change in between is seen at the next write.
    s.Has_Stamp = Regular_File_Stamp(path, &s.Stamp);
    s.File = PSW_Store_File::Read(path);
    if (!s.File.Usable())
        Tell_Later(Not_Used_Text(s.File.Error));
    Start_Migration();
}

void PSW_Remembered_Close()
{
    Remembered_Store& s = Store();
    s.Workers.Stop();  // answers not yet handled go with it
    const int generation = s.Generation + 1;
    s = Remembered_Store{};
    s.Generation = generation;
}

PSW_Lookup PSW_Remembered_Find(const QString& password, std::function<void(bool found)> later)
{
    Remembered_Store& s = Store();
    if (!s.Open)
        PSW_Remembered_Open(Passwords_File_Path());
    if (password.isEmpty() || !s.File.Usable())
        return PSW_Lookup::Not_Found;
    const QString key = Ascii_Upper(password);
    if (Found_Now(key)) {
        if (Needs_Upgrade(key) && !s.Upgrades.contains(key)) {
            s.Upgrades.insert(key);
            Advance(key);
        }
        return PSW_Lookup::Found;
    }
    // Without a salt or a derived line no derivation can find it.
    const PSW_Keys known = s.Derived.value(key);
    const QList<int> counts = s.File.Key_Iterations();
    if (std::all_of(counts.begin(), counts.end(), [&](int count) { return known.contains(count); }))
        return PSW_Lookup::Not_Found;
    s.Lookups[key].push_back(std::move(later));
    Advance(key);
    return PSW_Lookup::Pending;
}

void PSW_Remembered_Add(const QString& password, const QString& value, const QString& remark)
{
    Remembered_Store& s = Store();
    if (!s.Open)
        PSW_Remembered_Open(Passwords_File_Path());
    if (password.isEmpty())
        return;
    Reload_If_Changed();
    if (!s.File.Usable()) {
        Tell_Later(Lang_Text(QStringLiteral("Msg_File_Not_Overwritten")).arg(s.Path, s.File.Error));
        return;
    }
    s.File.Ensure_Salt();
    const QString key = Ascii_Upper(password);
    s.Adds.insert(key, Waiting_Add{value, remark});
    Advance(key);
}

bool PSW_Remembered_Busy()
{
    return Store().Jobs > 0;
}
