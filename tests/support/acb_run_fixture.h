#pragma once
// Whole automatic-calibration and adjustment runs on a window of the
// AutoCalibration page, through the real link, against the fake engine behind
// the fake ECU of either family. The fixture takes the window's fake-ECU
// fixture and the window (the plain window of shared pages, or a program's),
// which both have the page as ACB. Waits are counted in answers: with a delay
// compensation of 999 ms every wait is the 3 answers at the least.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <csignal>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "config/acb_state.h"
#include "config/configuration_defaults.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "frame/views/program_shut_down.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/live_status.h"
#include "link/param_neighbours.h"
#include "link/temperature_table.h"
#include "platform/exit_signals.h"
#include "platform/views/vcl_controls.h"
#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "support/ecu_families.h"
#include "support/ecu_turns.h"
#include "support/fake_engine_model.h"
#include "support/log_capture.h"
#include "support/qt_wait.h"

namespace test_support::acb_run {

inline constexpr int Base_Petrol = 3000;
inline constexpr int Run_Ms = 60000;
inline constexpr int Fast_Calibration = 2;  // item of ComboBox_ACB_Script

// The engine needs gas on a line through 1500 µs at no petrol and gas_at_base at 3000 µs.
inline Curve_Points Ideal_Line(double gas_at_base)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> points;
    for (int p = 0; p <= 25000; p += 2500)
        points.emplace_back(p, static_cast<std::int32_t>(1500 + (gas_at_base - 1500) * p / Base_Petrol));
    return Make_Curve(points);
}

inline std::vector<int> Influences()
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
inline std::vector<std::string> Mode_Trace(const std::vector<Mode_Frame>& frames)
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

inline std::string Joined(const std::vector<std::string>& parts)
{
    std::ostringstream out;
    for (const auto& p : parts)
        out << p << ' ';
    return out.str();
}

// The signal handlers for a test, removed whatever way it ends.
struct Exit_Signals_For {
    explicit Exit_Signals_For(QWidget& w) { installed = Exit_Signals_Install([&w] { w.close(); }); }
    ~Exit_Signals_For() { Exit_Signals_Remove(); }
    Exit_Signals_For(const Exit_Signals_For&) = delete;
    Exit_Signals_For& operator=(const Exit_Signals_For&) = delete;
    bool installed = false;
};

// The ways a user closes the program; each can come while a close waits.
enum class Close_Way { Window, F10, Signal };

inline const char* Close_Way_Name(Close_Way way)
{
    switch (way) {
    case Close_Way::Window: return "window";
    case Close_Way::F10: return "F10";
    case Close_Way::Signal: return "SIGTERM";
    }
    return "?";
}

// The settings and table files of the program of the profile in force, in the work folder.
inline QString Program_File(const char* extension)
{
    return Current_Profile().Standard_Names.value(0) + QLatin1String(extension);
}

template <class ECU_Test, class Window>
class ACB_Run_Fixture : public ECU_Test {
protected:
    using Pair = Fake_ECU_Memory::Pair;
    using ECU_Test::CFG_Codes;
    using ECU_Test::Cls;
    using ECU_Test::Encoded;
    using ECU_Test::Expect_ECU_Holds_The_Configuration;
    using ECU_Test::fake;
    using ECU_Test::memory;
    using ECU_Test::Path;
    using ECU_Test::Polls_Since;
    using ECU_Test::Port_Path;
    using ECU_Test::Seed;
    using ECU_Test::Show;
    using ECU_Test::Start;
    using ECU_Test::Write_File;

    void SetUp() override
    {
        ECU_Test::SetUp();
        ACB_State_Reset();
        // Nothing unsaved left by the window before: the car file's save at
        // connection would queue the car name, whose write goes on into a
        // whole configuration write.
        CFG_Unsaved = false;
        Transmit_Kind = 0;
        Write_File(Program_File(".ini"), "Port_Name          " + Port_Path().toUtf8()
                                             + " {}\r\nReply_Delay        5 {}\r\n"
                                               "Delay_Compensation 999 {}\r\n"
                                               "ACB_Animate        False {}\r\n");
        model.emplace(fake, memory, Identity_Of(this->GetParam()), Model_Setup(Cls()));
        model->On_Curve_Write([this](const Curve_Write& w) {
            const std::string fault = Curve_Fault(w.curve);
            if (fault.empty())
                return;
            std::lock_guard lock(faults_mutex);
            faults.push_back(fault);
        });
    }

