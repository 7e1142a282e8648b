// The per-cylinder adjustment without widgets: factor arithmetic, bytes that
// survive a read and a write, the car-file keys, the cylinder walk, the
// program's cells, its actions and the per-answer sampling.
#include <QTemporaryDir>

#include <vector>

#include "config/acb_adjust.h"
#include "record/configuration_record.h"
#include "config_fixture.h"
#include "frame/key_file.h"
#include "link/link_state.h"
#include "link/live_data_host.h"
#include "link/live_status.h"
#include "link/param_neighbours.h"
#include "link/status_messages.h"
#include "support/adjust_view_recorder.h"

namespace {

// Stands in for the window's Start button. The constructor installs the object as the live data
// host and the destructor sets the host to null, not to whatever was installed before, so a second
// one must not be created while the first lives.
struct Start_Button_Host : Live_Data_Host {
    // The sampling test changes this between answers; ACB_Running() reads it at each call, so a
    // change takes effect without installing the host again.
    bool down = true;
    Start_Button_Host() { Set_Live_Data_Host(this); }
    ~Start_Button_Host() override { Set_Live_Data_Host(nullptr); }
    bool ACB_Running() override { return down; }
};

// The adjustment keeps its state in globals such as Inject_Factor, ACB_Str_Pos and ACB_Running.
// The fixture therefore resets them before and after each test, so neither a failed test nor an
// earlier suite leaves a run half done for the next one.
class Adjust_Test : public Config_Test {
protected:
    void SetUp() override
    {
        Config_Test::SetUp();
        ACB_State_Reset();
        ADJ_Reset_Factors();
        // Four cylinders is a count with an adjustment. With eight, ADJ_Collect_Factors would give
        // 128 for every factor and hide what the up-downs hold.
        Configuration.Inject_Num = 4;
        // Run_Action looks the actions up by code, so they have to be registered before a test
        // body runs.
        Register_ADJ_Actions();
    }
    void TearDown() override
    {
        ACB_State_Reset();
        ADJ_Reset_Factors();
        Config_Test::TearDown();
    }

    // Runs one program action directly, without the script or its timer. The ASSERT leaves this
    // helper and not the calling test, so after an unknown code the test goes on with its own
    // checks.
    static void Run_Action(int code)
    {
        ACB_Action action = ACB_Action_Of(code);
        ASSERT_NE(action, nullptr) << code;
        action();
    }

