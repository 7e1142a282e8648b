// The AutoCalibration page in the workshop's main window: the view timer
// turns back to the page's own tab, and closing the window during a run
// waits for the page's release.
#include <gtest/gtest.h>

#include <QTabWidget>

#include "config/acb_state.h"
#include "link/link_state.h"
#include "main_window_fixture.h"
#include "platform/vcl_timer.h"
#include "platform/views/vcl_controls.h"
#include "support/qt_wait.h"
#include "support/window_page_probes.h"
#include "workshop/main_window.h"

namespace {

class Workshop_ACB_Page : public Main_Window_Test {
protected:
    void TearDown() override
    {
        ACB_State_Reset();  // no run left for the window's close to wait for
        Main_Window_Test::TearDown();
    }
};

TEST_F(Workshop_ACB_Page, View_Timer_Shows_The_Main_Page_And_Leaves_The_Inner_One)
{
    TForm_ZelmarGAS& w = Start();
    w.Show_Page(2);
    w.ACB.PageControl_ACB->setCurrentIndex(0);
    w.Timer_ACB_View->Set_Enabled(true);
    w.Timer_ACB_View->OnTimer();
    EXPECT_EQ(w.PageControl_ZelmarGAS->currentIndex(), 4);
    EXPECT_EQ(w.ACB.PageControl_ACB->currentIndex(), 0);
    EXPECT_FALSE(w.Timer_ACB_View->Enabled());
}

// Closing during a run stops it and closes once the page is released.
TEST_F(Workshop_ACB_Page, Close_During_A_Run_Waits_For_The_Release)
{
    TForm_ZelmarGAS& w = Start();
    w.ACB.Button_ACB_StartStop->setEnabled(true);  // as a connected ECU leaves it
    Show(w);
    test_support::Expect_Close_During_A_Run_Waits_For_The_Release(w);
}

}  // namespace
