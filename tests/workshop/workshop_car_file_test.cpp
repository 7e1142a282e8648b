// Car files and values through the workshop's real window on a fake ECU: what
// reaches the ECU is saved in the car file after the next live-data request,
// the settings' last car file fills the record at start-up, a byte read from
// the ECU goes back unchanged, a type index the ECU's list lacks keeps its
// name, and a far number from a file reaches the ECU within its range.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <cstring>

#include <algorithm>
#include <optional>
#include <vector>
#include <QLineEdit>

#include "record/calibration_curve.h"
#include "record/configuration_record.h"
#include "config/car_file_ranges.h"
#include "config/config_file_transmit.h"
#include "frame/frame_state.h"
#include "frame/language.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/pages/stg_page.h"
#include "link/param_encoders.h"
#include "link/request_codes.h"
#include "main_window_fixture.h"
#include "support/message_capture.h"
#include "support/test_files.h"
#include "support/top_level.h"
#include "platform/views/vcl_controls.h"
#include "workshop_ecu_fixture.h"

namespace {

using namespace workshop_test;
// The fake's class bytes, before the link's of the same names.
using test_support::Class_Chain;
using test_support::Class_Script;

class Workshop_Car_File : public Workshop_ECU_Test {
protected:
    // The settings name a car file in the work folder's Config folder.
    void Name_Car_File(const QByteArray& name, const QByteArray& contents = {})
    {
        ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Config"))));
        if (!contents.isEmpty())
            Write_File(QStringLiteral("Config/") + QString::fromLatin1(name), contents);
        Write_File(QStringLiteral("ZelmarGAS.ini"), "Port_Name          " + Port_Path().toUtf8() +
                                                        " {}\r\nReply_Delay        5 {}\r\n"
                                                        "Save_Dir           True {}\r\n"
                                                        "CFG_File_Path      " + Path(QStringLiteral("Config")).toUtf8() +
                                                        " {}\r\nCFG_File_Name      " + name + " {}\r\n");
    }

    QByteArray Car_File(const QString& name) const
    {
        return test_support::Read_Bytes(Path(QStringLiteral("Config/") + name));
    }

