// The injection factors on a window of the shared pages, through the real
// port and link, against a fake ECU of either family: the factor write
// (request 15) takes the up-downs' factors to the ECU and the same up-downs
// give the same frames again; factors read from the ECU go back as the same
// bytes; the car file holds the factor keys.
#include <gtest/gtest.h>

#include <QFile>

#include <vector>

#include "config/acb_adjust.h"
#include "config/config_file.h"
#include "record/configuration_record.h"
#include "frame/settings.h"
#include "link/link_state.h"
#include "link/param_neighbours.h"
#include "link/request_codes.h"
#include "support/adjust_view_recorder.h"
#include "support/neutral_ecu_fixture.h"

namespace {

using test_support::Bytes;
using test_support::Family;
using test_support::Neutral_ECU_Test;
using test_support::Wait_Until;
using test_support::Window_Test_Timing;
using Pair = test_support::Fake_ECU_Memory::Pair;
// The fake's class bytes, before the link's of the same names.
using test_support::Class_Chain;
using test_support::Class_Script;

class ACB_Adjust_ECU : public Neutral_ECU_Test {
protected:
    void TearDown() override
    {
        Inject_Factor.fill(Inject_Factor_100);
        Neutral_ECU_Test::TearDown();
    }

    // The frames of the factor write since from: the chain family's 's', 't',
    // 'u' frames, or the script family's '4' block.
    std::vector<Bytes> Factor_Frames_Since(std::size_t from) const
    {
        std::vector<Bytes> out;
        const auto frames = fake.Received();
        for (std::size_t i = from; i < frames.size(); ++i) {
            const Bytes& f = frames[i].bytes;
            if (f.size() >= 2 && (f[1] == 's' || f[1] == 't' || f[1] == 'u'))
                out.push_back(f);
            // The block's factor triples; the stamp after them is new with every write.
            if (Cls() == Class_Script && f.size() >= 11 && f[1] == '4')
                out.push_back(Bytes(f.begin(), f.begin() + 11));
        }
        return out;
    }

    std::vector<Pair> Factor_Pairs() const
    {
        std::vector<Pair> out;
        for (const std::uint8_t code : {'s', 't', 'u'})
            out.push_back(memory.Get(code).value_or(Pair{}));
        return out;
    }

    test_support::Adjust_View_Recorder page;
};

TEST_P(ACB_Adjust_ECU, The_UpDowns_Factors_Reach_The_ECU_And_Again_In_The_Same_Frames)
{
    Start_Connected();
    Set_ACB_View(&page);  // the window bound its own page; these tests read and set the up-downs here
    ASSERT_TRUE(ECU_Connected);
    Configuration.Inject_Num = 6;
    page.position = {0, 80, 120, 101, 100, 99, 110};

    std::size_t from = fake.Received_Count();
    ASSERT_TRUE(ADJ_Transmit_Factors());
    ASSERT_TRUE(Write_Done(from));
    const std::vector<Pair> expected{{102, 154}, {129, 128}, {127, 141}};
    EXPECT_EQ(Factor_Pairs(), expected);
    const std::vector<Bytes> first = Factor_Frames_Since(from);
    EXPECT_EQ(first.size(), Cls() == Class_Chain ? 3u : 1u);

    from = fake.Received_Count();
    ASSERT_TRUE(ADJ_Transmit_Factors());
    ASSERT_TRUE(Write_Done(from));
    EXPECT_EQ(Factor_Frames_Since(from), first);

    // Eight cylinders have no adjustment: every factor goes as 100 %.
    Configuration.Inject_Num = 8;
    from = fake.Received_Count();
    ASSERT_TRUE(ADJ_Transmit_Factors());
    ASSERT_TRUE(Write_Done(from));
    EXPECT_EQ(Factor_Pairs(), (std::vector<Pair>{{128, 128}, {128, 128}, {128, 128}}));
}

TEST_P(ACB_Adjust_ECU, Factors_Read_From_The_ECU_Go_Back_As_The_Same_Bytes)
{
    Start_Connected();
    Set_ACB_View(&page);  // the window bound its own page; these tests read and set the up-downs here
    ASSERT_TRUE(ECU_Connected);
    Configuration.Inject_Num = 4;
    // 130 shows as 102 %, which by itself would give 131.
    memory.Set('s', {130, 131});
    memory.Set('t', {127, 140});
    ASSERT_TRUE(Queue_Pending_Command(Cmd_Receive_Factors));
    ASSERT_TRUE(Wait_Until([&] { return page.position[1] == 102 && page.position[4] == 109; }, 5000));
    EXPECT_EQ(page.position[2], 102);
    EXPECT_EQ(page.position[3], 99);

    memory.Set('s', {0, 0});
    memory.Set('t', {0, 0});
    const std::size_t from = fake.Received_Count();
    ASSERT_TRUE(ADJ_Transmit_Factors());
    ASSERT_TRUE(Write_Done(from));
    EXPECT_EQ(memory.Get('s'), (Pair{130, 131}));
    EXPECT_EQ(memory.Get('t'), (Pair{127, 140}));
}

TEST_P(ACB_Adjust_ECU, Without_A_Connection_The_Factors_Are_Only_Collected)
{
    Start(Window_Test_Timing());  // never connected
    Set_ACB_View(&page);
    ASSERT_FALSE(ECU_Connected);
    Configuration.Inject_Num = 4;
    page.position = {0, 90, 100, 100, 100, 100, 100};
    EXPECT_FALSE(ADJ_Transmit_Factors());
    EXPECT_EQ(Inject_Factor[0], 115);
    EXPECT_EQ(Pending_Command, 0);
    EXPECT_FALSE(Transmit_Busy);
}

TEST_P(ACB_Adjust_ECU, The_Car_File_Holds_The_Factor_Keys)
{
    Start(Window_Test_Timing());
    Set_ACB_View(&page);
    Configuration.Inject_Num = 4;
    page.position = {0, 80, 120, 101, 100, 99, 110};
    Settings->CFG_File_Name = QStringLiteral("ADJ1.cfg");
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    QFile file(Settings->CFG_File_Path + QStringLiteral("/ADJ1.cfg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    for (const char* line : {"ACB_Inject_Factor1 102 {", "ACB_Inject_Factor2 154 {", "ACB_Inject_Factor3 129 {",
                             "ACB_Inject_Factor4 128 {", "ACB_Inject_Factor5 127 {", "ACB_Inject_Factor6 141 {"})
        EXPECT_TRUE(text.contains(line)) << line;

    // Loaded again, the up-downs show them.
    page.position = {0, 100, 100, 100, 100, 100, 100};
    CFG_Load_Path = file.fileName();
    ASSERT_TRUE(Configuration_Load_File());
    EXPECT_EQ(page.position, (std::array<int, 7>{0, 80, 120, 101, 100, 99, 110}));
}

INSTANTIATE_TEST_SUITE_P(Both, ACB_Adjust_ECU,
                         ::testing::Values(Family{Class_Chain, "2.20"}, Family{Class_Script, "2.58"}),
                         [](const auto& info) { return info.param.cls == Class_Chain ? "Chain" : "Script"; });

}  // namespace
