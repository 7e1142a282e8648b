// The AutoCalibration page on a window of the shared pages: Start and its
// question, the Start button's lock from Stop to the release, the group
// editor, the page during a run, the lambda diagram and the close of the
// window during a run.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>

#include <climits>
#include <optional>

#include "config/acb_page_view.h"
#include "config/acb_state.h"
#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "config/views/acb_page_handlers.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "frame/views/image_control.h"
#include "link/firmware_gates.h"
#include "link/link_state.h"
#include "config/views/firmware_gates_view.h"
#include "platform/vcl_timer.h"
#include "platform/views/vcl_controls.h"
#include "support/message_capture.h"
#include "support/neutral_ecu_fixture.h"
#include "support/neutral_host_window.h"
#include "support/qt_wait.h"
#include "support/scripted_dialogs.h"
#include "support/window_page_probes.h"

namespace acb_page_test {
namespace {

using test_support::Neutral_Host_Window;
using test_support::Wait_Until;

class ACB_Page : public test_support::Neutral_Window_Test {
protected:
    void SetUp() override
    {
        Neutral_Window_Test::SetUp();
        ACB_State_Reset();
        Car_Num_Set = false;
        Car_Num_Changed = false;
    }
    void TearDown() override
    {
        ACB_State_Reset();
        Car_Num_Set = false;
        Car_Num_Changed = false;
        ECU_Connected = false;
        Neutral_Window_Test::TearDown();
    }

    // The page as a connected ECU leaves it: Start usable.
    Neutral_Host_Window& Page()
    {
        Neutral_Host_Window& w = Start();
        w.ACB.Button_ACB_StartStop->setEnabled(true);
        return w;
    }

