#include "config/car_file_index.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <memory>
#include <unordered_map>
#include <utility>

#include "config/config_file_keys.h"
#include "config/config_file_store.h"
#include "frame/key_file.h"
#include "platform/background_workers.h"
#include "platform/state_reset.h"

Car_File_Index_Tuning Car_File_Index_Tune;

namespace {

std::atomic<int> reads = 0;

const QStringList& Index_Keys()
{
    static const QStringList keys = Car_Search_Keys() + QStringList{QStringLiteral("Car_Comments")};
    return keys;
}

qint64 Now_Ms()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// What the last read of a file saw, for telling when a stamp can be trusted.
struct Prior {
    bool Has_Stamp = false;
    File_Stamp Stamp;
    qint64 First_Seen_Ms = 0;
};

Prior Prior_Of(const Car_File_Entry& e)
{
    return {e.Has_Stamp, e.Stamp, e.First_Seen_Ms};
}

// Reads one file as Car_File_Load and Key_Find would; safe off the GUI thread.
Car_File_Entry Read_Entry(const QString& folder, const QString& name, const QStringList& keys, const Prior* prior,
                          int settle_ms)
{
    Car_File_Entry e;
    e.Name = name;
    e.Stem = Strip_Ext(name);
    const QString path = Join_Path(folder, name);
    // The stamp before the bytes: a change while reading moves it for the next look.
    e.Read_At_Ms = Now_Ms();
    e.Has_Stamp = Regular_File_Stamp(path, &e.Stamp);
    ++reads;
    if (e.Has_Stamp) {
        // A change within the file system's time step of this read could keep
        // the stamp: trusted once the stamp is older than a step, or a step
        // after it was first seen. The second holds for a file dated ahead of
        // the clock (copied with its times from such a machine) too.
        const qint64 changed_ms = std::max(e.Stamp.modified_ns, e.Stamp.changed_ns) / 1000000;
        const bool prior_same = prior && prior->Has_Stamp && prior->Stamp == e.Stamp;
        e.First_Seen_Ms = prior_same ? prior->First_Seen_Ms : e.Read_At_Ms;
        e.Settled = changed_ms < e.Read_At_Ms - settle_ms || e.Read_At_Ms - e.First_Seen_Ms >= settle_ms;
    } else {
        e.Settled = true;  // nothing a car file could be read from; looked at again once it is a file
    }
    const File_Read file = Read_Regular_File(path, Text_File_Max_Bytes);
    if (!file.Ok())
        return e;
    const Key_File_Text text = Parse_Key_File(file.bytes);
    e.Read = true;
    for (int i = 0; i < Car_Index_Fields; ++i) {
        const qsizetype at = Key_Position(text.Keys, keys[i]);
        e.Has[i] = at >= 0;
        if (at < 0)
            continue;
        e.Values[i] = text.Values.value(at);
        if (i != Car_Index_Comments)
            e.Upper[i] = e.Values[i].toUpper();
    }
    return e;
}

struct Index_State {
    QString Path;
    // The folder's names as last listed, and how the folder was then.
    QStringList Names;
    bool Has_Folder_Stamp = false;
    File_Stamp Folder_Seen;
    qint64 Folder_First_Seen_Ms = 0;  // when the folder's stamp was first seen
    bool Folder_Settled = false;
    std::unordered_map<QString, Car_File_Entry> Known;  // by name; nodes stay put, so Listed may point at them
    std::vector<const Car_File_Entry*> Listed;          // the last look
    int Jobs = 0;                                       // background reads not yet back
    int Generation = 0;                                 // reads of an older one are dropped
    QHash<QString, std::function<void()>> Ready;
    // The ready steps run: their looks take the files just read as they are,
    // unless a stamp moved since; only a later look reads unsettled ones again.
    bool Answering = false;
    Background_Workers Workers;  // the reads
};

Index_State& State()
{
    static Index_State state;
    return state;
}

void Take_Reads(int generation, const std::vector<Car_File_Entry>& entries)
{
    Index_State& s = State();
    if (generation != s.Generation)
        return;
    for (const Car_File_Entry& e : entries)
        s.Known[e.Name] = e;
    if (--s.Jobs > 0)
        return;
    const QHash<QString, std::function<void()>> ready = std::exchange(s.Ready, {});
    s.Answering = true;
    for (const auto& step : ready)
        if (step)
            step();
    s.Answering = false;
}

void Read_In_Background(const QStringList& names)
{
    Index_State& s = State();
    if (!s.Workers.Started()) {
        s.Workers.Start();
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, s.Workers.Receiver.get(), [] { Car_File_Index_Clear(); });
    }
    const int per_job = std::max(1, Car_File_Index_Tune.Files_Per_Job);
    for (qsizetype from = 0; from < names.size(); from += per_job) {
        const QStringList chunk = names.mid(from, per_job);
        std::vector<std::pair<QString, Prior>> work;
        work.reserve(chunk.size());
        for (const QString& name : chunk) {
            Prior prior;
            if (const auto it = s.Known.find(name); it != s.Known.end())
                prior = Prior_Of(it->second);
            work.emplace_back(name, prior);
        }
        ++s.Jobs;
        s.Workers.Pool->start([folder = s.Path, work = std::move(work), keys = Index_Keys(), settle = Car_File_Index_Tune.Settle_Ms,
                       cancel = s.Workers.Cancel, receiver = s.Workers.Receiver.get(), generation = s.Generation] {
            auto entries = std::make_shared<std::vector<Car_File_Entry>>();
            entries->reserve(work.size());
            for (const auto& [name, prior] : work) {
                if (cancel->load())
                    return;
                entries->push_back(Read_Entry(folder, name, keys, &prior, settle));
            }
            QMetaObject::invokeMethod(
                receiver, [generation, entries] { Take_Reads(generation, *entries); }, Qt::QueuedConnection);
        });
    }
}

