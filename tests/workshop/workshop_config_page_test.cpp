// The workshop window binds the Configuration page and the General page's
// per-cylinder rows while it lives, and lets them go when it ends.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>

#include "config/configuration_view.h"
#include "config/views/gen_cylinders.h"
#include "frame/views/image_control.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/pages/gen_page.h"
#include "link/live_data_host.h"
#include "main_window_fixture.h"
#include "record/configuration_record.h"
#include "shell/views/gen_display.h"
#include "workshop/main_window.h"

namespace {

using Workshop_Config_Page = Main_Window_Test;

TEST_F(Workshop_Config_Page, WindowBindsThePageAndBuildsTheRows)
{
    TForm_ZelmarGAS& w = Start();
    ASSERT_NE(CFG_View(), nullptr);
    EXPECT_EQ(w.CFG.Label_CFG_Pult_Name->text(), QStringLiteral("ZELMAR"));
    EXPECT_EQ(GEN_Cylinders_Count(), Configuration.Inject_Num);
    EXPECT_EQ(int(w.GEN.Panel_GEN_Gas_Injectors->findChildren<QProgressBar*>().size()), Configuration.Inject_Num);

    // A count from a file or the ECU: the page's show makes the rows follow it.
    Configuration.Inject_Num = 8;
    CFG_View_Show_Record();
    EXPECT_EQ(Configuration.Inject_Num, 8) << "showing never stores a value the offline range clamps";
    EXPECT_EQ(int(w.GEN.Panel_GEN_Petrol_Injectors->findChildren<Image_Control*>().size()), 8);

    dynamic_cast<Live_Display_Host&>(Live_Host()).GEN_Cylinders_Show(true);
    EXPECT_FALSE(GEN_Cylinder_Rows()[7].Preheating_Label->isHidden());

    Finish();
    EXPECT_EQ(GEN_Cylinders_Count(), 0);
    EXPECT_EQ(CFG_View(), nullptr);
}

}  // namespace
