/*
 * Defines the shared link state as plain globals and gives each its start value. Nothing here
 * reacts to a change: a writer assigns a variable and readers see the new value the next time they
 * look. The start values stand in two places, the definitions and Link_State_Reset, and the two
 * must agree. A new variable also belongs in the list at the end, or a test would inherit what the
 * one before it left there.
 */
#include "link/link_state.h"

#include "platform/state_reset.h"

int ECU_Version = 0;
int ECU_Protocol_Level = 0;
QString ECU_Model_Text;
bool ECU_Connected = false;
bool Port_Opened = false;
std::uint8_t Pending_Command = 0;
std::uint8_t Next_Command = 0;
bool Petrol_Mode_Owed = false;
bool Petrol_First = false;
bool Gas_Forced_By_Hand = false;
std::uint8_t Work_Mode = 1;
bool Wizard_Open = false;
bool Read_All_Data = false;
bool Loader_Mode = false;
bool Port_Searching = false;
bool Connect_Error_Shown = false;

bool Map_Ctrl_Supported = false;
bool Save_Map_Packed = false;
bool Idle_Point_Supported = false;
bool RPM_Sensitiv_On = false;
bool Level_Software_On = false;
bool CNG_On = false;
bool RPM_Depend_On = false;
bool RPM_Depend_Small = false;
bool ERR_KS_On = false;
bool PMC_On = false;
bool Inject_Detect_On = false;
bool GP_Link_Enabled = false;

int Gas_Accident_Count = 0;

bool CFG_Corrected = false;

// These defaults differ from block to block, so a reset must put back each one by name; clearing
// them to 0 would leave the link with empty blocks.
std::uint8_t Block_Len_Data = 36;
std::uint8_t Block_Len_CFG = 62;
std::uint8_t Block_Len_CLB = 36;
std::uint8_t Block_Len_Cyl = 4;
std::uint8_t Block_Len_MAP = 32;

// Assigns the variables and does nothing more: clearing Port_Opened closes no port, and clearing
// Petrol_Mode_Owed or Pending_Command drops the request without sending it.
void Link_State_Reset()
{
    ECU_Version = 0;
    ECU_Protocol_Level = 0;
    ECU_Model_Text.clear();
    ECU_Connected = false;
    Port_Opened = false;
    Pending_Command = 0;
    Next_Command = 0;
    Petrol_Mode_Owed = false;
    Petrol_First = false;
    Gas_Forced_By_Hand = false;
    Work_Mode = 1;
    Wizard_Open = false;
    Read_All_Data = false;
    Loader_Mode = false;
    Port_Searching = false;
    Connect_Error_Shown = false;

    Map_Ctrl_Supported = false;
    Save_Map_Packed = false;
    Idle_Point_Supported = false;
    RPM_Sensitiv_On = false;
    Level_Software_On = false;
    CNG_On = false;
    RPM_Depend_On = false;
    RPM_Depend_Small = false;
    ERR_KS_On = false;
    PMC_On = false;
    Inject_Detect_On = false;
    GP_Link_Enabled = false;

    Gas_Accident_Count = 0;

    CFG_Corrected = false;

    Block_Len_Data = 36;
    Block_Len_CFG = 62;
    Block_Len_CLB = 36;
    Block_Len_Cyl = 4;
    Block_Len_MAP = 32;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/link_state", Unit,
    ECU_Version, ECU_Protocol_Level, ECU_Model_Text, ECU_Connected, Port_Opened, Pending_Command, Next_Command,
    Petrol_Mode_Owed, Petrol_First, Gas_Forced_By_Hand, Work_Mode, Wizard_Open, Read_All_Data, Loader_Mode, Port_Searching,
    Connect_Error_Shown, Map_Ctrl_Supported, Save_Map_Packed, Idle_Point_Supported, RPM_Sensitiv_On,
    Level_Software_On, CNG_On, RPM_Depend_On, RPM_Depend_Small, ERR_KS_On, PMC_On, Inject_Detect_On,
    GP_Link_Enabled, Gas_Accident_Count, CFG_Corrected, Block_Len_Data, Block_Len_CFG, Block_Len_CLB,
    Block_Len_Cyl, Block_Len_MAP);
