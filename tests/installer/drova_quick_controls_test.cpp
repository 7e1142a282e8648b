// Drova's quick controls through its real window on the fake ECU: the switch
// panel's G and P, the gas-forcing buttons and their keys send the work-mode
// frames; forcing ends on petrol when the window goes out of sight, the cable
// is pulled or the program closes; the diagram's offset sends the whole curve
// (six points on six-point firmware, every gas time within range), and a
// parameter changed after it goes as the parameter, not as the curve.
#include "drova_link_fixture.h"

#include <QTest>
#include <QToolButton>

#include "config/acb_script.h"
#include "record/calibration_curve.h"
#include "record/config_file_state.h"
#include "config/curve_transmit_wait.h"
#include "record/type_tables.h"
#include "frame/settings.h"
#include "link/exchange_scripts.h"
#include "link/request_codes.h"
#include "support/mode_frames.h"
#include "support/mouse_events.h"

namespace drova_test {
namespace {

using Pair = test_support::Fake_ECU_Memory::Pair;

const Pair Petrol{0x00, 0x01};
const Pair Automat{0x00, 0x02};

class Quick_Controls : public Drova_Link_Test {
protected:
    void TearDown() override
    {
        Curve_Transmit_Reset();
        Drova_Link_Test::TearDown();
    }

    // A supported ECU, connected and read.
    void Connect(const Family& f = Family{Class_Script, "4.30"})
    {
        Make_ECU(f);
        ASSERT_TRUE(Start_Connected());
    }

    std::vector<Pair> Mode_Frames_Since(std::size_t from) const { return test_support::Mode_Frames_Since(fake, from); }
    bool Modes_Arrive(std::size_t from, std::size_t count) const
    {
        return test_support::Modes_Arrive(fake, from, count);
    }

    void Click(QWidget* control) const { QTest::mouseClick(control, Qt::LeftButton); }

    Speed_Button* Button(int cylinder) const { return window->View.Injectors->Gas_Inject(cylinder); }
    bool Any_Forcing_Button_Down() const
    {
        return Gas_Inject_Buttons_Down() != 0 || window->View.Injectors->Button_Gas_Inject_All->Down();
    }

    // Whether a block taken since `from` blocks carries a point of the curve.
    bool Curve_Written_Since(std::size_t from) const
    {
        const auto blocks = memory->Blocks();
        for (std::size_t i = from; i < blocks.size(); ++i)
            for (std::size_t k = 2; k + 2 < blocks[i].size(); k += 3)
                for (int point = 0; point < CLB_Points_Max; ++point)
                    if (blocks[i][k] == test_support::Point_Code(point, 1))
                        return true;
        return false;
    }

