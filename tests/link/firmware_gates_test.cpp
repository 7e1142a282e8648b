// Firmware gates at the edges of their bands: one row per version where a
// feature appears or disappears.
#include <gtest/gtest.h>

#include <vector>

#include "record/configuration_record.h"
#include "link/firmware_gates.h"
#include "support/profile_scope.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "link/value_codecs.h"
#include "link_fixture.h"

namespace {

// Pins down which features a firmware version switches on, with no pages or port involved. Most
// checks ask Gates_By_Version or Early_Firmware_Gates for a set of flags and compare single
// fields, and the pointer to member in a row lets one loop read whichever flag that row names. The
// injector maximum is asked for twice, once under the profile of each program. The last test takes
// the whole path instead: it sets the global ECU_Version, calls Check_Version_Gates and reads the
// global flags and the host's count, so it resets the link state before and after.
struct Edge {
    int version;
    bool Firmware_Gates::*group;
    const char* name;
    bool on;
};

// Expands to two initialisers, filling group and name from one word: G(CNG) becomes
// &Firmware_Gates::CNG, "CNG". The name in a failure message therefore cannot differ from the flag
// that was read.
#define G(field) &Firmware_Gates::field, #field

TEST(Firmware_Gates, BandEdges)
{
    // An exact edge takes two rows with neighbouring versions, such as RPM_Filter off at 239 and
    // on at 240. Bands can close and open again: the same flag is off at 405, on at 406, off at
    // 809, on at 810 and off at 900. Moving an edge means changing both of its rows.
    const std::vector<Edge> edges{
        {239, G(RPM_Filter), false},        {240, G(RPM_Filter), true},        {405, G(RPM_Filter), false},
        {406, G(RPM_Filter), true},         {410, G(RPM_Filter), true},        {505, G(RPM_Filter), false},
        {809, G(RPM_Filter), false},        {810, G(RPM_Filter), true},        {900, G(RPM_Filter), false},
        {300, G(RPM_Sensitiv), false},      {301, G(RPM_Sensitiv), true},      {409, G(RPM_Sensitiv), false},
        {410, G(RPM_Sensitiv), true},       {609, G(RPM_Sensitiv), false},
        {239, G(CNG), false},               {240, G(CNG), true},               {410, G(CNG), false},
        {420, G(CNG), true},                {819, G(CNG), false},              {820, G(CNG), true},
        {240, G(PG_Preheating), false},     {241, G(PG_Preheating), true},
        {242, G(GP_TempVap), false},        {243, G(GP_TempVap), true},        {422, G(GP_TempVap), false},
        {244, G(Inject_Set), false},        {245, G(Inject_Set), true},
        {245, G(Inject_Auto), false},       {246, G(Inject_Auto), true},
        {247, G(Map_Ctrl), false},          {248, G(Map_Ctrl), true},          {527, G(Map_Ctrl), false},
        {399, G(Auto_Corr_MAP), false},     {407, G(Auto_Corr_MAP), true},     {428, G(Auto_Corr_MAP), false},
        {429, G(Auto_Corr_MAP), true},
        {252, G(Idle_Point), false},        {253, G(Idle_Point), true},        {630, G(Idle_Point), true},
        {434, G(Inject_Detect), false},     {435, G(Inject_Detect), true},
        {437, G(GP_Link_Virtual), false},   {438, G(GP_Link_Virtual), true},
        {253, G(RPM_Depend), false},        {254, G(RPM_Depend), true},        {443, G(RPM_Depend), false},
        {644, G(RPM_Depend), true},         {799, G(RPM_Depend), true},        {800, G(RPM_Depend), false},
        {254, G(Password_SC), false},       {255, G(Password_SC), true},       {407, G(Password_SC), false},
        {408, G(Password_SC), true},
        {445, G(Inject_Corr), false},       {446, G(Inject_Corr), true},       {899, G(Inject_Corr), true},
        {300, G(PMC), true},                {301, G(PMC), false},              {302, G(PMC), false},
        {303, G(PMC), true},                {256, G(PMC), false},
        {300, G(GAS_Accident), true},       {303, G(GAS_Accident), false},     {304, G(GAS_Accident), true},
        {449, G(Petrol_Idle), false},       {450, G(Petrol_Idle), true},       {850, G(Petrol_Idle), true},
        {850, G(Lambda_Button), false},     {799, G(Lambda_Button), true},     {446, G(Lambda_Button), true},
        {239, G(Level_Software), false},    {240, G(Level_Software), true},    {406, G(Level_Software), false},
        {179, G(ACB_Adjustment), false},    {180, G(ACB_Adjustment), true},
    };
    // The gates are worked out afresh for every row, so the order of the rows does not matter.
    for (const auto& e : edges)
        EXPECT_EQ(Gates_By_Version(e.version).*e.group, e.on) << e.name << " at " << e.version;
    // RPM_Depend is on at both versions in the table above; this flag is what tells the two bands
    // apart.
    EXPECT_EQ(Gates_By_Version(254).RPM_Depend_Small, true);
    EXPECT_EQ(Gates_By_Version(644).RPM_Depend_Small, false);
}

TEST(Firmware_Gates, EarlySet)
{
    struct Case {
        int version;
        bool polarity, delay_big, preheating_box;
        int inject_max;
    };
    // The early set is asked for directly, so it also answers for versions such as 800. Its three
    // flags stay on from 224 upwards, while the injector maximum still steps through 8, 4, 6 and
    // 8.
    for (const Case c : {Case{199, false, false, false, 4}, Case{200, true, false, false, 4},
                         Case{205, true, true, false, 4}, Case{224, true, true, true, 4},
                         Case{400, true, true, true, 8}, Case{500, true, true, true, 4},
                         Case{600, true, true, true, 6}, Case{800, true, true, true, 8}}) {
        const Firmware_Gates g = Early_Firmware_Gates(c.version);
        EXPECT_TRUE(g.Early_Set);
        EXPECT_EQ(g.NoSequent_Polarity, c.polarity) << c.version;
        EXPECT_EQ(g.PG_Delay_Big, c.delay_big) << c.version;
        EXPECT_EQ(g.PG_Preheating_Box, c.preheating_box) << c.version;
        EXPECT_EQ(g.Inject_Num_Max, c.inject_max) << c.version;
        // One check for five flags: the failure message gives the version but not which flag was
        // on.
        EXPECT_FALSE(g.RPM_Depend || g.CNG || g.Map_Ctrl || g.PMC || g.Inject_Corr) << c.version;
        // An empty optional is a third state beside true and false: the gates have no say, and the
        // controls keep what the previous firmware gave them.
        EXPECT_FALSE(g.Petrol_Filter_Pass.has_value());  // left as it is
    }
    EXPECT_EQ(Inject_Num_Max_For(399), 4);
}

// Both programs drive what the firmware drives: 8 from 4.00 and from 8.00
// (the installer's live rows stop at six, its count does not).
TEST(Firmware_Gates, TheInjectorMaximumFollowsEachProgramsSteps)
{
    // The versions sit on both sides of each step: 399 and 400, 499 and 500, 599 and 600, 799 and
    // 800. Version 0, no version known, counts as the lowest band.
    const struct {
        int version;
        int workshop;
        int installer;
    } cases[] = {{0, 4, 4},   {230, 4, 4}, {399, 4, 4}, {400, 8, 8}, {452, 8, 8}, {499, 8, 8},
                 {500, 4, 4}, {599, 4, 4}, {600, 6, 6}, {799, 6, 6}, {800, 8, 8}, {900, 8, 8}};
    for (const auto& c : cases) {
        {
            // The inner block destroys this scope before the installer's is built, so the two
            // profiles never overlap.
            test_support::Profile_Scope scope(Program_Profile::Workshop());
            EXPECT_EQ(Inject_Num_Max_For(c.version), c.workshop) << "workshop " << c.version;
        }
        test_support::Profile_Scope scope(Program_Profile::Installer());
        EXPECT_EQ(Inject_Num_Max_For(c.version), c.installer) << "installer " << c.version;
        EXPECT_EQ(Early_Firmware_Gates(c.version).Inject_Num_Max, c.installer) << "installer " << c.version;
    }
}

TEST(Firmware_Gates, ApplyingSetsTheFlagsAndShowsTheGroups)
{
    link_test::Reset_Link_State();
    link_test::Recording_Host host;
    Set_Link_Host(&host);
    Configuration.Inject_Auto = false;

    ECU_Version = 647;
    Check_Version_Gates();
    EXPECT_EQ(host.Gates_Shown, 1);
    EXPECT_TRUE(PMC_On);
    EXPECT_DOUBLE_EQ(Press_Factor, Press_Factor_PMC);
    EXPECT_TRUE(Map_Ctrl_Supported);
    EXPECT_TRUE(Save_Map_Packed);
    EXPECT_TRUE(RPM_Depend_On);
    // 647 lies in the band that begins at 644, where RPM_Depend is on without its small form.
    EXPECT_FALSE(RPM_Depend_Small);
    EXPECT_TRUE(ERR_KS_On);
    EXPECT_TRUE(CNG_On);

    // A file of firmware 2.30 or older (or without a version) gets the early set.
    ECU_Version = 230;
    // No reset comes between the two versions, so the flags that 647 switched on have to be
    // switched off by the early set itself.
    Check_Version_Gates();
    EXPECT_FALSE(PMC_On);
    EXPECT_DOUBLE_EQ(Press_Factor, 1.0);
    EXPECT_FALSE(Map_Ctrl_Supported);
    EXPECT_FALSE(RPM_Depend_On);
    EXPECT_FALSE(CNG_On);
    EXPECT_EQ(Block_Len_Cyl, 4);
    // The host is a local of this test, so the global pointer to it is cleared while it still
    // exists.
    Set_Link_Host(nullptr);
    link_test::Reset_Link_State();
}

}  // namespace
