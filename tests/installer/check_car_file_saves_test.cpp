// The car's file while the installation check runs, against the simulated
// car through Drova's real window. The check puts the factory configuration
// and the default curve into the ECU, and with them into the record that the
// save after a write stores; a save at any moment before its give-back is in
// would keep them in AB123.cfg and a History copy. Each save a user or the
// check itself can bring about (the save owed after the check's writes, a
// main-window pick, the configuration window's Save) is tried at each moment
// (after the factory settings, during the calibration, right after a Stop):
// no file ever holds the check's values, and the save owed is made once the
// configuration found at Start is back. A check that completes keeps its
// results in the file, as the ECU holds them.
#include "drova_link_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

#include "config/acb_state.h"
#include "config/config_file.h"
#include "config/param_change.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "installer/install_check.h"
#include "installer/install_check_messages.h"
#include "installer/views/install_check_view.h"
#include "installer/views/drova_config_window.h"
#include "installer/views/install_check_dialogs.h"
#include "link/request_codes.h"
#include "platform/vcl_timer.h"
#include "record/calibration_curve.h"
#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "support/message_capture.h"
#include "support/scripted_dialogs.h"
#include "support/simulated_car.h"

namespace drova_test {
namespace check_car_file_saves {

using test_support::Car_Setup;
using test_support::Simulated_Car;

const Family Firmware_Detect{Class_Script, "6.50"};
constexpr int Car_Time_Scale = 100;

// The value a key has in a car file's bytes; empty without the key.
QString Key_Value(const QByteArray& bytes, const char* key)
{
    for (const QByteArray& line : bytes.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() >= 2 && words[0] == key)
            return QString::fromLatin1(words[1]);
    }
    return {};
}

QByteArray File_Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The saves a user or the check can bring about.
enum class Save { Owed_After_The_Checks_Writes, Level_Sensor_Picked, Config_Window_Save, Program_Closed };
// The moments of the check.
enum class Moment { After_Factory_Settings, During_Calibration, Right_After_Stop, After_The_RPM_Setting };

struct Save_Case {
    const char* Name;
    Save What;
    Moment When;
};

void PrintTo(const Save_Case& c, std::ostream* os)
{
    *os << c.Name;
}

class Check_Car_File : public Drova_Link_Test {
protected:
    void SetUp() override
    {
        Drova_Link_Test::SetUp();
        drova::Check_Times = drova::Product_Check_Timing;
        drova::Check_Times.Wait_Of = [](int ms) { return ms <= 300 ? ms : ms / Car_Time_Scale; };
        drova::Check_Times.Switch_Extra_Ms = 150;
        drova::Check_Times.Detect_Wait_Ms = 5000;
        drova::Check_Times.Scaler_Short_Ticks = 8;
        drova::Check_Times.Scaler_Change_Ticks = 5;
        drova::Check_Times.Scaler_Restore_Ticks = 5;
        drova::Check_Times.Stall_Grace_Ms = 100;
        drova::Check_Times.Stop_Guard_Ms = 0;
    }

    void TearDown() override
    {
        watch.stop();
        fake.Stop_Answering();
        Finish();
        car.reset();
        drova::Check_Times = drova::Product_Check_Timing;
        Drova_Link_Test::TearDown();
    }

