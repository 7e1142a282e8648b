// Settings to POSIX terms: terminal flags, time limits, driver counters.
#include <gtest/gtest.h>

#include "platform/com_port_line.h"

namespace {

// A terminal as a shell leaves it: line editing, echo, CR/LF translation.
termios Cooked()
{
    // Each value is the opposite of what the tests expect from a plan, so a flag or field that
    // Make_Line_Plan merely carries over shows up as a failure. CS7 with PARENB stands against
    // 8N1, VMIN 0 with VTIME 5 against 1 and 0, and B38400 against B9600.
    termios t{};
    t.c_iflag = ICRNL | IXON | BRKINT | IMAXBEL;
    t.c_oflag = OPOST | ONLCR;
    t.c_lflag = ICANON | ECHO | ECHOE | ECHOK | ISIG | IEXTEN;
    t.c_cflag = CS7 | PARENB | HUPCL;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 5;
    cfsetispeed(&t, B38400);
    cfsetospeed(&t, B38400);
    return t;
}

TEST(Com_Port_Line_Plan, The_Program_Line_Is_Raw_8N1_At_9600)
{
    const Port_Line_Plan plan = Make_Line_Plan(Cooked(), Port_Line_Settings{});
    const termios& t = plan.Tio;
    // CSIZE is a mask of several bits, not a flag: the whole field has to be compared, since a
    // size can share bits with another.
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_iflag & (ICRNL | IXON | IXOFF | INPCK | BRKINT), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    // With ICANON off, VMIN 1 and VTIME 0 make a blocking read wait for at least one byte, with no
    // timer of the terminal's own. Time limits are worked out apart from termios, in Read_Limits.
    EXPECT_EQ(t.c_cc[VMIN], 1);
    EXPECT_EQ(t.c_cc[VTIME], 0);
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));
    EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B9600));
    EXPECT_EQ(plan.Custom_Rate, 0);
    EXPECT_FALSE(plan.Dtr_On);  // dtrDisable, rtsDisable: both lines low
    EXPECT_FALSE(plan.Rts_On);
}

TEST(Com_Port_Line_Plan, Frame_And_Handshake)
{
    using enum TParityBits;
    struct Case {
        TDataBits data;
        TParityBits parity;
        TStopBits stop;
        tcflag_t size;
        tcflag_t parity_flags;
        bool cstopb;
    };
    // Termios has no flag for one and a half stop bits, so that case shares CSTOPB with two. Mark
    // and space are both PARENB with CMSPAR; PARODD tells them apart. The first row also proves
    // clearing: Cooked comes with CS7 and PARENB, and neither may remain.
    const Case cases[] = {
        {TDataBits::dbFive, prNone, TStopBits::sbOne5StopBits, CS5, 0, true},
        {TDataBits::dbSix, prOdd, TStopBits::sbOneStopBit, CS6, PARENB | PARODD, false},
        {TDataBits::dbSeven, prEven, TStopBits::sbTwoStopBits, CS7, PARENB, true},
        {TDataBits::dbEight, prMark, TStopBits::sbOneStopBit, CS8, PARENB | PARODD | CMSPAR, false},
        {TDataBits::dbEight, prSpace, TStopBits::sbOneStopBit, CS8, PARENB | CMSPAR, false},
    };
    for (const Case& c : cases) {
        Port_Line_Settings s;
        s.DataBits = c.data;
        s.Parity = c.parity;
        s.StopBits = c.stop;
        const termios t = Make_Line_Plan(Cooked(), s).Tio;
        EXPECT_EQ(t.c_cflag & CSIZE, c.size) << int(c.data);
        EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), c.parity_flags) << int(c.parity);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.cstopb) << int(c.stop);
    }

    Port_Line_Settings hw;
    hw.OutCTSFlow = true;
    hw.ControlRTS = TRTSFlowControl::rtsHandshake;
    EXPECT_NE(Make_Line_Plan(Cooked(), hw).Tio.c_cflag & CRTSCTS, 0u);

    Port_Line_Settings sw;
    sw.XonXoffIn = sw.XonXoffOut = true;
    // Not the usual 0x11 and 0x13, so a plan that ignored the settings and put in the customary
    // characters would fail.
    sw.XonChar = 0x21;
    sw.XoffChar = 0x22;
    sw.Parity = prEven;
    sw.Parity_Check = true;
    sw.ControlDTR = TDTRFlowControl::dtrEnable;
    const Port_Line_Plan p = Make_Line_Plan(Cooked(), sw);
    EXPECT_EQ(p.Tio.c_iflag & (IXON | IXOFF | INPCK), static_cast<tcflag_t>(IXON | IXOFF | INPCK));
    EXPECT_EQ(p.Tio.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(p.Tio.c_cc[VSTART], 0x21);
    EXPECT_EQ(p.Tio.c_cc[VSTOP], 0x22);
    EXPECT_TRUE(p.Dtr_On);
    EXPECT_FALSE(p.Rts_On);
}