    // Records what the code shows. Cylinder n is at position[n] and element 0 is unused, while
    // Inject_Factor counts from 0: position[3] belongs to Inject_Factor[2].
    test_support::Adjust_View_Recorder view;
};

// The factor moves four percent for each percent the gas average differs from the petrol average,
// and is then limited to 80..120. 5100 against 5000 is 102 %, so 100 + 4 x 2 = 108; 4900 is 98 %,
// so 92. Without a usable quotient the result is a neutral 100.
TEST_F(Adjust_Test, FactorFollowsTheRatioOfGasToPetrolAverages)
{
    const struct {
        std::int32_t gas_sum, gas_count, petrol_sum, petrol_count;
        int percent;
    } cases[] = {
        {5100, 1, 5000, 1, 108},
        {4900, 1, 5000, 1, 92},
        {5400, 1, 5000, 1, 120},             // 132 limited
        {40000, 10, 50000, 10, 80},          // 20 limited
        {50189, 10, 50000, 10, 101},         // integer averages: 5018 / 5000, not 5018.9 (102)
        {5000, 0, 5000, 1, 100},             // no gas samples
        {5000, 1, 5000, 0, 100},             // no petrol samples
        {5000, 1, 0, 1, 100},                // petrol sum 0
        {5000, 1, 5, 10, 100},               // petrol average 0: no quotient
        {2000000000, 1, 1, 1, 120},          // a wild ratio stays within the limits
        {-5000, 1, 5000, 1, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gas_sum << "/" << c.gas_count << " " << c.petrol_sum << "/"
                                        << c.petrol_count);
        EXPECT_EQ(ADJ_Factor_From_Ratio(c.gas_sum, c.gas_count, c.petrol_sum, c.petrol_count), c.percent);
    }
    EXPECT_EQ(ACB_Average_Text(0, 0), "0");
    EXPECT_EQ(ACB_Average_Text(50999, 10), "509");  // hundredths of a millisecond, truncated
    // A negative count is treated like no samples and is not divided by.
    EXPECT_EQ(ACB_Average_Text(123456, -1), "0");
}

// A byte of 128 stands for 100 %, so one percent is 1.28 steps, rounded to the nearest in both
// directions. 144 / 1.28 = 112.5 shows as 113, and 99 x 1.28 = 126.72 is collected as 127. Bytes
// beyond the up-down's range show as its limit: 200 would be 156 % and shows 120.
TEST_F(Adjust_Test, FactorBytesShowAsPercentAndComeBackFromTheUpDowns)
{
    // byte -> percent shown
    const struct {
        std::uint8_t byte;
        int shown;
    } shows[] = {{128, 100}, {154, 120}, {102, 80}, {130, 102}, {144, 113}, {127, 99}, {200, 120}, {60, 80}};
    for (const auto& c : shows) {
        Inject_Factor[2] = c.byte;
        ADJ_Show_Factors();
        EXPECT_EQ(view.position[3], c.shown) << int(c.byte);
    }
    // percent on the up-down -> byte collected
    const struct {
        int percent;
        std::uint8_t byte;
    } collects[] = {{80, 102}, {120, 154}, {100, 128}, {99, 127}, {101, 129}, {110, 141}};
    for (const auto& c : collects) {
        // 0 is not the byte of any percentage in the table, so a collect that writes nothing
        // cannot pass.
        Inject_Factor[0] = 0;
        view.position[1] = c.percent;
        ADJ_Collect_Factors();
        EXPECT_EQ(Inject_Factor[0], c.byte) << c.percent;
    }
}

// Percent is coarser than the byte, so converting there and back can shift a factor by one. A
// collect therefore has to keep the byte that was shown as long as its up-down has not moved.
// Bytes outside the range are the exception: 155 shows as 120 and returns as 154, 100 shows as 80
// and returns as 102.
TEST_F(Adjust_Test, AFactorReadAndSentBackUnchangedIsTheSameByte)
{
    Inject_Factor = {130, 131, 127, 155, 100, 128};  // 130 shows as 102 %, which gives 131
    ADJ_Show_Factors();
    ADJ_Collect_Factors();
    EXPECT_EQ(Inject_Factor, (std::array<std::uint8_t, 6>{130, 131, 127, 154, 102, 128}));  // the last two were out of range

    view.position[1] = 103;  // the user changed cylinder 1 only
    ADJ_Collect_Factors();
    // The moved up-down is converted afresh: 103 x 1.28 = 131.84, so 132.
    EXPECT_EQ(Inject_Factor[0], 132);
    EXPECT_EQ(Inject_Factor[1], 131);

    // Without an up-down (no page) nothing is overwritten.
    Set_ACB_View(nullptr);
    Inject_Factor = {130, 131, 132, 133, 134, 135};
    ADJ_Collect_Factors();
    EXPECT_EQ(Inject_Factor, (std::array<std::uint8_t, 6>{130, 131, 132, 133, 134, 135}));
    Set_ACB_View(&view);
}

// Collecting and saving take different paths for eight cylinders. Inject_Factor, which goes to the
// ECU, becomes 128 throughout, yet ADJ_Write_Factors still stores the up-downs: 90 % is written as
// 115 although the collected byte is 128.
TEST_F(Adjust_Test, EightCylindersSendOneHundredPercentButTheFileKeepsTheUpDowns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("CAR.cfg"));
    Configuration.Inject_Num = 8;
    view.position = {0, 80, 90, 100, 110, 120, 101};

    ADJ_Collect_Factors();
    EXPECT_EQ(Inject_Factor, (std::array<std::uint8_t, 6>{128, 128, 128, 128, 128, 128}));

    Key_File_Open(path);  // a new file: an empty store
    ADJ_Write_Factors();
    ASSERT_TRUE(Key_File_Save(path));
    // Loading again makes the checks below read what reached the file, not the store that was just
    // filled.
    ASSERT_TRUE(Key_File_Load(path));
    const std::vector<std::pair<const char*, int>> keys{
        {"ACB_Inject_Factor1", 102}, {"ACB_Inject_Factor2", 115}, {"ACB_Inject_Factor3", 128},
        {"ACB_Inject_Factor4", 141}, {"ACB_Inject_Factor5", 154}, {"ACB_Inject_Factor6", 129}};
    for (const auto& [key, byte] : keys) {
        ASSERT_TRUE(Key_Find(QLatin1String(key))) << key;
        EXPECT_EQ(Key_Value, QString::number(byte)) << key;
    }
    // Key_Find leaves its result in the globals Key_Value and Key_Remark. After the loop they
    // belong to factor 6, so key 3 has to be found again before its remark is checked.
    ASSERT_TRUE(Key_Find(QStringLiteral("ACB_Inject_Factor3")));
    EXPECT_EQ(Key_Remark, "Adjustment : Injector 3 factor");
    Key_File_Close();
}