    QToolButton* Arrow(Up_Down* up_down, Qt::ArrowType arrow) const
    {
        for (QToolButton* b : up_down->findChildren<QToolButton*>())
            if (b->arrowType() == arrow)
                return b;
        return nullptr;
    }
};

// ---------------------------------------------------------------- frames

TEST_F(Quick_Controls, Switch_Panel_And_Forcing_Buttons_Send_The_Work_Mode_Frames)
{
    Connect();
    const Drova_Main_View& v = window->View;
    ASSERT_EQ(Configuration.Inject_Num, 4);

    struct Step {
        const char* What;
        std::function<void()> Act;
        Pair Frame;
    };
    const Step steps[] = {
        // G: automatic; P: petrol.
        {"G", [&] { Click(v.Label_Btn(Skin_Button::Pult_Gas)); }, Automat},
        {"P", [&] { Click(v.Label_Btn(Skin_Button::Pult_Petrol)); }, Petrol},
        // Button 3: bit 2 marks forcing, buttons 1..4 are bits 4..7.
        {"3", [&] { Click(Button(3)); }, {0x00, 0x44}},
        {"key Z with 3", [&] { QTest::keyClick(window->windowHandle(), Qt::Key_Z); }, {0x00, 0x54}},
        {"3 up", [&] { Click(Button(3)); }, {0x00, 0x14}},
        {"1 up: none forced", [&] { Click(Button(1)); }, Petrol},
        // All: the engine's four cylinders.
        {"*", [&] { Click(v.Injectors->Button_Gas_Inject_All); }, {0x00, 0xF4}},
        {"key A", [&] { QTest::keyClick(window->windowHandle(), Qt::Key_A); }, Petrol},
        {"keypad *", [&] { QTest::keyClick(window->windowHandle(), Qt::Key_Asterisk, Qt::KeypadModifier); },
         {0x00, 0xF4}},
        {"key V: cylinder 4 up", [&] { QTest::keyClick(window->windowHandle(), Qt::Key_V); }, {0x00, 0x74}},
    };
    for (const Step& step : steps) {
        const std::size_t from = fake.Received_Count();
        step.Act();
        ASSERT_TRUE(Modes_Arrive(from, 1)) << step.What;
        EXPECT_EQ(Mode_Frames_Since(from).front(), step.Frame) << step.What;
    }
    EXPECT_EQ(Gas_Inject_Buttons_Down(), 0x7u);
    EXPECT_TRUE(v.Injectors->Button_Gas_Inject_All->Down());

    // A mode of the switch panel ends forcing: the buttons come up with it.
    const std::size_t from = fake.Received_Count();
    Click(v.Label_Btn(Skin_Button::Pult_Petrol));
    EXPECT_FALSE(Any_Forcing_Button_Down());
    EXPECT_FALSE(Gas_Inject_Forced());
    ASSERT_TRUE(Modes_Arrive(from, 1));
    EXPECT_EQ(Mode_Frames_Since(from).front(), Petrol);
}

TEST_F(Quick_Controls, Six_Cylinders_Force_Through_Both_Bytes)
{
    Connect();
    Configuration.Inject_Num = 6;
    Show_Config_Panel();
    window->Enable_ECU_Controls(true);
    const std::size_t from = fake.Received_Count();
    Click(window->View.Injectors->Button_Gas_Inject_All);
    ASSERT_TRUE(Modes_Arrive(from, 1));
    EXPECT_EQ(Mode_Frames_Since(from).front(), (Pair{0x34, 0xF4}));
    const std::size_t next = fake.Received_Count();
    QTest::keyClick(window->windowHandle(), Qt::Key_N);  // cylinder 6 up
    ASSERT_TRUE(Modes_Arrive(next, 1));
    EXPECT_EQ(Mode_Frames_Since(next).front(), (Pair{0x14, 0xF4}));
}

// A click within the exchange that starts a write goes after the write,
// never in its place: the curve is written and the petrol frame follows.
TEST_F(Quick_Controls, A_Switch_Panel_Click_Right_After_A_Curve_Write_Starts_Drops_Neither)
{
    Connect();
    const std::size_t blocks = memory->Blocks().size();
    const std::size_t from = fake.Received_Count();
    Click(window->View.Label_Btn(Skin_Button::CLB_Default));
    ASSERT_TRUE(Curve_Transmit_Waiting());
    Timer_Transmit_CurveTimer();  // the wait's end: the write is queued
    ASSERT_EQ(Pending_Command, Cmd_Transmit_CLB);
    Click(window->View.Label_Btn(Skin_Button::Pult_Petrol));
    ASSERT_TRUE(Modes_Arrive(from, 1)) << "the click is not lost";
    EXPECT_EQ(Mode_Frames_Since(from).front(), Petrol);
    EXPECT_TRUE(Wait_Until([&] { return Curve_Written_Since(blocks); }, 5000)) << "nor is the write";
}

// ---------------------------------------------------------------- forcing ends

TEST_F(Quick_Controls, Forcing_Ends_On_Petrol_When_The_Window_Goes_Out_Of_Sight)
{
    Connect();
    struct Case {
        const char* What;
        std::function<void()> Leave;
        std::function<void()> Back;
    };
    const Case cases[] = {
        {"minimised", [&] { window->showMinimized(); }, [&] { window->showNormal(); }},
        {"hidden", [&] { window->hide(); }, [&] { Show(*window); }},
    };
    for (const Case& c : cases) {
        std::size_t from = fake.Received_Count();
        Click(Button(2));
        ASSERT_TRUE(Modes_Arrive(from, 1)) << c.What;
        from = fake.Received_Count();
        c.Leave();
        ASSERT_TRUE(Modes_Arrive(from, 1)) << c.What;
        EXPECT_EQ(Mode_Frames_Since(from).back(), Petrol) << c.What;
        EXPECT_FALSE(Any_Forcing_Button_Down()) << c.What;
        EXPECT_TRUE(Wait_Until([] { return !Petrol_Mode_Owed; }, 3000)) << c.What << ": answered";
        c.Back();
    }
    // Nothing forced: leaving sends nothing.
    const std::size_t from = fake.Received_Count();
    window->showMinimized();
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 3; }, 5000));
    EXPECT_TRUE(Mode_Frames_Since(from).empty());
    window->showNormal();
}

