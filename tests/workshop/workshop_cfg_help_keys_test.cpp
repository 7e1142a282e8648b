// The workshop window's arrow keys on the Configuration page: they walk the
// help panel's sections, and leave a focused car or value edit its own keys.
#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>

#include "config/views/cfg_help_panel.h"
#include "frame/views/pages/cfg_page.h"
#include "main_window_fixture.h"
#include "platform/views/vcl_controls.h"
#include "support/help_panel_probe.h"
#include "support/qt_wait.h"
#include "workshop/main_window.h"

namespace {

class Workshop_CFG_Help_Keys : public Main_Window_Test {
protected:
    // The window shown on the Configuration page, the page itself holding the focus.
    TForm_ZelmarGAS& Start_On_Configuration()
    {
        TForm_ZelmarGAS& w = Start();
        Show(w);
        w.Show_Page(Main_Page::Configuration);
        test_support::Focus_The_Page(w, w.TabSheet_Configuration);
        return w;
    }

    static void Key(TForm_ZelmarGAS& w, Qt::Key key) { QTest::keyClick(w.windowHandle(), key); }
};

TEST_F(Workshop_CFG_Help_Keys, Arrows_Walk_The_Order_And_Stop_At_Its_Ends)
{
    TForm_ZelmarGAS& w = Start_On_Configuration();
    test_support::Expect_Steps_Walk_The_Order([&] { Key(w, Qt::Key_Up); }, [&] { Key(w, Qt::Key_Down); });
}

TEST_F(Workshop_CFG_Help_Keys, The_Car_Edits_Explain_Themselves_On_Focus_And_On_Every_Key)
{
    TForm_ZelmarGAS& w = Start_On_Configuration();
    ASSERT_NO_FATAL_FAILURE(test_support::Expect_Car_Edit_Explains_Itself(w));
    // The arrows in a car edit move between the fields, never the section.
    Key(w, Qt::Key_Down);
    EXPECT_EQ(CFG_Help_Topic, 16);
}

TEST_F(Workshop_CFG_Help_Keys, Up_And_Down_In_A_Focused_Value_Edit_Step_Only_The_Value)
{
    TForm_ZelmarGAS& w = Start_On_Configuration();
    ASSERT_NO_FATAL_FAILURE(test_support::Expect_Value_Edit_Keys_Step_Only_The_Value(w));
    const int left = View_CFG->UpDown_CFG_GP_Time->Position();

    // Away from the value the arrows choose the section again.
    w.TabSheet_Configuration->setFocus();
    ASSERT_TRUE(test_support::Wait_Until([&] { return w.focusWidget() == w.TabSheet_Configuration; }));
    Key(w, Qt::Key_Down);
    EXPECT_EQ(CFG_Help_Topic, 2);
    EXPECT_EQ(View_CFG->UpDown_CFG_GP_Time->Position(), left);
}

}  // namespace
