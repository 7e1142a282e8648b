// The RPM settings window's sensitivity sweep and the prescaler search on a
// window of the shared pages, against a fake ECU whose engine speed depends on
// the source and threshold it holds, through the real port and link: what the
// ECU is sent and in which order, what is restored, what the chart and the
// record keep.
#include "rpm_windows_fixture.h"

#include <functional>

#include "config/param_change.h"
#include "link/exchange_scripts.h"

namespace {

using namespace rpm_windows_test;
using namespace test_support;

// Speed by source and threshold: a steady 800 rpm only from source 1:2 at about 2.50 V.
int Source_Two_At_2_50_V(int source, int threshold)
{
    if (source != 2)
        return 300;
    return threshold < 240 ? 780 : threshold > 260 ? 830 : 800;
}


TEST_P(RPM_Windows_ECU, The_Sweep_Sends_The_73_Thresholds_Records_The_Speeds_And_Restores)
{
    Few_Answers_Per_Wait();
    Engine(Three_Levels);
    Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    Held_After_Read([](Configuration_Class& c) {
        c.RPM_Sensitiv = 400;
        c.RPM_AutoFilter = false;
    });
    const QWidget* transmit = View_CFG->Button_CFG_Transmitt;
    const bool transmit_before = Own_Enabled(transmit);
    // A button its window keeps off stays off after the sweep.
    QWidget* kept_off = View_CLB->Button_CLB_Save;
    kept_off->setEnabled(false);
    TForm_RPM& f = Open_RPM_Window();
    const std::size_t from = fake.Received_Count();
    f.Button_RPM_StartStop->click();
    ASSERT_TRUE(RPM_Form_Running);
    EXPECT_TRUE(Run_Until([] { return !RPM_Form_Running; }));

    const std::vector<Sent_Frame> sent = Sent_Since(from);
    const std::string kinds = Kinds(sent);
    EXPECT_EQ(kinds, "FM" + std::string(73, 'T') + "TF") << kinds;
    ASSERT_EQ(sent.size(), 77u);
    EXPECT_EQ(sent[0].pair, Auto_Filter_Pair(true));
    EXPECT_NE(Auto_Filter_Pair(true), Auto_Filter_Pair(false));
    int last = -1;
    for (int i = 1; i <= RPM_Sweep_Steps; ++i) {
        const Pair p = sent[std::size_t(i + 1)].pair;
        EXPECT_TRUE(p.B2 & 0x80) << "measuring bit at step " << i;
        const int threshold = Fake_Threshold(p);
        EXPECT_GE(threshold, last) << i;  // neighbours 0.01 V apart may share the ECU's code
        EXPECT_NEAR(threshold, Step_Index_To_Sensitivity(i), 3) << i;
        last = threshold;
    }
    EXPECT_NEAR(Fake_Threshold(sent[75].pair), 400, 3);
    EXPECT_EQ(sent[76].pair, Auto_Filter_Pair(false)) << "automatic filter back off";
    EXPECT_EQ(Configuration.RPM_Sensitiv, 400);
    EXPECT_FALSE(Configuration.RPM_AutoFilter);
    EXPECT_NEAR(Fake_Threshold(*memory.Get(Threshold_Code)), 400, 3);

    // The chart holds the fake's speeds, away from the steps where they change.
    for (int i = 1; i <= RPM_Sweep_Steps; ++i) {
        const int t = Step_Index_To_Sensitivity(i);
        if (std::abs(t - 250) <= 10 || std::abs(t - 975) <= 30)
            continue;
        EXPECT_NEAR(RPM_Sweep_Values.At(i), Three_Levels(0, t), 5) << "step " << i;
    }
    EXPECT_FALSE(f.Image_RPM->pixmap().isNull());
    EXPECT_TRUE(f.Button_RPM_StartStop->isEnabled());
    EXPECT_FALSE(f.Button_RPM_StartStop->Down());
    EXPECT_EQ(Own_Enabled(transmit), transmit_before);
    EXPECT_FALSE(Own_Enabled(kept_off));
    kept_off->setEnabled(true);

    // The longest flat run is the 820 rpm plateau of steps 1..33; the cursor goes to its middle.
    f.Button_RPM_AutoSelect->click();
    EXPECT_TRUE(f.RPM_Cursor_On);
    EXPECT_EQ(f.RPM_Cursor_Index, 17);
    EXPECT_EQ(f.Edit_RPM_Cursor->text().toInt() / 10, 82);
}

TEST_P(RPM_Windows_ECU, Stopped_Mid_Sweep_It_Still_Restores)
{
    Few_Answers_Per_Wait();
    Engine(Three_Levels);
    Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    Held_After_Read([](Configuration_Class& c) {
        c.RPM_Sensitiv = 250;
        c.RPM_AutoFilter = true;
    });
    TForm_RPM& f = Open_RPM_Window();
    const std::size_t from = fake.Received_Count();
    f.Button_RPM_StartStop->click();
    ASSERT_TRUE(Run_Until([&] { return Thresholds_Since(from) >= 10; }));
    f.Button_RPM_StartStop->click();  // Stop
    EXPECT_FALSE(f.Button_RPM_StartStop->Down());
    EXPECT_TRUE(Run_Until([] { return !RPM_Form_Running; }));
    const std::vector<Sent_Frame> sent = Sent_Since(from);
    const std::string kinds = Kinds(sent);
    ASSERT_GE(kinds.size(), 3u);
    EXPECT_EQ(kinds.substr(kinds.size() - 2), "TF") << kinds;
    EXPECT_LT(std::count(kinds.begin(), kinds.end(), 'T'), 73);
    EXPECT_NEAR(Fake_Threshold(sent[sent.size() - 2].pair), 250, 3);
    EXPECT_EQ(sent.back().pair, Auto_Filter_Pair(true)) << "the automatic filter back as it was";
    EXPECT_EQ(Configuration.RPM_Sensitiv, 250);
    EXPECT_TRUE(f.Button_RPM_StartStop->isEnabled());
}

// While the page's edits wait for Transmit, the sweep's automatic filter (on,
// then back) goes in its frame with the ECU's own values beside it: the
// page's edit of a switch of the same frame never reaches the ECU.
TEST_P(RPM_Windows_ECU, The_Sweeps_Filter_Carries_None_Of_The_Pages_Edits)
{
    Connected_Edits_Wait();
    const auto ecu = memory.Pairs();
    const bool ecu_switch = Configuration.GP_RPM_Temp;
    View_CFG->CheckBox_CFG_GP_RPM_Temp->click();
    ASSERT_NE(Configuration.GP_RPM_Temp, ecu_switch);
    Configuration.GP_RPM_Temp = ecu_switch;
    const Pair on = Auto_Filter_Pair(true), off = Auto_Filter_Pair(false);
    Configuration.GP_RPM_Temp = !ecu_switch;

    TForm_RPM& f = Open_RPM_Window();
    std::size_t from = 0;
    Sweep_Three_Thresholds_Then_Stop(f, from);
    const std::vector<Sent_Frame> sent = Sent_Since(from);
    ASSERT_EQ(std::count_if(sent.begin(), sent.end(), [](const Sent_Frame& x) { return x.what == 'F'; }), 2)
        << Kinds(sent);
    for (const Sent_Frame& x : sent) {
        if (x.what == 'F') {
            EXPECT_TRUE(x.pair == on || x.pair == off) << "the ECU's own switch beside the filter";
        }
    }
    EXPECT_EQ(memory.Get(Auto_Filter_Code), ecu.at(Auto_Filter_Code)) << "the ECU ends as it was";
    EXPECT_FALSE(Configuration_Main_Fields_Waiting()) << "the restored values are the ECU's again";
    f.close();
    EXPECT_NE(Configuration.GP_RPM_Temp, ecu_switch) << "the page keeps its edit";
}

// The threshold and filter the sweep gives back are the ECU's, not the
// page's edits of them still waiting for Transmit: those never reach the ECU
// without it.
TEST_P(RPM_Windows_ECU, The_Sweep_Gives_Back_What_The_ECU_Holds_Not_The_Pages_Edits)
{
    Connected_Edits_Wait();
    const auto ecu = memory.Pairs();
    const int ecu_threshold = Configuration.RPM_Sensitiv;
    const bool ecu_filter = Configuration.RPM_AutoFilter;
    for (int i = 0; i < 5; ++i)
        View_CFG->UpDown_CFG_RPM_Sensitiv->Step(Up_Down_Button::Up);
    View_CFG->CheckBox_CFG_RPM_AutoFilter->click();
    ASSERT_NE(Configuration.RPM_Sensitiv, ecu_threshold);
    ASSERT_NE(Configuration.RPM_AutoFilter, ecu_filter);
    TForm_RPM& f = Open_RPM_Window();
    std::size_t from = 0;
    Sweep_Three_Thresholds_Then_Stop(f, from);
    EXPECT_EQ(memory.Get(Threshold_Code), ecu.at(Threshold_Code)) << Kinds(Sent_Since(from));
    EXPECT_EQ(memory.Get(Auto_Filter_Code), ecu.at(Auto_Filter_Code)) << Kinds(Sent_Since(from));
    // The window and the page show what the ECU holds.
    EXPECT_EQ(Configuration.RPM_Sensitiv, ecu_threshold);
    EXPECT_EQ(Configuration.RPM_AutoFilter, ecu_filter);
    EXPECT_EQ(View_CFG->CheckBox_CFG_RPM_AutoFilter->isChecked(), ecu_filter);
    EXPECT_EQ(Own_Enabled(View_CFG->Edit_CFG_RPM_Filter), !ecu_filter) << "the page's filter follows its box";
    f.close();
}

// The window's own threshold waits for its Transmit whatever the setting:
// with every page edit sent at once, a threshold stepped in the window and
// not sent is no value the sweep found either.
TEST_P(RPM_Windows_ECU, The_Sweep_Gives_Back_The_ECUs_Threshold_Not_The_Windows_Own_Edit)
{
    Connected_Edits_Wait(true);
    const auto ecu = memory.Pairs();
    TForm_RPM& f = Open_RPM_Window();
    for (int i = 0; i < 5; ++i)
        f.UpDown_RPM_Sensitiv->Step(Up_Down_Button::Up);
    ASSERT_EQ(memory.Get(Threshold_Code), ecu.at(Threshold_Code)) << "the window's step waits for its Transmit";
    std::size_t from = 0;
    Sweep_Three_Thresholds_Then_Stop(f, from);
    EXPECT_EQ(memory.Get(Threshold_Code), ecu.at(Threshold_Code)) << Kinds(Sent_Since(from));
    f.close();
}

// With every edit sent at once, a page's threshold still in its quiet time
// when the sweep starts is on its way to the ECU: it is what comes back.
TEST_P(RPM_Windows_ECU, The_Sweep_Gives_Back_A_Page_Edit_On_Its_Way_To_The_ECU)
{
    Connected_Edits_Wait(true);
    const auto ecu = memory.Pairs();
    for (int i = 0; i < 5; ++i)
        View_CFG->UpDown_CFG_RPM_Sensitiv->Step(Up_Down_Button::Up);
    ASSERT_TRUE(Transmit_Now_Waiting());
    const int edit = Configuration.RPM_Sensitiv;
    const Pair edited = *Encoded(Threshold_Code);
    ASSERT_NE(edited, ecu.at(Threshold_Code));
    TForm_RPM& f = Open_RPM_Window();
    std::size_t from = 0;
    Sweep_Three_Thresholds_Then_Stop(f, from);
    EXPECT_EQ(memory.Get(Threshold_Code), edited) << Kinds(Sent_Since(from));
    EXPECT_EQ(Configuration.RPM_Sensitiv, edit);
    f.close();
}

TEST_P(RPM_Windows_ECU, The_Prescaler_Search_Finds_The_Source_And_Leaves_It_With_The_Nominal_Threshold)
{
    Engine(Source_Two_At_2_50_V);
    Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    ASSERT_TRUE(RPM_Sensitiv_On);
    for (QWidget* w = View_CFG->Button_CFG_RPM_Scaler; w; w = w->parentWidget())
        w->setEnabled(true);
    View_CFG->Button_CFG_RPM_Scaler->click();
    TForm_RPM_Scaler& s = *Form_RPM_Scaler;
    ASSERT_TRUE(s.isVisible());
    EXPECT_FALSE(Frame_Host_Get().Main_Window_Enabled());
    EXPECT_TRUE(s.Search.With_Threshold());

    const std::size_t from = fake.Received_Count();
    s.Button_RPM_StartStop->click();
    ASSERT_TRUE(RPM_Scaler_Running);
    EXPECT_TRUE(Run_Until([] { return !RPM_Scaler_Running; }));
    EXPECT_TRUE(s.Search.Good());
    EXPECT_EQ(Configuration.RPM_Source, "1:2");
    EXPECT_EQ(Configuration.RPM_Sensitiv, 250);
    EXPECT_TRUE(Run_Until([&] { return !Transmit_Busy && Pending_Command == 0 && Polls_Since(from) >= 2; }));
    EXPECT_EQ(memory.Get('E'), Encoded('E'));
    EXPECT_NEAR(Fake_Threshold(*memory.Get(Threshold_Code)), 250, 3);
    const std::string kinds = Kinds(Sent_Since(from));
    EXPECT_EQ(kinds.substr(0, 2), "MT") << kinds;
    EXPECT_EQ(s.Label_RPM_Comments->text(),
              "Installation of a threshold of sensitivity and prescaler is successfully completed.");
    EXPECT_EQ(s.Panel_RPM_RPM->Colour(), QColor(0, 255, 0));
    EXPECT_FALSE(s.Button_RPM_StartStop->Down());

    s.close();
    EXPECT_TRUE(Frame_Host_Get().Main_Window_Enabled());
}

// While the page's edits wait for Transmit, the source the search or the RPM
// window writes at once goes with the ECU's own gas-to-petrol time (the same
// frame, 'E'); the page's edit of the time stays for its Transmit.
TEST_P(RPM_Windows_ECU, A_Source_Found_Or_Chosen_Carries_The_ECUs_Own_Gas_To_Petrol_Time)
{
    Engine(Source_Two_At_2_50_V);
    Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    Settings->Transmit_Now = false;
    const int ecu_time = Configuration.GP_Time;
    View_CFG->UpDown_CFG_GP_Time->Step(Up_Down_Button::Up);
    const int edited = Configuration.GP_Time;
    ASSERT_NE(edited, ecu_time);

    TForm_RPM_Scaler& s = Open_Scaler();
    const std::size_t from = fake.Received_Count();
    s.Button_RPM_StartStop->click();
    EXPECT_TRUE(Run_Until([] { return !RPM_Scaler_Running; }));
    ASSERT_EQ(Configuration.RPM_Source, "1:2");
    EXPECT_TRUE(Run_Until([&] { return !Transmit_Busy && Pending_Command == 0 && Polls_Since(from) >= 2; }));
    Configuration.GP_Time = ecu_time;
    const std::optional<Pair> ecu_own = Encoded('E');
    Configuration.GP_Time = edited;
    EXPECT_EQ(memory.Get('E'), ecu_own) << "the new source with the ECU's own time";
    EXPECT_EQ(View_CFG->UpDown_CFG_GP_Time->Position(), edited) << "the edit stays shown";
    s.close();

    // The same for a source chosen in the RPM window.
    TForm_RPM& f = Open_RPM_Window();
    const int other = f.ComboBox_RPM_Source->findText(QStringLiteral("1:3"));
    ASSERT_GT(other, 0);
    f.ComboBox_RPM_Source->setCurrentIndex(other);
    emit f.ComboBox_RPM_Source->activated(other);
    ASSERT_EQ(Configuration.RPM_Source, "1:3");
    const std::size_t chosen = fake.Received_Count();
    EXPECT_TRUE(Run_Until([&] { return !Parameter_Write_Waits() && Polls_Since(chosen) >= 2; }));
    Configuration.GP_Time = ecu_time;
    const std::optional<Pair> chosen_own = Encoded('E');
    Configuration.GP_Time = edited;
    EXPECT_EQ(memory.Get('E'), chosen_own) << "the chosen source with the ECU's own time";
    // Chosen again, as the ECU now holds it: written again, still with its own time.
    const std::size_t again_from = fake.Received_Count();
    emit f.ComboBox_RPM_Source->activated(other);
    ASSERT_TRUE(Transmit_Now_Waiting()) << "written again";
    EXPECT_TRUE(Run_Until([&] { return !Parameter_Write_Waits() && Polls_Since(again_from) >= 2; }));
    EXPECT_EQ(memory.Get('E'), chosen_own) << "the same source with the ECU's own time";
    f.close();
    EXPECT_EQ(Configuration.GP_Time, edited);

    const std::size_t again = fake.Received_Count();
    View_CFG->Button_CFG_Transmitt->click();
    ASSERT_TRUE(Wait_Until([&] { return Pending_Command == 0 && !Transmit_Busy && Polls_Since(again) >= 2; }, 15000));
    EXPECT_EQ(memory.Get('E'), Encoded('E')) << "Transmit sends the edit";
}

// A source chosen again before the first choice's write went, at each moment
// of that write: both writes carry the ECU's own gas-to-petrol time, never
// the page's edit of it that waits for Transmit.
TEST_P(RPM_Windows_ECU, A_Source_Chosen_Twice_Carries_The_ECUs_Own_Gas_To_Petrol_Time_Both_Times)
{
    Engine(Source_Two_At_2_50_V);
    Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    Settings->Transmit_Now = false;
    const int ecu_time = Configuration_Held().GP_Time;
    View_CFG->UpDown_CFG_GP_Time->Step(Up_Down_Button::Up);
    const int edited = Configuration.GP_Time;
    ASSERT_NE(edited, ecu_time);
    TForm_RPM& f = Open_RPM_Window();
    struct Moment {
        const char* name;
        const char* source;
        std::function<bool()> reached;
    };
    const Moment moments[] = {
        {"in its quiet time", "1:3", [] { return true; }},
        {"queued", "1:4", [] { return !Transmit_Now_Waiting(); }},
        {"in its transfer", "1:3", [] { return Script_Transfer_Open(); }},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        const int index = f.ComboBox_RPM_Source->findText(QString::fromLatin1(m.source));
        ASSERT_GT(index, 0);
        f.ComboBox_RPM_Source->setCurrentIndex(index);
        const std::size_t from = fake.Received_Count();
        emit f.ComboBox_RPM_Source->activated(index);
        ASSERT_TRUE(Run_Until(m.reached));
        emit f.ComboBox_RPM_Source->activated(index);
        ASSERT_TRUE(Run_Until([&] { return !Parameter_Write_Waits() && Polls_Since(from) >= 2; }));
        Configuration.GP_Time = ecu_time;
        const std::optional<Pair> own = Encoded('E');
        Configuration.GP_Time = edited;
        EXPECT_EQ(memory.Get('E'), own);
        EXPECT_EQ(Configuration.GP_Time, edited) << "the edit stays, unsent";
    }
    f.close();
}

// The measuring bit (bit 7 of the threshold's high byte) is set while
// thresholds are tried, and the last threshold of every end goes without
// it: the ECU is never left "measuring".
TEST_P(RPM_Windows_ECU, Every_Sweep_Ends_With_The_Measuring_Bit_Clear)
{
    Few_Answers_Per_Wait();
    Engine(Three_Levels);
    Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    Held_After_Read([](Configuration_Class& c) { c.RPM_Sensitiv = 400; });
    TForm_RPM& f = Open_RPM_Window();
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "to its end");
        const std::size_t from = fake.Received_Count();
        f.Button_RPM_StartStop->click();
        ASSERT_TRUE(RPM_Form_Running);
        if (stopped) {
            ASSERT_TRUE(Run_Until([&] { return Thresholds_Since(from) >= 5; }));
            f.Button_RPM_StartStop->click();
        }
        ASSERT_TRUE(Run_Until([] { return !RPM_Form_Running; }));
        ASSERT_TRUE(Run_Until([&] { return !Transmit_Now_Waiting() && Pending_Command == 0 && Polls_Since(from) >= 2; }));
        std::vector<Sent_Frame> thresholds;
        for (const Sent_Frame& x : Sent_Since(from))
            if (x.what == 'T')
                thresholds.push_back(x);
        ASSERT_GE(thresholds.size(), 3u);
        EXPECT_TRUE(thresholds[1].pair.B2 & 0x80) << "measuring while the thresholds are stepped";
        EXPECT_FALSE(thresholds.back().pair.B2 & 0x80) << "the restore's threshold";
        EXPECT_NEAR(Fake_Threshold(thresholds.back().pair), 400, 3);
        EXPECT_FALSE(memory.Get(Threshold_Code)->B2 & 0x80);
    }
}

