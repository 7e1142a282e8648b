// State_Reset_All puts the program's state back to how a program starts: every
// unit registers its own reset beside its globals. The start values are taken
// before main, while the globals still hold their definitions' values, so this
// table never states a default itself; it holds a few globals of each layer,
// the registry's own ordering and the two ways a unit registers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/acb_state.h"
#include "config/calibration_chart.h"
#include "record/calibration_curve.h"
#include "config/calibration_geometry.h"
#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "config/ecu_password.h"
#include "config/rpm_depend.h"
#include "frame/frame_state.h"
#include "frame/key_file.h"
#include "frame/program_profile.h"
#include "frame/work_paths.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/live_status.h"
#include "link/param_neighbours.h"
#include "link/simulator.h"
#include "link/status_messages.h"
#include "link/value_codecs.h"
#include "platform/com_port_error.h"
#include "platform/state_reset.h"
#include "support/start_values.h"
#include "tools/inject_detect.h"
#include "tools/inject_order.h"
#include "tools/loader_exchange.h"
#include "tools/osc_scope.h"

namespace {

using test_support::Global_Row;

#define ROW(global, odd) ZELMAR_START_VALUE_ROW(global, odd)

const std::vector<Global_Row> Program_State_Rows = {
    // frame
    ROW(Main_Shown, true),
    ROW(Last_Page_Index, 5),
    ROW(Reread_Wanted, true),
    ROW(Application_Title, QStringLiteral("ZelmarGAS - car 77")),
    ROW(Work_Dir, QStringLiteral("/tmp/odd-work/")),
    ROW(Key_Index, 41),
    ROW(Key_List, QStringList{QStringLiteral("ODD_KEY")}),
    ROW(Key_File_Bom, true),
    // link
    ROW(ECU_Version, 452),
    ROW(ECU_Connected, true),
    ROW(Receiv_Quantity, 17),
    ROW(Command_Flags, 0x0204),
    ROW(RPM_Current, 2713),
    ROW(Level_Soft_Count, 3),
    ROW(Engine_Running, true),
    ROW(Short_Pulse_Max, 9),
    ROW(Sim_Factor_Press, 1.37),
    ROW(Sim_Batch, 6),
    ROW(CLB_Idle_Point, 4),
    ROW(Press_Factor, 2.5),
    ROW(Msg_Queue.Count, 3),
    ROW(Status_Panel_Shown, true),
    // config
    ROW(Configuration.PG_Temper, 37),
    ROW(CLB_Last_Point, 5),
    ROW(CLB_Gas_Range, 1234),
    ROW(CLB_Learn_Count, 8),
    ROW(CLB_Selected_Point, 3),
    ROW(CLB_Knik_Mode, true),
    ROW(CLB_Trace_Max_Text, QStringLiteral("7.31")),
    ROW(CLB_Plot_Width, 333),
    ROW(CLB_Y_Per_Gas, 0.77),
    ROW(CFG_Load_Path, QStringLiteral("/tmp/odd.cfg")),
    ROW(Transmit_Busy, true),
    ROW(Transmit_Step, 6),
    ROW(ACB_Running, 1),
    ROW(ACB_Lambda_W, 17),
    ROW(ACB_Run_String, QStringLiteral("1-3")),
    ROW(ACB_Script_Error_Shown, 1),
    ROW(PSW_Password, QStringLiteral("odd")),
    ROW(PSW_Access, false),
    ROW(RPM_Depend_Cols, 3),
    ROW(RPM_Depend_Trail_Count, 4),
    // tools
    ROW(OSC_Plot_Width, 111),
    ROW(OSC_Row_Deg, 2.5),
    ROW(OSC_Last_Index, 12),
    ROW(OSC_File_1_Loaded, true),
    ROW(Inject_Detect_Running, true),
    ROW(Inject_Detect_Wheel, 5),
    ROW(PID_Running, true),
    ROW(Loader_Version, 307),
    ROW(Loader_Version_Text, QStringLiteral("3.07")),
};

#undef ROW

TEST(State_Reset, Every_Global_Gets_Its_Start_Value_Back)
{
    test_support::Expect_Reset_Restores(Program_State_Rows, [] { State_Reset_All(); });
}

// Values that are not plain assignments: whole tables, an atomic, the profile.
TEST(State_Reset, Tables_The_Error_Byte_And_The_Profile_Come_Back)
{
    Sending_Buf[3] = 0x5A;
    Receiv_Buf[Receiv_Buf_Size - 1] = 0xA5;
    CLB_Gas_Point[2] = 777;
    Petrol_Time[1] = 4321;
    ComPort_Error = 3;
    Set_Current_Profile(Program_Profile::Installer());

    State_Reset_All();

    EXPECT_EQ(Sending_Buf[3], 0);
    EXPECT_EQ(Receiv_Buf[Receiv_Buf_Size - 1], 0);
    EXPECT_EQ(CLB_Gas_Point[2], 0);
    EXPECT_EQ(Petrol_Time[1], 0);
    EXPECT_EQ(ComPort_Error, 0);
    EXPECT_EQ(&Current_Profile(), &Program_Profile::Workshop());
}

// A unit of this test's own, registered both ways.
int Own_Counter = 7;
int Own_Table[3] = {1, 2, 3};
QString Own_Text = QStringLiteral("start");
int Own_Reset_Calls = 0;
ZELMAR_STATE_START_VALUES("tests/state_reset own values", Unit, Own_Counter, Own_Table, Own_Text);
ZELMAR_STATE_RESET("tests/state_reset own function", Binding, [] { ++Own_Reset_Calls; });

// A fixture resets the units' values only: the program it chose and what it
// bound stay.
TEST(State_Reset, The_Units_Values_Alone_Leave_The_Program_And_Its_Bindings)
{
    const bool start = Main_Shown;
    const int calls = Own_Reset_Calls;
    Set_Current_Profile(Program_Profile::Installer());
    Main_Shown = !start;

    State_Reset_All(State_Reset_Order::Unit, State_Reset_Order::Unit);

    EXPECT_EQ(&Current_Profile(), &Program_Profile::Installer());
    EXPECT_EQ(Main_Shown, start);
    EXPECT_EQ(Own_Reset_Calls, calls) << "a binding's reset";
    State_Reset_All();
    EXPECT_EQ(&Current_Profile(), &Program_Profile::Workshop());
    EXPECT_EQ(Own_Reset_Calls, calls + 1);
}

TEST(State_Reset, Start_Values_Of_Any_Kind_And_Reset_Functions_Are_Registered)
{
    Own_Counter = 8;
    Own_Table[1] = 20;
    Own_Text = QStringLiteral("changed");
    const int calls = Own_Reset_Calls;

    State_Reset_All();

    EXPECT_EQ(Own_Counter, 7);
    EXPECT_EQ(Own_Table[0], 1);
    EXPECT_EQ(Own_Table[1], 2);
    EXPECT_EQ(Own_Table[2], 3);
    EXPECT_EQ(Own_Text, QStringLiteral("start"));
    EXPECT_EQ(Own_Reset_Calls, calls + 1);
}

// The profile first, since other resets may read it; bindings after the
// units' values, by name within each, so the order never hangs on the link.
TEST(State_Reset, Runs_The_Profile_First_And_Bindings_After_Units)
{
    const std::vector<std::string> names = State_Reset_Names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "frame/program_profile");
    const auto position = [&](const std::string& name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    EXPECT_LT(position("tests/state_reset own values"), position("tests/state_reset own function"));
    EXPECT_LT(position("link/link_state"), position("link/link_host bindings"));
    EXPECT_LT(position("config/acb_state"), position("config/acb_state bindings"));
    EXPECT_EQ(std::count(names.begin(), names.end(), "link/link_host bindings"), 1);
}

}  // namespace
