/*
 * Starts, stops and moves a set of pool, result receiver and cancel flag, with Stop run before a
 * set is replaced.
 */
#include "platform/background_workers.h"

#include <utility>

Background_Workers& Background_Workers::operator=(Background_Workers&& other) noexcept
{
    if (this != &other) {
        Stop();
        Receiver = std::move(other.Receiver);
        Pool = std::move(other.Pool);
        Cancel = std::move(other.Cancel);
    }
    return *this;
}

void Background_Workers::Start()
{
    Stop();
    Receiver = std::make_unique<QObject>();
    Pool = std::make_unique<QThreadPool>();
    Pool->setMaxThreadCount(2);
    Cancel = std::make_shared<std::atomic_bool>(false);
}

void Background_Workers::Stop()
{
    // A set that was never started has null members, so Stop does nothing then and can be
    // repeated.
    if (Cancel)
        Cancel->store(true);
    if (Pool)
        Pool->waitForDone();
    Pool.reset();
    Receiver.reset();
    Cancel.reset();
}
