#pragma once
// Counts the opens of one file, a device or FIFO included, by anyone in the
// system (inotify; a symbolic link is followed to its target). Proves that a
// port the program must not touch was never opened.

#include <QFile>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

namespace test_support {

class Open_Watch {
public:
    explicit Open_Watch(const QString& path) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd_ >= 0)
            watch_ = ::inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN);
    }
    ~Open_Watch()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Open_Watch(const Open_Watch&) = delete;
    Open_Watch& operator=(const Open_Watch&) = delete;

    bool Valid() const { return fd_ >= 0 && watch_ >= 0; }

    // Opens since the watch began.
    int Opens()
    {
        alignas(inotify_event) char buf[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n <= 0)
                return opens_;
            for (ssize_t i = 0; i < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + i);
                if (e->mask & IN_OPEN)
                    ++opens_;
                i += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
    }

private:
    int fd_;
    int watch_ = -1;
    int opens_ = 0;
};

}  // namespace test_support