TEST_F(Adjust_Test, FactorKeysAreReadAsTheLowByteAndMissingOnesLeaveTheFactor)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("OLD.cfg"));
    Key_File_Open(path);  // a new file: an empty store
    Key_Set(QStringLiteral("ACB_Inject_Factor1"), QStringLiteral("130"), {});
    Key_Set(QStringLiteral("ACB_Inject_Factor2"), QStringLiteral("386"), {});  // 256 + 130
    // Text that is no number counts like a missing key: factor 4 stays as it was.
    Key_Set(QStringLiteral("ACB_Inject_Factor4"), QStringLiteral("many"), {});
    ASSERT_TRUE(Key_File_Save(path));

    // Six different starting values show which factors the read touched: 3 to 6 must survive.
    Inject_Factor = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(Key_File_Load(path));
    ADJ_Read_Factors();
    Key_File_Close();
    EXPECT_EQ(Inject_Factor, (std::array<std::uint8_t, 6>{130, 130, 3, 4, 5, 6}));
}

// Each call of condition 204 takes the text up to the next '+' as ACB_Group_Cylinders and returns
// false; once the string is used up it returns true. "14+25" thus gives two groups, and an empty
// string is done at the first call.
TEST_F(Adjust_Test, CylindersAreTakenOneAtATime)
{
    const struct {
        const char* run;
        QStringList groups;
    } cases[] = {
        {"1+2+3+4+5+6", {"1", "2", "3", "4", "5", "6"}},
        {"1+2+3+4", {"1", "2", "3", "4"}},
        {"14+25", {"14", "25"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run);
        ACB_Run_String = QLatin1String(c.run);
        ACB_Str_Pos = 0;
        QStringList taken;
        // The longest string has six groups, so ten calls are enough; the bound keeps a condition
        // that never turns true from hanging the test.
        for (int guard = 0; guard < 10; ++guard) {
            // Set before every call to show that 204 clears the flag each time, also on the call
            // that finds no more cylinders.
            ACB_Correction_Failed = 1;
            if (ACB_Condition_Of(204)()) {
                EXPECT_EQ(ACB_Correction_Failed, 0);
                break;
            }
            EXPECT_EQ(ACB_Correction_Failed, 0);
            taken << ACB_Group_Cylinders;
        }
        EXPECT_EQ(taken, c.groups);
        EXPECT_TRUE(ACB_Condition_Of(204)());  // and stays done
        EXPECT_FALSE(ACB_Condition_Of(205)());
    }
}

TEST_F(Adjust_Test, TheProgramsAreTheirCellsAndASecondRunStartsAtCylinderOne)
{
    // Stale state of a run before.
    ACB_Str_Pos = 7;
    ACB_Group_Cylinders = QStringLiteral("4");
    ACB_Script_Pos = 12;
    ADJ_Build_Script();
    const std::vector<std::int32_t> program{100, 205, 11, 104, 24, 27, 102, 28, 31, 103, 101, 2, -10, 20, 105, 106, 199, 99};
    EXPECT_EQ(std::vector<std::int32_t>(ACB_Script_Code.begin(), ACB_Script_Code.begin() + 18), program);
    EXPECT_EQ(ACB_Script_Pos, 0);
    EXPECT_EQ(ACB_Str_Pos, 0);
    EXPECT_TRUE(ACB_Group_Cylinders.isEmpty());
    ASSERT_FALSE(ACB_Condition_Of(204)());
    EXPECT_EQ(ACB_Group_Cylinders, "1");

    ACB_Ticks_2s = 7;
    // The stop program overwrites just the first four cells and rewinds the script. The 24
    // expected in the fifth is left from the program built above, where it is also the fifth cell.
    ADJ_Build_Stop_Script();
    // Gauge, the factors Start found back, petrol, the release; later cells untouched.
    EXPECT_EQ(std::vector<std::int32_t>(ACB_Script_Code.begin(), ACB_Script_Code.begin() + 5),
              (std::vector<std::int32_t>{42, 107, 199, 149, 24}));
    EXPECT_EQ(ACB_Script_Pos, 0);
    EXPECT_EQ(ACB_Countdown, 7);
}

// Odd counts use the nearest supported string: three cylinders run as four, seven as six. The
// gauge follows the string: "1+2+3+4" has three '+' signs, so 2 x 3 + 2 = 8 waits.
TEST_F(Adjust_Test, PrepareSetsTheRunStringAndGaugeByCylinderCount)
{
    const struct {
        int cylinders;
        const char* run;
        int groups;  // 2p + 2 for p '+' signs; 0: no adjustment
    } cases[] = {
        {4, "1+2+3+4", 8},
        {3, "1+2+3+4", 8},
        {5, "1+2+3+4+5", 10},
        {6, "1+2+3+4+5+6", 12},
        {7, "1+2+3+4+5+6", 12},
        {8, "", 0},  // no adjustment: the gauge stays, and no calibration string is run
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cylinders);
        Configuration.Inject_Num = c.cylinders;
        // A calibration string left in place must be replaced, even for eight cylinders, where the
        // result is empty.
        ACB_Run_String = QStringLiteral("15+26+37+48");
        // 999 marks a gauge that was not set; the eight-cylinder case expects to find it again.
        view.maximum = 999;
        view.petrol_text.clear();
        Inject_Factor[4] = 154;
        ADJ_Prepare_Run();
        EXPECT_EQ(ACB_Run_String, QLatin1String(c.run));
        // The waits are counted from the settings at every prepare: (pause + stabilisation) x (2p + 2) + 3 half-seconds.
        const int maximum =
            c.groups == 0 ? 999 : (ADJ_Pause_Ticks + ADJ_Stabil_Ticks) * c.groups + 3 * ACB_Ticks_500ms;
        EXPECT_GT(ADJ_Pause_Ticks, 0);
        EXPECT_EQ(view.maximum, maximum);
        EXPECT_EQ(view.progress, 0);
        EXPECT_EQ(view.prompt_colour, QColor(255, 128, 128));
        EXPECT_EQ(view.petrol_text.value(6), "0");
        EXPECT_EQ(view.gas_text.value(1), "0");
        EXPECT_EQ(view.position[5], 120);
    }

    // During a run nothing moves: the factors found so far are only on the up-downs.
    ACB_Running = 1;
    Configuration.Inject_Num = 4;
    view.position[2] = 113;
    view.maximum = 55;
    ADJ_Prepare_Run();
    EXPECT_EQ(view.position[2], 113);
    EXPECT_EQ(view.maximum, 55);
    // The empty string is from the eight-cylinder case, the last in the table. Had the prepare
    // gone on, four cylinders would have made it "1+2+3+4".
    EXPECT_EQ(ACB_Run_String, "");
}

