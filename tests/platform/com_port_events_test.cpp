// The event thread against the fake ECU: delivery, a pulled cable, closing
// while events flow, handlers that throw or leave input unread.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <utility>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QElapsedTimer>
#include <QThread>

#include <time.h>

#include "com_port_test_fixture.h"

using namespace test_support;

namespace {

double Process_Cpu_Ms()
{
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Drains what is waiting without blocking.
void Drain(TCustomComPort& port)
{
    unsigned char buf[256];
    const int n = std::min(port.Port_Input_Count(), static_cast<int>(sizeof buf));
    if (n > 0)
        port.Port_Read(buf, n);
}

TEST_F(Com_Port_Test, Each_Sync_Method_Delivers_On_Its_Thread)
{
    struct Case {
        TSyncMethod method;
        bool on_gui_thread;
    };
    for (const Case& c : {Case{TSyncMethod::smThreadSync, true}, Case{TSyncMethod::smWindowSync, true},
                          Case{TSyncMethod::smNone, false}}) {
        TComPort p;
        p.Port_Set_Name(port->Port());
        p.Timeouts().Set_ReadInterval(-1);
        p.Set_SyncMethod(c.method);
        std::atomic<int> events{0};
        std::atomic<bool> gui{false};
        p.OnRxChar = [&](QObject*, int) {
            gui = QThread::currentThread() == qApp->thread();
            Drain(p);
            ++events;
        };
        p.Port_Open();
        fake.Send_Raw({1, 2, 3});
        EXPECT_TRUE(Wait_Until([&] { return events > 0; }, 5000)) << int(c.method);
        EXPECT_EQ(gui, c.on_gui_thread) << int(c.method);
        p.Port_Close();
    }
}

// The output drained after each write is told on the GUI thread while a
// handler listens; without one, watching for it would cost the event thread a
// wake-up and a hand-off to the GUI thread per write, for nothing.
TEST_F(Com_Port_Test, Tx_Empty_Is_Watched_Only_While_A_Handler_Listens)
{
    struct Counting_Port : TComPort {
        std::atomic<int> fired{0};
        void Do_Tx_Empty() override
        {
            ++fired;
            TComPort::Do_Tx_Empty();
        }
    };
    auto* counting = new Counting_Port;
    port.reset(counting);
    port->Port_Set_Name(QString::fromStdString(fake.Port_Path()));
    std::atomic<int> drained{0};
    std::atomic<bool> gui{false};
    port->OnTxEmpty = [&](QObject*) {
        gui = QThread::currentThread() == qApp->thread();
        ++drained;
    };
    port->Port_Open();
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(Write({0x35, '!', '!', '!', 0x98}), 5);
        ASSERT_TRUE(Wait_Until([&] { return drained >= i; }, 5000)) << "write " << i;
    }
    EXPECT_TRUE(gui);

    port->OnTxEmpty = nullptr;
    Pump_Events(50);
    const int before = counting->fired;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Write({0x35, '!', '!', '!', 0x98}), 5);
        Pump_Events(50);
    }
    EXPECT_EQ(counting->fired, before);
}

TEST_F(Com_Port_Test, A_Pulled_Cable_Is_Reported_Once_And_Then_Costs_Nothing)
{
    int errors_reported = 0;
    TComErrors errors;
    port->OnError = [&](QObject*, TComErrors e) {
        ++errors_reported;
        errors = e;
    };
    int closed = 0;
    port->OnAfterClose = [&](QObject*) { ++closed; };
    port->Port_Open();
    ASSERT_TRUE(port->Connected());

    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([&] { return ComPort_Error == 1 && errors_reported > 0; }, 5000));
    EXPECT_TRUE(errors.Contains(TComError::ceIO));
    Pump_Events(200);
    EXPECT_EQ(errors_reported, 1);

    // The event thread now only waits for the stop: no polling, no spinning.
    const double before = Process_Cpu_Ms();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(Process_Cpu_Ms() - before, 60.0);

    EXPECT_EQ(Write(Make_Frame(Class_Chain, '!', {0, 0})), 0);
    port->Port_Close();
    EXPECT_FALSE(port->Connected());
    EXPECT_EQ(closed, 1);

    // Plugged in again: the program clears the flag and reopens, as its recovery does.
    fake.Plug_Cable();
    ComPort_Error = 0;
    port->Port_Open();
    ASSERT_TRUE(port->Connected());
    EXPECT_EQ(Write(Make_Frame(Class_Chain, '!', {0, 0})), 5);
    EXPECT_TRUE(fake.Wait_For_Frames(1, 5000));
    EXPECT_EQ(int(ComPort_Error), 0);
}

TEST_F(Com_Port_Test, A_Write_On_A_Pulled_Cable_Sets_The_Flag)
{
    port->Set_Events({});
    port->Port_Open();
    fake.Pull_Cable();
    EXPECT_EQ(Write(Make_Frame(Class_Chain, '!', {0, 0})), 0);
    EXPECT_EQ(int(ComPort_Error), 1);
}

