#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <memory>
#include <optional>

#include "platform/background_workers.h"
#include "support/qt_wait.h"

namespace {

// A long scan that looks at the flag between its steps, as the index's reads
// and the password derivations do.
struct Scan {
    static constexpr int Steps = 2000;
    std::atomic<int> done{0};
    std::atomic<bool> ended{false};

    void Run(const std::shared_ptr<std::atomic_bool>& cancel)
    {
        for (int i = 0; i < Steps && !cancel->load(); ++i) {
            QThread::msleep(1);
            ++done;
        }
        ended = true;
    }
};

// Destroyed without a Stop (no aboutToQuit came), the workers tell the scan
// to give up and wait only for it to do so.
TEST(Background_Workers_Gone, Call_Off_A_Running_Scan_And_Wait_For_It_To_End)
{
    Scan scan;
    std::optional<Background_Workers> workers;
    workers.emplace();
    workers->Start();
    workers->Pool->start([&scan, cancel = workers->Cancel] { scan.Run(cancel); });
    ASSERT_TRUE(test_support::Wait_Until([&scan] { return scan.done > 0; }));

    workers.reset();
    EXPECT_TRUE(scan.ended);
    EXPECT_LT(scan.done, Scan::Steps);
}

// A set moved over a running one calls that one off first.
TEST(Background_Workers_Gone, When_Another_Set_Takes_Their_Place)
{
    Scan scan;
    Background_Workers workers;
    workers.Start();
    workers.Pool->start([&scan, cancel = workers.Cancel] { scan.Run(cancel); });
    ASSERT_TRUE(test_support::Wait_Until([&scan] { return scan.done > 0; }));

    workers = Background_Workers{};
    EXPECT_TRUE(scan.ended);
    EXPECT_LT(scan.done, Scan::Steps);
    EXPECT_FALSE(workers.Started());
}

}  // namespace
