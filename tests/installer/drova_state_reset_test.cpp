// The installer's own units put their state back with the shared units': the
// check's interpreter and waits, and the link flags. Start values are taken
// before main, as in the shared units' check (tests/platform/state_reset_test).
#include <gtest/gtest.h>

#include <vector>

#include "installer/drova_link_state.h"
#include "installer/install_check.h"
#include "platform/state_reset.h"
#include "support/start_values.h"

namespace {

using test_support::Global_Row;

#define ROW(global, odd) ZELMAR_START_VALUE_ROW(global, odd)

const std::vector<Global_Row> Drova_State_Rows = {
    ROW(drova::Check_Demonstration, true),
    ROW(drova::Check_Times.Switch_Extra_Ms, 7),
    ROW(drova::Check_Times.Heat_Wait_Ms, 9),
    ROW(drova::Wizard_Step_Pos, 12),
    ROW(drova::Wizard_Steps[3], 4711),
    ROW(drova::Wizard_Code_Pos, 33),
    ROW(drova::Wizard_Hold, true),
    ROW(drova::Wizard_Code_Error_Shown, true),
    ROW(drova::Wizard_Value_Text, QStringLiteral("1.37 bar")),
    ROW(drova::Tightness_Reference, 219),
    ROW(drova::ACB_Completed, true),
    ROW(drova::Wizard_Msg_Text, QStringLiteral("odd")),
    ROW(drova::ERR_Window_Open, true),
    ROW(drova::OLD_Version_Shown, true),
    ROW(drova::Wizard_Running, true),
};

#undef ROW

TEST(Drova_State_Reset, Every_Global_Gets_Its_Start_Value_Back)
{
    test_support::Expect_Reset_Restores(Drova_State_Rows, [] { State_Reset_All(); });
    drova::Check_Tool_Steps.ACB_Start = [] {};
    State_Reset_All();
    EXPECT_FALSE(drova::Check_Tool_Steps.ACB_Start) << "the check's tools are bound by a window";
}

}  // namespace