TEST_P(RPM_Windows_ECU, Every_Search_Ends_With_The_Measuring_Bit_Clear)
{
    // 800 rpm with source 1:2 at any threshold: found at once.
    Engine([](int source, int) { return source == 2 ? 800 : 300; });
    Start_Connected();
    ASSERT_TRUE(RPM_Sensitiv_On);
    TForm_RPM_Scaler& s = Open_Scaler();
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "found");
        const std::size_t from = fake.Received_Count();
        s.Button_RPM_StartStop->click();
        ASSERT_TRUE(RPM_Scaler_Running);
        if (stopped) {
            ASSERT_TRUE(Run_Until([&] { return Thresholds_Since(from) >= 1; }));
            s.Button_RPM_StartStop->click();
        }
        ASSERT_TRUE(Run_Until([] { return !RPM_Scaler_Running; }));
        EXPECT_EQ(s.Search.Good(), !stopped);
        ASSERT_TRUE(Run_Until([&] { return !Transmit_Now_Waiting() && Pending_Command == 0 && Polls_Since(from) >= 2; }));
        std::vector<Sent_Frame> thresholds;
        for (const Sent_Frame& x : Sent_Since(from))
            if (x.what == 'T')
                thresholds.push_back(x);
        ASSERT_GE(thresholds.size(), 2u);
        EXPECT_TRUE(thresholds.front().pair.B2 & 0x80) << "measuring while settings are tried";
        EXPECT_FALSE(thresholds.back().pair.B2 & 0x80) << "the last threshold of the search";
        EXPECT_FALSE(memory.Get(Threshold_Code)->B2 & 0x80);
    }
    s.close();
}