// Whether a change at changed_ns could still come with the same stamp as
// what was seen at at_ms, that stamp first seen at first_seen_ms.
bool Settled(qint64 changed_ns, qint64 at_ms, qint64 first_seen_ms)
{
    const int settle_ms = Car_File_Index_Tune.Settle_Ms;
    return changed_ns / 1000000 < at_ms - settle_ms || at_ms - first_seen_ms >= settle_ms;
}

// The folder's names: listed again only when an entry may have been made,
// removed or renamed in it since the last listing.
const QStringList& Names_Now(Index_State& s)
{
    File_Stamp stamp;
    const bool has = Folder_Stamp(s.Path, &stamp);
    const bool same = has && s.Has_Folder_Stamp && stamp == s.Folder_Seen;
    if (same && s.Folder_Settled)
        return s.Names;
    const qint64 now = Now_Ms();
    if (!same)
        s.Folder_First_Seen_Ms = now;
    s.Folder_Settled = has && Settled(std::max(stamp.modified_ns, stamp.changed_ns), now, s.Folder_First_Seen_Ms);
    s.Has_Folder_Stamp = has;
    s.Folder_Seen = stamp;
    // By name, as a Windows folder lists them; Linux gives no useful order.
    s.Names = QDir(s.Path).entryList({QStringLiteral("*.cfg")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    return s.Names;
}

}  // namespace

int Car_Index_Field(const QString& key)
{
    return static_cast<int>(Key_Position(Index_Keys(), key));
}

const std::vector<const Car_File_Entry*>* Car_Files_Indexed(const QString& folder, const QString& tag,
                                                          std::function<void()> ready)
{
    Index_State& s = State();
    if (folder != s.Path) {
        Car_File_Index_Clear();
        s.Path = folder;
    }
    if (s.Jobs > 0) {
        if (ready)
            s.Ready.insert(tag, std::move(ready));
        return nullptr;
    }
    const QStringList names = Names_Now(s);
    // Every file's stamp, so that one changed by hand is read again.
    std::vector<File_Stamp> stamps;
    std::vector<bool> regular;
    Regular_File_Stamps(folder, names, stamps, regular);
    QStringList stale;
    qsizetype known = 0;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        const auto it = s.Known.find(name);
        if (it == s.Known.end()) {
            stale << name;
            continue;
        }
        ++known;
        const Car_File_Entry& e = it->second;
        const auto at = static_cast<std::size_t>(i);
        if ((!e.Settled && !s.Answering) || regular[at] != e.Has_Stamp || (regular[at] && stamps[at] != e.Stamp))
            stale << name;
    }
    // Files gone since the last look are forgotten.
    if (static_cast<qsizetype>(s.Known.size()) > known) {
        QSet<QString> listed(names.begin(), names.end());
        std::erase_if(s.Known, [&listed](const auto& item) { return !listed.contains(item.first); });
    }
    if (stale.size() > Car_File_Index_Tune.Read_On_Spot_Max) {
        if (ready)
            s.Ready.insert(tag, std::move(ready));
        Read_In_Background(stale);
        return nullptr;
    }
    for (const QString& name : stale) {
        const auto it = s.Known.find(name);
        Prior prior;
        if (it != s.Known.end())
            prior = Prior_Of(it->second);
        s.Known[name] = Read_Entry(folder, name, Index_Keys(), it != s.Known.end() ? &prior : nullptr,
                                   Car_File_Index_Tune.Settle_Ms);
    }
    s.Listed.clear();
    s.Listed.reserve(names.size());
    for (const QString& name : names)
        s.Listed.push_back(&s.Known.at(name));
    return &s.Listed;
}

const Car_File_Entry* Car_File_Indexed(const QString& name)
{
    Index_State& s = State();
    if (s.Jobs > 0)
        return nullptr;
    const auto it = s.Known.find(name);
    return it == s.Known.end() ? nullptr : &it->second;
}

bool Car_File_Entry_Matches(const Car_File_Entry& entry, const QString& text, const QString& wanted)
{
    if (!entry.Read)
        return false;
    // The number is typed from its start, in any letter case, as the car
    // file's own test takes it.
    if (entry.Stem.startsWith(text, Qt::CaseInsensitive))
        return true;
    for (int i = 0; i < Car_Index_Fields; ++i)
        if (i != Car_Index_Comments && entry.Has[i] && entry.Upper[i].startsWith(wanted))
            return true;
    return false;
}

int Car_File_Index_Reads()
{
    return reads;
}

void Car_File_Index_Clear()
{
    Index_State& s = State();
    s.Workers.Stop();  // reads not yet taken go with it
    const int generation = s.Generation + 1;
    s = Index_State{};
    s.Generation = generation;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_RESET("config/car_file_index", Unit, [] {
    Car_File_Index_Clear();
    Car_File_Index_Tune = {};
});
