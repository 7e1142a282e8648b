// The script family's block writes as they stand in Sending_Buf: the triples
// of a list, a code the family does not send, the temperature refusal, the
// frame lengths, the announce, car-name and flag-word frames.
#include "frame/language.h"

#include "frame/view_steps.h"
#include "link/block_frames.h"
#include "link/live_status.h"
#include "link/param_encoders.h"
#include "link/status_messages.h"
#include "record/ecu_image.h"
#include "param_test_fixture.h"
#include "config/acb_adjust.h"
#include "support/adjust_view_recorder.h"

namespace {

using param_test::Param_Test;
using Bytes = std::vector<std::uint8_t>;

// Every test starts from the same globals, and the base set-up runs before anything here is
// written. Version 450 selects the 63-code configuration list, which the lengths expected below
// rely on.
struct Frame_Test : Param_Test {
    void SetUp() override
    {
        Param_Test::SetUp();
        // A configuration block is refused without this file, so it must exist before any test
        // calls Send_CFG_Param_Block.
        Write_Table();
        ECU_Version = 450;
        Configuration.Inject_Period = 1000;
        Configuration.Supp_CollPress = 100;
    }
    // Copies only the bytes that Sending_Quantity counts, so leftovers of a longer earlier frame
    // stay out of the comparison.
    static Bytes Sent_Frame() { return Bytes(Sending_Buf, Sending_Buf + Sending_Quantity); }
    // The sum is the frame's last byte and covers everything before it, the class byte included.
    // Sending_Quantity must be at least 1 here.
    static bool Sum_Is_Right()
    {
        return Sending_Buf[Sending_Quantity - 1] == Frame_Sum(Sending_Buf, Sending_Quantity - 1);
    }
};

TEST_F(Frame_Test, Configuration_Block_Carries_A_Triple_Per_List_Code)
{
    Prepare_CFG_Block();
    ASSERT_EQ(Param_Count, 63);
    ASSERT_EQ(Send_CFG_Param_Block(), Param_Send::Sent);
    EXPECT_EQ(Sending_Quantity, Block_Quantity);
    // Class byte, block code, 63 triples and the sum: 2 + 3 * 63 + 1 = 192.
    EXPECT_EQ(Sending_Quantity, 192);
    EXPECT_EQ(Receiv_Quantity, 3);
    EXPECT_EQ(Sending_Buf[0], Class_Script);
    EXPECT_EQ(Sending_Buf[1], '2');
    EXPECT_TRUE(Sum_Is_Right());
    // The expected triples come from the same encoders the block uses, so this loop proves order
    // and placement, not the encoded values themselves.
    const Temperature_Table table = param_test::Falling_Table();
    Encode_Inputs in;
    in.Temperature_Table = &table;
    for (int k = 0; k < Param_Count; ++k) {
        Param_Triple t;
        ASSERT_EQ(Param_Encode(*Param_Encoder_For(Param_List[k], Class_Script), in, t), Encode_Status::OK);
        // Triple k fills bytes 2 + 3k to 4 + 3k. The last, k = 62, ends at byte 190, just before
        // the sum at 191.
        EXPECT_EQ(Bytes(Sending_Buf + 2 + 3 * k, Sending_Buf + 5 + 3 * k), (Bytes{t.Code, t.B2, t.B3})) << k;
    }
}

TEST_F(Frame_Test, A_Code_The_Family_Does_Not_Send_Repeats_The_Triple_Before)
{
    // 'K' changed: 'L', 'M', ']' and '^' are chain-family codes.
    Configuration.Inject_Accelerator = 10;  // 100 of the period 1000
    Configuration.Car_ID = 0x0102;
    // The list is K, L, M, ], ^ and _. It is set by hand, not by a Prepare call, so the announced
    // length has to be worked out here too.
    Set_Param_List(Change_Param_Codes('K', {}));
    Block_Quantity = static_cast<std::uint8_t>(Block_Frame_Len(Param_Count));
    ASSERT_EQ(Send_CFG_Param_Block(), Param_Send::Sent);
    const Bytes k{'K', 0x00, 0x64};
    Bytes expected{Class_Script, '2'};
    // One triple for 'K' itself and four repeats for the codes not sent. With the identifier that
    // makes six triples, 2 + 18 + 1 = 21 bytes, so the length still agrees with the list.
    for (int i = 0; i < 5; ++i)
        expected.insert(expected.end(), k.begin(), k.end());
    expected.insert(expected.end(), {'_', 0x01, 0x02});
    expected.push_back(Frame_Sum(expected.data(), int(expected.size())));
    EXPECT_EQ(Sent_Frame(), expected);
    EXPECT_EQ(Sending_Quantity, 21);
}

TEST_F(Frame_Test, Identifier_Of_Old_Firmware_Keeps_The_Block_Length)
{
    // Below 2.20 '_' has no frame: the triple before it (here the announce's) stands in.
    ECU_Version = 219;
    // Three codes take 3 * 3 + 3 = 12 bytes. The announce carries this number, which is why 12
    // turns up again inside the first triple.
    Block_Quantity = 12;
    Send_Block_Announce();
    Set_Param_List({'_', 'C', 'J'});
    ASSERT_EQ(Send_CFG_Param_Block(), Param_Send::Sent);
    EXPECT_EQ(Sending_Quantity, 12);
    EXPECT_EQ(Bytes(Sending_Buf + 2, Sending_Buf + 5), (Bytes{'1', '1', 12}));
    EXPECT_EQ(Sending_Buf[5], 'C');
    EXPECT_EQ(Sending_Buf[8], 'J');
}

TEST_F(Frame_Test, No_Block_Without_The_Temperature_Table)
{
    QFile::remove(Table_File_Name);
    Prepare_CFG_Block();
    // Cleared after the prepare step, so the check below speaks for the refused send alone. The
    // quantity of 5 is likewise a marker that a refusal must leave in place.
    CFG_Unsaved = false;
    Sending_Quantity = 5;
    // The whole buffer is compared, not just the current frame, to show that the refusal comes
    // before the first byte is written.
    const Bytes before(Sending_Buf, Sending_Buf + sizeof Sending_Buf);
    EXPECT_EQ(Send_CFG_Param_Block(), Param_Send::No_Temperature_Table);
    EXPECT_EQ(Bytes(Sending_Buf, Sending_Buf + sizeof Sending_Buf), before);
    EXPECT_EQ(Sending_Quantity, 5);
    EXPECT_EQ(Sending_Ready, 0);
    EXPECT_FALSE(CFG_Unsaved);
    // The calibration has no temperatures.
    Prepare_CLB_Block();
    EXPECT_EQ(Send_CLB_Param_Block(), Param_Send::Sent);
}

TEST_F(Frame_Test, A_List_Longer_Than_A_Frame_Is_Refused)
{
    // 90 triples would need 273 bytes, while the largest block that passes is 255 bytes: 84
    // triples, 3 * 84 + 3.
    Set_Param_List(Bytes(90, 'H'));
    const Bytes before(Sending_Buf, Sending_Buf + sizeof Sending_Buf);
    EXPECT_EQ(Send_CFG_Param_Block(), Param_Send::Block_Too_Long);
    EXPECT_EQ(Bytes(Sending_Buf, Sending_Buf + sizeof Sending_Buf), before);
    Set_Param_List(Bytes(Block_Triples_Max, 'H'));
    EXPECT_EQ(Send_CFG_Param_Block(), Param_Send::Sent);
    EXPECT_EQ(Sending_Quantity, 255);
    EXPECT_TRUE(Sum_Is_Right());
}

TEST_F(Frame_Test, Calibration_Block_Takes_Slopes_From_The_Points)
{
    CLB_Last_Point = 5;
    CLB_Petrol_Point = {1000, 2000, 3000, 4000, 5000, 6000, 0, 0, 0};
    CLB_Gas_Point = {1000, 2500, 4000, 5500, 7000, 8500, 0, 0, 0};
    // Slopes of 1.0 are planted to be replaced. The gas points rise by 1500 for every 1000 of
    // petrol, so a block still built from the old slopes would fail the check on point 1.
    CLB_Slope.fill(1.0);
    Prepare_CLB_Block();
    ASSERT_EQ(Send_CLB_Param_Block(), Param_Send::Sent);
    EXPECT_EQ(Sending_Buf[1], '3');
    EXPECT_EQ(Sending_Quantity, 60);
    // Point 1's slope 1.5 as 192.
    EXPECT_EQ(Bytes(Sending_Buf + 11, Sending_Buf + 14), (Bytes{'d', 0x00, 0xC0}));
}

TEST_F(Frame_Test, Factor_Block_Collects_Or_Sends_The_Factors_Held)
{
    Configuration.Inject_Num = 6;
    // The adjustment page shows the factors read; the user changes cylinder 1's.
    test_support::Adjust_View_Recorder page;
    Inject_Factor = {120, 121, 122, 123, 124, 125};
    // The page must be filled before the user's change, or showing the factors would overwrite
    // position 1. The block then takes 100 from the page as 128, while cylinder 2 keeps the 121
    // that was read.
    ADJ_Show_Factors();
    page.position[1] = 100;
    Prepare_Cyl_Block();
    ASSERT_EQ(Send_Cyl_Param_Block(), Param_Send::Sent);
    EXPECT_EQ(Sending_Buf[1], '4');
    EXPECT_EQ(Bytes(Sending_Buf + 2, Sending_Buf + 11), (Bytes{'s', 128, 121, 't', 122, 123, 'u', 124, 125}));
    // Without the adjustment page: the factors as read, never 100 % for all.
    Set_Current_Profile(Program_Profile::Installer());
    Inject_Factor = {0x83, 0x77, 0x8C, 0x7D, 0x85, 0x75};
    ASSERT_EQ(Send_Cyl_Param_Block(), Param_Send::Sent);
    EXPECT_EQ(Bytes(Sending_Buf + 2, Sending_Buf + 11), (Bytes{'s', 0x83, 0x77, 't', 0x8C, 0x7D, 'u', 0x85, 0x75}));
}

// A pair whose factors a run does not know of this ECU stays out of the
// block, and the ECU's image takes only the pairs the block carried: never
// the record's factors of a cylinder the car lacks.
TEST_F(Frame_Test, Factor_Block_Leaves_Out_A_Pair_And_Holds_Only_Those_It_Carried)
{
    Set_Current_Profile(Program_Profile::Installer());
    Configuration.Inject_Num = 4;
    Inject_Factor = {0x83, 0x77, 0x8C, 0x7D, 0x85, 0x75};
    // With the image emptied first, any factor known afterwards can only have come from the block
    // sent here.
    ECU_Image_Forget();
    // Bit 0 stands for the first pair, code 's'. Four cylinders would give 's', 't' and '_', so
    // only 't' and '_' remain, and the image learns factors 3 and 4.
    Inject_Factor_Pairs_Left_Out = 0x01;
    Prepare_Cyl_Block();
    ASSERT_EQ(Send_Cyl_Param_Block(), Param_Send::Sent);
    EXPECT_EQ(Bytes(Sending_Buf + 2, Sending_Buf + 6), (Bytes{'t', 0x8C, 0x7D, '_'}));
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_EQ(ECU_Held().Factor_Known[k], k == 2 || k == 3) << "factor " << k + 1;
    Inject_Factor_Pairs_Left_Out = 0;
    Prepare_Cyl_Block();
    ASSERT_EQ(Send_Cyl_Param_Block(), Param_Send::Sent);
    // With the mask cleared both pairs go out. Factors 5 and 6 hold values in Inject_Factor, yet
    // stay unknown in the image because a four-cylinder list has no 'u'.
    EXPECT_EQ(Bytes(Sending_Buf + 2, Sending_Buf + 9), (Bytes{'s', 0x83, 0x77, 't', 0x8C, 0x7D, '_'}));
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_EQ(ECU_Held().Factor_Known[k], k < 4) << "factor " << k + 1;
}

TEST_F(Frame_Test, Fixed_Frames_Are_Five_Bytes_After_A_Block)
{
    struct Case {
        const char* What;
        void (*Send)();
        Bytes Head;
    };
    // Two-byte values go high byte first: 0x0102 is sent as 0x01, 0x02. An RPM of 3000 is expected
    // as 0x2710, so the frame carries a converted value and not the setting itself.
    const Case cases[] = {
        {"announce", [] { Block_Quantity = 87, Send_Block_Announce(); }, {Class_Script, '1', '1', 87}},
        {"flag word", [] { Command_Flags = 0x0102, Send_Command_Flags(); }, {Class_Script, '5', 0x01, 0x02}},
        {"parameter", [] { Configuration.PG_RPM = 3000, Send_PG_RPM(); }, {Class_Script, 'C', 0x27, 0x10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Each case starts from a full block of 192 bytes, so a short frame that failed to set its
        // own length would show. Preparing again also restores the Block_Quantity that the
        // announce case overwrites.
        Prepare_CFG_Block();
        ASSERT_EQ(Send_CFG_Param_Block(), Param_Send::Sent);
        ASSERT_EQ(Sending_Quantity, 192);
        Receiv_Quantity = 99;
        c.Send();
        EXPECT_EQ(Sending_Quantity, 5);
        EXPECT_EQ(Receiv_Quantity, 3);
        EXPECT_EQ(Bytes(Sending_Buf, Sending_Buf + 4), c.Head);
        EXPECT_TRUE(Sum_Is_Right());
    }
}

TEST_F(Frame_Test, Announce_Shows_The_Transmission_Message)
{
    // The queue counts from 1 and outlives a test, so it is emptied first. The loop ends only
    // because each deletion lowers Count.
    while (Msg_Queue.Count > 0)
        Delete_Status_Message(Msg_Queue.Texts[1]);
    Block_Quantity = 21;
    Send_Block_Announce();
    ASSERT_EQ(Msg_Queue.Count, 1);
    EXPECT_EQ(Msg_Queue.Texts[1], Lang_Text(QStringLiteral("Error_Transmission")));
    EXPECT_EQ(Msg_Queue.Colors[1], 0xFFFF00u);
    Delete_Status_Message(Msg_Queue.Texts[1]);
}

TEST_F(Frame_Test, Flag_Word_Clears_Data_Saved)
{
    ECU_Data_Saved = true;
    Command_Flags = 1;
    Send_Command_Flags();
    EXPECT_FALSE(ECU_Data_Saved);
    EXPECT_EQ(Sending_Buf[3], 0x01);
}

TEST_F(Frame_Test, Car_Name_Frame)
{
    struct Case {
        QString Name;
        // Inside Case this member hides the Bytes alias; outside the struct the alias still means
        // the vector.
        std::array<std::uint8_t, 8> Bytes;
    };
    // Names are cut at eight characters and padded with 0xFF, so an empty name is all padding. The
    // last literal is split because the hex escape would otherwise swallow the digit 1.
    const Case cases[] = {
        {QStringLiteral("AB123"), {'A', 'B', '1', '2', '3', 0xFF, 0xFF, 0xFF}},
        {QString(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {QStringLiteral("ABCDEFGHIJ"), {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}},
        {QString::fromUtf8("\xD0\x90" "1"), {0xC0, '1', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},  // Cyrillic A in 1251
    };
    for (const Case& c : cases)
        EXPECT_EQ(Car_Name_Bytes(c.Name), c.Bytes) << c.Name.toStdString();

    Configuration.Car_Num = QStringLiteral("AB123");
    // A leftover block length, which the name frame must replace with its own: 2 + 8 + 1 = 11.
    Sending_Quantity = 192;
    Send_Car_Name_Block();
    EXPECT_EQ(Sending_Quantity, 11);
    EXPECT_EQ(Receiv_Quantity, 3);
    EXPECT_EQ(Sent_Frame(), (Bytes{Class_Script, '-', 'A', 'B', '1', '2', '3', 0xFF, 0xFF, 0xFF,
                                   Frame_Sum(Sending_Buf, 10)}));
}

}  // namespace
