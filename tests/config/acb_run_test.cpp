// Whole automatic-calibration and adjustment runs on a window of the shared
// pages, through the real link, against the fake engine behind the fake ECU of
// either family: what the ECU is sent (mode frames in order, every curve in
// range), how each kind of end leaves the car (on petrol, with what Start
// found), and the factors the adjustment finds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <array>

#include "config/acb_script.h"
#include "config/acb_state.h"
#include "config/config_file.h"
#include "config/views/dtb_window.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "frame/user_message.h"
#include "link/link_driver.h"
#include "link/param_encoders.h"
#include "link/param_neighbours.h"
#include "platform/views/vcl_controls.h"
#include "record/calibration_curve.h"
#include "support/acb_run_fixture.h"
#include "support/message_capture.h"
#include "support/neutral_ecu_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/top_level.h"

namespace acb_run_test {
namespace {

using namespace test_support::acb_run;
using test_support::Class_Chain;
using test_support::Class_Script;
using test_support::Curve_Points;
using test_support::Curve_Write;
using test_support::Family;
using test_support::Mode_Frame;
using test_support::Mode_Kind;
using test_support::Neutral_Host_Window;
using test_support::Visible_Top_Level;
using test_support::Wait_Until;
using test_support::Window_Test_Timing;

constexpr int Last_Compare_Range = 50;  // "Fast calibration", step 4 of four cylinders

const QString Completed = QStringLiteral("Autocalibration successfully completed.");
const QString Failed_Increase_Jet =
    QStringLiteral("Autocalibration failed. Increase jet diameter and repeat autocalibration.");

enum class End { Stop, Engine_Off, Cable };

class ACB_Run : public ACB_Run_Fixture<test_support::Neutral_ECU_Test, Neutral_Host_Window> {
protected:
    // A run that ends in a gas phase in this way.
    void End_In_A_Gas_Phase(End end);
    // Stopped, and the cable pulled while the stop program writes piece back.
    void Pull_Cable_While_Putting_Back(std::uint8_t piece);

