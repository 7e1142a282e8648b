// What Drova's live display costs while it polls a connected ECU: its real
// windows (made as its start-up makes them, shown on the offscreen platform)
// against a whole fake ECU of the script family on a pseudo-terminal, the
// line paced at 9600 baud and the product's link intervals and reply delay.
// Prints the program side's CPU time (every thread but the fake's: the GUI
// thread with its drawing, and the port's event thread) as a share of a core
// and per answer, and the repaints per answer of the widgets that were
// painted, by class and name, in three rows: an idle engine right after
// connecting, while the lambda trace still grows a point an answer; the same
// once the trace spans its picture (the display's steady state); and a
// running engine whose speed, times and lambda change with every answer, so
// the full trace moves along with each. Also per answer: the GUI thread's
// wake-ups, the window's paint cycles and the pixels painted (what a display
// is sent), what a display costs most for.
//
//   drova_live_bench [--seconds N] [--rounds R]
//       (default 10 s a row, the running engine's row measured five times
//       one after the other; the goal is checked)
//   drova_live_bench --short         (2 s, the first row only; for CTest)
//   QT_QPA_PLATFORM=xcb xvfb-run -a drova_live_bench   (on an X display)
// Exits with 1 when no answer was measured; the full form exits with 2 when
// the idle row with the trace full, or the median of the running rows, costs
// more than the goal (1 % of a core). A shared machine's other work makes one
// run of a row differ from the next by a tenth or more; the median leaves out
// the rows it held back most.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <unistd.h>

#include "config/acb_state.h"
#include "frame/program_profile.h"
#include "frame/views/platform_choices.h"
#include "installer/drova_link_state.h"
#include "installer/views/drova_main_window.h"
#include "installer/views/drova_program.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "support/ecu_families.h"
#include "support/fake_ecu.h"
#include "support/fake_engine.h"
#include "support/fake_ecu_memory.h"
#include "support/profile_scope.h"
#include "support/program_state.h"
#include "support/qt_wait.h"
#include "support/record_encoding.h"
#include "thread_cpu.h"

using bench::Thread_Cpu_Seconds;
using bench::Thread_Ids;
using bench::Thread_Waits;

namespace {

// CPU seconds of every thread of the process but the given ones, those that
// came and went meanwhile (the raster engine's helpers) too.
double Cpu_Seconds_Without(const std::set<int>& ids)
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    double total = double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
    for (int tid : ids)
        total -= Thread_Cpu_Seconds(tid);
    return total;
}

void Run_For(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Paint events by the widget's class and name, and the window's paint
// cycles (each paints what is marked and sends it to the screen once).
class Paint_Counter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!counting)
            return false;
        if (event->type() == QEvent::Paint) {
            // By the widget itself: its name is looked up when the row is
            // printed, so the count costs the program next to nothing.
            Painted& painted = paints[watched];
            ++painted.count;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                painted.pixels += static_cast<long>(r.width()) * r.height();
        }
        else if (event->type() == QEvent::UpdateRequest && watched->isWidgetType())
            ++cycles;
        return false;
    }
    bool counting = false;
    // A widget's paints and the pixels they cover (what a display is sent).
    struct Painted {
        long count = 0, pixels = 0;
    };
    std::map<const QObject*, Painted> paints;
    static QString Name(const QObject* widget)
    {
        return QStringLiteral("%1 %2").arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
    }
    long cycles = 0;
};