// Actions 100 and 105 change the factors and then yield with ACB_Pause set, so no samples are
// taken while the transfer is awaited. Action 100 also copies the adjustment's own pause and
// stabilisation ticks into the step's.
TEST_F(Adjust_Test, ClearAndSetFactorsWaitForTheirTransfer)
{
    ADJ_Pause_Ticks = 9;
    ADJ_Stabil_Ticks = 8;
    ACB_Ticks_500ms = 5;
    Inject_Factor = {130, 131, 132, 133, 134, 135};
    view.position = {0, 110, 110, 110, 110, 110, 110};
    Run_Action(100);
    EXPECT_EQ(ACB_Step_Pause_Ticks, 9);
    EXPECT_EQ(ACB_Step_Stabil_Ticks, 8);
    EXPECT_EQ(ACB_Pause, 1);
    EXPECT_EQ(Inject_Factor, (std::array<std::uint8_t, 6>{128, 128, 128, 128, 128, 128}));
    EXPECT_EQ(view.position, (std::array<int, 7>{0, 100, 100, 100, 100, 100, 100}));
    EXPECT_EQ(view.prompts.value(0), "Please wait. Realize clear injectors factor.");
    EXPECT_EQ(ACB_Prompt_Str, view.prompts.value(0));
    EXPECT_EQ(ACB_Yield, 1);
    EXPECT_EQ(ACB_Transfer_Wait, 5);
    // Not connected: no write starts, so nothing would ever end the wait.
    EXPECT_EQ(ACB_Countdown, 5);

    // Cleared by hand so that the checks after action 105 see its own work and not what action 100
    // left.
    ACB_Yield = 0;
    ACB_Pause = 0;
    view.position[3] = 92;
    Run_Action(105);
    EXPECT_EQ(ACB_Pause, 1);
    // 92 x 1.28 = 117.76, rounded to 118.
    EXPECT_EQ(Inject_Factor[2], 118);  // collected
    EXPECT_EQ(view.prompts.value(1), "Please wait. Realize settings inject, factor.");
    EXPECT_EQ(ACB_Yield, 1);

    Run_Action(106);
    EXPECT_EQ(ACB_Final_Prompt, "Inject adjustment successfully completed.");
    EXPECT_EQ(view.prompt_colour, QColor(0, 255, 0));
}