    // The ECU (and the window's record, which the chain family's seed takes
    // them from) holds factors an installer tuned.
    void Seed_Tuned_Factors();
};

// Each step: petrol phase, then the steps' groups accumulated on gas; the
// curve is corrected until the engine's petrol time on gas matches.
TEST_P(ACB_Run, A_Converging_Run_Forces_Each_Group_In_Turn_And_Meets_The_Engine)
{
    Neutral_Host_Window& w = Connect();
    Press_Start_Stop(w);
    ASSERT_TRUE(ACB_Running);
    ASSERT_TRUE(Released());
    Expect_Ends_On_Petrol();

    const std::vector<std::string> expected{"P", "G1", "P", "G12", "P", "G123", "P", "G1234", "P"};
    EXPECT_EQ(Mode_Trace(model->Mode_Frames()), expected) << Joined(Mode_Trace(model->Mode_Frames()));
    EXPECT_EQ(w.ACB.Label_ACB_Prompt->text(), Completed);

    // The curve of the last comparison is the one before the idle point's write.
    const auto writes = model->Curve_Writes();
    ASSERT_GE(writes.size(), 3u);
    const Curve_Points compared = writes[writes.size() - 2].curve;
    EXPECT_NEAR(model->Petrol_On_Gas(model->All_Cylinders(), compared), Base_Petrol, Last_Compare_Range + 3);
    EXPECT_FALSE(w.ACB.Button_ACB_StartStop->Down());
}

// The engine needs more gas than the axis holds: the run shifts the curve up
// to its limit and ends failed, never sending a gas point above 32000.
TEST_P(ACB_Run, A_Run_Near_The_Top_Of_The_Axis_Fails_Without_Leaving_It)
{
    model->Change([](test_support::Engine_Model_Setup& s) { s.ideal = Ideal_Line(26000); });
    Neutral_Host_Window& w = Connect();
    Press_Start_Stop(w);
    ASSERT_TRUE(Released());
    Expect_Ends_On_Petrol();
    EXPECT_EQ(w.ACB.Label_ACB_Prompt->text(), Failed_Increase_Jet);
    std::int32_t top = 0;
    for (const Curve_Write& write : model->Curve_Writes())
        for (const std::int32_t g : write.curve.gas)
            top = std::max(top, g);
    EXPECT_GT(top, 20000) << "the run tried";
    EXPECT_LE(top, CLB_Gas_Range_Max);
}

// The question about the car's file at Start, answered No: the run still
// sends its curves at once and converges; the file stays as it was.
TEST_P(ACB_Run, A_Run_After_Keeping_The_Car_File_Still_Sends_Its_Curves)
{
    const QByteArray kept = "Car_Model          Lada {}\r\n";
    Write_File(QStringLiteral("Config/KEEP1.cfg"), kept);
    Neutral_Host_Window& w = Connect();
    Settings->CFG_File_Name = QStringLiteral("KEEP1.cfg");
    CFG_Unsaved = false;  // no save of its own asks first
    Car_Num_Set = true;
    Car_Num_Changed = true;
    Press_Start_Stop(w);
    QMessageBox* box = nullptr;
    ASSERT_TRUE(Wait_Until([&] { return (box = Visible_Top_Level<QMessageBox>(QStringLiteral("Overwrite_Question"))); }));
    box->button(QMessageBox::No)->click();
    QFileDialog* other = nullptr;
    ASSERT_TRUE(Wait_Until([&] { return (other = Visible_Top_Level<QFileDialog>(QStringLiteral("SaveDialog_Configuration"))); }));
    other->reject();
    ASSERT_TRUE(Wait_Until([] { return ACB_Running != 0; }));
    ASSERT_TRUE(Released());
    EXPECT_EQ(w.ACB.Label_ACB_Prompt->text(), Completed);
    EXPECT_GE(model->Curve_Writes().size(), 3u);
    // The save after the release asks again, and nothing is written meanwhile.
    ASSERT_TRUE(Wait_Until([&] { return (box = Visible_Top_Level<QMessageBox>(QStringLiteral("Overwrite_Question"))); }));
    EXPECT_TRUE(Car_Num_Changed);
    QFile file(Path(QStringLiteral("Config/KEEP1.cfg")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kept);
    box->button(QMessageBox::No)->click();  // no question stays open for the next window
    ASSERT_TRUE(Wait_Until([&] { return (other = Visible_Top_Level<QFileDialog>(QStringLiteral("SaveDialog_Configuration"))); }));
    other->reject();
    QApplication::processEvents();
    Car_Num_Set = false;
    Car_Num_Changed = false;
}

// The clients' list is a window of its own and stays usable while a run
// goes on: a car file loaded from it then would put the file's values into
// the record the run sends, and make it the file the run's results are saved
// into. The load is refused and the user told; the run ends with the ECU, the
// record and the chosen file as Start found them.
TEST_P(ACB_Run, A_Car_File_Loaded_From_The_Clients_List_During_A_Run_Is_Refused)
{
    Neutral_Host_Window& w = Connect();
    const Before_Start before = Found();
    const int temper = Configuration.PG_Temper;
    const auto ecu_temper = memory.Get('A');
    const QString chosen = Settings->CFG_File_Name;
    const QString car_model = Configuration.Car_Model;
    Write_File(QStringLiteral("Config/OTHER9.cfg"),
               "Car_Model          Lada {}\r\nPG_Temper          " + QByteArray::number(temper + 7) + " {}\r\n"
               "Inf_Diff_Press     44 {}\r\n");
    TForm_DTB clients;
    clients.show();
    const auto listed = [&] { return clients.ListView_DTB->findItems(QStringLiteral("OTHER9"), Qt::MatchExactly, 0); };
    ASSERT_TRUE(Wait_Until([&] { return !listed().isEmpty(); }));
    Press_Start_Stop(w);
    ASSERT_TRUE(In_Gas_Phase()) << Page_State(w);

    test_support::Message_Capture messages;
    clients.ListView_DTB->setCurrentItem(listed().front());
    clients.Button_DTB_Load->click();
    const std::size_t from = fake.Received_Count();
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 3; }, 10000));  // a queued load is served by now
    EXPECT_EQ(Configuration.PG_Temper, temper);
    EXPECT_EQ(Configuration.Car_Model, car_model);
    EXPECT_EQ(Settings->CFG_File_Name, chosen);
    EXPECT_EQ(messages.Texts.filter(QStringLiteral("load the car file when it has ended")).size(), 1)
        << messages.Messages.join(QLatin1Char('\n')).toStdString();

