// The RPM-dependence grid on the workshop's window: its page keys reach the
// window's key preview wherever the focus is, and a page change by a key or
// a tab leaves the grid, so coming back shows the section list.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTabBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include "config/rpm_depend.h"
#include "config/views/cfg_help_panel.h"
#include "frame/views/pages/cfg_page.h"
#include "link/link_state.h"
#include "main_window_fixture.h"
#include "platform/views/vcl_controls.h"
#include "support/qt_wait.h"
#include "support/rpm_grid_probe.h"
#include "workshop/main_window.h"

namespace {

using test_support::Grid_Header;
using test_support::Visible_On_Top;
using test_support::Wait_Until;

class Workshop_RPM_Grid : public Main_Window_Test {
protected:
    Cfg_View& Grid_Shown()
    {
        TForm_ZelmarGAS& w = Start();
        Show(w);
        w.PageControl_ZelmarGAS->setCurrentIndex(1);
        test_support::Show_RPM_Grid(false);
        return w.CFG;
    }

    static void Key(TForm_ZelmarGAS& w, Qt::Key key) { QTest::keyClick(w.windowHandle(), key); }

    static void Click_Tab(TForm_ZelmarGAS& w, int page)
    {
        QTabBar* tabs = w.PageControl_ZelmarGAS->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    }
};

TEST_F(Workshop_RPM_Grid, PageKeysWorkWhileTheGridIsShownWithoutAClickInIt)
{
    Cfg_View& v = Grid_Shown();
    struct Case {
        const char* focus;
        QWidget* control;
    };
    for (const Case c : {Case{"page", nullptr}, Case{"grid", v.Grid_RPM}, Case{"value edit", v.Edit_CFG_Depend}}) {
        window->Show_Page(1);
        CFG_Help_Select_Topic(14);
        ASSERT_TRUE(v.Panel_CFG_Depend->isVisible()) << c.focus;
        if (c.control == v.Edit_CFG_Depend) {
            Grid_Header(v, QStringLiteral("RPM_Col_3"))->click();  // a header edit in progress
            ASSERT_FALSE(v.Edit_CFG_Depend->isReadOnly());
        } else if (c.control) {
            c.control->setFocus();
        }
        if (c.control) {
            ASSERT_TRUE(Wait_Until([&] { return window->focusWidget() == c.control; })) << c.focus;
        }
        Key(*window, Qt::Key_F3);
        EXPECT_EQ(window->PageControl_ZelmarGAS->currentIndex(), 2) << c.focus;
        Key(*window, Qt::Key_F2);
        EXPECT_EQ(window->PageControl_ZelmarGAS->currentIndex(), 1) << c.focus;
        // Coming back by its key, the page shows the section list.
        EXPECT_FALSE(v.Panel_CFG_Depend->isVisible()) << c.focus;
    }
}

TEST_F(Workshop_RPM_Grid, LeavingByATabAndComingBackShowsTheSectionList)
{
    Cfg_View& v = Grid_Shown();
    CFG_Help_Select_Topic(5);
    CFG_Help_Select_Topic(14);
    ASSERT_TRUE(v.Panel_CFG_Depend->isVisible());
    Click_Tab(*window, 0);
    ASSERT_EQ(window->PageControl_ZelmarGAS->currentIndex(), 0);
    Click_Tab(*window, 1);
    ASSERT_EQ(window->PageControl_ZelmarGAS->currentIndex(), 1);
    EXPECT_FALSE(v.Panel_CFG_Depend->isVisible());
    EXPECT_EQ(CFG_Help_Topic, 5);
    EXPECT_TRUE(Visible_On_Top(Cfg_Topic_Label(v, 5)));
    EXPECT_TRUE(Visible_On_Top(Cfg_Topic_Label(v, 14)));
    // The grid is its section's again when chosen.
    CFG_Help_Select_Topic(14);
    EXPECT_TRUE(v.Panel_CFG_Depend->isVisible());
}

}  // namespace
