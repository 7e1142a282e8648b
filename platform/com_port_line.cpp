/*
 * Computes terminal settings, time limits and line events from plain values, holding no state and
 * touching no device. Line_Rate is the common base: it sets the speed in Make_Line_Plan and the
 * character time, and the port passes it on to the read and write limits. Those limits fall back
 * on Transfer_Ms when the time-outs give no total. The counter comparisons are separate and work
 * on two readings supplied by the caller, who has to keep the earlier one.
 */
#include "platform/com_port_line.h"

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

namespace {

// Indexed by the numeric value of TBaudRate, in the same order as the baud texts in
// com_port_text.cpp. Slot 0 is the custom rate, which has no number here; Line_Rate takes that
// from CustomBaudRate.
constexpr std::array<int, 16> Baud_Values = {
    0, 110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000,
};

// 14400, 56000, 128000 and 256000 can be chosen as a TBaudRate but are missing here, so they take
// the custom-rate path in Make_Line_Plan.
constexpr std::array<std::pair<int, speed_t>, 24> Speeds = {{
    {50, B50}, {75, B75}, {110, B110}, {134, B134}, {150, B150}, {200, B200},
    {300, B300}, {600, B600}, {1200, B1200}, {1800, B1800}, {2400, B2400}, {4800, B4800},
    {9600, B9600}, {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
    {230400, B230400}, {460800, B460800}, {500000, B500000}, {576000, B576000},
    {921600, B921600}, {1000000, B1000000}, {2000000, B2000000},
}};

// The all-ones value of Windows' time-out record.
constexpr std::uint32_t All_Ones = 0xFFFFFFFFu;

// Callers add and multiply in 64 bits and narrow only here, so a huge time-out becomes INT_MAX
// instead of a negative wait.
int Clamp_Ms(std::uint64_t ms)
{
    return static_cast<int>(std::min<std::uint64_t>(ms, INT_MAX));
}

}  // namespace

int Baud_Rate_Value(TBaudRate rate)
{
    const auto i = static_cast<std::size_t>(rate);
    return i < Baud_Values.size() ? Baud_Values[i] : 0;
}

int Data_Bits_Value(TDataBits bits)
{
    return 5 + static_cast<int>(bits);
}

int Line_Rate(const Port_Line_Settings& s)
{
    const int rate = s.BaudRate == TBaudRate::brCustom ? s.CustomBaudRate : Baud_Rate_Value(s.BaudRate);
    // The result is always positive, which Char_Time_Ns relies on when it divides by it.
    return rate > 0 ? rate : 9600;
}

std::int64_t Char_Time_Ns(const Port_Line_Settings& s)
{
    // In half bits, for the one and a half stop bits.
    const int data = Data_Bits_Value(s.DataBits);
    const int parity = s.Parity == TParityBits::prNone ? 0 : 1;
    const int stop = s.StopBits == TStopBits::sbOneStopBit ? 2 : s.StopBits == TStopBits::sbOne5StopBits ? 3 : 4;
    // 8 data bits, no parity and one stop bit give 2 * 9 + 2 = 20 half bits; at 9600 that is 20e9
    // / 19200 = 1041666 ns, rounded down.
    const std::int64_t half_bits = 2 * (1 + data + parity) + stop;
    return half_bits * 1'000'000'000 / (2 * std::int64_t{Line_Rate(s)});
}

speed_t Standard_Speed(int rate)
{
    for (const auto& [value, speed] : Speeds)
        if (value == rate)
            return speed;
    // To termios B0 means hang up, so a caller must replace it before setting a speed, as
    // Make_Line_Plan does.
    return B0;
}

Port_Line_Plan Make_Line_Plan(const termios& current, const Port_Line_Settings& s)
{
    Port_Line_Plan plan;
    termios& tio = plan.Tio;
    tio = current;

    tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON
                                          | IXOFF | IXANY | INPCK | IGNPAR | IMAXBEL);
    tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
    // The old frame bits must go before new ones are OR-ed in: CS7 on top of a leftover CS8 would
    // still be CS8.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    // CLOCAL: a modem line dropping must not hang up the port under us.
    tio.c_cflag |= CLOCAL | CREAD;

    // Indexed without a check, so DataBits must be one of the four enumerators, in order from five
    // to eight bits.
    static constexpr std::array<tcflag_t, 4> Sizes = {CS5, CS6, CS7, CS8};
    tio.c_cflag |= Sizes[static_cast<std::size_t>(s.DataBits)];

    switch (s.Parity) {
    case TParityBits::prNone:
        break;
    case TParityBits::prOdd:
        tio.c_cflag |= PARENB | PARODD;
        break;
    case TParityBits::prEven:
        tio.c_cflag |= PARENB;
        break;
    case TParityBits::prMark:
        // CMSPAR makes the parity bit constant: with PARODD it is always 1 (mark), without it
        // always 0 (space).
        tio.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case TParityBits::prSpace:
        tio.c_cflag |= PARENB | CMSPAR;
        break;
    }
    // With IGNPAR and PARMRK cleared above, a byte that fails the check is read as a zero byte,
    // not dropped or marked.
    if (s.Parity_Check && s.Parity != TParityBits::prNone)
        tio.c_iflag |= INPCK;

    // With 5 data bits the UART makes CSTOPB one and a half stop bits.
    if (s.StopBits != TStopBits::sbOneStopBit)
        tio.c_cflag |= CSTOPB;

