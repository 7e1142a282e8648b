// Throughput and cost of the link: live-data polling of an ECU of each family
// through the real port component on a pseudo-terminal against a whole fake
// ECU (it answers the reads that follow a connection from its memory), for
// reply delays of 0 and 60 ms, with the fake answering at once and pacing the
// line at 9600 baud (its answers byte by byte, and a request counts as
// received once its bytes could have crossed the line). Prints exchanges per
// second against the limit the reply delay and the wire time set, and the
// program side's CPU time and wake-ups: the GUI thread and the port's event
// thread, without the fake's own threads.
//
// Then the same at 9600 baud on a line as a real ECU makes it: the ECU begins
// each answer a turn after the request reached it (--turn, 500 us by
// default), and its bytes come as each crosses the line ('line', a UART) or as
// a USB serial adapter hands them over, once a frame of --usb-frame us (both
// ways; 'usb', 16 ms by default: the latency timer of a common adapter).
// Their limit is what the ECU and the line leave: the reply delay and the
// time the fake took from a request to its answer's last byte (its mean). The
// long form checks the goal there: at the product's reply delay, at least 99 %
// of that limit.
//
// Then polling through broken answers at 9600 baud and the product's reply
// delay: one answer in five is broken, in turn half an answer and then
// silence, or an answer 700 ms late followed at once by the answer to the
// request written again meanwhile. The goal: the request goes out again by
// the reply time-out, so no pause between two requests is much longer than
// it, and polling keeps its pace (requests a second).
//
//   link_bench [--seconds N]   (default 5 s per row)
//   link_bench --short         (1 s per row; for CTest)
//   link_bench --family chain|script --answers once|paced|line|usb|broken   (only those rows)
//   link_bench --answers usb --turn 800 --usb-frame 4000
// Exits with 1 when a row measured no exchanges, or, in the long form, when a
// line row at the product's reply delay polls below the goal.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <iterator>
#include <numeric>
#include <optional>
#include <set>
#include <vector>

#include "config/config_steps.h"
#include "config/configuration_defaults.h"
#include "record/configuration_record.h"
#include "config/level_types.h"
#include "record/type_tables.h"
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
#include "thread_cpu.h"
#include "frame/program_profile.h"

using bench::Thread_Cpu_Seconds;
using bench::Thread_Ids;

