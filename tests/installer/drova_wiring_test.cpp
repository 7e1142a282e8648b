// Drova's wiring: its real windows, made as its start-up makes them, bind the
// hosts the shared units speak through and the view steps of the windows it
// has; the steps of windows it does not have are named as lacked. Everything
// bound goes with the windows.
#include <QApplication>
#include <QSet>
#include <QString>

#include "drova_window_fixture.h"
#include "frame/views/window_controls.h"
#include "installer/views/drova_calibration_window.h"
#include "installer/views/drova_main_window.h"
#include "installer/views/drova_config_window.h"
#include "installer/views/drova_osc_window.h"
#include "installer/views/drova_program.h"
#include "installer/views/drova_set_window.h"
#include "support/wiring_check.h"

namespace {

const Program_Wiring Drova_Wiring{
    // The tool windows, the oscilloscope and the settings windows.
    .Bound = Tool_Window_Steps() + QSet<QString>{QStringLiteral("OSC_Init"), QStringLiteral("OSC_Redraw_Axes"),
                                                 QStringLiteral("OSC_Save_Settings"),
                                                 QStringLiteral("OSC_Show_Settings"), QStringLiteral("OSC_Rebuild"),
                                                 QStringLiteral("Settings_To_Page"),
                                                 QStringLiteral("Settings_Mark_Non_Default"),
                                                 // the configuration window's RPM-dependence grid
                                                 QStringLiteral("RPM_Depend_Show"), QStringLiteral("RPM_Depend_Shown"),
                                                 QStringLiteral("RPM_Depend_Layout")},
    .Lacked =
        {
            // the workshop's new-car start panel and wizard
            QStringLiteral("IN_Hide_New_Car_Panel"),
            QStringLiteral("Open_Step_By_Step"),
            QStringLiteral("Wizard_Inject_Detect_Result"),
            QStringLiteral("Wizard_Inject_Detect_Closed"),
        },
};

TEST(Drova_Wiring, Names_Every_View_Step)
{
    Expect_Wiring_Names_Every_Step(Drova_Wiring);
}

TEST_F(Drova_Window_Test, The_Windows_Bind_Every_Host_And_The_Steps_Of_Their_Windows_And_All_Go_With_Them)
{
    const Host_Defaults defaults;
    Start();
    defaults.Expect_Hosts_Replaced();
    Expect_Steps_Bound_As_Wired(Drova_Wiring);

    Finish();
    defaults.Expect_All_Back();
    Expect_No_Step_Bound();

    // A second start binds them all again.
    Start();
    defaults.Expect_Hosts_Replaced();
    Expect_Steps_Bound_As_Wired(Drova_Wiring);
}

// The link reaches the car files, transfers and the configuration window
// through steps the start-up binds; one left unbound would be skipped.
TEST_F(Drova_Window_Test, The_Start_Up_Binds_Every_Configuration_Step_Of_The_Link)
{
    const Config_Steps_Unbound unbound;
    Start();
    Expect_Config_Steps_Bound();
    Finish();
}

TEST_F(Drova_Window_Test, Each_Window_Carries_Each_Control_Name_Once)
{
    TForm_DrovaGAS& w = Start();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        const QStringList clashes = Control_Name_Clashes(top);
        EXPECT_TRUE(clashes.isEmpty()) << top->objectName().toStdString() << ": "
                                       << clashes.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_EQ(Control_Windows(), (QList<QWidget*>{drova::Form_OSC, drova::Form_SET, drova::Form_CLB, drova::Form_CFG, &w}));
}

}  // namespace
