/*
 * Runs the program starter, the document opener and the process priority calls against the real
 * system. The starter is checked from outside, by a script that writes down the arguments it
 * received. Priority changes are made in child processes that report through their exit code: 0
 * when all held, 1 when a check failed, and other numbers when the setup itself did not work.
 */
#include "platform/shell.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include "support/qt_wait.h"

namespace {

using test_support::Wait_Until;

TEST(Start_Program, ArgumentsReachTheProgramUnchanged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Writes one line per argument into its working folder, then renames the
    // file so the test never reads it half written.
    const QString script = dir.filePath("print args.sh");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nfor a do printf '[%s]\\n' \"$a\"; done > args.tmp && mv args.tmp args.txt\n");
    file.close();
    // Without the execute permission the system would not run the script through its #! line.
    ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // A shell in between would change these: split at blanks, expand $HOME and *, strip quotes or
    // drop the empty one.
    const QStringList arguments = {"with blanks", "a;b", "$HOME", "'quoted'", "*", "", "x && rm -rf y",
                                   QString::fromUtf8("\u0413\u0410\u0417")};
    QString error;
    ASSERT_TRUE(Start_Program(script, arguments, dir.path(), &error)) << error.toStdString();

    QFile out(dir.filePath("args.txt"));
    // The script runs beside the test, so its result is waited for, up to 20 seconds.
    ASSERT_TRUE(Wait_Until([&] { return out.exists(); }, 20000));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    QString expected;
    for (const QString& a : arguments)
        expected += "[" + a + "]\n";
    EXPECT_EQ(QString::fromUtf8(out.readAll()), expected);
}

TEST(Start_Program, FailuresComeBackWithAMessage)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(Start_Program(dir.filePath("no-such-program"), {}, dir.path(), &error));
    EXPECT_TRUE(error.contains("no-such-program")) << error.toStdString();

    // Cleared so that the second message cannot be the first one left over.
    error.clear();
    EXPECT_FALSE(Start_Program("/bin/true", {}, dir.filePath("no-such-folder"), &error));
    EXPECT_TRUE(error.contains("no-such-folder")) << error.toStdString();
}

TEST(Shell_Open, RefusesWhatIsNotThere)
{
    EXPECT_FALSE(Shell_Open(""));
    EXPECT_FALSE(Shell_Open("   "));
    QTemporaryDir dir;
    EXPECT_FALSE(Shell_Open(dir.filePath("missing help.pdf")));
}

// Priority changes run in a child process (a death test that exits): a
// lowered priority cannot be raised again without permission, and this
// process must not keep it.
[[noreturn]] void Lower_With_A_Second_Thread()
{
    std::atomic<pid_t> other_tid{0};
    std::atomic<bool> done{false};
    std::thread other([&] {
        other_tid = gettid();
        while (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // Zero means that the thread has not yet stored its id; the priority must change only once
    // both threads exist.
    while (other_tid == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const bool ok = Set_Process_Priority(Priority_Idle);
    const bool mine = getpriority(PRIO_PROCESS, 0) == 19;
    // On Linux the nice value belongs to each thread, and getpriority accepts a thread id. Both
    // threads are asked, since a change to the caller alone would leave this one at its old value.
    const bool others = getpriority(PRIO_PROCESS, static_cast<id_t>(other_tid.load())) == 19;
    const bool read_back = Process_Priority_Now() == Priority_Idle;
    done = true;
    other.join();
    // _Exit ends the child at once, without running static destructors or exit handlers.
    std::_Exit(ok && mine && others && read_back ? 0 : 1);
}

[[noreturn]] void Raise_Without_Permission()
{
    // Make sure of an unprivileged process, also when the tests run as root.
    const rlimit no_raise{0, 0};
    // The limit sets the lowest nice value allowed as 20 minus the limit, here 20, so no raise is
    // possible from 19.
    if (setrlimit(RLIMIT_NICE, &no_raise) != 0)
        std::_Exit(2);
    // Root may raise a priority whatever the limit says, so the child gives up that user first.
    if (geteuid() == 0 && setuid(65534) != 0)
        std::_Exit(3);
    if (!Set_Process_Priority(Priority_Idle))
        std::_Exit(4);
    QString error;
    const bool ok = Set_Process_Priority(Priority_High, &error);
    const bool unchanged = Process_Priority_Now() == Priority_Idle;
    std::_Exit(!ok && error.contains("permission") && unchanged ? 0 : 1);
}

class Process_Priority : public ::testing::Test {
protected:
    // In this style the child starts the test binary anew instead of going on from a bare fork,
    // which is unreliable once threads exist.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(Process_Priority, AppliesToEveryThreadOfTheProcess)
{
    EXPECT_EXIT(Lower_With_A_Second_Thread(), ::testing::ExitedWithCode(0), "");
}

TEST_F(Process_Priority, RaisingWithoutPermissionFailsAndChangesNothing)
{
    EXPECT_EXIT(Raise_Without_Permission(), ::testing::ExitedWithCode(0), "");
}

TEST(Set_Process_Priority, UnknownSettingIsRefused)
{
    for (int setting : {-1, 4, 100}) {
        QString error;
        EXPECT_FALSE(Set_Process_Priority(setting, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(Set_Process_Priority, NormalIsTheDefaultReadBack)
{
    // Test processes start at nice 0 unless the runner was started niced.
    if (getpriority(PRIO_PROCESS, 0) != 0)
        GTEST_SKIP() << "the test runs under a nice value";
    EXPECT_EQ(Process_Priority_Now(), Priority_Normal);
    EXPECT_TRUE(Set_Process_Priority(Priority_Normal));
}

}  // namespace
