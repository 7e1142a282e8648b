// The exchange-script engine without a port: hand-written scripts run step by
// step, each step ending in the request it built (or none). The built-in
// scripts are checked for jumps that land where a cell can run.
#include <gtest/gtest.h>

#include <QLabel>
#include <cstring>
#include <initializer_list>
#include <set>
#include <span>
#include <vector>

#include "record/configuration_record.h"
#include "frame/frame_state.h"
#include "frame/views/message_popups.h"
#include "frame/settings.h"
#include "link/exchange_scripts.h"
#include "link/request_builders.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/request_codes.h"
#include "link/script_actions.h"
#include "link/script_library.h"
#include "frame/program_profile.h"

namespace {

class Script_Engine : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Settings)
            Settings = new Settings_Class;
        *Settings = Settings_Class{};
        Main_Shown = true;
        std::memset(Script_Buf, 0, sizeof Script_Buf);
        std::memset(Sending_Buf, 0, sizeof Sending_Buf);
        Sent_Buf[0] = Class_Script;
        Pending_Command = 0;
        Set_Script_Transfer_Open(false);
        Clear_Script_Hooks();
    }
    void TearDown() override
    {
        Message_Popups_Destroy();
        Main_Shown = false;
        Clear_Script_Hooks();
        Set_Script_Transfer_Open(false);
        Pending_Command = 0;
    }

    static void Load(std::initializer_list<std::int32_t> cells)
    {
        std::fill(std::begin(Script_Buf) + 1, std::end(Script_Buf), 0);
        std::copy(cells.begin(), cells.end(), std::begin(Script_Buf) + 1);
        Script_Pos = 0;
    }

    // One run of the engine: the command of the request it built, 0 for none.
    static std::uint8_t Step()
    {
        Sending_Ready = 0;
        Run_Script();
        return Sending_Ready ? Sending_Buf[1] : 0;
    }

    static QString Popup_Text() { return Form_MsgOK && Form_MsgOK->isVisible() ? Form_MsgOK->Label_MsgOK->text() : QString(); }
};

constexpr std::uint8_t Live = '#';
constexpr std::uint8_t Clear = '&';

TEST_F(Script_Engine, ControlOpcodesMoveThePosition)
{
    Load({Op_Jump, 4, 61, 25});  // jump over the clear
    EXPECT_EQ(Step(), Live);
    EXPECT_EQ(Script_Pos, 4);

    Load({Op_Skip, 3, 61, 25});  // to p + 3
    EXPECT_EQ(Step(), Live);

    // Counted loop: back 1 while the counter is below 2, then on past it.
    Load({25, Op_Loop, 1, 2, 0, 61});
    EXPECT_EQ(Step(), Live);
    EXPECT_EQ(Step(), Live);
    EXPECT_EQ(Step(), Live);
    EXPECT_EQ(Step(), Clear);
    EXPECT_EQ(Script_Buf[5], 0);  // the counter starts again

    Load({Op_End, 61});
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(Script_Pos, 1);
    EXPECT_TRUE(Popup_Text().isEmpty());
}

TEST_F(Script_Engine, OneParameterFrameIsBuiltAndItsCodeNotLeftPending)
{
    Configuration.PG_RPM = 1500;
    Load({Op_Send_Param, 'C', 61});
    EXPECT_EQ(Step(), 'C');
    EXPECT_EQ(Pending_Command, 0);
    EXPECT_EQ(Step(), Clear);  // after the answer: the cell behind the operand
}

TEST_F(Script_Engine, ChainLoadsTheNumberedScriptFromItsFirstCell)
{
    Load({Op_Chain, Script_Clear_Errors, 25, 25, 25});
    EXPECT_EQ(Step(), Clear);
    EXPECT_EQ(Script_Pos, 1);
    EXPECT_EQ(Script_Buf[2], Op_Chain);
    EXPECT_EQ(Script_Buf[4], 0);  // what the longer script left is gone
}

struct Condition_Case {
    bool save_load_data;
    std::uint8_t expected;
};

class Script_Condition : public Script_Engine, public ::testing::WithParamInterface<Condition_Case> {};