TEST_F(Quick_Controls, A_Pulled_Cable_Releases_Forcing_And_Petrol_Goes_First_At_The_Next_Connection)
{
    Connect();
    std::size_t from = fake.Received_Count();
    Click(Button(1));
    ASSERT_TRUE(Modes_Arrive(from, 1));
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 1; }, 5000));

    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 5000));
    EXPECT_FALSE(Any_Forcing_Button_Down());
    EXPECT_TRUE(Petrol_Mode_Owed);

    test_support::Expect_Petrol_First_After_Plugging_Back(fake);
}

// The ECU stops answering (the cable out at its end) and, before the link
// gives up, the installer lets the forcing go: a cylinder's button, All, or
// the switch panel's P. The ECU, back, gets petrol first.
TEST_F(Quick_Controls, A_Release_The_ECU_Never_Answered_Goes_First_When_It_Is_Back)
{
    Connect();
    struct Case {
        const char* What;
        bool All;     // all cylinders forced and let go by All
        QWidget* Let_Go;
    };
    const Case cases[] = {
        {"button 2 up", false, Button(2)},
        {"All up", true, window->View.Injectors->Button_Gas_Inject_All},
        {"switch panel P", false, window->View.Label_Btn(Skin_Button::Pult_Petrol)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The live display shows the ECU again (its mode lets the buttons up).
        std::size_t from = fake.Received_Count();
        ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 2; }, 5000));
        from = fake.Received_Count();
        Click(c.All ? static_cast<QWidget*>(window->View.Injectors->Button_Gas_Inject_All) : Button(2));
        ASSERT_TRUE(Modes_Arrive(from, 1));
        ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 1; }, 5000));
        ASSERT_TRUE(Gas_Inject_Forced());
        test_support::Expect_Petrol_First_After_A_Release_Unanswered(fake, [&] { Click(c.Let_Go); });
    }
}

TEST_F(Quick_Controls, A_Double_Click_On_A_Forcing_Button_Is_One_Command)
{
    Connect();
    test_support::Expect_One_Mode_Frame_For_A_Double_Click(fake, Button(2));
    EXPECT_TRUE(Button(2)->Down());
}

TEST_F(Quick_Controls, Closing_The_Program_While_Forcing_Puts_The_ECU_On_Petrol_First)
{
    Connect();
    std::size_t from = fake.Received_Count();
    Click(Button(2));
    ASSERT_TRUE(Modes_Arrive(from, 1));
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 1; }, 5000));

    from = fake.Received_Count();
    QTest::keyClick(window->windowHandle(), Qt::Key_F10);
    ASSERT_TRUE(Wait_Until([&] { return window->Is_Shut_Down(); }, 5000));
    const std::vector<Pair> modes = Mode_Frames_Since(from);
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back(), Petrol);
    EXPECT_FALSE(Petrol_Mode_Owed) << "the ECU answered before the port closed";
}

