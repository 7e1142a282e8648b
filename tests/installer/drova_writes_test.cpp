// What Drova's windows write to the ECU and to car files through the real
// windows on the fake ECU: a curve the ECU cannot take is refused on every
// path that writes the curve, before anything goes out, and the user is told
// why; a cancelled save dialog leaves the car file and its History copies as
// they were; the calibration window's 'T' writes the curve and never the car name.
#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <array>
#include <functional>
#include <map>
#include <optional>

#include "config/calibration_transmit.h"
#include "record/calibration_curve.h"
#include "record/config_file_state.h"
#include "config/curve_transmit_wait.h"
#include "drova_link_fixture.h"
#include "frame/frame_state.h"
#include "frame/settings.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/pages/clb_page.h"
#include "installer/views/drova_calibration_window.h"
#include "installer/views/drova_config_window.h"
#include "link/block_decoders.h"
#include "link/request_codes.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"
#include "support/save_dialog_answers.h"

namespace drova_test {
namespace {

using Pair = test_support::Fake_ECU_Memory::Pair;

const Family Writes_ECU{Class_Script, "6.50"};

// A curve as a fitter may bring it in a car file, that the ECU cannot take.
struct Bad_Curve {
    const char* Name;
    std::function<void()> Make;
    QString Told;  // what the message names
};

const std::vector<Bad_Curve>& Bad_Curves()
{
    static const std::vector<Bad_Curve> curves = {
        {"gas too large", [] { CLB_Gas_Point[4] = 40000; }, QStringLiteral("40000")},
        // Point 4 lies at 5523 us.
        {"petrol not rising", [] { CLB_Petrol_Point[5] = 5000; }, QStringLiteral("5000")},
    };
    return curves;
}

class Drova_Writes : public Drova_Link_Test {
protected:
    void TearDown() override
    {
        Curve_Transmit_Reset();
        Drova_Link_Test::TearDown();
    }

    // Connected to an ECU whose curve the display cannot show exactly
    // (petrol point 4 at 5523 us).
    void Connect()
    {
        Make_ECU(Writes_ECU);
        Make_Windows();
        for (int i = 0; i < CLB_Points_Max; ++i) {
            CLB_Petrol_Point[static_cast<std::size_t>(i)] = 1511 + 1003 * i;
            CLB_Gas_Point[static_cast<std::size_t>(i)] = 2237 + 1219 * i;
        }
        Calc_CLB_Slopes();
        test_support::Seed_From_Record(*memory, memory->Version());
        ASSERT_TRUE(Start_Connected());
        ASSERT_GT(CLB_Last_Index(), 5);
        ASSERT_EQ(CLB_Petrol_Point[4], 5523) << "the ECU's curve was read";
    }

    bool Settled(std::size_t from, int polls = 2)
    {
        return Wait_Until(
            [&] { return Pending_Command == 0 && !Read_All_Data && !Transmit_Busy && Polls_Since(from) >= polls; },
            10000);
    }

    void Open_Config_Window()
    {
        const std::size_t from = fake.Received_Count();
        QTest::mouseDClick(window->View.Config->Label_Config, Qt::LeftButton);
        ASSERT_TRUE(drova::Config_Window_Open());
        ASSERT_TRUE(Settled(from));
    }

    void Open_Calibration_Window()
    {
        const std::size_t from = fake.Received_Count();
        QTest::mouseDClick(window->View.Diagram->Image_Diagram, Qt::LeftButton);
        ASSERT_TRUE(drova::Calibration_Window_Open());
        ASSERT_TRUE(Settled(from));
    }

