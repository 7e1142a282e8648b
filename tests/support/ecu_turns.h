#pragma once
// An ECU that answers in turns, as one on a failing supply or a loose
// contact does: muted for a while (requests are recorded, none answered),
// then answering for a while, again and again, from the moment it is made
// (muted first) until it goes, when the fake answers on. The turns run on a
// thread of their own, so a busy GUI thread does not stretch them.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "support/fake_ecu.h"

namespace test_support {

class ECU_Turns {
public:
    ECU_Turns(Fake_ECU& fake, std::chrono::milliseconds muted, std::chrono::milliseconds answering)
        : fake_(fake)
    {
        fake_.Set_Silent(true);
        thread_ = std::thread([this, muted, answering] {
            std::unique_lock lock(mutex_);
            for (;;) {
                if (stop_.wait_for(lock, muted, [this] { return stopping_; }))
                    return;
                fake_.Set_Silent(false);
                answering_from_.push_back(std::chrono::steady_clock::now());
                if (stop_.wait_for(lock, answering, [this] { return stopping_; }))
                    return;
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

private:
    Fake_ECU& fake_;
    mutable std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::vector<std::chrono::steady_clock::time_point> answering_from_;
    std::thread thread_;
};

}  // namespace test_support
