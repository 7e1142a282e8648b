// Rates without a termios constant go through termios2 (BOTHER). The kernel's
// termios2 header cannot share a file with <termios.h>, hence a file of its own.
#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <cerrno>
#include <sys/ioctl.h>

bool Device_Set_Custom_Rate(int fd, int rate, int& error_number);

bool Device_Set_Custom_Rate(int fd, int rate, int& error_number)
{
    struct termios2 tio {};
    if (::ioctl(fd, TCGETS2, &tio) != 0) {
        error_number = errno;
        return false;
    }
    tio.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
    tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    tio.c_ispeed = static_cast<speed_t>(rate);
    tio.c_ospeed = static_cast<speed_t>(rate);
    if (::ioctl(fd, TCSETS2, &tio) != 0) {
        error_number = errno;
        return false;
    }
    return true;
}