TEST_F(Quick_Controls, The_ECU_Falling_Back_To_Petrol_Releases_The_Forcing_Buttons)
{
    Connect();
    memory->Set_Live(0x40, 0xC0);  // gas
    ASSERT_TRUE(Wait_Until([] { return Work_Mode == 4; }, 5000));
    const std::size_t from = fake.Received_Count();
    Click(Button(2));
    ASSERT_TRUE(Modes_Arrive(from, 1));
    ASSERT_TRUE(Any_Forcing_Button_Down());
    memory->Set_Live(0x10, 0xC0);  // petrol, as after a pressure drop
    ASSERT_TRUE(Wait_Until([] { return Work_Mode == 1; }, 5000));
    EXPECT_TRUE(Wait_Until([&] { return !Any_Forcing_Button_Down(); }, 2000));
}

// ---------------------------------------------------------------- diagram

// No firmware the installer serves keeps a six-point curve (the chain family,
// which does, is the workshop program's): the diagram's controls are enabled
// here as a supported ECU's are, to show that the offset turns the curve about
// its own last point and that the ECU gets those six points, each within range.
TEST_F(Quick_Controls, On_Six_Point_Firmware_An_Offset_Sends_Six_Points_All_Within_Range)
{
    Connect(Family{Class_Chain, "2.20"});
    ASSERT_EQ(CLB_Last_Point, CLB_Last_Point_Six);
    window->Enable_ECU_Controls(true);
    const Drova_Diagram_Panel& d = *window->View.Diagram;
    // A curve near the top of the gas axis; past its end, an older curve's values.
    for (int i = 0; i < CLB_Points_Max; ++i) {
        CLB_Petrol_Point[static_cast<std::size_t>(i)] = 1937 + 3013 * i;
        CLB_Gas_Point[static_cast<std::size_t>(i)] = i <= 5 ? 7411 + 4907 * i : 1000 * (i - 5);  // point 5: 31946
    }
    CLB_Curve_Hold();  // as the ECU holds it: the arrows step from the ECU's curve
    Show_Diagram_Controls();
    Draw_Diagram();
    const auto gas_held = [&](int point) {
        const auto held = memory->Get(test_support::Point_Code(point, 1));
        return held ? held->B2 * 256 + held->B3 : -1;
    };
    const std::vector<int> stale{gas_held(6), gas_held(7), gas_held(8)};
    const auto offset_steps = [&](int steps) {
        const std::size_t from = fake.Received_Count();
        for (int step = 0; step < steps; ++step)
            Click(Arrow(d.UpDown_D_Offset, Qt::UpArrow));
        ASSERT_TRUE(Wait_Until([] { return Transmit_Busy; }, 3000));
        ASSERT_TRUE(Wait_Until([&] { return !Transmit_Busy && Polls_Since(from) >= 2; }, 10000));
        for (int i = 0; i <= CLB_Last_Point; ++i) {
            EXPECT_EQ(gas_held(i), CLB_Gas_Point[static_cast<std::size_t>(i)]) << "point " << i;
            EXPECT_GE(gas_held(i), 0) << "point " << i;
            EXPECT_LE(gas_held(i), CLB_Gas_Range_Max) << "point " << i;
        }
        EXPECT_EQ((std::vector<int>{gas_held(6), gas_held(7), gas_held(8)}), stale)
            << "no point past the curve's end is sent";
    };

    // The curve turns about its own end, not about the older value at point 8.
    offset_steps(3);
    EXPECT_EQ(CLB_Gas_Point[0], 7410 + 150) << "the up-down counts tens of microseconds";
    EXPECT_EQ(CLB_Gas_Point[5], 31946);
    EXPECT_GT(CLB_Gas_Point[4], CLB_Gas_Point[3]) << "still rising";

    // The parallel move holds the end at the axis' end.
    Click(d.Image_CheckBox_D_Offset);
    ASSERT_TRUE(d.Parallel_Shift);
    offset_steps(2);
    EXPECT_EQ(CLB_Gas_Point[5], CLB_Gas_Range_Max);
}