    static void Press(Speed_Button* button) { button->click(); }
};

// A group string the calibration cannot run is refused with a message before
// any question or request, and the button comes back up.
TEST_F(ACB_Page, Start_With_An_Unusable_Group_String_Is_Refused)
{
    Neutral_Host_Window& w = Page();
    Configuration.Inject_Num = 4;
    for (const char* groups : {"", "1+1", "1+5", "x+2", "1++2"}) {
        Settings->ACB_Script = QString::fromLatin1(groups);
        w.CLB.Button_CLB_Mapa->Set_Down(true);
        Pending_Command = 0;
        test_support::Message_Capture messages;
        Press(w.ACB.Button_ACB_StartStop);
        EXPECT_FALSE(w.ACB.Button_ACB_StartStop->Down()) << groups;
        EXPECT_EQ(messages.Texts.size(), 1) << groups;
        EXPECT_TRUE(w.ACB.Label_ACB_Prompt->text().contains(QLatin1String(groups))) << groups;
        EXPECT_FALSE(ACB_Running) << groups;
        EXPECT_EQ(Pending_Command, 0) << groups;
        // The start's own steps never ran.
        EXPECT_TRUE(w.CLB.Button_CLB_Mapa->Down()) << groups;
    }
}

// With a changed car number and its file present, the overwrite question is
// answered before the run starts; Start waits disabled meanwhile.
TEST_F(ACB_Page, Overwrite_Question_Comes_Before_The_Run)
{
    Neutral_Host_Window& w = Page();
    Show(w);
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Config"))));
    Write_File(QStringLiteral("Config/AB123.cfg"), "Car_Num AB123 {}\r\n");
    Settings->CFG_File_Path = Path(QStringLiteral("Config"));
    Settings->CFG_File_Name = QStringLiteral("AB123.cfg");
    Car_Num_Set = true;
    Car_Num_Changed = true;
    w.ACB.PageControl_ACB->setCurrentIndex(1);  // the adjustment: no group string to check
    ASSERT_EQ(w.ACB.PageControl_ACB->currentIndex(), 1);
    w.CLB.Button_CLB_Mapa->Set_Down(true);

    Press(w.ACB.Button_ACB_StartStop);
    QMessageBox* box = nullptr;
    ASSERT_TRUE(Wait_Until([&] { return (box = w.findChild<QMessageBox*>(QStringLiteral("Overwrite_Question"))); }));
    EXPECT_TRUE(w.ACB.Button_ACB_StartStop->Down());
    EXPECT_FALSE(w.ACB.Button_ACB_StartStop->isEnabled());
    EXPECT_TRUE(w.CLB.Button_CLB_Mapa->Down());

    box->button(QMessageBox::Yes)->click();
    ASSERT_TRUE(Wait_Until([&] { return !w.CLB.Button_CLB_Mapa->Down(); }));
    EXPECT_FALSE(Car_Num_Changed);
}

// From Stop until the release, Start stays disabled whoever enables it, and a
// press in code is refused; the release gives the button back.
TEST_F(ACB_Page, Start_Stays_Locked_From_Stop_To_The_Release)
{
    Neutral_Host_Window& w = Page();
    Speed_Button* start = w.ACB.Button_ACB_StartStop;
    start->Set_Down(true);
    ACB_Running = 1;  // a run is on
    Press(start);     // Stop
    EXPECT_FALSE(start->Down());
    EXPECT_FALSE(start->isEnabled());
    EXPECT_TRUE(ACB_Start_Locked());

    ECU_Connected = true;
    ACB_Engine_Changed(true);
    start->setEnabled(true);
    EXPECT_FALSE(start->isEnabled());
    start->Set_Down(true);
    Button_ACB_StartStopClick();
    EXPECT_FALSE(start->Down());
    EXPECT_TRUE(ACB_Running);

    // The release: controls freed, then the run flag cleared.
    ACB_View().Enable_Controls(true);
    ACB_Running = 0;
    ASSERT_TRUE(Wait_Until([&] { return start->isEnabled(); }));
    EXPECT_FALSE(ACB_Start_Locked());
}

// The engine stopping releases Start and disables it; its start enables it again.
TEST_F(ACB_Page, Engine_Stop_Releases_And_Disables_Start)
{
    Neutral_Host_Window& w = Page();
    ECU_Connected = true;
    Speed_Button* start = w.ACB.Button_ACB_StartStop;
    start->Set_Down(true);
    ACB_Engine_Changed(false);
    EXPECT_FALSE(start->Down());
    EXPECT_FALSE(start->isEnabled());
    ACB_Engine_Changed(true);
    EXPECT_TRUE(start->isEnabled());
}

// The chain family's probe answer frees the page, but never during a run.
TEST_F(ACB_Page, Probe_Answer_Unlocks_Only_Without_A_Run)
{
    Neutral_Host_Window& w = Start();
    for (const bool running : {true, false}) {
        ACB_Enable_Controls(false);
        ACB_Enable_Script_Controls(false);
        ACB_Running = running ? 1 : 0;
        Firmware_Gates gates = Early_Firmware_Gates(ECU_Version);
        gates.ACB_Unlock = true;
        Show_Firmware_Gates_On_Pages(gates);
        EXPECT_EQ(Own_Enabled(w.ACB.Button_ACB_Script), !running) << running;
        EXPECT_EQ(Own_Enabled(w.ACB.PageControl_ACB), !running) << running;
        EXPECT_EQ(Own_Enabled(w.ACB.ComboBox_ACB_Script), !running) << running;
    }
}

// The group editor: groups accumulate into steps, a trailing '+' is not
// stored and blocks another '+'.
TEST_F(ACB_Page, Group_Editor_Builds_The_Steps)
{
    // The user's own script: the editor is open for it.
    Write_File(Current_Profile().Standard_Names.value(0) + QStringLiteral(".ini"), "ACB_SCR_Type       ANOTHER {}\r\n");
    Neutral_Host_Window& w = Start();
    Acb_View& v = w.ACB;
    Configuration.Inject_Num = 4;
    v.UpDown_ACB_SCR_Inject->Set_Max(4);
    v.Button_ACB_SCR_Clear_All->click();
    EXPECT_FALSE(Own_Enabled(v.Button_ACB_SCR_Add_plius));
    struct Step {
        int digit;  // 0: '+'
        const char* shown;
        const char* stored;
        std::vector<const char*> captions;
        bool plus_enabled;
    };
    const Step steps[] = {
        {1, "1", "1", {"1"}, true},
        {4, "14", "14", {"14"}, true},
        {0, "14+", "14", {"14"}, false},
        {2, "14+2", "14+2", {"14", "142"}, true},
        {0, "14+2+", "14+2", {"14", "142"}, false},
        {3, "14+2+3", "14+2+3", {"14", "142", "1423"}, false},
    };
    Speed_Button* const buttons[] = {v.Button_ACB_SCR_Step1, v.Button_ACB_SCR_Step2, v.Button_ACB_SCR_Step3,
                                     v.Button_ACB_SCR_Step4, v.Button_ACB_SCR_Step5, v.Button_ACB_SCR_Step6};
    for (const Step& s : steps) {
        if (s.digit == 0) {
            v.Button_ACB_SCR_Add_plius->click();
        } else {
            // As the user steps the up-down to the digit.
            Up_Down* digit = v.UpDown_ACB_SCR_Inject;
            while (digit->Position() != s.digit)
                digit->Step(digit->Position() < s.digit ? Up_Down_Button::Up : Up_Down_Button::Down);
            v.Button_ACB_SCR_Add_Symbol->click();
        }
        EXPECT_EQ(v.Label_ACB_SCR->text(), QLatin1String(s.shown));
        EXPECT_EQ(Settings->ACB_Script, QLatin1String(s.stored)) << s.shown;
        EXPECT_EQ(ACB_Step_Count, s.captions.size()) << s.shown;
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(!buttons[i]->isHidden(), i < s.captions.size()) << s.shown << " step " << i + 1;
            if (i < s.captions.size()) {
                EXPECT_EQ(buttons[i]->text(), QLatin1String(s.captions[i])) << s.shown;
            }
        }
        EXPECT_EQ(Own_Enabled(v.Button_ACB_SCR_Add_plius), s.plus_enabled) << s.shown;
    }
    v.Button_ACB_SCR_Clear_Symbol->click();
    EXPECT_EQ(v.Label_ACB_SCR->text(), QStringLiteral("14+2+"));
    EXPECT_EQ(Settings->ACB_Script, QStringLiteral("14+2"));
}

// Page, script and cylinder changes during a run refresh the displays only:
// the run's prompt, target and group count stay.
TEST_F(ACB_Page, Changes_During_A_Run_Leave_The_Run_Alone)
{
    Neutral_Host_Window& w = Start();
    Acb_View& v = w.ACB;
    ACB_Running = 1;
    v.Label_ACB_Prompt->setText(QStringLiteral("Mode: Petrol/Gas"));
    ACB_Default_Last_Gas = 12;
    ACB_Step_Count = 3;
    Settings->ACB_Lambda = true;
    v.PageControl_ACB->setCurrentIndex(1);
    ACB_Page_Setup();
    ACB_Cylinders_Changed();
    ACB_Script_Changed();
    EXPECT_EQ(v.Label_ACB_Prompt->text(), QStringLiteral("Mode: Petrol/Gas"));
    EXPECT_EQ(ACB_Default_Last_Gas, 12);
    EXPECT_EQ(ACB_Step_Count, 3);
}

// The diagram: the trace as computed, or flat at the bottom when the scale
// is zero or no number (a lambda type whose scale is 0).
TEST_F(ACB_Page, Lambda_Diagram_Draws_The_Trace_Or_A_Flat_Line)
{
    Neutral_Host_Window& w = Start();
    const QColor trace(128, 0, 128);
    struct Case {
        double scale;
        int entry;
        int row;  // where the trace runs
    };
    const int h = ACB_Lambda_H;
    for (const Case& c : {Case{1.0, 20, 20}, Case{0.0, INT_MIN, h - 2}, Case{std::nan(""), INT_MAX, h - 2}}) {
        ACB_Lambda_Y_Scale = c.scale;
        ACB_Lambda_X_Step = ACB_Lambda_W / 400.0;
        ACB_Lambda_Trace.fill(c.entry);
        ACB_Lambda_Count = 200;
        ACB_Draw_Lambda();
        const QImage& picture = w.ACB.Image_ACB_Liambda_Diagram->Picture();
        ASSERT_EQ(picture.height(), h);
        const int x = ACB_Lambda_W / 4;
        EXPECT_EQ(picture.pixelColor(x, c.row), trace) << c.scale;
        EXPECT_NE(picture.pixelColor(x, c.row == 20 ? h - 2 : 20), trace) << c.scale;
    }
}

// Closing during a run stops it and closes once the page is released.
TEST_F(ACB_Page, Close_During_A_Run_Waits_For_The_Release)
{
    Neutral_Host_Window& w = Page();
    Show(w);
    test_support::Expect_Close_During_A_Run_Waits_For_The_Release(w);
}

class ACB_Page_ECU : public test_support::Neutral_ECU_Test {
protected:
    void TearDown() override
    {
        ACB_State_Reset();
        Neutral_ECU_Test::TearDown();
    }
};

// A run that never releases the page (here no program runs at all): a
// second close does not cut the wait short, but at the wait's bound the
// petrol-mode frame, without the calibration flag, goes out before the
// program goes, and the user is told what the ECU holds.
TEST_P(ACB_Page_ECU, Second_Close_During_A_Run_Sends_Petrol_Mode_First)
{
    Link_Timing timing = test_support::Window_Test_Timing();
    timing.Close_Run_Wait = 1000;
    Neutral_Host_Window& w = Start(timing);
    Seed();
    w.Start_Up();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    ASSERT_TRUE(Wait_Until([&] { return !Read_All_Data && Polls_Since(0) >= 2; }, 10000));
    test_support::Scripted_Dialogs dialogs;
    ACB_Start_Image = ECU_Image_Copy();  // a run on this ECU
    ACB_Running = 1;
    w.close();
    EXPECT_FALSE(w.Is_Shut_Down());
    const std::size_t before = fake.Received_Count();
    w.close();
    EXPECT_FALSE(w.Is_Shut_Down());
    ASSERT_TRUE(Wait_Until([&] { return w.Is_Shut_Down(); }, 5000));
    EXPECT_EQ(dialogs.Questions.size(), 1u);
    // The last mode frame is the petrol-mode frame without the calibration flag.
    const auto frames = fake.Received();
    std::optional<test_support::Bytes> last_mode;
    for (std::size_t i = before; i < frames.size(); ++i)
        if (frames[i].bytes.size() >= 4 && frames[i].bytes[1] == 0x22)
            last_mode = frames[i].bytes;
    ASSERT_TRUE(last_mode);
    EXPECT_EQ((*last_mode)[2], 0);
    EXPECT_EQ((*last_mode)[3], 1);
}

INSTANTIATE_TEST_SUITE_P(Families, ACB_Page_ECU,
                         ::testing::Values(test_support::Family{test_support::Class_Chain, "2.20"},
                                           test_support::Family{test_support::Class_Script, "2.58"}));

}  // namespace
}  // namespace acb_page_test
