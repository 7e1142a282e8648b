// The workshop window on a fake ECU: the new-car wizard's RPM step opened
// from the frame's button shows the speed the Configuration page shows (with
// a running engine), and values the page's controls cannot hold show as the
// ECU holds them.
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "config/config_file_transmit.h"
#include "frame/views/pages/cfg_page.h"
#include "link/link_state.h"
#include "platform/views/vcl_controls.h"
#include "config/views/wizard_steps.h"
#include "support/fake_engine.h"
#include "support/family_params.h"
#include "workshop/wizard_window.h"
#include "workshop_ecu_fixture.h"

namespace workshop_test {
namespace {

class Workshop_Configuration_ECU_Show : public Workshop_ECU_Test {};

// With the page in front on its tab, the new-car wizard's RPM step opened
// from the frame's button shows the speed the page shows.
TEST_P(Workshop_Configuration_ECU_Show, The_Wizards_RPM_Step_Shows_The_Pages_Speed)
{
    test_support::Engine_State state;
    state.rpm = 2437;
    state.engine_running = true;
    const auto engine = test_support::Add_Engine(fake, Cls(), Identity_Of(GetParam()), {}, state);
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    w.PageControl_ZelmarGAS->setCurrentIndex(1);
    const Cfg_View& v = w.CFG;
    ASSERT_TRUE(Wait_Until([&] { return !v.Edit_CFG_RPM_Source->text().isEmpty(); }, 5000));

    w.Frame.Button_Input->click();
    ASSERT_TRUE(Form_ZK_Input && Form_ZK_Input->isVisible());
    QLineEdit* wizard_rpm = Form_ZK_Input->Steps->Edit_CFG_RPM_Source;
    wizard_rpm->clear();
    ASSERT_TRUE(Wait_Until([&] { return !wizard_rpm->text().isEmpty(); }, 5000));
    EXPECT_EQ(wizard_rpm->text(), v.Edit_CFG_RPM_Source->text());
    Form_ZK_Input->Button_IN_Cancel->click();
}

INSTANTIATE_TEST_SUITE_P(Both, Workshop_Configuration_ECU_Show, test_support::Both_Families(), test_support::Family_Name);

using Workshop_Speeds_Outside_Range = Workshop_Configuration_ECU_Show;

// The switch speeds the ECU holds below their up-downs' ranges (1200 and 1500
// rpm, periods 61 A8 and 4E 20, where the page's speeds start at 3000 and
// 2000): the page shows them as they are, marked; an unchanged Transmit gives
// the ECU its own bytes; a step goes from the ECU's speed into the range, and
// the other speed keeps what the ECU holds.
TEST_P(Workshop_Speeds_Outside_Range, Show_As_The_ECU_Holds_Them_And_Go_Back_Unchanged)
{
    TForm_ZelmarGAS& w = Start(Test_Timing());
    Seed();
    memory.Set(0x82, Pair{0x61, 0xA8});
    memory.Set(0x83, Pair{0x4E, 0x20});
    w.Start_Up();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    ASSERT_TRUE(test_support::Wait_Until_Polling(fake, 10000));
    const Cfg_View& v = w.CFG;
    ASSERT_EQ(Configuration.GP_RPM_Petrol, 1200);
    ASSERT_EQ(Configuration.GP_RPM_Gas, 1500);
    const struct {
        const char* what;
        Up_Down* up_down;
        const char* shown;
    } speeds[] = {{"to petrol", v.UpDown_CFG_GP_RPM_Petrol, "1200"}, {"to gas", v.UpDown_CFG_GP_RPM_Gas, "1500"}};
    for (const auto& s : speeds) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(s.up_down->Associate()->text(), QLatin1String(s.shown));
        EXPECT_TRUE(s.up_down->Shows_Outside_Range());
        EXPECT_TRUE(s.up_down->Associate()->font().italic());
        EXPECT_FALSE(s.up_down->Associate()->toolTip().isEmpty());
    }

    std::size_t from = fake.Received_Count();
    Configuration_Transmit();
    ASSERT_TRUE(Write_Done(from));
    EXPECT_EQ(memory.Get(0x82), (Pair{0x61, 0xA8}));
    EXPECT_EQ(memory.Get(0x83), (Pair{0x4E, 0x20}));
    EXPECT_EQ(v.Edit_CFG_GP_RPM_Petrol->text(), QStringLiteral("1200"));

    // Up from 1200: the range's lowest speed, not a step above it.
    v.UpDown_CFG_GP_RPM_Petrol->Step(Up_Down_Button::Up);
    EXPECT_EQ(Configuration.GP_RPM_Petrol, 3000);
    EXPECT_EQ(v.Edit_CFG_GP_RPM_Petrol->text(), QStringLiteral("3000"));
    EXPECT_FALSE(v.Edit_CFG_GP_RPM_Petrol->font().italic());
    EXPECT_EQ(Configuration.GP_RPM_Gas, 1500);
    EXPECT_EQ(v.Edit_CFG_GP_RPM_Gas->text(), QStringLiteral("1500"));
    from = fake.Received_Count();
    Configuration_Transmit();
    ASSERT_TRUE(Write_Done(from));
    EXPECT_EQ(memory.Get(0x82), (Pair{0x27, 0x10}));  // 3000 rpm
    EXPECT_EQ(memory.Get(0x83), (Pair{0x4E, 0x20}));
}

INSTANTIATE_TEST_SUITE_P(Script, Workshop_Speeds_Outside_Range, ::testing::Values(Family{Class_Script, "4.52"}),
                         [](const auto&) { return "Script_452"; });

}  // namespace
}  // namespace workshop_test
