// An automatic calibration or adjustment started while an edit waits unsent
// (an influence typed on the Configuration page, a point moved on the chart,
// the idle point ticked, a factor stepped on the Adjustment page, factors a car
// file brought or a save collected) and stopped in its gas phase: the stop
// gives the ECU back what it held at Start, never the edit.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCheckBox>
#include <QFile>

#include <functional>

#include "config/acb_state.h"
#include "config/config_file.h"
#include "frame/views/pages/clb_page.h"
#include "config/param_change.h"
#include "frame/settings.h"
#include "frame/views/pages/cfg_page.h"
#include "link/link_state.h"
#include "link/param_neighbours.h"
#include "platform/views/vcl_controls.h"
#include "record/calibration_curve.h"
#include "support/acb_run_fixture.h"
#include "support/neutral_ecu_fixture.h"

namespace acb_run_unsent_edit_test {
namespace {

using namespace test_support::acb_run;
using test_support::Class_Chain;
using test_support::Class_Script;
using test_support::Family;
using test_support::Neutral_Host_Window;
using test_support::Wait_Until;
using test_support::Window_Test_Timing;

constexpr char Car_File[] = "HELD1.cfg";

// The record saved as the car's file; false when it was not.
bool Save_Car_File()
{
    Settings->CFG_File_Name = QString::fromLatin1(Car_File);
    return Configuration_Save_File() == CFG_Save_Result::Saved;
}

// The car's file loaded back with other factors, none of them the ECU's.
void Load_Car_File_With_Other_Factors()
{
    ASSERT_TRUE(Save_Car_File());
    const QString path = Settings->CFG_File_Path + QLatin1Char('/') + QString::fromLatin1(Car_File);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    const std::uint8_t other[] = {135, 111, 119, 146, 101, 150};
    for (int n = 1; n <= Inject_Factor_Count; ++n) {
        const QByteArray key = "ACB_Inject_Factor" + QByteArray::number(n) + " ";
        const auto at = text.indexOf(key);
        ASSERT_GE(at, 0) << key.constData();
        const auto end = text.indexOf(' ', at + key.size());
        text.replace(at + key.size(), end - at - key.size(), QByteArray::number(other[n - 1]));
    }
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    CFG_Load_Path = path;
    ASSERT_TRUE(Configuration_Load_File());
    ASSERT_EQ(Inject_Factor[0], other[0]) << "the file's factors are the record's";
}

void Step_Factor_And_Save(Neutral_Host_Window& w)
{
    const std::uint8_t before = Inject_Factor[1];
    for (int i = 0; i < 4; ++i)
        w.ACB.UpDown_ACB_Factor_2->Step(Up_Down_Button::Up);
    ASSERT_TRUE(Save_Car_File());
    ASSERT_NE(Inject_Factor[1], before) << "the save collected the step";
}

struct Edit_Case {
    const char* what;
    bool adjustment;
    std::function<void(Neutral_Host_Window&, std::uint8_t family)> edit;
};

const Edit_Case Cases[] = {
    {"an influence typed on the Configuration page", false,
     [](Neutral_Host_Window& w, std::uint8_t family) {
         const int before = Configuration.Inf_Diff_Press + Configuration.Infl_DiffPress_S;
         Up_Down* influence = family == Class_Chain ? w.CFG.UpDown_CFG_Influence_DifferentPressure
                                                    : w.CFG.UpDown_CFG_Infl_DiffPress_S;
         for (int i = 0; i < 3; ++i)
             influence->Step(Up_Down_Button::Up);
         ASSERT_NE(Configuration.Inf_Diff_Press + Configuration.Infl_DiffPress_S, before);
     }},
    {"a curve point moved on the chart", false,
     [](Neutral_Host_Window&, std::uint8_t) {
         CLB_Gas_Point[3] += 200;
         CLB_Curve_Edited();
         ASSERT_TRUE(CLB_Curve_Edit_Unsent());
     }},
    {"a factor stepped on the Adjustment page", true,
     [](Neutral_Host_Window& w, std::uint8_t) {
         const int before = w.ACB.UpDown_ACB_Factor_2->Position();
         for (int i = 0; i < 4; ++i)
             w.ACB.UpDown_ACB_Factor_2->Step(Up_Down_Button::Up);
         ASSERT_NE(w.ACB.UpDown_ACB_Factor_2->Position(), before);
     }},
    {"the idle point ticked on a curve without one", false,
     [](Neutral_Host_Window& w, std::uint8_t) {
         if (!Idle_Point_Supported)
             GTEST_SKIP() << "this firmware marks no idle point";
         ASSERT_EQ(CLB_Idle_Point, 0) << "the ECU's curve has no idle mark";
         w.CLB.CheckBox_CLB_Idling->click();
         ASSERT_NE(CLB_Idle_Point, 0);
     }},
    {"factors loaded from a car file", false,
     [](Neutral_Host_Window&, std::uint8_t) { Load_Car_File_With_Other_Factors(); }},
    {"factors loaded from a car file", true,
     [](Neutral_Host_Window&, std::uint8_t) { Load_Car_File_With_Other_Factors(); }},
    {"a factor stepped, then the car file saved", false,
     [](Neutral_Host_Window& w, std::uint8_t) { Step_Factor_And_Save(w); }},
    {"a factor stepped, then the car file saved", true,
     [](Neutral_Host_Window& w, std::uint8_t) { Step_Factor_And_Save(w); }},
};

class ACB_Run_Unsent_Edit : public ACB_Run_Fixture<test_support::Neutral_ECU_Test, Neutral_Host_Window> {
protected:
    // Factors an installer tuned, off the percent steps the page shows.
    Neutral_Host_Window& Connect_Tuned()
    {
        return Connect(Window_Test_Timing(), [this] {
            Inject_Factor = {122, 130, 141, 124, 128, 128};
            memory.Set('s', {122, 130});
            memory.Set('t', {141, 124});
            memory.Set('u', {128, 128});
        });
    }
    void Stop_After(const Edit_Case& c);
};

// Start with the edit waiting, Stop in the gas phase: the ECU holds every
// byte it held at Start.
void ACB_Run_Unsent_Edit::Stop_After(const Edit_Case& c)
{
    SCOPED_TRACE(c.what);
    Neutral_Host_Window& w = Connect_Tuned();
    ASSERT_FALSE(Settings->Transmit_Now) << "the page's edits wait for Transmit";
    const auto found = memory.Pairs();
    const auto curve = model->ECU_Curve();
    const auto factors = model->ECU_Factors();
    const std::vector<int> influences = Influences();
    if (c.adjustment) {
        Settings->ADJ_Pause = 1000;
        Settings->ADJ_Stabil_Time = 1000;
        w.ACB.PageControl_ACB->setCurrentIndex(1);
    }
    c.edit(w, Cls());
    if (HasFatalFailure() || IsSkipped())
        return;
    ASSERT_EQ(memory.Pairs(), found) << "the edit waits";

    if (c.adjustment) {
        Press_Start_Stop(w);
        ASSERT_TRUE(ACB_Running);
        ASSERT_TRUE(Wait_Until(
            [&] { return model->ECU_Factors()[0] == Inject_Factor_100 && model->Forced() != 0; }, Run_Ms));
    } else {
        Press_Start_Stop(w);
        ASSERT_TRUE(Run_Has_Changed_The_ECU({curve, Influences()})) << Page_State(w);
    }
    Press_Start_Stop(w);
    ASSERT_TRUE(ACB_Stopping);
    ASSERT_TRUE(Released());
    Expect_Ends_On_Petrol();
    EXPECT_EQ(model->ECU_Curve(), curve);
    EXPECT_EQ(model->ECU_Factors(), factors);
    // The influences the run cleared are back as the ECU held them, in the
    // record and in the ECU (the supports are the run's own measure).
    EXPECT_EQ(Influences(), influences);
    Expect_ECU_Holds_The_Configuration();
}

TEST_P(ACB_Run_Unsent_Edit, Calibration_Stop_After_An_Influence_Typed_On_The_Page) { Stop_After(Cases[0]); }
TEST_P(ACB_Run_Unsent_Edit, Calibration_Stop_After_A_Point_Moved_On_The_Chart) { Stop_After(Cases[1]); }
TEST_P(ACB_Run_Unsent_Edit, Adjustment_Stop_After_A_Factor_Stepped_On_Its_Page) { Stop_After(Cases[2]); }
TEST_P(ACB_Run_Unsent_Edit, Calibration_Stop_After_The_Idle_Point_Ticked) { Stop_After(Cases[3]); }
TEST_P(ACB_Run_Unsent_Edit, Calibration_Stop_After_Factors_Loaded_From_A_Car_File) { Stop_After(Cases[4]); }
TEST_P(ACB_Run_Unsent_Edit, Adjustment_Stop_After_Factors_Loaded_From_A_Car_File) { Stop_After(Cases[5]); }
TEST_P(ACB_Run_Unsent_Edit, Calibration_Stop_After_A_Factor_Stepped_And_Saved) { Stop_After(Cases[6]); }
TEST_P(ACB_Run_Unsent_Edit, Adjustment_Stop_After_A_Factor_Stepped_And_Saved) { Stop_After(Cases[7]); }

// Factors a car file brought and the Adjustment page then sent are the
// ECU's: a calibration's Stop leaves them there.
TEST_P(ACB_Run_Unsent_Edit, Calibration_Stop_Keeps_The_Factors_The_Page_Sent)
{
    Neutral_Host_Window& w = Connect_Tuned();
    const auto found = model->ECU_Factors();
    Load_Car_File_With_Other_Factors();
    if (HasFatalFailure())
        return;
    const auto file = Inject_Factor;
    w.ACB.Button_ACB_Test_Transmitt->click();
    ASSERT_TRUE(Wait_Until([&] { return !Transmit_Busy && model->ECU_Factors() != found; }, 10000));
    const auto sent = model->ECU_Factors();
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(sent[k], file[k]) << "cylinder " << k + 1;
    const auto curve = model->ECU_Curve();

    Press_Start_Stop(w);
    ASSERT_TRUE(Run_Has_Changed_The_ECU({curve, Influences()})) << Page_State(w);
    Press_Start_Stop(w);
    ASSERT_TRUE(ACB_Stopping);
    ASSERT_TRUE(Released());
    Expect_Ends_On_Petrol();
    EXPECT_EQ(model->ECU_Curve(), curve);
    EXPECT_EQ(model->ECU_Factors(), sent);
}

INSTANTIATE_TEST_SUITE_P(Both, ACB_Run_Unsent_Edit,
                         ::testing::Values(Family{Class_Chain, "2.20"}, Family{Class_Script, "2.58"}),
                         [](const auto& info) { return info.param.cls == Class_Chain ? "Chain" : "Script"; });

}  // namespace
}  // namespace acb_run_unsent_edit_test
