// Setting groups and the rules of storing and applying settings, without a device.
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/com_port.h"

namespace {

// Checks how the port's setting groups store and compare values, and when a change reaches the
// port's apply steps; no test here opens a port. Flow_Fields and Put set the four fields from
// which the flow control shorthand is worked out, so the tables can test both directions: fields
// to shorthand, and shorthand back to fields. Counting_Port overrides the two apply steps, counts
// each call and passes it on to TComPort. The settings tests read those counters to tell a write
// that was applied from one that was only stored or held back by an open update.
struct Flow_Fields {
    TRTSFlowControl rts;
    bool cts;
    bool xon_in;
    bool xon_out;
};

// Goes through the single setters, because Set_FlowControl cannot produce mixed combinations such
// as a handshake without CTS.
void Put(TComFlowControl& f, const Flow_Fields& v)
{
    f.Set_ControlRTS(v.rts);
    f.Set_OutCTSFlow(v.cts);
    f.Set_XonXoffIn(v.xon_in);
    f.Set_XonXoffOut(v.xon_out);
}

TEST(Com_Port_Flow_Control, Shorthand_Is_Read_From_The_Fields)
{
    using enum TRTSFlowControl;
    using enum TFlowControl;
    struct Case {
        Flow_Fields fields;
        TFlowControl expected;
    };
    // Three exact combinations of the four fields have a name; the other rows differ from one of
    // them in a field or two and must read as fcCustom.
    const Case cases[] = {
        {{rtsHandshake, true, false, false}, fcHardware},
        {{rtsDisable, false, true, true}, fcSoftware},
        {{rtsDisable, false, false, false}, fcNone},
        {{rtsHandshake, false, false, false}, fcCustom},  // handshake without CTS
        {{rtsHandshake, true, true, false}, fcCustom},    // hardware plus XON/XOFF
        {{rtsDisable, false, true, false}, fcCustom},     // only one XON/XOFF switch
        {{rtsEnable, false, false, false}, fcCustom},
        {{rtsDisable, true, false, false}, fcCustom},
    };
    for (const Case& c : cases) {
        TComFlowControl f;
        Put(f, c.fields);
        EXPECT_EQ(f.FlowControl(), c.expected) << int(c.fields.rts) << c.fields.cts << c.fields.xon_in << c.fields.xon_out;
    }
}

TEST(Com_Port_Flow_Control, Writing_The_Shorthand_Resets_Only_Its_Own_Fields)
{
    using enum TRTSFlowControl;
    using enum TFlowControl;
    struct Case {
        TFlowControl written;
        Flow_Fields expected;
    };
    // The start matches no named combination and differs from each named row below in at least two
    // fields, so a write that did nothing would fail there. Writing fcCustom must leave it
    // untouched.
    const Flow_Fields start{rtsEnable, true, true, false};
    const Case cases[] = {
        {fcHardware, {rtsHandshake, true, false, false}},
        {fcSoftware, {rtsDisable, false, true, true}},
        {fcNone, {rtsDisable, false, false, false}},
        {fcCustom, start},
    };
    for (const Case& c : cases) {
        TComFlowControl f;
        Put(f, start);
        // DSR flow and DTR control are set before the shorthand is written, so a write that also
        // reset them would show in the last two checks of the loop.
        f.Set_OutDSRFlow(true);
        f.Set_ControlDTR(TDTRFlowControl::dtrEnable);
        f.Set_FlowControl(c.written);
        EXPECT_EQ(f.ControlRTS(), c.expected.rts) << int(c.written);
        EXPECT_EQ(f.OutCTSFlow(), c.expected.cts) << int(c.written);
        EXPECT_EQ(f.XonXoffIn(), c.expected.xon_in) << int(c.written);
        EXPECT_EQ(f.XonXoffOut(), c.expected.xon_out) << int(c.written);
        EXPECT_TRUE(f.OutDSRFlow());
        EXPECT_EQ(f.ControlDTR(), TDTRFlowControl::dtrEnable);
    }
    // DSR flow is no part of the shorthand: fcNone reads back as fcNone.
    TComFlowControl f;
    f.Set_OutDSRFlow(true);
    f.Set_FlowControl(fcNone);
    EXPECT_TRUE(f.OutDSRFlow());
    EXPECT_EQ(f.FlowControl(), fcNone);
}

TEST(Com_Port_Buffer, Positive_Odd_Sizes_Are_Stored_One_Less)
{
    struct Case {
        int written;
        int stored;
    };
    // Only positive odd sizes lose one: 1025 becomes 1024 and 1 becomes 0, while -3 is negative
    // and stays -3.
    for (const Case& c : {Case{1025, 1024}, Case{1024, 1024}, Case{7, 6}, Case{1, 0}, Case{0, 0}, Case{-3, -3},
                          Case{-4, -4}}) {
        TComBuffer b;
        b.Set_InputSize(c.written);
        b.Set_OutputSize(c.written);
        EXPECT_EQ(b.InputSize(), c.stored) << c.written;
        EXPECT_EQ(b.OutputSize(), c.stored) << c.written;
    }
}

TEST(Com_Port_Groups, Defaults)
{
    TComPort port;
    EXPECT_EQ(port.Port(), "COM1");
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(port.BaudRate(), TBaudRate::br9600);
    EXPECT_EQ(port.DataBits(), TDataBits::dbEight);
    EXPECT_EQ(port.StopBits(), TStopBits::sbOneStopBit);
    EXPECT_EQ(port.Parity().Bits(), TParityBits::prNone);
    EXPECT_EQ(port.FlowControl().FlowControl(), TFlowControl::fcNone);
    EXPECT_EQ(port.FlowControl().XonChar(), 17);
    EXPECT_EQ(port.FlowControl().XoffChar(), 19);
    EXPECT_EQ(port.Timeouts().ReadInterval(), -1);
    EXPECT_EQ(port.Timeouts().WriteTotalMultiplier(), 100);
    EXPECT_EQ(port.Timeouts().WriteTotalConstant(), 1000);
    EXPECT_EQ(port.Buffer().InputSize(), 1024);
    EXPECT_EQ(port.Events(), All_Com_Events());
    EXPECT_EQ(port.SyncMethod(), TSyncMethod::smThreadSync);
    // A group points back to the port that holds it. The Counting_Port tests show the effect: a
    // setter called on a group raises the counter of its port.
    EXPECT_EQ(port.Parity().ComPort(), &port);
    EXPECT_EQ(port.Buffer().ComPort(), &port);
}

TEST(Com_Port_Groups, Assign_Copies_The_Same_Class_And_Refuses_Another)
{
    // This group stands alone and belongs to no port, so its values are set without applying
    // anything to one.
    TComFlowControl source;
    source.Set_FlowControl(TFlowControl::fcSoftware);
    source.Set_XonChar(0x11 + 1);
    source.Set_OutDSRFlow(true);
    TComPort port;
    port.FlowControl().Assign(source);
    EXPECT_EQ(port.FlowControl().FlowControl(), TFlowControl::fcSoftware);
    EXPECT_EQ(port.FlowControl().XonChar(), 0x12);
    EXPECT_TRUE(port.FlowControl().OutDSRFlow());
    EXPECT_EQ(port.FlowControl().ComPort(), &port);  // the back-pointer is the port's own

    TComTimeouts timeouts;
    timeouts.Set_ReadInterval(2000);
    port.Timeouts().Assign(timeouts);
    EXPECT_EQ(port.Timeouts().ReadInterval(), 2000);

    // Assign accepts a group of another class at compile time, so a mismatch can only show at run
    // time, as std::invalid_argument.
    EXPECT_THROW(port.Parity().Assign(timeouts), std::invalid_argument);
    EXPECT_THROW(port.Buffer().Assign(source), std::invalid_argument);
}

// Counts what reaches the apply steps.
class Counting_Port : public TComPort {
public:
    int line = 0;
    int settings = 0;

protected:
    // Counts before passing the call on, so a call is recorded even if the base step were to
    // throw.
    void Port_Apply_Line() override
    {
        ++line;
        TComPort::Port_Apply_Line();
    }
    void Port_Apply_Settings() override
    {
        ++settings;
        TComPort::Port_Apply_Settings();
    }
};

TEST(Com_Port_Settings, A_Value_It_Already_Has_Applies_Nothing)
{
    Counting_Port port;
    // These four writes repeat the values a new port starts with, so the line counter has to stay
    // at 0.
    port.Set_BaudRate(TBaudRate::br9600);
    port.Set_DataBits(TDataBits::dbEight);
    port.Parity().Set_Bits(TParityBits::prNone);
    port.FlowControl().Set_OutCTSFlow(false);
    EXPECT_EQ(port.line, 0);

    port.Set_BaudRate(TBaudRate::br19200);
    port.Parity().Set_Bits(TParityBits::prEven);
    // Two real changes outside an update give two applies, one for each setter; they are not
    // gathered into one.
    EXPECT_EQ(port.line, 2);
    EXPECT_EQ(port.BaudRate(), TBaudRate::br19200);
    // The shorthand re-applies even when nothing changes.
    port.FlowControl().Set_FlowControl(TFlowControl::fcNone);
    EXPECT_EQ(port.line, 3);
}

TEST(Com_Port_Settings, Only_The_Outermost_End_Update_Applies)
{
    Counting_Port port;
    // An unmatched end must not push the nesting depth below zero. At -1, the two begins would
    // raise it to 1 and the inner end would already bring it to 0 and apply too early.
    port.Port_End_Update();  // without a begin: nothing
    EXPECT_EQ(port.settings, 0);
    port.Port_Begin_Update();
    port.Port_Begin_Update();
    port.Port_End_Update();
    EXPECT_EQ(port.settings, 0);
    // The begins made the depth 2 and the first end left 1; this one reaches 0 and applies once.
    // The extra end after it must not apply again.
    port.Port_End_Update();
    EXPECT_EQ(port.settings, 1);
    port.Port_End_Update();
    EXPECT_EQ(port.settings, 1);
}

TEST(Com_Port_Settings, Sync_Method_Changes_While_Closed)
{
    TComPort port;
    // smNone differs from the default smThreadSync, so reading it back proves that the write was
    // stored.
    port.Set_SyncMethod(TSyncMethod::smNone);
    EXPECT_EQ(port.SyncMethod(), TSyncMethod::smNone);
}

}  // namespace
