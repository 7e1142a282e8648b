#include "config/ecu_password_remembered.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/background_workers.h"
#include "platform/regular_file.h"
#include "frame/language.h"
#include "frame/user_message.h"

namespace {

// A conversion of old lines hands back what it derived about this often: a
// program closed in the middle keeps the lines done, and the file holds fewer
// clear passwords.
constexpr int Hand_Back_Ms = 1000;

struct Waiting_Add {
    QString Value;
    QString Remark;
};

// The passwords of old lines a conversion job still has to derive, shared
// with it: the GUI thread takes out the one it converts ahead of them.
struct Conversion_Queue {
    std::mutex Lock;
    QStringList Todo;
    bool Running = false;  // a job takes from Todo, and ends once it finds it empty
};

std::atomic_bool Conversion_Held{false};

struct Remembered_Store {
    bool Open = false;
    QString Path;
    int Work = PSW_Store_Iterations;  // rounds of every line written
    PSW_Store_File File;
    // File's keys as a lookup needs them; made again whenever File changes,
    // and shared with the jobs that check their keys against it.
    std::shared_ptr<const PSW_Key_Index> Index = std::make_shared<const PSW_Key_Index>();
    File_Stamp Stamp;  // of the file as last read or written
    bool Has_Stamp = false;
    // Upper-cased password -> its keys under File's salt.
    QHash<QString, PSW_Keys> Derived;
    QHash<QString, std::vector<std::function<void(bool)>>> Lookups;  // waiting for their keys
    QHash<QString, Waiting_Add> Adds;                                 // waiting for their keys
    QSet<QString> Upgrades;  // found on a line of other rounds: waiting for their key at Work
    QSet<QString> Deriving;  // a job derives keys of theirs
    QSet<QString> Converting;  // old lines converted ahead of the others
    std::shared_ptr<Conversion_Queue> Conversion;
    // Bumped whenever File's salt may change: answers of an older one are dropped.
    int Generation = 0;
    int Jobs = 0;
    PSW_Remembered_Work Done;
    Background_Workers Workers;  // the key derivations
};

Remembered_Store& Store()
{
    static Remembered_Store store;
    return store;
}

// The calling thread went through the file's lines once.
void Walked()
{
    Remembered_Store& s = Store();
    s.Done.Lines_Walked += s.File.Text.Keys.size();
}

void Reindex()
{
    Remembered_Store& s = Store();
    s.Index = std::make_shared<const PSW_Key_Index>(s.File.Index());
    Walked();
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

void Keys_Derived(int generation, const QHash<QString, PSW_Keys>& keys, bool conversion, bool last);

void Hand_Back(QObject* receiver, int generation, const QHash<QString, PSW_Keys>& keys, bool conversion, bool last)
{
    QMetaObject::invokeMethod(
        receiver, [=] { Keys_Derived(generation, keys, conversion, last); }, Qt::QueuedConnection);
}

// One job derives the password's keys at the counts given, in order, and
// hands them back once: a lookup's as soon as one matches a line of the file
// (the index it was started with), the others' when all are derived. A
// conversion's keys rewrite its old line. Close cancels between two keys.
void Derive_Off_Thread(const QString& password, const QList<int>& counts, bool stop_at_match, bool conversion)
{
    if (counts.isEmpty())
        return;
    Remembered_Store& s = Store();
    const QByteArray salt = s.File.Salt;
    const int generation = s.Generation;
    const std::shared_ptr<const PSW_Key_Index> index = s.Index;
    const std::shared_ptr<std::atomic_bool> cancel = s.Workers.Cancel;
    QObject* receiver = s.Workers.Receiver.get();
    ++s.Jobs;
    s.Workers.Pool->start([=] {
        PSW_Keys keys;
        for (const int count : counts) {
            if (cancel->load())
                return;
            const QString key = PSW_Store_Key(password, salt, count);
            keys.insert(count, key);
            if (stop_at_match && index->Has(key, count))
                break;
        }
        Hand_Back(receiver, generation, {{password, keys}}, conversion, true);
    });
}

// The old lines' passwords at Work, in file order, by one job that hands
// back every Hand_Back_Ms.
void Start_Conversion()
{
    Remembered_Store& s = Store();
    if (!s.File.Usable())
        return;
    QStringList clear = s.File.Clear_Keys();
    Walked();
    for (const QString& password : std::as_const(s.Converting))
        clear.removeAll(password);
    if (clear.isEmpty())
        return;
    if (s.File.Ensure_Salt())
        Reindex();
    if (s.Conversion) {
        const std::lock_guard lock(s.Conversion->Lock);
        if (s.Conversion->Running) {
            s.Conversion->Todo = clear;
            return;
        }
    }
    const auto queue = std::make_shared<Conversion_Queue>();
    queue->Todo = clear;
    queue->Running = true;
    s.Conversion = queue;
    const QByteArray salt = s.File.Salt;
    const int generation = s.Generation;
    const int work = s.Work;
    const std::shared_ptr<std::atomic_bool> cancel = s.Workers.Cancel;
    QObject* receiver = s.Workers.Receiver.get();
    ++s.Jobs;
    s.Workers.Pool->start([=] {
        QHash<QString, PSW_Keys> keys;
        QElapsedTimer since;
        since.start();
        for (;;) {
            while (Conversion_Held.load() && !cancel->load())
                QThread::msleep(5);
            if (cancel->load())
                return;
            QString password;
            {
                const std::lock_guard lock(queue->Lock);
                if (queue->Todo.isEmpty()) {
                    queue->Running = false;
                    break;
                }
                password = queue->Todo.takeFirst();
            }
            keys[password].insert(work, PSW_Store_Key(password, salt, work));
            if (since.elapsed() < Hand_Back_Ms)
                continue;
            Hand_Back(receiver, generation, keys, true, false);
            keys.clear();
            since.restart();
        }
        Hand_Back(receiver, generation, keys, true, true);
    });
}

// Stops the conversion of a file no longer held: its job ends after the key in hand.
void Drop_Conversion()
{
    Remembered_Store& s = Store();
    if (s.Conversion) {
        const std::lock_guard lock(s.Conversion->Lock);
        s.Conversion->Todo.clear();
    }
    s.Conversion.reset();
    s.Converting.clear();
}

// The password was just found on its old line: it is converted now, not when
// the conversion reaches its line, so the file stops holding it soonest.
void Convert_First(const QString& password)
{
    Remembered_Store& s = Store();
    if (!s.Index->Clear.contains(password) || s.Converting.contains(password))
        return;
    if (s.Conversion) {
        const std::lock_guard lock(s.Conversion->Lock);
        s.Conversion->Todo.removeAll(password);
    }
    if (s.File.Ensure_Salt())
        Reindex();
    s.Converting.insert(password);
    Derive_Off_Thread(password, {s.Work}, false, true);
}

bool Save()
{
    Remembered_Store& s = Store();
    QString error;
    Walked();
    if (!PSW_Store_Write(s.Path, s.File, &error)) {
        Tell_Later(error);
        return false;
    }
    s.Has_Stamp = Regular_File_Stamp(s.Path, &s.Stamp);
    return true;
}

// Checked against the index: no line is gone through.
bool Found_Now(const QString& password)
{
    const Remembered_Store& s = Store();
    if (!s.File.Usable())
        return false;
    if (s.Index->Clear.contains(password))
        return true;
    const auto known = s.Derived.constFind(password);
    if (known == s.Derived.cend())
        return false;
    for (auto it = known->cbegin(); it != known->cend(); ++it)
        if (s.Index->Has(it.value(), it.key()))
            return true;
    return false;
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
    Reindex();
    if (!same_salt) {
        ++s.Generation;
        s.Derived.clear();
        s.Deriving.clear();
        s.Upgrades.clear();
        Drop_Conversion();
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
    Start_Conversion();
    if (same_salt)
        return false;
    if (!s.Adds.isEmpty() && s.File.Ensure_Salt())
        Reindex();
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
    Walked();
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
    const auto known = s.Derived.constFind(password);
    if (known == s.Derived.cend())
        return false;
    for (auto it = known->cbegin(); it != known->cend(); ++it)
        if (it.key() != s.Work && s.Index->Has(it.value(), it.key()))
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
    const QList<int> counts = s.Index->Order;
    const PSW_Keys known = s.Derived.value(password);
    // In the order given, each count once.
    const auto missing_of = [&](const QList<int>& needed) {
        QList<int> missing;
        QSet<int> seen;
        for (const int count : needed)
            if (!known.contains(count) && !seen.contains(count)) {
                seen.insert(count);
                missing.append(count);
            }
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
            Walked();
            changed = s.File.Rekey(password, known, s.Work);
        }
        s.Upgrades.remove(password);
        if (changed) {
            Reindex();
            Save();
        }
    }

    const bool writes_left = s.Adds.contains(password) || s.Upgrades.contains(password);
    QList<int> needed = s.Lookups.contains(password) ? counts : QList<int>{};
    if (writes_left)
        needed += counts + QList<int>{s.Work};
    const QList<int> missing = missing_of(needed);
    if (!missing.isEmpty() && !s.Deriving.contains(password)) {
        s.Deriving.insert(password);
        // A lookup alone ends at its first match; a write needs every line of the password.
        Derive_Off_Thread(password, missing, !writes_left, false);
    }
    // Answers last: an answer may ask again.
    for (auto& later : answers)
        if (later)
            later(found);
    if (upgrade)
        Advance(password);  // written now when its key at Work is known
}

void Keys_Derived(int generation, const QHash<QString, PSW_Keys>& keys, bool conversion, bool last)
{
    Remembered_Store& s = Store();
    ++s.Done.Hand_Backs;
    if (last)
        --s.Jobs;
    if (generation != s.Generation)
        return;  // the file was read again with another salt; its own jobs run
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        PSW_Keys& known = s.Derived[it.key()];
        for (auto k = it.value().cbegin(); k != it.value().cend(); ++k)
            known.insert(k.key(), k.value());
        if (!conversion)
            s.Deriving.remove(it.key());
    }
    if (conversion && !keys.isEmpty()) {
        if (Reload_If_Changed() && generation != s.Generation)
            return;  // a new salt: the new file's conversion runs
        QHash<QString, PSW_Keys> converted;
        for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
            converted.insert(it.key(), s.Derived.value(it.key()));
            s.Converting.remove(it.key());
        }
        if (s.File.Usable()) {
            Walked();
            if (s.File.Rekey(converted, s.Work)) {
                Reindex();
                Save();
            }
        }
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
    s.Workers.Start();  // a lookup never waits behind a long conversion
    ++s.Generation;
    // The stamp before the read: a change in between is seen at the next write.
    s.Has_Stamp = Regular_File_Stamp(path, &s.Stamp);
    s.File = PSW_Store_File::Read(path);
    Reindex();
    if (!s.File.Usable())
        Tell_Later(Not_Used_Text(s.File.Error));
    Start_Conversion();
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
        if (s.Index->Clear.contains(key)) {
            Convert_First(key);
        } else if (Needs_Upgrade(key) && !s.Upgrades.contains(key)) {
            s.Upgrades.insert(key);
            Advance(key);
        }
        return PSW_Lookup::Found;
    }
    // Without a salt or a derived line no derivation can find it.
    const PSW_Keys known = s.Derived.value(key);
    const QList<int>& counts = s.Index->Order;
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
    if (s.File.Ensure_Salt())
        Reindex();
    const QString key = Ascii_Upper(password);
    s.Adds.insert(key, Waiting_Add{value, remark});
    Advance(key);
}

bool PSW_Remembered_Busy()
{
    return Store().Jobs > 0;
}

PSW_Remembered_Work PSW_Remembered_Work_Done()
{
    return Store().Done;
}

void PSW_Remembered_Hold_Conversion(bool hold)
{
    Conversion_Held.store(hold);
}