    Press_Start_Stop(w);
    ASSERT_TRUE(Released());
    Expect_Ends_On_Petrol();
    Expect_Restored(before);
    EXPECT_EQ(memory.Get('A'), ecu_temper);
    EXPECT_EQ(Settings->CFG_File_Name, chosen);
}

// Stop, the engine stopping and a pulled cable, each in a gas phase.

void ACB_Run::End_In_A_Gas_Phase(End end)
{
    Neutral_Host_Window& w = Connect();
    const Before_Start before = Found();
    Press_Start_Stop(w);
    ASSERT_TRUE(In_Gas_Phase()) << Page_State(w);
    switch (end) {
    case End::Stop:
        Press_Start_Stop(w);
        EXPECT_TRUE(ACB_Stopping);
        break;
    case End::Engine_Off:
        model->Stop_Engine();
        break;
    case End::Cable:
        fake.Pull_Cable();
        ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 10000));
        fake.Plug_Cable();
        ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 20000));
        break;
    }
    ASSERT_TRUE(Released());
    EXPECT_FALSE(w.ACB.Button_ACB_StartStop->Down());
    Expect_Ends_On_Petrol();
    Expect_Restored(before);
}

TEST_P(ACB_Run, Stop_In_A_Gas_Phase_Restores_What_Start_Found_On_Petrol)
{
    End_In_A_Gas_Phase(End::Stop);
}

TEST_P(ACB_Run, Engine_Off_In_A_Gas_Phase_Restores_What_Start_Found_On_Petrol)
{
    End_In_A_Gas_Phase(End::Engine_Off);
}

TEST_P(ACB_Run, Pulled_Cable_In_A_Gas_Phase_Restores_What_Start_Found_On_Petrol)
{
    End_In_A_Gas_Phase(End::Cable);
}

// The cable comes out while the stop program puts back a piece Start found:
// that write broke off, and the read after the cable is back brings what the
// ECU holds of the run into the record. The stop program still leaves the
// ECU and the record with what Start found, on petrol.
void ACB_Run::Pull_Cable_While_Putting_Back(std::uint8_t piece)
{
    Neutral_Host_Window& w = Connect();
    const Before_Start before = Found();
    Press_Start_Stop(w);
    ASSERT_TRUE(Run_Has_Changed_The_ECU(before)) << Page_State(w);
    Press_Start_Stop(w);
    ASSERT_TRUE(ACB_Stopping);
    ASSERT_TRUE(Wait_Until([&] { return Transmit_Busy && ACB_ECU_Restoring == piece; }, Run_Ms));
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 10000));
    fake.Plug_Cable();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 20000));
    ASSERT_TRUE(Released());
    Expect_Ends_On_Petrol();
    Expect_Restored(before);
    const auto last = static_cast<std::size_t>(CLB_Last_Point) + 1;
    EXPECT_EQ(std::vector<std::int32_t>(CLB_Gas_Point.begin(), CLB_Gas_Point.begin() + last), before.curve.gas);
    EXPECT_EQ(std::vector<std::int32_t>(CLB_Petrol_Point.begin(), CLB_Petrol_Point.begin() + last), before.curve.petrol);
}

TEST_P(ACB_Run, Pulled_Cable_While_The_Stop_Program_Puts_The_Curve_Back_Still_Restores)
{
    Pull_Cable_While_Putting_Back(ACB_ECU_Curve);
}

