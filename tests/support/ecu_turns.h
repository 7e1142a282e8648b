#pragma once
// An ECU that answers in turns, as one on a failing supply or a loose
// contact does: muted for a while (requests are recorded, none answered),
// then answering for a while, again and again, from the moment it is made
// (muted first) until it goes, when the fake answers on. The turns run on a
// thread of their own, so a busy GUI thread does not stretch them. An
// answering turn lasts its time and, with requests given, until that many
// requests came in it: on a loaded machine the program writes fewer in the
// same time, and a turn in time alone would give it less of the ECU than the
// turn stands for.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "support/fake_ecu.h"

namespace test_support {

// Requests an answering turn of a second takes on an unloaded machine: a
// reconnection, its reads and a close's petrol and give-back fit in it.
inline constexpr std::size_t Answering_Turn_Requests = 100;

class ECU_Turns {
public:
    ECU_Turns(Fake_ECU& fake, std::chrono::milliseconds muted, std::chrono::milliseconds answering,
              std::size_t requests = 0)
        : fake_(fake)
    {
        fake_.Set_Silent(true);
        thread_ = std::thread([this, muted, answering, requests] {
            std::unique_lock lock(mutex_);
            for (;;) {
                if (stop_.wait_for(lock, muted, [this] { return stopping_; }))
                    return;
                from_ = fake_.Received_Count();
                const std::size_t from = *from_;
                fake_.Set_Silent(false);
                answering_from_.push_back(std::chrono::steady_clock::now());
                if (stop_.wait_for(lock, answering, [this] { return stopping_; }))
                    return;
                while (fake_.Received_Count() < from + requests)
                    if (stop_.wait_for(lock, std::chrono::milliseconds(10), [this] { return stopping_; }))
                        return;
                requests_in_.push_back(fake_.Received_Count() - from);
                from_.reset();
                fake_.Set_Silent(true);
            }
        });
    }
    ~ECU_Turns()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stop_.notify_all();
        thread_.join();
        fake_.Set_Silent(false);
    }
    ECU_Turns(const ECU_Turns&) = delete;
    ECU_Turns& operator=(const ECU_Turns&) = delete;

    // When each answering turn began.
    std::vector<std::chrono::steady_clock::time_point> Answering_From() const
    {
        std::lock_guard lock(mutex_);
        return answering_from_;
    }

    // The requests that came in each answering turn, the one under way too.
    std::vector<std::size_t> Requests_In() const
    {
        std::lock_guard lock(mutex_);
        std::vector<std::size_t> in = requests_in_;
        if (from_)
            in.push_back(fake_.Received_Count() - *from_);
        return in;
    }

private:
    Fake_ECU& fake_;
    mutable std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::vector<std::chrono::steady_clock::time_point> answering_from_;
    std::vector<std::size_t> requests_in_;
    std::optional<std::size_t> from_;  // where the answering turn under way began
    std::thread thread_;
};

}  // namespace test_support
