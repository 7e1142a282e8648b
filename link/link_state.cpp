#include "link/link_state.h"

int ECU_Version = 0;
bool ECU_Connected = false;
bool Port_Opened = false;
std::uint8_t Pending_Command = 0;
std::uint8_t Work_Mode = 1;
bool Wizard_Open = false;

bool Level_Software_On = false;
bool Save_Map_Packed = false;
bool PMC_On = false;
bool CNG_On = false;
bool RPM_Depend_On = false;

bool CFG_Corrected = false;

int Block_Len_Data = 36;
int Block_Len_CFG = 62;
int Block_Len_CLB = 36;
int Block_Len_MAP = 32;