// Sensitivity and filter edited in the window wait for its Transmit: closed
// without it, the record and the page show the ECU's values again, and the
// page's Transmit gives the ECU back its own.
TEST_P(RPM_Windows_ECU, Sensitivity_And_Filter_Closed_Unsent_Never_Reach_The_ECU)
{
    Neutral_Host_Window& w = Start(Window_Test_Timing());
    Seed();
    {
        const Configuration_Class before = Configuration;
        Configuration.RPM_Sensitiv = 123;  // 1.23 V
        Configuration.RPM_Filter = 37;     // 3.7 ms
        Configuration.RPM_AutoFilter = false;
        for (const std::uint8_t code : {Threshold_Code, std::uint8_t(0x81), Auto_Filter_Code})
            memory.Set(code, *Encoded(code));
        Configuration = before;
    }
    w.Start_Up();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    ASSERT_TRUE(Wait_Until([&] { return !Read_All_Data && Polls_Since(0) >= 2; }, 10000));
    ASSERT_NEAR(Configuration.RPM_Sensitiv, 123, 2);
    ASSERT_EQ(Configuration.RPM_Filter, 37);
    const int sensitiv = Configuration.RPM_Sensitiv;
    const auto ecu = memory.Pairs();

    TForm_RPM& f = Open_RPM_Window();
    f.UpDown_RPM_Sensitiv->Step(Up_Down_Button::Up);
    f.UpDown_RPM_Filter->Step(Up_Down_Button::Up);
    ASSERT_NE(Configuration.RPM_Sensitiv, sensitiv);
    ASSERT_NE(Configuration.RPM_Filter, 37);
    EXPECT_EQ(View_CFG->UpDown_CFG_RPM_Sensitiv->Position(), Configuration.RPM_Sensitiv);
    f.close();
    EXPECT_EQ(Configuration.RPM_Sensitiv, sensitiv);
    EXPECT_EQ(Configuration.RPM_Filter, 37);
    EXPECT_EQ(View_CFG->UpDown_CFG_RPM_Sensitiv->Position(), sensitiv) << "the page shows the ECU's value";

    const std::size_t from = fake.Received_Count();
    View_CFG->Button_CFG_Transmitt->click();
    ASSERT_TRUE(Wait_Until([&] { return Pending_Command == 0 && !Transmit_Busy && Polls_Since(from) >= 2; }, 15000));
    ASSERT_FALSE(Sent_Since(from).empty()) << "the write took place";
    EXPECT_EQ(memory.Get(Threshold_Code), ecu.at(Threshold_Code));
    EXPECT_EQ(memory.Get(0x81), ecu.at(0x81));

    // Sent with the window's own Transmit, they stay.
    Open_RPM_Window();
    f.UpDown_RPM_Sensitiv->Step(Up_Down_Button::Up);
    const int sent = Configuration.RPM_Sensitiv;
    const std::size_t again = fake.Received_Count();
    f.Button_RPM_Transmitt->click();
    ASSERT_TRUE(Wait_Until([&] { return Pending_Command == 0 && !Transmit_Busy && Polls_Since(again) >= 2; }, 15000));
    f.close();
    EXPECT_EQ(Configuration.RPM_Sensitiv, sent);
    EXPECT_NE(memory.Get(Threshold_Code), ecu.at(Threshold_Code));
}

