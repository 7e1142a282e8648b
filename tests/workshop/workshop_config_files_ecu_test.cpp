// Load and Save while the workshop's window talks to an ECU (the fake, on a
// pseudo-terminal, either family): the button only queues the step, and the
// dispatcher saves or loads after the next answer, between two requests.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>
#include <QTabWidget>

#include "record/calibration_curve.h"
#include "config/param_change.h"
#include "config/views/dtb_window.h"
#include "frame/frame_state.h"
#include "frame/settings.h"
#include "link/param_codes.h"
#include "link/request_codes.h"
#include "main_window_fixture.h"
#include "platform/views/vcl_controls.h"
#include "support/message_capture.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"
#include "workshop_ecu_fixture.h"

namespace {

using namespace workshop_test;
using test_support::Class_Chain;
using test_support::Class_Script;

class Workshop_Files_ECU : public Workshop_ECU_Test {
protected:
    TForm_ZelmarGAS& Start_On_Page()
    {
        TForm_ZelmarGAS& w = Start_Connected();
        EXPECT_TRUE(QDir().mkpath(Path(QStringLiteral("Config"))));
        Settings->CFG_File_Path = Path(QStringLiteral("Config"));
        Settings->CFG_File_Name = QStringLiteral("LIVE1.cfg");
        Settings->Save_Dir = false;
        w.PageControl_ZelmarGAS->setCurrentIndex(1);
        return w;
    }
    QByteArray Live_File() const { return test_support::Read_Bytes(Path(QStringLiteral("Config/LIVE1.cfg"))); }
};

TEST_P(Workshop_Files_ECU, Save_And_Load_Wait_For_The_Next_Answer)
{
    TForm_ZelmarGAS& w = Start_On_Page();
    ASSERT_TRUE(ECU_Connected);
    Settings->Show_Dialogs = false;
    Configuration.PG_RPM = 2650;
    w.CFG.Button_CFG_Save->click();
    EXPECT_EQ(Pending_Command, Cmd_Save_CFG_File);
    ASSERT_TRUE(Wait_Until([&] { return Live_File().contains("\r\nPG_RPM             2650 {"); }, 5000));

    // Through the open dialog, the chosen file loads after the next answer too.
    test_support::Write_Bytes(Path(QStringLiteral("Config/OTHER1.cfg")), "Car_Model          Lada {}\r\nPG_RPM             2850 {}\r\n");
    Settings->Show_Dialogs = true;
    test_support::Scripted_Dialogs dialogs;
    dialogs.Answer_Path(Path(QStringLiteral("Config/OTHER1.cfg")));
    w.CFG.Button_CFG_Load->click();
    EXPECT_EQ(Pending_Command, Cmd_Load_CFG_File);
    ASSERT_TRUE(Wait_Until([] { return Configuration.PG_RPM == 2850; }, 5000));
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("OTHER1.cfg"));
    EXPECT_EQ(Configuration.Car_Model, QStringLiteral("Lada"));
    EXPECT_TRUE(ECU_Connected);
}

// Another car's file chosen while a write still goes out (the page's
// Transmit, or one value with Transmit_Now): the file is read as it was on
// the disk, and the values the ECU took are saved in the file of the car
// they belong to, never into the chosen one.
TEST_P(Workshop_Files_ECU, A_File_Chosen_While_A_Write_Goes_Out_Is_Read_As_It_Was)
{
    TForm_ZelmarGAS& w = Start_On_Page();
    const QByteArray other = "Car_Model          Lada {}\r\nPG_RPM             2850 {}\r\n";
    for (const bool one_value : {false, true}) {
        SCOPED_TRACE(one_value ? "one value" : "Transmit");
        test_support::Write_Bytes(Path(QStringLiteral("Config/OTHER1.cfg")), other);
        Settings->CFG_File_Name = QStringLiteral("LIVE1.cfg");
        Car_Num_Set = true;
        Car_Num_Changed = false;
        Settings->Show_Dialogs = true;
        const std::size_t from = fake.Received_Count();
        if (one_value) {
            Settings->Transmit_Now = true;
            Controls_Ready = true;
            w.CFG.UpDown_CFG_PG_RPM->Set_Position(Configuration.PG_RPM);
            w.CFG.UpDown_CFG_PG_RPM->Step(Up_Down_Button::Down);
            Timer_Transmit_NowTimer();  // handed over at once
        } else {
            Configuration.PG_RPM = 2650;
            w.CFG.Button_CFG_Transmitt->click();
        }
        const int sent = Configuration.PG_RPM;
        ASSERT_NE(sent, 2850);
        ASSERT_TRUE(Transmit_Busy || Pending_Command != 0);

        test_support::Scripted_Dialogs dialogs;
        dialogs.Answer_Path(Path(QStringLiteral("Config/OTHER1.cfg")));
        w.CFG.Button_CFG_Load->click();
        ASSERT_TRUE(Wait_Until([] { return Configuration.PG_RPM == 2850; }, 10000));
        ASSERT_TRUE(Write_Done(from));
        const std::size_t settled = fake.Received_Count();
        ASSERT_TRUE(Wait_Until([&] { return Polls_Since(settled) >= 3; }, 10000));
        EXPECT_EQ(test_support::Read_Bytes(Path(QStringLiteral("Config/OTHER1.cfg"))), other);
        EXPECT_EQ(Configuration.Car_Model, QStringLiteral("Lada"));
        EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("OTHER1.cfg"));
        const QByteArray line = "\r\nPG_RPM             " + QByteArray::number(sent) + " {";
        EXPECT_TRUE(Live_File().contains(line)) << Live_File().toStdString();
    }
    Controls_Ready = false;
}

