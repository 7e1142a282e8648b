// Link_State_Reset puts every global of the link state back to the value its
// definition gives it. The start values are taken before main, while the
// globals still hold their definitions' values, so this table never states a
// default itself.
#include <gtest/gtest.h>

#include <vector>

#include "link/link_state.h"
#include "support/start_values.h"

namespace {

using test_support::Global_Row;

#define ROW(global, odd) ZELMAR_START_VALUE_ROW(global, odd)

const std::vector<Global_Row> Link_State_Rows = {
    ROW(ECU_Version, 452),
    ROW(ECU_Protocol_Level, 31),
    ROW(ECU_Model_Text, QStringLiteral("\"ZArivozo6\"")),
    ROW(ECU_Connected, true),
    ROW(Port_Opened, true),
    ROW(Pending_Command, 17),
    ROW(Work_Mode, 4),
    ROW(Wizard_Open, true),
    ROW(Read_All_Data, true),
    ROW(Loader_Mode, true),
    ROW(Port_Searching, true),
    ROW(Connect_Error_Shown, true),
    ROW(Map_Ctrl_Supported, true),
    ROW(Save_Map_Packed, true),
    ROW(Idle_Point_Supported, true),
    ROW(RPM_Sensitiv_On, true),
    ROW(Level_Software_On, true),
    ROW(CNG_On, true),
    ROW(RPM_Depend_On, true),
    ROW(RPM_Depend_Small, true),
    ROW(ERR_KS_On, true),
    ROW(PMC_On, true),
    ROW(Inject_Detect_On, true),
    ROW(GP_Link_Enabled, true),
    ROW(Gas_Accident_Count, 0x0102),
    ROW(CFG_Corrected, true),
    ROW(Block_Len_Data, 94),
    ROW(Block_Len_CFG, 120),
    ROW(Block_Len_CLB, 60),
    ROW(Block_Len_Cyl, 8),
    ROW(Block_Len_MAP, 33),
};

#undef ROW

TEST(Link_State_Reset, Every_Global_Gets_Its_Definitions_Value_Back)
{
    test_support::Expect_Reset_Restores(Link_State_Rows, Link_State_Reset);
}

}  // namespace