    QString Config_Folder() const { return Path(QStringLiteral("Config")); }
};

// ---- a curve the ECU cannot take ----

// The paths that write the curve in Drova.
enum class Write_Path {
    Configuration_Transmit,  // the configuration window's Transmit
    Calibration_T,           // 'T' in the calibration window
    Diagram_Move,            // the main window's diagram: written 700 ms after a move
    Car_File_Then_Transmit,  // the curve of a car file loaded in the configuration window, then Transmit
};

class Drova_Curve_Refusal : public Drova_Writes, public ::testing::WithParamInterface<Write_Path> {
protected:
    void TearDown() override
    {
        dialogs.reset();
        Drova_Writes::TearDown();
    }

    // Once, after connecting.
    void Open()
    {
        switch (GetParam()) {
        case Write_Path::Configuration_Transmit:
            Open_Config_Window();
            break;
        case Write_Path::Calibration_T:
            Open_Calibration_Window();
            break;
        case Write_Path::Diagram_Move:
            break;
        case Write_Path::Car_File_Then_Transmit: {
            Open_Config_Window();
            Controls_Ready = true;
            drova::Form_CFG->View.Edit_Car_Num->setText(QStringLiteral("BAD1"));
            dialogs->Answer_Path(Bad_File());
            const std::size_t from = fake.Received_Count();
            drova::Form_CFG->View.Button_CFG_Save->click();
            ASSERT_TRUE(Settled(from));
            ASSERT_TRUE(QFile::exists(Bad_File()));
            break;
        }
        }
    }

    // The bad curve into the record (or the car file) and the path's write.
    void Write(const Bad_Curve& bad)
    {
        switch (GetParam()) {
        case Write_Path::Configuration_Transmit:
            bad.Make();
            drova::Form_CFG->View.Button_CFG_Transmitt->click();
            break;
        case Write_Path::Calibration_T:
            bad.Make();
            QTest::keyClick(drova::Form_CLB->windowHandle(), Qt::Key_T);
            break;
        case Write_Path::Diagram_Move:
            bad.Make();
            Controls_Ready = true;
            Curve_Changed();
            ASSERT_TRUE(Curve_Transmit_Waiting());
            break;
        case Write_Path::Car_File_Then_Transmit:
            load_refused = false;
            Into_Car_File(bad);
            if (HasFatalFailure() || load_refused)
                return;
            drova::Form_CFG->View.Button_CFG_Transmitt->click();
            break;
        }
    }

    QString Bad_File() const { return Config_Folder() + QStringLiteral("/BAD1.cfg"); }

    // The bad curve written into the car file, which the configuration window
    // then loads. A curve whose petrol times would not rise the load itself
    // refuses, with the same word (load_refused): the record keeps the ECU's.
    void Into_Car_File(const Bad_Curve& bad)
    {
        const std::array<std::int32_t, CLB_Points_Max> petrol = CLB_Petrol_Point;
        const std::array<std::int32_t, CLB_Points_Max> gas = CLB_Gas_Point;
        bad.Make();
        const bool rises = Curve_Rise_Fault().isEmpty();
        const std::array<std::int32_t, CLB_Points_Max> file_petrol = CLB_Petrol_Point;
        const std::array<std::int32_t, CLB_Points_Max> file_gas = CLB_Gas_Point;
        CLB_Petrol_Point = petrol;
        CLB_Gas_Point = gas;
        QString text = QString::fromLatin1(test_support::Read_Bytes(Bad_File()));
        for (int i = 0; i <= CLB_Last_Index(); ++i) {
            const auto k = static_cast<std::size_t>(i);
            for (const auto& [key, value] : {std::pair{QStringLiteral("Gas_Point_%1").arg(i), file_gas[k]},
                                             std::pair{QStringLiteral("Petrol_Point_%1").arg(i), file_petrol[k]}}) {
                const QRegularExpression line(QStringLiteral("(?mi)^(%1\\s+)\\d+").arg(key));
                ASSERT_TRUE(text.contains(line)) << key.toStdString();
                text.replace(line, QStringLiteral("\\1") + QString::number(value));
            }
        }
        test_support::Write_Bytes(Bad_File(), text.toLatin1());
        dialogs->Answer_Path(Bad_File());
        const std::size_t from = fake.Received_Count();
        drova::Form_CFG->View.Button_CFG_Load->click();
        ASSERT_TRUE(Settled(from));
        if (!rises) {
            ASSERT_EQ(CLB_Gas_Point, gas) << "the file's curve is refused";
            ASSERT_EQ(CLB_Petrol_Point, petrol);
            load_refused = true;
            return;
        }
        ASSERT_EQ(CLB_Gas_Point, file_gas) << "the file's curve is loaded";
        ASSERT_EQ(CLB_Petrol_Point, file_petrol);
        messages->Texts.clear();
    }

