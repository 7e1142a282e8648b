// Frames as the builders make them and the reply check judges them, without a
// port: the bytes, lengths and sums are the protocol.
#include <gtest/gtest.h>

#include <vector>

#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/reply_check.h"
#include "link/request_builders.h"
#include "link/request_codes.h"
#include "link/watchdog_messages.h"
#include "link_fixture.h"
#include "support/qt_wait.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the first Sending_Quantity bytes out of the global buffer. The copy matters where several
// frames are collected, since the next builder writes over the same buffer.
Bytes Built()
{
    return Bytes(Sending_Buf, Sending_Buf + Sending_Quantity);
}

// Takes the frame by value and appends the sum of the bytes it has so far. It uses the program's
// own Frame_Sum, so it cannot reveal an error in the sum itself; the probe test with its
// written-out sums does that.
Bytes With_Sum(Bytes frame)
{
    frame.push_back(Frame_Sum(frame.data(), int(frame.size())));
    return frame;
}

class Frame_Rules : public ::testing::Test {
protected:
    void SetUp() override { link_test::Reset_Link_State(); }
    void TearDown() override { link_test::Reset_Link_State(); }
};

TEST_F(Frame_Rules, ProbeAlternatesClassAndExpectedLength)
{
    // Sending_Buf starts with class 0: the first probe is a chain-family one.
    Send_Connect_Probe();
    // The sum is the plain addition of the bytes before it: 0x35 + 3 * 0x21 = 0x98, and for the
    // second probe 0x17 + 3 * 0x21 = 0x7A.
    EXPECT_EQ(Built(), (Bytes{0x35, '!', '!', '!', 0x98}));
    // The expected length has to change along with the class, 43 for 0x35 and 4 for 0x17, because
    // each family answers the probe with a frame of its own size.
    EXPECT_EQ(Receiv_Quantity, 43);
    Send_Connect_Probe();
    EXPECT_EQ(Built(), (Bytes{0x17, '!', '!', '!', 0x7A}));
    EXPECT_EQ(Receiv_Quantity, 4);
    Send_Connect_Probe();
    EXPECT_EQ(Sending_Buf[0], 0x35);
}

