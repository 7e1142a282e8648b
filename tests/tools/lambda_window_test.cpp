// The lambda corrector window on a window of the shared pages: opened from
// the Configuration page's button, its controls pack into the three words and
// show them back, its factor rows, signs and zone boundaries behave as the
// installer works them, a focus change keeps unsent edits, and the words the
// window shows reach the ECU in a configuration transfer through the real link.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "config/config_file_transmit.h"
#include "record/configuration_record.h"
#include "record/type_tables.h"
#include "config/views/configuration_show.h"
#include "frame/frame_host.h"
#include "frame/key_file.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/view_steps.h"
#include "link/live_data.h"
#include "link/live_data_host.h"
#include "shell/views/gen_display.h"
#include "frame/views/text_apply.h"
#include "platform/views/vcl_controls.h"
#include "support/neutral_host_window.h"
#include "support/qt_wait.h"
#include "tools/views/lambda_window.h"

namespace {

using test_support::Wait_Until;

void Enable_Lambda_Button()
{
    for (QWidget* w = View_CFG->Button_CFG_Lambda; w; w = w->parentWidget())
        w->setEnabled(true);
}

// The window opened as the installer opens it, showing the words of the record.
TForm_Lambda& Open_Lambda(const Lambda_Words& words)
{
    Lambda_Set_Words(words);
    Enable_Lambda_Button();
    View_CFG->Button_CFG_Lambda->click();
    EXPECT_TRUE(Form_Lambda && Form_Lambda->isVisible());
    return *Form_Lambda;
}

void Step(Up_Down* u, int times)
{
    for (int i = 0; i < std::abs(times); ++i)
        u->Step(times > 0 ? Up_Down_Button::Up : Up_Down_Button::Down);
}

class Lambda_Window : public test_support::Neutral_Window_Test {
protected:
    void SetUp() override
    {
        Neutral_Window_Test::SetUp();
        Start();
        ASSERT_NE(Form_Lambda, nullptr);
        ASSERT_FALSE(Lambda_Window_Open);
    }
};

TEST_F(Lambda_Window, Opens_From_Its_Button_Showing_The_Words_And_Names_The_Mode_On_The_Button)
{
    TForm_Lambda& f = Open_Lambda({0x5000, 150, 350});
    EXPECT_TRUE(Lambda_Window_Open);
    EXPECT_EQ(f.windowFlags() & Qt::Window, Qt::Window);
    EXPECT_EQ(f.parentWidget(), nullptr);
    EXPECT_TRUE(f.RadioButton_Lambda_Emulation->isChecked());
    EXPECT_EQ(f.UpDown_Lambda_Period->Position(), 500);
    EXPECT_EQ(f.TrackBar_Lambda_Period->value(), 50);
    EXPECT_EQ(f.UpDown_Lambda_DutyCycle->Position(), 30);
    EXPECT_FALSE(f.GroupBox_Lambda_Set_Emulation->isHidden());
    EXPECT_TRUE(f.GroupBox_Lambda_Set_Correction->isHidden());
    EXPECT_TRUE(f.CheckBox_Lambda_Gas->isChecked());
    EXPECT_FALSE(f.CheckBox_Lambda_Petrol->isChecked());
    EXPECT_EQ(View_CFG->Button_CFG_Lambda->text(), "Corrector. Mode : Emulation");

    // A configuration shown on the page names its mode on the button, window open or not.
    f.close();
    EXPECT_FALSE(Lambda_Window_Open);
    Lambda_Set_Words({0xD000, 0xA000, 0x2000});
    Configuration_Show();
    EXPECT_EQ(View_CFG->Button_CFG_Lambda->text(), "Corrector. Mode : Correction");
    Lambda_Set_Words({0, 0, 0});
    Configuration_Show();
    EXPECT_EQ(View_CFG->Button_CFG_Lambda->text(), "Corrector. Mode : Translation");
}

TEST_F(Lambda_Window, A_Language_Pass_Keeps_The_Mode_On_The_Button)
{
    Lambda_Set_Words({0x5000, 150, 350});
    Configuration_Show();
    Frame_Host_Get().Lang_Apply();
    EXPECT_EQ(View_CFG->Button_CFG_Lambda->text(), "Corrector. Mode : Emulation");

    // An open window's choice, not sent yet, names the button.
    TForm_Lambda& f = Open_Lambda({0x5000, 150, 350});
    f.RadioButton_Lambda_Correction->setChecked(true);
    Frame_Host_Get().Lang_Apply();
    EXPECT_EQ(View_CFG->Button_CFG_Lambda->text(), "Corrector. Mode : Correction");
    EXPECT_TRUE(f.RadioButton_Lambda_Correction->isChecked());
}

TEST_F(Lambda_Window, The_Worked_Words_Of_Each_Mode_Are_Built_From_The_Controls_And_Shown_Back)
{
    TForm_Lambda& f = Open_Lambda({0, 0, 0});
    EXPECT_TRUE(f.Panel_Lambda_Setting->isHidden());
    EXPECT_FALSE(f.GroupBox_Lambda_Work->isEnabled());

    // Three zones: 4.1 ms and 9 ms, factors +64, -96 and 0.
    f.RadioButton_Lambda_Correction->click();
    EXPECT_FALSE(f.GroupBox_Lambda_Set_Correction->isHidden());
    EXPECT_TRUE(f.GroupBox_Lambda_Work->isEnabled());
    Step(f.UpDown_Lambda_Range_1, 1);
    Step(f.UpDown_Lambda_Range_2, 1);
    EXPECT_EQ(f.Edit_Lambda_Range_11->text(), "4.1");
    EXPECT_EQ(f.Edit_Lambda_Range_20->text(), "4.1");
    EXPECT_EQ(f.Edit_Lambda_Range_30->text(), "9");
    Step(f.UpDown_Lambda_Range_ms_1, 2);
    Step(f.UpDown_Lambda_Range_ms_2, -3);
    EXPECT_EQ(f.Edit_Lambda_Range_ms_1->text(), "+64");
    EXPECT_EQ(f.Edit_Lambda_Range_ms_2->text(), "-96");
    f.Button_Preview_Calc_CFG->click();
    EXPECT_EQ(Lambda_Current_Words(), (Lambda_Words{0xD202, 0xA403, 0x2400}));
    EXPECT_EQ(f.Edit_Liambda_Corr_U->text(), "D202");
    EXPECT_EQ(f.Edit_Liambda_Corr_H->text(), "A403");

    // Same factors: one factor mode, bit 11 with a positive factor.
    f.CheckBox_Factor_ALL->click();
    EXPECT_TRUE(f.UpDown_Lambda_Range_ms_2->isHidden());
    EXPECT_TRUE(f.UpDown_Lambda_Range_1->isHidden());
    EXPECT_TRUE(f.RadioButton_Lambda_Make_Rich->isChecked());
    f.Button_Preview_Calc_CFG->click();
    EXPECT_EQ(Lambda_Current_Words(), (Lambda_Words{0x9A02, 0, 0}));
    f.RadioButton_Lambda_Make_Poor->click();
    f.Button_Preview_Calc_CFG->click();
    EXPECT_EQ(Lambda_Current_Words(), (Lambda_Words{0x9002, 0, 0}));

    // Emulation 500 ms at 30 %, on gas and petrol.
    f.RadioButton_Lambda_Emulation->click();
    f.TrackBar_Lambda_DutyCycle->setValue(30);
    f.CheckBox_Lambda_Petrol->click();
    f.Button_Preview_Calc_CFG->click();
    EXPECT_EQ(Lambda_Current_Words(), (Lambda_Words{0x7000, 150, 350}));
    // Gas off leaves petrol; petrol off then keeps petrol on (one stays on).
    f.CheckBox_Lambda_Gas->click();
    f.CheckBox_Lambda_Petrol->click();
    EXPECT_TRUE(f.CheckBox_Lambda_Petrol->isChecked());
    EXPECT_FALSE(f.CheckBox_Lambda_Gas->isChecked());

    // Each worked set of words shows back in the controls that built it.
    for (const Lambda_Words& w : {Lambda_Words{0xD202, 0xA403, 0x2400}, Lambda_Words{0x9A02, 0, 0},
                                  Lambda_Words{0x7000, 150, 350}}) {
        Lambda_Set_Words(w);
        Lambda_Show_Corrector();
        EXPECT_FALSE(f.Edited());
        Lambda_Set_Words({});
        Step(f.UpDown_Lambda_Period, 1);  // an edit, then taken back
        Step(f.UpDown_Lambda_Period, -1);
        f.Lambda_Build_Corrector();
        EXPECT_EQ(Lambda_Current_Words(), w) << std::hex << w.U;
    }
}

TEST_F(Lambda_Window, Signs_Steps_And_Boundaries_Follow_The_Installers_Clicks)
{
    TForm_Lambda& f = Open_Lambda({0xD000, 0xA000, 0x2000});
    Step(f.UpDown_Lambda_Range_ms_1, 1);
    EXPECT_EQ(f.Lambda_Factor_Row, 1);
    EXPECT_TRUE(f.RadioButton_Lambda_Make_Rich->isChecked());
    EXPECT_EQ(f.Edit_Lambda_Range_ms_1->text(), "+32");
    Step(f.UpDown_Lambda_Range_ms_1, -1);
    EXPECT_TRUE(f.RadioButton_Lambda_Make_Without->isChecked());
    EXPECT_FALSE(f.RadioButton_Lambda_Make_Rich->isEnabled());
    EXPECT_FALSE(f.RadioButton_Lambda_Make_Poor->isEnabled());
    Step(f.UpDown_Lambda_Range_ms_1, -1);
    EXPECT_TRUE(f.RadioButton_Lambda_Make_Poor->isChecked());
    EXPECT_EQ(f.Edit_Lambda_Range_ms_1->text(), "-32");
    // Steps of 32 below 100, then 96.
    Step(f.UpDown_Lambda_Range_ms_1, -4);
    EXPECT_EQ(f.UpDown_Lambda_Range_ms_1->Position(), -224);
    // "+" flips the selected row; MAX takes it to the end of its side.
    f.RadioButton_Lambda_Make_Rich->click();
    EXPECT_EQ(f.Edit_Lambda_Range_ms_1->text(), "+224");
    f.Button_Lambda_MAX->click();
    EXPECT_EQ(f.UpDown_Lambda_Range_ms_1->Position(), 16000);
    // Row 3 selected: the signs act on it alone.
    Step(f.UpDown_Lambda_Range_ms_3, 1);
    f.RadioButton_Lambda_Make_Poor->click();
    EXPECT_EQ(f.UpDown_Lambda_Range_ms_3->Position(), -32);
    EXPECT_EQ(f.UpDown_Lambda_Range_ms_1->Position(), 16000);

    // Boundary 1 raised to 6.3 ms while boundary 2 is 6 ms moves boundary 2 to 7 ms.
    Step(f.UpDown_Lambda_Range_2, -2);
    EXPECT_EQ(f.UpDown_Lambda_Range_2->Position(), 6);
    EXPECT_EQ(f.UpDown_Lambda_Range_1->Position(), 40);
    Step(f.UpDown_Lambda_Range_1, 23);
    EXPECT_EQ(f.UpDown_Lambda_Range_1->Position(), 63);
    EXPECT_EQ(f.UpDown_Lambda_Range_2->Position(), 7);
    EXPECT_EQ(f.Edit_Lambda_Range_30->text(), "7");
    // Boundary 2 lowered to 2 ms moves boundary 1 to 1.0 ms.
    Step(f.UpDown_Lambda_Range_2, -5);
    EXPECT_EQ(f.UpDown_Lambda_Range_1->Position(), 10);
    EXPECT_EQ(f.Edit_Lambda_Range_11->text(), "1");
}

TEST_F(Lambda_Window, A_Focus_Change_Keeps_Unsent_Edits_And_Closing_Packs_Nothing)
{
    Show(*window);
    TForm_Lambda& f = Open_Lambda({0x5000, 250, 250});
    f.activateWindow();
    Step(f.UpDown_Lambda_Period, 10);
    window->activateWindow();
    Wait_Until([&] { return window->isActiveWindow(); }, 2000);
    f.activateWindow();
    Wait_Until([&] { return f.isActiveWindow(); }, 2000);
    EXPECT_EQ(f.UpDown_Lambda_Period->Position(), 600);
    EXPECT_TRUE(f.Edited());
    EXPECT_EQ(Lambda_Current_Words(), (Lambda_Words{0x5000, 250, 250}));

    f.close();
    EXPECT_EQ(Lambda_Current_Words(), (Lambda_Words{0x5000, 250, 250}));
    // Shown again, the window shows the words, not what was left unsent.
    View_CFG->Button_CFG_Lambda->click();
    EXPECT_EQ(f.UpDown_Lambda_Period->Position(), 500);

    // Saving a car file while the window is open packs it first.
    Step(f.UpDown_Lambda_Period, 10);
    const QString path = Path(QStringLiteral("car.cfg"));
    Key_File_Open(path);  // a new file: the store starts empty
    View_Steps.Lambda_Write_Keys(Configuration);
    ASSERT_TRUE(Key_File_Save(path));
    ASSERT_TRUE(Key_File_Load(path));
    ASSERT_TRUE(Key_Read_Int(QStringLiteral("Lambda_Corr_H")));
    EXPECT_EQ(Key_Int, 300);
    Key_File_Close();
}

TEST_F(Lambda_Window, Defaults_Translation_And_Live_Samples)
{
    TForm_Lambda& f = Open_Lambda({0xC123, 1, 2});
    View_Steps.Lambda_Set_Defaults();
    EXPECT_EQ(Lambda_Current_Words(), (Lambda_Words{0xD000, 0xA000, 0x2000}));
    EXPECT_EQ(f.UpDown_Lambda_Range_1->Position(), 40);
    EXPECT_EQ(f.Edit_Lambda_Range_ms_1->text(), "0");

    // The trace keeps the newest samples of its length; a new length clears it.
    f.TrackBar_Lambda_Scan->setValue(10);
    for (int i = 0; i < 15; ++i) {
        Liambda_Current = i % 2 ? 10 : 80;
        Liambda_Out_Current = 50;
        dynamic_cast<Live_Display_Host&>(Live_Host()).Tool_Windows_Update();
    }
    EXPECT_EQ(f.Traces.Last, 9);
    EXPECT_EQ(f.Label_Lambda_Input->text(), "Input signal 0.8 v");
    EXPECT_FALSE(f.Image_Lambda_Input->pixmap().isNull());
    f.TrackBar_Lambda_Scan->setValue(20);
    EXPECT_EQ(f.Traces.Last, -1);

    // Disabled for the lambda type: closed, translation selected.
    View_Steps.Lambda_Translation_Mode();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(Lambda_Window_Open);
    EXPECT_TRUE(f.RadioButton_Lambda_Translation->isChecked());
}

// The Configuration page's lambda type chosen as the user chooses it.
void Choose_Lambda_Type(const char* name)
{
    QComboBox* combo = View_CFG->ComboBox_CFG_Liambda_Type;
    const int index = combo->findText(QLatin1String(name));
    ASSERT_GE(index, 0) << name;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// The y of the newest input sample after one live answer with the input at volts x 100.
int Input_Y_After(TForm_Lambda& f, int hundredths)
{
    Liambda_Current = hundredths;
    Liambda_Out_Current = 0;
    dynamic_cast<Live_Display_Host&>(Live_Host()).Tool_Windows_Update();
    return f.Traces.In[f.Traces.Last];
}

TEST_F(Lambda_Window, The_Trace_Scale_Is_The_Sensor_Types_From_The_First_Show_And_After_A_Type_Change)
{
    // The window is made before the configuration is read; its first show
    // draws a "0 - 1 V" sensor across the whole trace, not a fifth of it.
    ASSERT_EQ(Configuration.Liambda_Type, QStringLiteral("0 - 1 V"));
    TForm_Lambda& f = Open_Lambda({0x9000, 0, 0});
    const int height = f.Image_Lambda_Input->height();
    EXPECT_DOUBLE_EQ(f.Lambda_Y_Scale, (height - 4) / 100.0);
    EXPECT_EQ(Input_Y_After(f, 100), 2) << "1.00 V at the top";
    EXPECT_NEAR(Input_Y_After(f, 50), height / 2, 2) << "0.50 V in the middle";
    EXPECT_EQ(Input_Y_After(f, 0), height - 2);

    // Another type takes its own scale at once and starts the traces again.
    Choose_Lambda_Type("0 - 5 V +");
    ASSERT_EQ(Configuration.Liambda_Scale, 1);
    EXPECT_DOUBLE_EQ(f.Lambda_Y_Scale, (height - 4) / 500.0);
    EXPECT_EQ(f.Traces.Last, -1);

    // Back to "0 - 1 V" while closed: opened again, its full swing fills the trace.
    f.close();
    Choose_Lambda_Type("0 - 1 V");
    EXPECT_DOUBLE_EQ(f.Lambda_Y_Scale, (height - 4) / 100.0);
    Open_Lambda({0x9000, 0, 0});
    EXPECT_EQ(Input_Y_After(f, 100), 2);
}

}  // namespace