TEST_F(Quick_Controls, A_Level_Sensor_Change_After_A_Diagram_Change_Goes_As_Its_Parameter)
{
    Connect();
    const Drova_Main_View& v = window->View;
    std::size_t blocks = memory->Blocks().size();
    Click(Arrow(v.Diagram->UpDown_D_Offset, Qt::UpArrow));
    ASSERT_TRUE(Wait_Until([&] { return Curve_Written_Since(blocks) && !Script_Transfer_Open(); }, 5000));
    EXPECT_FALSE(Curve_Transmit_Waiting()) << "nothing left waiting once the curve is queued";
    ASSERT_TRUE(Wait_Until([] { return !Transmit_Busy && Pending_Command == 0; }, 5000));

    blocks = memory->Blocks().size();
    QComboBox* level = v.Config->ComboBox_Level_Type;
    const int index = level->findText(Level_Type_Name_Of(3));
    ASSERT_GE(index, 0);
    ASSERT_NE(Configuration.Level_Type, Level_Type_Name_Of(3));
    level->setCurrentIndex(index);
    emit level->activated(index);
    ASSERT_TRUE(Wait_Until([&] { return Blocks_Since(blocks).find('S') != std::string::npos; }, 5000));
    const std::size_t polls_from = fake.Received_Count();
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(polls_from) >= 3; }, 5000));
    EXPECT_EQ(Blocks_Since(blocks).front(), 'S');
    EXPECT_FALSE(Curve_Written_Since(blocks)) << Blocks_Since(blocks);
    EXPECT_EQ(memory->Get('S'), test_support::Record_Pair('S', Class_Script));
}

// A change of the level sensor while the moved curve still waits: both reach
// the ECU, the parameter first, neither in the other's place.
TEST_F(Quick_Controls, A_Parameter_Changed_While_The_Curve_Waits_Reaches_The_ECU_And_So_Does_The_Curve)
{
    Connect();
    const Drova_Main_View& v = window->View;
    const std::size_t blocks = memory->Blocks().size();
    Click(Arrow(v.Diagram->UpDown_D_Offset, Qt::UpArrow));
    const std::int32_t moved = CLB_Gas_Point[0];
    QComboBox* level = v.Config->ComboBox_Level_Type;
    const int index = level->findText(Level_Type_Name_Of(3));
    level->setCurrentIndex(index);
    emit level->activated(index);
    ASSERT_TRUE(Wait_Until([&] { return Curve_Written_Since(blocks) && Blocks_Since(blocks).find('S') != std::string::npos; },
                           8000))
        << Blocks_Since(blocks);
    EXPECT_EQ(Blocks_Since(blocks).front(), 'S');
    EXPECT_EQ(memory->Get('S'), test_support::Record_Pair('S', Class_Script));
    const auto first = memory->Get(test_support::Point_Code(0, 1));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->B2 * 256 + first->B3, moved);
}

// ---------------------------------------------------------------- short configuration

TEST_F(Quick_Controls, The_Script_List_Holds_The_Programs_Scripts_And_A_Choice_Is_Kept_In_The_Settings)
{
    Connect();
    QComboBox* scripts = window->View.Config->ComboBox_ACB_Script;
    ASSERT_EQ(scripts->count(), 5);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(scripts->itemText(row), ACB_SCR_Record_Name(row));
    EXPECT_GE(scripts->findText(QStringLiteral("Fast calibration with bad lambda")), 0);
    EXPECT_EQ(scripts->currentText(), Settings->ACB_SCR_Type);

    scripts->setCurrentIndex(0);
    emit scripts->activated(0);
    EXPECT_EQ(Settings->ACB_SCR_Type, scripts->itemText(0));
    EXPECT_FALSE(Settings->ACB_Script.isEmpty());

    // A workshop's own script in the settings: shown by its name, not offered.
    Settings->ACB_SCR_Type = QStringLiteral("ANOTHER");
    ACB_Script_Select();
    EXPECT_EQ(scripts->currentText(), QStringLiteral("ANOTHER"));
    ACB_Script_Choose();
    EXPECT_EQ(Settings->ACB_SCR_Type, QStringLiteral("ANOTHER")) << "nothing chosen";
}

}  // namespace
}  // namespace drova_test