TEST_F(Frame_Rules, EveryShortRequestIsFiveBytesWithItsSum)
{
    // Whatever length the last block write left, and even with a command
    // pending (which used to skip the sum), a short request is whole.
    struct Case {
        const char* name;
        void (*build)();
        Bytes body;  // without the sum; class 0x17 from Sent_Buf
        // Length of the whole reply: the block plus three bytes for class, command and sum. Live
        // data with a block of 50 gives 53; a reply without a block is just 3.
        int answer;
    };
    // The five lengths differ from one another, so a builder that took the wrong one would expect
    // a wrong reply length.
    Block_Len_Data = 50;
    Block_Len_CFG = 120;
    Block_Len_CLB = 60;
    Block_Len_Cyl = 8;
    Block_Len_MAP = 32;
    // Send_Work_Mode steps on from the current mode, so the row for it expects 2 after this 1.
    Work_Mode = 1;
    const std::vector<Case> cases{
        {"live data", Request_Work_Data, {0x17, '#', '#', '#'}, 53},
        {"configuration", Request_CFG_Block, {0x17, '$', '$', '$'}, 123},
        {"calibration", Request_CLB_Block, {0x17, '%', '%', '%'}, 63},
        {"per cylinder", Request_Cyl_Block, {0x17, '+', '+', '+'}, 11},
        {"car name", Request_Car_Name, {0x17, ',', 8, 8}, 11},
        {"clear errors", Send_Clear_Errors, {0x17, '&', '&', '&'}, 3},
        {"gas map", Request_MAP_Gas, {0x17, '\'', '\'', '\''}, 35},
        {"map of the mode", Request_MAP_Block, {0x17, '(', '(', '('}, 35},
        {"clear petrol map", Clear_MAP_Petrol, {0x17, '*', '*', '*'}, 35},
        {"work mode petrol -> automatic", Send_Work_Mode, {0x17, 0x22, 0, 2}, 3},
        {"automatic mode", Send_Mode_Automat, {0x17, 0x22, 0, 2}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The builders take the class from here. The inputs are set again for every row, so no row
        // depends on what the one before left behind.
        Sent_Buf[0] = 0x17;
        Sending_Quantity = 77;
        Pending_Command = Cmd_Receive_CFG;
        c.build();
        EXPECT_EQ(Built(), With_Sum(c.body));
        EXPECT_EQ(Receiv_Quantity, c.answer);
        EXPECT_EQ(Sending_Ready, 1);
    }
}

TEST_F(Frame_Rules, AnswerLengthNeverPassesTheReceiveBuffer)
{
    Block_Len_Data = 255;
    Request_Work_Data();
    // 255 + 3 = 258 does not fit into a byte and would wrap to 2.
    EXPECT_EQ(Receiv_Quantity, 258);  // not wrapped to a byte
    EXPECT_LE(Receiv_Quantity, Receiv_Buf_Size);
    // Out-of-range lengths are clamped at both ends: too large gives the buffer size, and negative
    // counts as an empty block, leaving the three frame bytes.
    EXPECT_EQ(Block_Reply_Len(100000), Receiv_Buf_Size);
    EXPECT_EQ(Block_Reply_Len(-4), 3);
}

TEST_F(Frame_Rules, ModeCommands)
{
    Sent_Buf[0] = 0x35;
    struct Case {
        std::uint8_t mode;
        std::uint8_t next;
    };
    // The modes run in a ring, 1 to 2 to 4 and back to 1; 0, no mode yet, enters it at 1.
    for (const Case c : {Case{1, 2}, Case{2, 4}, Case{4, 1}, Case{0, 1}}) {
        Work_Mode = c.mode;
        Send_Work_Mode();
        EXPECT_EQ(Sending_Buf[3], c.next) << int(c.mode);
    }
    // Four cylinders, buttons 1 and 3 down.
    Configuration.Inject_Num = 4;
    // The pressed buttons go into the high half of the last byte and 4 into the low half: 0101
    // gives 0x50 + 4 = 0x54. With four cylinders the byte before stays 0.
    Send_Gas_Fors(0b0101);
    EXPECT_EQ(Built(), With_Sum({0x35, 0x22, 0x00, 0x54}));
    Configuration.Inject_Num = 8;
    // With eight cylinders the mask is split over two bytes: the upper four buttons, 1001, give
    // 0x94 in the first, and the lower four, 0000, give 0x04 in the second.
    Send_Gas_Fors(0b1001'0000);
    EXPECT_EQ(Built(), With_Sum({0x35, 0x22, 0x94, 0x04}));

    Map_Ctrl_Supported = false;
    Send_Mode_Petrol(true, true);
    EXPECT_EQ(Sending_Buf[3], 0x81);
    Map_Ctrl_Supported = true;
    Send_Mode_Petrol(false, true);
    EXPECT_EQ(Sending_Buf[3], 0x41);
    Map_Ctrl_Supported = false;
}

TEST_F(Frame_Rules, CarNameIsNineFramesEndingInFF)
{
    Sent_Buf[0] = 0x35;
    Configuration.Car_Num = QStringLiteral("AB");
    // The builder keeps its place in the name here between calls, so it has to start at 0 for the
    // first frame to carry the first letter.
    Car_Name_Pos = 0;
    std::vector<Bytes> frames;
    for (int i = 0; i < 9; ++i) {
        Write_Car_Name();
        frames.push_back(Built());
        EXPECT_EQ(Receiv_Quantity, 3);
    }
    for (int i = 0; i < 9; ++i) {
        // The name "AB" fills frames 1 and 2; frames 3 to 9 carry 0xFF. The frame number in the
        // third byte counts from 1, one ahead of the loop index.
        const std::uint8_t c = i == 0 ? 'A' : i == 1 ? 'B' : 0xFF;
        EXPECT_EQ(frames[i], With_Sum({0x35, '-', std::uint8_t(i + 1), c})) << i;
    }
    Configuration.Car_Num.clear();
}

TEST(Reply_Check, Verdicts)
{
    // A reply is compared with the first two bytes of this request, class and command.
    const Bytes sent{0x35, '#', '#', '#', 0x9E};
    const Bytes good = With_Sum({0x35, '#', 1, 2, 3});
    struct Case {
        const char* name;
        Bytes reply;
        int expected;
        bool trailing;
        Reply_Verdict verdict;
    };
    // Only the last byte is raised by one, so length and header still fit and the sum is the
    // single thing wrong.
    Bytes bad_sum = good;
    ++bad_sum.back();
    // The two rows with a wrong header have a correct length and sum, so nothing else can cause
    // their verdict. In the last two rows the length equals the expected one, yet they count as
    // Wrong_Length, because two bytes or none cannot hold class, command and sum.
    const std::vector<Case> cases{
        {"good", good, 6, false, Reply_Verdict::Good},
        {"short", Bytes(good.begin(), good.end() - 1), 6, false, Reply_Verdict::Wrong_Length},
        {"more bytes waiting", good, 6, true, Reply_Verdict::Wrong_Length},
        {"other class", With_Sum({0x17, '#', 1, 2, 3}), 6, false, Reply_Verdict::Wrong_Header},
        {"other command", With_Sum({0x35, '$', 1, 2, 3}), 6, false, Reply_Verdict::Wrong_Header},
        {"wrong sum", bad_sum, 6, false, Reply_Verdict::Wrong_Sum},
        {"no frame", Bytes{0x35, 0x35}, 2, false, Reply_Verdict::Wrong_Length},
        {"nothing expected", Bytes{}, 0, false, Reply_Verdict::Wrong_Length},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Check_Reply(c.reply.data(), int(c.reply.size()), c.expected, sent.data(), c.trailing), c.verdict)
            << c.name;
}

TEST(Reply_Check, An_Answer_Is_Found_Behind_A_Remainder_Or_Noise)
{
    const Bytes sent{0x35, '#', '#', '#', 0x9E};
    struct Case {
        const char* name;
        Bytes bytes;
        int from;
        // Index where the answer begins, or the number of bytes when there is none: three bytes
        // without a match give 3, and a search from 5 in two bytes gives 2.
        int start;
    };
    // A start needs the class directly followed by the command: in 0x35 '$' 0x35 0x35 '#' the
    // first two candidates fail and index 3 is taken. A class as the very last byte counts as
    // well, since its command may still be on the way.
    const std::vector<Case> cases{
        {"at the front", {0x35, '#', 1, 2}, 0, 0},
        {"looked for behind the front", {0x35, '#', 1, 0x35, '#', 9}, 1, 3},
        {"behind noise", {0x00, 0x17, '#', 0x35, '#', 7}, 0, 3},
        {"class without its command", {0x35, '$', 0x35, 0x35, '#'}, 0, 3},
        {"class as the last byte", {0x11, 0x22, 0x35}, 1, 2},
        {"none", {0x11, '#', 0x22}, 0, 3},
        {"nothing", {}, 0, 0},
        {"from past the end", {0x35, '#'}, 5, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Answer_Start(c.bytes.data(), int(c.bytes.size()), c.from, sent.data()), c.start) << c.name;
}

TEST(Watchdog_Messages, NamesTheTransferByFamilyAndCommand)
{
    // The same command can mean different transfers in the two families: '%' names the calibration
    // for 0x35 and the configuration for 0x17. An empty key stands for no message.
    struct Case {
        std::uint8_t cls;
        std::uint8_t cmd;
        const char* key;
    };
    // Several rows mark the edges of command ranges. For 0x35, '_' still belongs to the
    // configuration, '`' has no message, 'a' and 'u' belong to the calibration, and 'v' has none
    // again.
    const std::vector<Case> cases{
        {0x35, '%', "Error_CLB_Receiv"},   {0x17, '%', "Error_CFG_Receiv"},
        {0x35, 0x22, "Error_CFG_Transmitt"}, {0x35, 'A', "Error_CFG_Transmitt"},
        {0x35, '_', "Error_CFG_Transmitt"}, {0x35, '`', ""},
        {0x35, 'a', "Error_CLB_Transmitt"}, {0x35, 'u', "Error_CLB_Transmitt"},
        {0x35, 'v', ""},                    {0x35, '$', "Error_CFG_Receiv"},
        {0x17, ',', "Error_CFG_Receiv"},    {0x17, '1', "Error_Data_Transmitt"},
        {0x17, '4', "Error_Data_Transmitt"}, {0x17, 'A', ""},
        {0x17, '8', "Error_Data_Transmitt"}, {0x17, '9', "Error_CFG_Receiv"},
        {0x17, 0x22, "Error_CFG_Transmitt"}, {0x35, '#', ""},
        {0x35, '!', ""},                    {0xF1, 0x83, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Watchdog_Message_Key(c.cls, c.cmd), QString::fromLatin1(c.key)) << int(c.cls) << " " << c.cmd;
}

}  // namespace
