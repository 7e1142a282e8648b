#pragma once
// Firmware gates: which configuration features the identified firmware has.
// Each gate switches a group of page controls and sets the capability flags
// that encoders, decoders, scripts and pages test. The states are computed from
// ECU_Version alone; applying them sets the flags and hands the groups to the
// host, which enables the controls.

#include <optional>

struct Firmware_Gates {
    // The control set of the chain family and of firmware up to 2.30 (the
    // window title and key hints are refreshed with it).
    bool Early_Set = false;

    // Control groups; true = enabled.
    bool NoSequent_Polarity = false;
    bool PG_Delay_Big = false;
    bool PG_Preheating_Box = false;
    bool GP_RPM_Switch = false;
    bool RPM_Filter = false;
    bool RPM_Sensitiv = false;
    std::optional<bool> Petrol_Filter_Pass;  // none: left as it is
    bool CNG = false;
    bool PG_Preheating = false;
    bool GP_TempVap = false;
    bool Inject_Set = false;
    bool Inject_Auto = false;
    bool Inject_AutoTempGas = false;  // also off while the configuration's Inject_Auto is off
    bool Auto_Corr_MAP = false;
    bool Inject_Detect = false;
    bool GP_Link_Virtual = false;
    bool RPM_Depend = false;
    bool Password_SC = false;
    bool Inject_Corr = false;
    bool PMC = false;
    bool GAS_Accident = false;
    bool Petrol_Idle = false;

    // Flags set by gates without a control group of their own.
    bool Map_Ctrl = false;
    bool Idle_Point = false;
    bool Level_Software = false;
    std::optional<bool> RPM_Depend_Small;  // none: left as it is

    // Button_CFG_Lambda follows Inject_Corr, except on firmware 8.00 .. 9.00.
    bool Lambda_Button = false;
    // TabSheet_ACB_Adjustment has its caption (from firmware 1.80); without
    // it the AutoCalibration page shows its inner page 0.
    bool ACB_Adjustment = false;
    // New maximum of UpDown_CFG_Inject_Num; 0 leaves it.
    int Inject_Num_Max = 0;
    // A chain-family identification: the automatic-calibration controls are
    // unlocked (ACB_Enable_Controls and ACB_Enable_Script_Controls with 1).
    bool ACB_Unlock = false;
};

// Enable_By_Version: every gate by its band.
Firmware_Gates Gates_By_Version(int version);
// Apply_Early_Firmware_Set: the chain family and firmware up to 2.30.
Firmware_Gates Early_Firmware_Gates(int version);
// Cylinders the program lets the firmware drive, by the profile's steps: the
// workshop 4 below 4.00, 8 from 4.00, 4 from 5.00, 6 from 6.00, 8 from 8.00;
// the installer the same without the steps to 8 (6 from 4.00, none from 8.00).
int Inject_Num_Max_For(int version);

// Sets the capability flags of the gates, then shows the groups (host).
void Apply_Firmware_Gates(const Firmware_Gates& gates);

// Firmware with the big PG delay: a chain-family name padded with a blank in
// its last place reads as level 32, which that firmware does not have, so it
// counts as level 0. A script-family ECU sends its level as a byte: 32 stays
// 32 and gets the protocol warning.
void Clear_Padded_Protocol_Level();

// The gates for the current ECU_Version.
void Enable_By_Version();
// The early control set for the current ECU_Version, with its block lengths:
// below 4.00 a per-cylinder block of 4; from 4.00 one of 6, and the calibration
// block 6 shorter.
void Apply_Early_Firmware_Set(bool acb_unlock = false);
// After a version text was taken from a file: above 2.30 every gate by its
// band, otherwise (also 0) the early set.
void Check_Version_Gates();