TEST_P(Script_Condition, TrueGoesOnFalseSkipsByTheOffset)
{
    Settings->Save_Load_Data = GetParam().save_load_data;
    Load({202, 3, 61, Op_End, 25});  // false: on at cell 1 + 3 + 1
    EXPECT_EQ(Step(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Both, Script_Condition,
                         ::testing::Values(Condition_Case{true, Clear}, Condition_Case{false, Live}));

TEST_F(Script_Engine, OnlyTheFirstScriptErrorIsShownAndTheEngineGoesOn)
{
    Load({7, Op_Chain, 3, 212, 3, 61, Op_End, 25});
    // 7 is no cell, 3 is no script, 212 is no condition (it holds): each
    // reported, the first one shown, and the clear still goes out.
    EXPECT_EQ(Step(), Clear);
    EXPECT_EQ(Popup_Text(), QStringLiteral("Error In Script\n\rScript number : 1\n\rScript : 7"));
}

TEST_F(Script_Engine, APositionOutsideTheScriptEndsItWithoutARequest)
{
    Load({Op_Jump, 150, 25});
    EXPECT_EQ(Step(), 0);
    EXPECT_FALSE(Popup_Text().isEmpty());

    Load({200 + 8, -5, 25});  // no grid: back before the first cell
    RPM_Depend_On = false;
    EXPECT_EQ(Step(), 0);
}

TEST_F(Script_Engine, RequestLoadsItsScriptAndAnUnknownOneIsDropped)
{
    Work_Mode = 1;
    Load({25, 61});
    EXPECT_EQ(Step(), Live);
    Pending_Command = 21;  // no script: dropped, the running script goes on
    EXPECT_EQ(Step(), Clear);
    EXPECT_EQ(Pending_Command, 0);

    Pending_Command = Cmd_Next_Work_Mode;
    EXPECT_EQ(Step(), 0x22);
    EXPECT_EQ(Sending_Buf[3], 2);  // petrol to automatic
    EXPECT_EQ(Pending_Command, 0);
}

TEST_F(Script_Engine, RequestWaitsWhileABlockTransferIsOpen)
{
    Load({61, 54, 25});
    Set_Script_Transfer_Open(true);
    Pending_Command = Cmd_Next_Work_Mode;
    EXPECT_EQ(Step(), Clear);
    EXPECT_EQ(Pending_Command, Cmd_Next_Work_Mode);
    EXPECT_EQ(Step(), Live);  // the end of transmission closes the transfer
    EXPECT_FALSE(Script_Transfer_Open());
    EXPECT_EQ(Pending_Command, Cmd_Next_Work_Mode);
    EXPECT_EQ(Step(), 0x22);
}

TEST_F(Script_Engine, GridAndPasswordStepsComeThroughTheirHooks)
{
    EXPECT_FALSE(Register_Script_Action(76, [] {}));
    EXPECT_FALSE(Register_Script_Condition(208, [] { return true; }));

    // Unregistered: the grid counts as complete and unchanged, no password.
    Load({209, 2, 25, 210, 2, 61, 211, 2, 61, 25});
    EXPECT_EQ(Step(), Live);
    EXPECT_EQ(Step(), Live);

    int chunks = 0;
    ASSERT_TRUE(Register_Script_Action(72, [&] {
        ++chunks;
        Send_Command_3('7');
    }));
    ASSERT_TRUE(Register_Script_Condition(209, [&] { return chunks == 2; }));
    Load({72, 209, -2, 61});
    EXPECT_EQ(Step(), '7');
    EXPECT_EQ(Step(), '7');
    EXPECT_EQ(Step(), Clear);
    EXPECT_TRUE(Popup_Text().isEmpty());
}

// Actions and conditions that exist, by the numbers of the built-in scripts.
bool Known_Action(std::int32_t a)
{
    return (a >= 21 && a <= 75) || (a >= 77 && a <= 83) || a == 150 || a == 151;
}

// Each program's book, as its profile chooses it. The profiles are reached
// when a test runs, never while the tests are being listed.
using Profile_Of = const Program_Profile& (*)();
class Script_Book_Test : public ::testing::TestWithParam<Profile_Of> {};

std::string Book_Name(Profile_Of profile)
{
    return profile == &Program_Profile::Workshop ? "Workshop" : "Installer";
}

TEST_P(Script_Book_Test, EveryJumpLandsWhereACellCanRun)
{
    const Program_Profile& book = GetParam()();
    const std::set<int> scripts{0,   1,   2,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14, 15,
                                16,  17,  18,  119, 122, 123, 124, 125, 126, 127, 128, 130, Script_Connect};
    for (const int id : scripts) {
        SCOPED_TRACE(id);
        const auto cells = Script_Cells(book, id);
        ASSERT_FALSE(cells.empty());
        const int n = static_cast<int>(cells.size());
        const auto at = [&](int pos) { return cells[static_cast<std::size_t>(pos - 1)]; };
        const auto runnable = [&](int pos) {
            return pos >= 1 && pos <= n && (Known_Action(at(pos)) || (at(pos) >= 200 && at(pos) <= 211));
        };
        int pos = 1;
        bool ends = false;  // the last cell chains on or stops the engine for good
        while (pos <= n) {
            const std::int32_t cell = at(pos);
            SCOPED_TRACE(pos);
            if (cell >= 200) {
                EXPECT_LE(cell, 211);
                const int offset = at(pos + 1);
                // True: on at pos + 2; false: at pos + offset + 1. Either may be an opcode.
                EXPECT_TRUE(pos + offset + 1 >= 1 && pos + offset + 1 <= n);
                pos += 2;
            } else if (cell == Op_Jump) {
                EXPECT_TRUE(runnable(at(pos + 1)));
                ends = pos + 1 == n;
                pos += 2;
            } else if (cell == Op_Wait) {
                EXPECT_GT(at(pos + 1), 0);
                pos += 2;
            } else if (cell == Op_Loop) {
                EXPECT_TRUE(runnable(pos - at(pos + 1)));
                pos += 4;
            } else if (cell == Op_Chain) {
                EXPECT_TRUE(Script_Chainable(at(pos + 1)));
                ends = pos + 1 == n;
                pos += 2;
            } else {
                EXPECT_TRUE(Known_Action(cell)) << cell;
                // 53 loads the next script, 65 hands over to the loader.
                ends = pos == n && (cell == 53 || cell == 65);
                ++pos;
            }
        }
        EXPECT_TRUE(ends);
    }
    // A worked example: without a grid the connect script goes on at cell 39.
    const auto connect = Script_Cells(book, Script_Connect);
    EXPECT_EQ(connect[29], 208);
    EXPECT_EQ(connect[30], 8);
    EXPECT_EQ(connect[38], 28);
}

// The actions of a script without its conditions and control cells: what it
// sends and takes, in the order of a run where every condition holds.
std::vector<std::int32_t> Actions_Of(std::span<const std::int32_t> cells)
{
    std::vector<std::int32_t> out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::int32_t c = cells[i];
        if (c >= 200 || c == Op_Jump || c == Op_Chain || c == Op_Skip || c == Op_Wait || c == Op_Send_Param) {
            ++i;  // its operand
        } else if (c == Op_Loop) {
            i += 3;
        } else if (c != Op_End) {
            out.push_back(c);
        }
    }
    return out;
}

// Both books load the same script for every request except where the
// installer writes or shows less; the detection is the bounded one in both.
TEST_P(Script_Book_Test, RequestsWriteWhatTheProgramAsksFor)
{
    const Program_Profile& book = GetParam()();
    const bool installer = &book == &Program_Profile::Installer();
    const auto actions = [&book](std::uint8_t code) { return Actions_Of(Script_Cells(book, Script_Of_Command(code))); };
    using V = std::vector<std::int32_t>;
    // The configuration, its grid; the installer never takes the calibration along.
    EXPECT_EQ(actions(Cmd_Transmit_CFG), (installer ? V{44, 47, 49, 69, 68, 47, 71, 54}
                                                    : V{44, 47, 49, 69, 68, 47, 71, 45, 47, 50, 46, 47, 51, 54}));
    // The calibration; the installer's always with the factors and never the configuration.
    EXPECT_EQ(actions(Cmd_Transmit_CLB),
              (installer ? V{45, 47, 50, 46, 47, 51, 54}
                         : V{45, 47, 50, 46, 47, 51, 44, 47, 49, 69, 68, 47, 71, 54}));
    // The factors read: the installer shows no status messages.
    EXPECT_EQ(actions(Cmd_Receive_Factors), (installer ? V{39, 40} : V{77, 39, 40, 78}));
    // Everything, in one transfer with one end, in both books.
    EXPECT_EQ(actions(Cmd_Transmit_All), (V{44, 47, 49, 69, 68, 47, 71, 45, 47, 50, 46, 47, 51, 54}));
    // The car name: the installer goes on with the kind asked for, always (53).
    const auto name = Script_Cells(book, Script_Of_Command(Cmd_Car_Name));
    EXPECT_EQ(std::vector<std::int32_t>(name.begin(), name.end()),
              (installer ? V{43, 47, 48, 53} : V{43, 47, 48, 202, 3, Op_Chain, 6, 53}));
    // The same cells in both books.
    for (const std::uint8_t code : {Cmd_Next_Work_Mode, Cmd_Receive_CFG, Cmd_Petrol_Mode, Cmd_Transmit_Factors,
                                    Cmd_Receive_Car_Name, Cmd_RPM_Sensitiv, Cmd_Loader_Prelude, Cmd_Inject_Detect,
                                    Cmd_Password_Write, Cmd_Command_Flags, std::uint8_t{0x81}}) {
        const auto here = Script_Cells(book, Script_Of_Command(code));
        const auto there = Script_Cells(Program_Profile::Workshop(), Script_Of_Command(code));
        EXPECT_TRUE(std::equal(here.begin(), here.end(), there.begin(), there.end())) << int(code);
    }
    // The detection waits a bounded time and ends without a result (151).
    const auto detect = Script_Cells(book, Script_Inject_Detect);
    EXPECT_NE(std::find(detect.begin(), detect.end(), Op_Wait), detect.end());
    EXPECT_NE(std::find(detect.begin(), detect.end(), 151), detect.end());
}

INSTANTIATE_TEST_SUITE_P(Books, Script_Book_Test,
                         ::testing::Values(&Program_Profile::Workshop, &Program_Profile::Installer),
                         [](const auto& info) { return Book_Name(info.param); });

// A program's requests load from its own book.
TEST(Script_Library, TheProgramRunningChoosesTheBook)
{
    Set_Current_Profile(Program_Profile::Installer());
    const auto installer = Script_Cells(Script_CFG_Write);
    Set_Current_Profile(Program_Profile::Workshop());
    const auto workshop = Script_Cells(Script_CFG_Write);
    EXPECT_EQ(installer.size(), Script_Cells(Program_Profile::Installer(), Script_CFG_Write).size());
    EXPECT_EQ(workshop.size(), Script_Cells(Program_Profile::Workshop(), Script_CFG_Write).size());
    EXPECT_NE(installer.size(), workshop.size());
}

// The book is the profile's data: a profile's own script replaces the shared
// one of its number, and only that one.
TEST(Script_Library, AProfilesOwnScriptsReplaceTheSharedOnes)
{
    static constexpr std::int32_t cells[] = {61, Op_Chain, 0};
    const Exchange_Script own[] = {{Script_CFG_Write, cells}};
    Program_Profile profile = Program_Profile::Workshop();
    profile.Own_Exchange_Scripts = own;
    EXPECT_EQ(Script_Cells(profile, Script_CFG_Write).data(), cells);
    EXPECT_EQ(Script_Cells(profile, Script_CLB_Write).data(),
              Script_Cells(Program_Profile::Workshop(), Script_CLB_Write).data());
    for (const Exchange_Script& script : Installer_Exchange_Scripts)
        EXPECT_EQ(Script_Cells(Program_Profile::Installer(), script.Number).data(), script.Cells.data())
            << script.Number;
}

TEST(Script_Library, RequestCodesLoadTheirScripts)
{
    EXPECT_EQ(Script_Of_Command(2), Script_CFG_Write);
    EXPECT_EQ(Script_Of_Command(3), Script_Read_All);
    EXPECT_EQ(Script_Of_Command(5), Script_Read_All);
    EXPECT_EQ(Script_Of_Command(17), Script_Car_Name_Write);
    EXPECT_EQ(Script_Of_Command(19), Script_Car_Name_Only);
    EXPECT_EQ(Script_Of_Command(65), Script_One_Parameter);
    EXPECT_EQ(Script_Of_Command(167), Script_One_Parameter);
    EXPECT_EQ(Script_Of_Command(Cmd_Transmit_All), Script_Transmit_All);
    for (const std::uint8_t none : {0, 9, 10, 21, 29, 31, 64, 168})
        EXPECT_EQ(Script_Of_Command(none), -1) << int(none);
    EXPECT_FALSE(Script_Chainable(3));
    EXPECT_FALSE(Script_Chainable(19));
}

}  // namespace
