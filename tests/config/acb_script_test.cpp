// The calibration scripts: the interpreter's opcodes and faults, the built-in
// programs run against scripted actions, the countdown that drives them once
// per answer, Start and Stop, and the page logic's numbers and keys.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "car_files_fixture.h"
#include "config/acb_actions.h"
#include "config/acb_page_view.h"
#include "record/calibration_curve.h"
#include "config/acb_script.h"
#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "frame/key_file.h"
#include "frame/settings.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/param_neighbours.h"
#include "link/request_codes.h"
#include "support/message_capture.h"
#include "support/profile_scope.h"
#include "support/test_hosts.h"

namespace {

// ---- scripted actions and conditions ----

// What the scripted actions did, in order: the code, and for action 28 the group on gas.
std::vector<std::string> Trace;
// Actions that wait (end the slice), as the real ones do.
const std::set<int> Waiting{20, 21, 22, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 36, 38, 39, 41,
                            47, 48, 49, 54, 55, 199};
// Answers of the scripted conditions, by code, taken in order (false when none is left).
std::map<int, std::deque<bool>> Answers;
// RPM after each call of action 47 (the engine the high-RPM program waits for).
std::deque<int> RPM_After_Count_Up;

// Builds the trace entry first and pushes it last, so that an action with an operand or a group is
// logged with it: code 28 with ACB_Group_Cylinders "12" becomes "28:12". A code in Waiting then
// sets ACB_Yield, which ends the slice after the entry is in the trace.
void Record(int code)
{
    std::string entry = std::to_string(code);
    switch (code) {
    case 28: entry += ":" + ACB_Group_Cylinders.toStdString(); break;
    // Action 43 owns the cell after it. Reading that cell must also move ACB_Script_Pos past it,
    // or the interpreter would run the operand as the next opcode. Cells 43, 39 are logged as
    // "43:39".
    case 43: entry += ":" + std::to_string(ACB_Script_Code[static_cast<std::size_t>(ACB_Script_Pos++)]); break;
    case 47:
        // The counter goes up on each call, while the RPM changes only as long as the queue has
        // values. Once it is empty RPM_Current keeps the last one, so a list that ends in 800
        // leaves the engine at idle for the rest of the program.
        ++ACB_Var;
        if (!RPM_After_Count_Up.empty()) {
            RPM_Current = RPM_After_Count_Up.front();
            RPM_After_Count_Up.pop_front();
        }
        break;
    case 48: --ACB_Var; break;
    default: break;
    }
    Trace.push_back(entry);
    if (Waiting.count(code))
        ACB_Yield = 1;
}

// The registered function gets no argument that tells which code called it, so the code is built
// in as a template parameter and each opcode has a function of its own.
template <int C>
void Recorded_Action()
{
    Record(C);
}

// Takes one answer off the queue per call, so the length of a queue also fixes how often a
// condition can come out true. An empty queue answers false, which makes a negation derived from
// this condition true.
template <int C>
bool Scripted_Condition()
{
    std::deque<bool>& answers = Answers[C];
    if (answers.empty())
        return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

// The sequence 0 to n-1 is shifted by 20, and the fold expression makes one registration per
// number. With n = 180 the codes are 20 to 199, just below the conditions that start at 200.
template <int... C>
void Register_Actions(std::integer_sequence<int, C...>)
{
    (ACB_Register_Action(C + 20, &Recorded_Action<C + 20>), ...);
}

// The registry is global and outlives a test. All 256 codes are emptied as actions and as
// conditions, so no entry of an earlier test can hide a missing one.
void Clear_Registry()
{
    for (int code = 0; code < 256; ++code) {
        ACB_Register_Action(code, nullptr);
        ACB_Register_Condition(code, nullptr);
    }
}

// Only the base codes are entered: the interpreter derives the negations.
void Register_Scripted_Engine()
{
    Register_Actions(std::make_integer_sequence<int, 180>{});
    ACB_Register_Condition(200, &Scripted_Condition<200>);
    ACB_Register_Condition(208, &Scripted_Condition<208>);
    ACB_Register_Condition(213, &Scripted_Condition<213>);
    Register_ACB_Script();
}

std::vector<std::string> Repeat(const std::string& entry, int n) { return std::vector<std::string>(n, entry); }

// Puts the parts end to end in the order given, so an expected trace can mix single steps with a
// Repeat, such as the 31 calls of action 38, and still compare as one flat list.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The page as the logic sees it: the Start button, the sub-page, what it was told.
struct Test_Page : ACB_Page_View {
    bool start_down = false;
    int inner = 0;
    QString caption;
    int progress = 0;
    int maximum = 0;
    // -1 means that the logic has not told the page anything yet. It lets a test tell "left alone"
    // from "locked" (0) and "unlocked" (1).
    int controls_enabled = -1;
    int script_controls_enabled = -1;
    int cut_off = 0;
    int diagrams = 0;

    bool Start_Down() override { return start_down; }
    // The logic can push the button up as well as read it. Writing start_down here is what makes a
    // refused Start or a stopped run visible to the tests, and the next ACB_Start_Stop then sees
    // the button as up.
    void Start_Button(bool down, const QString& text) override
    {
        start_down = down;
        caption = text;
    }
    int Inner_Page() override { return inner; }
    void Gauge(int p, int m) override
    {
        progress = p;
        maximum = m;
    }
    int Gauge_Progress() override { return progress; }
    int Gauge_Maximum() override { return maximum; }
    void Enable_Controls(bool on) override { controls_enabled = on; }
    void Enable_Script_Controls(bool on) override { script_controls_enabled = on; }
    void Cut_Off_Interval(int ms) override { cut_off = ms; }
    void Lambda_Diagram() override { ++diagrams; }
};

class ACB_Script_Test : public ::testing::Test {
protected:
    // Everything the calibration reads is global, so each test starts from the same engine here:
    // idle at 800 RPM, pulses on four cylinders, no transfer under way and no petrol request owed.
    // Settings_Create comes first because the later lines and the tests work through Settings.
    void SetUp() override
    {
        Settings_Create();
        Settings_Default();
        ACB_State_Reset();
        // The message for a bad cell appears once in the program's life. Without this reset the
        // first test that meets a fault would silence the message for the tests after it.
        ACB_Script_Error_Shown = 0;
        Clear_Registry();
        Trace.clear();
        Answers.clear();
        RPM_After_Count_Up.clear();
        RPM_Current = 800;
        Petrol_Time.fill(0);
        // Cylinders 1 to 4 decide whether the petrol injectors pulse. Left at 0 they would make
        // the countdown stop the run before its first slice.
        Petrol_Time[0] = Petrol_Time[1] = Petrol_Time[2] = Petrol_Time[3] = 3000;
        Transmit_Busy = false;
        Pending_Command = 0;
        Petrol_Mode_Owed = false;
        // Both curves rise from point to point, which Start demands. The gas points lie on one
        // line, 2000 + 0.92 * petrol: 4000 gives 2000 + 3680 = 5680, and 25000 gives 25000.
        CLB_Petrol_Point = {0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};
        CLB_Gas_Point = {2000, 3840, 5680, 7520, 10280, 13040, 16720, 20400, 25000};
        CLB_Idle_Point = 0;
        Set_ACB_View(&page);
    }
    void TearDown() override
    {
        // The page is a member of the fixture and is destroyed with it, so the logic must let go
        // of the pointer here.
        Set_ACB_View(nullptr);
        Clear_Registry();
        ACB_State_Reset();
        Petrol_Time.fill(0);
    }

    // Cells from 0, the rest 0; the run active and its next slice due.
    static void Load(std::initializer_list<std::int32_t> cells)
    {
        // The whole array is cleared, not just the cells about to be written. The cells behind a
        // short program are then 0, which ends a slice, and not the tail of the program loaded
        // before.
        ACB_Script_Code.fill(0);
        ACB_Script_Pos = 0;
        for (const std::int32_t cell : cells)
            ACB_Script_Add(cell);
        // Adding cells has moved the position to the end of the program. It goes back to 0 so that
        // the first slice starts at the first cell.
        ACB_Script_Pos = 0;
        ACB_Running = 1;
    }

    // Slices until the run is released (at most `limit`); the number run.
    static int Run_To_End(int limit = 500)
    {
        // Runs the slices back to back without the countdown, so waits cost nothing here. The
        // limit keeps a program that never reaches its release from hanging the test; the tests
        // then see ACB_Running still set.
        int slices = 0;
        while (ACB_Running && slices < limit) {
            ACB_Script_Run();
            ++slices;
        }
        return slices;
    }

    // Answers until the countdown has run the next slice, at most `limit`.
    static int Ticks_Until_Slice(int limit)
    {
        // A slice is recognised by a longer trace, so the slice waited for must hold at least one
        // recorded action. The answer that ran it is counted: a countdown of 3 returns 3. -1 means
        // that no slice came within the limit.
        const std::size_t before = Trace.size();
        for (int tick = 1; tick <= limit; ++tick) {
            ACB_Timer_Tick();
            if (Trace.size() != before)
                return tick;
        }
        return -1;
    }

    Test_Page page;
    test_support::Message_Capture capture;
};

// ---- the interpreter ----

TEST_F(ACB_Script_Test, Opcodes_Steer_The_Program_As_Written)
{
    Register_Scripted_Engine();
    struct Case {
        const char* name;
        std::vector<std::int32_t> cells;
        int slices;
        std::vector<std::string> trace;
    };
    // A jump counts from its own opcode cell: 2, 4 at cell 0 goes to 4, and 2, -3 at cell 5 goes
    // to 2. The skip of a condition counts from the skip cell, so 201, -9 at cells 10 and 11 goes
    // to 11 - 9 = 2. The loop 3, 1, 30 goes back one cell 30 times after the first pass: 31 slices
    // for action 38, one that leaves the loop and meets the 0, and one for 39 make 33.
    const std::vector<Case> cases{
        // 38 waits one answer each time: 31 in all, the loop counter back to 0 for the next run.
        {"loop after an action", {38, 3, 1, 30, 0, 39, 0}, 33, Join({Repeat("38", 31), {"39"}})},
        {"jump forward and back", {2, 4, 23, 0, 40, 2, -3}, 1, {"40", "23"}},
        // Cells 4, v set the counter and run the next cell in the same slice.
        {"counter then count down", {4, 6, 48, 0}, 1, {"48"}},
        // A condition at 10 with skip -9: false goes on at 2, true at 12.
        {"false condition skips back", {23, 0, 40, 0, 0, 0, 0, 0, 0, 0, 201, -9, 23, 0}, 1, {"40"}},
        {"true condition goes on", {23, 0, 40, 0, 0, 0, 0, 0, 0, 0, 200, -9, 35, 0}, 1, {"35"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trace.clear();
        Load({});
        for (std::size_t i = 0; i < c.cells.size(); ++i)
            ACB_Script_Code[i] = c.cells[i];
        // The two condition programs have 14 cells and start at 10, which leaves room below for
        // the skip of -9. The shorter programs start at 0.
        ACB_Script_Pos = c.cells.size() > 10 ? 10 : 0;
        // Set afresh for each case, so an answer left over or used up in one case does not decide
        // the next.
        Answers[200] = {true};
        for (int slice = 0; slice < c.slices; ++slice)
            ACB_Script_Run();
        EXPECT_EQ(Trace, c.trace);
    }
    // The counter case loads 6 and action 48 takes one off; the cases after it do not touch the
    // counter, so 5 is still there. The scripted actions never write ACB_Countdown, so the one
    // second comes from the interpreter.
    EXPECT_EQ(ACB_Var, 5);
    EXPECT_EQ(ACB_Countdown, ACB_Ticks_1s);
    EXPECT_TRUE(capture.Texts.isEmpty());

    // The loop runs its 31 again when the program is run again.
    Trace.clear();
    Load({38, 3, 1, 30, 0, 39, 0});
    for (int slice = 0; slice < 33; ++slice)
        ACB_Script_Run();
    EXPECT_EQ(Trace, Join({Repeat("38", 31), {"39"}}));
}

TEST_F(ACB_Script_Test, Default_Program_Runs_Its_Steps_In_Order_For_A_Scripted_Engine)
{
    Register_Scripted_Engine();
    // Must be set before the program is built, since the groups of the run are taken from it.
    // "1+2" makes two groups, the second of which adds to the first: "1", then "12".
    Settings->ACB_Script = QStringLiteral("1+2");
    ACB_Build_Default_Script();
    // The run is switched on directly and not through ACB_Start_Stop, so the trace lacks the
    // action 20 that Start sends by itself.
    ACB_Running = 1;
    // Group 1: mismatch, corrected, then a match; group 2: mismatch that cannot be corrected.
    Answers[200] = {false, true, false};
    // These answers are used when 200 has said false. The true one leads to 32 and 29 and a new
    // measurement with 31; the false one leads to 33 and on to the end of the program.
    Answers[208] = {true, false};
    Run_To_End();
    // After the correction 31 comes again without a new 28, as the group on gas stays the same.
    // The match then goes back to 53 for the next group. The last mismatch takes 33 and falls into
    // the closing steps from 34 on.
    EXPECT_EQ(Trace, Join({{"21", "22", "53", "23", "24", "27", "28:1", "31", "32", "29", "31", "53", "23", "24", "27",
                            "28:12", "31", "33", "34", "35", "37"},
                           Repeat("38", 31),
                           {"39", "199", "99"}}));
    EXPECT_EQ(ACB_Running, 0);
    EXPECT_EQ(ACB_Step, 2);
    EXPECT_TRUE(capture.Texts.isEmpty());
}

TEST_F(ACB_Script_Test, High_RPM_Program_Waits_For_The_Engine_And_Corrects_Once)
{
    Register_Scripted_Engine();
    Settings->ACB_SCR_Type = QStringLiteral("High R.P.M. calibration");
    ACB_Select_Script();
    ACB_Running = 1;
    // Raised on the second second, held for six, back to idle on the second second.
    RPM_After_Count_Up = {800, 2500, 2500, 800};
    Answers[200] = {false, true};
    Answers[208] = {true};
    Run_To_End();
    // The six calls of 48 are the hold time counted down. The operands 39 and 40 belong to action
    // 43 and are no steps of their own, which is why they stand behind a colon.
    EXPECT_EQ(Trace, Join({{"21", "22", "50", "24", "27", "51", "45", "44", "47", "47", "23", "49", "46", "44"},
                           Repeat("48", 6),
                           {"43:39", "47", "47", "43:40", "52", "29", "31", "32", "29", "31", "53", "34", "35", "37"},
                           Repeat("38", 31),
                           {"39", "199", "99"}}));
    EXPECT_TRUE(capture.Texts.isEmpty());
}

// The workshop's programs show their result with action 199 and release two
// seconds later; the installer's release ends the run at once.
TEST_F(ACB_Script_Test, Programs_End_As_The_Program_Has_It)
{
    const struct {
        const Program_Profile& profile;
        std::vector<std::int32_t> end;
    } programs[] = {{Program_Profile::Workshop(), {39, 199, 99, 0}}, {Program_Profile::Installer(), {39, 99, 0, 0}}};
    for (const auto& p : programs) {
        const test_support::Profile_Scope scope(p.profile);
        for (const char* type : {"Default", "Only OFFSET calibration", "High R.P.M. calibration"}) {
            SCOPED_TRACE(type);
            // Cleared before each selection, so that the last 39 and the cells behind it are sure
            // to belong to the program just selected.
            ACB_Script_Code.fill(0);
            Settings->ACB_SCR_Type = QLatin1String(type);
            ACB_Select_Script();
            // Searched from the back because 39 can also be an operand: the high-RPM program has
            // it behind action 43. The last 39 is the action that comes before the release.
            const auto last = std::find(ACB_Script_Code.rbegin(), ACB_Script_Code.rend(), 39);
            ASSERT_NE(last, ACB_Script_Code.rend());
            // base() of a reverse iterator points one cell past the one found, so one step back
            // gives the 39 itself. The check above has to come first: with nothing found, base()
            // would be the start of the array and the step would leave it.
            const auto from = last.base() - 1;
            EXPECT_EQ(std::vector<std::int32_t>(from, from + 4), p.end);
        }
    }
}

TEST_F(ACB_Script_Test, Built_In_Scripts_Of_Each_Program)
{
    using Seconds = std::array<std::int32_t, 6>;
    const struct {
        const Program_Profile& profile;
        std::vector<QString> names;
        // Pauses of steps 1 to 6 in seconds, while Settings holds milliseconds. Four cylinders
        // have four groups, so steps 5 and 6 are 0.
        Seconds fast_4;  // "Fast calibration", 4 cylinders
        Seconds offset_6;
    } programs[] = {
        {Program_Profile::Workshop(),
         {"Default", "Only OFFSET calibration", "Fast calibration", "High R.P.M. calibration"},
         {2, 2, 2, 10, 0, 0},
         {2, 2, 5, 5, 5, 10}},
        {Program_Profile::Installer(),
         {"Default", "Fast calibration", "Fast calibration with bad lambda", "High R.P.M. calibration",
          "Only OFFSET calibration"},
         {2, 2, 2, 5, 0, 0},
         {2, 2, 2, 5, 5, 5}},
    };
    for (const auto& p : programs) {
        const test_support::Profile_Scope scope(p.profile);
        // The list depends on the profile in force, so it is built again after each change of
        // profile.
        ACB_SCR_Create_List();
        std::vector<QString> names;
        for (int row = 0; row < ACB_SCR_Max; ++row)
            if (!ACB_SCR_Record_Name(row).isEmpty())
                names.push_back(ACB_SCR_Record_Name(row));
        EXPECT_EQ(names, p.names);
        // Gives the place among the names that are not empty. It serves as a row number as long as
        // no empty row comes before the script looked for. An unknown name gives names.size().
        const auto row_of = [&](const char* name) {
            return static_cast<int>(std::find(names.begin(), names.end(), QLatin1String(name)) - names.begin());
        };
        // Checks on the way that both waits of a step are the same, then turns the pause into
        // seconds: 2000 becomes 2. Steps count from 1 and the array from 0, hence step - 1.
        const auto pauses = [] {
            Seconds s{};
            for (std::size_t step = 1; step <= 6; ++step) {
                EXPECT_EQ(Settings->ACB_Stabil_Step[step], Settings->ACB_Pause_Step[step]);
                s[step - 1] = Settings->ACB_Pause_Step[step] / 1000;
            }
            return s;
        };
        // The number of injectors is set before the copy, because the copy chooses groups and
        // times by it.
        Configuration.Inject_Num = 4;
        ACB_Copy_Script_Steps(row_of("Fast calibration"));
        EXPECT_EQ(Settings->ACB_Script, "1+2+3+4");
        EXPECT_EQ(pauses(), p.fast_4);
        // Eight cylinders take the 8-cylinder groups and the 6-cylinder times.
        Configuration.Inject_Num = 8;
        ACB_Copy_Script_Steps(row_of("Only OFFSET calibration"));
        EXPECT_EQ(Settings->ACB_Script, "15+26+37+48");
        EXPECT_EQ(pauses(), p.offset_6);
        ACB_Copy_Script_Steps(row_of("High R.P.M. calibration"));
        // All eight cylinders form one group here, so the comparison value of step 1 is filled and
        // that of step 2 stays 0.
        EXPECT_EQ(Settings->ACB_Script, "12345678");
        EXPECT_EQ(Settings->ACB_Compar_Step[1], 50);
        EXPECT_EQ(Settings->ACB_Compar_Step[2], 0);
    }
    // The number of injectors and the list are global and SetUp does not restore them. With the
    // profile scope ended, the list is built again for the tests that follow.
    Configuration.Inject_Num = 4;
    ACB_SCR_Create_List();
}

TEST_F(ACB_Script_Test, Script_Type_Chooses_The_Program)
{
    // Three cells are enough to tell the programs apart: 0 and 12 differ for each of them, and 18
    // does too. "Fast calibration" and "ANOTHER" share the program of "Default" and differ from it
    // in groups and times.
    struct Case {
        const char* type;
        std::int32_t cell0, cell12, cell18;
    };
    const Case cases[] = {
        {"Default", 21, 208, 33},
        {"Fast calibration", 21, 208, 33},
        {"ANOTHER", 21, 208, 33},
        {"Only OFFSET calibration", 54, 213, 55},
        {"High R.P.M. calibration", 21, -2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Settings->ACB_SCR_Type = QLatin1String(c.type);
        // Any value but 0 will do: it shows that choosing a program also rewinds it.
        ACB_Script_Pos = 7;
        ACB_Select_Script();
        EXPECT_EQ(ACB_Script_Code[0], c.cell0);
        EXPECT_EQ(ACB_Script_Code[12], c.cell12);
        EXPECT_EQ(ACB_Script_Code[18], c.cell18);
        EXPECT_EQ(ACB_Script_Pos, 0);
        EXPECT_EQ(ACB_Run_String, Settings->ACB_Script);
    }
}

TEST_F(ACB_Script_Test, Releases_End_The_Slice_And_The_Run)
{
    Register_Scripted_Engine();
    for (const std::int32_t release : {99, 149}) {
        SCOPED_TRACE(release);
        Trace.clear();
        // No 0 stands between the release and the two actions, so their absence from the trace
        // shows that the release itself ends the slice. The scripted action merely records;
        // clearing ACB_Running is the interpreter's work.
        Load({release, 23, 35});
        ACB_Script_Run();
        EXPECT_EQ(Trace, std::vector<std::string>{std::to_string(release)});
        EXPECT_EQ(ACB_Running, 0);
        // The answers that follow run nothing.
        ACB_Countdown = 1;
        // A countdown of 1 would run a slice on this answer if the run were still active.
        ACB_Timer_Tick();
        EXPECT_EQ(Trace.size(), 1U);
    }
}

// A bad cell is shown once in the program's life; a fault of the flow also stops the run.
TEST_F(ACB_Script_Test, Bad_Cells_Are_Reported_And_Faults_Of_The_Flow_Stop_The_Run)
{
    Register_Scripted_Engine();
    struct Case {
        const char* name;
        std::vector<std::int32_t> cells;
        bool stops;
        std::vector<std::string> trace;
    };
    // The scripted engine has filled 20 to 199, so two codes are emptied again to get actions
    // without an entry.
    ACB_Register_Action(150, nullptr);
    ACB_Register_Action(151, nullptr);
    // A bad cell is passed over and the slice goes on. In 2, 2, 2, 23 the jump lands on cell 2,
    // whose 2 is reported, and 23 at cell 3 runs next. For 230 the skip of 1 counts from cell 1,
    // so both outcomes lead to cell 2. In 23, 2, -1 the jump returns to cell 0 with no wait
    // between, so only ACB_Slice_Cell_Cap ends it, after that many calls of 23.
    const std::vector<Case> cases{
        {"action without an entry", {150, 23, 0}, false, {"23"}},
        {"condition without an entry", {230, 1, 40, 23, 0}, false, {"40", "23"}},
        {"opcode as a jump target", {2, 2, 2, 23, 0}, false, {"23"}},
        {"value outside every range", {17, 23, 0}, false, {"23"}},
        {"jump outside the program", {23, 2, 200}, true, {"23"}},
        {"jump before the program", {2, -1}, true, {}},
        {"skip outside the program", {212, -50}, true, {}},
        {"loop back before the program", {3, 5, 1, 0}, true, {}},
        {"loop that never waits", {23, 2, -1}, true, Repeat("23", ACB_Slice_Cell_Cap)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trace.clear();
        capture.Texts.clear();
        ACB_Script_Error_Shown = 0;
        // A fault in the case before has left this at 1. A new fault would then be taken for one
        // of the stop program, which ends the run at once and loads nothing.
        ACB_Stopping = 0;
        ACB_Var = 1;
        Load({});
        for (std::size_t i = 0; i < c.cells.size(); ++i)
            ACB_Script_Code[i] = c.cells[i];
        ACB_Script_Run();
        // The stop program is loaded but not run in the same slice: it waits for its countdown of
        // 2 s. The trace therefore holds just the actions from before the fault.
        EXPECT_EQ(Trace, c.trace);
        ASSERT_EQ(capture.Texts.size(), 1);
        EXPECT_TRUE(capture.Texts[0].startsWith(QStringLiteral("Error In Script\n\rScript number : ")));
        EXPECT_EQ(ACB_Stopping, c.stops ? 1 : 0);
        if (c.stops) {
            // The stop program restores what Start found, then ends as failed.
            EXPECT_EQ(ACB_Script_Code[0], 40);
            EXPECT_EQ(ACB_Script_Pos, 0);
            EXPECT_EQ(ACB_Countdown, ACB_Ticks_2s);
            EXPECT_EQ(ACB_Final_Prompt, QStringLiteral("Autocalibration failed."));
        }
    }

    capture.Texts.clear();
    ACB_Script_Error_Shown = 0;
    Load({150, 151, 0});
    ACB_Script_Run();
    // The cell is numbered from 1 and shown with its value, so cell 0 holding 150 reads as number
    // 1, script 150.
    EXPECT_EQ(capture.Texts, QStringList{QStringLiteral("Error In Script\n\rScript number : 1\n\rScript : 150")})
        << "the second bad cell shows nothing";
}

TEST_F(ACB_Script_Test, Fault_Of_The_Stop_Program_Ends_The_Run_At_Once_On_Petrol)
{
    Register_Scripted_Engine();
    // The jump to 0 + 500 leaves the program, and ACB_Stopping marks the program as the stop
    // program. The end actions 199 and 99 then run directly, with no further program loaded.
    Load({2, 500});
    ACB_Stopping = 1;
    ACB_Script_Run();
    EXPECT_EQ(Trace, (std::vector<std::string>{"199", "99"}));
    EXPECT_EQ(ACB_Running, 0);
    EXPECT_EQ(ACB_Stopping, 0);

    // Without the end actions the petrol request is owed until the ECU takes
    // it; what Start found is back in the record though nothing can send it.
    Clear_Registry();
    CLB_Curve_Hold();  // as the ECU's reads leave them
    const std::array<std::uint8_t, 6> factors{100, 150, 119, 136, 128, 128};
    // The values differ from one another, so a true restore cannot be mistaken for the uniform
    // fill that stands in for a run's changes further down.
    Inject_Factor = factors;
    Inject_Factor_Hold();
    // Takes the snapshot that the stop puts back. It has to come before the changes below, which
    // play the part of a run that has already altered the gas curve, the idle point and the
    // factors.
    ACB_Save_Start_Curve();
    const auto petrol = CLB_Petrol_Point;
    const auto gas = CLB_Gas_Point;
    CLB_Gas_Point.fill(7000);
    CLB_Idle_Point = 3;
    Inject_Factor.fill(Inject_Factor_100);
    Load({2, 500});
    ACB_Stopping = 1;
    ACB_Script_Run();
    EXPECT_EQ(ACB_Running, 0);
    EXPECT_TRUE(Petrol_Mode_Owed);
    EXPECT_EQ(CLB_Petrol_Point, petrol);
    EXPECT_EQ(CLB_Gas_Point, gas);
    EXPECT_EQ(CLB_Idle_Point, 0);
    EXPECT_EQ(Inject_Factor, factors);
}

// ---- groups ----

TEST_F(ACB_Script_Test, Groups_Accumulate_Step_By_Step)
{
    // Index 0 is not used, as steps count from 1. The values encode table and step, so step 2 must
    // give 12 and 22 and a mix-up of the two tables would show.
    ACB_Step_Pause_Ticks_Of = {0, 11, 12, 13, 14, 15, 16};
    ACB_Step_Stabil_Ticks_Of = {0, 21, 22, 23, 24, 25, 26};
    const std::pair<const char*, QStringList> cases[] = {
        {"1+2+3+4", {"1", "12", "123", "1234"}},
        {"14+25+36", {"14", "1425", "142536"}},
        {"15+26+37+48", {"15", "1526", "152637", "15263748"}},
        {"1234", {"1234"}},
        {"3+", {"3"}},
        {"", {}},
    };
    for (const auto& [groups, steps] : cases) {
        SCOPED_TRACE(groups);
        ACB_Run_String = QLatin1String(groups);
        ACB_Str_Pos = 0;
        ACB_Step = 0;
        QStringList taken;
        // ACB_Next_Group returns true when no group is left, and that last call does not raise
        // ACB_Step. The limit of 10 ends the loop should the end never be reported. For "14+25+36"
        // the groups taken are "14", "1425" and "142536".
        while (!ACB_Next_Group() && taken.size() < 10) {
            taken << ACB_Group_Cylinders;
            EXPECT_EQ(ACB_Step_Pause_Ticks, 10 + ACB_Step);
            EXPECT_EQ(ACB_Step_Stabil_Ticks, 20 + ACB_Step);
        }
        EXPECT_EQ(taken, steps);
        EXPECT_EQ(ACB_Step, steps.size());
    }
}

TEST_F(ACB_Script_Test, Group_Strings_Are_Checked_Before_They_Run)
{
    // A valid string has one to six groups of plain digits, joined by single plus signs, with no
    // empty group and no cylinder twice. Cylinders must lie within the engine's number, but need
    // not all appear or be in order. A closing plus is refused here even though ACB_Next_Group can
    // walk through "3+".
    const std::tuple<const char*, int, bool> cases[] = {
        {"1+2+3+4", 4, true},
        {"1234", 4, true},
        {"14+25+36", 6, true},
        {"15+26+37+48", 8, true},
        {"1+2+3+4+5+6", 6, true},
        {"2+1", 4, true},
        {"14+25+36", 7, true},      // 7 cylinders count as 6
        {"1+2", 4, true},           // part of the cylinders
        {"1+2+3+4+5+6+7", 8, false},  // seven groups
        {"1+2+3+4+5", 4, false},    // cylinder 5 of 4
        {"1234567", 7, false},      // 7 counts as 6
        {"1+1", 4, false},
        {"1+2+", 4, false},
        {"+1", 4, false},
        {"1++2", 4, false},
        {"", 4, false},
        {"+", 4, false},
        {"0+1", 4, false},
        {"1 2", 4, false},
        {"a", 4, false},
        {"1+2", 0, false},
        {"\xd9\xa1", 4, false},  // an Arabic-Indic one
    };
    for (const auto& [groups, cylinders, valid] : cases) {
        SCOPED_TRACE(groups);
        // Read as UTF-8 so that the last row arrives as one character that Unicode counts as a
        // digit. It must still be refused, because cylinders are the ASCII digits alone.
        EXPECT_EQ(ACB_Group_String_Valid(QString::fromUtf8(groups), cylinders), valid) << cylinders;
    }
}

// ---- countdown ----

TEST_F(ACB_Script_Test, Countdown_Runs_A_Slice_On_The_Answer_That_Reaches_Zero)
{
    Register_Scripted_Engine();
    Load({23, 0, 35, 0});
    // The first two answers just count down, and the third reaches zero and runs the slice. The
    // gauge moves by one per answer, which gives 3; the maximum of 100 leaves it room to do so.
    ACB_Countdown = 3;
    page.maximum = 100;
    EXPECT_EQ(Ticks_Until_Slice(10), 3);
    EXPECT_EQ(page.progress, 3);
    ACB_Countdown = 1;
    // Holding the gauge does not hold the run: the second slice still comes on its answer.
    ACB_Progress_Held = 1;
    EXPECT_EQ(Ticks_Until_Slice(10), 1);
    EXPECT_EQ(page.progress, 3) << "the gauge holds";
    EXPECT_EQ(Trace, (std::vector<std::string>{"23", "35"}));
}

TEST_F(ACB_Script_Test, No_Slice_Runs_While_A_Transfer_Is_Busy_And_A_Lost_Transfer_Never_Stalls_The_Run)
{
    Register_Scripted_Engine();
    // Small fixed numbers make the waits below countable and independent of the reply times in the
    // settings.
    ACB_Ticks_2s = 12;
    ACB_Transfer_Wait = 3;
    Load({23, 0, 35, 0});
    ACB_Countdown = 2;
    page.maximum = 100;
    Transmit_Busy = true;
    for (int tick = 0; tick < 30; ++tick)
        ACB_Timer_Tick();
    EXPECT_TRUE(Trace.empty());
    EXPECT_EQ(page.progress, 0) << "the gauge stands while a transfer runs";

    // The transfer ended without its end taking the run on: it goes on by itself.
    Transmit_Busy = false;
    ACB_Pause = 0;
    // The run needs 1 + 3 = 4 answers to go on after the transfer has ended. ACB_Pause is back at
    // 1 afterwards, so the countdown is working again.
    EXPECT_EQ(Ticks_Until_Slice(40), 1 + ACB_Transfer_Wait);
    EXPECT_EQ(ACB_Pause, 1);

    // A transfer that never starts: the same after 2 s of answers.
    Trace.clear();
    // With a countdown of 0 the run waits for a transfer to take it on. Here none does, so it
    // takes 12 + 1 + 3 = 16 answers until the second slice runs 35.
    ACB_Countdown = 0;
    EXPECT_EQ(Ticks_Until_Slice(40), ACB_Ticks_2s + 1 + ACB_Transfer_Wait);
    EXPECT_EQ(Trace, std::vector<std::string>{"35"});
}

TEST_F(ACB_Script_Test, A_Transfer_That_Never_Ends_Stops_The_Run)
{
    Register_Scripted_Engine();
    Load({23, 0});
    page.start_down = true;
    ACB_Countdown = 0;
    Transmit_Busy = true;
    // The loop ends as soon as the run is being stopped; 5000 answers are the upper bound, so a
    // run that hangs fails the checks below and does not block the test.
    for (int tick = 0; tick < 5000 && !ACB_Stopping; ++tick)
        ACB_Timer_Tick();
    EXPECT_EQ(ACB_Stopping, 1);
    EXPECT_FALSE(page.start_down);
    EXPECT_EQ(ACB_Script_Code[0], 40);
    EXPECT_EQ(ACB_Final_Prompt, QStringLiteral("Autocalibration failed."));
}

TEST_F(ACB_Script_Test, Missing_Petrol_Pulses_Stop_The_Run_With_The_Reason)
{
    const std::tuple<int, std::int32_t, const char*> cases[] = {
        {0, 40, "Autocalibration failed. No pulse from petrol injectors."},
        {1, 0, "Adjustment failed. No pulse from petrol injectors."},
    };
    for (const auto& [inner, first_cell, text] : cases) {
        SCOPED_TRACE(inner);
        // The case before ends with its stop program still pending, and Start is refused until the
        // release. SetUp does not run between cases, so registry and state are reset here.
        Clear_Registry();
        ACB_State_Reset();
        Register_Scripted_Engine();
        page.inner = inner;
        page.start_down = true;
        ACB_Start_Stop();
        ASSERT_EQ(ACB_Running, 1);
        Petrol_Time.fill(0);
        // Index 4 is cylinder 5. Its pulses alone must not keep the run alive.
        Petrol_Time[4] = 3000;  // cylinders 1 to 4 decide
        Trace.clear();
        // A slice is due on this very answer. The empty trace shows that the pulses are checked
        // before the slice and that the slice is then dropped.
        ACB_Countdown = 1;
        ACB_Timer_Tick();
        EXPECT_TRUE(Trace.empty()) << "nothing else in that answer";
        EXPECT_FALSE(page.start_down);
        EXPECT_EQ(ACB_Stopping, 1);
        EXPECT_EQ(ACB_Countdown, ACB_Ticks_2s);
        // The first cell is compared for inner page 0 alone, so the 0 in the row for page 1 is not
        // used.
        if (inner == 0) {
            EXPECT_EQ(ACB_Script_Code[0], first_cell);
        }
        EXPECT_EQ(ACB_Final_Prompt, QLatin1String(text));
        Petrol_Time[0] = 3000;
    }
}

// ---- Start and Stop ----

TEST_F(ACB_Script_Test, Start_Runs_The_Chosen_Program_And_Stop_Its_Stop_Program)
{
    Register_Scripted_Engine();
    page.start_down = true;
    ACB_Start_Stop();
    EXPECT_EQ(ACB_Running, 1);
    EXPECT_EQ(ACB_Stopping, 0);
    EXPECT_EQ(ACB_Script_Code[0], 21);
    // Action 20 is sent by Start itself. The program's own first cell, 21, has to wait for the
    // countdown of 0.5 s.
    EXPECT_EQ(Trace, std::vector<std::string>{"20"}) << "0.5 s on petrol first";
    EXPECT_EQ(ACB_Countdown, ACB_Ticks_500ms);
    EXPECT_EQ(page.caption, QStringLiteral("Stop"));
    EXPECT_EQ(page.controls_enabled, 0);
    EXPECT_EQ(page.script_controls_enabled, 0);
    EXPECT_EQ(page.cut_off, 5000);

    page.start_down = false;
    ACB_Start_Stop();
    EXPECT_EQ(ACB_Stopping, 1);
    // Stopping is still a run: ACB_Running stays 1 so that the answers go on driving the stop
    // program, and it falls with the release 99.
    EXPECT_EQ(ACB_Running, 1);
    EXPECT_EQ(ACB_Script_Code[0], 40);
    EXPECT_EQ(ACB_Countdown, ACB_Ticks_2s);
    EXPECT_EQ(ACB_Final_Prompt, QStringLiteral("Autocalibration stopped."));

    // The stop program runs to its release.
    Trace.clear();
    Run_To_End();
    EXPECT_EQ(Trace, Join({{"40", "36", "37"}, Repeat("38", 31), {"39", "199", "99"}}));
    EXPECT_EQ(ACB_Running, 0);
}

// An animated run brings the curve to the front through the program's frame
// host; without the animation the view stays as the user left it.
TEST_F(ACB_Script_Test, Animated_Transfer_Asks_The_Program_To_Show_The_Calibration)
{
    for (const bool animate : {false, true}) {
        SCOPED_TRACE(animate ? "animated" : "still");
        // Made anew in each pass, so the calls of one setting are not counted for the other.
        test_support::Test_Frame_Host program;
        Settings->ACB_Animate = animate;
        ACB_Animate_Show();
        EXPECT_EQ(program.calls, animate ? QStringList{"show calibration"} : QStringList{});
    }
}

TEST_F(ACB_Script_Test, Start_Is_Refused_From_Stop_Until_The_Release)
{
    Register_Scripted_Engine();
    page.start_down = true;
    ACB_Start_Stop();
    page.start_down = false;
    ACB_Start_Stop();
    ASSERT_EQ(ACB_Stopping, 1);

    // Presses Start and then Stop while the run is ending, and compares program, position,
    // countdown and the stopping flag with a copy taken just before. The first call must push the
    // button up again; with the button up, the second call counts as a Stop.
    const auto refused = [this](const char* when) {
        SCOPED_TRACE(when);
        const auto code = ACB_Script_Code;
        const std::int32_t pos = ACB_Script_Pos, countdown = ACB_Countdown;
        const std::uint8_t stopping = ACB_Stopping;
        Trace.clear();
        page.start_down = true;
        ACB_Start_Stop();
        EXPECT_FALSE(page.start_down);
        EXPECT_TRUE(Trace.empty());
        EXPECT_EQ(ACB_Script_Code, code);
        EXPECT_EQ(ACB_Script_Pos, pos);
        EXPECT_EQ(ACB_Countdown, countdown);
        EXPECT_EQ(ACB_Stopping, stopping);
        EXPECT_EQ(ACB_Running, 1);
        // A second Stop does not start the stop program over.
        ACB_Start_Stop();
        EXPECT_EQ(ACB_Script_Pos, pos);
        EXPECT_EQ(ACB_Countdown, countdown);
    };
    refused("stop program waiting");
    ACB_Script_Run();
    refused("stop program running");
    // Run up to action 199: the run is ending but not released.
    while (Trace.empty() || Trace.back() != "199")
        ACB_Script_Run();
    ACB_Stopping = 0;  // as action 199 leaves it
    // ACB_Stopping is 0 now while ACB_Running is still 1. The refusal must therefore hold on
    // ACB_Running too, or a new run would be loaded over the release.
    refused("after the end of the run");
    ACB_Script_Run();
    EXPECT_EQ(ACB_Running, 0);

    page.start_down = true;
    ACB_Start_Stop();
    EXPECT_EQ(ACB_Running, 1) << "released: Start works again";
}

TEST_F(ACB_Script_Test, Start_Refuses_A_Group_String_That_Cannot_Run)
{
    Register_Scripted_Engine();
    // With four cylinders the 5 in "1+5" does not exist, so the string is refused before anything
    // is recorded or sent.
    Settings->ACB_Cylinders = 4;
    Settings->ACB_Script = QStringLiteral("1+5");
    page.start_down = true;
    ACB_Start_Stop();
    EXPECT_EQ(ACB_Running, 0);
    EXPECT_FALSE(page.start_down);
    EXPECT_EQ(page.caption, QStringLiteral("Start"));
    EXPECT_TRUE(Trace.empty()) << "nothing is sent";
    ASSERT_EQ(capture.Texts.size(), 1);
    EXPECT_TRUE(capture.Texts[0].contains(QStringLiteral("\"1+5\"")));

    // Nor one whose curve could not be sent back at its stop.
    Settings->ACB_Script = QStringLiteral("1+2+3+4");
    // Each pair spoils one point of a curve, and the value tells which curve: 32001 goes to the
    // last gas point, 6000 to petrol point 4. The latter equals point 3, so the petrol curve no
    // longer rises there.
    for (const auto& [point, value] : {std::pair{8, 32001}, std::pair{4, 6000}}) {
        const auto petrol = CLB_Petrol_Point;
        const auto gas = CLB_Gas_Point;
        (value > 30000 ? CLB_Gas_Point : CLB_Petrol_Point)[static_cast<std::size_t>(point)] = value;
        page.start_down = true;
        ACB_Start_Stop();
        EXPECT_EQ(ACB_Running, 0) << point;
        EXPECT_FALSE(page.start_down);
        EXPECT_TRUE(Trace.empty());
        // Put back after each case, so that the second start is refused for its own point and not
        // for that of the first.
        CLB_Petrol_Point = petrol;
        CLB_Gas_Point = gas;
    }
    // One message for the group string and one for each of the two curves.
    EXPECT_EQ(capture.Texts.size(), 3);

    // Stop with nothing running does nothing either.
    page.start_down = false;
    ACB_Start_Stop();
    EXPECT_EQ(ACB_Running, 0);
    EXPECT_EQ(ACB_Stopping, 0);
}

// ---- page logic ----

TEST_F(ACB_Script_Test, Waits_Are_Counted_In_Answers)
{
    struct Case {
        int delay, compensation;
        std::int32_t t500, t1s, t2s, step_pause;
    };
    // The time is divided by delay plus compensation and cut to a whole number, with at least 3
    // answers. For 60 + 100 = 160 ms, 2000 / 160 = 12.5 gives 12 and 5000 / 160 gives 31. For 600
    // ms, 1000 / 600 gives 1, which is raised to 3. A sum of 0 or below counts as 160.
    const Case cases[] = {
        {60, 100, 3, 6, 12, 31},
        {200, 400, 3, 3, 3, 8},
        {1, 1, 250, 500, 1000, 2500},
        {0, 0, 3, 6, 12, 31},    // no usable sum: the defaults'
        {-50, 10, 3, 6, 12, 31},
    };
    Settings->ACB_Pause_Step[1] = 5000;
    // A step without a time still waits the minimum of 3 answers, whatever the reply time is.
    Settings->ACB_Stabil_Step[2] = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        Settings->Reply_Delay = c.delay;
        Settings->Delay_Compensation = c.compensation;
        ACB_Compute_Ticks();
        EXPECT_EQ(ACB_Ticks_500ms, c.t500);
        EXPECT_EQ(ACB_Ticks_1s, c.t1s);
        EXPECT_EQ(ACB_Ticks_2s, c.t2s);
        EXPECT_EQ(ACB_Step_Pause_Ticks_Of[1], c.step_pause);
        EXPECT_EQ(ACB_Step_Stabil_Ticks_Of[2], 3);
    }
}

TEST_F(ACB_Script_Test, Prepare_Resets_Before_A_Run_And_Only_Shows_During_One)
{
    Settings->ACB_Pause_Step[1] = Settings->ACB_Stabil_Step[1] = 5000;  // 31 answers each
    Settings->ACB_Pause_Step[2] = Settings->ACB_Stabil_Step[2] = 1000;  // 6 each
    ACB_Step_Count = 2;
    ACB_Petrol_Sum = ACB_Gas_Sum = 4000;
    ACB_Petrol_Count = ACB_Gas_Count = 1;
    ACB_Step = 3;
    // While a run is active the sums, the step and the gauge belong to it, so preparing must leave
    // them as they are. The values set above are all different from what a reset would give.
    ACB_Running = 1;
    page.progress = 7;
    page.maximum = 50;
    ACB_Prepare_Run();
    EXPECT_EQ(ACB_Petrol_Sum, 4000);
    EXPECT_EQ(ACB_Step, 3);
    EXPECT_EQ(page.progress, 7);
    EXPECT_EQ(page.maximum, 50);

    ACB_Running = 0;
    ACB_Prepare_Run();
    EXPECT_EQ(ACB_Petrol_Sum + ACB_Gas_Sum + ACB_Petrol_Count + ACB_Gas_Count, 0);
    EXPECT_EQ(ACB_Step, 0);
    EXPECT_EQ(page.progress, 0);
    // Each step counts twice its two waits, and a fixed 3 * 3 is added: 2 * 62 + 2 * 12 + 9 = 157
    // answers for the two steps.
    EXPECT_EQ(page.maximum, 2 * (31 + 31) + 2 * (6 + 6) + 3 * 3);
    EXPECT_EQ(ACB_Run_String, Settings->ACB_Script);
}

TEST_F(ACB_Script_Test, Lambda_Trace_Scales_And_Scrolls)
{
    ACB_Lambda_W = 461;
    ACB_Lambda_H = 93;
    // The drawing height is 93 - 4 = 89 and the range is 500 / scale in whole numbers, so scale 3
    // gives 166. For 600 the division gives 0, which is raised to 1. Scale 0 gives no range and a
    // factor of 0, not a division by zero.
    const std::pair<int, double> scales[] = {{5, 89.0 / 100}, {1, 89.0 / 500}, {3, 89.0 / 166},
                                             // Above 500 the range is one step.
                                             {600, 89.0}, {0, 0.0}};
    for (const auto& [scale, y] : scales) {
        SCOPED_TRACE(scale);
        Configuration.Liambda_Scale = scale;
        ACB_Lambda_Scale();
        EXPECT_DOUBLE_EQ(ACB_Lambda_Y_Scale, y);
        EXPECT_DOUBLE_EQ(ACB_Lambda_X_Step, 461 / 400.0);
        // -1 means an empty trace; the first sample raises it to index 0.
        EXPECT_EQ(ACB_Lambda_Count, -1);
        Liambda_Current = 50;
        ACB_Add_Lambda_Sample();
        // Heights are counted from the top, with the zero line at 93 - 2 = 91. At scale 5 a value
        // of 50 gives 50 * 0.89 = 44.5, cut to 44, so the point lies at 47.
        EXPECT_EQ(ACB_Lambda_Trace[0], 91 - static_cast<int>(50 * y));
    }
    EXPECT_EQ(ACB_Lambda_Trace[0], 91) << "no lambda range: a flat trace";
}

// The trace spans the program's number of samples across its picture, then
// scrolls.
TEST_F(ACB_Script_Test, Lambda_Trace_Spans_The_Programs_Samples)
{
    ACB_Lambda_W = 461;
    ACB_Lambda_H = 93;
    Configuration.Liambda_Scale = 5;
    const struct {
        const Program_Profile& profile;
        int samples;
    } cases[] = {{Program_Profile::Workshop(), 400}, {Program_Profile::Installer(), 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.samples);
        const test_support::Profile_Scope scope(c.profile);
        const int diagrams = page.diagrams;
        ACB_Lambda_Scale();
        EXPECT_DOUBLE_EQ(ACB_Lambda_X_Step, 461.0 / c.samples);
        // Each sample has its own index as its value, so after scrolling a cell shows which sample
        // it holds.
        for (int i = 0; i < c.samples; ++i) {
            Liambda_Current = i;
            ACB_Add_Lambda_Sample();
        }
        EXPECT_EQ(ACB_Lambda_Count, c.samples - 1);
        Liambda_Current = 100;
        // The trace is full, so this sample pushes the first one out and the count stays. Cell 0
        // now holds the sample of value 1, and the new value 100 sits in the last cell at 91 - 89
        // = 2.
        ACB_Add_Lambda_Sample();
        EXPECT_EQ(ACB_Lambda_Count, c.samples - 1);
        const auto at = [](int i) { return ACB_Lambda_Trace[static_cast<std::size_t>(i)]; };
        EXPECT_EQ(at(0), 91 - static_cast<int>(1 * 0.89));
        EXPECT_EQ(at(c.samples - 2), 91 - static_cast<int>((c.samples - 1) * 0.89));
        EXPECT_EQ(at(c.samples - 1), 91 - 89);
        // For the second profile this is cell 300, which the 400 samples of the first pass had
        // filled. A 0 there shows that the old trace was cleared.
        EXPECT_EQ(at(c.samples), 0) << "past the trace";
        // One redraw for each sample added, the scrolling one included, makes at least c.samples +
        // 1.
        EXPECT_GT(page.diagrams, diagrams + c.samples);
    }
}

TEST_F(ACB_Script_Test, Controls_Stay_Locked_During_A_Run)
{
    ACB_Running = 1;
    ACB_Unlock_Controls();
    // Still -1: during a run the page is not told anything, not even to stay locked.
    EXPECT_EQ(page.controls_enabled, -1);
    ACB_Running = 0;
    ACB_Unlock_Controls();
    EXPECT_EQ(page.controls_enabled, 1);
    EXPECT_EQ(page.script_controls_enabled, 1);
}

TEST_F(ACB_Script_Test, Settings_Keys_Hold_The_Own_Script_Only_For_ANOTHER)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    struct Case {
        const char* type;
        int cylinders;
        const char* script_key;  // nullptr: none
    };
    const Case cases[] = {
        {"Default", 4, nullptr},
        {"ANOTHER", 4, "ACB_Script_4"},
        {"ANOTHER", 7, "ACB_Script_6"},
        {"ANOTHER", 8, "ACB_Script_8"},
        {"ANOTHER", 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cylinders);
        // Keys saved by the case before would otherwise still be in the file and be counted again.
        QFile::remove(path);
        Settings->ACB_SCR_Type = QLatin1String(c.type);
        Settings->ACB_Cylinders = c.cylinders;
        Settings->ACB_Script = QStringLiteral("2+1");
        Settings->ACB_Lambda = false;
        Settings->ACB_Pause_Step[3] = 7000;
        Settings->ACB_Compar_Step[6] = 45;
        Settings->ADJ_Pause = 12000;
        Key_File_Open(path);
        ACB_Save_Settings();
        ADJ_Save_Settings();
        QStringList keys = Key_List;
        const bool another = QLatin1String(c.type) == ACB_SCR_Another;
        // Four keys are always saved for the calibration and two for the adjustment. "ANOTHER"
        // adds 3 keys for each of 6 steps, 18 in all, and the script key where the number of
        // cylinders has one: 6 keys for "Default", 25 for four cylinders, 24 for three.
        EXPECT_EQ(keys.size(), 4 + (c.script_key ? 1 : 0) + (another ? 18 : 0) + 2);
        // Key_Find leaves what it found in Key_Value, so the value has to be read before the next
        // search. The && keeps that order and skips the comparison when the key is missing.
        EXPECT_TRUE(Key_Find(QStringLiteral("ACB_Lambda")) && Key_Value == QStringLiteral("False"));
        EXPECT_TRUE(Key_Find(QStringLiteral("ADJ_Pause")) && Key_Value == QStringLiteral("12"));
        if (c.script_key) {
            EXPECT_TRUE(Key_Find(QLatin1String(c.script_key)) && Key_Value == QStringLiteral("2+1"));
        }
        if (another) {
            // Pauses are saved in seconds, so 7000 ms becomes "7", while the comparison value is
            // saved as it stands.
            EXPECT_TRUE(Key_Find(QStringLiteral("ACB_Pause_Step_3")) && Key_Value == QStringLiteral("7"));
            EXPECT_TRUE(Key_Find(QStringLiteral("ACB_Compar_Step_6")) && Key_Value == QStringLiteral("45"));
            const int first_step = static_cast<int>(keys.indexOf(QStringLiteral("ACB_Pause_Step_1")));
            // The keys go step by step, with pause, stabil and compar of one step together before
            // the next step begins.
            EXPECT_EQ(keys.mid(first_step, 4), (QStringList{"ACB_Pause_Step_1", "ACB_Stabil_Step_1",
                                                            "ACB_Compar_Step_1", "ACB_Pause_Step_2"}));
        }
        Key_File_Close();
    }
}

}  // namespace

// A run changes the curve and the influences under the car file: it is saved after the release.
TEST_F(Car_Files_Test, Car_File_Waits_For_The_End_Of_A_Run)
{
    Defaults();
    ACB_State_Reset();
    Settings->CFG_File_Name = QStringLiteral("AB123.cfg");
    Configuration.Car_Num = QStringLiteral("AB123");
    // With the car number set and the changes unsaved, all that the save needs is in place.
    // ACB_Running is then the one thing that holds the file back.
    Car_Num_Set = true;
    CFG_Unsaved = true;
    ACB_Running = 1;
    Configuration_Live_Request_Step();
    EXPECT_FALSE(QFile::exists(Cfg_Path(QStringLiteral("AB123.cfg"))));
    EXPECT_TRUE(CFG_Unsaved);
    ACB_Running = 0;
    // The same call as before, with nothing changed but the released run, now writes the file and
    // clears the unsaved mark. The changes were kept waiting and not lost.
    Configuration_Live_Request_Step();
    EXPECT_TRUE(QFile::exists(Cfg_Path(QStringLiteral("AB123.cfg"))));
    EXPECT_FALSE(CFG_Unsaved);
}
