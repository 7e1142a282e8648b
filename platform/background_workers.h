#pragma once
// Work done beside the GUI thread whose results come back to it: two pool
// threads (a short job never waits behind a long one, and the rest of the
// machine is left alone), the object results are queued to, and the flag
// that tells running jobs to give up. Each user keeps a set of its own.

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <memory>

struct Background_Workers {
    std::unique_ptr<QObject> Receiver;  // lives on the GUI thread; results are queued to it
    std::unique_ptr<QThreadPool> Pool;  // declared after Receiver: it waits for its jobs first
    std::shared_ptr<std::atomic_bool> Cancel;

    Background_Workers() = default;
    // Gone without a Stop (no aboutToQuit, a static at exit): running jobs are
    // told to give up first, so that the wait is for the job in hand, not the
    // whole of its work.
    ~Background_Workers() { Stop(); }
    Background_Workers(Background_Workers&&) noexcept = default;
    // Stops what this one runs, then takes the other's.
    Background_Workers& operator=(Background_Workers&& other) noexcept;
    Background_Workers(const Background_Workers&) = delete;
    Background_Workers& operator=(const Background_Workers&) = delete;

    bool Started() const { return Pool != nullptr; }
    void Start();
    // Running jobs are told to give up and waited for; results not yet taken
    // go with the receiver. Nothing runs afterwards.
    void Stop();
};