TEST(Com_Port_Line_Plan, Rates_Without_A_Termios_Constant_Go_Custom)
{
    struct Case {
        TBaudRate rate;
        int custom_setting;
        speed_t speed;
        int custom_rate;
    };
    // B38400 beside a nonzero Custom_Rate only holds the place of a rate termios cannot name; the
    // real rate is in Custom_Rate. Cooked already runs at B38400, so the speed alone would prove
    // little in those rows. A custom setting that has a constant, such as 19200, takes the
    // constant and leaves Custom_Rate at 0.
    const Case cases[] = {
        {TBaudRate::br110, 0, B110, 0},
        {TBaudRate::br115200, 0, B115200, 0},
        {TBaudRate::br14400, 0, B38400, 14400},
        {TBaudRate::br56000, 0, B38400, 56000},
        {TBaudRate::br256000, 0, B38400, 256000},
        {TBaudRate::brCustom, 19200, B19200, 0},
        {TBaudRate::brCustom, 12345, B38400, 12345},
        {TBaudRate::brCustom, 0, B9600, 0},  // no usable rate: the program's own
    };
    for (const Case& c : cases) {
        Port_Line_Settings s;
        s.BaudRate = c.rate;
        s.CustomBaudRate = c.custom_setting;
        const Port_Line_Plan p = Make_Line_Plan(Cooked(), s);
        EXPECT_EQ(cfgetospeed(&p.Tio), c.speed) << int(c.rate) << " " << c.custom_setting;
        EXPECT_EQ(p.Custom_Rate, c.custom_rate) << int(c.rate) << " " << c.custom_setting;
    }
}

TEST(Com_Port_Time_Limits, Reads_Follow_The_Windows_Rules_With_A_Cap)
{
    struct Case {
        Port_Timeout_Values t;
        int count;
        bool at_once;
        bool until_first;
        int total;
        int interval;
    };
    // The values are read interval, read multiplier, read constant, then the two for writes. A
    // total is multiplier times count plus constant: 10 * 20 + 50 = 250. Without totals the cap
    // steps in, lengthened by the line time at 11 bits a byte: 5 bytes at 9600 baud take 5.73 ms,
    // so 6, and 512 take 586.7, so 587. An expected interval of -1 means no limit between bytes.
    const Case cases[] = {
        // the program's: 2000 ms between bytes, no totals; capped
        {{2000, 0, 0, 100, 1000}, 5, false, false, 2000 + Read_Total_Cap_Ms + 6, 2000},
        {{-1, 0, 0, 100, 1000}, 5, true, false, 0, -1},
        {{-1, -1, 500, 100, 1000}, 5, false, true, 500, -1},
        {{100, 10, 50, 100, 1000}, 20, false, false, 250, 100},
        {{0, 0, 700, 100, 1000}, 20, false, false, 700, -1},
        // nothing set at all would wait for ever; capped by the line time of 512 bytes
        {{0, 0, 0, 100, 1000}, 512, false, false, Read_Total_Cap_Ms + 587, -1},
    };
    for (const Case& c : cases) {
        const Port_Read_Limits l = Read_Limits(c.t, c.count, 9600);
        EXPECT_EQ(l.At_Once, c.at_once) << c.t.ReadInterval << "/" << c.t.ReadTotalConstant;
        EXPECT_EQ(l.Until_First, c.until_first) << c.t.ReadInterval << "/" << c.t.ReadTotalConstant;
        // A read that returns at once has no use for limits, so the 0 and -1 in its row are not
        // compared.
        if (!c.at_once) {
            EXPECT_EQ(l.Total_Ms, c.total) << c.t.ReadInterval << "/" << c.t.ReadTotalConstant;
            EXPECT_EQ(l.Interval_Ms, c.interval) << c.t.ReadInterval << "/" << c.t.ReadTotalConstant;
        }
    }
}

TEST(Com_Port_Time_Limits, Writes)
{
    // 100 ms for each of 5 bytes plus 1000; the read interval of -1 has no part in it.
    EXPECT_EQ(Write_Limit_Ms({-1, 0, 0, 100, 1000}, 5, 9600), 1500);
    EXPECT_EQ(Write_Limit_Ms({-1, 0, 0, 0, 250}, 5, 9600), 250);
    EXPECT_EQ(Write_Limit_Ms({-1, 0, 0, 0, 0}, 5, 9600), Write_Total_Cap_Ms + 6);
    EXPECT_EQ(Transfer_Ms(0, 9600), 0);
    EXPECT_EQ(Transfer_Ms(1, 9600), 2);  // 1.15 ms rounded up
    // 100 bytes of 11 bits at 115200 baud take 9.55 ms, rounded up.
    EXPECT_EQ(Transfer_Ms(100, 115200), 10);
}

TEST(Com_Port_Counters, Changes_Become_Errors_And_Events)
{
    // Ones rather than zeros: a counter that is nonzero but unchanged must report nothing, so only
    // the difference may count.
    const Port_Line_Counts before{1, 1, 1, 1, 1, 1, 1, 1, 1};
    struct Case {
        Port_Line_Counts after;
        bool parity_check;
        TComErrors errors;
        TComEvents events;
    };
    using enum TComError;
    using enum TComEvent;
    // An unchecked parity error still raises evError, because Line_Events_Between is not told
    // about the check; only the error set depends on it. A break raises evBreak without evError.
    const Case cases[] = {
        {before, true, {}, {}},
        {{1, 1, 1, 1, 2, 1, 1, 1, 1}, false, {ceFrame}, {evError}},
        {{1, 1, 1, 1, 1, 1, 2, 1, 1}, false, {}, {evError}},  // parity not checked
        {{1, 1, 1, 1, 1, 1, 2, 1, 1}, true, {ceRxParity}, {evError}},
        {{1, 1, 1, 1, 1, 2, 1, 1, 2}, false, {ceOverrun, ceRxOver}, {evError}},
        {{1, 1, 1, 1, 1, 1, 1, 2, 1}, false, {ceBreak}, {evBreak}},
        {{2, 2, 2, 2, 1, 1, 1, 1, 1}, false, {}, {evCTS, evDSR, evRing, evRLSD}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Line_Errors_Between(before, c.after, c.parity_check), c.errors) << c.errors.Bits();
        EXPECT_EQ(Line_Events_Between(before, c.after), c.events) << c.events.Bits();
    }
}

}  // namespace
