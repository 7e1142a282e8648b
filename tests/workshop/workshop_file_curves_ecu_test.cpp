// Curves from car files that the program cannot take, through the workshop's
// real window on a fake ECU (4.52) that holds a curve of its own: a value no
// ECU word carries refuses the whole curve with a word, a missing key leaves
// its point, a start file's refused curve is told on the shown window, and a
// save of a curve Transmit refused says that it was not sent.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>

#include <map>
#include <optional>
#include <vector>

#include "config/views/dtb_window.h"
#include "frame/settings.h"
#include "record/configuration_record.h"
#include "frame/views/message_popups.h"
#include "link/block_decoders.h"
#include "link/param_codes.h"
#include "link/request_codes.h"
#include "main_window_fixture.h"
#include "record/calibration_curve.h"
#include "support/message_capture.h"
#include "support/test_files.h"
#include "support/unreadable_start_files.h"
#include "workshop_ecu_fixture.h"

namespace {

using namespace workshop_test;
using Points = std::array<std::int32_t, CLB_Points_Max>;

class Workshop_File_Curves : public Workshop_ECU_Test {
protected:
    // The ECU holds a curve of its own (no default point), read by the window.
    TForm_ZelmarGAS& Start_Holding_Curve()
    {
        TForm_ZelmarGAS& w = Start(Test_Timing());
        for (int i = 0; i < CLB_Points_Max; ++i) {
            CLB_Petrol_Point[static_cast<std::size_t>(i)] = 1030 + 2870 * i;
            CLB_Gas_Point[static_cast<std::size_t>(i)] = 1530 + 1870 * i;
        }
        Calc_CLB_Slopes();  // the ECU's slopes are those of its points
        Seed();
        CLB_Gas_Point.fill(0);
        CLB_Petrol_Point.fill(0);
        w.Start_Up();
        EXPECT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
        EXPECT_TRUE(Wait_Until([&] { return !Read_All_Data && Polls_Since(0) >= 2; }, 10000));
        EXPECT_EQ(CLB_Last_Point, CLB_Last_Point_Nine);
        EXPECT_NE(CLB_Gas_Point[2], 0);
        ecu_gas = CLB_Gas_Point;
        ecu_petrol = CLB_Petrol_Point;
        ecu_curve = ECU_Curve();
        EXPECT_TRUE(QDir().mkpath(Path(QStringLiteral("Config"))));
        Settings->CFG_File_Path = Path(QStringLiteral("Config"));
        Settings->CFG_File_Name = QStringLiteral("LIVE1.cfg");
        Settings->Save_Dir = false;
        Settings->Save_Load_Data = true;
        Settings->Show_Dialogs = false;
        return w;
    }

    // A car file of the ECU's curve + 50 µs gas, + 100 µs petrol; a value
    // given for a key replaces it, a key with no value is left out.
    void Write_Car_File(const QString& name, const std::map<QString, std::optional<QByteArray>>& values)
    {
        QByteArray bytes = "Program_Version    4.52 {}\r\n";
        for (int i = 0; i < CLB_Points_Max; ++i) {
            const auto k = static_cast<std::size_t>(i);
            for (const auto& [key, time] : {std::pair{QStringLiteral("Gas_Point_%1").arg(i), ecu_gas[k] + 50},
                                            std::pair{QStringLiteral("Petrol_Point_%1").arg(i), ecu_petrol[k] + 100}}) {
                QByteArray value = QByteArray::number(time);
                if (const auto it = values.find(key); it != values.end()) {
                    if (!it->second)
                        continue;
                    value = *it->second;
                }
                bytes += key.toLatin1().leftJustified(19, ' ') + value + " {}\r\n";
            }
        }
        test_support::Write_Bytes(Path(QStringLiteral("Config/") + name), bytes);
    }

    // The clients database's Load of a row, as its double click; it runs after the next answer.
    void Load_From_Clients_Database(const QString& number)
    {
        TForm_DTB form;
        form.FormActivate();
        const auto rows = form.ListView_DTB->findItems(number, Qt::MatchExactly, 0);
        ASSERT_EQ(rows.size(), 1);
        form.ListView_DTB->setCurrentItem(rows[0]);
        form.ListView_DTBDblClick();
        ASSERT_EQ(Pending_Command, Cmd_Load_CFG_File);
        ASSERT_TRUE(Wait_Until([] { return Pending_Command == 0; }, 5000));
    }

    // What the ECU holds of the curve's codes (the identifier that ends the block is no part of it).
    std::vector<std::optional<Pair>> ECU_Curve() const
    {
        std::vector<std::optional<Pair>> pairs;
        for (const std::uint8_t code : CLB_Param_Codes(CLB_Last_Point))
            if (code != Code_Car_ID)
                pairs.push_back(memory.Get(code));
        return pairs;
    }