INSTANTIATE_TEST_SUITE_P(Script, RPM_Windows_ECU,
                         ::testing::Values(Family{test_support::Class_Script, "4.50"}),
                         [](const auto&) { return "Script"; });

}  // namespace

namespace {

using namespace test_support;

// The prescaler window closed in the middle of a search, in either family:
// closing is Stop, so the factory source "1:3" (and, where the firmware has
// one, the factory threshold 2.50 V) reach the ECU before the window goes.
class RPM_Scaler_Close : public RPM_Windows_ECU {};

TEST_P(RPM_Scaler_Close, Closing_Mid_Search_Sets_The_Factory_Values)
{
    // No source reads an idle speed: the search would try them all.
    Engine([](int, int) { return 300; });
    Neutral_Host_Window& w = Start(Window_Test_Timing());
    Configuration.RPM_Source = QStringLiteral("1:5");
    Configuration.RPM_Sensitiv = 341;  // 3.41 V: not the factory 2.50 V
    Seed();
    w.Start_Up();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    ASSERT_TRUE(Wait_Until([&] { return !Read_All_Data && Polls_Since(0) >= 2; }, 10000));
    ASSERT_EQ(Configuration.RPM_Source, QStringLiteral("1:5"));
    const std::optional<Pair> source_at_start = memory.Get('E');
    ASSERT_TRUE(source_at_start);

    TForm_RPM_Scaler& s = Open_Scaler();
    const bool with_threshold = s.Search.With_Threshold();
    s.Button_RPM_StartStop->click();
    ASSERT_TRUE(RPM_Scaler_Running);
    // A source other than Start's is in the ECU.
    ASSERT_TRUE(Run_Until([&] { return memory.Get('E') != source_at_start; }));
    s.close();
    EXPECT_TRUE(s.isVisible()) << "the window waits for the restore";
    EXPECT_FALSE(s.Button_RPM_StartStop->isEnabled());
    ASSERT_TRUE(Run_Until([&] { return !s.isVisible(); }));
    EXPECT_FALSE(RPM_Scaler_Running);
    EXPECT_TRUE(Frame_Host_Get().Main_Window_Enabled());
    ASSERT_TRUE(Run_Until([&] { return !Transmit_Now_Waiting() && Pending_Command == 0 && !Transmit_Busy; }));
    EXPECT_EQ(Configuration.RPM_Source, QStringLiteral("1:3"));
    ASSERT_TRUE(Run_Until([&] { return memory.Get('E') == Encoded('E'); }, 5000));
    if (with_threshold) {
        EXPECT_EQ(Configuration.RPM_Sensitiv, 250);
        ASSERT_TRUE(Run_Until([&] { return memory.Get(Threshold_Code) == Encoded(Threshold_Code); }, 5000));
        EXPECT_NEAR(Fake_Threshold(*memory.Get(Threshold_Code)), 250, 3);
        EXPECT_FALSE(memory.Get(Threshold_Code)->B2 & 0x80);
        EXPECT_EQ(s.Label_RPM_Comments->text(), QStringLiteral("Installation of a threshold of sensitivity and "
                                                               "prescaler is interrupted. Factory parameters are restored."));
    } else {
        EXPECT_EQ(s.Label_RPM_Comments->text(),
                  QStringLiteral("Installation of prescaler is interrupted. Factory parameters are restored."));
    }
}

INSTANTIATE_TEST_SUITE_P(Both, RPM_Scaler_Close,
                         ::testing::Values(Family{test_support::Class_Chain, "2.20"},
                                           Family{test_support::Class_Script, "4.50"}),
                         [](const auto& info) { return info.param.cls == test_support::Class_Chain ? "Chain" : "Script"; });

}  // namespace