    // The healthy car, its ECU on a configuration and a curve of its own,
    // connected, and its file AB123.cfg saved from what the ECU holds.
    void Car_With_Its_File(Car_Setup setup = {})
    {
        Make_ECU(Firmware_Detect);
        setup.time_scale = Car_Time_Scale;
        car.emplace(fake, *memory, setup);
        Make_Windows();
        const Configuration_Class defaults = Configuration;
        Configuration.PG_Temper = 35;
        Configuration.GP_Time = 17;
        Configuration.PG_Delay = 9;
        test_support::Seed_From_Record(*memory, memory->Version());
        Configuration = defaults;
        for (int i = 0; i <= 8; ++i) {
            const std::uint8_t code = test_support::Point_Code(i, 1);
            const auto gas = memory->Get(code);
            ASSERT_TRUE(gas);
            const int value = gas->B2 * 256 + gas->B3 + 37 + 11 * i;
            memory->Set(code, {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF)});
        }
        memory->Set_Car_Name("AB123");
        ASSERT_TRUE(Start_Connected());
        if (Timer_Transmit_Now)
            Timer_Transmit_Now->Set_Interval(20);
        Waits_Take_Answers();
        for (int i = 0; i <= 8; ++i)
            found_gas.push_back(QString::number(Gas_Code(i)));
        Settings->CFG_File_Path = work.path();
        Configuration.Car_Num = QStringLiteral("AB123");
        Settings->CFG_File_Name = QStringLiteral("AB123.cfg");
        Car_Num_Set = true;
        Car_Num_Changed = false;
        ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
        Settings->Save_Dir = true;
        Remember_CFG_File();
        ASSERT_TRUE(Holds_Found(File_Bytes(Car_File()))) << File_Bytes(Car_File()).toStdString();
        // Every content the car's file takes from here on.
        watch.setInterval(1);
        QObject::connect(&watch, &QTimer::timeout, [this] { Note_File(); });
        watch.start();
    }

    // As the check's own tests: a wait of the check ends once the ECU has
    // answered as often as a quiet machine lets it in the wait's time.
    void Waits_Take_Answers()
    {
        TTimer* timer = window->Timer_SCR;
        ASSERT_TRUE(timer);
        timer->OnTimer = [this, timer] {
            const long answers = car->Live_Answers();
            if (timer->Interval() != 4) {
                const int wanted = std::max(2, timer->Interval() / 10);
                wait_ends_at = answers + wanted;
                timer->Set_Interval(4);
            }
            if (answers >= wait_ends_at)
                timer->Set_Enabled(false);
        };
    }

    QString Car_File() const { return Path(QStringLiteral("AB123.cfg")); }

    int Gas_Code(int point) const
    {
        const auto pair = memory->Get(test_support::Point_Code(point, 1));
        return pair ? pair->B2 * 256 + pair->B3 : -1;
    }

    void Note_File()
    {
        const QByteArray bytes = File_Bytes(Car_File());
        if (!bytes.isEmpty() && (seen.empty() || seen.back() != bytes)) {
            seen.push_back(bytes);
            if (drova::Wizard_Running)
                noted_while_running = seen.size();
        }
    }

    // The file holds the configuration and the curve found at Start.
    bool Holds_Found(const QByteArray& bytes) const
    {
        if (Key_Value(bytes, "PG_Temper") != QStringLiteral("35") || Key_Value(bytes, "GP_Time") != QStringLiteral("17")
            || Key_Value(bytes, "PG_Delay") != QStringLiteral("9"))
            return false;
        for (int i = 0; i <= 8; ++i)
            if (Key_Value(bytes, qPrintable(QStringLiteral("Gas_Point_%1").arg(i))) != found_gas[std::size_t(i)])
                return false;
        return true;
    }

