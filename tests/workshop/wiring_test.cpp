// The workshop program's wiring: its real windows, made as the program makes
// them, bind every host the shared units speak through and every view step the
// program has; it lacks none by design. Everything bound goes with the windows.
// Each of its windows carries each control name once.
#include <QApplication>
#include <QSet>
#include <QString>

#include "record/calibration_curve.h"
#include "record/configuration_record.h"
#include "frame/views/window_controls.h"
#include "main_window_fixture.h"
#include "support/wiring_check.h"
#include "workshop/main_window.h"
#include "workshop/program_block.h"

namespace {

const Program_Wiring Workshop_Wiring{
    .Bound = Tool_Window_Steps() | QSet<QString>{
            // start-up of the pages and windows
            QStringLiteral("OSC_Init"),
            QStringLiteral("Settings_To_Page"),
            QStringLiteral("Settings_Mark_Non_Default"),
            // the new-car start panel and wizard
            QStringLiteral("IN_Hide_New_Car_Panel"),
            QStringLiteral("Open_Step_By_Step"),
            QStringLiteral("Wizard_Inject_Detect_Result"),
            QStringLiteral("Wizard_Inject_Detect_Closed"),
            // the RPM-dependence grid
            QStringLiteral("RPM_Depend_Show"),
            QStringLiteral("RPM_Depend_Shown"),
            QStringLiteral("RPM_Depend_Layout"),
            // the oscilloscope
            QStringLiteral("OSC_Redraw_Axes"),
            QStringLiteral("OSC_Save_Settings"),
            QStringLiteral("OSC_Show_Settings"),
            QStringLiteral("OSC_Rebuild"),
        },
    .Lacked = {},
};

TEST(Workshop_Wiring, Names_Every_View_Step)
{
    Expect_Wiring_Names_Every_Step(Workshop_Wiring);
}

TEST_F(Main_Window_Test, The_Windows_Bind_Every_Host_And_Every_View_Step_Of_The_Program_And_All_Go_With_Them)
{
    const Host_Defaults defaults;
    std::unique_ptr<TForm_ZelmarGAS> main_window = Create_Workshop_Windows(Path(QStringLiteral("ZelmarGAS")));
    defaults.Expect_All_Replaced();
    Expect_Steps_Bound_As_Wired(Workshop_Wiring);
    // The calibration chart hears of every read, load and write of the curve.
    EXPECT_EQ(CLB_Curve_Notice().Names(), QStringList{QStringLiteral("Calibration chart")});
    // The Configuration page of every read and change of the record.
    EXPECT_EQ(Configuration_Notice().Names(), QStringList{QStringLiteral("Configuration page")});

    Destroy_Workshop_Windows(main_window);
    defaults.Expect_All_Back();
    EXPECT_EQ(CLB_Curve_Notice().Names(), QStringList{});
    EXPECT_EQ(Configuration_Notice().Names(), QStringList{});
    Expect_No_Step_Bound();
}

// The link reaches the car files, transfers and the Configuration page
// through steps the start-up binds; one left unbound would be skipped.
TEST_F(Main_Window_Test, The_Start_Up_Binds_Every_Configuration_Step_Of_The_Link)
{
    const Config_Steps_Unbound unbound;
    std::unique_ptr<TForm_ZelmarGAS> main_window = Create_Workshop_Windows(Path(QStringLiteral("ZelmarGAS")));
    Expect_Config_Steps_Bound();
    Destroy_Workshop_Windows(main_window);
}

TEST_F(Main_Window_Test, Each_Window_Of_The_Program_Carries_Each_Control_Name_Once)
{
    std::unique_ptr<TForm_ZelmarGAS> main_window = Create_Workshop_Windows(Path(QStringLiteral("ZelmarGAS")));
    int windows = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const QStringList clashes = Control_Name_Clashes(window);
        EXPECT_TRUE(clashes.isEmpty()) << window->objectName().toStdString() << ": "
                                       << clashes.join(QLatin1Char(' ')).toStdString();
        ++windows;
    }
    EXPECT_GT(windows, 10);  // the tool windows are made with the main window
    EXPECT_EQ(Control_Windows(), QList<QWidget*>{main_window.get()});
    Destroy_Workshop_Windows(main_window);
    EXPECT_TRUE(Control_Windows().isEmpty());
}

}  // namespace
