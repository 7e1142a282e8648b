/*
 * Turns a signal into a Qt event through a socket pair: the handler writes a byte to wake_fds[1],
 * and the notifier on wake_fds[0] runs the stored callback outside signal context. The handler
 * sets signals_seen and the notifier clears it. Installing starts with a removal, so a repeated
 * call replaces the callback.
 */
#include "platform/exit_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int wake_fds[2] = {-1, -1};
volatile std::sig_atomic_t signals_seen = 0;
std::unique_ptr<QSocketNotifier> notifier;
std::function<void()> on_exit_signal;

void Close_Fds()
{
    for (int& fd : wake_fds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

}  // namespace

void Exit_Signal_Handler(int signal_number)
{
    // With SIGTERM (15) still unserved, another SIGTERM exits with 128 + 15 = 143.
    if (signals_seen != 0)
        _exit(128 + signal_number);
    signals_seen = 1;
    // write() may change errno, which the interrupted code may be about to read.
    const int saved_errno = errno;
    const char byte = 1;
    if (wake_fds[1] >= 0) {
        const ssize_t written = ::write(wake_fds[1], &byte, 1);
        (void)written;  // a full pipe already holds a wake-up
    }
    errno = saved_errno;
}

bool Exit_Signals_Install(std::function<void()> on_signal)
{
    Exit_Signals_Remove();
    std::signal(SIGPIPE, SIG_IGN);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, wake_fds) != 0)
        return false;
    on_exit_signal = std::move(on_signal);
    notifier = std::make_unique<QSocketNotifier>(wake_fds[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [] {
        char buffer[16];
        // The socket is non-blocking, so an empty one ends the loop instead of hanging it.
        while (::read(wake_fds[0], buffer, sizeof buffer) > 0) {
        }
        // Served: the next signal is one more close (a close that waits for a
        // run takes it as a hurry), not the end at once.
        signals_seen = 0;
        if (on_exit_signal)
            on_exit_signal();
    });
    struct sigaction action {};
    action.sa_handler = Exit_Signal_Handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &action, nullptr) != 0 || ::sigaction(SIGINT, &action, nullptr) != 0) {
        Exit_Signals_Remove();
        return false;
    }
    return true;
}

void Exit_Signals_Remove()
{
    // The default handlers come back first, so a later signal cannot write to a closed descriptor.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    // The notifier must go before the descriptor it watches is closed.
    notifier.reset();
    Close_Fds();
    on_exit_signal = nullptr;
    signals_seen = 0;
}