TEST_P(ACB_Run, Pulled_Cable_While_The_Stop_Program_Puts_The_Influences_Back_Still_Restores)
{
    Pull_Cable_While_Putting_Back(ACB_ECU_Influences);
}

// From Stop until the release Start is refused; the stop program runs on alone.
TEST_P(ACB_Run, Start_During_The_Stop_Program_Does_Nothing)
{
    Neutral_Host_Window& w = Connect();
    const Before_Start before = Found();
    Press_Start_Stop(w);
    ASSERT_TRUE(In_Gas_Phase());
    Press_Start_Stop(w);
    ASSERT_TRUE(ACB_Stopping);
    EXPECT_FALSE(w.ACB.Button_ACB_StartStop->isEnabled());
    Speed_Button* start = w.ACB.Button_ACB_StartStop;
    start->Set_Down(true);
    ACB_Start_Stop();  // the handler refuses in code too
    start->Set_Down(false);
    EXPECT_TRUE(ACB_Stopping);
    ASSERT_TRUE(Released());
    Expect_Ends_On_Petrol();
    Expect_Restored(before);
    EXPECT_EQ(Mode_Trace(model->Mode_Frames()).back(), "P");
}

// Closing the program mid-run runs Stop and closes once the page is released.
TEST_P(ACB_Run, Closing_Mid_Run_Ends_On_Petrol)
{
    Neutral_Host_Window& w = Connect();
    const Before_Start before = Found();
    Show(w);
    Press_Start_Stop(w);
    ASSERT_TRUE(In_Gas_Phase());
    w.close();
    EXPECT_FALSE(w.Is_Shut_Down());
    ASSERT_TRUE(Wait_Until([&] { return w.Is_Shut_Down(); }, 20000));
    EXPECT_EQ(ACB_Running, 0);
    const auto modes = model->Mode_Frames();
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back().kind, Mode_Kind::Petrol);
    EXPECT_FALSE(modes.back().calibration_flag);
    EXPECT_EQ(model->ECU_Curve(), before.curve);
}

// With the ECU lost the run cannot restore the car and release the page:
// the close waits for its bound, not for ever.
TEST_P(ACB_Run, Closing_Mid_Run_Without_The_ECU_Ends_At_Its_Bound)
{
    Link_Timing timing = Window_Test_Timing();
    timing.Close_Run_Wait = 1500;
    Neutral_Host_Window& w = Connect(timing);
    test_support::Scripted_Dialogs dialogs;  // the message at the bound
    Show(w);
    Press_Start_Stop(w);
    ASSERT_TRUE(In_Gas_Phase());
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 10000));
    w.close();
    EXPECT_FALSE(w.Is_Shut_Down());
    EXPECT_TRUE(ACB_Running) << "the run waits for the ECU";
    EXPECT_TRUE(Wait_Until([&] { return w.Is_Shut_Down(); }, 10000));
    EXPECT_EQ(dialogs.Questions.size(), 1u) << "the user is told what the ECU holds";
}

TEST_P(ACB_Run, A_Second_Close_Of_The_Window_Still_Restores_Before_Petrol)
{
    Second_Close_In_The_Stop_Program(Close_Way::Window);
}

TEST_P(ACB_Run, SIGTERM_As_A_Second_Close_Still_Restores_Before_Petrol)
{
    Second_Close_In_The_Stop_Program(Close_Way::Signal);
}

// Two signals, each taken by the program before the next: the second is one
// more close, not the end at once.
TEST_P(ACB_Run, Two_SIGTERMs_Restore_Before_Petrol)
{
    Neutral_Host_Window& w = Connect();
    const Before_Start before = Found();
    Show(w);
    const Exit_Signals_For handlers(w);
    ASSERT_TRUE(handlers.installed);
    Press_Start_Stop(w);
    ASSERT_TRUE(Run_Has_Changed_The_ECU(before));
    Close_By(w, Close_Way::Signal);
    ASSERT_TRUE(Wait_Until([] { return ACB_Stopping != 0; }, 2000));
    Close_By(w, Close_Way::Signal);
    EXPECT_TRUE(Wait_Until([&] { return w.Is_Shut_Down(); }, 20000));
    Expect_Start_Held_At_The_Last_Petrol_Frame(before);
}

