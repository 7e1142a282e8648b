// Whole automatic-calibration and adjustment runs on the real main window,
// through the real link, against the fake engine behind the fake ECU of either
// family: what the ECU is sent (mode frames in order, every curve in range),
// how each kind of end leaves the car (on petrol, with what Start found), and
// the factors the adjustment finds. Waits are counted in answers: with a
// delay compensation of 999 ms every wait is the 3 answers at the least.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QLabel>
#include <QTabWidget>

#include <mutex>
#include <sstream>

#include "config/acb_script.h"
#include "config/acb_state.h"
#include "config/calibration_curve.h"
#include "config/config_file.h"
#include "frame/settings.h"
#include "link/live_data.h"
#include "link/live_status.h"
#include "platform/views/vcl_controls.h"
#include "support/fake_engine_model.h"
#include "support/top_level.h"
#include "workshop_ecu_fixture.h"

namespace workshop_test {
namespace {

using test_support::Curve_Fault;
using test_support::Curve_Points;
using test_support::Curve_Write;
using test_support::Fake_Engine_Model;
using test_support::Mode_Frame;
using test_support::Mode_Kind;

constexpr int Base_Petrol = 3000;
constexpr int Run_Ms = 60000;
constexpr int Fast_Calibration = 2;  // item of ComboBox_ACB_Script
constexpr int Last_Compare_Range = 50;  // "Fast calibration", step 4 of four cylinders

const QString Completed = QStringLiteral("Autocalibration successfully completed.");
const QString Failed_Increase_Jet =
    QStringLiteral("Autocalibration failed. Increase jet diameter and repeat autocalibration.");

// The engine needs gas on a line through 1500 µs at no petrol and gas_at_base at 3000 µs.
Curve_Points Ideal_Line(double gas_at_base)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> points;
    for (int p = 0; p <= 25000; p += 2500)
        points.emplace_back(p, static_cast<std::int32_t>(1500 + (gas_at_base - 1500) * p / Base_Petrol));
    return test_support::Make_Curve(points);
}

std::vector<int> Influences()
{
    const Configuration_Class& c = Configuration;
    return {c.Inf_Diff_Press,    c.Inf_Coll_Press,    c.Inf_Coll_Press_Big, c.Inf_Temp_Gas,
            c.Inf_Lambda,        c.Infl_CollPress_S0, c.Infl_CollPress_S1,  c.Infl_CollPress_S2,
            c.Infl_CollPress_S3, c.Infl_CollPress_B0, c.Infl_CollPress_B1,  c.Infl_CollPress_B2,
            c.Infl_CollPress_B3, c.Infl_DiffPress_S,  c.Infl_DiffPress_B,   c.Infl_TempGas_S,
            c.Infl_TempGas_B,    c.Infl_Lambda};
}

// Mode frames as letters, repeats of one kind counted once: P petrol (the
// calibration flag left out), G and the cylinders for a forcing frame.
std::vector<std::string> Mode_Trace(const std::vector<Mode_Frame>& frames)
{
    std::vector<std::string> trace;
    for (const Mode_Frame& m : frames) {
        std::string t = "?";
        if (m.kind == Mode_Kind::Petrol) {
            t = "P";
        } else if (m.kind == Mode_Kind::Gas_Forcing) {
            t = "G";
            for (int k = 0; k < 8; ++k)
                if (m.cylinders & (1u << k))
                    t += static_cast<char>('1' + k);
        } else if (m.kind == Mode_Kind::Automatic) {
            t = "A";
        }
        if (trace.empty() || trace.back() != t)
            trace.push_back(t);
    }
    return trace;
}

std::string Joined(const std::vector<std::string>& parts)
{
    std::ostringstream out;
    for (const auto& p : parts)
        out << p << ' ';
    return out.str();
}

enum class End { Stop, Engine_Off, Cable };

using test_support::Visible_Top_Level;

class ACB_Run : public Workshop_ECU_Test {
protected:
    void SetUp() override
    {
        Workshop_ECU_Test::SetUp();
        ACB_State_Reset();
        Write_File(QStringLiteral("ZelmarGAS.ini"), "Port_Name          " + Port_Path().toUtf8()
                                                        + " {}\r\nReply_Delay        5 {}\r\n"
                                                          "Delay_Compensation 999 {}\r\n"
                                                          "ACB_Animate        False {}\r\n");
        test_support::Engine_Model_Setup setup;
        setup.petrol_us = Base_Petrol;
        setup.ideal = Ideal_Line(5000);
        setup.last_point = Cls() == Class_Chain ? 5 : 8;
        setup.sensors.temperature_table.resize(Temperature_Table_Entries);
        for (int i = 0; i < Temperature_Table_Entries; ++i)
            setup.sensors.temperature_table[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(1500 - 10 * i);
        model.emplace(fake, memory, Identity_Of(GetParam()), setup);
        model->On_Curve_Write([this](const Curve_Write& w) {
            const std::string fault = Curve_Fault(w.curve);
            if (fault.empty())
                return;
            std::lock_guard lock(faults_mutex);
            faults.push_back(fault);
        });
    }

    void TearDown() override
    {
        {
            std::lock_guard lock(faults_mutex);
            EXPECT_TRUE(faults.empty()) << "a curve out of range was sent: " << faults.front();
        }
        model->On_Curve_Write(nullptr);
        Workshop_ECU_Test::TearDown();
        ACB_State_Reset();
    }

    // The window on four cylinders with influences of its own, connected, the
    // engine idling, "Fast calibration" chosen.
    TForm_ZelmarGAS& Connect(const Link_Timing& timing = Test_Timing())
    {
        TForm_ZelmarGAS& w = Start(timing);
        Configuration_Set_Inject_Num(4);
        Configuration.Inf_Diff_Press = 30;
        Configuration.Inf_Coll_Press = 20;
        Configuration.Inf_Temp_Gas = 10;
        Configuration.Infl_DiffPress_S = 5;
        Configuration.Infl_TempGas_B = 7;
        Seed();
        w.Start_Up();
        EXPECT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
        EXPECT_TRUE(Wait_Until([&] { return !Read_All_Data && Polls_Since(0) >= 2; }, 10000));
        // The window shows zeros until the first live answer: a Start before it
        // finds no pulses and fails, as it should, so wait for the idling engine.
        EXPECT_TRUE(Wait_Until([] { return Engine_Running && Petrol_Time_Avg > 0; }, 5000));
        EXPECT_EQ(Configuration.Inject_Num, 4);
        QComboBox* scripts = w.ACB.ComboBox_ACB_Script;
        scripts->setCurrentIndex(Fast_Calibration);
        emit scripts->activated(Fast_Calibration);
        EXPECT_EQ(Settings->ACB_Script, QStringLiteral("1+2+3+4"));
        EXPECT_TRUE(Wait_Until([&] { return w.ACB.Button_ACB_StartStop->isEnabled(); }, 5000));
        return w;
    }

    // What Start found and every end must leave in the ECU and the record.
    struct Before_Start {
        Curve_Points curve;
        std::vector<int> influences;
    };
    Before_Start Found() const { return {model->ECU_Curve(), Influences()}; }

    void Press_Start_Stop(TForm_ZelmarGAS& w) { w.ACB.Button_ACB_StartStop->click(); }

    bool Released() const { return Wait_Until([] { return ACB_Running == 0; }, Run_Ms); }

    bool In_Gas_Phase() const { return Wait_Until([&] { return model->Forced() != 0; }, Run_Ms); }

    // What the page shows, for a run that did not come.
    static std::string Page_State(TForm_ZelmarGAS& w)
    {
        std::ostringstream out;
        out << "running " << int(ACB_Running) << ", Start " << (w.ACB.Button_ACB_StartStop->Down() ? "down" : "up")
            << (w.ACB.Button_ACB_StartStop->isEnabled() ? "" : " disabled") << ", prompt \""
            << w.ACB.Label_ACB_Prompt->text().toStdString() << "\"";
        return out.str();
    }

    // The last mode frame the ECU answered is petrol mode without the
    // calibration flag, and it stays the last while the link polls on; no
    // forcing frame ever left out its cylinders.
    void Expect_Ends_On_Petrol()
    {
        const std::size_t from = fake.Received_Count();
        EXPECT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 5; }, 5000));
        const auto modes = model->Mode_Frames();
        ASSERT_FALSE(modes.empty());
        EXPECT_EQ(modes.back().kind, Mode_Kind::Petrol) << Joined(Mode_Trace(modes));
        EXPECT_FALSE(modes.back().calibration_flag);
        EXPECT_EQ(model->Forced(), 0u);
        for (const Mode_Frame& m : modes)
            if (m.kind == Mode_Kind::Gas_Forcing) {
                EXPECT_NE(m.cylinders, 0u) << "a forcing frame without a cylinder puts the whole engine on gas";
            }
    }

    void Expect_Restored(const Before_Start& before)
    {
        EXPECT_EQ(model->ECU_Curve(), before.curve);
        EXPECT_EQ(Influences(), before.influences);
        Expect_ECU_Holds_The_Configuration();
    }

    // A run that ends in a gas phase in this way.
    void End_In_A_Gas_Phase(End end);

    std::optional<Fake_Engine_Model> model;
    std::mutex faults_mutex;
    std::vector<std::string> faults;
};

