#pragma once
// The extended configuration parameters that later firmware added (RPM signal,
// switch by engine speed, MAP window, the script family's supports and
// influences, gas type, petrol filter, enrichment, Mazda mode, idle and cut-off
// options): showing them on the Configuration page, the setters its handlers
// call, the limits that keep each influence encodable against its support,
// the bulk influence setters and the enable switches.
//
// The page is reached through View_CFG; every control is null-guarded, since
// the installer's configuration window carries only some of them. Without a
// page only the record changes. The defaults are in
// configuration_extended_defaults.h, the car-file keys in extended_params_keys.h.

#include <cstdint>
#include <functional>

#include <QString>

#include "frame/run_hook.h"

// ---- showing the record ----

// Fills the page from the record; fields whose feature the firmware lacks
// (their control disabled by the gates) are cleared. Configuration_Show calls
// it with Controls_Ready off, so no change is marked for sending.
void CFG_Ext_Show();
// The name the installer's and tool windows' units use.
inline void CFG_Extended_Show()
{
    CFG_Ext_Show();
}
// The support and the influence parts of CFG_Ext_Show (the automatic
// calibration calls them after changing supports or influences itself).
void CFG_Ext_Show_Supports();
void CFG_Ext_Show_Influences();

// ---- limits that keep an influence encodable ----

// Each steps its influences toward zero until the slope byte computed from
// influence and support fits, narrows the up-downs to what the support
// allows, shows the values and recolours. A support, or a support code, of 0
// leaves the influences as they are (the ECU switches them off) with the range 0..0.
void CFG_Limit_Infl_CollPress_S();
void CFG_Limit_Infl_CollPress_B();
void CFG_Limit_Infl_DiffPress_S();
void CFG_Limit_Infl_DiffPress_B();
void CFG_Limit_Infl_TempGas_S();
void CFG_Limit_Infl_TempGas_B();
void CFG_Limit_Infl_Lambda();

// ---- setters: the control moved; store, show, limit, mark the code, recolour ----

void CFG_Supp_CollPress_Changed();
void CFG_Infl_CollPress_S0_Changed();
void CFG_Infl_CollPress_S1_Changed();
void CFG_Infl_CollPress_S2_Changed();
void CFG_Infl_CollPress_S3_Changed();
void CFG_Infl_CollPress_B0_Changed();
void CFG_Infl_CollPress_B1_Changed();
void CFG_Infl_CollPress_B2_Changed();
void CFG_Infl_CollPress_B3_Changed();
void CFG_Supp_DiffPress_Changed();
void CFG_Infl_DiffPress_S_Changed();
void CFG_Infl_DiffPress_B_Changed();
void CFG_Supp_TempGas_Changed();
void CFG_Infl_TempGas_S_Changed();
void CFG_Infl_TempGas_B_Changed();
void CFG_Supp_Lambda_Changed();
void CFG_Infl_Lambda_Changed();
void CFG_RPM_Sensitiv_Changed();
void CFG_RPM_Filter_Changed();
void CFG_GP_RPM_Changed();
void CFG_PG_RPM_Changed();
void CFG_SaveMap_RPM_Changed();
void CFG_RPM_CollPress_Changed();

// ---- bulk setters: each moves the up-downs and runs their setters ----

// The set-all control and the eight collector-pressure influences to 20.
void CFG_Default_Infl_CollPress();
// The eight collector-pressure influences to one value (S0..S3, then B0..B3).
void CFG_Set_Infl_CollPress_All(std::int16_t value);
// The second-set influences and the chain family's five to 0, or to defaults.
void CFG_Clear_Influences();
void CFG_Default_Influences();

// ---- enable switches ----

// The controls that need a real RPM signal; the RPM filter gets the opposite
// state in the workshop, the same one in the installer.
void CFG_Enable_RPM_Signal(bool on);
// The acceleration-enrichment count and factor.
void CFG_Enable_Inject_Corr(bool on);
// The emergency-start count: usable only while "Gas emergency start" is
// checked and the firmware has the counter.
void CFG_Enable_GAS_Accident_Count();

// ---- codes marked by the setters ----

inline constexpr std::uint8_t Code_RPM_Sensitiv = 0x80;
inline constexpr std::uint8_t Code_RPM_Filter = 0x81;
inline constexpr std::uint8_t Code_GP_RPM = 0x82;
inline constexpr std::uint8_t Code_SaveMap_RPM = 0x84;
inline constexpr std::uint8_t Code_RPM_CollPress = 0x86;
inline constexpr std::uint8_t Code_Supp_CollPress = 0x89;
inline constexpr std::uint8_t Code_Infl_CollPress_S0 = 0x8A;  // .. 0x8D for S3
inline constexpr std::uint8_t Code_Infl_CollPress_B0 = 0x8E;  // .. 0x91 for B3
inline constexpr std::uint8_t Code_Supp_DiffPress = 0x92;
inline constexpr std::uint8_t Code_Infl_DiffPress_S = 0x93;
inline constexpr std::uint8_t Code_Infl_DiffPress_B = 0x94;
inline constexpr std::uint8_t Code_Supp_TempGas = 0x95;
inline constexpr std::uint8_t Code_Infl_TempGas_S = 0x96;
inline constexpr std::uint8_t Code_Infl_TempGas_B = 0x97;
inline constexpr std::uint8_t Code_Supp_Lambda = 0x98;
inline constexpr std::uint8_t Code_Infl_Lambda = 0x99;
inline constexpr std::uint8_t Code_PG_RPM = 'C';
inline constexpr std::uint8_t Code_PG_RPM_Idle = 0x9F;


// Configuration_Mark_Changed on the bound page.
void Ext_Mark_Changed();


// A scaled value as the page shows it: up to 15 significant digits, the
// locale's decimal separator, no trailing zeros ("0,2", "14").
QString Ext_Number_Text(double value);
// Edit_CFG_Supp_Lambda's text: supply volts while CNG_On, else lambda volts in
// the lambda type's scale (0,4 V higher for "0,8 - 1,6 V").
QString Supp_Lambda_Text(int value);
// A lambda support as volts in the lambda type's scale (0,4 V higher for
// "0,8 - 1,6 V"); a scale of 0 shows as scale 1. Edit_CFG_Support_Lambda's text.
QString Lambda_Volts_Text(int value);
