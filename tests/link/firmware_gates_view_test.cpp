// The firmware gates on real pages: which controls each firmware enables,
// the groups' own rules, and that nothing breaks without pages.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "config/rpm_depend.h"
#include "record/configuration_record.h"
#include "frame/english_text.h"
#include "frame/views/image_control.h"
#include "frame/views/main_controls.h"
#include "frame/views/pages/acb_page.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/pages/gen_page.h"
#include "frame/views/pages/stg_page.h"
#include "frame/settings.h"
#include "frame/view_steps.h"
#include "link/firmware_gates.h"
#include "link/frame_buffers.h"
#include "config/views/firmware_gates_view.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "link/param_neighbours.h"
#include "link/value_codecs.h"
#include "platform/views/vcl_controls.h"

// Readable failures for texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The host both programs use for the gates: the pages show them.
class Pages_Host : public Link_Host {
public:
    // Closes the path the tests rely on: Check_Version_Gates works out the gates, calls the host,
    // and the host passes them on to the controls. A test only has to set ECU_Version and make
    // that one call.
    void Show_Firmware_Gates(const Firmware_Gates& gates) override { Show_Firmware_Gates_On_Pages(gates); }
};

// Builds the four pages from real widgets, without showing them, and publishes them through the
// global View pointers that the gates work on. Since those globals point into the fixture, SetUp
// and TearDown have to mirror each other: whatever is published in one must be withdrawn in the
// other.
class Gates_View_Test : public ::testing::Test {
public:  // the probes read the pages
    Settings_Class settings;
    // Holds the global Settings pointer found at the start; it is put back because the settings
    // member above is destroyed with the fixture.
    Settings_Class* saved_settings = nullptr;
    Pages_Host host;
    // Declared before the views on purpose or not, the order counts: members are destroyed in
    // reverse, so the views go first and the sheets they were built on go after them.
    std::unique_ptr<QWidget> cfg_sheet = std::make_unique<QWidget>();
    std::unique_ptr<QWidget> gen_sheet = std::make_unique<QWidget>();
    std::unique_ptr<QWidget> acb_sheet = std::make_unique<QWidget>();
    std::unique_ptr<QWidget> stg_sheet = std::make_unique<QWidget>();
    Cfg_View cfg;
    Gen_View gen;
    Acb_View acb;
    Stg_View stg;

    // The globals are reset before the pages are built, and the host is set last, when the four
    // View pointers are in place. No gates can reach a half-built set of pages that way.
    void SetUp() override
    {
        saved_settings = Settings;
        Settings = &settings;
        Configuration_Reset();
        // Has to follow Configuration_Reset. Enable_Inject_AutoTempGas looks at this value too,
        // and with false the AutoTempGas probe would stay disabled at 255 and above.
        Configuration.Inject_Auto = true;
        Link_State_Reset();
        Param_Neighbours_Reset();
        View_Steps = {};
        Cfg_Page_Build(cfg_sheet.get(), cfg);
        Gen_Page_Build(gen_sheet.get(), gen);
        Acb_Page_Build(acb_sheet.get(), acb);
        Stg_Page_Build(stg_sheet.get(), stg);
        View_CFG = &cfg;
        View_GEN = &gen;
        View_ACB = &acb;
        View_STG = &stg;
        Set_Link_Host(&host);
    }

    // Runs before the members are destroyed. The host goes first, then the page pointers, so
    // nothing global still refers to this fixture when the next test starts.
    void TearDown() override
    {
        Set_Link_Host(nullptr);
        View_CFG = nullptr;
        View_GEN = nullptr;
        View_ACB = nullptr;
        View_STG = nullptr;
        // A step can hold a lambda that captures a local of the test body by reference, as the one
        // for the grid does. Those locals are gone by now, so the steps are dropped before the
        // resets below.
        View_Steps = {};
        Settings = saved_settings;
        Configuration_Reset();
        Link_State_Reset();
        Param_Neighbours_Reset();
        Value_Codecs_Reset();
    }

    // Nothing is reset between calls, so a second call acts like a change of firmware on the same
    // pages: whatever the new gates leave alone carries over from the version before.
    void Gates_For(int version)
    {
        ECU_Version = version;
        Check_Version_Gates();
    }
};

// One representative control (or two) of each group.
struct Probe {
    // Also the key looked up in a row's set of names. It must be spelled exactly as there, because
    // a name the set lacks is taken as "expected off".
    const char* Name;
    // Reads the control at the moment of the call, so one table of probes serves every version in
    // turn.
    std::function<bool(const Gates_View_Test&)> State;
};

