/*
 * Turns the firmware's version number into a set of feature switches and puts them into force.
 * Gates_By_Version and Early_Firmware_Gates only compute a Firmware_Gates from the number they are
 * given; Apply_Firmware_Gates then writes the capability flags and passes the set to the host. The
 * entry points at the end read the shared ECU_Version, so it must be parsed before they run, and
 * Configuration.Inject_Auto narrows one gate while the set is applied.
 */
#include "link/firmware_gates.h"

#include <algorithm>
#include <initializer_list>

#include "frame/program_profile.h"
#include "record/calibration_curve.h"
#include "record/configuration_record.h"
#include "link/firmware_versions.h"
#include "link/frame_buffers.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "link/value_codecs.h"

namespace {

// Inclusive ECU_Version bands.
struct Band {
    int From;
    int To;
};
using Bands = std::initializer_list<Band>;

// Both ends count, and a version between two bands is off: with the petrol filter's bands 409 is
// on, 410 to 419 are off and 420 is on again.
bool In(int v, Bands bands)
{
    return std::any_of(bands.begin(), bands.end(), [v](const Band& b) { return v >= b.From && v <= b.To; });
}

// The bands of each gate, as the firmware lines released them.
constexpr Bands RPM_Filter_Bands{{240, 399}, {407, 499}, {507, 599}, {607, 799}, {810, 899}};
// Firmware whose RPM filter the gate table switches on again after the other gates.
constexpr Bands RPM_Filter_Again_Bands{{301, 399}, {406, 410}, {506, 510}, {606, 610}};
constexpr Bands RPM_Sensitiv_Bands{{301, 399}, {410, 499}, {510, 599}, {610, 799}, {810, 899}};
constexpr Bands Level_Software_Bands{{240, 399}, {407, 499}, {507, 599}, {607, 799}, {810, 899}};
// Decides two gates, the petrol filter and CNG, and through CNG the number of curve points; a
// changed band moves them together.
constexpr Bands Petrol_Filter_Bands{{240, 399}, {407, 409}, {420, 499}, {507, 509},
                                    {520, 599}, {607, 609}, {620, 799}, {820, 899}};
constexpr Bands PG_Preheating_Bands{{241, 399}, {407, 409}, {420, 499}, {507, 509},
                                    {520, 599}, {607, 609}, {620, 799}, {820, 899}};
constexpr Bands GP_TempVap_Bands{{243, 399}, {407, 409}, {423, 499}, {507, 509},
                                 {523, 599}, {607, 609}, {623, 799}, {823, 899}};
constexpr Bands Inject_Set_Bands{{245, 399}, {407, 409}, {425, 499}, {507, 509},
                                 {525, 599}, {607, 609}, {625, 799}, {825, 899}};
constexpr Bands Inject_Auto_Bands{{246, 399}, {407, 409}, {426, 499}, {507, 509},
                                  {526, 599}, {607, 609}, {626, 799}, {826, 899}};
constexpr Bands Inject_AutoTempGas_Bands{{247, 399}, {407, 409}, {427, 499}, {507, 509},
                                         {527, 599}, {607, 609}, {627, 799}, {827, 899}};
constexpr Bands Map_Ctrl_Bands{{248, 399}, {407, 409}, {428, 499}, {507, 509},
                               {528, 599}, {607, 609}, {628, 799}, {828, 899}};
constexpr Bands Auto_Corr_MAP_Bands{{407, 409}, {429, 499}, {507, 509}, {529, 599},
                                    {607, 609}, {629, 799}, {829, 899}};
constexpr Bands Idle_Point_Bands{{253, 399}, {407, 409}, {430, 499}, {507, 509},
                                 {530, 599}, {607, 609}, {630, 799}, {830, 899}};
constexpr Bands Inject_Detect_Bands{{253, 399}, {407, 409}, {435, 499}, {507, 509},
                                    {535, 599}, {607, 609}, {635, 799}, {835, 899}};
constexpr Bands GP_Link_Virtual_Bands{{253, 399}, {407, 409}, {438, 499}, {507, 509},
                                      {538, 599}, {607, 609}, {638, 799}, {838, 899}};
constexpr Bands RPM_Depend_Bands{{254, 399}, {407, 409}, {444, 499}, {507, 509},
                                 {544, 599}, {607, 609}, {644, 799}, {844, 899}};
// The first band of RPM_Depend_Bands alone: 254 sets both flags, 444 sets RPM_Depend and clears
// this one.
constexpr Bands RPM_Depend_Small_Bands{{254, 399}};
constexpr Bands Password_SC_Bands{{255, 399}, {408, 409}, {445, 499}, {508, 509},
                                  {545, 599}, {608, 609}, {645, 799}, {845, 899}};
constexpr Bands Inject_Corr_Bands{{446, 499}, {546, 599}, {646, 799}, {846, 899}};
constexpr Bands PMC_Bands{{257, 300}, {303, 399}, {447, 499}, {547, 599}, {647, 799}, {847, 899}};
// Each band starts at or after its PMC_Bands counterpart: 303 and 447 have PMC but not this gate.
constexpr Bands GAS_Accident_Bands{{258, 300}, {304, 399}, {448, 499}, {548, 599}, {648, 799}, {848, 899}};
constexpr Bands Petrol_Idle_Bands{{450, 499}, {550, 599}, {650, 799}, {850, 899}};
// Firmware whose lambda corrector button stays off although it corrects injection.
constexpr Bands Lambda_Button_Off_Bands{{Firmware_Lambda_Off_First, Firmware_Lambda_Off_Last}};

}  // namespace