// Each step: petrol phase, then the steps' groups accumulated on gas; the
// curve is corrected until the engine's petrol time on gas matches.
TEST_P(ACB_Run, A_Converging_Run_Forces_Each_Group_In_Turn_And_Meets_The_Engine)
{
    TForm_ZelmarGAS& w = Connect();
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
    TForm_ZelmarGAS& w = Connect();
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
    TForm_ZelmarGAS& w = Connect();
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

// Stop, the engine stopping and a pulled cable, each in a gas phase.

void ACB_Run::End_In_A_Gas_Phase(End end)
{
    TForm_ZelmarGAS& w = Connect();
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

// From Stop until the release Start is refused; the stop program runs on alone.
TEST_P(ACB_Run, Start_During_The_Stop_Program_Does_Nothing)
{
    TForm_ZelmarGAS& w = Connect();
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
    TForm_ZelmarGAS& w = Connect();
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
    Link_Timing timing = Test_Timing();
    timing.Close_Run_Wait = 1500;
    TForm_ZelmarGAS& w = Connect(timing);
    Show(w);
    Press_Start_Stop(w);
    ASSERT_TRUE(In_Gas_Phase());
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 10000));
    w.close();
    EXPECT_FALSE(w.Is_Shut_Down());
    EXPECT_TRUE(ACB_Running) << "the run waits for the ECU";
    EXPECT_TRUE(Wait_Until([&] { return w.Is_Shut_Down(); }, 10000));
}

// The adjustment measures each cylinder alone on gas; the fake's injectors
// differ by their ratios, and the factors found make up for them.
TEST_P(ACB_Run, Adjustment_Finds_Each_Cylinders_Factor_And_Again_The_Same)
{
    model->Change([](test_support::Engine_Model_Setup& s) { s.injector_ratio = {1.02, 0.98, 1.00, 1.05, 1, 1, 1, 1}; });
    TForm_ZelmarGAS& w = Connect();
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

INSTANTIATE_TEST_SUITE_P(Both, ACB_Run,
                         ::testing::Values(Family{Class_Chain, "2.20"}, Family{Class_Script, "2.58"}),
                         [](const auto& info) { return info.param.cls == Class_Chain ? "Chain" : "Script"; });

}  // namespace
}  // namespace workshop_test