    Points ecu_gas{}, ecu_petrol{};
    std::vector<std::optional<Pair>> ecu_curve;
};

// A file's gas time that no ECU word carries, a negative one, or no number
// at all: the whole curve is refused with a word naming the key, the record
// keeps the ECU's curve, and Transmit sends back what the ECU holds.
TEST_P(Workshop_File_Curves, A_Value_No_ECU_Word_Carries_Refuses_The_Whole_Curve_With_A_Word)
{
    TForm_ZelmarGAS& w = Start_Holding_Curve();
    const struct {
        const char* name;
        QByteArray value;
    } cases[] = {
        {"70000", "70000"}, {"-5", "-5"}, {"65536", "65536"}, {"text", "fast"}, {"empty", ""},
        // A CR alone in a file of CRLF lines ends no line: "50" is not the point.
        {"bare CR", "50\r00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write_Car_File(QStringLiteral("BAD1.cfg"), {{QStringLiteral("Gas_Point_8"), c.value}});
        test_support::Message_Capture told;
        Load_From_Clients_Database(QStringLiteral("BAD1"));
        EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("BAD1.cfg"));
        EXPECT_EQ(CLB_Gas_Point, ecu_gas);
        EXPECT_EQ(CLB_Petrol_Point, ecu_petrol);
        ASSERT_EQ(told.Texts.size(), 1) << told.Texts.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(told.Texts[0].contains(QStringLiteral("calibration data in this file are wrong")))
            << told.Texts[0].toStdString();
        EXPECT_TRUE(told.Texts[0].contains(QStringLiteral("Gas_Point_8"))) << told.Texts[0].toStdString();

        const std::size_t from = fake.Received_Count();
        w.CLB.Button_CLB_Transmitt->click();
        ASSERT_TRUE(Write_Done(from));
        EXPECT_EQ(ECU_Curve(), ecu_curve);
    }
}

// A car file whose lines have a tab between key and value (one, several, a
// blank and a tab), loaded through the clients database while connected:
// every point is the file's, nothing is told, Transmit sends the file's curve
// whole, and a save writes each key once with the file's value.
TEST_P(Workshop_File_Curves, A_Tab_Between_Key_And_Value_Sends_The_Files_Curve)
{
    TForm_ZelmarGAS& w = Start_Holding_Curve();
    const char* gaps[] = {"\t", "\t\t\t", " \t", "\t "};
    QByteArray bytes = "Program_Version\t4.52 {}\r\n";
    for (int i = 0; i < CLB_Points_Max; ++i) {
        const auto k = static_cast<std::size_t>(i);
        bytes += "Gas_Point_" + QByteArray::number(i) + gaps[i % 4] + QByteArray::number(ecu_gas[k] + 50) + " {}\r\n";
        bytes += "Petrol_Point_" + QByteArray::number(i) + gaps[(i + 1) % 4] + QByteArray::number(ecu_petrol[k] + 100) +
                 "\r\n";
    }
    test_support::Write_Bytes(Path(QStringLiteral("Config/TAB1.cfg")), bytes);
    test_support::Message_Capture told;
    Load_From_Clients_Database(QStringLiteral("TAB1"));
    EXPECT_TRUE(told.Texts.isEmpty()) << told.Texts.join(QLatin1Char('\n')).toStdString();
    Points file_gas{}, file_petrol{};
    for (std::size_t k = 0; k < CLB_Points_Max; ++k) {
        file_gas[k] = ecu_gas[k] + 50;
        file_petrol[k] = ecu_petrol[k] + 100;
    }
    EXPECT_EQ(CLB_Gas_Point, file_gas);
    EXPECT_EQ(CLB_Petrol_Point, file_petrol);

    const std::size_t from = fake.Received_Count();
    w.CLB.Button_CLB_Transmitt->click();
    ASSERT_TRUE(Write_Done(from));
    const std::vector<std::optional<Pair>> sent = ECU_Curve();
    EXPECT_NE(sent, ecu_curve);
    std::vector<std::optional<Pair>> file_curve;
    for (const std::uint8_t code : CLB_Param_Codes(CLB_Last_Point))
        if (code != Code_Car_ID)
            file_curve.push_back(Encoded(code));
    EXPECT_EQ(sent, file_curve);

    w.CLB.Button_CLB_Save->click();
    const QByteArray point_3 = "\r\nGas_Point_3        " + QByteArray::number(file_gas[3]) + " {";
    QByteArray saved;
    ASSERT_TRUE(Wait_Until([&] {
        saved = test_support::Read_Bytes(Path(QStringLiteral("Config/TAB1.cfg")));
        return Pending_Command == 0 && saved.contains(point_3);
    }, 5000)) << saved.toStdString();
    EXPECT_EQ(saved.count("Gas_Point_3"), 1) << saved.toStdString();
    EXPECT_EQ(saved.count("Petrol_Point_3"), 1) << saved.toStdString();
}

// A point the file lacks keeps what it held before the load (the ECU's),
// never the default curve's time; the others come from the file.
TEST_P(Workshop_File_Curves, A_Missing_Point_Keeps_What_It_Held_Before_The_Load)
{
    Start_Holding_Curve();
    Write_Car_File(QStringLiteral("GAP1.cfg"), {{QStringLiteral("Petrol_Point_6"), std::nullopt},
                                                {QStringLiteral("Gas_Point_2"), std::nullopt}});
    test_support::Message_Capture told;
    Load_From_Clients_Database(QStringLiteral("GAP1"));
    EXPECT_TRUE(told.Texts.isEmpty()) << told.Texts.join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < CLB_Points_Max; ++i) {
        SCOPED_TRACE(i);
        const auto k = static_cast<std::size_t>(i);
        EXPECT_EQ(CLB_Gas_Point[k], ecu_gas[k] + (i == 2 ? 0 : 50));
        EXPECT_EQ(CLB_Petrol_Point[k], ecu_petrol[k] + (i == 6 ? 0 : 100));
    }
}

