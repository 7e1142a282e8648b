#pragma once
// The RPM settings and prescaler windows on a window of the shared pages
// against a fake ECU whose engine speed depends on the source and threshold
// it holds: the fixture of their tests.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include <QLineEdit>
#include <QCheckBox>

#include "config/config_file.h"
#include "config/param_change.h"
#include "frame/settings.h"
#include "record/config_file_state.h"
#include "support/scripted_dialogs.h"
#include "frame/frame_host.h"
#include "frame/program_profile.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/pages/clb_page.h"
#include "link/link_state.h"
#include "link/request_codes.h"
#include "platform/views/vcl_controls.h"
#include "support/fake_rpm_signal.h"
#include "support/neutral_ecu_fixture.h"
#include "tools/views/rpm_scaler_window.h"
#include "tools/views/rpm_window.h"

namespace rpm_windows_test {

using namespace test_support;
using test_support::Fake_Threshold;
using Pair = Fake_ECU_Memory::Pair;

constexpr std::uint8_t Auto_Filter_Code = '\\';
constexpr std::uint8_t Threshold_Code = 0x80;

// What the ECU was sent, in order: 'F' a change of the automatic filter, 'M'
// petrol mode, 'T' a threshold; with the pair of each parameter.
struct Sent_Frame {
    char what;
    Pair pair;
};

// Speed by threshold: 820 below 2.50 V, 900 up to 9.75 V, 1500 above.
inline int Three_Levels(int, int threshold)
{
    return threshold < 250 ? 820 : threshold < 975 ? 900 : 1500;
}

class RPM_Windows_ECU : public Neutral_ECU_Test {
protected:
    // Waits counted in few answers: one answer stands for about a second.
    void Few_Answers_Per_Wait()
    {
        Write_File(Current_Profile().Standard_Names.value(0) + QStringLiteral(".ini"),
                   "Port_Name          " + Port_Path().toUtf8()
                       + " {}\r\nReply_Delay        5 {}\r\nDelay_Compensation 999 {}\r\n");
    }

    // The ECU holds the record as change leaves it, and the program knows so,
    // as after a read: what a sweep finds at its start.
    void Held_After_Read(const std::function<void(Configuration_Class&)>& change)
    {
        ECU_Holds(change);
        change(Configuration);
        Configuration_Hold();
    }

    void Engine(test_support::RPM_Signal signal)
    {
        engine = test_support::Add_RPM_Signal_Engine(fake, memory, Identity_Of(GetParam()), std::move(signal));
    }

    // Until done, a changed value goes out at once instead of 700 ms later.
    bool Run_Until(const std::function<bool()>& done, int ms = 60000)
    {
        return test_support::Wait_Until(
            [&] {
                if (Transmit_Now_Waiting())
                    Timer_Transmit_NowTimer();
                return done();
            },
            ms);
    }

    std::vector<Sent_Frame> Sent_Since(std::size_t from) const
    {
        std::vector<Sent_Frame> out;
        const auto frames = fake.Received();
        for (std::size_t i = from; i < frames.size(); ++i) {
            const test_support::Bytes& f = frames[i].bytes;
            if (f.size() >= 5 && f[1] == Mode_Command && f[3] == 1)
                out.push_back({'M', {}});
            // A parameter of its own frame, or triples of a block.
            if (f.size() == 5 && f[1] == Auto_Filter_Code)
                out.push_back({'F', {f[2], f[3]}});
            if (f.size() == 5 && f[1] == Threshold_Code)
                out.push_back({'T', {f[2], f[3]}});
            if (f.size() >= 6 && (f[1] == '2' || f[1] == '3' || f[1] == '4'))
                for (std::size_t k = 2; k + 3 < f.size(); k += 3) {
                    if (f[k] == Auto_Filter_Code)
                        out.push_back({'F', {f[k + 1], f[k + 2]}});
                    if (f[k] == Threshold_Code)
                        out.push_back({'T', {f[k + 1], f[k + 2]}});
                }
        }
        return out;
    }

    static std::string Kinds(const std::vector<Sent_Frame>& sent)
    {
        std::string s;
        for (const Sent_Frame& x : sent)
            s += x.what;
        return s;
    }

    // The automatic filter's pair as the program sends it on and off.
    Pair Auto_Filter_Pair(bool on)
    {
        const bool before = Configuration.RPM_AutoFilter;
        Configuration.RPM_AutoFilter = on;
        const Pair pair = *Encoded(Auto_Filter_Code);
        Configuration.RPM_AutoFilter = before;
        return pair;
    }

    std::size_t Thresholds_Since(std::size_t from) const
    {
        const std::vector<Sent_Frame> sent = Sent_Since(from);
        return std::size_t(std::count_if(sent.begin(), sent.end(), [](const Sent_Frame& x) { return x.what == 'T'; }));
    }

    // Connected, the engine at three levels, the page's edits waiting for
    // Transmit or (edits_go_at_once) sent at once.
    void Connected_Edits_Wait(bool edits_go_at_once = false)
    {
        Few_Answers_Per_Wait();
        Engine(Three_Levels);
        Start_Connected();
        ASSERT_TRUE(ECU_Connected);
        Settings->Transmit_Now = edits_go_at_once;
    }

