#include "config/ecu_password_remembered.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <memory>
#include <vector>

#include "config/ecu_password_store.h"
#include "platform/background_workers.h"
#include "platform/regular_file.h"
#include "frame/user_message.h"

namespace {

struct Waiting_Add {
    QString Value;
    QString Remark;
};

struct Remembered_Store {
    bool Open = false;
    QString Path;
    PSW_Store_File File;
    File_Stamp Stamp;  // of the file as last read or written
    bool Has_Stamp = false;
    // Upper-cased password -> its key under File's salt and work factor.
    QHash<QString, QString> Derived;
    QHash<QString, std::vector<std::function<void(bool)>>> Lookups;  // waiting for their key
    QHash<QString, Waiting_Add> Adds;                                 // waiting for their key
    QSet<QString> Deriving;                                           // a job derives their key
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

// Remembered, or the user told why not; true when the file changed.
bool Set_Line(const QString& key, const QString& value, const QString& remark)
{
    Remembered_Store& s = Store();
    if (s.File.Set(key, value, remark))
        return true;
    Tell_Later(QStringLiteral("%1 holds %2 passwords, the most it can: the password was not remembered."
                              " Remove lines of passwords no longer needed.")
                   .arg(s.Path)
                   .arg(PSW_Store_Max_Entries));
    return false;
}

QString Not_Used_Text(const QString& error)
{
    return error
           + QStringLiteral(" Passwords remembered on this computer are not used, and none is remembered,"
                            " until the file is repaired or removed.");
}

void Keys_Derived(int generation, const QHash<QString, QString>& keys, bool migration);

// Each job derives its passwords' keys in order and hands them back; Close
// cancels between two keys.
void Derive_Off_Thread(const QStringList& passwords, bool migration)
{
    Remembered_Store& s = Store();
    const QByteArray salt = s.File.Salt;
    const int iterations = s.File.Iterations;
    const int generation = s.Generation;
    const std::shared_ptr<std::atomic_bool> cancel = s.Workers.Cancel;
    QObject* receiver = s.Workers.Receiver.get();
    ++s.Jobs;
    s.Workers.Pool->start([=] {
        QHash<QString, QString> keys;
        for (const QString& password : passwords) {
            if (cancel->load())
                return;
            keys.insert(password, PSW_Store_Key(password, salt, iterations));
        }
        QMetaObject::invokeMethod(
            receiver, [=] { Keys_Derived(generation, keys, migration); }, Qt::QueuedConnection);
    });
}

void Derive(const QString& password)
{
    Remembered_Store& s = Store();
    if (s.Deriving.contains(password))
        return;
    s.Deriving.insert(password);
    Derive_Off_Thread({password}, false);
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
    Derive_Off_Thread(clear, true);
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

// The file as on disk: read again when it changed since we read or wrote it
// (another program wrote it, or the user replaced it). Keys derived for the
// same salt stay good; otherwise everything waiting is derived again.
void Reload_If_Changed()
{
    Remembered_Store& s = Store();
    File_Stamp now;
    const bool exists = Regular_File_Stamp(s.Path, &now);
    if (exists == s.Has_Stamp && (!exists || now == s.Stamp))
        return;
    s.Stamp = now;
    s.Has_Stamp = exists;
    PSW_Store_File file = PSW_Store_File::Read(s.Path);
    const bool same_salt = file.Usable() && !file.Salt.isEmpty() && file.Salt == s.File.Salt
                           && file.Iterations == s.File.Iterations;
    s.File = std::move(file);
    if (!same_salt) {
        ++s.Generation;
        s.Derived.clear();
        s.Deriving.clear();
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
        return;
    }
    Start_Migration();
    if (!same_salt) {
        if (!s.Adds.isEmpty() || !s.Lookups.isEmpty())
            s.File.Ensure_Salt();
        for (auto it = s.Lookups.cbegin(); it != s.Lookups.cend(); ++it)
            Derive(it.key());
        for (auto it = s.Adds.cbegin(); it != s.Adds.cend(); ++it)
            Derive(it.key());
    }
}

bool Found_Now(const QString& password)
{
    const Remembered_Store& s = Store();
    if (!s.File.Usable())
        return false;
    if (s.File.Has_Clear_Key(password))
        return true;
    const auto key = s.Derived.constFind(password);
    return key != s.Derived.constEnd() && s.File.Has_Key(*key);
}

void Keys_Derived(int generation, const QHash<QString, QString>& keys, bool migration)
{
    Remembered_Store& s = Store();
    --s.Jobs;
    if (generation != s.Generation)
        return;  // the file was read again with another salt; its own jobs run
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        s.Derived.insert(it.key(), it.value());
        s.Deriving.remove(it.key());
    }
    bool adding = false;
    for (auto it = keys.cbegin(); it != keys.cend() && !adding; ++it)
        adding = s.Adds.contains(it.key());
    if (migration || adding) {
        Reload_If_Changed();
        if (generation != s.Generation)
            return;
    }
    bool changed = migration && s.File.Replace_Clear_Keys(keys) > 0;
    if (s.File.Usable()) {
        for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
            const auto add = s.Adds.constFind(it.key());
            if (add == s.Adds.constEnd())
                continue;
            s.File.Ensure_Salt();
            changed = s.File.Replace_Clear_Keys({{it.key(), it.value()}}) > 0 || changed;
            changed = Set_Line(it.value(), add->Value, add->Remark) || changed;
            s.Adds.erase(add);
        }
    }
    if (changed)
        Save();
    // Answers last: an answer may ask again.
    std::vector<std::pair<std::function<void(bool)>, bool>> answers;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        const auto waiting = s.Lookups.find(it.key());
        if (waiting == s.Lookups.end())
            continue;
        const bool found = Found_Now(it.key());
        for (auto& later : *waiting)
            answers.emplace_back(std::move(later), found);
        s.Lookups.erase(waiting);
    }
    for (auto& [later, found] : answers)
        if (later)
            later(found);
}

}  // namespace

void PSW_Remembered_Open(const QString& path)
{
    PSW_Remembered_Close();
    Remembered_Store& s = Store();
    s.Open = true;
    s.Path = path;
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
    if (Found_Now(key))
        return PSW_Lookup::Found;
    // Without a salt or a derived line no derivation can find it.
    if (s.Derived.contains(key) || s.File.Salt.isEmpty() || !s.File.Has_Derived_Keys())
        return PSW_Lookup::Not_Found;
    s.Lookups[key].push_back(std::move(later));
    Derive(key);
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
        Tell_Later(QStringLiteral("%1 was not overwritten. %2").arg(s.Path, s.File.Error));
        return;
    }
    s.File.Ensure_Salt();
    const QString key = Ascii_Upper(password);
    const auto derived = s.Derived.constFind(key);
    if (derived == s.Derived.constEnd()) {
        s.Adds.insert(key, Waiting_Add{value, remark});
        Derive(key);
        return;
    }
    const bool replaced = s.File.Replace_Clear_Keys({{key, *derived}}) > 0;
    if (Set_Line(*derived, value, remark) || replaced)
        Save();
}

bool PSW_Remembered_Busy()
{
    return Store().Jobs > 0;
}