// The first argument names a page member of the fixture and the second a control on it:
// ENABLED(cfg, RadioButton_CFG_CNG) reads t.cfg.RadioButton_CFG_CNG.
#define ENABLED(view, control) [](const Gates_View_Test& t) { return Own_Enabled(t.view.control); }

TEST_F(Gates_View_Test, BandEdgesEnableTheirGroups)
{
    // Small_Shown asks isHidden because its label is hidden and shown, not enabled and disabled.
    // isHidden reports the widget's own state; isVisible would be false throughout, as the sheets
    // are never shown.
    const std::vector<Probe> probes{
        {"Polarity", ENABLED(cfg, CheckBox_CFG_Polarity_Plius)},
        {"Delay_Big", ENABLED(cfg, UpDown_CFG_PG_Delay)},
        {"Small_Shown", [](const Gates_View_Test& t) { return !t.cfg.Label_CFG_InflCollPress_Small->isHidden(); }},
        {"Preheat_Box", ENABLED(cfg, CheckBox_CFG_PG_Preheating)},
        {"RPM_Switch", ENABLED(cfg, GroupBox_CFG_SwitchGP_RPM)},
        {"RPM_Filter", ENABLED(cfg, UpDown_CFG_RPM_Filter)},
        {"Sensitiv", ENABLED(cfg, Button_CFG_RPM_set)},
        {"Petrol_Pass", ENABLED(cfg, CheckBox_CFG_Petrol_Pass_ON)},
        {"CNG", ENABLED(cfg, RadioButton_CFG_CNG)},
        {"GEN_Inject", ENABLED(gen, Button_GEN_Inject)},
        {"Preheating", ENABLED(cfg, UpDown_CFG_PG_Preheating)},
        {"TempVap", ENABLED(cfg, Edit_CFG_GP_TempVap)},
        {"Inject_Set", ENABLED(gen, CheckBox_GEN_Inject_Set)},
        {"Inject_Auto", ENABLED(cfg, CheckBox_CFG_Inject_Auto)},
        {"AutoTempGas", ENABLED(cfg, UpDown_CFG_Inject_Auto)},
        {"Auto_Corr_MAP", ENABLED(cfg, CheckBox_CFG_Auto_Corr_Map)},
        {"Inject_Detect", ENABLED(cfg, Button_Inject_Detect)},
        {"Link_Virtual", ENABLED(cfg, CheckBox_CFG_RPM_Virtual)},
        {"Password", ENABLED(stg, CheckBox_checkPassword)},
        {"Inject_SC", ENABLED(cfg, CheckBox_CFG_Inject_SC)},
        {"Inject_Corr", ENABLED(cfg, UpDown_CFG_Inject_Corr_Factor)},
        {"Lambda", ENABLED(cfg, Button_CFG_Lambda)},
        {"Petrol_Valve", ENABLED(cfg, CheckBox_CFG_PG_Petrol_Valve)},
        {"Inject_PMC", ENABLED(cfg, CheckBox_CFG_Inject_PMC)},
        {"GAS_Accident", ENABLED(cfg, Button_CFG_GAS_Accident_Current)},
        {"Petrol_Idle", ENABLED(cfg, CheckBox_CFG_GP_RPM_Petrol_Idle)},
    };
    using Names = std::set<std::string>;
    // The groups that are on in every row from 231 upwards. The sets below grow from this one, so
    // a name added here is expected in all those rows.
    const Names always{"Polarity", "Delay_Big", "Small_Shown", "Preheat_Box", "RPM_Switch"};
    // Takes the base set by value and returns the enlarged copy, so v240 or v255 can be the base
    // of several rows without being changed.
    const auto with = [](Names names, const Names& more) {
        names.insert(more.begin(), more.end());
        return names;
    };
    const Names v240 = with(always, {"RPM_Filter", "Petrol_Pass", "CNG", "GEN_Inject"});
    const Names v255 = with(v240, {"Preheating", "TempVap", "Inject_Set", "Inject_Auto", "AutoTempGas",
                                   "Inject_Detect", "Link_Virtual", "Password", "Inject_SC"});
    const Names v446 = with(v255, {"Sensitiv", "Auto_Corr_MAP", "Inject_Corr", "Lambda"});
    // Not const, because this version also loses a group: Lambda comes in with v446 and is erased
    // again below.
    Names v850 = with(v446, {"Petrol_Valve", "Inject_PMC", "GAS_Accident", "Petrol_Idle"});
    v850.erase("Lambda");

    struct Row {
        int version;
        Names on;
    };
    // The rows run in this order on the same pages, so a row also proves that the one before is
    // undone. After 258, for example, 301 has to switch Petrol_Valve and GAS_Accident off again,
    // and 900 has to bring everything down to the basic five.
    const std::vector<Row> rows{
        {199, {}},                                        // early set: nothing yet
        {204, {"Polarity"}},                              // polarity from 2.00
        {230, {"Polarity", "Delay_Big", "Small_Shown", "Preheat_Box"}},  // the early set's last firmware
        {231, always},
        {240, v240},
        {255, v255},
        {258, with(v255, {"Petrol_Valve", "GAS_Accident"})},  // PMC up to 4.00 leaves its injector box off
        {301, with(v255, {"Sensitiv"})},                  // 3.01 and 3.02 have no PMC
        {446, v446},
        {850, v850},                                      // 8.00 .. 9.00 keep the lambda button off
        {900, always},
    };
    for (const Row& row : rows) {
        Gates_For(row.version);
        for (const Probe& probe : probes) {
            // The early set leaves the petrol filter and pass as they were.
            if (row.version <= 230 && probe.Name == std::string("Petrol_Pass"))
                continue;
            // count is 1 or 0, so both directions are checked: at 240 CNG must be on, and
            // Sensitiv, missing from the set, must be off.
            EXPECT_EQ(probe.State(*this), row.on.count(probe.Name) == 1) << probe.Name << " at " << row.version;
        }
    }
    // The emergency-start count needs the counter and its check box both.
    for (const bool allowed : {true, false}) {
        // The box is set before the gates are applied, since its state goes into the result. At
        // 850 the counter follows the box; at 900 it stays disabled even with the box checked.
        cfg.CheckBox_CFG_PG_GAS_Accident->setChecked(allowed);
        Gates_For(850);
        EXPECT_EQ(Own_Enabled(cfg.UpDown_CFG_GAS_Accident_Count), allowed);
        Gates_For(900);
        EXPECT_FALSE(Own_Enabled(cfg.UpDown_CFG_GAS_Accident_Count));
    }
}

