#pragma once
// A watchdog for tests that hand the program a FIFO or a device: should the
// code under test block on one, the test fails instead of hanging.
//
// After `seconds` the guard opens each FIFO's other end for a moment without
// blocking, which lets a blocked open or read return (a reader sees the end of
// the file, a writer a reader that went away), and notes that it had to. If
// the test still has not moved on after as long again (a read from /dev/zero
// never ends), the process is ended with a message.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace test_support {

class Hang_Guard {
public:
    explicit Hang_Guard(const char* what, QStringList fifos = {}, int seconds = 10)
        : what_(what), fifos_(std::move(fifos)), seconds_(seconds), thread_([this] { Watch(); })
    {
    }
    Hang_Guard(const Hang_Guard&) = delete;
    Hang_Guard& operator=(const Hang_Guard&) = delete;
    ~Hang_Guard()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    // True when the guard had to unblock the code under test.
    bool Fired() const { return fired_; }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, std::chrono::seconds(seconds_), [this] { return done_; }))
            return;
        fired_ = true;
        std::fprintf(stderr, "%s: blocked for %d s; unblocking the FIFOs\n", what_, seconds_);
        for (int round = 0; round < 10 * seconds_ && !done_; ++round) {
            for (const QString& fifo : fifos_) {
                const QByteArray name = fifo.toLocal8Bit();
                for (const int mode : {O_WRONLY, O_RDONLY}) {
                    const int fd = ::open(name.constData(), mode | O_NONBLOCK | O_CLOEXEC);
                    if (fd >= 0)
                        ::close(fd);
                }
            }
            wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return done_; });
        }
        if (done_)
            return;
        std::fprintf(stderr, "%s: still blocked after %d s; ending the test program\n", what_, 2 * seconds_);
        std::fflush(stderr);
        std::_Exit(3);
    }

    const char* what_;
    QStringList fifos_;
    int seconds_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

}  // namespace test_support