// Open a file, then Save as another before the ECU has answered: the save
// goes into the file chosen for it, after the load, and the file opened is
// only read.
TEST_P(Workshop_Files_ECU, Save_As_Chosen_After_A_Waiting_Load_Writes_The_File_Chosen_For_It)
{
    TForm_ZelmarGAS& w = Start_On_Page();
    ASSERT_TRUE(ECU_Connected);
    const QByteArray other = "Car_Model          Lada {}\r\nPG_RPM             2850 {}\r\n";
    test_support::Write_Bytes(Path(QStringLiteral("Config/OTHER1.cfg")), other);
    Settings->Show_Dialogs = true;
    test_support::Scripted_Dialogs dialogs;
    dialogs.Answer_Path(Path(QStringLiteral("Config/OTHER1.cfg")));
    dialogs.Answer_Path(Path(QStringLiteral("Config/NEW22.cfg")));
    w.CFG.Button_CFG_Load->click();
    w.CFG.Button_CFG_Save->click();  // both wait for the next answer
    ASSERT_TRUE(Wait_Until([] { return Pending_Command == 0 && Next_Command == 0; }, 5000));
    const std::size_t settled = fake.Received_Count();
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(settled) >= 2; }, 10000));
    EXPECT_EQ(Configuration.PG_RPM, 2850);
    EXPECT_EQ(test_support::Read_Bytes(Path(QStringLiteral("Config/OTHER1.cfg"))), other);
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("NEW22.cfg"));
    EXPECT_TRUE(test_support::Read_Bytes(Path(QStringLiteral("Config/NEW22.cfg"))).contains("\r\nPG_RPM             2850 {"));
}

// Car AB123 is current; the clients database's double click on BB222 waits
// for the next answer, and meanwhile BB222.cfg goes (or becomes unreadable).
// The load names nothing and says why: the settings still name AB123.cfg,
// the autosave makes no BB222.cfg or history copy of car A's data, and a
// Transmit keeps the ECU's car name.
TEST_P(Workshop_Files_ECU, A_Queued_Load_Whose_File_Went_Names_Nothing_And_Says_Why)
{
    memory.Set_Car_Name("AB123");
    TForm_ZelmarGAS& w = Start_On_Page();
    const Bytes ecu_name = memory.Car_Name();
    test_support::Write_Bytes(Path(QStringLiteral("Config/AB123.cfg")), "Car_Model          Niva {}\r\n");
    const QString other = Path(QStringLiteral("Config/BB222.cfg"));
    const struct {
        const char* name;
        std::function<void()> lose;
    } ways[] = {
        {"deleted", [&] { ASSERT_TRUE(QFile::remove(other)); }},
        {"unreadable", [&] { ASSERT_TRUE(QFile::remove(other) && QDir().mkpath(other)); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        QDir(other).removeRecursively();
        test_support::Write_Bytes(other, "Car_Model          Lada {}\r\nUser_Address       Far {}\r\n");
        Settings->CFG_File_Name = QStringLiteral("AB123.cfg");
        Configuration.Car_Model = QStringLiteral("Niva");
        Car_Num_Set = true;
        Car_Num_Changed = false;
        CFG_Unsaved = true;  // the autosave is owed
        TForm_DTB form;
        form.FormActivate();
        const auto rows = form.ListView_DTB->findItems(QStringLiteral("BB222"), Qt::MatchExactly, 0);
        ASSERT_EQ(rows.size(), 1);
        form.ListView_DTB->setCurrentItem(rows[0]);
        test_support::Message_Capture told;
        form.ListView_DTBDblClick();
        ASSERT_EQ(Pending_Command, Cmd_Load_CFG_File);
        way.lose();
        ASSERT_TRUE(Wait_Until([] { return Pending_Command == 0; }, 5000));
        const std::size_t settled = fake.Received_Count();
        ASSERT_TRUE(Wait_Until([&] { return Polls_Since(settled) >= 3 && !CFG_Unsaved; }, 10000));
        EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("AB123.cfg"));
        EXPECT_EQ(Configuration.Car_Model, QStringLiteral("Niva"));
        ASSERT_EQ(told.Texts.size(), 1);
        EXPECT_TRUE(told.Texts[0].contains(QStringLiteral("BB222"))) << told.Texts[0].toStdString();
        EXPECT_FALSE(QFileInfo(other).isFile());
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("Config/History/BB222"))));

        const std::size_t from = fake.Received_Count();
        w.CFG.Button_CFG_Transmitt->click();
        ASSERT_TRUE(Write_Done(from));
        EXPECT_EQ(memory.Car_Name(), ecu_name);
    }
    Car_Num_Set = false;
}

