// The workshop window on a fake ECU with a running engine: the new-car
// wizard's RPM step opened from the frame's button shows the speed the
// Configuration page shows.
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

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

}  // namespace
}  // namespace workshop_test
