// Text forms of port settings, EComPort messages and open-failure reasons.
#include <cerrno>

#include <gtest/gtest.h>

#include "platform/com_port_error.h"
#include "platform/com_port_text.h"

namespace {

// Every value of a kind survives text and back; texts are read in any case.
template <typename E>
void Expect_Round_Trip(int count)
{
    // The list index doubles as the enum's ordinal, so this works only for enums numbered from 0
    // without gaps. A value added to an enum also needs its new count in the calls below.
    const QStringList texts = Port_Setting_Texts<E>();
    // Ends the helper on a wrong size, before the loop could index past the end of a shorter list.
    ASSERT_EQ(texts.size(), count);
    for (int i = 0; i < count; ++i) {
        const auto value = static_cast<E>(i);
        EXPECT_EQ(Port_Setting_Text(value), texts[i]);
        EXPECT_EQ(Port_Setting_Value<E>(texts[i]), value) << texts[i].toStdString();
        EXPECT_EQ(Port_Setting_Value<E>(texts[i].toUpper()), value) << texts[i].toStdString();
    }
}

TEST(Com_Port_Text, Every_Value_Round_Trips_In_Ordinal_Order)
{
    Expect_Round_Trip<TBaudRate>(16);
    Expect_Round_Trip<TStopBits>(3);
    Expect_Round_Trip<TDataBits>(4);
    Expect_Round_Trip<TParityBits>(5);
    Expect_Round_Trip<TFlowControl>(4);
    Expect_Round_Trip<TDTRFlowControl>(3);
    Expect_Round_Trip<TRTSFlowControl>(4);
    // A round trip would also pass with two texts swapped, so a few texts are tied to their named
    // values here.
    EXPECT_EQ(Port_Setting_Texts<TBaudRate>().first(), "Custom");
    EXPECT_EQ(Port_Setting_Text(TBaudRate::br9600), "9600");
    EXPECT_EQ(Port_Setting_Text(TStopBits::sbOne5StopBits), "1.5");
    EXPECT_EQ(Port_Setting_Text(TFlowControl::fcNone), "None");
}

TEST(Com_Port_Text, Unknown_Texts_Give_The_Fallback_Of_Their_Kind)
{
    EXPECT_EQ(Port_Setting_Value<TBaudRate>("abc"), TBaudRate::br9600);
    EXPECT_EQ(Port_Setting_Value<TBaudRate>(""), TBaudRate::br9600);
    EXPECT_EQ(Port_Setting_Value<TStopBits>("3"), TStopBits::sbOneStopBit);
    EXPECT_EQ(Port_Setting_Value<TDataBits>("9"), TDataBits::dbEight);
    // The trailing space is not trimmed, so "Odd " counts as unknown and gives prNone.
    EXPECT_EQ(Port_Setting_Value<TParityBits>("Odd "), TParityBits::prNone);
    // The fallback is fcCustom and not the port's default fcNone. Writing fcCustom through the
    // shorthand leaves the single flow fields as they are, as the settings tests check.
    EXPECT_EQ(Port_Setting_Value<TFlowControl>("RTS/CTS"), TFlowControl::fcCustom);
    EXPECT_EQ(Port_Setting_Value<TDTRFlowControl>("On"), TDTRFlowControl::dtrDisable);
    EXPECT_EQ(Port_Setting_Value<TRTSFlowControl>("On"), TRTSFlowControl::rtsDisable);
}

TEST(Com_Port_Text, Yes_No)
{
    struct Case {
        const char* text;
        bool value;
    };
    // Only the whole word "yes", in upper or lower case, reads as true; the short form "Y" and the
    // digit "1" do not.
    for (const Case& c : {Case{"Yes", true}, Case{"YES", true}, Case{"yes", true}, Case{"No", false},
                          Case{"Y", false}, Case{"1", false}, Case{"", false}})
        EXPECT_EQ(Port_Setting_Value<bool>(c.text), c.value) << c.text;
    EXPECT_EQ(Port_Setting_Text(true), "Yes");
    EXPECT_EQ(Port_Setting_Text(false), "No");
}

TEST(Com_Port_Text, Characters)
{
    struct Case {
        unsigned char code;
        const char* text;
    };
    // Codes 33, 65 and 127 are written as the character itself, while 0, 17, 32 and 200 become #
    // and the decimal code. A space is thus stored visibly as "#32".
    for (const Case& c : {Case{65, "A"}, Case{33, "!"}, Case{127, "\x7f"}, Case{32, "#32"}, Case{0, "#0"},
                          Case{17, "#17"}, Case{200, "#200"}})
        EXPECT_EQ(Port_Setting_Text(c.code), QString::fromLatin1(c.text)) << int(c.code);

    struct Read_Case {
        const char* text;
        unsigned char code;
    };
    // After a #, a decimal number is read as the code, so "#65" gives 'A', and "#A" has no number
    // and gives 0. A lone # stands for itself. Without a leading #, the first character counts and
    // the rest is ignored, so "xyz" gives 'x'.
    for (const Read_Case& c : {Read_Case{"", 0}, Read_Case{"#65", 'A'}, Read_Case{"#A", 0}, Read_Case{"#", '#'},
                               Read_Case{"xyz", 'x'}, Read_Case{"#200", 200}, Read_Case{"#0", 0}})
        EXPECT_EQ(Port_Setting_Value<unsigned char>(c.text), c.code) << c.text;
}

TEST(Com_Port_Error_Texts, Messages_Carry_The_System_Code_Only_When_There_Is_One)
{
    EXPECT_EQ(EComPort(ComPort_Msg_Set_State, 5).Message(), "SetCommState function failed (win error code: 5)");
    EXPECT_EQ(EComPort(ComPort_Msg_Registry, 2).Message(), "Registry error (win error code: 2)");
    // Built without a system code: WinCode then reads -1 and the message carries no bracketed
    // suffix.
    const EComPort no_code(ComPort_Msg_Set_While_Open);
    EXPECT_EQ(no_code.Message(), "Cannot set property while connected");
    EXPECT_EQ(no_code.Code(), 14);
    EXPECT_EQ(no_code.WinCode(), -1);
    EXPECT_STREQ(no_code.what(), "Cannot set property while connected");

    EXPECT_EQ(EComPort_Text(1), "Unable to open com port");
    EXPECT_EQ(EComPort_Text(10), "ClearCommError function failed");
    EXPECT_EQ(EComPort_Text(22), "A component is linked to OnRxBuf event");
    // Pins both ends of the code range: 1 to 23 have a text, while 0 and 24 give an empty string
    // instead of failing.
    for (int code = 1; code <= 23; ++code)
        EXPECT_FALSE(EComPort_Text(code).isEmpty()) << code;
    EXPECT_TRUE(EComPort_Text(0).isEmpty());
    EXPECT_TRUE(EComPort_Text(24).isEmpty());
}

TEST(Com_Port_Error_Texts, Open_Failures_Are_Classified_For_The_User)
{
    struct Case {
        int error_number;
        Port_Open_Error kind;
    };
    // Several error numbers share one kind, since the user needs the same advice for them; EIO
    // stands for those without a kind of their own and gives Other.
    for (const Case& c : {Case{ENOENT, Port_Open_Error::Missing}, Case{ENODEV, Port_Open_Error::Missing},
                          Case{ENXIO, Port_Open_Error::Missing}, Case{EACCES, Port_Open_Error::No_Permission},
                          Case{EPERM, Port_Open_Error::No_Permission}, Case{EBUSY, Port_Open_Error::Busy},
                          Case{ENOTTY, Port_Open_Error::Not_A_Terminal}, Case{EIO, Port_Open_Error::Other}})
        EXPECT_EQ(Open_Error_Kind(c.error_number), c.kind) << c.error_number;

    // Only the part the user needs is checked, the group name or the device path, so the rest of
    // the wording can change freely.
    EXPECT_TRUE(Open_Error_Text(Port_Open_Error::No_Permission, "/dev/ttyUSB0", EACCES).contains("dialout"));
    EXPECT_TRUE(Open_Error_Text(Port_Open_Error::Busy, "/dev/ttyUSB0", EBUSY).contains("/dev/ttyUSB0"));
    EXPECT_TRUE(Open_Error_Text(Port_Open_Error::Other, "/dev/ttyS0", EIO).contains("/dev/ttyS0"));
}

}  // namespace