TEST_F(Gates_View_Test, EarlySetLimitsThePagesAndHidesTheAdjustmentSheet)
{
    // Starts on the sheet with index 1, so that the jump back to 0 can be seen.
    acb.PageControl_ACB->setCurrentIndex(1);
    Gates_For(179);
    EXPECT_EQ(acb.PageControl_ACB->currentIndex(), 0);
    // The sheet is recognised as hidden by its empty caption; at 180 the caption has to return.
    EXPECT_EQ(Control_Caption(acb.TabSheet_ACB_Adjustment), QString());
    EXPECT_EQ(cfg.UpDown_CFG_Inject_Num->Max(), 4);
    EXPECT_EQ(CLB_Last_Point, 5);  // no CNG: a six-point curve

    // 446 is applied first to enable the petrol pass box. The early set for 180 carries no value
    // for it, so the box must still be enabled afterwards.
    Gates_For(446);
    Gates_For(180);
    EXPECT_TRUE(Own_Enabled(cfg.CheckBox_CFG_Petrol_Pass_ON));  // left as the firmware before set it
    EXPECT_EQ(Control_Caption(acb.TabSheet_ACB_Adjustment), English_Text(QStringLiteral("TabSheet_ACB_Adjustment")));

    // The per-version set leaves the limit to the identification.
    Firmware_Gates gates = Gates_By_Version(452);
    // Inject_Num_Max_For gives 8 for 452, so a limit of 6 on the control can only have come from
    // this field.
    gates.Inject_Num_Max = 6;
    Show_Firmware_Gates_On_Pages(gates);
    EXPECT_EQ(cfg.UpDown_CFG_Inject_Num->Max(), 6);
    Apply_Firmware_Gates(gates);  // the curve's point count is set by the gates, before the pages
    // The value is the index of the last point: 8 means nine points, where 179 above ended at 5
    // with six.
    EXPECT_EQ(CLB_Last_Point, 8);
}

TEST_F(Gates_View_Test, CaptionsFollowCNGAndSensitivity)
{
    // 230 has no CNG, so the group starts with its lambda caption, which 446 must replace. Both
    // sides are looked up by key through English_Text, so the wording itself can change without
    // touching this test.
    Gates_For(230);
    EXPECT_EQ(Control_Caption(cfg.GroupBox_CFG_Lambda), English_Text(QStringLiteral("GroupBox_CFG_Lambda")));
    Gates_For(446);  // CNG and RPM sensitivity
    EXPECT_EQ(Control_Caption(cfg.GroupBox_CFG_Lambda), English_Text(QStringLiteral("GroupBox_CFG_Power")));
    EXPECT_EQ(Control_Caption(cfg.Button_CFG_RPM_Scaler), English_Text(QStringLiteral("Button_CFG_RPM_Scaler")));
    // 446 has virtual RPM as well as sensitivity and still shows the plain caption, so sensitivity
    // takes precedence; 255 has virtual RPM alone and gets the _V text.
    Gates_For(255);  // virtual RPM without sensitivity
    EXPECT_EQ(Control_Caption(cfg.Button_CFG_RPM_Scaler), English_Text(QStringLiteral("Button_CFG_RPM_Scaler_V")));
}