TEST_F(Com_Port_Test, Closing_And_Reopening_While_Bytes_Flow_Never_Deadlocks_Or_Delivers_Late)
{
    port->Timeouts().Set_ReadInterval(-1);
    bool open = false;
    int late = 0;
    int delivered = 0;
    port->OnAfterOpen = [&](QObject*) { open = true; };
    port->OnBeforeClose = [&](QObject*) { open = false; };
    port->OnRxChar = [&](QObject*, int) {
        if (!open)
            ++late;
        ++delivered;
        Drain(*port);
    };

    std::atomic<bool> stop{false};
    std::thread sender([&] {
        while (!stop) {
            fake.Send_Raw({0x55, 0xAA});
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    for (int i = 0; i < 100; ++i) {
        port->Port_Open();
        ASSERT_TRUE(port->Connected()) << i;
        Pump_Events(3);
        port->Port_Close();
        Pump_Events(1);  // events of the closed open still queued must be dropped here
    }
    stop = true;
    sender.join();
    EXPECT_EQ(late, 0);
    EXPECT_GT(delivered, 0);
    EXPECT_EQ(int(ComPort_Error), 0);
}

// Thread sync waits for events on the GUI thread itself: an open port adds
// no thread (each would cost every answer its wake-ups and a hand-off). The
// other methods keep their event thread.
TEST_F(Com_Port_Test, Thread_Sync_Needs_No_Thread_Of_Its_Own)
{
    const auto threads = [] {
        return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    };
    for (const auto& [method, added] :
         {std::pair{TSyncMethod::smThreadSync, 0}, std::pair{TSyncMethod::smWindowSync, 1}}) {
        TComPort p;
        p.Port_Set_Name(port->Port());
        p.Set_SyncMethod(method);
        const auto before = threads();
        p.Port_Open();
        ASSERT_TRUE(p.Connected());
        EXPECT_EQ(threads() - before, added) << int(method);
        p.Port_Close();
    }
}

// While a handler runs, no other event of its port is handed over, also when
// the handler runs an event loop of its own (a message box): the next comes
// once it has returned.
TEST_F(Com_Port_Test, A_Handler_Running_An_Event_Loop_Gets_No_Events_Inside_It)
{
    port->Timeouts().Set_ReadInterval(-1);
    int depth = 0;
    int deepest = 0;
    int calls = 0;
    port->OnRxChar = [&](QObject*, int) {
        ++depth;
        deepest = std::max(deepest, depth);
        ++calls;
        Drain(*port);
        if (calls == 1) {
            fake.Send_Raw({4, 5, 6});  // comes while the handler's own loop runs
            QEventLoop loop;
            QTimer::singleShot(300, &loop, &QEventLoop::quit);
            loop.exec();
        }
        --depth;
    };
    port->Port_Open();
    fake.Send_Raw({1, 2, 3});
    ASSERT_TRUE(Wait_Until([&] { return calls >= 2; }, 5000));
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(int(ComPort_Error), 0);
}

TEST_F(Com_Port_Test, A_Handler_May_Close_Its_Own_Port)
{
    int closed = 0;
    port->OnAfterClose = [&](QObject*) { ++closed; };
    port->OnRxChar = [&](QObject*, int) { port->Port_Close(); };
    port->Port_Open();
    fake.Send_Raw({1, 2, 3});
    ASSERT_TRUE(Wait_Until([&] { return !port->Connected(); }, 5000));
    Pump_Events(100);
    EXPECT_EQ(closed, 1);
}

TEST_F(Com_Port_Test, A_Throwing_Handler_Does_Not_End_The_Events)
{
    port->Timeouts().Set_ReadInterval(-1);
    int events = 0;
    port->OnRxChar = [&](QObject*, int) {
        Drain(*port);
        ++events;
        throw std::runtime_error("handler failed");
    };
    port->Port_Open();
    fake.Send_Raw({1});
    ASSERT_TRUE(Wait_Until([&] { return events == 1; }, 5000));
    Pump_Events(100);
    fake.Send_Raw({2});
    EXPECT_TRUE(Wait_Until([&] { return events == 2; }, 5000));
}

TEST_F(Com_Port_Test, Unread_Input_Is_Reported_Again_After_A_Pause_Not_In_A_Loop)
{
    int events = 0;
    int last_count = 0;
    port->OnRxChar = [&](QObject*, int count) {
        ++events;
        last_count = count;
    };
    port->Port_Open();
    fake.Send_Raw({1, 2, 3, 4, 5});
    ASSERT_TRUE(Wait_Until([&] { return events > 0; }, 5000));
    QElapsedTimer since_first;
    since_first.start();
    // Reported again, and at about one event per Rx_Refire_Ms of whatever
    // time that took (a spinning thread would give thousands).
    ASSERT_TRUE(Wait_Until([&] { return events >= 3; }, 10000));
    Pump_Events(4 * Rx_Refire_Ms);
    EXPECT_LE(events, since_first.elapsed() / Rx_Refire_Ms + 10);
    EXPECT_EQ(last_count, 5);

    // Once read, it stops.
    port->Timeouts().Set_ReadInterval(-1);
    Drain(*port);
    Pump_Events(Rx_Refire_Ms * 2);
    const int settled = events;
    Pump_Events(Rx_Refire_Ms * 4);
    EXPECT_EQ(events, settled);
}

}  // namespace