// The first close found the stop program running already (the user pressed
// Stop): the program still waits for it, and the restore comes before petrol.
TEST_P(ACB_Run, A_Close_After_Stop_Waits_For_The_Restore)
{
    Neutral_Host_Window& w = Connect();
    const Before_Start before = Found();
    Show(w);
    Press_Start_Stop(w);
    ASSERT_TRUE(Run_Has_Changed_The_ECU(before));
    Press_Start_Stop(w);
    ASSERT_TRUE(ACB_Stopping);
    w.close();
    w.close();
    EXPECT_TRUE(Wait_Until([&] { return w.Is_Shut_Down(); }, 20000));
    Expect_Start_Held_At_The_Last_Petrol_Frame(before);
}

// With the ECU gone the run can put nothing back: at the close's bound the
// user is told what the ECU still holds of the run, and the program ends.
TEST_P(ACB_Run, A_Close_At_Its_Bound_Tells_What_The_ECU_Holds)
{
    Link_Timing timing = Window_Test_Timing();
    timing.Close_Run_Wait = 1500;
    Neutral_Host_Window& w = Connect(timing);
    test_support::Scripted_Dialogs dialogs;  // after the window's own
    const Before_Start before = Found();
    Show(w);
    Press_Start_Stop(w);
    ASSERT_TRUE(Run_Has_Changed_The_ECU(before));
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 10000));
    w.close();
    w.close();
    EXPECT_FALSE(w.Is_Shut_Down()) << "a second close does not skip the restore";
    EXPECT_TRUE(Wait_Until([&] { return w.Is_Shut_Down(); }, 10000));
    ASSERT_EQ(dialogs.Questions.size(), 1u);
    const QString told = dialogs.Questions.front().Text;
    EXPECT_TRUE(told.contains(QStringLiteral("a calibration curve of the run"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("influences cleared"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("NOT confirmed"))) << told.toStdString();
}

// A restore whose block the program could not pack (the temperature table
// is gone) never went out: it does not count as back in the ECU. When the ECU
// then stops answering and the close's bound runs out, the user is told the
// ECU still holds the run's values and that putting back was not written.
TEST_P(ACB_Run, A_Refused_Restore_Counts_As_Not_Written_At_The_Close)
{
    if (Cls() != Class_Script)
        GTEST_SKIP() << "block writes are the script family's";
    Link_Timing timing = Window_Test_Timing();
    timing.Close_Run_Wait = 5000;
    Neutral_Host_Window& w = Connect(timing);
    test_support::Scripted_Dialogs dialogs;
    const Before_Start before = Found();
    Show(w);
    Press_Start_Stop(w);
    ASSERT_TRUE(Run_Has_Changed_The_ECU(before));

    // At the refusal the ECU falls silent, so the run cannot end in time.
    const QString refusal = Param_Send_Refusal_Text(Param_Send::No_Temperature_Table);
    bool refused = false;
    User_Message_Sink previous;
    previous = Set_User_Message_Sink([&](const User_Message& m) {
        if (m.Key_Or_Text.contains(refusal) || Lang_Text(m.Key_Or_Text).contains(refusal)) {
            refused = true;
            fake.Set_Silent(true);
        }
        if (previous)
            previous(m);
    });
    struct Sink_Back {
        User_Message_Sink& sink;
        ~Sink_Back() { Set_User_Message_Sink(sink); }
    } sink_back{previous};
    ASSERT_TRUE(QFile::remove(Path(Program_File(".dat"))));
    w.close();
    ASSERT_TRUE(ACB_Stopping);
    w.close();
    EXPECT_TRUE(Wait_Until([&] { return w.Is_Shut_Down(); }, 20000));
    ASSERT_TRUE(refused) << "a restore's block was refused";
    ASSERT_EQ(dialogs.Questions.size(), 1u);
    const QString told = dialogs.Questions.front().Text;
    EXPECT_TRUE(told.contains(QStringLiteral("NOT written"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("the sensor influences found at Start")) &&
                 told.contains(QStringLiteral("the calibration curve found at Start")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Transmit"))) << told.toStdString();
}

// The adjustment measures each cylinder alone on gas; the fake's injectors
// differ by their ratios, and the factors found make up for them.
TEST_P(ACB_Run, Adjustment_Finds_Each_Cylinders_Factor_And_Again_The_Same)
{
    model->Change([](test_support::Engine_Model_Setup& s) { s.injector_ratio = {1.02, 0.98, 1.00, 1.05, 1, 1, 1, 1}; });
    Neutral_Host_Window& w = Connect();
    // The engine gets what it needs from the curve as it is.
    const Curve_Points as_is = model->ECU_Curve();
    model->Change([&](test_support::Engine_Model_Setup& s) { s.ideal = as_is; });
    Settings->ADJ_Pause = 1000;
    Settings->ADJ_Stabil_Time = 1000;
    w.ACB.PageControl_ACB->setCurrentIndex(1);

    // r = 4 / (3 + ratio); percent = trunc((1 - (1 - r) x 4 + 0.005) x 100); byte = trunc(percent x 1.28 + 0.5).
    const std::array<int, 4> percent{98, 102, 100, 95};
    const std::array<std::uint8_t, 4> bytes{125, 131, 128, 122};
    std::vector<std::pair<std::uint8_t, test_support::Fake_ECU_Memory::Pair>> first;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        model->Clear_Records();
        Press_Start_Stop(w);
        ASSERT_TRUE(ACB_Running);
        ASSERT_TRUE(Released());
        Expect_Ends_On_Petrol();
        Up_Down* const factors[] = {w.ACB.UpDown_ACB_Factor_1, w.ACB.UpDown_ACB_Factor_2, w.ACB.UpDown_ACB_Factor_3,
                                    w.ACB.UpDown_ACB_Factor_4};
        const auto ecu = model->ECU_Factors();
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(factors[k]->Position(), percent[k]) << "cylinder " << k + 1;
            EXPECT_EQ(ecu[k], bytes[k]) << "cylinder " << k + 1;
        }
        // Each run first sends 100 % and at its end the factors found.
        const auto writes = model->Factor_Writes();
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes.front().second, (test_support::Fake_ECU_Memory::Pair{128, 128}));
        if (run == 0)
            first = writes;
        else
            EXPECT_EQ(writes, first);
    }

    Settings->CFG_File_Name = QStringLiteral("ADJRUN.cfg");
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    QFile file(Settings->CFG_File_Path + QStringLiteral("/ADJRUN.cfg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    for (std::size_t k = 0; k < 4; ++k) {
        const QByteArray line = "ACB_Inject_Factor" + QByteArray::number(int(k) + 1) + " " + QByteArray::number(bytes[k]) + " {";
        EXPECT_TRUE(text.contains(line)) << line.constData();
    }
}

// Factors an installer tuned, as the ECU holds them: cylinder 2's byte 130
// shows as 102 %, which alone would give 131.
constexpr std::array<std::uint8_t, 6> Tuned_Factors{122, 130, 141, 124, 128, 128};
constexpr std::array<int, 4> Tuned_Percent{95, 102, 110, 97};

void ACB_Run::Seed_Tuned_Factors()
{
    Inject_Factor = Tuned_Factors;
    memory.Set('s', {Tuned_Factors[0], Tuned_Factors[1]});
    memory.Set('t', {Tuned_Factors[2], Tuned_Factors[3]});
    memory.Set('u', {Tuned_Factors[4], Tuned_Factors[5]});
}

// Stopped, the adjustment puts back the factors Start found (tuned by the
// installer, not 100 %), in the ECU and on the page, before petrol.
TEST_P(ACB_Run, A_Stopped_Adjustment_Restores_The_Factors_Start_Found)
{
    Neutral_Host_Window& w = Connect(Window_Test_Timing(), [this] { Seed_Tuned_Factors(); });
    ASSERT_EQ(model->ECU_Factors(), Tuned_Factors);
    Up_Down* const factors[] = {w.ACB.UpDown_ACB_Factor_1, w.ACB.UpDown_ACB_Factor_2, w.ACB.UpDown_ACB_Factor_3,
                                w.ACB.UpDown_ACB_Factor_4};
    for (std::size_t k = 0; k < 4; ++k)
        ASSERT_EQ(factors[k]->Position(), Tuned_Percent[k]) << "cylinder " << k + 1;
    Settings->ADJ_Pause = 1000;
    Settings->ADJ_Stabil_Time = 1000;
    w.ACB.PageControl_ACB->setCurrentIndex(1);
    Press_Start_Stop(w);
    ASSERT_TRUE(ACB_Running);
    // The run has cleared them in the ECU and measures a cylinder on gas.
    ASSERT_TRUE(Wait_Until([&] { return model->ECU_Factors()[0] == Inject_Factor_100 && model->Forced() != 0; },
                           Run_Ms));
    Press_Start_Stop(w);
    ASSERT_TRUE(ACB_Stopping);
    ASSERT_TRUE(Released());
    Expect_Ends_On_Petrol();
    EXPECT_EQ(model->ECU_Factors(), Tuned_Factors);
    EXPECT_EQ(Inject_Factor, Tuned_Factors);
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(factors[k]->Position(), Tuned_Percent[k]) << "cylinder " << k + 1;
    // Back before the petrol frame.
    const auto modes = model->Mode_Frames();
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back().held.at('s'), (Pair{Tuned_Factors[0], Tuned_Factors[1]}));
    EXPECT_EQ(modes.back().held.at('t'), (Pair{Tuned_Factors[2], Tuned_Factors[3]}));
    EXPECT_EQ(w.ACB.Label_ACB_Prompt->text(), QStringLiteral("Adjustment stopped."));
}

// A close during an adjustment stops it the same way, a second close too:
// the factors go back first.
TEST_P(ACB_Run, Closing_During_An_Adjustment_Restores_The_Factors_Before_Petrol)
{
    Neutral_Host_Window& w = Connect(Window_Test_Timing(), [this] { Seed_Tuned_Factors(); });
    Show(w);
    Settings->ADJ_Pause = 1000;
    Settings->ADJ_Stabil_Time = 1000;
    w.ACB.PageControl_ACB->setCurrentIndex(1);
    Press_Start_Stop(w);
    ASSERT_TRUE(Wait_Until([&] { return model->ECU_Factors()[0] == Inject_Factor_100 && model->Forced() != 0; },
                           Run_Ms));
    w.close();
    w.close();
    EXPECT_TRUE(Wait_Until([&] { return w.Is_Shut_Down(); }, 20000));
    const auto modes = model->Mode_Frames();
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back().kind, Mode_Kind::Petrol);
    EXPECT_EQ(modes.back().held.at('s'), (Pair{Tuned_Factors[0], Tuned_Factors[1]}));
    EXPECT_EQ(modes.back().held.at('t'), (Pair{Tuned_Factors[2], Tuned_Factors[3]}));
    EXPECT_EQ(model->ECU_Factors(), Tuned_Factors);
}

TEST_P(ACB_Run, A_Signal_In_A_Calibration_With_The_ECU_Answering_In_Turns_Sends_Petrol_First)
{
    Signal_With_The_ECU_Answering_In_Turns(false);
}

TEST_P(ACB_Run, A_Signal_In_An_Adjustment_With_The_ECU_Answering_In_Turns_Sends_Petrol_First)
{
    Signal_With_The_ECU_Answering_In_Turns(true, [this] { Seed_Tuned_Factors(); });
}

INSTANTIATE_TEST_SUITE_P(Both, ACB_Run,
                         ::testing::Values(Family{Class_Chain, "2.20"}, Family{Class_Script, "2.58"}),
                         [](const auto& info) { return info.param.cls == Class_Chain ? "Chain" : "Script"; });

}  // namespace
}  // namespace acb_run_test
