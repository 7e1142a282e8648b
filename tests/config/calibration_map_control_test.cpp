// Map control: the pairs recorded in the two MAP tables held against the
// curve, the corrected curve it proposes, and the two questions before the
// proposal is taken and sent.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "config/calibration_map_control.h"
#include "record/configuration_record.h"
#include "link/block_decoders.h"
#include "link/link_state.h"
#include "link/param_neighbours.h"
#include "link/request_codes.h"
#include "support/message_capture.h"
#include "support/scripted_dialogs.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;  // (petrol, gas) per cell from cell 1, 10 µs units
using At = std::vector<std::pair<int, std::int32_t>>;

const CLB_Points Petrol_9{0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};
const CLB_Points Gas_9{2000, 3840, 5680, 7520, 10280, 13040, 16720, 20400, 25000};

struct Tables {
    std::array<std::int32_t, MAP_Points_Count> petrol{};
    std::array<std::int32_t, MAP_Points_Count> gas{};
};

Tables Tables_Of(const Cells& cells)
{
    Tables t;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        t.petrol[i + 1] = cells[i].first;
        t.gas[i + 1] = cells[i].second;
    }
    return t;
}

Map_Ctrl_Input Input(const Tables& t, CLB_Points petrol = Petrol_9, CLB_Points gas = Gas_9)
{
    Map_Ctrl_Input in;
    in.Petrol = petrol;
    in.Gas = gas;
    in.Last = 8;
    in.MAP_Petrol = t.petrol.data();
    in.MAP_Gas = t.gas.data();
    in.Cells = MAP_Points_Count;
    in.Inject_Range_ms = 30;
    return in;
}

// The map cells as the ECU's bytes give them (one byte step is 12.8 hundredths
// of a millisecond): the example the window test sends through the fake ECU.
const Cells Example{
    {55 * 128 / 10, 66 * 128 / 10},    // 7040 / 8440 µs: inside the segment 6..9 ms
    {78 * 128 / 10, 85 * 128 / 10},    // 9980 / 10880: within 1 ms, no deviation
    {70 * 128 / 10, 0},                // half a pair
    {102 * 128 / 10, 117 * 128 / 10},  // 13050 / 14970: inside 12..16 ms
    {133 * 128 / 10, 168 * 128 / 10},  // 17020 / 21500: beyond 20 ms, taken as 20000
};
const CLB_Points Example_Proposal{2000, 3840, 5680, 8920, 11680, 14960, 19170, 23380, 28318};

