// The Configuration page's help panel on a plain window of shared pages: the
// section list the firmware gives, the steps and clicks that choose a section,
// and the explanation of the control under the mouse or the focus.
#include <QGroupBox>
#include <QLabel>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <map>

#include "config/views/cfg_help_panel.h"
#include "config/views/hints.h"
#include "frame/views/image_control.h"
#include "frame/views/main_controls.h"
#include "frame/views/pages/cfg_page.h"
#include "config/views/firmware_gates_view.h"
#include "platform/views/vcl_controls.h"
#include "support/help_panel_probe.h"
#include "support/neutral_ecu_fixture.h"

namespace {

using test_support::Family;
using test_support::Hover;
using test_support::Label;
using test_support::Neutral_ECU_Test;
using test_support::Neutral_Host_Window;
using test_support::Orange;
using test_support::Shown_Groups;
using test_support::Shown_View;

// The sections the list shows, top to bottom.
std::vector<int> Listed_Topics()
{
    std::map<int, int> by_top;
    for (int topic = 1; topic <= 18; ++topic) {
        QLabel* label = Cfg_Topic_Label(*View_CFG, topic);
        if (!label->isHidden())
            by_top[label->y()] = topic;
    }
    std::vector<int> topics;
    for (const auto& [top, topic] : by_top)
        topics.push_back(topic);
    return topics;
}

QString Help_Text()
{
    return View_CFG->Label_CFG_Help->text();
}

class CFG_Help_Window : public test_support::Neutral_Window_Test {
protected:
    // The window shown on the Configuration page, the page itself holding the focus.
    Neutral_Host_Window& Start_On_Configuration()
    {
        Neutral_Host_Window& w = Start();
        Show(w);
        w.Show_Sheet(Shown_View::Configuration);
        test_support::Focus_The_Page(w, w.Sheet_Configuration);
        return w;
    }
};

TEST_F(CFG_Help_Window, The_List_Follows_The_Order_And_Its_First_Section_Is_Chosen)
{
    Start_On_Configuration();
    for (const auto& order : {CFG_Help_Basic_Order(), CFG_Help_Extended_Order(), CFG_Help_Basic_Order()}) {
        if (order.size() == 16)
            CFG_Help_Set_Basic();
        else
            CFG_Help_Set_Extended();
        EXPECT_EQ(Listed_Topics(), order);
        EXPECT_EQ(CFG_Help_Count, int(order.size()));
        EXPECT_EQ(CFG_Help_Topic, 4);
        EXPECT_EQ(Shown_Groups(), std::vector<int>{4});
        // Only the chosen section's "on" picture, and every other listed one's "off" picture.
        for (int topic = 1; topic <= 18; ++topic) {
            const bool listed = std::find(order.begin(), order.end(), topic) != order.end();
            EXPECT_EQ(!Cfg_Topic_Picture(*View_CFG, topic, true)->isHidden(), topic == 4) << topic;
            EXPECT_EQ(!Cfg_Topic_Picture(*View_CFG, topic, false)->isHidden(), listed && topic != 4) << topic;
        }
        // Every row stays inside the list.
        const QLabel* last = Cfg_Topic_Label(*View_CFG, order.back());
        EXPECT_LE(last->geometry().bottom(), View_CFG->Panel_CFG_Options_List->height());
        EXPECT_EQ(Help_Text(), Control_Hint(View_CFG->Panel_CFG_Options_List));
    }
    EXPECT_EQ(View_CFG->Label_CFG_14->text(), View_CFG->Label_CFG_13->text() + QStringLiteral(" 1"));
    EXPECT_EQ(View_CFG->Label_CFG_15->text(), View_CFG->Label_CFG_13->text() + QStringLiteral(" 2"));
    EXPECT_FALSE(View_CFG->Label_CFG_1->text().isEmpty());
}

// The steps up and down that a program's arrow keys take on this page.
TEST_F(CFG_Help_Window, The_Steps_Walk_The_Order_And_Stop_At_Its_Ends)
{
    Start_On_Configuration();
    test_support::Expect_Steps_Walk_The_Order([] { CFG_Help_Key(QLatin1Char('U')); },
                                              [] { CFG_Help_Key(QLatin1Char('D')); });
}

TEST_F(CFG_Help_Window, A_Section_Label_Or_Picture_Click_Shows_Only_Its_Group_And_Buttons)
{
    Start_On_Configuration();
    CFG_Help_Set_Extended();
    const Cfg_View& v = *View_CFG;
    struct Case {
        QWidget* clicked;
        int topic;
        bool influence_buttons;
        bool car_buttons;
    };
    const Case cases[] = {
        {v.Label_CFG_9, 9, false, false},
        {v.Label_CFG_14, 14, true, false},
        {v.Image_CFG_2_off, 2, false, false},
        {v.Label_CFG_16, 16, false, true},
        {v.Label_CFG_15, 15, true, false},
        {v.Label_CFG_18, 18, false, true},
    };
    for (const Case& c : cases) {
        QTest::mouseClick(c.clicked, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(CFG_Help_Topic, c.topic);
        EXPECT_EQ(Shown_Groups(), std::vector<int>{c.topic});
        EXPECT_FALSE(Cfg_Topic_Picture(v, c.topic, true)->isHidden());
        EXPECT_TRUE(Cfg_Topic_Picture(v, c.topic, false)->isHidden());
        EXPECT_EQ(!v.Button_CFG_Infl_Clear->isHidden(), c.influence_buttons) << c.topic;
        EXPECT_EQ(!v.Button_CFG_Infl_Default->isHidden(), c.influence_buttons) << c.topic;
        EXPECT_EQ(!v.Button_CFG_User_New->isHidden(), c.car_buttons) << c.topic;
        EXPECT_EQ(!v.Button_CFG_User_Find->isHidden(), c.car_buttons) << c.topic;
        EXPECT_TRUE(v.Edit_CFG_User_Find->isHidden());  // Find is not down
        // The position follows the click, so the keys go on from there.
        EXPECT_EQ(CFG_Help_Order[CFG_Help_Pos - 1], c.topic);
    }
    // A group is centred over the options panel.
    const QRect options = v.Panel_CFG_Options->geometry();
    const QRect group = v.GroupBox_IN_User->geometry();
    EXPECT_EQ(group.left(), options.left() + (options.width() - group.width()) / 2);
    EXPECT_EQ(group.top(), options.top() + (options.height() - group.height()) / 2);
}

TEST_F(CFG_Help_Window, Every_Hover_Name_Resolves_To_A_Control_A_Label_And_A_Hint)
{
    Start_On_Configuration();
    QSet<QString> served;
    for (const CFG_Hover_Row& row : CFG_Hover_Rows()) {
        std::vector<const char*> names{row.Handler};
        names.insert(names.end(), row.Also.begin(), row.Also.end());
        for (const char* name : names) {
            EXPECT_NE(Main_Control(QLatin1String(name)), nullptr) << name;
            EXPECT_FALSE(served.contains(QLatin1String(name))) << name << " is in two rows";
            served.insert(QLatin1String(name));
        }
        if (row.Label) {
            const QLabel* label = Label(row.Label);
            ASSERT_NE(label, nullptr) << row.Label;
            EXPECT_FALSE(Control_Hint(label).isEmpty()) << row.Label << " has no hint";
        } else if (row.Handler != QLatin1String("Button_CFG_Lambda")) {
            // (The lambda corrector brings the text of its button's hint with its own window.)
            EXPECT_FALSE(Control_Hint(Main_Control(QLatin1String(row.Handler))).isEmpty())
                << row.Handler << " has no hint";
        }
        for (const char* name : row.Extra)
            EXPECT_NE(Label(name), nullptr) << name;
    }
    for (const char* name : CFG_Help_Typed_Edits()) {
        const CFG_Hover_Row* row = CFG_Hover_Row_Of(QLatin1String(name));
        ASSERT_NE(row, nullptr) << name;
        EXPECT_NE(row->Label, nullptr) << name;
    }
    // Every value control of the page explains itself.
    for (const Control_Name& control : Cfg_Page_Names()) {
        const QString name = QLatin1String(control.Name);
        if (name.startsWith(QLatin1String("UpDown_CFG_")) && !name.contains(QLatin1String("Grid_RPM"))
            && !name.contains(QLatin1String("Save_Map")) && name != QLatin1String("UpDown_CFG_Infl_CollPress")) {
            EXPECT_TRUE(served.contains(name)) << control.Name;
        }
    }
}

TEST_F(CFG_Help_Window, Hovering_Highlights_The_Label_And_The_Next_Hover_Takes_It_Back)
{
    Start_On_Configuration();
    QLabel* temper = Label("Label_CFG_PG_Temper");
    Hover("Edit_CFG_PG_Temper");
    EXPECT_TRUE(Orange(temper));
    EXPECT_EQ(Help_Text(), Control_Hint(temper));

    // A control that shows its own hint: no highlight anywhere.
    Hover("Button_CFG_Load");
    EXPECT_FALSE(Orange(temper));
    EXPECT_FALSE(temper->autoFillBackground());
    EXPECT_EQ(Help_Text(), Control_Hint(View_CFG->Button_CFG_Load));

    // Extra highlights come and go with their row.
    Hover("UpDown_CFG_Influence_CollectorPressure");
    EXPECT_TRUE(Orange(Label("Label_CFG_InflCollPress_Small")));
    EXPECT_TRUE(Orange(Label("Label_CFG_Influence_CollectorPressure")));
    Hover("Label_CFG_Supp_DiffPress_Dim");
    EXPECT_FALSE(Orange(Label("Label_CFG_InflCollPress_Small")));
    EXPECT_FALSE(Orange(Label("Label_CFG_Influence_CollectorPressure")));
    EXPECT_TRUE(Orange(Label("Label_CFG_Supp_DiffPress_Dim")));
    EXPECT_TRUE(Orange(Label("Label_CFG_Support2")));

    // A check box that explains itself by a label of another name.
    Hover("CheckBox_CFG_PG_GAS_Accident");
    EXPECT_TRUE(Orange(Label("Label_CFG_PG_GAS_Accident")));
    EXPECT_FALSE(Orange(Label("Label_CFG_Supp_DiffPress_Dim")));

    // The frame's buttons are explained too.
    Hover("Button_WorkMode");
    EXPECT_EQ(Help_Text(), Control_Hint(Main_Control(QStringLiteral("Button_WorkMode"))));
    EXPECT_FALSE(Orange(Label("Label_CFG_PG_GAS_Accident")));

    // Choosing a section takes the highlight back too.
    Hover("Label_CFG_Level_Etalon");
    CFG_Help_Select_Topic(8);
    EXPECT_FALSE(Orange(Label("Label_CFG_Level_Etalon")));
    EXPECT_EQ(Help_Text(), Control_Hint(View_CFG->Panel_CFG_Options_List));
}

TEST_F(CFG_Help_Window, The_Car_Edits_Explain_Themselves_On_Focus_And_On_Every_Key)
{
    test_support::Expect_Car_Edit_Explains_Itself(Start_On_Configuration());
}

TEST_F(CFG_Help_Window, Up_And_Down_In_A_Focused_Value_Edit_Step_Only_The_Value)
{
    test_support::Expect_Value_Edit_Keys_Step_Only_The_Value(Start_On_Configuration());
}

TEST_F(CFG_Help_Window, The_Firmware_Gate_Of_The_RPM_Switch_Chooses_The_Order)
{
    Start_On_Configuration();
    Enable_GP_RPM_Switch(false);
    EXPECT_EQ(Listed_Topics(), CFG_Help_Basic_Order());
    Enable_GP_RPM_Switch(true);
    EXPECT_EQ(Listed_Topics(), CFG_Help_Extended_Order());

    // A section the new order lacks leaves nothing of itself behind.
    CFG_Help_Select_Topic(14);
    Enable_GP_RPM_Switch(false);
    EXPECT_EQ(Shown_Groups(), std::vector<int>{4});
    EXPECT_TRUE(View_CFG->Image_CFG_14_off->isHidden());
    EXPECT_TRUE(View_CFG->Image_CFG_14_on->isHidden());
    EXPECT_TRUE(View_CFG->Button_CFG_Infl_Default->isHidden());
}

// The firmware an identification finds decides the list.
class CFG_Help_On_ECU : public Neutral_ECU_Test {};

TEST_P(CFG_Help_On_ECU, Identification_Lists_The_Sections_Of_Its_Firmware)
{
    Start_Connected();
    const bool early = test_support::Version_Number(GetParam().version) <= 230;
    const std::vector<int>& order = early ? CFG_Help_Basic_Order() : CFG_Help_Extended_Order();
    EXPECT_EQ(CFG_Help_Count, early ? 16 : 17);
    EXPECT_EQ(Listed_Topics(), order);
    EXPECT_EQ(CFG_Help_Topic, 4);
}

INSTANTIATE_TEST_SUITE_P(Firmware, CFG_Help_On_ECU,
                         ::testing::Values(Family{test_support::Class_Chain, "2.20"},
                                           Family{test_support::Class_Script, "2.58"},
                                           Family{test_support::Class_Script, "4.52"}));

}  // namespace
