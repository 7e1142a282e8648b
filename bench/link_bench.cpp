// Throughput of the link: live-data polling of a chain-family ECU (5-byte
// request, 53-byte answer) through the real port component against the fake
// ECU, for reply delays of 0 and 60 ms, with the fake answering at once and
// pacing its answers at 9600 baud. Prints exchanges per second and CPU time
// per exchange beside the limit that the wire time and the reply delay set.
//
//   link_bench [--seconds N]   (default 5 s per row)
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "frame/settings.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/protocol_families.h"
#include "platform/com_port.h"
#include "support/fake_ecu.h"
#include "support/fake_ecu_identity.h"

namespace {

using test_support::Bytes;

constexpr int Request_Bytes = 5;
constexpr int Bits_Per_Byte = 10;  // start, 8 data, stop
constexpr double Baud = 9600.0;

double Cpu_Seconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void Run_For(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool Run_Until_Connected(int timeout_ms)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (ECU_Connected)
            loop.quit();
    });
    QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
    check.start(2);
    loop.exec();
    return ECU_Connected;
}

struct Row {
    int reply_delay;
    bool paced;
};

void Measure(const Row& row, int seconds)
{
    test_support::Fake_ECU fake;
    test_support::ECU_Identity id;
    test_support::Identify_As(fake, test_support::Class_Chain, id);
    fake.On(test_support::Class_Chain, '#', [len = id.block_len_data](const Bytes&) {
        return test_support::Make_Frame(test_support::Class_Chain, '#', Bytes(len, 0x5A));
    });
    fake.Set_Pacing(row.paced);
    const QString path = QString::fromStdString(fake.Port_Path());
    qputenv("ECU_EXTRA_PORTS", path.toUtf8());
    Settings->Port_Name = path;
    Settings->Reply_Delay = row.reply_delay;

    ComPort_Error = 0;
    TComPort port;
    Link_Driver link(port);
    Register_Protocol_Families(link);
    link.Bind_Events();
    link.Open_Configured_Port();
    if (!Run_Until_Connected(10000)) {
        std::printf("%9d %6s   the ECU did not connect\n", row.reply_delay, row.paced ? "9600" : "once");
        return;
    }
    Run_For(200);  // settle into polling

    const long start_count = link.Counters.Good_Replies;
    const double cpu_process = Cpu_Seconds(CLOCK_PROCESS_CPUTIME_ID);
    const double cpu_gui = Cpu_Seconds(CLOCK_THREAD_CPUTIME_ID);
    QElapsedTimer wall;
    wall.start();
    Run_For(seconds * 1000);
    const double elapsed = double(wall.nsecsElapsed()) / 1e9;
    const long exchanges = link.Counters.Good_Replies - start_count;
    const double process_ms = (Cpu_Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu_process) * 1000.0;
    const double gui_ms = (Cpu_Seconds(CLOCK_THREAD_CPUTIME_ID) - cpu_gui) * 1000.0;

    // A real line carries the request and the answer at 9600 baud; the fake
    // paces only its answer (the request crosses the pseudo-terminal at once).
    const double byte_ms = Bits_Per_Byte * 1000.0 / Baud;
    const int answer_bytes = id.block_len_data + 3;
    const double delay_ms = std::max(row.reply_delay, 1);
    const double fake_limit = 1000.0 / (delay_ms + (row.paced ? answer_bytes * byte_ms : 0.0));
    const double line_limit = 1000.0 / (delay_ms + (Request_Bytes + answer_bytes) * byte_ms);
    const double per_s = double(exchanges) / elapsed;
    std::printf("%9d %6s %9.1f %10.1f %7.0f%% %10.1f %11.3f %11.3f %8ld\n", row.reply_delay,
                row.paced ? "9600" : "once", per_s, fake_limit, 100.0 * per_s / fake_limit, line_limit,
                exchanges ? process_ms / double(exchanges) : 0.0, exchanges ? gui_ms / double(exchanges) : 0.0,
                link.Counters.Resends);
    port.Port_Close();
}

}  // namespace

int main(int argc, char** argv)
{
    int seconds = 5;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::max(1, std::atoi(argv[i + 1]));
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Settings = new Settings_Class;

    std::printf("Link throughput, chain family live data (5-byte request, 53-byte answer), %d s a row\n", seconds);
    std::printf("Limits are 1000 / (reply delay + wire time): the fake's (its paced answer only) and a real\n"
                "line's (request and answer at 9600 baud). A reply delay of 0 runs as 1 ms.\n"
                "CPU is the whole process (fake and port threads included); GUI is the link's own thread.\n\n");
    std::printf("%9s %6s %9s %10s %8s %10s %11s %11s %8s\n", "delay ms", "answer", "exch/s", "fake lim/s",
                "of limit", "line lim/s", "CPU ms/ex", "GUI ms/ex", "resends");
    for (const Row& row : {Row{0, false}, Row{60, false}, Row{0, true}, Row{60, true}})
        Measure(row, seconds);
    return 0;
}