// The curve the window reads from the ECU goes into the car file and comes
// back from it as the same curve, so the ECU would be sent the same bytes.
TEST_P(Workshop_Files_ECU, Curve_From_The_ECU_Saves_And_Loads_Back_As_The_Same_Bytes)
{
    TForm_ZelmarGAS& w = Start(Test_Timing());
    // The ECU's own curve, not the default the window started with; one gas
    // time beyond the chart's axis but within the ECU's word.
    for (int i = 0; i < CLB_Points_Max; ++i) {
        CLB_Petrol_Point[static_cast<std::size_t>(i)] = 1003 + 2750 * i;
        CLB_Gas_Point[static_cast<std::size_t>(i)] = 1501 + 3331 * i;
    }
    CLB_Gas_Point[4] = 40000;
    Seed();
    const auto gas = CLB_Gas_Point;
    const auto petrol = CLB_Petrol_Point;
    CLB_Gas_Point.fill(0);
    CLB_Petrol_Point.fill(0);
    w.Start_Up();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    ASSERT_TRUE(Wait_Until([&] { return !Read_All_Data && Polls_Since(0) >= 2; }, 10000));
    const auto points = [](const std::array<std::int32_t, CLB_Points_Max>& a) {
        return std::vector<std::int32_t>(a.begin(), a.begin() + CLB_Last_Point + 1);
    };
    // What the curve's codes would send (the configuration identifier that
    // ends the block is no part of the curve).
    const auto curve_pairs = [this] {
        std::vector<std::optional<Pair>> pairs;
        for (const std::uint8_t code : CLB_Param_Codes(CLB_Last_Point))
            if (code != Code_Car_ID)
                pairs.push_back(Encoded(code));
        return pairs;
    };
    const auto read_gas = CLB_Gas_Point;
    const auto read_petrol = CLB_Petrol_Point;
    ASSERT_NE(points(read_gas), std::vector<std::int32_t>(CLB_Last_Point + 1u, 0));
    if (Cls() == Class_Chain) {
        EXPECT_EQ(points(read_gas), points(gas));
        EXPECT_EQ(points(read_petrol), points(petrol));
    }
    const std::vector<std::optional<Pair>> read = curve_pairs();

    EXPECT_TRUE(QDir().mkpath(Path(QStringLiteral("Config"))));
    Settings->CFG_File_Path = Path(QStringLiteral("Config"));
    Settings->CFG_File_Name = QStringLiteral("LIVE1.cfg");
    Settings->Save_Dir = false;
    Settings->Save_Load_Data = true;  // the save and the load take the curve too
    Settings->Show_Dialogs = false;
    w.CFG.Button_CFG_Save->click();
    ASSERT_TRUE(Wait_Until([&] { return Live_File().contains("\r\nGas_Point_0 "); }, 5000));

    CLB_Gas_Point.fill(7);
    CLB_Petrol_Point.fill(7);
    Settings->Show_Dialogs = true;
    test_support::Scripted_Dialogs dialogs;
    dialogs.Answer_Path(Path(QStringLiteral("Config/LIVE1.cfg")));
    w.CFG.Button_CFG_Load->click();
    ASSERT_TRUE(Wait_Until([] { return CLB_Gas_Point[0] != 7; }, 5000));
    EXPECT_EQ(points(CLB_Gas_Point), points(read_gas));
    EXPECT_EQ(points(CLB_Petrol_Point), points(read_petrol));
    EXPECT_EQ(curve_pairs(), read);
}

INSTANTIATE_TEST_SUITE_P(Both, Workshop_Files_ECU,
                         ::testing::Values(Family{Class_Chain, "2.20"}, Family{Class_Script, "4.52"}),
                         [](const auto& info) { return std::string(info.param.cls == Class_Chain ? "Chain" : "Script"); });

}  // namespace