    // A sweep of the window stopped after three thresholds, its give-back
    // taken by the ECU; the exchanges since its start begin at from.
    void Sweep_Three_Thresholds_Then_Stop(TForm_RPM& f, std::size_t& from)
    {
        from = fake.Received_Count();
        f.Button_RPM_StartStop->click();
        ASSERT_TRUE(Run_Until([&] { return Thresholds_Since(from) >= 3; }));
        f.Button_RPM_StartStop->click();  // Stop
        ASSERT_TRUE(Run_Until([] { return !RPM_Form_Running; }));
        ASSERT_TRUE(Run_Until([&] { return !Transmit_Busy && Pending_Command == 0 && Polls_Since(from) >= 2; }));
    }

    // The prescaler window, opened from the Configuration page.
    TForm_RPM_Scaler& Open_Scaler()
    {
        for (QWidget* w = View_CFG->Button_CFG_RPM_Scaler; w; w = w->parentWidget())
            w->setEnabled(true);
        View_CFG->Button_CFG_RPM_Scaler->click();
        EXPECT_TRUE(Form_RPM_Scaler->isVisible());
        return *Form_RPM_Scaler;
    }

    std::shared_ptr<test_support::Fake_Engine> engine;
};



inline TForm_RPM& Open_RPM_Window()
{
    for (QWidget* w = View_CFG->Button_CFG_RPM_set; w; w = w->parentWidget())
        w->setEnabled(true);
    View_CFG->Button_CFG_RPM_set->click();
    EXPECT_TRUE(RPM_Window_Open);
    EXPECT_TRUE(Form_RPM->isVisible());
    return *Form_RPM;
}

// The program closed (its window, the shut-down key, a signal) while the
// sweep or the search tries values of its own: the close stops the run,
// waits until the ECU has taken back what the run found at its start, and
// no car file takes the values tried meanwhile.
class RPM_Runs_Close_Base : public RPM_Windows_ECU {
protected:
    // The window started on an ECU that holds a source, threshold and
    // automatic filter none of the runs would choose, saved in the car's
    // current file.
    // threshold: the bytes the ECU holds of it instead, where given.
    Neutral_Host_Window& Start_With_Car_File(std::optional<Pair> threshold = {})
    {
        Neutral_Host_Window& w = Start(Window_Test_Timing());
        Configuration.RPM_Source = QStringLiteral("1:5");
        Configuration.RPM_Sensitiv = 204;  // 2.04 V
        Configuration.RPM_AutoFilter = false;
        Seed();
        if (threshold)
            memory.Set(Threshold_Code, *threshold);
        w.Start_Up();
        EXPECT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
        EXPECT_TRUE(Wait_Until([&] { return !Read_All_Data && Polls_Since(0) >= 2; }, 10000));
        // As the ECU's code reads back.
        found_sensitiv = Configuration.RPM_Sensitiv;
        if (!threshold) {
            EXPECT_NEAR(found_sensitiv, 204, 3);
        }
        Settings->CFG_File_Name = QStringLiteral("CLOSE1.cfg");
        Car_Num_Set = true;
        Car_Num_Changed = false;
        EXPECT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
        CFG_Unsaved = false;
        car_file = Car_File_Bytes();
        EXPECT_TRUE(car_file.contains("RPM_Sensitiv")) << car_file.toStdString();
        return w;
    }

    QByteArray Car_File_Bytes() const
    {
        QFile file(Path(QStringLiteral("Config/CLOSE1.cfg")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The car file and every History copy of it hold what was found.
    void Expect_Car_Files_Keep_What_Was_Found()
    {
        EXPECT_EQ(Car_File_Bytes(), car_file) << "the car file was written during the run";
        QDirIterator copies(Path(QStringLiteral("Config/History")), {QStringLiteral("*.cfg")}, QDir::Files,
                            QDirIterator::Subdirectories);
        while (copies.hasNext()) {
            QFile copy(copies.next());
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            const QByteArray bytes = copy.readAll();
            for (const char* key : {"RPM_Sensitiv", "RPM_AutoFilter", "RPM_Source"}) {
                const QRegularExpression line(QStringLiteral("\\n%1 +(\\S+)").arg(QLatin1String(key)));
                EXPECT_EQ(line.match(QString::fromLatin1(bytes)).captured(1),
                          line.match(QString::fromLatin1(car_file)).captured(1))
                    << key << " in " << copy.fileName().toStdString();
            }
        }
    }

    // The first close waits; a further one only hurries.
    static void Close_Twice(Neutral_Host_Window& w)
    {
        w.close();
        EXPECT_FALSE(w.Is_Shut_Down()) << "the close waits for the run to give its values back";
        w.close();
        EXPECT_FALSE(w.Is_Shut_Down());
    }

    QByteArray car_file;
    int found_sensitiv = 0;
};


}  // namespace rpm_windows_test
