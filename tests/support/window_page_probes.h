#pragma once
// Checks that hold on every window that hosts the shared pages, whether the
// plain window of shared pages or a program's own: W is the window's class,
// with the pages as its members CFG, GEN and ACB.

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>

#include <functional>

#include "config/acb_state.h"
#include "config/configuration_view.h"
#include "config/views/gen_cylinders.h"
#include "frame/views/image_control.h"
#include "frame/views/pages/acb_page.h"
#include "frame/views/pages/cfg_page.h"
#include "link/link_state.h"
#include "frame/views/pages/gen_page.h"
#include "link/live_data_host.h"
#include "platform/views/vcl_controls.h"
#include "record/configuration_record.h"
#include "shell/views/gen_display.h"
#include "support/qt_wait.h"

namespace test_support {

// A started window binds the Configuration page and builds the General
// page's per-cylinder rows, which follow a count shown later; its end
// (finish) lets both go.
template <class W>
void Expect_Window_Binds_The_Page_And_Builds_The_Rows(W& w, const std::function<void()>& finish)
{
    ASSERT_NE(CFG_View(), nullptr);
    EXPECT_EQ(w.CFG.Label_CFG_Pult_Name->text(), QStringLiteral("ZELMAR"));
    EXPECT_EQ(GEN_Cylinders_Count(), Configuration.Inject_Num);
    EXPECT_EQ(int(w.GEN.Panel_GEN_Gas_Injectors->template findChildren<QProgressBar*>().size()),
              Configuration.Inject_Num);

    // A count from a file or the ECU: the page's show makes the rows follow it.
    Configuration.Inject_Num = 8;
    CFG_View_Show_Record();
    EXPECT_EQ(Configuration.Inject_Num, 8) << "showing never stores a value the offline range clamps";
    EXPECT_EQ(int(w.GEN.Panel_GEN_Petrol_Injectors->template findChildren<Image_Control*>().size()), 8);

    dynamic_cast<Live_Display_Host&>(Live_Host()).GEN_Cylinders_Show(true);
    EXPECT_FALSE(GEN_Cylinder_Rows()[7].Preheating_Label->isHidden());

    finish();
    EXPECT_EQ(GEN_Cylinders_Count(), 0);
    EXPECT_EQ(CFG_View(), nullptr);
}

// Closing a shown window during an AutoCalibration run stops the run and
// closes once the page is released.
template <class W>
void Expect_Close_During_A_Run_Waits_For_The_Release(W& w)
{
    w.ACB.Button_ACB_StartStop->Set_Down(true);
    ACB_Running = 1;
    w.close();
    EXPECT_FALSE(w.Is_Shut_Down());
    EXPECT_FALSE(w.ACB.Button_ACB_StartStop->Down());  // Stop ran
    // The stop program released the page, the ECU on petrol (it took the
    // frame the close put first).
    ACB_Running = 0;
    Petrol_Mode_Owed = false;
    EXPECT_TRUE(Wait_Until([&] { return w.Is_Shut_Down(); }, 3000));
}

}  // namespace test_support