bool Write_File(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv)
{
    int seconds = 10;
    int rounds = 5;
    bool quick = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--short") == 0) {
            seconds = 2;
            quick = true;
        }
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Choose_Platform_Defaults();  // as the program's main() does
    QApplication app(argc, argv);
    const test_support::Profile_Scope profile(Program_Profile::Installer());

    // The program's work folder: the fake's port configured, the temperature table.
    const std::set<int> own_threads = Thread_Ids();
    test_support::Fake_ECU fake;
    std::set<int> fake_threads;
    std::ranges::set_difference(Thread_Ids(), own_threads, std::inserter(fake_threads, fake_threads.end()));
    const QTemporaryDir work;
    QDir::setCurrent(work.path());
    const QString port = QString::fromStdString(fake.Port_Path());
    qputenv("ECU_EXTRA_PORTS", port.toUtf8());
    if (!Write_File(work.filePath(QStringLiteral("Drova.ini")), "Port_Name          " + port.toUtf8() + " {}\r\n")
        || !Write_File(work.filePath(QStringLiteral("Drova.dat")), test_support::Temperature_Table_Bytes())) {
        std::printf("cannot write the work folder\n");
        return 1;
    }
    test_support::Program_State_Reset();
    drova::Link_State_Reset();

    // A supported ECU, engine idle on petrol, holding the record the window starts with.
    const test_support::Family family{test_support::Class_Script, "4.30"};
    const test_support::ECU_Identity identity = test_support::Identity_Of(family);
    test_support::Fake_ECU_Memory memory(family.cls, identity);
    memory.Attach(fake);
    // The engine in front of the memory: idling on petrol, every value steady.
    test_support::Engine_State idle;
    idle.rpm = 812;
    idle.petrol_us = {3127, 2999, 3311, 3054};
    idle.vaporiser_c = 61.5;
    idle.gas_c = 24.3;
    idle.vaporiser_bar = 1.05;
    idle.collector_bar = 0.36;
    idle.lambda_v = 0.45;
    idle.supply_v = 13.9;
    idle.level_code = 517;
    idle.engine_running = true;
    idle.pressure_normal = true;
    test_support::Engine_Sensors sensors;
    const QByteArray table_bytes = test_support::Temperature_Table_Bytes();
    for (qsizetype i = 0; i + 1 < table_bytes.size(); i += 2)
        sensors.temperature_table.push_back(static_cast<std::int16_t>(
            static_cast<std::uint8_t>(table_bytes[i]) | (static_cast<std::uint8_t>(table_bytes[i + 1]) << 8)));
    const std::shared_ptr<test_support::Fake_Engine> engine =
        test_support::Add_Engine(fake, family.cls, identity, sensors, idle);
    fake.Set_Pacing(true);
    std::unique_ptr<TForm_DrovaGAS> window = Create_Drova_Windows(work.filePath(QStringLiteral("Drova")));
    test_support::Seed_From_Record(memory, memory.Version());
    Paint_Counter counter;
    app.installEventFilter(&counter);
    window->show();

    const bool polling = test_support::Wait_Until(
        [&] { return ECU_Connected && !Read_All_Data && test_support::Polls_Since(fake, 0) >= 5; }, 30000);
    int status = 0;
    if (!polling || !ECU_Link) {
        std::printf("the ECU did not reach live-data polling\n");
        status = 1;
    } else {
        Run_For(1000);  // settle: the reads' views, the status messages
        std::printf("Drova's live display polling a connected ECU (script family %s, 9600 baud paced, product "
                    "timing), %d s a row; the window %dx%d on %s\n\n",
                    family.version.c_str(), seconds, window->width(), window->height(),
                    qPrintable(QGuiApplication::platformName()));
        std::printf("%-22s %10s %10s %12s %10s %10s %10s %10s\n", "engine, lambda trace", "answers/s", "of core",
                    "CPU ms/ans", "wakes/ans", "cycles/ans", "paints/ans", "kpx/ans");
        const int gui_thread = static_cast<int>(::gettid());
        // One row: CPU and repaints over the given seconds of polling; the share of a core.
        const auto measure = [&](const char* name, long& answers_out) {
            counter.paints.clear();
            counter.cycles = 0;
            const long waits_before = Thread_Waits(gui_thread);
            const long answers_before = ECU_Link->Counters.Good_Replies;
            const double cpu_before = Cpu_Seconds_Without(fake_threads);
            counter.counting = true;
            QElapsedTimer wall;
            wall.start();
            Run_For(seconds * 1000);
            const double elapsed = double(wall.nsecsElapsed()) / 1e9;
            counter.counting = false;
            const double cpu = Cpu_Seconds_Without(fake_threads) - cpu_before;
            const long waits = Thread_Waits(gui_thread) - waits_before;
            const long answers = ECU_Link->Counters.Good_Replies - answers_before;
            long paints = 0, pixels = 0;
            for (const auto& entry : counter.paints) {
                paints += entry.second.count;
                pixels += entry.second.pixels;
            }
            const double per_answer = answers > 0 ? 1.0 / double(answers) : 0.0;
            std::printf("%-22s %10.2f %9.2f%% %12.3f %10.2f %10.2f %10.2f %10.1f\n", name, double(answers) / elapsed,
                        100.0 * cpu / elapsed, cpu * 1000.0 * per_answer, double(waits) * per_answer,
                        double(counter.cycles) * per_answer, double(paints) * per_answer,
                        double(pixels) * per_answer / 1000.0);
            std::vector<std::pair<QString, Paint_Counter::Painted>> rows;
            for (const auto& [widget, painted] : counter.paints)
                rows.emplace_back(Paint_Counter::Name(widget), painted);
            std::ranges::sort(rows, [](const auto& a, const auto& b) { return a.second.count > b.second.count; });
            for (const auto& [widget, painted] : rows)
                std::printf("%-22s %70.2f %10.1f  %s\n", "", double(painted.count) * per_answer,
                            double(painted.pixels) * per_answer / 1000.0, qPrintable(widget));
            answers_out = answers;
            return 100.0 * cpu / elapsed;
        };
        // Right after connecting the trace grows by a point an answer; once
        // it spans its picture, an idle engine leaves it as it is, and a
        // running one moves it along by a point an answer.
        constexpr double Goal_Percent = 1.0;
        long answers = 0;
        measure("idle, filling", answers);
        if (answers <= 0)
            status = 1;
        if (!quick && status == 0) {
            const bool full = test_support::Wait_Until(
                [] { return ACB_Lambda_Count >= ACB_Lambda_Intervals() - 1; }, 120000);
            Run_For(1000);
            const double idle_full = measure(full ? "idle, full" : "idle, NOT full", answers);
            if (answers <= 0)
                status = 1;
            // The engine runs: a new speed, new times and a new lambda with
            // every answer. The fake changes them on its own thread, so the
            // program's figures carry no timer of the benchmark's.
            engine->Change_Each_Answer([](test_support::Engine_State& e, long answers) {
                const int phase = static_cast<int>(answers % 24);
                const int wave = phase < 12 ? phase : 24 - phase;
                e.rpm = 1900 + 37 * wave;
                e.petrol_us = {4100 + 23 * wave, 4020 + 21 * wave, 4188 + 19 * wave, 4050 + 25 * wave};
                e.lambda_v = 0.12 + 0.065 * wave;
            });
            Run_For(1000);
            std::vector<double> running_full;
            for (int round = 0; round < rounds && status == 0; ++round) {
                running_full.push_back(measure("running, full", answers));
                if (answers <= 0)
                    status = 1;
            }
            engine->Change_Each_Answer(nullptr);
            if (status == 0) {
                const auto median = [](std::vector<double> v) {
                    std::ranges::sort(v);
                    const size_t n = v.size();
                    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
                };
                const auto list = [](const std::vector<double>& v) {
                    std::string out;
                    for (const double x : v)
                        out += (out.empty() ? "" : ", ") + QString::number(x, 'f', 2).toStdString() + "%";
                    return out;
                };
                const double running_median = median(running_full);
                std::printf("\nrunning, full: %s; median %.2f%%\n", list(running_full).c_str(), running_median);
                const bool met = idle_full <= Goal_Percent && running_median <= Goal_Percent;
                std::printf("goal: at most %.1f%% of a core with the trace full (running: the median of %d rows): %s\n",
                            Goal_Percent, rounds, met ? "met" : "MISSED");
                if (!met)
                    status = 2;
            }
        }
        if (status == 1)
            std::printf("no answer was measured\n");
    }
    app.removeEventFilter(&counter);
    fake.Stop_Answering();
    Destroy_Drova_Windows(window);
    test_support::Program_State_Reset();
    drova::Link_State_Reset();
    QDir::setCurrent(QDir::tempPath());
    return status;
}
