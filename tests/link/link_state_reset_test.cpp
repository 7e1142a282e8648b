// Link_State_Reset puts every global of the link state back to the value its
// definition gives it. The start values are taken before main, while the
// globals still hold their definitions' values, so this table never states a
// default itself.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "link/link_state.h"

namespace {

struct Global_Row {
    std::string name;
    std::function<void()> set_odd;
    std::function<bool()> at_start;
};

// set_odd gives the global a value its definition never has; at_start
// compares it with the value captured now, at static initialisation.
#define ROW(global, odd) \
    Global_Row { #global, [] { global = odd; }, [start = global] { return global == start; } }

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
    Link_State_Reset();
    for (const Global_Row& row : Link_State_Rows) {
        row.set_odd();
        EXPECT_FALSE(row.at_start()) << row.name << ": the odd value must differ from the start value";
    }
    Link_State_Reset();
    for (const Global_Row& row : Link_State_Rows)
        EXPECT_TRUE(row.at_start()) << row.name;
}

}  // namespace
