/*
 * Defines the shared state of car files and transfers as plain globals with their start values; a
 * change raises no notice, so users have to read the values themselves.
 */
#include "record/config_file_state.h"

#include "platform/state_reset.h"

QString CFG_Load_Path;
bool Car_Num_Set = false;
bool Car_Num_Changed = false;
bool CFG_Unsaved = false;
std::uint8_t Transmit_Kind = 0;
int Transmit_Step = 0;
bool Transmit_Busy = false;
bool Transmit_CLB_After_CFG = false;
int Car_Name_Pos = 0;
bool ErrorStatus_Was_Visible = false;
int ECU_Configuration_Writes = 0;

// ECU_Configuration_Writes keeps counting across this reset, so a session comparing it with an
// earlier reading still notices writes made in between.
void Config_File_State_Reset()
{
    CFG_Load_Path.clear();
    Car_Num_Set = false;
    Car_Num_Changed = false;
    CFG_Unsaved = false;
    Transmit_Kind = 0;
    Transmit_Step = 0;
    Transmit_Busy = false;
    Transmit_CLB_After_CFG = false;
    Car_Name_Pos = 0;
    ErrorStatus_Was_Visible = false;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("record/config_file_state", Unit,
    CFG_Load_Path, Car_Num_Set, Car_Num_Changed, CFG_Unsaved, Transmit_Kind, Transmit_Step, Transmit_Busy,
    Transmit_CLB_After_CFG, Car_Name_Pos, ErrorStatus_Was_Visible, ECU_Configuration_Writes);
