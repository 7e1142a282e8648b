/*
 * Sets the record's later-firmware fields to constants, except for the lambda pair and the petrol
 * filter switch, which depend on the link state, the program profile and the injection mode
 * already in the record.
 */
#include "config/configuration_extended_defaults.h"
#include "frame/program_profile.h"

#include "record/configuration_record.h"
#include "config/extended_params.h"
#include "link/link_state.h"

// Writes the record only; showing the new values is left to the caller.
void CFG_Ext_Default()
{
    Configuration_Class& c = Configuration;
    c.RPM_Sensitiv = 250;
    c.RPM_Filter = 10;
    c.RPM_AutoFilter = true;
    c.GP_RPM_Temp = false;
    c.GP_RPM_Petrol = 5000;
    c.GP_RPM_Gas = 4500;
    c.SaveMap_RPM_From = 1500;
    c.SaveMap_RPM_To = 3500;
    // The three speeds rise from 1 to 3; keep that order when changing one.
    c.RPM_CollPress_1 = 800;
    c.RPM_CollPress_2 = 1200;
    c.RPM_CollPress_3 = 3000;
    c.Supp_CollPress = 40;
    // The B and S influences start equal at each of the four points 0 to 3.
    c.Infl_CollPress_B0 = c.Infl_CollPress_S0 = 20;
    c.Infl_CollPress_B1 = c.Infl_CollPress_S1 = 20;
    c.Infl_CollPress_B2 = c.Infl_CollPress_S2 = 20;
    c.Infl_CollPress_B3 = c.Infl_CollPress_S3 = 20;
    c.Supp_DiffPress = 100;
    c.Infl_DiffPress_B = 30;
    c.Infl_DiffPress_S = 50;
    c.Supp_TempGas = 40;
    c.Infl_TempGas_B = 10;
    c.Infl_TempGas_S = 10;
    // On CNG firmware the lambda pair works on the supply voltage.
    c.Supp_Lambda = CNG_On ? 1400 : 250;
    c.Infl_Lambda = CNG_On ? 50 : 0;
    c.LPG_on = true;
    // The switch below reads MonoInject and NoSequentInject, so they must hold their final values
    // before this call. Configuration_Default clears both first, so the filter always comes out on
    // there; a direct call with MonoInject set turns it off if the profile asks for that.
    c.Petrol_Filter = 1200;
    // The installer filters short petrol pulses only on sequential injection.
    c.Petrol_Filter_ON = !(Current_Profile().Petrol_Filter_Default_By_Injection &&
                           (c.MonoInject || c.NoSequentInject));
    c.Petrol_Pass_ON = false;
    c.PG_Preheating_ms = 10;
    c.GP_TempVap = 20;
    c.Inject_Auto = true;
    c.Inject_AutoTempGas = 30;
    c.Auto_Corr_MAP = false;
    c.GP_Link = false;
    c.RPM_Virtual = false;
    c.Inject_PMC = false;
    c.Inject_SC = false;
    c.Inject_Corr = false;
    c.Inject_Corr_Count = 50;
    c.Inject_Corr_Factor = 100;
    c.PG_Petrol_Valve = false;
    c.PG_GAS_Accident = true;
    c.MAZDA_ON_Inject = false;
    c.MAZDA_Factor_Inject = 100;
    c.GAS_Accident_Count = 0;
    c.GP_Pressure_High = 30;
    c.GP_RPM_Petrol_Idle_ON = false;
    c.GP_RPM_Petrol_Idle = 1100;
    c.GP_Cut_Off_Mode_Time_ON = false;
    c.GP_Cut_Off_Mode_Time = 20;
    c.Petrol_Filter_Factor = 50;
}