namespace {

constexpr int Bits_Per_Byte = 10;  // start, 8 data, stop
// --lag: a paced ECU begins each answer up to this much late, at random.
std::chrono::microseconds Answer_Lag{0};
// --turn, --usb-frame: the line rows' ECU and adapter.
std::chrono::microseconds Line_Turn{500};
std::chrono::microseconds Line_Usb_Frame{16000};
// The line rows at the product's reply delay poll at least this share of their limit.
constexpr double Line_Goal_Percent = 99.0;
constexpr int Product_Reply_Delay = 60;
constexpr double Baud = 9600.0;

// ---- per-thread figures from the kernel ----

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

// Medians per exchange, in ms. 'gap': from an answer's last byte on the line
// to the next live-data request the fake sees, less the reply delay; what the
// program's side adds to every exchange (the read's wake-up, the handling, the
// send timer's lateness, the write) and the fake's wake-up. 'fake': from a
// request seen to its answer's last byte, less the wire time of both; what
// the fake adds (its wake-ups on a loaded machine). The means beside them are
// what the rate follows: a few long waits of a loaded machine show there.
struct Medians {
    double gap = 0.0;
    double fake = 0.0;
    double gap_mean = 0.0;
    double fake_mean = 0.0;
    // Live-data requests a second, from the first to the last the fake saw:
    // a whole count of exchanges in a few seconds would make a slow row's
    // rate jump by one exchange's share (2.5 % of 40).
    double per_s = 0.0;
};

double Mean(const std::vector<double>& v)
{
    return v.empty() ? 0.0 : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::ranges::nth_element(v, v.begin() + std::ptrdiff_t(v.size() / 2));
    return v[v.size() / 2];
}

Medians Medians_Between(const test_support::Fake_ECU& fake, std::chrono::steady_clock::time_point from,
                        std::chrono::steady_clock::time_point to, int reply_delay, double wire_ms)
{
    using Ms = std::chrono::duration<double, std::milli>;
    const auto received = fake.Received();
    const auto sent = fake.Sent();
    std::vector<double> gaps;
    std::vector<double> own;
    std::optional<std::chrono::steady_clock::time_point> first;
    std::chrono::steady_clock::time_point last{};
    long requests = 0;
    for (const auto& request : received) {
        if (request.time < from || request.time > to || !Is_Live_Data(request))
            continue;
        if (!first)
            first = request.time;
        last = request.time;
        ++requests;
        const auto next = std::ranges::find_if(sent, [&](const auto& part) { return part.time >= request.time; });
        if (next != sent.begin())
            gaps.push_back(Ms(request.time - std::prev(next)->last_time).count() - reply_delay);
        // Only an answer the next request followed was whole when the row ended.
        if (next != sent.end() && &request != &received.back())
            own.push_back(Ms(next->last_time - request.time).count() - wire_ms);
    }
    const double gap_mean = Mean(gaps);
    const double fake_mean = Mean(own);
    const double span_ms = first ? Ms(last - *first).count() : 0.0;
    const double per_s = requests > 1 && span_ms > 0.0 ? 1000.0 * double(requests - 1) / span_ms : 0.0;
    return {Median(std::move(gaps)), Median(std::move(own)), gap_mean, fake_mean, per_s};
}

// Makes fake a whole ECU of the family that holds the default record, as a
// configured one would (an empty memory has type indices no list holds), puts
// a link of the product's timing on it and waits until only live data is
// polled: the reads that follow a connection are done.
enum class Answering { Once, Paced, Line, Usb };

bool Start_Polling(test_support::Fake_ECU& fake, std::uint8_t cls, Answering answering, int reply_delay,
                   TComPort& port, std::unique_ptr<Link_Driver>& link)
{
    const bool paced = answering != Answering::Once;
    const test_support::ECU_Identity id;
    test_support::Fake_ECU_Memory memory(cls, id);
    test_support::Seed_From_Record(memory, memory.Version());
    memory.Attach(fake);
    fake.Set_Pacing(paced);
    if (paced)
        fake.Set_Answer_Lag(Answer_Lag);
    if (answering == Answering::Line || answering == Answering::Usb)
        fake.Set_Line_Delivery(Line_Turn, answering == Answering::Usb ? Line_Usb_Frame : std::chrono::microseconds{0});
    const QString path = QString::fromStdString(fake.Port_Path());
    qputenv("ECU_EXTRA_PORTS", path.toUtf8());
    Settings->Port_Name = path;
    Settings->Reply_Delay = reply_delay;

    ComPort_Error = 0;
    Frame_Buffers_Reset();
    Exchange_Scripts_Reset();
    Link_State_Reset();
    link = std::make_unique<Link_Driver>(port);
    Register_Protocol_Families(*link);
    link->Bind_Events();
    link->Open_Configured_Port();
    return test_support::Wait_Until(
        [&] {
            const auto frames = fake.Received();
            return ECU_Connected && frames.size() > Settled_Polls
                   && std::all_of(frames.end() - Settled_Polls, frames.end(), Is_Live_Data<test_support::Received_Frame>);
        },
        30000);
}

struct Row {
    std::uint8_t cls;
    int reply_delay;
    Answering answering;
};

const char* Answering_Name(Answering answering)
{
    switch (answering) {
    case Answering::Once:
        return "once";
    case Answering::Paced:
        return "paced";
    case Answering::Line:
        return "line";
    case Answering::Usb:
        return "usb";
    }
    return "";
}

const char* Family_Name(std::uint8_t cls)
{
    return cls == test_support::Class_Chain ? "chain" : "script";
}

struct Measured {
    long exchanges = 0;  // 0: the ECU never reached live-data polling
    double share = 0.0;  // of the limit, in %
};

Measured Measure(const Row& row, int seconds)
{
    const std::set<int> own_threads = Thread_Ids();
    test_support::Fake_ECU fake;
    std::set<int> fake_threads;
    std::ranges::set_difference(Thread_Ids(), own_threads, std::inserter(fake_threads, fake_threads.end()));

    TComPort port;
    std::unique_ptr<Link_Driver> driver;
    const bool polling = Start_Polling(fake, row.cls, row.answering, row.reply_delay, port, driver);
    Link_Driver& link = *driver;
    const bool paced = row.answering != Answering::Once;
    const char* answer = Answering_Name(row.answering);
    if (!polling) {
        std::printf("%6s %9d %6s   the ECU did not reach live-data polling\n", Family_Name(row.cls), row.reply_delay,
                    answer);
        port.Port_Close();
        return {};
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
    const auto from = std::chrono::steady_clock::now();
    Run_For(seconds * 1000);
    const auto to = std::chrono::steady_clock::now();
    const double elapsed = double(wall.nsecsElapsed()) / 1e9;
    const Thread_Sample spent = Spent(start, Sample(link_threads));
    const long exchanges = link.Counters.Good_Replies - start_count;

    // Paced, the line carries the request and the answer at 9600 baud; at
    // once, only the reply delay limits. A reply delay of 0 runs as 1 ms. On
    // a real line, also the ECU's turn and the adapter's frames: all the fake
    // took (the program's side cannot make it shorter).
    const double byte_ms = Bits_Per_Byte * 1000.0 / Baud;
    const int delay_ms = std::max(row.reply_delay, 1);
    const bool real_line = row.answering == Answering::Line || row.answering == Answering::Usb;
    const double wire_ms = paced ? double(request_bytes + answer_bytes) * byte_ms : 0.0;
    const Medians medians = Medians_Between(fake, from, to, delay_ms, wire_ms);
    const double limit = 1000.0 / (delay_ms + wire_ms + (real_line ? medians.fake_mean : 0.0));
    const double per_s = medians.per_s > 0.0 ? medians.per_s : double(exchanges) / elapsed;
    const double per_exchange = exchanges ? 1.0 / double(exchanges) : 0.0;
    std::printf("%6s %9d %6s %3zu+%-3zu %8.2f %8.2f %6.1f%% %10.3f %7.2f%% %9.1f %8ld %7.2f %8.2f %7.2f %9.2f\n",
                Family_Name(row.cls), row.reply_delay, answer, request_bytes, answer_bytes, per_s, limit,
                100.0 * per_s / limit, spent.cpu * 1000.0 * per_exchange, 100.0 * spent.cpu / elapsed,
                double(spent.switches) * per_exchange, link.Counters.Resends - start_resends, medians.gap, medians.gap_mean,
                medians.fake, medians.fake_mean);
    port.Port_Close();
    return {exchanges, 100.0 * per_s / limit};
}

// ---- polling through broken answers ----

// One answer in this many is broken.
constexpr int Broken_Every = 5;
constexpr int Late_Ms = 700;

// Requests written and answers taken while one answer in five is broken (0
// answers taken when the ECU never reached live-data polling).
long Measure_Broken(std::uint8_t cls, int seconds)
{
    const int reply_delay = 60;
    test_support::Fake_ECU fake;
    TComPort port;
    std::unique_ptr<Link_Driver> driver;
    const bool polling = Start_Polling(fake, cls, Answering::Paced, reply_delay, port, driver);
    Link_Driver& link = *driver;
    if (!polling) {
        std::printf("%6s   the ECU did not reach live-data polling\n", Family_Name(cls));
        port.Port_Close();
        return 0;
    }
    Run_For(200);

    // Told of every answer on the fake's thread: each fifth makes the next one broken.
    std::atomic<long> answers{0};
    std::atomic<long> halves{0};
    std::atomic<long> lates{0};
    fake.On_Answered([&](const test_support::Bytes&, const test_support::Bytes&) {
        const long n = ++answers;
        if (n % Broken_Every != 0)
            return;
        if ((n / Broken_Every) % 2 == 0) {
            fake.Queue_Fault(test_support::Fault::Half);
            ++halves;
        } else {
            fake.Queue_Fault(test_support::Fault::Late, {.delay_ms = Late_Ms, .holds_later = true});
            ++lates;
        }
    });
    const Link_Counters start = link.Counters;
    const auto from = std::chrono::steady_clock::now();
    QElapsedTimer wall;
    wall.start();
    Run_For(seconds * 1000);
    const double elapsed = double(wall.nsecsElapsed()) / 1e9;
    fake.On_Answered(nullptr);
    const Link_Counters& end = link.Counters;
    const long requests = end.Requests_Written - start.Requests_Written;
    const long taken = end.Good_Replies - start.Good_Replies;

    // The longest pause between two requests the fake saw.
    double longest = 0.0;
    std::chrono::steady_clock::time_point last{};
    for (const auto& frame : fake.Received()) {
        if (frame.time < from)
            continue;
        if (last != std::chrono::steady_clock::time_point{})
            longest = std::max(longest, std::chrono::duration<double, std::milli>(frame.time - last).count());
        last = frame.time;
    }
    std::printf("%6s %9d %8.2f %8.2f %7ld %7ld %8ld %8ld %11.0f %9d\n", Family_Name(cls), reply_delay,
                double(requests) / elapsed, double(taken) / elapsed, halves.load(), lates.load(),
                end.Resends - start.Resends, end.Watchdog_Firings - start.Watchdog_Firings, longest,
                link.Timing.Reply_Time_Out);
    port.Port_Close();
    return taken;
}

}  // namespace

int main(int argc, char** argv)
{
    Set_Current_Profile(Program_Profile::Workshop());
    int seconds = 5;
    bool short_form = false;
    const char* family = nullptr;
    const char* answers = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--short") == 0) {
            seconds = 1;
            short_form = true;
        }
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--family") == 0 && i + 1 < argc)
            family = argv[++i];
        else if (std::strcmp(argv[i], "--answers") == 0 && i + 1 < argc)
            answers = argv[++i];
        else if (std::strcmp(argv[i], "--lag") == 0 && i + 1 < argc)
            Answer_Lag = std::chrono::microseconds(std::max(0, std::atoi(argv[++i])));
        else if (std::strcmp(argv[i], "--turn") == 0 && i + 1 < argc)
            Line_Turn = std::chrono::microseconds(std::max(0, std::atoi(argv[++i])));
        else if (std::strcmp(argv[i], "--usb-frame") == 0 && i + 1 < argc)
            Line_Usb_Frame = std::chrono::microseconds(std::max(0, std::atoi(argv[++i])));
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Bind_Config_Steps();  // as the programs bind them at start-up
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

