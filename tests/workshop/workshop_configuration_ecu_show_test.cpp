// The workshop window on a fake ECU with a running engine: the Configuration
// page's live fields follow the engine, and the new-car wizard's RPM step
// opened from the frame's button shows the same speed.
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>

#include <cmath>

#include "frame/views/pages/cfg_page.h"
#include "link/firmware_gates.h"
#include "link/link_state.h"
#include "platform/views/vcl_controls.h"
#include "config/views/wizard_steps.h"
#include "support/fake_engine.h"
#include "workshop/wizard_window.h"
#include "workshop_ecu_fixture.h"

namespace workshop_test {
namespace {

class Workshop_Configuration_ECU_Show : public Workshop_ECU_Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Workshop_ECU_Test::SetUp();
    }
    void TearDown() override
    {
        Workshop_ECU_Test::TearDown();
        QLocale::setDefault(QLocale::system());
    }
};

// While the page is shown every answer fills its live fields: the engine
// speed beside the RPM source and the switch to petrol, the sensor's voltage,
// the two pressures; the wizard's RPM step shows the same speed.
TEST_P(Workshop_Configuration_ECU_Show, The_Live_Fields_Follow_The_Engine)
{
    test_support::Engine_State state;
    state.rpm = 2437;
    state.vaporiser_bar = 1.37;
    state.collector_bar = 0.46;
    state.level_code = 700;
    state.engine_running = true;
    state.pressure_normal = true;
    // The ECUs with the PMC option read the pressure sensors through a divider.
    test_support::Engine_Sensors sensors;
    if (Gates_By_Version(Version_Number(GetParam().version)).PMC)
        sensors.pressure_input_ratio = test_support::PMC_Input_Ratio;
    const auto engine = test_support::Add_Engine(fake, Cls(), Identity_Of(GetParam()), sensors, state);
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    w.PageControl_ZelmarGAS->setCurrentIndex(1);
    const Cfg_View& v = w.CFG;
    ASSERT_TRUE(Wait_Until([&] { return !v.Edit_CFG_RPM_Source->text().isEmpty(); }, 5000));
    const QLocale locale;
    const auto number = [&](const QLineEdit* e) {
        bool ok = false;
        const double x = locale.toDouble(e->text(), &ok);
        EXPECT_TRUE(ok) << e->objectName().toStdString() << " \"" << e->text().toStdString() << '"';
        return x;
    };
    EXPECT_NEAR(number(v.Edit_CFG_RPM_Source), 2437, 5);
    EXPECT_EQ(v.Edit_CFG_GP_RPM_Current->text(), v.Edit_CFG_RPM_Source->text());
    EXPECT_EQ(v.Edit_CFG_Level0->text(), locale.toString(700 * 5.0 / 1023, 'f', 2));
    EXPECT_NEAR(number(v.Edit_CFG_PressureVap), 1.37, 0.02);
    EXPECT_NEAR(number(v.Edit_CFG_PressureCol), 0.46, 0.02);
    EXPECT_TRUE(v.Edit_CFG_PressureVap->text().contains(QLatin1Char(',')));

    engine->Change([](test_support::Engine_State& s) { s.rpm = 3050; });
    ASSERT_TRUE(Wait_Until([&] { return std::abs(number(v.Edit_CFG_RPM_Source) - 3050) <= 5; }, 5000));

    w.Frame.Button_Input->click();
    ASSERT_TRUE(Form_ZK_Input && Form_ZK_Input->isVisible());
    QLineEdit* wizard_rpm = Form_ZK_Input->Steps->Edit_CFG_RPM_Source;
    wizard_rpm->clear();
    ASSERT_TRUE(Wait_Until([&] { return !wizard_rpm->text().isEmpty(); }, 5000));
    EXPECT_EQ(wizard_rpm->text(), v.Edit_CFG_RPM_Source->text());
    Form_ZK_Input->Button_IN_Cancel->click();
}

INSTANTIATE_TEST_SUITE_P(Both, Workshop_Configuration_ECU_Show,
                         ::testing::Values(Family{Class_Chain, "2.20"}, Family{Class_Script, "2.58"},
                                           Family{Class_Script, "4.52"}),
                         [](const auto& info) {
                             return std::string(info.param.cls == Class_Chain ? "Chain_" : "Script_") +
                                    info.param.version.substr(0, 1) + info.param.version.substr(2);
                         });

}  // namespace
}  // namespace workshop_test