// A gas time the ECU's word carries but Transmit refuses: the file's own
// value. Transmit says so and sends nothing; the save keeps the value and
// says that the curve was not sent.
TEST_P(Workshop_File_Curves, A_Save_Of_A_Curve_Transmit_Refused_Says_It_Was_Not_Sent)
{
    TForm_ZelmarGAS& w = Start_Holding_Curve();
    Write_Car_File(QStringLiteral("FAR1.cfg"), {{QStringLiteral("Gas_Point_4"), QByteArray("40000")}});
    Load_From_Clients_Database(QStringLiteral("FAR1"));
    ASSERT_EQ(CLB_Gas_Point[4], 40000);
    test_support::Message_Capture told;
    const std::size_t from = fake.Received_Count();
    w.CLB.Button_CLB_Transmitt->click();
    ASSERT_TRUE(Write_Done(from));
    EXPECT_EQ(ECU_Curve(), ecu_curve);
    ASSERT_EQ(told.Texts.size(), 1);
    EXPECT_TRUE(told.Texts[0].contains(QStringLiteral("Calibration data not transmitted")));

    told.Texts.clear();
    w.CLB.Button_CLB_Save->click();
    ASSERT_TRUE(Wait_Until([&] { return Pending_Command == 0 && !told.Texts.isEmpty(); }, 5000));
    const QByteArray file = test_support::Read_Bytes(Path(QStringLiteral("Config/FAR1.cfg")));
    EXPECT_TRUE(file.contains("\r\nGas_Point_4        40000 {")) << file.toStdString();
    ASSERT_EQ(told.Texts.size(), 1);
    EXPECT_TRUE(told.Texts[0].contains(QStringLiteral("not sent"))) << told.Texts[0].toStdString();
    EXPECT_TRUE(told.Texts[0].contains(QStringLiteral("point 4"))) << told.Texts[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Script, Workshop_File_Curves, ::testing::Values(Family{test_support::Class_Script, "4.52"}),
                         [](const auto&) { return std::string("Script"); });

// The last car file's curve refused at start-up (its petrol times do not
// rise): the default curve is in use, and the word comes up on the window
// once it shows, not in the log alone.
class Workshop_Start_Curve : public Main_Window_Test {};

TEST_F(Workshop_Start_Curve, A_Start_Files_Refused_Curve_Is_Told_On_The_Shown_Window)
{
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Config"))));
    QByteArray file = "Program_Version    4.52 {}\r\n";
    const int petrol[] = {0, 2000, 4000, 6000, 6000, 12000, 16000, 20000, 25000};
    for (int i = 0; i < CLB_Points_Max; ++i)
        file += "Gas_Point_" + QByteArray::number(i) + "        " + QByteArray::number(2100 + 2000 * i) +
                " {}\r\nPetrol_Point_" + QByteArray::number(i) + "     " + QByteArray::number(petrol[i]) + " {}\r\n";
    Write_File(QStringLiteral("Config/AB123.cfg"), file);
    Write_File(QStringLiteral("ZelmarGAS.ini"), "Save_Dir           True {}\r\nCFG_File_Path      " +
                                                    Path(QStringLiteral("Config")).toUtf8() +
                                                    " {}\r\nCFG_File_Name      AB123.cfg {}\r\n");
    TForm_ZelmarGAS& w = Start();
    EXPECT_EQ(CLB_Petrol_Point[4], 9000);  // the default curve's
    Show(w);
    ASSERT_TRUE(test_support::Wait_Until([] { return Form_MsgOK != nullptr && Form_MsgOK->isVisible(); }, 5000));
    const QString text = Form_MsgOK->Label_MsgOK->text();
    EXPECT_TRUE(text.contains(QStringLiteral("does not rise above point 3"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("AB123.cfg"))) << text.toStdString();
}

// The last car file cannot be read (a folder, a FIFO, a link to a device or an
// oversized file by its name): the program starts on the default configuration and curve, and
// says why on the window once it shows, not in the log alone.
class Workshop_Start_File : public Main_Window_Test,
                            public ::testing::WithParamInterface<test_support::Unreadable_Kind> {};

TEST_P(Workshop_Start_File, One_That_Cannot_Be_Read_Is_Told_On_The_Shown_Window)
{
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Config"))));
    test_support::Make_Unreadable(Path(QStringLiteral("Config/AB123.cfg")), GetParam());
    Write_File(QStringLiteral("ZelmarGAS.ini"), "Save_Dir           True {}\r\nCFG_File_Path      " +
                                                    Path(QStringLiteral("Config")).toUtf8() +
                                                    " {}\r\nCFG_File_Name      AB123.cfg {}\r\n");
    TForm_ZelmarGAS& w = Start();
    EXPECT_EQ(CLB_Petrol_Point[4], 9000);  // the default curve's
    EXPECT_FALSE(Form_MsgOK != nullptr && Form_MsgOK->isVisible());
    Show(w);
    ASSERT_TRUE(test_support::Wait_Until([] { return Form_MsgOK != nullptr && Form_MsgOK->isVisible(); }, 5000));
    const QString text = Form_MsgOK->Label_MsgOK->text();
    EXPECT_TRUE(text.contains(QStringLiteral("AB123.cfg"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("default configuration"))) << text.toStdString();
    // No save after a write will try it: the word says so now, not at every poll.
    EXPECT_TRUE(text.contains(QStringLiteral("Nothing is saved into it"))) << text.toStdString();
    test_support::Expect_Word_Fits(Form_MsgOK, std::string("Workshop_Car_File_") + test_support::Unreadable_Kind_Name(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, Workshop_Start_File,
                         ::testing::Values(test_support::Unreadable_Kind::Folder, test_support::Unreadable_Kind::Fifo,
                                           test_support::Unreadable_Kind::Oversized,
                                           test_support::Unreadable_Kind::Zero_Link),
                         [](const auto& info) { return std::string(test_support::Unreadable_Kind_Name(info.param)); });

// Offline, a car file that names no firmware (the gates of "no version" would
// take the curve to six points while its configuration is read): a point it
// lacks keeps what it held before the load, never the default curve's time.
TEST_F(Workshop_Start_Curve, A_Point_Missing_From_A_File_Of_No_Firmware_Keeps_What_It_Held)
{
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Config"))));
    Start();
    ASSERT_EQ(CLB_Last_Point, CLB_Last_Point_Nine);
    const Points gas{1530, 3400, 5300, 7140, 9010, 10880, 12750, 14620, 16490};
    const Points petrol{1030, 3900, 6770, 9640, 12510, 13380, 15000, 21120, 23990};
    CLB_Gas_Point = gas;
    CLB_Petrol_Point = petrol;
    QByteArray file = "Car_Model          Niva {}\r\n";
    for (int i = 0; i < CLB_Points_Max; ++i) {
        if (i != 2)
            file += "Gas_Point_" + QByteArray::number(i) + "        " + QByteArray::number(gas[std::size_t(i)] + 50) + " {}\r\n";
        if (i != 6)
            file += "Petrol_Point_" + QByteArray::number(i) + "     " + QByteArray::number(petrol[std::size_t(i)] + 100) +
                    " {}\r\n";
    }
    Write_File(QStringLiteral("Config/GAP2.cfg"), file);
    Settings->CFG_File_Path = Path(QStringLiteral("Config"));
    Settings->Save_Load_Data = true;
    test_support::Message_Capture told;
    TForm_DTB form;
    form.FormActivate();
    const auto rows = form.ListView_DTB->findItems(QStringLiteral("GAP2"), Qt::MatchExactly, 0);
    ASSERT_EQ(rows.size(), 1);
    form.ListView_DTB->setCurrentItem(rows[0]);
    form.ListView_DTBDblClick();
    ASSERT_EQ(Configuration.Car_Model, QStringLiteral("Niva"));
    EXPECT_TRUE(told.Texts.isEmpty()) << told.Texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(CLB_Last_Point, CLB_Last_Point_Nine);
    for (int i = 0; i < CLB_Points_Max; ++i) {
        SCOPED_TRACE(i);
        const auto k = static_cast<std::size_t>(i);
        EXPECT_EQ(CLB_Gas_Point[k], gas[k] + (i == 2 ? 0 : 50));
        EXPECT_EQ(CLB_Petrol_Point[k], petrol[k] + (i == 6 ? 0 : 100));
    }
}

}  // namespace