    const bool only_broken = answers && std::strcmp(answers, "broken") == 0;
    if (!only_broken) {
        std::printf("Link throughput, live data, %d s a row\n", seconds);
        std::printf("The limit is 1000 / (reply delay + wire time): paced, the request and the answer cross the line\n"
                    "at 9600 baud; at once, only the reply delay counts. A reply delay of 0 runs as 1 ms.\n"
                    "CPU and wake-ups are the program side's (GUI and port threads), without the fake's threads.\n"
                    "Medians per exchange: 'gap ms' from an answer's last byte to the next request, less the reply\n"
                    "delay (the program's side); 'fake ms' from a request to its answer's last byte, less the wire\n"
                    "time (the fake's side). The means beside them are what the rate follows.\n"
                    "'line' and 'usb' rows: a line as a real ECU makes it, its turn %lld us, its bytes handed over as\n"
                    "each comes ('line') or once a USB adapter's frame of %lld us ('usb'); their limit counts all the\n"
                    "fake took (the mean of 'fake ms' on top of the wire time).\n\n",
                    static_cast<long long>(Line_Turn.count()), static_cast<long long>(Line_Usb_Frame.count()));
        std::printf("%6s %9s %6s %7s %8s %8s %7s %10s %8s %9s %8s %7s %8s %7s %9s\n", "family", "delay ms",
                    "answer", "bytes", "exch/s", "limit", "of it", "CPU ms/ex", "of core", "wakes/ex", "resends",
                    "gap ms", "gap mean", "fake ms", "fake mean");
    }
    bool all_measured = true;
    std::vector<double> goal_shares;  // the line rows at the product's reply delay
    for (const std::uint8_t cls : {test_support::Class_Chain, test_support::Class_Script}) {
        if (family && std::strcmp(family, Family_Name(cls)) != 0)
            continue;
        for (const Answering answering : {Answering::Once, Answering::Paced, Answering::Line, Answering::Usb}) {
            if (answers && std::strcmp(answers, Answering_Name(answering)) != 0)
                continue;
            for (const int delay : {0, Product_Reply_Delay}) {
                // Briefly, a real line's rows only where most exchanges fit in.
                const bool real_line = answering == Answering::Line || answering == Answering::Usb;
                if (short_form && real_line && delay != 0)
                    continue;
                const Measured measured = Measure(Row{cls, delay, answering}, seconds);
                all_measured = measured.exchanges > 0 && all_measured;
                if ((answering == Answering::Line || answering == Answering::Usb) && delay == Product_Reply_Delay)
                    goal_shares.push_back(measured.share);
            }
        }
    }
    // A speed target, so only the long form checks it: a second a row on a
    // loaded machine says little.
    bool goal_met = true;
    if (!short_form && !goal_shares.empty()) {
        goal_met = std::ranges::all_of(goal_shares, [](double share) { return share >= Line_Goal_Percent; });
        std::printf("\ngoal: the line and usb rows at a reply delay of %d ms poll at least %.0f%% of their limit: %s\n",
                    Product_Reply_Delay, Line_Goal_Percent, goal_met ? "met" : "MISSED");
    }

    if (!answers || std::strcmp(answers, "broken") == 0) {
        std::printf("\nPolling through broken answers at 9600 baud, %d s a row: one answer in %d is broken, in turn\n"
                    "half an answer then silence, or an answer %d ms late followed at once by the answer to the\n"
                    "request written again. 'longest gap' is the longest pause between two requests; the request\n"
                    "goes out again by the reply time-out, so it should stay near that.\n\n",
                    seconds, Broken_Every, Late_Ms);
        std::printf("%6s %9s %8s %8s %7s %7s %8s %8s %11s %9s\n", "family", "delay ms", "req/s", "taken/s", "halves",
                    "lates", "resends", "watchdog", "longest gap", "time-out");
        for (const std::uint8_t cls : {test_support::Class_Chain, test_support::Class_Script}) {
            if (family && std::strcmp(family, Family_Name(cls)) != 0)
                continue;
            all_measured = Measure_Broken(cls, seconds) > 0 && all_measured;
        }
    }
    return all_measured && goal_met ? 0 : 1;
}