TEST_F(Gates_View_Test, GroupsSetTheirFlagsAndValues)
{
    // From here the groups are called one by one, without a version. Switching PMC moves two
    // things together, the flag and the pressure factor, and off must bring the factor back to
    // exactly 1.0.
    Enable_PMC(true);
    EXPECT_TRUE(PMC_On);
    EXPECT_DOUBLE_EQ(Press_Factor, Press_Factor_PMC);
    Enable_PMC(false);
    EXPECT_FALSE(PMC_On);
    EXPECT_DOUBLE_EQ(Press_Factor, 1.0);

    // 0x0102 is 258 in decimal; with its two bytes swapped it would read 513, so the text also
    // proves the byte order. Switching the group off empties the field and does not write a zero.
    Gas_Accident_Count = 0x0102;
    Enable_GAS_Accident(true);
    EXPECT_EQ(cfg.Edit_CFG_GAS_Accident_Current->text(), QStringLiteral("258"));
    Enable_GAS_Accident(false);
    EXPECT_EQ(cfg.Edit_CFG_GAS_Accident_Current->text(), QString());

    // A chain-family name padded with a blank reads as level 32; the big
    // delay's firmware has none. A script-family level byte of 32 is real.
    Sent_Buf[0] = Class_Chain;
    // 32 is the character code of a blank. The family is read from Sent_Buf[0], so that byte is
    // set before the calls. Of the three calls only the second, chain family with the group
    // switched on, turns 32 into 0.
    ECU_Protocol_Level = 32;
    Enable_PG_Delay_Big(false);
    EXPECT_EQ(ECU_Protocol_Level, 32);
    Enable_PG_Delay_Big(true);
    EXPECT_EQ(ECU_Protocol_Level, 0);
    Sent_Buf[0] = Class_Script;
    ECU_Protocol_Level = 32;
    Enable_PG_Delay_Big(true);
    EXPECT_EQ(ECU_Protocol_Level, 32);

    // Support by the firmware is not enough: with automatic injection off in the configuration the
    // control stays disabled although the group is called with true.
    Configuration.Inject_Auto = false;
    Enable_Inject_AutoTempGas(true);
    EXPECT_FALSE(Own_Enabled(cfg.UpDown_CFG_Inject_Auto));

    // Either way the grid's trail goes; a firmware without the grid also
    // frees its headers and hides it.
    struct Grid_Recorder : RPM_Depend_View {
        int freed = 0;
        void Free_Headers() override { ++freed; }
        // Unregisters itself, so that the global pointer does not outlive this local object even
        // when the test is left early.
        ~Grid_Recorder() override { Set_RPM_Depend_View(nullptr); }
    } grid;
    Set_RPM_Depend_View(&grid);
    std::vector<bool> grid_shown;
    View_Steps.RPM_Depend_Show = [&](bool shown) { grid_shown.push_back(shown); };
    // The trail is filled anew in each pass, because the call in the first pass already empties it
    // and the second would otherwise prove nothing.
    for (const bool on : {true, false}) {
        RPM_Depend_Trail[0] = {2, 3};
        RPM_Depend_Trail_Count = 2;
        Enable_RPM_Depend(on);
        EXPECT_EQ(RPM_Depend_On, on);
        EXPECT_FALSE(RPM_Depend_In_Trail(1, 2)) << on;
    }
    // Two passes but one call of Free_Headers and one entry in grid_shown: both come from the pass
    // with false. Switching the grid on neither frees headers nor calls the show step.
    EXPECT_EQ(grid.freed, 1);
    EXPECT_EQ(grid_shown, std::vector<bool>{false});
    Set_RPM_Depend_View(nullptr);
}

