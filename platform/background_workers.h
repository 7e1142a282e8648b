#pragma once
// Work done beside the GUI thread whose results come back to it: two pool
// threads (a short job never waits behind a long one, and the rest of the
// machine is left alone), the object results are queued to, and the flag
// that tells running jobs to give up.

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <memory>

struct Background_Workers {
    std::unique_ptr<QObject> Receiver;  // lives on the GUI thread; results are queued to it
    std::unique_ptr<QThreadPool> Pool;  // declared after Receiver: it waits for its jobs first
    std::shared_ptr<std::atomic_bool> Cancel;

    bool Started() const { return Pool != nullptr; }
    void Start();
    // Running jobs are told to give up and waited for; results not yet taken
    // go with the receiver. Nothing runs afterwards.
    void Stop();
};