int Inject_Num_Max_For(int version)
{
    int max = 4;
    // The last step reached wins, even when it lowers the number, so the profile must list its
    // steps by rising From. With the workshop's steps 520 passes 8 and then 4 and ends at 4;
    // taking the largest Max would give 8.
    for (const Inject_Num_Step& step : Current_Profile().Inject_Num_Max_Steps)
        if (version >= step.From)
            max = step.Max;
    return max;
}

Firmware_Gates Gates_By_Version(int v)
{
    Firmware_Gates g;
    // Needs no test: the thresholds of polarity, delay and preheating box (200, 205, 224) lie
    // below 231, where Check_Version_Gates starts to use this table.
    g.NoSequent_Polarity = true;
    g.PG_Delay_Big = true;
    g.GP_RPM_Switch = true;
    g.PG_Preheating_Box = true;
    g.ACB_Adjustment = v >= Firmware_ACB_Adjustment;
    // The second table adds only 406, 506 and 606; its other versions are already in the first.
    g.RPM_Filter = In(v, RPM_Filter_Bands) || In(v, RPM_Filter_Again_Bands);
    g.RPM_Sensitiv = In(v, RPM_Sensitiv_Bands);
    g.Level_Software = In(v, Level_Software_Bands);
    g.Petrol_Filter_Pass = In(v, Petrol_Filter_Bands);
    g.CNG = In(v, Petrol_Filter_Bands);
    g.PG_Preheating = In(v, PG_Preheating_Bands);
    g.GP_TempVap = In(v, GP_TempVap_Bands);
    g.Inject_Set = In(v, Inject_Set_Bands);
    g.Inject_Auto = In(v, Inject_Auto_Bands);
    g.Inject_AutoTempGas = In(v, Inject_AutoTempGas_Bands);
    g.Map_Ctrl = In(v, Map_Ctrl_Bands);
    g.Auto_Corr_MAP = In(v, Auto_Corr_MAP_Bands);
    g.Idle_Point = In(v, Idle_Point_Bands);
    g.Inject_Detect = In(v, Inject_Detect_Bands);
    g.GP_Link_Virtual = In(v, GP_Link_Virtual_Bands);
    g.RPM_Depend = In(v, RPM_Depend_Bands);
    g.RPM_Depend_Small = In(v, RPM_Depend_Small_Bands);
    g.Password_SC = In(v, Password_SC_Bands);
    g.Inject_Corr = In(v, Inject_Corr_Bands);
    // 650 gets the button with the correction; 850 has the correction but lies in 800 to 900, so
    // its button stays off.
    g.Lambda_Button = g.Inject_Corr && !In(v, Lambda_Button_Off_Bands);
    g.PMC = In(v, PMC_Bands);
    g.GAS_Accident = In(v, GAS_Accident_Bands);
    g.Petrol_Idle = In(v, Petrol_Idle_Bands);
    return g;
}