TEST(Map_Ctrl_Arithmetic, PairsCountOnTheEndsOfTheirSegment)
{
    const struct {
        const char* name;
        Cells cells;
        Map_Ctrl_Pairs outcome;
        At counts;   // (point, count); the others 0
        At offsets;  // (point, sum)
        CLB_Points petrol = Petrol_9;
        int cells_in_use = MAP_Points_Count;
    } cases[] = {
        {"no cells", {}, Map_Ctrl_Pairs::No_Pair, {}, {}},
        {"half pairs only", {{900, 0}, {0, 900}}, Map_Ctrl_Pairs::No_Pair, {}, {}},
        {"exactly 1 ms apart is no deviation", {{700, 800}}, Map_Ctrl_Pairs::No_Calc, {}, {}},
        {"gas inside the segment", {{700, 850}}, Map_Ctrl_Pairs::Counted, {{3, 1}, {4, 1}}, {{3, 1500}, {4, 1500}}},
        {"gas beyond the segment takes its end", {{1700, 2150}}, Map_Ctrl_Pairs::Counted, {{6, 1}, {7, 1}},
         {{6, 3000}, {7, 3000}}},
        {"gas below the segment takes its start", {{1100, 900}}, Map_Ctrl_Pairs::Counted, {{4, 1}, {5, 1}},
         {{4, -2000}, {5, -2000}}},
        {"the segment end within 1 ms of petrol", {{1950, 2150}}, Map_Ctrl_Pairs::Not_Placed, {}, {}},
        {"petrol beyond the last point: the last segment", {{2900, 3100}}, Map_Ctrl_Pairs::Counted,
         {{7, 1}, {8, 1}}, {{7, -4000}, {8, -4000}}},
        {"two pairs on one point add up", {{1300, 1500}, {1700, 2150}}, Map_Ctrl_Pairs::Counted,
         {{5, 1}, {6, 2}, {7, 1}}, {{5, 2000}, {6, 5000}, {7, 3000}}},
        // A first point above the petrol time (from a file or an ECU): the
        // first segment, never a point before 0.
        {"petrol before the first point", {{50, 250}}, Map_Ctrl_Pairs::Counted, {{0, 1}, {1, 1}},
         {{0, 1500}, {1, 1500}}, {1500, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000}},
        {"cells beyond those in use are not read", {{700, 850}, {1300, 1500}}, Map_Ctrl_Pairs::Counted,
         {{3, 1}, {4, 1}}, {{3, 1500}, {4, 1500}}, Petrol_9, 2},
        {"a damaged cell count reads the 32 cells", {{700, 850}}, Map_Ctrl_Pairs::Counted, {{3, 1}, {4, 1}},
         {{3, 1500}, {4, 1500}}, Petrol_9, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Tables t = Tables_Of(c.cells);
        Map_Ctrl_Input in = Input(t, c.petrol);
        in.Cells = c.cells_in_use;
        const Map_Ctrl_Counts out = Map_Ctrl_Count_Pairs(in);
        EXPECT_EQ(out.Outcome, c.outcome);
        std::array<int, CLB_Points_Max> counts{};
        CLB_Points offsets{};
        for (const auto& [point, n] : c.counts)
            counts[static_cast<std::size_t>(point)] = n;
        for (const auto& [point, sum] : c.offsets)
            offsets[static_cast<std::size_t>(point)] = sum;
        EXPECT_EQ(out.Count, counts);
        EXPECT_EQ(out.Offset_Sum, offsets);
    }
}

TEST(Map_Ctrl_Arithmetic, TheProposalMovesCountedPointsAndContinuesTheSlope)
{
    const struct {
        const char* name;
        Cells cells;
        At expected;  // (point, proposed gas time)
        int range_ms = 30;
        int idle_fixed = 0;
        CLB_Points petrol = Petrol_9;
        CLB_Points gas = Gas_9;
    } cases[] = {
        {"worked example", Example,
         {{0, 2000}, {1, 3840}, {2, 5680}, {3, 8920}, {4, 11680}, {5, 14960}, {6, 19170}, {7, 23380}, {8, 28318}}},
        {"the continued end held at the injector's range", Example, {{7, 23380}, {8, 25000}}, 25},
        // An injector range of 0 would put every point at 0.
        {"an injector range of 0 counts as 20 ms", Example, {{6, 19170}, {7, 20000}, {8, 20000}}, 0},
        {"points up to the fixed idle point stay", Example,
         {{0, 2000}, {3, 7520}, {4, 10280}, {5, 14960}, {6, 19170}, {7, 23380}, {8, 28366}}, 30, 4},
        {"the last point corrected: nothing to continue", {{2300, 3100}}, {{6, 16720}, {7, 22400}, {8, 27000}}},
        {"a low curve is continued to 12 ms at least", {{250, 390}},
         {{1, 2900}, {2, 3400}, {5, 3500}, {6, 6115}, {7, 8730}, {8, 11999}}, 30, 0, Petrol_9,
         {1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000}},
        {"a point pulled below point 0 goes to point 0", {{350, 150}}, {{0, 2000}, {1, 2000}, {2, 4180}}, 30, 0,
         Petrol_9, {2000, 2500, 5680, 7520, 10280, 13040, 16720, 20400, 25000}},
        // The last two petrol times equal: no slope can reach the last point.
        {"no continuation over a zero petrol span", {{2000, 2200}}, {{6, 18720}, {7, 22400}, {8, 25000}}, 30, 0,
         {0, 2000, 4000, 6000, 9000, 12000, 16000, 25000, 25000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Tables t = Tables_Of(c.cells);
        Map_Ctrl_Input in = Input(t, c.petrol, c.gas);
        in.Inject_Range_ms = c.range_ms;
        in.Idle_Fixed = c.idle_fixed;
        const Map_Ctrl_Counts counts = Map_Ctrl_Count_Pairs(in);
        ASSERT_EQ(counts.Outcome, Map_Ctrl_Pairs::Counted);
        const CLB_Points proposal = Map_Ctrl_Correct_Mean(in, counts);
        for (const auto& [point, gas] : c.expected)
            EXPECT_EQ(proposal[static_cast<std::size_t>(point)], gas) << "point " << point;
        for (const std::int32_t gas : proposal) {
            EXPECT_GE(gas, 0);
            EXPECT_LE(gas, CLB_Gas_Range_Max);
        }
    }
}

// Dialogs that keep the answer open until the test gives it.
class Held_Dialogs final : public User_Dialogs {
public:
    Held_Dialogs() { previous_ = Set_Dialogs(this); }
    ~Held_Dialogs() override { Set_Dialogs(previous_); }
    Held_Dialogs(const Held_Dialogs&) = delete;
    Held_Dialogs& operator=(const Held_Dialogs&) = delete;

    void Open_File(const File_Dialog_Request&, std::function<void(const QString&)>) override {}
    void Save_File(const File_Dialog_Request&, std::function<void(const QString&)>) override {}
    void Ask_Yes_No_Cancel(const QString&, const QString& text, std::function<void(Dialog_Answer)> done) override
    {
        Asked << text;
        open = std::move(done);
    }
    void Inform(const QString&, const QString&, std::function<void()>) override {}
    void Choose_Font(const QFont&, std::function<void(std::optional<QFont>)>) override {}

    void Answer(Dialog_Answer a)
    {
        auto done = std::move(open);
        open = nullptr;
        done(a);
    }

    QStringList Asked;
    std::function<void(Dialog_Answer)> open;

private:
    User_Dialogs* previous_ = nullptr;
};

class Map_Ctrl_Flow : public ::testing::Test {
protected:
    void SetUp() override
    {
        Configuration_Reset();
        Configuration.Inject_Range = 30;
        CLB_Curve_Reset();
        CLB_Set_Points_Count(true);
        CLB_Petrol_Point = Petrol_9;
        CLB_Gas_Point = Gas_9;
        CLB_Idle_Point = 0;
        Set_Tables(Example);
        Block_Len_MAP = MAP_Points_Count;
        ECU_Connected = true;
        Pending_Command = 0;
        Map_Ctrl_Reset();
        page.Tick_Stages = [this] { ++ticked; };
        page.Redraw = [this] { shown.push_back(Map_Ctrl_Gas_Point); };
    }
    void TearDown() override
    {
        ECU_Connected = false;
        Pending_Command = 0;
        MAP_Points_Gas.fill(0);
        MAP_Points_Petrol.fill(0);
        CLB_Curve_Reset();
        Map_Ctrl_Reset();
    }
    static void Set_Tables(const Cells& cells)
    {
        const Tables t = Tables_Of(cells);
        MAP_Points_Petrol = t.petrol;
        MAP_Points_Gas = t.gas;
    }

    Map_Ctrl_Page page;
    int ticked = 0;
    std::vector<CLB_Points> shown;
    test_support::Message_Capture messages;
};

TEST_F(Map_Ctrl_Flow, WithoutACorrectionTheUserIsToldWhy)
{
    const struct {
        const char* name;
        Cells cells;
        const char* message;
    } cases[] = {
        {"no pair", {{900, 0}}, "Error_MAP_Ctrl_No_Pair"},
        {"deviations not placed on a segment", {{1950, 2150}}, "Error_MAP_Ctrl_No_Pair"},
        {"pairs that agree with the curve", {{700, 780}}, "Error_MAP_Ctrl_No_Calc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::Scripted_Dialogs dialogs;
        Set_Tables(c.cells);
        messages.Texts.clear();
        Calibr_Map_Control(page);
        EXPECT_EQ(messages.Texts, QStringList{QString::fromLatin1(c.message)});
        EXPECT_TRUE(dialogs.Questions.empty());
        EXPECT_EQ(CLB_Gas_Point, Gas_9);
        EXPECT_EQ(Pending_Command, 0);
    }
    EXPECT_EQ(ticked, 3);  // the stage boxes are ticked before every comparison
}

TEST_F(Map_Ctrl_Flow, TheProposalIsShownAndTakenOnlyAfterTwoYes)
{
    const struct {
        const char* name;
        std::vector<Dialog_Answer> answers;
        int questions;
        bool taken;
    } cases[] = {
        {"yes, yes", {Dialog_Answer::Yes, Dialog_Answer::Yes}, 2, true},
        {"yes, no", {Dialog_Answer::Yes, Dialog_Answer::No}, 2, false},
        {"yes, closed", {Dialog_Answer::Yes, Dialog_Answer::Cancel}, 2, false},
        {"no", {Dialog_Answer::No}, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLB_Gas_Point = Gas_9;
        Pending_Command = 0;
        shown.clear();
        Held_Dialogs dialogs;
        Calibr_Map_Control(page);
        for (const Dialog_Answer a : c.answers) {
            ASSERT_TRUE(dialogs.open);
            // While a question is open a second press does nothing.
            Calibr_Map_Control(page);
            dialogs.Answer(a);
        }
        EXPECT_FALSE(dialogs.open);
        ASSERT_EQ(dialogs.Asked.size(), c.questions);
        EXPECT_EQ(dialogs.Asked[0], QStringLiteral("Run a preliminary correction of the diagram ?"));
        if (c.questions == 2) {
            // The proposal was drawn before the second question, and is gone after it.
            ASSERT_EQ(shown.size(), 2U);
            EXPECT_EQ(shown[0], Example_Proposal);
            EXPECT_EQ(shown[1], CLB_Points{});
        }
        EXPECT_EQ(Map_Ctrl_Gas_Point, CLB_Points{});
        EXPECT_EQ(CLB_Gas_Point, c.taken ? Example_Proposal : Gas_9);
        EXPECT_EQ(Pending_Command, c.taken ? Cmd_Clear_Curve_Map : 0);
        EXPECT_FALSE(Map_Ctrl_Running());
    }
}

TEST_F(Map_Ctrl_Flow, SixPointsTakeOnlyThePointsThatExist)
{
    CLB_Set_Points_Count(false);
    CLB_Petrol_Point = {0, 2000, 5000, 10000, 15000, 20000, 111, 222, 333};
    CLB_Gas_Point = {2000, 4300, 7750, 13500, 19250, 25000, 7777, 8888, 9999};
    Set_Tables({{800, 950}});  // 8000 / 9500 µs: inside 5..10 ms
    test_support::Scripted_Dialogs dialogs;
    dialogs.Answer(Dialog_Answer::Yes);
    dialogs.Answer(Dialog_Answer::Yes);
    Calibr_Map_Control(page);
    ASSERT_EQ(dialogs.Questions.size(), 2U);
    EXPECT_EQ(CLB_Gas_Point[2], 7750 + 1500);
    EXPECT_EQ(CLB_Gas_Point[3], 13500 + 1500);
    EXPECT_EQ(CLB_Gas_Point[6], 7777);
    EXPECT_EQ(CLB_Gas_Point[7], 8888);
    EXPECT_EQ(CLB_Gas_Point[8], 9999);
}

// The proposal is checked by the rule Transmit keeps before it is taken: a
// curve the ECU would be refused (petrol times that do not rise), or one that
// changed while the question was open, is told and nothing is taken or sent.
TEST_F(Map_Ctrl_Flow, A_Proposal_Transmit_Would_Refuse_Is_Told_And_Not_Taken)
{
    const struct {
        const char* name;
        CLB_Points petrol;
        std::function<void()> while_asked;
        const char* word;
    } cases[] = {
        {"petrol times that do not rise", {0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 20000}, {},
         "does not rise above point 7"},
        {"the curve read again while asked", Petrol_9, [] { CLB_Gas_Point[8] = 24000; }, "changed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLB_Petrol_Point = c.petrol;
        CLB_Gas_Point = Gas_9;
        Pending_Command = 0;
        messages.Texts.clear();
        Held_Dialogs dialogs;
        Calibr_Map_Control(page);
        ASSERT_TRUE(dialogs.open);
        dialogs.Answer(Dialog_Answer::Yes);
        ASSERT_TRUE(dialogs.open);
        if (c.while_asked)
            c.while_asked();
        const CLB_Points gas_before = CLB_Gas_Point;
        dialogs.Answer(Dialog_Answer::Yes);
        EXPECT_EQ(CLB_Gas_Point, gas_before);
        EXPECT_EQ(Pending_Command, 0);
        EXPECT_FALSE(Map_Ctrl_Running());
        EXPECT_EQ(Map_Ctrl_Gas_Point, CLB_Points{});
        ASSERT_EQ(messages.Texts.size(), 1);
        EXPECT_TRUE(messages.Texts[0].contains(QLatin1String(c.word))) << messages.Texts[0].toStdString();
    }
}

// A proposal that cannot go to the ECU (the cable out while the question was
// open) stays on the chart as an edit not sent: it is never taken for the
// curve the ECU holds, which a give-back or a save after a write would use.
TEST_F(Map_Ctrl_Flow, A_Proposal_That_Cannot_Be_Sent_Is_Not_Taken_For_The_ECUs_Curve)
{
    CLB_Curve_Hold();
    ASSERT_EQ(CLB_Held_Gas_Points(), Gas_9);
    Held_Dialogs dialogs;
    Calibr_Map_Control(page);
    dialogs.Answer(Dialog_Answer::Yes);
    ASSERT_TRUE(dialogs.open);
    ECU_Connected = false;  // the cable pulled while asked
    messages.Texts.clear();
    dialogs.Answer(Dialog_Answer::Yes);
    EXPECT_EQ(Pending_Command, 0);
    EXPECT_EQ(CLB_Gas_Point, Example_Proposal) << "the proposal stays on the chart";
    EXPECT_EQ(CLB_Held_Gas_Points(), Gas_9) << "the ECU still holds its own curve";
    EXPECT_TRUE(CLB_Curve_Edit_Unsent());
    EXPECT_EQ(messages.Texts.size(), 1) << "the user is told it was not sent";
    EXPECT_FALSE(Map_Ctrl_Running());
}

}  // namespace