    std::optional<test_support::Scripted_Dialogs> dialogs;
    bool load_refused = false;
};

TEST_P(Drova_Curve_Refusal, Nothing_Is_Sent_And_The_User_Is_Told_Why)
{
    Connect();
    Settings->CFG_File_Path = Config_Folder();
    Settings->Show_Dialogs = true;
    ASSERT_TRUE(QDir().mkpath(Config_Folder()));
    dialogs.emplace();
    Open();
    if (HasFatalFailure())
        return;
    const std::array<std::int32_t, CLB_Points_Max> petrol = CLB_Petrol_Point;
    const std::array<std::int32_t, CLB_Points_Max> gas = CLB_Gas_Point;
    for (const Bad_Curve& bad : Bad_Curves()) {
        SCOPED_TRACE(bad.Name);
        CLB_Petrol_Point = petrol;
        CLB_Gas_Point = gas;
        const std::map<std::uint8_t, Pair> held = memory->Pairs();
        const test_support::Bytes name = memory->Car_Name();
        messages->Texts.clear();
        const std::size_t from = fake.Received_Count();

        Write(bad);
        if (HasFatalFailure())
            return;
        QTest::qWait(Curve_Transmit_Interval + 100);
        // A loaded machine may hold the curve's timer back past that: its
        // tick (and the refusal) has come once nothing waits any more.
        ASSERT_TRUE(Wait_Until([] { return !Curve_Transmit_Waiting(); }, 10000));
        ASSERT_TRUE(Settled(from, 4));
        EXPECT_EQ(Written_Since(from), "") << "nothing goes out";
        EXPECT_EQ(memory->Pairs(), held);
        EXPECT_EQ(memory->Car_Name(), name);
        EXPECT_FALSE(Transmit_CLB_After_CFG);
        ASSERT_EQ(messages->Texts.size(), 1) << messages->Texts.join('\n').toStdString();
        EXPECT_TRUE(messages->Texts[0].contains(bad.Told)) << messages->Texts[0].toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, Drova_Curve_Refusal,
                         ::testing::Values(Write_Path::Configuration_Transmit, Write_Path::Calibration_T,
                                           Write_Path::Diagram_Move, Write_Path::Car_File_Then_Transmit),
                         [](const auto& info) {
                             switch (info.param) {
                             case Write_Path::Configuration_Transmit:
                                 return "Configuration_Transmit";
                             case Write_Path::Calibration_T:
                                 return "Calibration_T";
                             case Write_Path::Diagram_Move:
                                 return "Diagram_Move";
                             case Write_Path::Car_File_Then_Transmit:
                                 break;
                             }
                             return "Car_File_Then_Transmit";
                         });

// ---- a cancelled save ----

// Every file below the configuration folder with its bytes.
std::map<QString, QByteArray> Files_Below(const QString& root)
{
    std::map<QString, QByteArray> files;
    for (const QString& entry : test_support::Tree_Below(root))
        if (QFileInfo(root + QLatin1Char('/') + entry).isFile())
            files[entry] = test_support::Read_Bytes(root + QLatin1Char('/') + entry);
    return files;
}

// Esc in the save dialog, and No to replacing the file followed by Cancel,
// from the configuration window and the calibration window's Save: the car
// file and the History folder stay as they were.
TEST_F(Drova_Writes, A_Cancelled_Save_Dialog_Changes_No_File)
{
    Make_ECU(Writes_ECU);
    Make_Windows();
    ASSERT_TRUE(QDir().mkpath(Config_Folder()));
    Settings->CFG_File_Path = Config_Folder();
    Settings->Show_Dialogs = true;
    Controls_Ready = true;
    Cfg_View& cfg = drova::Form_CFG->View;
    Clb_View& clb = drova::Form_CLB->View;
    const QString file = Config_Folder() + QStringLiteral("/CAN1.cfg");
    cfg.Edit_Car_Num->setText(QStringLiteral("CAN1"));
    {
        test_support::Scripted_Dialogs dialogs;
        dialogs.Answer_Path(file);
        cfg.Button_CFG_Save->click();
    }
    ASSERT_TRUE(QFile::exists(file));
    ASSERT_TRUE(QDir(Config_Folder() + QStringLiteral("/History")).exists());
    const std::map<QString, QByteArray> saved = Files_Below(Config_Folder());
    const QString file_name = Settings->CFG_File_Name;
    // What a save would now write differently.
    Configuration.PG_Temper = Configuration.PG_Temper == 41 ? 43 : 41;

    for (QAbstractButton* save : {static_cast<QAbstractButton*>(cfg.Button_CFG_Save),
                                  static_cast<QAbstractButton*>(clb.Button_CLB_Save)}) {
        SCOPED_TRACE(save->objectName().toStdString());
        {
            SCOPED_TRACE("Esc");
            test_support::Scripted_Dialogs dialogs;  // no answer: cancelled
            save->click();
            ASSERT_EQ(dialogs.Questions.size(), 1u);
            EXPECT_EQ(Files_Below(Config_Folder()), saved);
            EXPECT_EQ(Settings->CFG_File_Name, file_name);
        }
        {
            SCOPED_TRACE("No to replacing, then Cancel");
            save->click();  // the window's own dialogs
            test_support::No_To_Replacing_Then_Cancel(file);
            if (HasFatalFailure())
                return;
            EXPECT_EQ(Files_Below(Config_Folder()), saved);
            EXPECT_EQ(Settings->CFG_File_Name, file_name);
        }
    }
}

// ---- the calibration window's 'T' ----

// The current file names another car than the ECU holds: 'T' writes the curve
// shown, and no car name goes before it.
TEST_F(Drova_Writes, T_In_The_Calibration_Window_Writes_The_Curve_And_No_Car_Name)
{
    Connect();
    Open_Calibration_Window();
    ASSERT_TRUE(QDir().mkpath(Config_Folder()));
    Settings->CFG_File_Path = Config_Folder();
    Controls_Ready = true;
    drova::Form_CFG->View.Edit_Car_Num->setText(QStringLiteral("AB12"));
    ASSERT_EQ(Settings->CFG_File_Name, QStringLiteral("AB12.cfg"));
    ASSERT_NE(Configuration.Car_Num, QStringLiteral("AB12"));
    const test_support::Bytes name = memory->Car_Name();
    CLB_Gas_Point[3] += 173;  // a point moved in the window
    const std::size_t from = fake.Received_Count();

    QTest::keyClick(drova::Form_CLB->windowHandle(), Qt::Key_T);
    ASSERT_TRUE(Settled(from, 3));
    const std::string written = Written_Since(from);
    EXPECT_FALSE(written.empty()) << "the curve goes";
    EXPECT_EQ(written.find('-'), std::string::npos) << written;
    EXPECT_EQ(memory->Car_Name(), name);
    for (int point = 0; point <= CLB_Last_Index(); ++point)
        for (int which = 0; which < 3; ++which) {
            const std::uint8_t code = test_support::Point_Code(point, which);
            EXPECT_EQ(memory->Get(code), test_support::Record_Pair(code, Class_Script)) << point << ' ' << which;
        }
}

}  // namespace
}  // namespace drova_test
