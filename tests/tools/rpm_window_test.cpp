// The RPM settings window on a window of the shared pages, without an ECU:
// opened and closed by the Configuration page's button, the chart's cursor and
// flat-range selection with the mouse (columns held to the 73 steps), the
// source combo that takes only names of the source list, and the waits it
// counts in answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QMouseEvent>
#include <QSlider>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "record/configuration_record.h"
#include "config/extended_params.h"
#include "frame/english_text.h"
#include "frame/frame_host.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "frame/views/pages/cfg_page.h"
#include "shell/views/settings_page.h"
#include "platform/views/vcl_controls.h"
#include "support/neutral_host_window.h"
#include "support/profile_scope.h"
#include "tools/views/inject_window.h"
#include "tools/views/lambda_window.h"
#include "tools/views/rpm_scaler_window.h"
#include "tools/views/rpm_window.h"

namespace {

using test_support::Neutral_Window_Test;

class RPM_Window : public Neutral_Window_Test {
protected:
    void SetUp() override
    {
        Neutral_Window_Test::SetUp();
        Start();
        for (QWidget* w = View_CFG->Button_CFG_RPM_set; w; w = w->parentWidget())
            w->setEnabled(true);
        View_CFG->Button_CFG_RPM_set->click();
        ASSERT_TRUE(RPM_Window_Open);
    }
};

TEST_F(RPM_Window, The_Mouse_Sets_The_Cursor_On_The_Curve_And_Selects_A_Flat_Range_Within_The_Steps)
{
    TForm_RPM& f = *Form_RPM;
    RPM_Sweep_Values.Clear();
    for (int i = 1; i <= RPM_Sweep_Steps; ++i)
        RPM_Sweep_Values.Store(i, i < 40 ? 700 + 40 * i : 900);
    f.RPM_Draw_Chart();
    const RPM_Chart_Geometry& g = f.Chart;
    // On a point of the curve: the cursor and its thresholds.
    const int step = 50;
    const QPoint on_curve(g.X_Of(step), g.Bottom - static_cast<int>(900 * f.Y_Scale));
    f.Chart_Mouse_Down(Qt::LeftButton, on_curve);
    EXPECT_TRUE(f.RPM_Cursor_On);
    EXPECT_EQ(f.RPM_Cursor_Index, step);
    EXPECT_EQ(f.Edit_RPM_Cursor->text(), "900");
    f.Chart_Mouse_Down(Qt::LeftButton, QPoint(2, 2));
    EXPECT_FALSE(f.RPM_Cursor_On);

    // Dragged from inside the curve to far beyond its right end: the columns stop at 73.
    EXPECT_EQ(g.Column(-500), 1);
    EXPECT_EQ(g.Column(100000), RPM_Sweep_Steps);
    f.Chart_Mouse_Down(Qt::RightButton, QPoint(g.X_Of(30), g.Bottom - 10));
    EXPECT_TRUE(f.RPM_Selecting);
    f.Chart_Mouse_Move(QPoint(g.X_Of(60), g.Bottom - 10));
    f.Chart_Mouse_Up(Qt::RightButton, QPoint(100000, g.Bottom - 10));
    EXPECT_FALSE(f.RPM_Selecting);
    EXPECT_TRUE(f.RPM_Cursor_On);
    EXPECT_GE(f.RPM_Cursor_Index, 40);
    EXPECT_EQ(f.Edit_RPM_Cursor->text(), "900");
}

class RPM_Window_Language : public Neutral_Window_Test {};

TEST_F(RPM_Window_Language, Opens_In_The_Languages_Texts_And_Font)
{
    Write_File(QStringLiteral("Language/Deutsch.lng"),
               "ZelmarGAS: Deutsch\r\nForm_RPM   Drehzahl\r\nLabel_RPM_Filter   Filter D\r\n");
    Write_File(Current_Profile().Standard_Names.value(0) + QStringLiteral(".ini"),
               "Language           Deutsch {}\r\nDeutsch_N          DejaVu Serif {}\r\n");
    Start();
    for (QWidget* w = View_CFG->Button_CFG_RPM_set; w; w = w->parentWidget())
        w->setEnabled(true);
    View_CFG->Button_CFG_RPM_set->click();
    ASSERT_TRUE(RPM_Window_Open);
    TForm_RPM& f = *Form_RPM;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Drehzahl"));
    EXPECT_EQ(f.Label_RPM_Filter->text(), QStringLiteral("Filter D"));
    EXPECT_EQ(f.Label_RPM_Sensitiv->text(), English_Text(QStringLiteral("Label_RPM_Sensitiv")));
    EXPECT_EQ(f.font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(f.Panel_RPM->font().family(), QStringLiteral("DejaVu Serif"));

    // With the English menu only the window's caption is English.
    Settings->English_Menu = true;
    View_CFG->Button_CFG_RPM_set->click();
    View_CFG->Button_CFG_RPM_set->click();
    EXPECT_EQ(f.windowTitle(), English_Text(QStringLiteral("Form_RPM")));
    EXPECT_EQ(f.Label_RPM_Filter->text(), QStringLiteral("Filter D"));
}

TEST_F(RPM_Window, A_Press_On_A_Read_Only_Edit_Gives_The_Focus_To_Its_Windows_Holder)
{
    ASSERT_NE(Form_Inject, nullptr);
    ASSERT_NE(Form_Lambda, nullptr);
    struct Case {
        QWidget* window;
        QLineEdit* pressed;
        QWidget* holder;
    };
    const Case cases[] = {
        {Form_RPM, Form_RPM->Edit_RPM_Cursor, Form_RPM->Panel_RPM},
        {Form_RPM, Form_RPM->Edit_RPM_Gauge_Cnt, Form_RPM->Panel_RPM},
        {Form_Inject, Form_Inject->Edit_Inject_Petrol3_ON, Form_Inject->Edit_Inject_Gas1_ON},
        {Form_Inject, Form_Inject->Edit_Inject_Period, Form_Inject->Edit_Inject_Gas1_ON},
        {Form_Lambda, Form_Lambda->Edit_Lambda_Range_22, Form_Lambda->TrackBar_Lambda_Scan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressed->objectName().toStdString());
        c.window->show();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), c.pressed->mapToGlobal(QPointF(4, 4)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c.pressed, &press);
        EXPECT_EQ(c.window->focusWidget(), c.holder);
    }
    Form_Inject->close();
    Form_Lambda->close();
}

TEST_F(RPM_Window, The_Source_Combo_Takes_Only_Listed_Names_And_Closing_Lifts_The_Button)
{
    TForm_RPM& f = *Form_RPM;
    Configuration.RPM_Source = QStringLiteral("1:3");
    f.Show_Source(Configuration.RPM_Source);
    EXPECT_EQ(f.ComboBox_RPM_Source->count(), 6);
    f.ComboBox_RPM_Source->setCurrentText(QStringLiteral("1:9"));
    emit f.ComboBox_RPM_Source->activated(0);
    EXPECT_EQ(Configuration.RPM_Source, "1:3");
    EXPECT_EQ(f.ComboBox_RPM_Source->currentText(), "1:3");
    f.ComboBox_RPM_Source->setCurrentIndex(1);
    emit f.ComboBox_RPM_Source->activated(1);
    EXPECT_EQ(Configuration.RPM_Source, "1:2");
    EXPECT_EQ(View_CFG->ComboBox_CFG_RPM_Source->currentText(), "1:2");

    // The step time is taken back to 960 ms at each opening, counted in answers.
    Settings->Reply_Delay = 40;
    Settings->Delay_Compensation = 60;
    f.RPM_Init();
    EXPECT_EQ(f.UpDown_RPM_Timer->Position(), 900);
    EXPECT_EQ(RPM_Ticks.Gauge_Max, 968);

    // Settings shown again while the window is open: its step time follows them.
    Settings->RPM_Change_Time = 1733;
    Settings_To_Page();
    EXPECT_EQ(f.UpDown_RPM_Timer->Position(), 1733);

    View_CFG->Button_CFG_RPM_set->click();  // up: the window closes
    EXPECT_FALSE(RPM_Window_Open);
    EXPECT_FALSE(f.isVisible());
    Settings->RPM_Change_Time = 1250;
    Settings_To_Page();
    EXPECT_EQ(f.UpDown_RPM_Timer->Position(), 1733) << "a closed window keeps its own";
}

}  // namespace

