#pragma once
// The program's end of the fake ECU's line with plain POSIX calls, for tests
// of the fakes that must not lean on the program's port component.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/fake_ecu.h"

namespace test_support {

class Line {
public:
    using Clock = std::chrono::steady_clock;

    explicit Line(const std::string& path)
        : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)), error_(errno)
    {
    }
    ~Line()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    int Fd() const { return fd_; }
    int Open_Error() const { return error_; }

    void Write(const Bytes& bytes) const
    {
        ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Reads until n bytes came or timeout_ms passed; when_last gets the time
    // the last of them was read.
    Bytes Read(std::size_t n, int timeout_ms = 2000, Clock::time_point* when_last = nullptr) const
    {
        Bytes got;
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
        while (got.size() < n) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                break;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0 || !(p.revents & POLLIN))
                break;
            std::uint8_t buf[256];
            const auto k = ::read(fd_, buf, std::min(sizeof buf, n - got.size()));
            if (k <= 0)
                break;
            got.insert(got.end(), buf, buf + k);
            if (when_last)
                *when_last = Clock::now();
        }
        return got;
    }

    // Everything that arrives within ms.
    Bytes Drain(int ms) const { return Read(4096, ms); }

private:
    int fd_;
    int error_;
};

}  // namespace test_support