    // Waits until the ECU holds what the family's encoder makes of the record for code.
    bool ECU_Holds(std::uint8_t code)
    {
        return Wait_Until([&] { return memory.Get(code) == Encoded(code); }, 5000);
    }
};

TEST_P(Workshop_Car_File, A_Value_Sent_To_The_ECU_Ends_In_The_Car_File)
{
    memory.Set_Car_Name("OLD1");
    Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    const Bytes name = memory.Car_Name();
    // The car number chosen after the read, as the car-number edit or the
    // wizard leaves it once its file is written: no number typed anew.
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Config"))));
    Settings->CFG_File_Path = Path(QStringLiteral("Config"));
    Settings->CFG_File_Name = QStringLiteral("AB123.cfg");
    Car_Num_Set = true;
    Configuration.PG_RPM = 2500;
    // A name Windows-1251 cannot hold makes the file UTF-8, never '?'.
    Configuration.User_Name = QString::fromUtf8("Łukasz Żółć");
    const std::size_t from = fake.Received_Count();
    ASSERT_TRUE(Queue_Pending_Command('C'));
    ASSERT_TRUE(ECU_Holds('C'));
    ASSERT_TRUE(Wait_Until([&] { return Car_File(QStringLiteral("AB123.cfg")).contains("\r\nPG_RPM             2500 {"); },
                           5000));
    EXPECT_FALSE(CFG_Unsaved);
    const QByteArray file = Car_File(QStringLiteral("AB123.cfg"));
    EXPECT_TRUE(file.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(file.contains(QString::fromUtf8("Łukasz Żółć").toUtf8()));
    // The file is saved; the ECU keeps its car name, which only a number
    // typed anew (or the next Transmit) replaces.
    ASSERT_TRUE(Write_Done(from));
    EXPECT_EQ(memory.Car_Name(), name);
    EXPECT_FALSE(Received_Since(from, [](const Bytes& f) { return f.size() >= 2 && f[1] == '-'; }));
    EXPECT_TRUE(ECU_Connected);
}

// One value changed on the page with Transmit_Now on goes alone, whatever the
// car number: a number typed anew whose file is new saves that file and
// names no ECU; one whose file exists asks first, and the ECU then takes
// the name by a write of its own. Neither turns into a configuration write.
TEST_P(Workshop_Car_File, A_Changed_Value_With_A_New_Car_Number_Is_Sent_Alone)
{
    Write_File(QStringLiteral("Config/HAVE1.cfg"), "Car_Model          Niva {}\r\n");
    memory.Set_Car_Name("OLD1");
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    ASSERT_EQ(Configuration.Car_Num, QStringLiteral("OLD1"));
    Settings->CFG_File_Path = Path(QStringLiteral("Config"));
    Settings->Transmit_Now = true;
    Controls_Ready = true;
    const struct {
        const char* number;
        bool file_exists;
    } cases[] = {{"NEW1", false}, {"HAVE1", true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.number);
        const Bytes name_before = memory.Car_Name();
        w.CFG.Edit_Car_Num->setText(QString::fromLatin1(k.number));
        ASSERT_TRUE(Car_Num_Changed);
        const std::size_t from = fake.Received_Count();
        w.CFG.UpDown_CFG_Inject_Start->Set_Position(Configuration.Inject_Start);
        w.CFG.UpDown_CFG_Inject_Start->Step(Up_Down_Button::Up);
        ASSERT_TRUE(ECU_Holds('H'));
        if (k.file_exists) {
            QMessageBox* box = nullptr;
            ASSERT_TRUE(Wait_Until(
                [&] { return (box = test_support::Visible_Top_Level<QMessageBox>(QStringLiteral("Overwrite_Question"))); },
                5000));
            box->button(QMessageBox::Yes)->click();
        }
        const QString file = QString::fromLatin1(k.number) + QStringLiteral(".cfg");
        ASSERT_TRUE(Wait_Until([&] { return !CFG_Unsaved && QFile::exists(Path(QStringLiteral("Config/") + file)); }, 5000));
        Bytes expected(k.number, k.number + std::strlen(k.number));
        expected.resize(8, 0xFF);
        if (k.file_exists) {
            EXPECT_TRUE(Wait_Until([&] { return memory.Car_Name() == expected; }, 5000));
        }
        // Polling goes on, and nothing else is written.
        ASSERT_TRUE(Write_Done(from));
        const std::size_t settled = fake.Received_Count();
        EXPECT_TRUE(Wait_Until([&] { return Polls_Since(settled) >= 4; }, 5000));
        EXPECT_FALSE(Car_Num_Changed);
        // The value and what travels with it: no configuration write.
        if (Cls() == Class_Chain) {
            EXPECT_FALSE(Received_Since(from, [](const Bytes& f) { return f.size() >= 2 && f[1] == 'A'; }));
        } else {
            int blocks = 0;
            for (std::size_t i = from; i < fake.Received().size(); ++i)
                blocks += fake.Received()[i].bytes.size() >= 2 && fake.Received()[i].bytes[1] == '2';
            EXPECT_EQ(blocks, 1);
        }
        if (k.file_exists) {
            EXPECT_EQ(memory.Car_Name(), expected);
            EXPECT_EQ(Configuration.Car_Num, QString::fromLatin1(k.number));
        } else {
            EXPECT_EQ(memory.Car_Name(), name_before);
            EXPECT_FALSE(Received_Since(from, [](const Bytes& f) { return f.size() >= 2 && f[1] == '-'; }));
        }
    }
    Controls_Ready = false;
}

// With no file chosen a sent value has nowhere to be saved: it stays
// unsaved, no file is written, and no message comes back at every poll.
TEST_P(Workshop_Car_File, A_Value_Sent_Without_A_Chosen_File_Asks_For_None)
{
    memory.Set_Car_Name("OLD1");
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    ASSERT_TRUE(Car_Num_Set);  // the named ECU's file
    w.STG.Button_File_Name_Default->click();
    ASSERT_EQ(Settings->CFG_File_Name, QStringLiteral("Default"));
    const QStringList files_before = test_support::Tree_Below(work.path());
    test_support::Message_Capture told;
    const std::size_t from = fake.Received_Count();
    ASSERT_TRUE(Queue_Pending_Command('C'));
    ASSERT_TRUE(ECU_Holds('C'));
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 6; }, 10000));
    EXPECT_TRUE(told.Messages.isEmpty()) << told.Texts.join('\n').toStdString();
    EXPECT_TRUE(CFG_Unsaved);
    EXPECT_EQ(test_support::Tree_Below(work.path()), files_before);
}

