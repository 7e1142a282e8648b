/*
 * Turns raw POSIX calls on a serial line into results the port component can use. Opening checks
 * the path, opens it, confirms a terminal and takes the lock, in that order, and each failing step
 * leaves no descriptor open. The other calls work on the descriptor that opening returned, and
 * nothing is kept between calls. The two status queries separate a request the device does not
 * have from a real failure by the errno.
 */
#include "platform/com_port_device.h"

#include <cerrno>

#include <QFile>

#include "platform/com_port_error.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

int Device_Open(const QString& path, Port_Open_Error& kind, int& error_number)
{
    const QByteArray name = QFile::encodeName(path);
    // Derives both outputs from one errno and yields -1, so that kind and error_number cannot
    // disagree on a failing exit.
    const auto fail = [&](int err) {
        error_number = err;
        kind = Open_Error_Kind(err);
        return -1;
    };

    // Opening some devices has side effects (a tape rewinds), so a path that
    // is not even a character device is refused without opening it.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return fail(errno);
    if (!S_ISCHR(st.st_mode))
        return fail(ENOTTY);

    // O_NONBLOCK also keeps open() from waiting for a carrier signal on a line that has none.
    const int fd = ::open(name.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    if (!::isatty(fd)) {
        ::close(fd);
        return fail(ENOTTY);
    }
    // Two programs (or two port objects) must never share one line: their
    // requests and replies would interleave.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved before close(), which may overwrite it. A lock held elsewhere becomes
        // EBUSY, so the caller sees a busy port.
        const int err = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return fail(err);
    }
    ::ioctl(fd, TIOCEXCL);
    kind = Port_Open_Error::None;
    error_number = 0;
    return fd;
}

void Device_Close(int fd)
{
    // A failed open returns -1, which may be passed here without effect.
    if (fd < 0)
        return;
    // Exclusive mode outlives our descriptor while anyone else holds the tty.
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);
}

bool Ioctl_Refused(int error_number)
{
    return error_number == ENOTTY || error_number == EINVAL || error_number == ENOSYS
           || error_number == EOPNOTSUPP;
}

void Device_Set_Modem_Lines(int fd, bool dtr_on, bool rts_on)
{
    // TIOCMBIS and TIOCMBIC change just the bits in the mask, so each line switches without
    // touching the other.
    int dtr = TIOCM_DTR;
    int rts = TIOCM_RTS;
    ::ioctl(fd, dtr_on ? TIOCMBIS : TIOCMBIC, &dtr);
    ::ioctl(fd, rts_on ? TIOCMBIS : TIOCMBIC, &rts);
}

Device_Result Device_Line_Counts(int fd, Port_Line_Counts& counts, int& error_number)
{
    serial_icounter_struct ic{};
    if (::ioctl(fd, TIOCGICOUNT, &ic) != 0) {
        error_number = errno;
        return Ioctl_Refused(error_number) ? Device_Result::Refused : Device_Result::Failed;
    }
    // Reached after a successful query, so a failed one leaves the caller's earlier counts as they
    // were.
    counts.cts = ic.cts;
    counts.dsr = ic.dsr;
    counts.rng = ic.rng;
    counts.dcd = ic.dcd;
    counts.frame = ic.frame;
    counts.overrun = ic.overrun;
    counts.parity = ic.parity;
    counts.brk = ic.brk;
    counts.buf_overrun = ic.buf_overrun;
    return Device_Result::Ok;
}

Device_Result Device_Signals(int fd, TComSignals& lines, int& error_number)
{
    int bits = 0;
    // Cleared before the query, unlike the counts above: after a failure the caller holds an empty
    // set, not old signals.
    lines = {};
    if (::ioctl(fd, TIOCMGET, &bits) != 0) {
        error_number = errno;
        return Ioctl_Refused(error_number) ? Device_Result::Refused : Device_Result::Failed;
    }
    if (bits & TIOCM_CTS)
        lines.Include(TComSignal::csCTS);
    if (bits & TIOCM_DSR)
        lines.Include(TComSignal::csDSR);
    if (bits & TIOCM_RNG)
        lines.Include(TComSignal::csRing);
    if (bits & TIOCM_CAR)
        lines.Include(TComSignal::csRLSD);
    return Device_Result::Ok;
}

int Device_Output_Count(int fd)
{
    int n = 0;
    // 0 is a real answer, an empty queue, so failure needs a negative value.
    return ::ioctl(fd, TIOCOUTQ, &n) == 0 ? n : -1;
}
