// What a read that does not block costs the GUI thread: the port component on
// a pseudo-terminal reads a live-data answer (53 bytes) from the fake ECU with
// Port_Read_Async, started from OnRxChar as the link starts it, while a 2 ms
// timer ticks on the GUI thread. Per row (line rate, whole or short answer):
// how long a read took against the answer's wire time, and the longest gap
// between two ticks while a read ran (the longest the GUI thread was held
// from its events; on a quiet machine a few ms, never the answer's time).
//
//   com_port_read_bench [--reads N]   (default 20 reads per row)
//   com_port_read_bench --short       (3 reads per row; for CTest)
// Exits with 1 when a row measured no read or no tick inside a read; no
// timing figure is checked (a loaded machine only makes the gaps longer).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/com_port.h"
#include "platform/com_port_error.h"
#include "support/fake_ecu.h"
#include "support/qt_wait.h"

namespace {

constexpr int Answer_Bytes = 53;
constexpr int Bits_Per_Byte = 10;

struct Row {
    int baud;
    bool short_answer;  // the last byte never comes: the read interval ends it
};

struct Result {
    int reads = 0;
    long ticks = 0;                 // ticks inside reads
    std::vector<double> read_ms;    // per read
    std::vector<double> gap_ms;     // longest gap per read
};

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::ranges::nth_element(v, v.begin() + std::ptrdiff_t(v.size() / 2));
    return v[v.size() / 2];
}

double Max(const std::vector<double>& v)
{
    return v.empty() ? 0.0 : *std::ranges::max_element(v);
}

Result Measure(const Row& row, int reads)
{
    using test_support::Bytes;
    Result result;
    ComPort_Error = 0;
    test_support::Fake_ECU fake;
    const Bytes answer =
        test_support::Make_Frame(test_support::Class_Chain, '#', Bytes(Answer_Bytes - 3, 0x5A));
    fake.On_Any([&](const Bytes&) { return answer; });
    fake.Set_Line_Rate(row.baud);

    TComPort port;
    port.Port_Set_Name(QString::fromStdString(fake.Port_Path()));
    port.Timeouts().Set_ReadInterval(100);
    Bytes got(Answer_Bytes + 4, 0);
    int ends = 0;
    QElapsedTimer clock;
    qint64 read_start = 0;
    port.OnRxChar = [&](QObject*, int) {
        read_start = clock.elapsed();
        port.Port_Read_Async(got.data(), Answer_Bytes, [&](int) {
            result.read_ms.push_back(double(clock.elapsed() - read_start));
            ++ends;
        });
    };
    port.Port_Open();
    if (ComPort_Error != 0)
        return result;

    clock.start();
    qint64 last_tick = -1;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (port.Port_Read_Running()) {
            ++result.ticks;
            if (last_tick >= 0)
                longest = std::max(longest, now - last_tick);
        }
        last_tick = now;
    });
    ticker.start(2);
    const Bytes request = test_support::Make_Frame(test_support::Class_Chain, '#', {'#', '#'});
    for (int i = 0; i < reads; ++i) {
        if (row.short_answer)
            fake.Queue_Fault(test_support::Fault::Short);
        longest = 0;
        const int before = ends;
        if (port.Port_Write(request.data(), int(request.size())) != int(request.size()))
            break;
        if (!test_support::Wait_Until([&] { return ends > before; }, 30000))
            break;
        result.gap_ms.push_back(double(longest));
        ++result.reads;
        test_support::Pump_Events(20);  // the line quiet before the next request
    }
    ticker.stop();
    fake.Stop_Answering();
    port.Port_Close();
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    int reads = 20;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--short") == 0)
            reads = 3;
        else if (std::strcmp(argv[i], "--reads") == 0 && i + 1 < argc)
            reads = std::max(1, std::atoi(argv[++i]));
    }
    QCoreApplication app(argc, argv);

    std::printf("Reads that do not block: a %d-byte answer by Port_Read_Async, %d reads a row\n", Answer_Bytes, reads);
    std::printf("'wire ms' is the answer's time on the line; 'gap ms' the longest pause between two ticks of a\n"
                "2 ms GUI-thread timer while a read ran (median over the reads, and the worst).\n"
                "A short answer lacks its last byte: the read ends 100 ms after the last byte came.\n\n");
    std::printf("%6s %6s %6s %8s %8s %8s %8s %8s %8s\n", "baud", "answer", "reads", "wire ms", "read ms", "worst",
                "gap ms", "worst", "ticks");
    bool all_measured = true;
    for (const Row row : {Row{1200, false}, Row{1200, true}, Row{9600, false}, Row{9600, true}}) {
        const Result r = Measure(row, reads);
        const int bytes = row.short_answer ? Answer_Bytes - 1 : Answer_Bytes;
        const double wire = bytes * Bits_Per_Byte * 1000.0 / row.baud;
        std::printf("%6d %6s %6d %8.1f %8.1f %8.1f %8.1f %8.1f %8ld\n", row.baud, row.short_answer ? "short" : "whole",
                    r.reads, wire, Median(r.read_ms), Max(r.read_ms), Median(r.gap_ms), Max(r.gap_ms), r.ticks);
        if (r.reads == 0 || r.ticks == 0) {
            std::printf("       the row measured nothing\n");
            all_measured = false;
        }
    }
    return all_measured ? 0 : 1;
}