// The ECU names the car whose file the program started with: that file is the
// car's own, shown in green, and Transmit writes without asking about it, the
// configuration alone or with the curve read from the ECU (all nine points on
// nine-point firmware, though the file's start was on six).
TEST_P(Workshop_Car_File, The_Car_The_ECU_Names_Is_Its_Own_File_And_Transmit_Asks_Nothing)
{
    Name_Car_File("AB123.cfg", "Car_Model          Opel {}\r\nPG_RPM             2700 {}\r\n");
    memory.Set_Car_Name("AB123");
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    ASSERT_EQ(Configuration.Car_Num, QStringLiteral("AB123"));
    const QLabel* state = w.CFG.Label_Car_File;
    EXPECT_FALSE(state->isHidden());
    EXPECT_EQ(state->text(), Lang_Text(QStringLiteral("Error_CurrentWrite")));
    EXPECT_EQ(state->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_FALSE(Car_Num_Changed);

    // The points as the ECU holds them: gas and petrol of each (the slopes are worked out anew).
    const auto points = [&] {
        std::vector<std::optional<Pair>> held;
        for (int i = 0; i < CLB_Points_Max; ++i)
            for (const int which : {1, 2})
                held.push_back(memory.Get(test_support::Point_Code(i, which)));
        return held;
    };
    const auto held = points();
    test_support::Message_Capture told;
    for (const bool with_curve : {false, true}) {
        SCOPED_TRACE(with_curve ? "with the curve" : "the configuration alone");
        Configuration.PG_RPM = with_curve ? 2650 : 2600;
        Settings->Save_Load_Data = with_curve;
        const std::size_t from = fake.Received_Count();
        w.CFG.Button_CFG_Transmitt->click();
        EXPECT_EQ(test_support::Visible_Top_Level<QMessageBox>(QStringLiteral("Overwrite_Question")), nullptr);
        ASSERT_TRUE(Write_Done(from));
        EXPECT_TRUE(told.Texts.isEmpty()) << told.Texts.join('\n').toStdString();
        Expect_ECU_Holds_The_Configuration();
        // The curve goes as a block ('3') or point by point ('b' is point 0's gas).
        EXPECT_EQ(Received_Since(from, [](const Bytes& f) { return f.size() >= 2 && (f[1] == '3' || f[1] == 'b'); }),
                  with_curve);
        EXPECT_EQ(points(), held);
    }
}

TEST_P(Workshop_Car_File, Start_Up_Reads_The_Last_Car_File)
{
    // Firmware 4.52 has CNG: the lambda pair is read under its power names
    // even though the program starts without it.
    Name_Car_File("LAST.cfg", "Program_Name       ZKs6 {}\r\nProgram_Version    4.52 {}\r\n"
                              "PG_RPM             2700 {}\r\nCar_Model          Niva {}\r\n"
                              "Supp_Lambda        300 {}\r\nInfl_Lambda        7 {}\r\n"
                              "Supp_Power         1250 {}\r\nInfl_Power         35 {}\r\n");
    Start(Test_Timing());
    EXPECT_EQ(Configuration.PG_RPM, 2700);
    EXPECT_EQ(Configuration.Car_Model, QStringLiteral("Niva"));
    EXPECT_EQ(Configuration.Supp_Lambda, 1250);
    EXPECT_EQ(Configuration.Infl_Lambda, 35);
    EXPECT_TRUE(CNG_On);
}

// The curve at start-up: the last car file's, read with the point count of
// the firmware the file names (keys of points beyond it are strays); without
// a file the nine-point default.
TEST_P(Workshop_Car_File, Start_Up_Takes_The_Curve_Of_The_Last_Car_File)
{
    const auto curve_lines = [](int points) {
        QByteArray lines;
        for (int i = 0; i < points; ++i)
            lines += QStringLiteral("Gas_Point_%1 %2 {}\r\nPetrol_Point_%1 %3 {}\r\n")
                         .arg(i)
                         .arg(1111 + 3000 * i)
                         .arg(500 + 2400 * i)
                         .toLatin1();
        return lines;
    };
    const struct {
        const char* name;
        QByteArray file;  // empty: no car file chosen
        int last;
        int petrol_range;
        std::int32_t gas_1;
    } cases[] = {
        {"nine points of 4.52", "Program_Version    4.52 {}\r\n" + curve_lines(9), 8, 25000, 4111},
        {"six points of 2.20", "Program_Version    2.20 {}\r\n" + curve_lines(6), 5, 20000, 4111},
        {"nine points for a six-point firmware", "Program_Version    2.20 {}\r\n" + curve_lines(9), 5, 20000, 4111},
        {"no car file", {}, 8, 25000, 3840},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Name_Car_File(c.file.isEmpty() ? QByteArray("Default") : QByteArray("CURVE.cfg"), c.file);
        CLB_Gas_Point.fill(0);
        Start(Test_Timing());
        EXPECT_EQ(CLB_Last_Point, c.last);
        EXPECT_EQ(CLB_Petrol_Range, c.petrol_range);
        EXPECT_EQ(CLB_Gas_Point[1], c.gas_1);
    }
}

TEST_P(Workshop_Car_File, A_Far_Number_From_The_File_Reaches_The_ECU_Within_Its_Range)
{
    Name_Car_File("HOT.cfg", "PG_Temper          6600 {}\r\nGP_Time            2147483647 {}\r\n"
                             "Inject_Range       -40 {}\r\n");
    TForm_ZelmarGAS& w = Start(Test_Timing());
    // Held to what the ECU holds of each: a temperature sensor's span, a byte, a word of thousands.
    const int hottest = Car_File_Range(&Configuration_Class::PG_Temper)->Max;
    EXPECT_EQ(Configuration.PG_Temper, hottest);
    EXPECT_EQ(Configuration.GP_Time, 255);
    EXPECT_EQ(Configuration.Inject_Range, 0);
    const Configuration_Class from_file = Configuration;
    Seed();
    // The ECU holds other values, so the write must bring these.
    memory.Set('A', Pair{0, 40});
    w.Start_Up();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    ASSERT_TRUE(Wait_Until([&] { return !Read_All_Data && Polls_Since(0) >= 2; }, 10000));
    Configuration = from_file;
    const std::size_t from = fake.Received_Count();
    Configuration_Transmit();
    ASSERT_TRUE(Write_Done(from));
    // The temperature table falls one degree a code from 150.0 degrees: a
    // temperature above it is its code 0, 150 degrees (6600 cut to its low
    // bits would be 46.4).
    EXPECT_EQ(memory.Get('A'), Encoded('A'));
    EXPECT_EQ(memory.Get('A'), (Pair{0, 0}));
    EXPECT_EQ(memory.Get('E')->B2, 255);
}

// The Configuration page shows the record after a read from the ECU and after
// anything else that raises the record's notice: no path calls its show itself.
TEST_P(Workshop_Car_File, The_Configuration_Page_Shows_The_Record_After_A_Read_And_Every_Notice)
{
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    const int before = Configuration.PG_RPM;
    Workshop_ECU_Test::ECU_Holds([](Configuration_Class& c) { c.PG_RPM = 2730; });
    ASSERT_TRUE(Queue_Pending_Command(Cmd_Receive_CFG));
    EXPECT_TRUE(Wait_Until([&] {
        return Configuration.PG_RPM != before && w.CFG.Edit_CFG_PG_RPM->text() == QString::number(Configuration.PG_RPM);
    }, 5000)) << Configuration.PG_RPM << " shown as " << w.CFG.Edit_CFG_PG_RPM->text().toStdString();
    EXPECT_EQ(w.CFG.UpDown_CFG_PG_RPM->Position(), Configuration.PG_RPM);
    // A path that only changes the record and raises its notice.
    Configuration.PG_RPM += 100;
    Configuration_Changed();
    EXPECT_EQ(w.CFG.Edit_CFG_PG_RPM->text(), QString::number(Configuration.PG_RPM));
    EXPECT_EQ(w.CFG.UpDown_CFG_PG_RPM->Position(), Configuration.PG_RPM);
}

INSTANTIATE_TEST_SUITE_P(Both, Workshop_Car_File,
                         ::testing::Values(Family{Class_Chain, "2.20"}, Family{Class_Script, "2.58"},
                                           Family{Class_Script, "4.52"}),
                         [](const auto& info) {
                             return std::string(info.param.cls == Class_Chain ? "Chain_" : "Script_") +
                                    info.param.version.substr(0, 1) + info.param.version.substr(2);
                         });

using Workshop_Script_Values = Workshop_Car_File;

// A factor byte between two percents is read as the lower percent and goes
// back as it came when the configuration is written unchanged.
TEST_P(Workshop_Script_Values, A_Factor_Byte_Read_From_The_ECU_Goes_Back_Unchanged)
{
    TForm_ZelmarGAS& w = Start(Test_Timing());
    Seed();
    memory.Set(0xA3, Pair{10, 127});
    memory.Set(0xA7, Pair{4, 1});
    w.Start_Up();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    ASSERT_TRUE(Wait_Until([&] { return !Read_All_Data && Polls_Since(0) >= 2; }, 10000));
    EXPECT_EQ(Configuration.Inject_Corr_Factor, 99);
    EXPECT_EQ(Configuration.Petrol_Filter_Factor, 0);
    const std::size_t from = fake.Received_Count();
    Configuration_Transmit();
    ASSERT_TRUE(Write_Done(from));
    EXPECT_EQ(memory.Get(0xA3), (Pair{10, 127}));
    EXPECT_EQ(memory.Get(0xA7), (Pair{4, 1}));
}

INSTANTIATE_TEST_SUITE_P(Script, Workshop_Script_Values, ::testing::Values(Family{Class_Script, "4.52"}),
                         [](const auto&) { return "Script_452"; });

using Workshop_Chain_Types = Workshop_Car_File;

// An RPM source the ECU's list lacks keeps the record's name, is told once
// and goes back as the record's index, never as 0.
TEST_P(Workshop_Chain_Types, A_Type_Index_Outside_The_List_Keeps_The_Name)
{
    TForm_ZelmarGAS& w = Start(Test_Timing());
    test_support::Message_Capture capture;  // in place of the window's pop-up
    const QString source = Configuration.RPM_Source;
    Seed();
    const Pair gp_time = *memory.Get('E');
    memory.Set('E', Pair{gp_time.B2, 200});
    w.Start_Up();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    ASSERT_TRUE(Wait_Until([&] { return !Read_All_Data && Polls_Since(0) >= 2; }, 10000));
    EXPECT_EQ(Configuration.RPM_Source, source);
    EXPECT_EQ(capture.Texts.filter(QStringLiteral("RPM source 200")).size(), 1) << capture.Texts.join('\n').toStdString();
    const std::size_t from = fake.Received_Count();
    Configuration_Transmit();
    ASSERT_TRUE(Write_Done(from));
    EXPECT_EQ(memory.Get('E'), Encoded('E'));
    EXPECT_NE(memory.Get('E')->B3, 0);
}

// A car number ending in 'я' (0xFF there) would read back as a shorter
// number and select another car's file: it is refused and never written.
TEST_P(Workshop_Chain_Types, A_Car_Number_The_ECU_Cannot_Keep_Is_Never_Written)
{
    Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    test_support::Message_Capture capture;
    memory.Set_Car_Name("AB1");
    const Bytes before = memory.Car_Name();
    Settings->CFG_File_Name = QString::fromUtf8("AB1я.cfg");
    const std::size_t from = fake.Received_Count();
    Configuration_Transmit();
    ASSERT_TRUE(Write_Done(from));
    EXPECT_EQ(memory.Car_Name(), before);
    EXPECT_FALSE(Received_Since(from, [](const Bytes& f) { return f.size() >= 2 && f[1] == '-'; }));
    EXPECT_EQ(capture.Texts.size(), 1) << capture.Texts.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Chain, Workshop_Chain_Types, ::testing::Values(Family{Class_Chain, "2.20"}),
                         [](const auto&) { return "Chain_220"; });

}  // namespace