// The label follows the first character of the group, so "14" marks cylinder 1. A group that does
// not begin with a cylinder from 1 to 6 marks nothing. The labels do not yield, so the program
// goes straight on to its next cell.
TEST_F(Adjust_Test, LabelsMarkTheMeasuredCylinderOnly)
{
    const struct {
        const char* group;
        QStringList labels;
    } cases[] = {
        {"3", {"P3+", "G3+", "P3-", "G3-"}},
        {"14", {"P1+", "G1+", "P1-", "G1-"}},
        {"", {}},
        {"7", {}},
        {"+", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        ACB_Group_Cylinders = QLatin1String(c.group);
        view.labels.clear();
        // The same order as in the program: petrol on, gas on, petrol off, gas off.
        for (const int code : {104, 102, 103, 101})
            Run_Action(code);
        EXPECT_EQ(view.labels, c.labels);
        EXPECT_EQ(ACB_Yield, 0);
    }
}

TEST_F(Adjust_Test, ReleaseEndsTheRunAndFreesThePage)
{
    ACB_Ticks_500ms = 6;
    view.maximum = 80;
    view.progress = 50;
    Run_Action(42);
    EXPECT_EQ(view.progress, 0);
    EXPECT_EQ(view.maximum, 6);

    ACB_Running = 1;
    view.progress = 4;
    view.start_down = true;
    view.cut_off = 5000;
    Msg_Queue.Flags = 0xE0;
    Run_Action(149);
    EXPECT_EQ(ACB_Running, 0);
    EXPECT_EQ(view.progress, 0);
    EXPECT_FALSE(view.start_down);
    EXPECT_EQ(view.start_caption, "Start");
    EXPECT_EQ(view.cut_off, 2000);
    // Just the 0x20 bit is cleared; the other two flags set above must stay.
    EXPECT_EQ(Msg_Queue.Flags, 0xC0);
    EXPECT_EQ(view.adj_enables, 1);
    // The release unmarks all six cylinders, since a run can be stopped at any of them.
    for (int n = 1; n <= 6; ++n) {
        EXPECT_TRUE(view.labels.contains(QStringLiteral("P%1-").arg(n)));
        EXPECT_TRUE(view.labels.contains(QStringLiteral("G%1-").arg(n)));
    }
    EXPECT_EQ(ACB_Yield, 1);
}

// The petrol phase updates the petrol display alone; the factor is worked out in the gas phase,
// when both sums exist. Here 51000 / 10 = 5100 against 50000 / 10 = 5000 gives 108, and the
// displays show a tenth of the averages, 510 and 500.
TEST_F(Adjust_Test, EachAnswerWhileSamplingShowsAveragesAndTheFactor)
{
    Start_Button_Host host;
    ACB_Group_Cylinders = QStringLiteral("2");
    ACB_Petrol_Sum = 50000;
    ACB_Petrol_Count = 10;
    ACB_Gas_Sum = 51000;
    ACB_Gas_Count = 10;
    const struct {
        const char* name;
        bool start_down;
        int inner_page;
        int pause;
        int petrol_phase;
        const char* petrol;  // what cylinder 2's displays and up-down show after the answer
        const char* gas;
        int factor;
    } cases[] = {
        {"petrol sample", true, 1, 0, 1, "500", "", 97},
        {"gas sample", true, 1, 0, 0, "", "510", 108},
        {"gas pause: the sums are the last phase's", true, 1, 1, 0, "", "", 97},
        {"stopped", false, 1, 0, 0, "", "", 97},
        {"calibration sub-page", true, 0, 0, 0, "", "", 97},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.down = c.start_down;
        view.inner_page = c.inner_page;
        ACB_Pause = static_cast<std::uint8_t>(c.pause);
        ACB_Petrol_Phase = static_cast<std::uint8_t>(c.petrol_phase);
        view.petrol_text.clear();
        view.gas_text.clear();
        // 97 is not what these sums give, so finding it again proves that the answer left the
        // up-down alone.
        view.position[2] = 97;
        ADJ_Live_Sample();
        EXPECT_EQ(view.petrol_text.value(2), QLatin1String(c.petrol));
        EXPECT_EQ(view.gas_text.value(2), QLatin1String(c.gas));
        EXPECT_EQ(view.position[2], c.factor);
    }
}

}  // namespace