TEST_F(Gates_View_Test, PetrolFilterFactorNeedsTheCheckedBox)
{
    QCheckBox* box = cfg.CheckBox_CFG_Petrol_Filter_ON;
    // Two conditions stand one behind the other: the firmware's support enables the box, and the
    // factor needs support and a checked box.
    box->setChecked(false);
    Enable_Petrol_Filter(true);
    EXPECT_TRUE(Own_Enabled(box));
    EXPECT_FALSE(Own_Enabled(cfg.UpDown_CFG_Petrol_Filter));

    box->setChecked(true);
    Enable_Petrol_Filter(true);
    EXPECT_TRUE(Own_Enabled(cfg.UpDown_CFG_Petrol_Filter));

    // Withdrawing support must also clear both ticks, not just disable the boxes, or a setting the
    // firmware does not have would stay chosen.
    cfg.CheckBox_CFG_Petrol_Pass_ON->setChecked(true);
    Enable_Petrol_Filter_Pass(false);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(cfg.CheckBox_CFG_Petrol_Pass_ON->isChecked());
    EXPECT_FALSE(Own_Enabled(box));
    EXPECT_FALSE(Own_Enabled(cfg.Edit_CFG_Petrol_Filter));
}

TEST_F(Gates_View_Test, PlusSignIsBlackOnlyWhenPolarityCanBeChosen)
{
    // Fetches the picture and its middle pixel anew at each call, so it sees what the last Enable
    // call drew. For a picture 20 pixels wide it would read column 10.
    const auto centre = [this] {
        QImage& picture = cfg.Image_CFG_Plius->Picture();
        return picture.pixelColor(picture.width() / 2, picture.height() / 2);
    };
    Enable_NoSequent_Polarity(true);
    EXPECT_EQ(centre(), QColor(0, 0, 0));
    Enable_NoSequent_Polarity(false);
    EXPECT_EQ(centre(), QColor(128, 128, 128));
}

TEST_F(Gates_View_Test, ServiceDisplayShowsTheInfluenceControlWithTheRPMSwitch)
{
    // The influence button needs both the service display and the RPM switch. Three combinations
    // are tried: switch alone and display alone keep it hidden, both together show it.
    Enable_GP_RPM_Switch(true);
    EXPECT_TRUE(cfg.Button_CFG_Infl_CollPress_Set->isHidden());
    // The global Settings points at this member, so the change is seen by the next Enable call;
    // the controls are not expected to follow before that.
    settings.Service_Display = true;
    Enable_GP_RPM_Switch(false);
    EXPECT_TRUE(cfg.Button_CFG_Infl_CollPress_Set->isHidden());
    Enable_GP_RPM_Switch(true);
    EXPECT_FALSE(cfg.Button_CFG_Infl_CollPress_Set->isHidden());
    EXPECT_FALSE(cfg.Label_CFG_Influence_Control->isHidden());
}

TEST_F(Gates_View_Test, WithoutPagesOnlyTheFlagsChange)
{
    // SetUp has built the pages, so the controls still exist; taking the pointers away is what
    // makes the gates run without them.
    View_CFG = nullptr;
    View_GEN = nullptr;
    View_ACB = nullptr;
    View_STG = nullptr;
    // Covers the early set (0 and 230) and the per-version set. Each version goes once through the
    // host and once straight to the page function, and getting through without a crash is the
    // check.
    for (int version : {0, 230, 258, 446, 850}) {
        Gates_For(version);
        Show_Firmware_Gates_On_Pages(Gates_By_Version(version));
    }
    for (bool on : {true, false}) {
        // The groups share the signature void(bool), so they can be listed as plain function
        // pointers. Each one is called with true and then with false while no page is present; a
        // new group belongs in this list too.
        for (void (*group)(bool) :
             {Enable_NoSequent_Polarity, Enable_PG_Delay_Big, Enable_PG_Preheating_Box, Enable_GP_RPM_Switch,
              Enable_RPM_Filter, Enable_RPM_Sensitiv, Enable_Petrol_Filter_Pass, Enable_CNG, Enable_PG_Preheating,
              Enable_GP_TempVap, Enable_Inject_Set, Enable_Inject_Auto, Enable_Inject_AutoTempGas, Enable_Auto_Corr_MAP,
              Enable_Inject_Detect, Enable_GP_Link_Virtual, Enable_RPM_Depend, Enable_Password_SC, Enable_Inject_Corr,
              Enable_PMC, Enable_GAS_Accident, Enable_Petrol_Idle})
            group(on);
        // Read after the whole list has run, so these are the final values of the pass: the flags
        // and the pressure factor follow the argument with no page to show them.
        EXPECT_EQ(CNG_On, on);
        EXPECT_EQ(ERR_KS_On, on);
        EXPECT_DOUBLE_EQ(Press_Factor, on ? Press_Factor_PMC : 1.0);
    }
}

}  // namespace