    // The engine at the workbench behind an ECU of the family cls.
    static Engine_Model_Setup Model_Setup(std::uint8_t cls)
    {
        Engine_Model_Setup setup;
        setup.petrol_us = Base_Petrol;
        setup.ideal = Ideal_Line(5000);
        setup.last_point = cls == Class_Chain ? 5 : 8;
        setup.sensors.temperature_table.resize(Temperature_Table_Entries);
        for (int i = 0; i < Temperature_Table_Entries; ++i)
            setup.sensors.temperature_table[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(1500 - 10 * i);
        return setup;
    }

    void TearDown() override
    {
        {
            std::lock_guard lock(faults_mutex);
            EXPECT_TRUE(faults.empty()) << "a curve out of range was sent: " << faults.front();
        }
        model->On_Curve_Write(nullptr);
        ECU_Test::TearDown();
        ACB_State_Reset();
        Inject_Factor.fill(Inject_Factor_100);
    }

    // The window on four cylinders with influences of its own, connected, the
    // engine idling, "Fast calibration" chosen.
    // before_seed changes the record that the ECU is seeded from.
    Window& Connect(const Link_Timing& timing = Window_Test_Timing(), const std::function<void()>& before_seed = {})
    {
        Window& w = Start(timing);
        Configuration_Set_Inject_Num(4);
        Configuration.Inf_Diff_Press = 30;
        Configuration.Inf_Coll_Press = 20;
        Configuration.Inf_Temp_Gas = 10;
        Configuration.Infl_DiffPress_S = 5;
        Configuration.Infl_TempGas_B = 7;
        if (before_seed)
            before_seed();
        Seed();
        w.Start_Up();
        EXPECT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
        EXPECT_TRUE(test_support::Wait_Until_Polling(fake, 10000));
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

    void Press_Start_Stop(Window& w) { w.ACB.Button_ACB_StartStop->click(); }

    bool Released() const { return Wait_Until([] { return ACB_Running == 0; }, Run_Ms); }

    bool In_Gas_Phase() const { return Wait_Until([&] { return model->Forced() != 0; }, Run_Ms); }

    // What the page shows, for a run that did not come.
    static std::string Page_State(Window& w)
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

    // Closes the window in this way, as the user or the system does.
    void Close_By(Window& w, Close_Way way)
    {
        switch (way) {
        case Close_Way::Window:
            w.close();
            break;
        case Close_Way::F10:
            QTest::keyClick(w.windowHandle(), Qt::Key_F10);
            break;
        case Close_Way::Signal:
            Exit_Signal_Handler(SIGTERM);  // as the kernel would call it
            QApplication::processEvents();
            break;
        }
    }

    // When the ECU took the last petrol-mode frame it held the curve and
    // influences Start found (and, with them, every configuration pair the
    // window's record now holds), and no frame forced gas after it.
    void Expect_Start_Held_At_The_Last_Petrol_Frame(const Before_Start& before)
    {
        const auto modes = model->Mode_Frames();
        ASSERT_FALSE(modes.empty());
        const Mode_Frame& last = modes.back();
        ASSERT_EQ(last.kind, Mode_Kind::Petrol) << Joined(Mode_Trace(modes));
        EXPECT_FALSE(last.calibration_flag);
        EXPECT_EQ(last.curve, before.curve) << "the curve Start found was not back before petrol";
        EXPECT_EQ(Influences(), before.influences);
        for (const std::uint8_t code : CFG_Codes()) {
            const std::optional<Pair> expected = Encoded(code);
            if (!expected)
                continue;
            const auto held = last.held.find(code);
            ASSERT_NE(held, last.held.end()) << "code " << int(code);
            EXPECT_EQ(held->second, *expected) << "code " << int(code) << " '" << char(code) << "' at the petrol frame";
        }
    }

    // The run has sent a curve of its own and cleared the influences, and
    // forces a group on gas.
    bool Run_Has_Changed_The_ECU(const Before_Start& before) const
    {
        return Wait_Until([&] { return ACB_Running && model->Forced() != 0 && model->ECU_Curve() != before.curve; },
                          Run_Ms);
    }

    // A second close while the stop program runs (the window again, F10 or
    // SIGTERM) hurries the stop, but the curve and the influences Start found are
    // back in the ECU before the petrol frame, and the program closes soon after.
    void Second_Close_In_The_Stop_Program(Close_Way way)
    {
        SCOPED_TRACE(Close_Way_Name(way));
        Window& w = Connect();
        const Before_Start before = Found();
        Show(w);
        const Exit_Signals_For handlers(w);
        ASSERT_TRUE(handlers.installed);
        Press_Start_Stop(w);
        ASSERT_TRUE(Run_Has_Changed_The_ECU(before))
            << Page_State(w);
        ASSERT_TRUE(ACB_Running);
        w.close();
        ASSERT_TRUE(ACB_Stopping);
        EXPECT_FALSE(w.Is_Shut_Down());
        Close_By(w, way);
        EXPECT_TRUE(Wait_Until([&] { return w.Is_Shut_Down(); }, 20000));
        EXPECT_EQ(ACB_Running, 0);
        Expect_Start_Held_At_The_Last_Petrol_Frame(before);
        EXPECT_EQ(model->Forced(), 0u);
    }

    // SIGTERM (a shutdown) while the run forces gas, and from then on the ECU
    // is muted and answering in turns, muted longer than the watchdog waits, so
    // the link goes and comes back each time. Nothing forced goes out after the
    // signal: the first mode frame the ECU takes is petrol with nothing forced,
    // before anything of the run goes back; then what Start found goes back, and
    // the program ends on petrol with it.
    // before_seed: as Connect's.
    void Signal_With_The_ECU_Answering_In_Turns(bool adjustment, const std::function<void()>& before_seed = {})
    {
        Window& w = Connect(Window_Test_Timing(), before_seed);
        const Before_Start before = Found();
        const auto factors_before = model->ECU_Factors();
        Show(w);
        test_support::Log_Capture logged;
        struct Handlers {
            ~Handlers() { Exit_Signals_Remove(); }
        } handlers;
        ASSERT_TRUE(Close_On_Exit_Signals(w));
        if (adjustment) {
            Settings->ADJ_Pause = 1000;
            Settings->ADJ_Stabil_Time = 1000;
            w.ACB.PageControl_ACB->setCurrentIndex(1);
        }
        Press_Start_Stop(w);
        if (adjustment) {
            ASSERT_TRUE(Wait_Until([&] { return model->ECU_Factors()[0] == Inject_Factor_100 && model->Forced() != 0; },
                                   Run_Ms));
        } else {
            ASSERT_TRUE(Run_Has_Changed_The_ECU(before)) << Page_State(w);
        }
        // Between an answer and the next request, nothing waiting to be written:
        // everything sent after the signal is the close's doing.
        std::optional<test_support::ECU_Turns> turns;
        std::size_t received_at = 0;
        std::size_t modes_at = 0;
        Curve_Points curve_at_signal;
        std::array<std::uint8_t, 6> factors_at_signal{};
        ASSERT_TRUE(Wait_Until(
            [&] {
                if (w.Link->Awaiting_Reply() || Pending_Command != 0 || Transmit_Busy || model->Forced() == 0)
                    return false;
                received_at = fake.Received_Count();
                modes_at = model->Mode_Frames().size();
                curve_at_signal = model->ECU_Curve();
                factors_at_signal = model->ECU_Factors();
                turns.emplace(fake, std::chrono::milliseconds(w.Link->Timing.Watchdog + 500),
                              std::chrono::milliseconds(1000), Answering_Turn_Requests);
                Exit_Signal_Handler(SIGTERM);  // as the kernel would call it
                return true;
            },
            Run_Ms));
        ASSERT_TRUE(Wait_Until([&] { return w.Is_Shut_Down(); }, w.Link->Timing.Close_Run_Wait + 30000));
        const auto answering = turns->Answering_From().size();
        std::string requests_in;
        for (const std::size_t n : turns->Requests_In())
            requests_in += ' ' + std::to_string(n);
        turns.reset();

        const auto frames = fake.Received();
        std::vector<Mode_Frame> sent;
        for (std::size_t i = received_at; i < frames.size(); ++i)
            if (frames[i].bytes.size() >= 2 && frames[i].bytes[1] == test_support::Cmd_Mode)
                sent.push_back(test_support::Decode_Mode_Frame(frames[i].bytes));
        ASSERT_FALSE(sent.empty()) << "nothing was sent after the signal";
        EXPECT_EQ(sent.front().kind, Mode_Kind::Petrol) << Joined(Mode_Trace(sent));
        EXPECT_FALSE(sent.front().calibration_flag);
        for (const Mode_Frame& m : sent)
            EXPECT_NE(m.kind, Mode_Kind::Gas_Forcing) << "forced after the signal: " << Joined(Mode_Trace(sent));

        const auto modes = model->Mode_Frames();
        ASSERT_GT(modes.size(), modes_at) << "the ECU took no mode frame after the signal, in " << answering
                                          << " answering turns of" << requests_in << " requests";
        const Mode_Frame& first = modes[modes_at];
        EXPECT_EQ(first.kind, Mode_Kind::Petrol) << Joined(Mode_Trace(modes));
        // Nothing of the run had gone back when the ECU took it.
        if (adjustment) {
            ASSERT_NE(factors_at_signal, factors_before);
            EXPECT_EQ(first.held.at('s'), (Pair{factors_at_signal[0], factors_at_signal[1]}));
            EXPECT_EQ(first.held.at('t'), (Pair{factors_at_signal[2], factors_at_signal[3]}));
        } else {
            ASSERT_NE(curve_at_signal, before.curve);
            EXPECT_EQ(first.curve, curve_at_signal);
        }
        EXPECT_EQ(modes.back().kind, Mode_Kind::Petrol) << Joined(Mode_Trace(modes));
        EXPECT_EQ(model->Forced(), 0u);
        EXPECT_EQ(model->ECU_Factors(), factors_before);
        if (!adjustment) {
            EXPECT_EQ(model->ECU_Curve(), before.curve);
            EXPECT_EQ(Influences(), before.influences);
        }
        EXPECT_FALSE(logged.Contains(QStringLiteral("NOT confirmed")))
            << logged.Lines.join('\n').toStdString() << "\nrequests in the answering turns:" << requests_in;
    }

    std::optional<Fake_Engine_Model> model;
    std::mutex faults_mutex;
    std::vector<std::string> faults;
};

}  // namespace test_support::acb_run
