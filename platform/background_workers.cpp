#include "platform/background_workers.h"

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
    if (Cancel)
        Cancel->store(true);
    if (Pool)
        Pool->waitForDone();
    Pool.reset();
    Receiver.reset();
    Cancel.reset();
}