    // CRTSCTS covers both directions at once, so either setting alone turns on both CTS and RTS
    // handshake.
    if (s.OutCTSFlow || s.ControlRTS == TRTSFlowControl::rtsHandshake)
        tio.c_cflag |= CRTSCTS;
    if (s.XonXoffOut)
        tio.c_iflag |= IXON;
    if (s.XonXoffIn)
        tio.c_iflag |= IXOFF;
    tio.c_cc[VSTART] = s.XonChar;
    tio.c_cc[VSTOP] = s.XoffChar;
    // With VMIN 1 a non-blocking read on an idle line fails with EAGAIN instead of returning 0,
    // which would look like end of file.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;

    const int rate = Line_Rate(s);
    speed_t speed = Standard_Speed(rate);
    if (speed == B0) {
        plan.Custom_Rate = rate;
        speed = B38400;  // placeholder until the custom rate is set
    }
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);

    // Handshake counts as on here too; only the disable setting leaves the line low.
    plan.Dtr_On = s.ControlDTR != TDTRFlowControl::dtrDisable;
    plan.Rts_On = s.ControlRTS != TRTSFlowControl::rtsDisable;
    return plan;
}

int Transfer_Ms(int count, int rate)
{
    if (count <= 0)
        return 0;
    if (rate <= 0)
        rate = 9600;
    // Adding rate - 1 before dividing rounds up: 10 bytes at 9600 are 110000 / 9600 = 11.5, so 12
    // ms. In 32 bits the product would overflow from about 200000 bytes on.
    const std::uint64_t bits = static_cast<std::uint64_t>(count) * 11u * 1000u;
    return Clamp_Ms((bits + static_cast<std::uint64_t>(rate) - 1) / static_cast<std::uint64_t>(rate));
}

Port_Read_Limits Read_Limits(const Port_Timeout_Values& t, int count, int rate)
{
    // The port keeps these as int, where -1 stands for Windows' all-ones value; the cast makes the
    // two compare equal.
    const auto interval = static_cast<std::uint32_t>(t.ReadInterval);
    const auto multiplier = static_cast<std::uint32_t>(t.ReadTotalMultiplier);
    const auto constant = static_cast<std::uint32_t>(t.ReadTotalConstant);

    Port_Read_Limits limits;
    if (interval == All_Ones && multiplier == 0 && constant == 0) {
        limits.At_Once = true;
        return limits;
    }
    // Count plays no part in this case: the constant alone limits the wait for the first byte.
    if (interval == All_Ones && multiplier == All_Ones && constant != 0 && constant != All_Ones) {
        limits.Until_First = true;
        limits.Total_Ms = Clamp_Ms(constant);
        return limits;
    }
    // An interval of 0 means no gap limit, and all-ones outside the two special cases above is
    // treated the same; both leave Interval_Ms at -1.
    if (interval != 0 && interval != All_Ones)
        limits.Interval_Ms = Clamp_Ms(interval);
    const std::uint64_t total = static_cast<std::uint64_t>(multiplier) * static_cast<std::uint64_t>(std::max(count, 0))
                                + constant;
    // With no total, interval 50 and 100 bytes at 9600, the read may take 50 + 3000 + 115 = 3165
    // ms.
    if (total != 0)
        limits.Total_Ms = Clamp_Ms(total);
    else
        limits.Total_Ms = Clamp_Ms(static_cast<std::uint64_t>(std::max(limits.Interval_Ms, 0)) + Read_Total_Cap_Ms
                                   + static_cast<std::uint64_t>(Transfer_Ms(count, rate)));
    return limits;
}

int Write_Limit_Ms(const Port_Timeout_Values& t, int count, int rate)
{
    const auto multiplier = static_cast<std::uint32_t>(t.WriteTotalMultiplier);
    const auto constant = static_cast<std::uint32_t>(t.WriteTotalConstant);
    const std::uint64_t total = static_cast<std::uint64_t>(multiplier) * static_cast<std::uint64_t>(std::max(count, 0))
                                + constant;
    // The default time-outs give 10 bytes 100 * 10 + 1000 = 2000 ms. With both at 0, the same
    // write at 9600 gets 12 + 3000 = 3012 ms.
    if (total != 0)
        return Clamp_Ms(total);
    return Clamp_Ms(static_cast<std::uint64_t>(Transfer_Ms(count, rate)) + Write_Total_Cap_Ms);
}

TComErrors Line_Errors_Between(const Port_Line_Counts& before, const Port_Line_Counts& after, bool parity_check)
{
    TComErrors errors;
    // Testing for a difference, not an increase, still works when a driver counter wraps. Several
    // errors of one kind between two readings give one flag.
    if (after.frame != before.frame)
        errors.Include(TComError::ceFrame);
    if (parity_check && after.parity != before.parity)
        errors.Include(TComError::ceRxParity);
    if (after.overrun != before.overrun)
        errors.Include(TComError::ceOverrun);
    if (after.brk != before.brk)
        errors.Include(TComError::ceBreak);
    if (after.buf_overrun != before.buf_overrun)
        errors.Include(TComError::ceRxOver);
    return errors;
}

TComEvents Line_Events_Between(const Port_Line_Counts& before, const Port_Line_Counts& after)
{
    TComEvents events;
    if (after.cts != before.cts)
        events.Include(TComEvent::evCTS);
    if (after.dsr != before.dsr)
        events.Include(TComEvent::evDSR);
    if (after.rng != before.rng)
        events.Include(TComEvent::evRing);
    if (after.dcd != before.dcd)
        events.Include(TComEvent::evRLSD);
    if (after.brk != before.brk)
        events.Include(TComEvent::evBreak);
    // Parity errors count here whatever the parity check setting, unlike in Line_Errors_Between. A
    // break has its own event and does not raise evError.
    if (after.frame != before.frame || after.overrun != before.overrun || after.parity != before.parity
        || after.buf_overrun != before.buf_overrun)
        events.Include(TComEvent::evError);
    return events;
}