    // The car's file and each History copy of it, as they are now.
    QList<std::pair<QString, QByteArray>> Files_Now() const
    {
        QList<std::pair<QString, QByteArray>> files{{Car_File(), File_Bytes(Car_File())}};
        for (QDirIterator it(Path(QStringLiteral("History/AB123")), QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString path = it.next();
            files.push_back({path, File_Bytes(path)});
        }
        return files;
    }

    void Press_Start() { QTest::mouseClick(window->View.Label_Btn(Skin_Button::Start), Qt::LeftButton); }

    bool Quiet()
    {
        const std::size_t at = fake.Received_Count();
        return Wait_Until(
            [&] { return Pending_Command == 0 && !Read_All_Data && !Transmit_Busy && Polls_Since(at) >= 3; }, 15000);
    }

    std::optional<Simulated_Car> car;
    std::vector<QString> found_gas;
    std::vector<QByteArray> seen;
    // How many of them were there while the check still ran.
    std::size_t noted_while_running = 0;
    QTimer watch;
    long wait_ends_at = 0;
};

class Check_Car_File_Saves : public Check_Car_File, public ::testing::WithParamInterface<Save_Case> {};

TEST_P(Check_Car_File_Saves, Never_Keep_The_Checks_Values_And_The_Save_Owed_Follows_The_Give_Back)
{
    const Save_Case c = GetParam();
    Car_Setup setup;
    // No source reads an idle speed: the search fails and the RPM setting is offered.
    if (c.When == Moment::After_The_RPM_Setting)
        setup.rpm_signal = [](int, int) { return 450; };
    Car_With_Its_File(setup);
    ASSERT_FALSE(HasFatalFailure());
    if (c.What == Save::Config_Window_Save) {
        // Open before Start, without an edit: it takes input again once the check has ended.
        QTest::mouseDClick(window->View.Config->Label_Config, Qt::LeftButton);
        ASSERT_TRUE(drova::Config_Window_Open());
        ASSERT_TRUE(Quiet());
        Settings->Show_Dialogs = false;
    }
    const test_support::Bytes cfg_at_start = memory->CFG_Block();
    Press_Start();
    ASSERT_TRUE(drova::Wizard_Running);
    // The factory configuration and the default curve are in the ECU.
    ASSERT_TRUE(Wait_Until(
        [&] { return memory->CFG_Block() != cfg_at_start && !car->Model().Curve_Writes().empty(); }, 30000));

    const auto act = [&] {
        switch (c.What) {
        case Save::Owed_After_The_Checks_Writes:
            break;
        case Save::Level_Sensor_Picked: {
            QComboBox* combo = window->View.Config->ComboBox_Level_Type;
            EXPECT_TRUE(combo->isEnabled()) << "the pick takes input while the check runs";
            const int other = combo->currentIndex() == 1 ? 2 : 1;
            combo->setCurrentIndex(other);
            emit combo->activated(other);
            break;
        }
        case Save::Config_Window_Save:
            drova::Form_CFG->View.Button_CFG_Save->click();
            break;
        case Save::Program_Closed:
            window->close();
            break;
        }
    };
    const bool closed = c.What == Save::Program_Closed;
    switch (c.When) {
    case Moment::After_Factory_Settings:
        // The save owed after the factory settings' writes has had its answers.
        ASSERT_TRUE(Quiet());
        act();
        if (closed)
            break;
        ASSERT_TRUE(Quiet());
        Press_Start();
        break;
    case Moment::During_Calibration:
        ASSERT_TRUE(Wait_Until([] { return ACB_Running != 0; }, 60000));
        ASSERT_TRUE(Wait_Until([&] { return car->Last_Reading().on_gas != 0; }, 20000));
        act();
        if (closed)
            break;
        ASSERT_TRUE(Quiet());
        Press_Start();
        break;
    case Moment::After_The_RPM_Setting:
        // Its Continue sends the setting and goes on to the calibration.
        ASSERT_TRUE(Wait_Until([] { return drova::Form_RPM_set && drova::Form_RPM_set->isVisible(); }, 30000));
        drova::Form_RPM_set->Button_RPM_Continue->click();
        ASSERT_TRUE(Wait_Until([] { return ACB_Running != 0; }, 30000));
        act();
        if (closed)
            break;
        ASSERT_TRUE(Quiet());
        Press_Start();
        break;
    case Moment::Right_After_Stop:
        ASSERT_TRUE(Quiet());
        Press_Start();
        // The give-back has not been answered yet.
        ASSERT_TRUE(drova::Check_Holds_Factory_Values());
        act();
        break;
    }
    if (closed) {
        // The close waits for the give-back; the program goes without a save.
        ASSERT_TRUE(Wait_Until([&] { return window->Is_Shut_Down(); }, 30000));
        Note_File();
    } else {
        // The configuration and the curve found at Start are back, and the
        // save owed has been made since.
        ASSERT_TRUE(Wait_Until([] { return !drova::Wizard_Running && !drova::Check_Holds_Factory_Values(); }, 30000));
        ASSERT_TRUE(Wait_Until([&] { return !CFG_Unsaved; }, 20000)) << "the save owed was never made";
        ASSERT_TRUE(Quiet());
        Note_File();
        EXPECT_GE(seen.size(), 2u) << "the file was saved after the check";
    }

    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_TRUE(Holds_Found(seen[i])) << "content " << i << " of the car's file holds the check's values:\n"
                                          << seen[i].toStdString();
    for (const auto& [path, bytes] : Files_Now())
        EXPECT_TRUE(Holds_Found(bytes)) << path.toStdString() << " holds the check's values";
    if (c.What == Save::Config_Window_Save) {
        EXPECT_TRUE(messages->Texts.join('\n').contains(QStringLiteral("the installation check")))
            << messages->Texts.join('\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Car, Check_Car_File_Saves,
    ::testing::Values(
        Save_Case{"Owed_After_Factory_Settings", Save::Owed_After_The_Checks_Writes, Moment::After_Factory_Settings},
        Save_Case{"Owed_During_Calibration", Save::Owed_After_The_Checks_Writes, Moment::During_Calibration},
        Save_Case{"Owed_Right_After_Stop", Save::Owed_After_The_Checks_Writes, Moment::Right_After_Stop},
        Save_Case{"Level_Pick_After_Factory_Settings", Save::Level_Sensor_Picked, Moment::After_Factory_Settings},
        Save_Case{"Level_Pick_During_Calibration", Save::Level_Sensor_Picked, Moment::During_Calibration},
        Save_Case{"Level_Pick_Right_After_Stop", Save::Level_Sensor_Picked, Moment::Right_After_Stop},
        Save_Case{"Window_Save_Right_After_Stop", Save::Config_Window_Save, Moment::Right_After_Stop},
        Save_Case{"Close_After_Factory_Settings", Save::Program_Closed, Moment::After_Factory_Settings},
        Save_Case{"Close_During_Calibration", Save::Program_Closed, Moment::During_Calibration},
        Save_Case{"Owed_After_The_RPM_Setting", Save::Owed_After_The_Checks_Writes, Moment::After_The_RPM_Setting}),
    [](const auto& info) { return std::string(info.param.Name); });

// A check that completes leaves its results in the ECU: the save owed then
// stores them, as the ECU holds them, and is the first save since Start.
TEST_F(Check_Car_File, A_Completed_Check_Keeps_Its_Results_In_The_File_And_Nothing_Before_Them)
{
    Car_With_Its_File();
    ASSERT_FALSE(HasFatalFailure());
    Press_Start();
    ASSERT_TRUE(drova::Wizard_Running);
    ASSERT_TRUE(Wait_Until([] { return !drova::Wizard_Running; }, 120000)) << window->View.Label_MSG->text().toStdString();
    ASSERT_TRUE(drova::ACB_Completed) << window->View.Label_MSG->text().toStdString();
    // The save owed may come in the same turn as the check's end, before
    // this wait sees it: a content counts as the run's by when it was noted.
    // The first is the file as Start found it.
    const std::size_t contents_at_end = std::max<std::size_t>(noted_while_running, 1);
    ASSERT_TRUE(Wait_Until([] { return !CFG_Unsaved; }, 20000)) << "the save owed was never made";
    ASSERT_TRUE(Quiet());
    Note_File();
    for (std::size_t i = 0; i < contents_at_end; ++i)
        EXPECT_TRUE(Holds_Found(seen[i])) << "content " << i << " of the car's file was saved while the check ran:\n"
                                          << seen[i].toStdString();
    ASSERT_GT(seen.size(), contents_at_end) << "the results were not saved";
    // The last save holds what the ECU holds: the check's configuration and
    // the calibrated curve.
    const QByteArray last = seen.back();
    EXPECT_NE(Key_Value(last, "PG_Temper"), QStringLiteral("35"));
    EXPECT_EQ(Key_Value(last, "PG_Temper"), QString::number(Configuration_Held().PG_Temper));
    EXPECT_EQ(Key_Value(last, "GP_Time"), QString::number(Configuration_Held().GP_Time));
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(Key_Value(last, qPrintable(QStringLiteral("Gas_Point_%1").arg(i))), QString::number(Gas_Code(i)))
            << "point " << i;
    for (const auto& [path, bytes] : Files_Now())
        if (path != Car_File() && bytes != seen.front()) {
            EXPECT_EQ(bytes, last) << path.toStdString() << " is a copy of a save made while the check ran";
        }
}

}  // namespace check_car_file_saves
}  // namespace drova_test