namespace {

// Stop makes the threshold jump to its top: the edit shows that, not the
// last step's threshold. A new sweep clears the chart and with it the
// cursor's speed and its thresholds.
TEST_F(RPM_Window, Stop_Shows_The_Threshold_And_A_New_Sweep_Clears_The_Cursor_Fields)
{
    TForm_RPM& f = *Form_RPM;
    RPM_Sweep_Values.Clear();
    for (int i = 1; i <= RPM_Sweep_Steps; ++i)
        RPM_Sweep_Values.Store(i, 800);
    f.RPM_Draw_Chart();
    f.Button_RPM_AutoSelect->click();
    ASSERT_TRUE(f.RPM_Cursor_On);
    ASSERT_FALSE(f.Edit_RPM_Cursor->text().isEmpty());
    ASSERT_FALSE(f.Label_RPM_New_Sensitiv_Min->text().isEmpty());

    f.Button_RPM_StartStop->click();  // Start: the chart is cleared
    ASSERT_TRUE(f.Button_RPM_StartStop->Down());
    EXPECT_FALSE(f.RPM_Cursor_On);
    for (const QLineEdit* e : {f.Edit_RPM_Cursor, f.Edit_RPM_Sensitiv_Cursor})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    for (const QLabel* l : {f.Label_RPM_New_Sensitiv_Min, f.Label_RPM_New_Sensitiv_Max})
        EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString();
    EXPECT_EQ(f.Edit_RPM_Sensitiv->text(), Ext_Number_Text(RPM_Sensitiv_Min / 100.0));

    f.Button_RPM_StartStop->click();  // Stop
    EXPECT_EQ(f.UpDown_RPM_Sensitiv->Position(), RPM_Sensitiv_Max);
    EXPECT_EQ(f.Edit_RPM_Sensitiv->text(), Ext_Number_Text(RPM_Sensitiv_Max / 100.0));
    RPM_Form_Running = false;
}

class RPM_Tools_By_Program : public test_support::Neutral_Window_Test {};

// The sweep's short wait, and its step time while its window is closed, are
// each program's own; so is whether the prescaler search holds the main window.
TEST_F(RPM_Tools_By_Program, Waits_And_The_Main_Window)
{
    Start();
    const struct {
        const Program_Profile& profile;
        int short_ticks;  // P = 60 + 100 ms
        int change_time;
        bool main_window_held;
    } programs[] = {{Program_Profile::Workshop(), 4000 / 160, 4000 / 160 * 160, true},
                    {Program_Profile::Installer(), 5000 / 160, 5000 / 160 * 160, false}};
    for (const auto& p : programs) {
        SCOPED_TRACE(p.short_ticks);
        const test_support::Profile_Scope scope(p.profile);
        Settings->Reply_Delay = 60;
        Settings->Delay_Compensation = 100;
        ASSERT_FALSE(RPM_Window_Open);
        Form_RPM->RPM_Compute_Tick_Counts();
        EXPECT_EQ(RPM_Ticks.Short, p.short_ticks);
        EXPECT_EQ(RPM_Ticks.Change_Time, p.change_time);
        EXPECT_EQ(Settings->RPM_Change_Time, p.change_time);

        ASSERT_TRUE(Frame_Host_Get().Main_Window_Enabled());
        Form_RPM_Scaler->show();
        EXPECT_EQ(Frame_Host_Get().Main_Window_Enabled(), !p.main_window_held);
        Form_RPM_Scaler->close();
        EXPECT_TRUE(Frame_Host_Get().Main_Window_Enabled());
    }
}

}  // namespace
