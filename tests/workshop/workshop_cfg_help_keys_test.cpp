// The workshop window's arrow keys on the Configuration page: they walk the
// help panel's sections, and leave a focused car or value edit its own keys.
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <vector>

#include "config/views/cfg_help_panel.h"
#include "config/views/hints.h"
#include "frame/views/handler_families.h"
#include "frame/views/main_controls.h"
#include "frame/views/pages/cfg_page.h"
#include "main_window_fixture.h"
#include "platform/views/vcl_controls.h"
#include "support/qt_wait.h"
#include "workshop/main_window.h"

namespace {

// The sections whose group box is shown.
std::vector<int> Shown_Groups()
{
    std::vector<int> topics;
    for (int topic = 1; topic <= 18; ++topic)
        if (!Cfg_Topic_Group(*View_CFG, topic)->isHidden())
            topics.push_back(topic);
    return topics;
}

void Hover(const char* name)
{
    QWidget* control = Main_Control(QLatin1String(name));
    ASSERT_NE(control, nullptr) << name;
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(control, &enter);
}

QLabel* Label(const char* name)
{
    return Main_Control_As<QLabel>(QLatin1String(name));
}

bool Orange(const QLabel* label)
{
    return CFG_Help_Marked(label) && label->autoFillBackground()
        && label->palette().color(QPalette::Window) == QColor(255, 198, 0);
}

class Workshop_CFG_Help_Keys : public Main_Window_Test {
protected:
    // The window shown on the Configuration page, the page itself holding the focus.
    TForm_ZelmarGAS& Start_On_Configuration()
    {
        TForm_ZelmarGAS& w = Start();
        Show(w);
        w.Show_Page(Main_Page::Configuration);
        w.TabSheet_Configuration->setFocusPolicy(Qt::StrongFocus);
        w.TabSheet_Configuration->setFocus();
        EXPECT_TRUE(test_support::Wait_Until([&] { return w.focusWidget() == w.TabSheet_Configuration; }));
        return w;
    }

    static void Key(TForm_ZelmarGAS& w, Qt::Key key) { QTest::keyClick(w.windowHandle(), key); }

    // Down from the first section to past the last: every section reached.
    static std::vector<int> Walk_Down(TForm_ZelmarGAS& w)
    {
        std::vector<int> reached{CFG_Help_Topic};
        for (int step = 0; step < 20; ++step) {
            Key(w, Qt::Key_Down);
            if (CFG_Help_Topic != reached.back())
                reached.push_back(CFG_Help_Topic);
        }
        return reached;
    }
};

TEST_F(Workshop_CFG_Help_Keys, Arrows_Walk_The_Order_And_Stop_At_Its_Ends)
{
    TForm_ZelmarGAS& w = Start_On_Configuration();
    CFG_Help_Set_Extended();
    Key(w, Qt::Key_Up);  // at the first section: nothing
    EXPECT_EQ(CFG_Help_Topic, 4);
    EXPECT_EQ(Walk_Down(w), CFG_Help_Extended_Order());
    EXPECT_EQ(CFG_Help_Topic, 17);  // the last one stays
    EXPECT_EQ(CFG_Help_Pos, 17);
    Key(w, Qt::Key_Up);
    EXPECT_EQ(CFG_Help_Topic, 18);

    // The basic order never reaches the RPM-dependent section, either way.
    CFG_Help_Set_Basic();
    EXPECT_EQ(Walk_Down(w), CFG_Help_Basic_Order());
    std::vector<int> back{CFG_Help_Topic};
    for (int step = 0; step < 20; ++step) {
        Key(w, Qt::Key_Up);
        EXPECT_NE(CFG_Help_Topic, 14);
        if (CFG_Help_Topic != back.back())
            back.push_back(CFG_Help_Topic);
    }
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, CFG_Help_Basic_Order());
}

TEST_F(Workshop_CFG_Help_Keys, The_Car_Edits_Explain_Themselves_On_Focus_And_On_Every_Key)
{
    TForm_ZelmarGAS& w = Start_On_Configuration();
    QTest::mouseClick(View_CFG->Label_CFG_16, Qt::LeftButton, {}, QPoint(2, 2));
    QLineEdit* number = View_CFG->Edit_Car_Num;
    number->setFocus();
    ASSERT_TRUE(test_support::Wait_Until([&] { return w.focusWidget() == number; }));
    EXPECT_TRUE(Orange(Label("Label_Car_Num")));
    EXPECT_EQ(View_CFG->Label_CFG_Help->text(), Control_Hint(Label("Label_Car_Num")));

    Hover("Button_CFG_User_New");
    EXPECT_FALSE(Orange(Label("Label_Car_Num")));
    Key(w, Qt::Key_K);
    EXPECT_TRUE(Orange(Label("Label_Car_Num")));
    // The arrows in a car edit move between the fields, never the section.
    Key(w, Qt::Key_Down);
    EXPECT_EQ(CFG_Help_Topic, 16);
}

TEST_F(Workshop_CFG_Help_Keys, Up_And_Down_In_A_Focused_Value_Edit_Step_Only_The_Value)
{
    TForm_ZelmarGAS& w = Start_On_Configuration();
    CFG_Help_Set_Extended();
    CFG_Help_Select_Topic(1);
    // The page's handlers give each value edit its arrow keys like this.
    Up_Down* up_down = View_CFG->UpDown_CFG_GP_Time;
    QLineEdit* edit = View_CFG->Edit_CFG_GP_Time;
    int changed = 0;
    Bind_Value_Edit_Keys(edit, up_down, Value_Key_Form::By_Key, [&] { ++changed; });
    up_down->Set_Position((up_down->Min() + up_down->Max()) / 2);
    const int start = up_down->Position();

    edit->setFocus();
    ASSERT_TRUE(test_support::Wait_Until([&] { return w.focusWidget() == edit; }));
    Key(w, Qt::Key_Up);
    EXPECT_EQ(up_down->Position(), start + 1);
    EXPECT_EQ(CFG_Help_Topic, 1);
    Key(w, Qt::Key_Down);
    Key(w, Qt::Key_Down);
    EXPECT_EQ(up_down->Position(), start - 1);
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(CFG_Help_Topic, 1);
    EXPECT_EQ(Shown_Groups(), std::vector<int>{1});

    // Away from the value the arrows choose the section again.
    w.TabSheet_Configuration->setFocus();
    ASSERT_TRUE(test_support::Wait_Until([&] { return w.focusWidget() == w.TabSheet_Configuration; }));
    Key(w, Qt::Key_Down);
    EXPECT_EQ(CFG_Help_Topic, 2);
    EXPECT_EQ(up_down->Position(), start - 1);
}

}  // namespace
