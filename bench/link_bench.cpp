// Throughput and cost of the link: live-data polling of a chain-family ECU
// through the real port component against a
// whole fake ECU (it answers the reads that follow a connection from its
// memory), for reply delays of 0 and 60 ms, with the fake answering at once
// and pacing its answers byte by byte at 9600 baud. Prints exchanges per
// second beside the limits that the wire time and the reply delay set, and
// the program side's CPU time and wake-ups: the GUI thread and the port's
// event thread, without the fake's own threads.
//
//   link_bench [--seconds N]   (default 5 s per row)
//   link_bench --short         (1 s per row; for CTest)
// Exits with 1 when a row measured no exchanges.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <iterator>
#include <set>

#include "config/configuration_record.h"
#include "config/type_tables.h"
#include "frame/settings.h"
#include "frame/work_paths.h"
#include "link/exchange_scripts.h"
#include "link/frame_buffers.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/protocol_families.h"
#include "platform/com_port.h"
#include "support/fake_ecu.h"
#include "support/fake_ecu_identity.h"
#include "support/fake_ecu_memory.h"
#include "support/record_encoding.h"
#include "support/qt_wait.h"

namespace {

constexpr int Bits_Per_Byte = 10;  // start, 8 data, stop
constexpr double Baud = 9600.0;

// ---- per-thread figures from the kernel ----

std::set<int> Thread_Ids()
{
    std::set<int> ids;
    for (const QString& name : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        ids.insert(name.toInt());
    return ids;
}

// CPU seconds of one thread of this process (the kernel's per-thread clock).
double Thread_Cpu_Seconds(int tid)
{
    const clockid_t clock = static_cast<clockid_t>((~static_cast<unsigned>(tid) << 3) | 6u);
    timespec ts{};
    if (clock_gettime(clock, &ts) != 0)
        return 0.0;
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Times the thread was switched out (it slept or was preempted): each is a wake-up.
long Thread_Switches(int tid)
{
    QFile file(QStringLiteral("/proc/self/task/%1/status").arg(tid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    long total = 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
            total += line.mid(line.indexOf(':') + 1).trimmed().toLong();
    return total;
}

struct Thread_Sample {
    double cpu = 0.0;
    long switches = 0;
};

std::map<int, Thread_Sample> Sample(const std::set<int>& ids)
{
    std::map<int, Thread_Sample> samples;
    for (int tid : ids)
        samples[tid] = {Thread_Cpu_Seconds(tid), Thread_Switches(tid)};
    return samples;
}

// What the threads in both samples spent between them.
Thread_Sample Spent(const std::map<int, Thread_Sample>& before, const std::map<int, Thread_Sample>& after)
{
    Thread_Sample spent;
    for (const auto& [tid, end] : after) {
        const auto start = before.find(tid);
        if (start == before.end())
            continue;
        spent.cpu += end.cpu - start->second.cpu;
        spent.switches += end.switches - start->second.switches;
    }
    return spent;
}

// The program's own event loop, as it runs in the workshop (no polling).
void Run_For(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// ---- one row ----

// Live-data requests in a row that show the reads after a connection are done.
constexpr std::ptrdiff_t Settled_Polls = 5;

template <typename Frame>
bool Is_Live_Data(const Frame& frame)
{
    return frame.bytes.size() > 1 && frame.bytes[1] == '#';
}

// The length of the last live-data frame in frames.
template <typename Frame>
std::size_t Last_Live_Data(const std::vector<Frame>& frames)
{
    const auto it = std::find_if(frames.rbegin(), frames.rend(), Is_Live_Data<Frame>);
    return it == frames.rend() ? 0 : it->bytes.size();
}

struct Row {
    int reply_delay;
    bool paced;
};

// Exchanges measured (0 when the ECU never reached live-data polling).
long Measure(const Row& row, int seconds)
{
    const std::set<int> own_threads = Thread_Ids();
    test_support::Fake_ECU fake;
    std::set<int> fake_threads;
    std::ranges::set_difference(Thread_Ids(), own_threads, std::inserter(fake_threads, fake_threads.end()));

    const test_support::ECU_Identity id;
    // An ECU that holds the default record, as a configured one would (an empty
    // memory has type indices no list holds).
    test_support::Fake_ECU_Memory memory(test_support::Class_Chain, id);
    test_support::Seed_From_Record(memory, memory.Version());
    memory.Attach(fake);
    fake.Set_Pacing(row.paced);
    const QString path = QString::fromStdString(fake.Port_Path());
    qputenv("ECU_EXTRA_PORTS", path.toUtf8());
    Settings->Port_Name = path;
    Settings->Reply_Delay = row.reply_delay;

    ComPort_Error = 0;
    Frame_Buffers_Reset();
    Exchange_Scripts_Reset();
    Link_State_Reset();
    TComPort port;
    Link_Driver link(port);
    Register_Protocol_Families(link);
    link.Bind_Events();
    link.Open_Configured_Port();
    // Connected, the reads that follow a connection done: only live data is polled.
    const bool polling = test_support::Wait_Until(
        [&] {
            const auto frames = fake.Received();
            return ECU_Connected && frames.size() > Settled_Polls
                   && std::all_of(frames.end() - Settled_Polls, frames.end(), Is_Live_Data<test_support::Received_Frame>);
        },
        30000);
    const char* answer = row.paced ? "9600" : "once";
    if (!polling) {
        std::printf("%9d %6s   the ECU did not reach live-data polling\n", row.reply_delay, answer);
        port.Port_Close();
        return 0;
    }
    Run_For(200);  // settle into polling
    // The frames of the live-data exchange as they crossed the line.
    const std::size_t request_bytes = Last_Live_Data(fake.Received());
    const std::size_t answer_bytes = Last_Live_Data(fake.Sent());

    std::set<int> link_threads;
    std::ranges::set_difference(Thread_Ids(), fake_threads, std::inserter(link_threads, link_threads.end()));
    const long start_count = link.Counters.Good_Replies;
    const long start_resends = link.Counters.Resends;
    const auto start = Sample(link_threads);
    QElapsedTimer wall;
    wall.start();
    Run_For(seconds * 1000);
    const double elapsed = double(wall.nsecsElapsed()) / 1e9;
    const Thread_Sample spent = Spent(start, Sample(link_threads));
    const long exchanges = link.Counters.Good_Replies - start_count;

    // A real line carries the request and the answer at 9600 baud; the fake
    // paces only its answer (the request crosses the pseudo-terminal at once).
    const double byte_ms = Bits_Per_Byte * 1000.0 / Baud;
    const double delay_ms = std::max(row.reply_delay, 1);
    const double fake_limit = 1000.0 / (delay_ms + (row.paced ? double(answer_bytes) * byte_ms : 0.0));
    const double line_limit = 1000.0 / (delay_ms + double(request_bytes + answer_bytes) * byte_ms);
    const double per_s = double(exchanges) / elapsed;
    const double per_exchange = exchanges ? 1.0 / double(exchanges) : 0.0;
    std::printf("%9d %6s %3zu+%-3zu %8.1f %9.1f %6.0f%% %9.1f %6.0f%% %10.3f %7.2f%% %9.1f %8ld\n", row.reply_delay, answer,
                request_bytes, answer_bytes, per_s, fake_limit, 100.0 * per_s / fake_limit, line_limit, 100.0 * per_s / line_limit,
                spent.cpu * 1000.0 * per_exchange, 100.0 * spent.cpu / elapsed, double(spent.switches) * per_exchange,
                link.Counters.Resends - start_resends);
    port.Port_Close();
    return exchanges;
}

}  // namespace

int main(int argc, char** argv)
{
    int seconds = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--short") == 0)
            seconds = 1;
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::max(1, std::atoi(argv[++i]));
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Settings = new Settings_Class;
    // A fresh work folder laid out as the program's (English, its language
    // folder without files), so whatever the link reads or writes stays out of
    // the user's folders. Without the folder, every live-data answer would
    // search the folders above it for the language file.
    const QTemporaryDir work;
    Work_Paths_Init(work.path() + QLatin1Char('/'), QCoreApplication::applicationFilePath());
    QDir().mkpath(Language_Dir);
    // The default record, which the fake ECU's memory is seeded from.
    Type_Lists_Fill();
    Level_Sensor_Box_Create_List(7);
    MAP_Sensor_Box_Create_List();
    Configuration_Default();
    Configuration_Initial_Types();

    std::printf("Link throughput, chain family live data, %d s a row\n", seconds);
    std::printf("Limits are 1000 / (reply delay + wire time): the fake's (its paced answer only) and a real\n"
                "line's (request and answer at 9600 baud). A reply delay of 0 runs as 1 ms.\n"
                "CPU and wake-ups are the program side's (GUI and port threads), without the fake's threads.\n\n");
    std::printf("%9s %6s %7s %8s %9s %7s %9s %7s %10s %8s %9s %8s\n", "delay ms", "answer", "bytes", "exch/s", "fake lim",
                "of it", "line lim", "of it", "CPU ms/ex", "of core", "wakes/ex", "resends");
    bool all_measured = true;
    for (const Row& row : {Row{0, false}, Row{60, false}, Row{0, true}, Row{60, true}})
        all_measured = Measure(row, seconds) > 0 && all_measured;
    return all_measured ? 0 : 1;
}