// Petrol_Filter_Pass and RPM_Depend_Small stay without a value, so this set does not change them,
// while its plain false gates switch off what an earlier ECU had on.
Firmware_Gates Early_Firmware_Gates(int v)
{
    Firmware_Gates g;  // every group and flag off
    g.Early_Set = true;
    g.ACB_Adjustment = v >= Firmware_ACB_Adjustment;
    g.NoSequent_Polarity = v >= Firmware_NoSequent_Polarity;
    g.PG_Delay_Big = v >= Firmware_PG_Delay_Big;
    g.PG_Preheating_Box = v >= Firmware_PG_Preheating_Box;
    g.Inject_Num_Max = Inject_Num_Max_For(v);
    return g;
}

void Apply_Firmware_Gates(const Firmware_Gates& gates)
{
    // Narrowed on a copy, so the caller's set still depends on the version alone.
    Firmware_Gates g = gates;
    g.Inject_AutoTempGas = g.Inject_AutoTempGas && Configuration.Inject_Auto;

    Map_Ctrl_Supported = g.Map_Ctrl;
    Save_Map_Packed = g.Map_Ctrl;
    Idle_Point_Supported = g.Idle_Point;
    Level_Software_On = g.Level_Software;
    RPM_Sensitiv_On = g.RPM_Sensitiv;
    CNG_On = g.CNG;
    // The calibration block carries as many points as the curve has, so the
    // codecs must know the count before the next block arrives.
    CLB_Set_Points_Count(g.CNG);
    RPM_Depend_On = g.RPM_Depend;
    // Tests whether a value is present, not whether it is true: a false from Gates_By_Version is
    // written too.
    if (g.RPM_Depend_Small)
        RPM_Depend_Small = *g.RPM_Depend_Small;
    ERR_KS_On = g.Inject_Corr;
    PMC_On = g.PMC;
    // Without PMC the factor goes back to 1.0, or the one of a PMC firmware applied earlier would
    // stay in force.
    Press_Factor = g.PMC ? Press_Factor_PMC : 1.0;
    Inject_Detect_On = g.Inject_Detect;
    if (g.PG_Delay_Big)
        Clear_Padded_Protocol_Level();

    // Comes last, so the flags are already this firmware's when the host enables its controls.
    Link_Host_Get().Show_Firmware_Gates(g);
}

void Clear_Padded_Protocol_Level()
{
    constexpr int Protocol_Level_Padded = 32;
    // Sent_Buf holds the frame last written, so its class byte tells which family the level came
    // from.
    if (Sent_Buf[0] == Class_Chain && ECU_Protocol_Level == Protocol_Level_Padded)
        ECU_Protocol_Level = 0;
}

void Enable_By_Version()
{
    Apply_Firmware_Gates(Gates_By_Version(ECU_Version));
}

void Apply_Early_Firmware_Set(bool acb_unlock)
{
    if (ECU_Version < Firmware_Long_Cyl_Block) {
        Block_Len_Cyl = 4;
    } else {
        // Shortens the length held now, so a second call would take off another 6: the length must
        // be freshly read, as in Receiv_Probe_Answer. The max keeps a short block at 0; 4 - 6
        // would otherwise become 254 as a byte.
        Block_Len_CLB = static_cast<std::uint8_t>(std::max(Block_Len_CLB - 6, 0));
        Block_Len_Cyl = 6;
    }
    Firmware_Gates gates = Early_Firmware_Gates(ECU_Version);
    gates.ACB_Unlock = acb_unlock;
    Apply_Firmware_Gates(gates);
}

void Check_Version_Gates()
{
    // Only the early branch sets the injector maximum; the other leaves Inject_Num_Max at 0.
    if (ECU_Version > Firmware_Early_Set_Last)
        Enable_By_Version();
    else
        Apply_Early_Firmware_Set();
}
