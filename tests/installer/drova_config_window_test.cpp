// Drova's configuration window through its real windows on the fake ECU: the
// short configuration's double click opens it (only while connected and
// nothing else holds the ECU) and a disconnection closes it; a read, then
// Transmit, gives the ECU back every byte it gave in one transfer; an edit
// reaches the ECU as its parameter; a new car number names the ECU first;
// comments keep their line breaks through a car file; every parameter
// control is there once and changes the record.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <set>

#include "record/calibration_curve.h"
#include "config/config_file.h"
#include "config/param_change.h"
#include "record/config_file_state.h"
#include "link/block_decoders.h"
#include "record/configuration_record.h"
#include "config/rpm_depend.h"
#include "config/views/cfg_help_panel.h"
#include "drova_link_fixture.h"
#include "frame/frame_host.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "config/views/hints.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/pages/clb_page.h"
#include "frame/views/window_controls.h"
#include "installer/views/drova_calibration_window.h"
#include "installer/views/drova_config_window.h"
#include "installer/views/drova_hosts.h"
#include "link/param_codes.h"
#include "link/request_codes.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"
#include "frame/frame_state.h"

namespace drova_test {
namespace {

using Pair = test_support::Fake_ECU_Memory::Pair;

// Firmware the installer serves (the chain family is the workshop's): with
// the RPM-dependence grid and every extended parameter, and without the grid.
const Family Script_ECU{Class_Script, "6.50"};
const Family Script_ECU_No_Grid{Class_Script, "4.30"};

class Config_Window : public Drova_Link_Test {
protected:
    // The windows on an ECU that holds values the display cannot show exactly,
    // and the pairs held besides.
    void Make(const Family& f, const std::map<std::uint8_t, Pair>& held = {})
    {
        Make_ECU(f);
        Make_Windows();
        Configuration.Inject_Num = 6;  // the installer's firmware drives six
        Configuration.PG_Temper = 37;
        Configuration.Inf_Diff_Press = 37;
        Configuration.Pressure_1_Bar = 1237;
        Configuration.Inject_Start = 1234;
        Configuration.RPM_Sensitiv = 123;
        Configuration.Petrol_Filter = 1234;
        Configuration.Sup_Lambda = 123;
        Configuration.Inject_Period = 1234;
        Configuration.Inject_Duty = 617;
        // The slopes as an ECU holds them: from its points.
        Calc_CLB_Slopes();
        test_support::Seed_From_Record(*memory, memory->Version());
        for (const auto& [code, pair] : held)
            memory->Set(code, pair);
    }

    void Double_Click_Caption() { QTest::mouseDClick(window->View.Config->Label_Config, Qt::LeftButton); }

    drova::TForm_CFG& Open(const Family& f, const std::map<std::uint8_t, Pair>& held = {})
    {
        Make(f, held);
        EXPECT_TRUE(Start_Connected());
        const std::size_t from = fake.Received_Count();
        Double_Click_Caption();
        EXPECT_TRUE(drova::Config_Window_Open());
        EXPECT_TRUE(Wait_Until(
            [&] { return Pending_Command == 0 && !Read_All_Data && !Transmit_Busy && Polls_Since(from) >= 2; }, 10000));
        return *drova::Form_CFG;
    }

    bool Write_Done(std::size_t from)
    {
        return Wait_Until([&] { return Pending_Command == 0 && !Transmit_Busy && !Transmit_CLB_After_CFG &&
                                       Polls_Since(from) >= 2; },
                          15000);
    }
};

TEST_F(Config_Window, Opens_Only_While_Connected_And_Free_And_Closes_On_Disconnection)
{
    Make(Script_ECU);
    Double_Click_Caption();
    EXPECT_FALSE(drova::Config_Window_Open()) << "no ECU";
    ASSERT_TRUE(Start_Connected());
    drova::Wizard_Running = true;
    Double_Click_Caption();
    EXPECT_FALSE(drova::Config_Window_Open()) << "during the check";
    drova::Wizard_Running = false;
    drova::OLD_Version_Shown = true;
    Double_Click_Caption();
    EXPECT_FALSE(drova::Config_Window_Open()) << "after the old-version notice";
    drova::OLD_Version_Shown = false;

    Double_Click_Caption();
    EXPECT_EQ(Pending_Command, Cmd_Receive_CFG);
    ASSERT_TRUE(drova::Config_Window_Open());
    EXPECT_EQ(View_CFG, &drova::Form_CFG->View);
    window->Enable_ECU_Controls(true);
    EXPECT_TRUE(drova::Config_Window_Open()) << "only the not-connected state closes it";
    window->Enable_ECU_Controls(false);
    EXPECT_FALSE(drova::Config_Window_Open());
    EXPECT_FALSE(drova::Form_CFG->isVisible());
}

// The installer's frame host answers the shared units' questions about the
// main window's views as for a window without pages, even with the
// configuration in its own window: no view in front, page 0 kept, no tabs.
TEST_F(Config_Window, Frame_Host_Shows_No_Page_View_With_The_Configuration_Window_Open)
{
    Open(Script_ECU);
    using Question = bool (Frame_Host::*)() const;
    const struct {
        const char* name;
        Question shown;
    } questions[] = {
        {"general", &Frame_Host::General_Shown},
        {"configuration", &Frame_Host::Configuration_Shown},
        {"calibration", &Frame_Host::Calibration_Shown},
        {"oscilloscope", &Frame_Host::Oscilloscope_Shown},
        {"automatic calibration", &Frame_Host::Automatic_Calibration_Shown},
    };
    const Frame_Host& host = Frame_Host_Get();
    ASSERT_NE(dynamic_cast<const drova::Drova_Frame_Host*>(&host), nullptr);
    for (const auto& q : questions)
        EXPECT_FALSE((host.*q.shown)()) << q.name;
    EXPECT_EQ(host.Active_Page(), 0);
    EXPECT_TRUE(host.Page_Sheets().isEmpty());
    EXPECT_EQ(Program_Profile::Installer().Page_Count, 1);
}

TEST_F(Config_Window, Has_No_Service_Display_Nor_Saved_Map_Period_And_Set_All_Stays_Hidden)
{
    Make(Script_ECU);
    const Cfg_View& v = drova::Form_CFG->View;
    EXPECT_EQ(v.Edit_CFG_Ct, nullptr);
    EXPECT_EQ(v.Edit_CFG_St, nullptr);
    EXPECT_EQ(v.UpDown_CFG_Num_Save_Map, nullptr);
    EXPECT_EQ(v.UpDown_CFG_Period_Save_Map, nullptr);
    ASSERT_NE(v.Button_CFG_Infl_CollPress_Set, nullptr);
    EXPECT_FALSE(v.Button_CFG_Infl_CollPress_Set->isVisibleTo(drova::Form_CFG));
    EXPECT_FALSE(v.Button_CFG_Infl_CollPress_Set->OnClick);
    EXPECT_EQ(v.UpDown_CFG_PG_Delay->Min(), 0);
    EXPECT_EQ(v.UpDown_CFG_PG_Delay->Max(), 60);
    EXPECT_TRUE(Window_Control_Duplicates(drova::Form_CFG).isEmpty())
        << Window_Control_Duplicates(drova::Form_CFG).join(u' ').toStdString();
    // The button column and the section rows where the window puts them.
    EXPECT_EQ(v.Button_CFG_Transmitt->geometry(), QRect(drova::CFG_Column_Left, 285, 90, 30));
    EXPECT_EQ(v.Button_CFG_Default->geometry(), QRect(drova::CFG_Column_Left, 425, 90, 30));
}

// A setting the firmware lacks is not offered: the window's controls follow the
// firmware gates as the workshop's pages do, and a later ECU that has it
// offers it again.
TEST_F(Config_Window, Its_Controls_Follow_The_Firmware_Of_The_ECU)
{
    drova::TForm_CFG& old_ecu = Open(Script_ECU_No_Grid);
    const Cfg_View& v = old_ecu.View;
    EXPECT_FALSE(v.Edit_CFG_GP_RPM_Petrol_Idle->isEnabled()) << "4.30 has no petrol idle setting";
    EXPECT_FALSE(v.Button_Inject_Detect->isEnabled()) << "4.30 has no injection-type detection";
    EXPECT_FALSE(v.Edit_CFG_GAS_Accident_Current->isEnabled());
    Finish();

    drova::TForm_CFG& new_ecu = Open(Script_ECU);
    EXPECT_TRUE(new_ecu.View.Edit_CFG_GP_RPM_Petrol_Idle->isEnabled()) << Script_ECU.version;
    EXPECT_TRUE(new_ecu.View.Button_Inject_Detect->isEnabled());
    EXPECT_TRUE(new_ecu.View.Edit_CFG_GAS_Accident_Current->isEnabled());
}

class Config_Window_Families : public Config_Window, public ::testing::WithParamInterface<Family> {};

// Everything the ECU gave comes back, byte for byte, though nothing changed
// it in the window: the ECU's copy is spoilt after the read, so every block
// must have been written.
TEST_P(Config_Window_Families, A_Read_Then_Transmit_Gives_Back_Every_Byte_In_One_Transfer)
{
    const Family f = GetParam();
    drova::TForm_CFG& cfg = Open(f);
    const std::map<std::uint8_t, Pair> read = memory->Pairs();
    for (const auto& [code, pair] : read)
        memory->Set(code, Pair{static_cast<std::uint8_t>(pair.B2 ^ 0x5A), static_cast<std::uint8_t>(pair.B3 ^ 0xA5)});

    const std::size_t from = fake.Received_Count();
    cfg.View.Button_CFG_Transmitt->click();
    ASSERT_TRUE(Write_Done(from));
    const std::string written = Written_Since(from);
    {
        // Configuration, the grid (this firmware has it: '.' its size, '6' its
        // chunks), calibration and factors in one announced transfer.
        ASSERT_GE(written.size(), 6u);
        EXPECT_EQ(written.substr(0, 2), "12") << written;
        EXPECT_EQ(written.substr(written.size() - 4), "1314") << written;
        EXPECT_EQ(written.substr(2, written.size() - 6).find_first_not_of(".16"), std::string::npos) << written;
    }
    // What the read gave: the configuration, the calibration, the factors.
    const int version = memory->Version();
    std::vector<std::uint8_t> given = CFG_Param_Codes(version);
    for (const auto& list : {CLB_Param_Codes(CLB_Last_Point), Cyl_Param_Codes(Configuration.Inject_Num)})
        given.insert(given.end(), list.begin(), list.end());
    std::set<std::uint8_t> differ;
    for (const std::uint8_t code : given)
        if (read.count(code) && memory->Get(code) != read.at(code))
            differ.insert(code);
    // The configuration's identifier is stamped anew for every write.
    differ.erase(Code_Car_ID);
    for (const std::uint8_t code : differ) {
        const auto now = memory->Get(code).value_or(Pair{});
        ADD_FAILURE() << "code " << int(code) << " read " << int(read.at(code).B2) << "," << int(read.at(code).B3)
                      << " written " << int(now.B2) << "," << int(now.B3) << " (" << written << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Firmware, Config_Window_Families, ::testing::Values(Script_ECU, Script_ECU_No_Grid),
                         [](const auto& info) { return info.param.version == "6.50" ? "Grid" : "No_Grid"; });

// A fitter's per-cylinder tuning survives Transmit: the factors go in the
// transfer as the ECU held them.
TEST_F(Config_Window, Transmit_Gives_The_ECU_Back_The_Per_Cylinder_Factors_It_Held)
{
    drova::TForm_CFG& cfg = Open(Script_ECU, Fitter_Factors());
    ASSERT_EQ(Configuration.Inject_Num, 6);
    const std::size_t blocks_before = memory->Blocks().size();
    const std::size_t from = fake.Received_Count();
    cfg.View.Button_CFG_Transmitt->click();
    ASSERT_TRUE(Write_Done(from));
    Expect_Fitter_Factors_Kept(blocks_before, from);
}

// A value of a car file the ECU holds but the up-down cannot show (the
// automatic injection's gas temperature shows 40 at most) is loaded as the
// file holds it and sent so; the up-down does not change it.
TEST_F(Config_Window, A_Car_File_Value_Past_Its_Up_Downs_Range_Is_Loaded_And_Sent_As_Saved)
{
    drova::TForm_CFG& cfg = Open(Script_ECU);
    Settings->CFG_File_Path = work.path();
    Settings->CFG_File_Name = QStringLiteral("HOT59.cfg");
    Configuration.Inject_AutoTempGas = 59;
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    Configuration.Inject_AutoTempGas = 30;
    CFG_Load_Path = work.filePath(QStringLiteral("HOT59.cfg"));
    ASSERT_TRUE(Configuration_Load_File());
    EXPECT_EQ(Configuration.Inject_AutoTempGas, 59);
    EXPECT_EQ(cfg.View.UpDown_CFG_Inject_Auto->Position(), 40) << "the up-down shows its highest";

    const std::size_t from = fake.Received_Count();
    cfg.View.Button_CFG_Transmitt->click();
    ASSERT_TRUE(Write_Done(from));
    EXPECT_EQ(Configuration.Inject_AutoTempGas, 59);
    ASSERT_TRUE(test_support::Record_Pair(0x9E, Class_Script));
    EXPECT_EQ(memory->Get(0x9E), test_support::Record_Pair(0x9E, Class_Script)) << Written_Since(from);
    EXPECT_EQ(memory->Get(0x9E), (Pair{0x00, 91})) << "59 degrees: code 91 of the table";
}

TEST_F(Config_Window, An_Edited_Value_Reaches_The_ECU_As_Its_Parameter)
{
    drova::TForm_CFG& cfg = Open(Script_ECU);
    // The installer's default: an edit waits for Transmit.
    ASSERT_FALSE(Settings->Transmit_Now);
    const auto kept = memory->Get('E');
    cfg.View.UpDown_CFG_GP_Time->Step(Up_Down_Button::Up);
    const std::size_t quiet = fake.Received_Count();
    QTest::qWait(900);  // past the 700 ms a queued value would wait
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(quiet) >= 4; }, 5000));
    EXPECT_EQ(memory->Get('E'), kept) << Written_Since(quiet);

    Settings->Transmit_Now = true;
    std::map<std::uint8_t, Pair> before = memory->Pairs();
    const std::size_t from = fake.Received_Count();
    cfg.View.UpDown_CFG_GP_Time->Step(Up_Down_Button::Up);
    ASSERT_TRUE(Wait_Until([&] { return memory->Get('E') == test_support::Record_Pair('E', Class_Script); }, 5000))
        << Written_Since(from);
    EXPECT_NE(memory->Get('E'), before['E']);
    ASSERT_TRUE(Write_Done(from));
    // Nothing else was written.
    std::map<std::uint8_t, Pair> after = memory->Pairs();
    // The configuration's identifier goes with every write.
    for (const std::uint8_t code : {std::uint8_t('E'), Code_Car_ID}) {
        after.erase(code);
        before.erase(code);
    }
    EXPECT_EQ(after, before) << Written_Since(from);

    // With every edit sent at once, an edit of the time goes along with the
    // RPM source chosen right after it, in the same frame.
    const int time_sent = Configuration.GP_Time;
    const std::size_t both_from = fake.Received_Count();
    cfg.View.UpDown_CFG_GP_Time->Step(Up_Down_Button::Up);
    ASSERT_NE(Configuration.GP_Time, time_sent);
    QComboBox* combo = cfg.View.ComboBox_CFG_RPM_Source;
    const int other = combo->currentIndex() == 1 ? 2 : 1;
    combo->setCurrentIndex(other);
    emit combo->activated(other);
    EXPECT_TRUE(
        Wait_Until([&] { return memory->Get('E') == test_support::Record_Pair('E', Class_Script); }, 5000))
        << Written_Since(both_from);
    ASSERT_TRUE(Write_Done(both_from));
    EXPECT_EQ(Configuration_Held().GP_Time, Configuration.GP_Time);
}

TEST_F(Config_Window, A_New_Car_Number_Names_The_ECU_Before_Everything_Is_Written)
{
    drova::TForm_CFG& cfg = Open(Script_ECU);
    test_support::Scripted_Dialogs dialogs;
    Settings->CFG_File_Path = work.path();
    cfg.View.Edit_Car_Num->setText(QStringLiteral("AB12"));
    const std::size_t from = fake.Received_Count();
    cfg.View.Button_CFG_Transmitt->click();
    ASSERT_TRUE(Write_Done(from));
    // The name ('-' announced by '1'), then configuration, grid when it goes
    // along, calibration and factors.
    const std::string written = Written_Since(from);
    EXPECT_EQ(written.substr(0, 4), "1-12") << written;
    EXPECT_EQ(written.substr(written.size() - 4), "1314") << written;
    EXPECT_EQ(memory->Car_Name(), (test_support::Bytes{'A', 'B', '1', '2', 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(Config_Window, Comments_With_Line_Breaks_Survive_Save_And_Load)
{
    Make(Script_ECU);
    test_support::Scripted_Dialogs dialogs;
    Cfg_View& v = drova::Form_CFG->View;
    Settings->CFG_File_Path = work.path();
    Controls_Ready = true;
    v.Edit_Car_Num->setText(QStringLiteral("CMT1"));
    v.Memo_Car_Comments->setPlainText(QStringLiteral("first line\nsecond line\n\nlast"));
    EXPECT_TRUE(Configuration.Car_Comments.contains(QStringLiteral("\x1D\x1A"))) << "kept as the workshop keeps them";

    const QString file = Path(QStringLiteral("CMT1.cfg"));
    dialogs.Answer_Path(file);
    v.Button_CFG_Save->click();
    ASSERT_TRUE(QFile::exists(file));
    v.Memo_Car_Comments->setPlainText(QStringLiteral("something else"));
    dialogs.Answer_Path(file);
    v.Button_CFG_Load->click();
    EXPECT_EQ(v.Memo_Car_Comments->toPlainText(), QStringLiteral("first line\nsecond line\n\nlast"));
    EXPECT_TRUE(Configuration.Car_Comments.contains(QStringLiteral("\x1D\x1A")));
}

TEST_F(Config_Window, The_Grid_Is_Read_Edited_And_Sent_With_Everything)
{
    Make(Script_ECU);
    test_support::Bytes image = memory->Grid().Image();
    const int cols = memory->Grid().Cols(), rows = memory->Grid().Rows();
    image[static_cast<std::size_t>(2 * cols + rows + 3 * rows + 5)] = 192;  // cell (3, 5): 1.50
    memory->Grid().Set(cols, rows, image);
    ASSERT_TRUE(Start_Connected());
    const std::size_t opened = fake.Received_Count();
    Double_Click_Caption();
    ASSERT_TRUE(Wait_Until(
        [&] { return Pending_Command == 0 && !Read_All_Data && !Transmit_Busy && Polls_Since(opened) >= 2; }, 10000));
    Cfg_View& v = drova::Form_CFG->View;
    const auto hundredths = [](const QString& text) { return RPM_Depend_Parse(text, 2).value_or(-1); };
    QTableWidget* grid = v.Grid_RPM;
    ASSERT_EQ(grid->columnCount(), cols);
    EXPECT_EQ(hundredths(grid->item(5, 3)->text()), 150);

    CFG_Help_Select_Topic(14);
    ASSERT_TRUE(v.Panel_CFG_Depend->isVisible());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(4, 2)).center());
    QLineEdit* edit = v.Edit_CFG_Depend;
    ASSERT_TRUE(Wait_Until([&] { return !edit->isReadOnly(); }, 2000));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1.75"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(hundredths(RPM_Grid.Cell(2, 4)), 175);

    const std::size_t from = fake.Received_Count();
    v.Button_CFG_Transmitt->click();
    ASSERT_TRUE(Write_Done(from));
    EXPECT_EQ(memory->Grid().Cell(2, 4), 224) << Written_Since(from);
    EXPECT_EQ(memory->Grid().Cell(3, 5), 192);
}

// Every section's group starts at the top of the work area, centred across
// it: a short one (the R.P.M. source, shown first) leaves no blank band above
// its title, and none runs past the work area into the help below.
TEST_F(Config_Window, Every_Section_Starts_At_The_Top_Of_The_Work_Area)
{
    drova::TForm_CFG& cfg = Open(Script_ECU);
    cfg.FormActivate();
    const Cfg_View& v = cfg.View;
    const QRect work = v.Panel_CFG_Options->geometry();
    ASSERT_GT(CFG_Help_Count, 0);
    EXPECT_EQ(CFG_Help_Topic, CFG_Help_Order[0]);
    for (int k = 0; k < CFG_Help_Count; ++k) {
        const int topic = CFG_Help_Order[static_cast<std::size_t>(k)];
        CFG_Help_Select_Topic(topic);
        const QWidget* group = Cfg_Topic_Group(v, topic);
        ASSERT_NE(group, nullptr) << topic;
        ASSERT_TRUE(group->isVisible()) << topic;
        EXPECT_EQ(group->y(), work.y()) << group->objectName().toStdString();
        EXPECT_LE(std::abs(group->geometry().center().x() - work.center().x()), 1) << group->objectName().toStdString();
        EXPECT_LE(group->geometry().bottom(), work.bottom()) << group->objectName().toStdString();
    }
}

// For a person's review: CFG_SECTIONS_DUMP=DIR writes the window with each
// section of the list chosen, as the connected ECU's list has them.
TEST_F(Config_Window, Sections_Dump)
{
    const QString dir = qEnvironmentVariable("CFG_SECTIONS_DUMP");
    if (dir.isEmpty())
        GTEST_SKIP() << "CFG_SECTIONS_DUMP not set";
    drova::TForm_CFG& cfg = Open(Script_ECU);
    cfg.FormActivate();
    for (int k = 0; k < CFG_Help_Count; ++k) {
        CFG_Help_Select_Topic(CFG_Help_Order[static_cast<std::size_t>(k)]);
        cfg.grab().save(dir + QStringLiteral("/cfg_section_%1.png").arg(CFG_Help_Order[static_cast<std::size_t>(k)]));
    }
}

TEST_F(Config_Window, Hover_Explains_A_Control_And_The_Arrows_Walk_The_Sections)
{
    drova::TForm_CFG& cfg = Open(Script_ECU);
    cfg.FormActivate();
    Cfg_View& v = cfg.View;
    // The mouse over a value's up-down explains it by its label, marked.
    CFG_Help_Select_Topic(1);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(v.UpDown_CFG_PG_Temper, &enter);
    EXPECT_FALSE(v.Label_CFG_Help->text().isEmpty());
    EXPECT_EQ(v.Label_CFG_Help->text(), Control_Hint(v.Label_CFG_PG_Temper));
    EXPECT_TRUE(CFG_Help_Marked(v.Label_CFG_PG_Temper));

    // Down and Up walk the order; at its ends nothing changes.
    CFG_Help_Select_Topic(CFG_Help_Order[0]);
    cfg.setFocus();
    QTest::keyClick(cfg.windowHandle(), Qt::Key_Down);
    EXPECT_EQ(CFG_Help_Topic, CFG_Help_Order[1]);
    EXPECT_TRUE(Cfg_Topic_Group(v, CFG_Help_Order[1])->isVisible());
    EXPECT_FALSE(Cfg_Topic_Group(v, CFG_Help_Order[0])->isVisible());
    QTest::keyClick(cfg.windowHandle(), Qt::Key_Up);
    QTest::keyClick(cfg.windowHandle(), Qt::Key_Up);
    EXPECT_EQ(CFG_Help_Topic, CFG_Help_Order[0]);
    // In a car edit the arrows are the edit's.
    CFG_Help_Select_Topic(16);
    v.Edit_Car_Model->setFocus();
    QTest::keyClick(cfg.windowHandle(), Qt::Key_Down);
    EXPECT_EQ(CFG_Help_Topic, 16);
}

// --- every parameter control once, and its change reaches the record ---------

QString Text_Of(int value)
{
    return QString::number(value);
}
QString Text_Of(const QString& value)
{
    return value;
}

struct Control_Row {
    const char* Name;
    std::function<QString()> Field;
    const char* Other = nullptr;  // a radio button: the one to check when Name already is
    std::function<void()> Before = {};
};

#define FIELD(f) [] { return Text_Of(Configuration.f); }

const std::vector<Control_Row>& Control_Rows()
{
    static const std::vector<Control_Row> rows{
        // Petrol to gas, gas to petrol, by engine speed.
        {"UpDown_CFG_PG_Temper", FIELD(PG_Temper)},
        {"UpDown_CFG_PG_Pressure", FIELD(PG_Pressure)},
        {"UpDown_CFG_PG_RPM", FIELD(PG_RPM)},
        {"UpDown_CFG_PG_Time", FIELD(PG_Time)},
        {"UpDown_CFG_PG_Delay", FIELD(PG_Delay)},
        {"CheckBox_CFG_PG_Preheating", FIELD(PG_Preheating)},
        {"UpDown_CFG_PG_Preheating", FIELD(PG_Preheating_ms)},
        {"CheckBox_CFG_PG_Petrol_Valve", FIELD(PG_Petrol_Valve)},
        {"CheckBox_CFG_PG_GAS_Accident", FIELD(PG_GAS_Accident)},
        {"UpDown_CFG_GAS_Accident_Count", FIELD(GAS_Accident_Count)},
        {"CheckBox_CFG_GP_Buzzer", FIELD(GP_Buzzer)},
        {"UpDown_CFG_GP_Pressure", FIELD(GP_Pressure)},
        {"UpDown_CFG_GP_Pressure_High", FIELD(GP_Pressure_High)},
        {"UpDown_CFG_GP_TempVap", FIELD(GP_TempVap)},
        {"CheckBox_CFG_GP_Link", FIELD(GP_Link)},
        {"UpDown_CFG_GP_Time", FIELD(GP_Time)},
        {"CheckBox_CFG_GP_RPM_Temp", FIELD(GP_RPM_Temp)},
        {"UpDown_CFG_GP_RPM_Petrol", FIELD(GP_RPM_Petrol)},
        {"UpDown_CFG_GP_RPM_Gas", FIELD(GP_RPM_Gas)},
        {"CheckBox_CFG_GP_RPM_Petrol_Idle", FIELD(GP_RPM_Petrol_Idle_ON)},
        {"UpDown_CFG_GP_RPM_Petrol_Idle", FIELD(GP_RPM_Petrol_Idle)},
        {"CheckBox_CFG_GP_Cut_Off_Mode_Time", FIELD(GP_Cut_Off_Mode_Time_ON)},
        {"UpDown_CFG_GP_Cut_Off_Mode_Time", FIELD(GP_Cut_Off_Mode_Time)},
        // Engine speed, petrol injection, saved maps, gas injectors.
        {"ComboBox_CFG_RPM_Source", FIELD(RPM_Source)},
        {"UpDown_CFG_RPM_Sensitiv", FIELD(RPM_Sensitiv)},
        {"CheckBox_CFG_RPM_AutoFilter", FIELD(RPM_AutoFilter)},
        {"UpDown_CFG_RPM_Filter", FIELD(RPM_Filter)},
        {"CheckBox_CFG_RPM_Virtual", FIELD(RPM_Virtual)},
        {"CheckBox_CFG_Polarity_Plius", FIELD(Polarity_Pulse)},
        {"CheckBox_CFG_Polarity_Minus", FIELD(Polarity_Pulse)},
        {"RadioButton_CFG_NoSequentInjection", FIELD(NoSequentInject), "RadioButton_CFG_SequentInjection"},
        {"RadioButton_CFG_MonoInjection", FIELD(MonoInject), "RadioButton_CFG_SequentInjection"},
        {"CheckBox_CFG_Petrol_Pass_ON", FIELD(Petrol_Pass_ON)},
        {"CheckBox_CFG_Petrol_Filter_ON", FIELD(Petrol_Filter_ON)},
        {"UpDown_CFG_Petrol_Filter", FIELD(Petrol_Filter)},
        {"UpDown_CFG_Petrol_Filter_Factor", FIELD(Petrol_Filter_Factor)},
        {"CheckBox_CFG_MAZDA_ON_Inject", FIELD(MAZDA_ON_Inject)},
        {"UpDown_CFG_MAZDA_Factor_Inject", FIELD(MAZDA_Factor_Inject)},
        {"CheckBox_CFG_Save_Map", FIELD(Save_Map)},
        {"CheckBox_CFG_Auto_Corr_Map", FIELD(Auto_Corr_MAP)},
        {"UpDown_CFG_SaveMap_TempVap", FIELD(SaveMap_TempVap)},
        {"UpDown_CFG_SaveMap_RPM_From", FIELD(SaveMap_RPM_From)},
        {"UpDown_CFG_SaveMap_RPM_To", FIELD(SaveMap_RPM_To)},
        {"ComboBox_CFG_Inject_Type", FIELD(Inject_Type)},
        {"UpDown_CFG_Inject_Num", FIELD(Inject_Num)},
        {"UpDown_CFG_Inject_Range", FIELD(Inject_Range)},
        {"UpDown_CFG_Inject_Start", FIELD(Inject_Start)},
        // A standard injector type keeps no period of its own: the duty needs one.
        {"UpDown_CFG_Inject_PWM_DutyCycle", FIELD(Inject_Duty), nullptr, [] { Configuration.Inject_Period = 1000; }},
        {"UpDown_CFG_Inject_PWM_Freq", FIELD(Inject_Period)},
        {"UpDown_CFG_Inject_PWM_Accelerator", FIELD(Inject_Accelerator)},
        {"CheckBox_CFG_Inject_PMC", FIELD(Inject_PMC)},
        {"CheckBox_CFG_Inject_Auto", FIELD(Inject_Auto)},
        {"UpDown_CFG_Inject_Auto", FIELD(Inject_AutoTempGas)},
        {"CheckBox_CFG_Inject_SC", FIELD(Inject_SC)},
        {"CheckBox_CFG_Inject_Corr", FIELD(Inject_Corr)},
        {"UpDown_CFG_Inject_Corr_Count", FIELD(Inject_Corr_Count)},
        {"UpDown_CFG_Inject_Corr_Factor", FIELD(Inject_Corr_Factor)},
        // Level, pressure and lambda sensors, gas, sensor check.
        {"ComboBox_CFG_Level_Type", FIELD(Level_Type)},
        {"TrackBar_CFG_Level1", FIELD(Level1)},
        {"TrackBar_CFG_Level2", FIELD(Level2)},
        {"TrackBar_CFG_Level3", FIELD(Level3)},
        {"TrackBar_CFG_Level4", FIELD(Level4)},
        {"TrackBar_CFG_Level5", FIELD(Level5)},
        {"CheckBox_CFG_Level_Low", FIELD(Level_Low)},
        {"CheckBox_CFG_Level_Invert", FIELD(Level_Invert)},
        {"CheckBox_CFG_Level_90", FIELD(Level_90)},
        {"UpDown_CFG_Level_Etalon", FIELD(Level_Etalon)},
        {"ComboBox_CFG_Map_Type", FIELD(Pressure_1_Bar)},
        {"UpDown_CFG_Pressure_1_Bar", FIELD(Pressure_1_Bar)},
        {"CheckBox_CFG_Liambda_Sensor", FIELD(Liambda_Sensor)},
        {"ComboBox_CFG_Liambda_Type", FIELD(Liambda_Type)},
        {"RadioButton_CFG_CNG", FIELD(LPG_on), "RadioButton_CFG_LPG"},
        {"CheckBox_CFG_CNG_Variator", FIELD(CNG_Variator)},
        {"RadioButton_CFG_Check_Sensors2", FIELD(Check_Sensors), "RadioButton_CFG_Check_Sensors1"},
        {"CheckBox_CFG_Sensor_OFF", FIELD(Sensor_OFF)},
        // Influences and supports.
        {"UpDown_CFG_Influence_DifferentPressure", FIELD(Inf_Diff_Press)},
        {"UpDown_CFG_Influence_CollectorPressure", FIELD(Inf_Coll_Press)},
        {"UpDown_CFG_Influence_CollectorPressure_Big", FIELD(Inf_Coll_Press_Big)},
        {"UpDown_CFG_Influence_TempGas", FIELD(Inf_Temp_Gas)},
        {"UpDown_CFG_Influence_Lambda", FIELD(Inf_Lambda)},
        {"UpDown_CFG_Support_DifferentPressure", FIELD(Sup_Diff_Press)},
        {"UpDown_CFG_Support_CollectorPressure", FIELD(Sup_Coll_Press)},
        {"UpDown_CFG_Support_TempGas", FIELD(Sup_Temp_Gas)},
        {"UpDown_CFG_Support_Lambda", FIELD(Sup_Lambda)},
        {"UpDown_CFG_Supp_CollPress", FIELD(Supp_CollPress)},
        {"UpDown_CFG_Infl_CollPress_S0", FIELD(Infl_CollPress_S0)},
        {"UpDown_CFG_Infl_CollPress_S1", FIELD(Infl_CollPress_S1)},
        {"UpDown_CFG_Infl_CollPress_S2", FIELD(Infl_CollPress_S2)},
        {"UpDown_CFG_Infl_CollPress_S3", FIELD(Infl_CollPress_S3)},
        {"UpDown_CFG_Infl_CollPress_B0", FIELD(Infl_CollPress_B0)},
        {"UpDown_CFG_Infl_CollPress_B1", FIELD(Infl_CollPress_B1)},
        {"UpDown_CFG_Infl_CollPress_B2", FIELD(Infl_CollPress_B2)},
        {"UpDown_CFG_Infl_CollPress_B3", FIELD(Infl_CollPress_B3)},
        {"UpDown_CFG_RPM_CollPress_1", FIELD(RPM_CollPress_1)},
        {"UpDown_CFG_RPM_CollPress_2", FIELD(RPM_CollPress_2)},
        {"UpDown_CFG_RPM_CollPress_3", FIELD(RPM_CollPress_3)},
        {"UpDown_CFG_Supp_DiffPress", FIELD(Supp_DiffPress)},
        {"UpDown_CFG_Infl_DiffPress_S", FIELD(Infl_DiffPress_S)},
        {"UpDown_CFG_Infl_DiffPress_B", FIELD(Infl_DiffPress_B)},
        {"UpDown_CFG_Supp_TempGas", FIELD(Supp_TempGas)},
        {"UpDown_CFG_Infl_TempGas_S", FIELD(Infl_TempGas_S)},
        {"UpDown_CFG_Infl_TempGas_B", FIELD(Infl_TempGas_B)},
        {"UpDown_CFG_Supp_Lambda", FIELD(Supp_Lambda)},
        {"UpDown_CFG_Infl_Lambda", FIELD(Infl_Lambda)},
    };
    return rows;
}

#undef FIELD

// The change a user makes with the control: one step, the other state, the
// next entry of the list.
void Change(QWidget* control, QWidget* other)
{
    if (auto* up_down = qobject_cast<Up_Down*>(control)) {
        up_down->Step(up_down->Position() < up_down->Max() ? Up_Down_Button::Up : Up_Down_Button::Down);
    } else if (auto* radio = qobject_cast<QRadioButton*>(control)) {
        auto* checked = radio->isChecked() ? qobject_cast<QRadioButton*>(other) : radio;
        ASSERT_NE(checked, nullptr);
        checked->setChecked(true);
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        box->setChecked(!box->isChecked());
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        const int index = (combo->currentIndex() + 1) % combo->count();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    } else if (auto* bar = qobject_cast<QSlider*>(control)) {
        bar->setValue(bar->value() < bar->maximum() ? bar->value() + 1 : bar->value() - 1);
    } else {
        FAIL() << "no change for " << control->objectName().toStdString();
    }
}

TEST_F(Config_Window, Every_Parameter_Control_Is_There_Once_And_Its_Change_Reaches_The_Record)
{
    drova::TForm_CFG& cfg = Open(Script_ECU);
    for (const Control_Row& row : Control_Rows()) {
        const QString name = QLatin1String(row.Name);
        SCOPED_TRACE(row.Name);
        const auto found = cfg.findChildren<QWidget*>(name);
        ASSERT_EQ(found.size(), 1);
        QWidget* other = row.Other ? Window_Control(&cfg, QLatin1String(row.Other)) : nullptr;
        if (row.Before)
            row.Before();
        const QString before = row.Field();
        Change(found.front(), other);
        EXPECT_NE(row.Field(), before);
    }
}

// --- the calibration window's car-file actions -------------------------------

TEST_F(Config_Window, The_Calibration_Windows_Save_And_Load_Are_The_Car_File_Actions)
{
    Make(Script_ECU);
    test_support::Scripted_Dialogs dialogs;
    ASSERT_NE(drova::Form_CLB, nullptr);
    Clb_View& clb = drova::Form_CLB->View;
    EXPECT_TRUE(clb.Button_CLB_Save->isEnabled());
    EXPECT_TRUE(clb.Button_CLB_Load->isEnabled());
    Settings->CFG_File_Path = work.path();
    Controls_Ready = true;
    drova::Form_CFG->View.Edit_Car_Num->setText(QStringLiteral("CLB1"));
    const QString file = Path(QStringLiteral("CLB1.cfg"));
    dialogs.Answer_Path(file);
    clb.Button_CLB_Save->click();
    ASSERT_TRUE(QFile::exists(file));
    const int temper = Configuration.PG_Temper;
    Configuration.PG_Temper = temper == 50 ? 55 : 50;
    dialogs.Answer_Path(file);
    clb.Button_CLB_Load->click();
    EXPECT_EQ(Configuration.PG_Temper, temper);
}

}  // namespace
}  // namespace drova_test

namespace drova_test {
namespace {

// ---- an edit lives in the window until Transmit ----

// The window's edits on an ECU of its own: the temperature of the switch to
// gas, the RPM sensitivity and one cell of the grid, none of them sent.
class Config_Window_Unsent : public Config_Window {
protected:
    drova::TForm_CFG& Open_And_Edit()
    {
        drova::TForm_CFG& cfg = Open(Script_ECU);
        ecu = memory->Pairs();
        grid = memory->Grid().Image();
        temper_read = Configuration.PG_Temper;
        sensitiv_read = Configuration.RPM_Sensitiv;
        Cfg_View& v = cfg.View;
        v.UpDown_CFG_PG_Temper->Step(Up_Down_Button::Up);
        v.UpDown_CFG_RPM_Sensitiv->Step(Up_Down_Button::Up);
        EXPECT_NE(Configuration.PG_Temper, temper_read);
        EXPECT_NE(Configuration.RPM_Sensitiv, sensitiv_read);
        CFG_Help_Select_Topic(14);
        cell_read = RPM_Grid.Cell(2, 4);
        QTableWidget* g = v.Grid_RPM;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(4, 2)).center());
        EXPECT_TRUE(Wait_Until([&] { return !v.Edit_CFG_Depend->isReadOnly(); }, 2000));
        v.Edit_CFG_Depend->selectAll();
        QTest::keyClicks(v.Edit_CFG_Depend, QStringLiteral("1.75"));
        QTest::keyClick(v.Edit_CFG_Depend, Qt::Key_Return);
        EXPECT_EQ(RPM_Depend_Parse(RPM_Grid.Cell(2, 4), 2), 175);
        return cfg;
    }

    // The ECU still holds its own values of what the window edited.
    void Expect_Window_Edits_Not_Sent(const std::string& after) const
    {
        for (const std::uint8_t code : {std::uint8_t('A'), std::uint8_t(0x80)})
            EXPECT_EQ(memory->Get(code), ecu.at(code)) << "code " << int(code) << " after " << after;
        EXPECT_EQ(memory->Grid().Image(), grid) << "after " << after;
    }

    // Waits for a write from the main window: the ECU's pairs change, then its quiet end.
    bool Main_Window_Write_Done(std::size_t from)
    {
        return Wait_Until([&] { return memory->Pairs() != ecu; }, 10000) &&
               Wait_Until([&] { return !Transmit_Now_Waiting() && Pending_Command == 0 && !Transmit_Busy &&
                                       !Transmit_CLB_After_CFG && Polls_Since(from) >= 2; },
                          15000);
    }

    std::map<std::uint8_t, Pair> ecu;
    test_support::Bytes grid;
    QString cell_read;
    int temper_read = 0, sensitiv_read = 0;  // as the record took them from the ECU
};

struct Main_Window_Write {
    const char* what;
    std::function<void(Drova_Main_View&)> act;
    // The pairs it changes on purpose; empty for a write of everything.
    std::set<std::uint8_t> codes;
    friend void PrintTo(const Main_Window_Write& w, std::ostream* os) { *os << w.what; }
};

const Main_Window_Write Main_Window_Writes[] = {
    {"the cylinder count", [](Drova_Main_View& v) { v.Config->UpDown_Inject_Num->Step(Up_Down_Button::Down); },
     {'F'}},
    {"the virtual RPM",
     [](Drova_Main_View& v) {
         Image_Control* box = v.Config->Image_CheckBox_Virtual_RPM_Check->isVisible()
                                  ? v.Config->Image_CheckBox_Virtual_RPM_Check
                                  : v.Config->Image_CheckBox_Virtual_RPM;
         QTest::mouseClick(box, Qt::LeftButton);
     },
     {0x9F}},
    {"the injector type (everything is written)",
     [](Drova_Main_View& v) {
         QComboBox* combo = v.Config->ComboBox_Inject_Type;
         const int other = combo->currentIndex() == 1 ? 2 : 1;
         combo->setCurrentIndex(other);
         emit combo->activated(other);
     },
     {}},
};

class Config_Window_Then_Main_Window : public Config_Window_Unsent,
                                       public ::testing::WithParamInterface<Main_Window_Write> {};

// The fitter edits, closes the window without Transmit and then changes
// something on the main window: the ECU keeps its own values of everything
// the window edited, takes the main window's change, and the window opens
// again on what the ECU holds.
TEST_P(Config_Window_Then_Main_Window, An_Edit_Closed_Unsent_Never_Rides_On_A_Later_Write)
{
    const Main_Window_Write& write = GetParam();
    drova::TForm_CFG& cfg = Open_And_Edit();
    std::size_t from = fake.Received_Count();
    cfg.close();
    EXPECT_EQ(Configuration.PG_Temper, temper_read) << "the edit went with the window";
    EXPECT_EQ(Configuration.RPM_Sensitiv, sensitiv_read);
    EXPECT_EQ(RPM_Grid.Cell(2, 4), cell_read);
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 2; }, 10000));
    EXPECT_EQ(Written_Since(from), "") << "closing writes nothing";

    from = fake.Received_Count();
    write.act(window->View);
    ASSERT_TRUE(Main_Window_Write_Done(from)) << write.what << ": " << Written_Since(from);
    Expect_Window_Edits_Not_Sent(write.what);
    if (!write.codes.empty()) {
        std::map<std::uint8_t, Pair> now = memory->Pairs(), before = ecu;
        for (const std::uint8_t code : write.codes) {
            EXPECT_NE(now[code], before[code]) << write.what << " was written";
            now.erase(code);
            before.erase(code);
        }
        EXPECT_EQ(now, before) << write.what << ": " << Written_Since(from);
    }

    from = fake.Received_Count();
    Double_Click_Caption();
    ASSERT_TRUE(Wait_Until(
        [&] { return Pending_Command == 0 && !Read_All_Data && !Transmit_Busy && Polls_Since(from) >= 2; }, 10000));
    EXPECT_EQ(cfg.View.UpDown_CFG_PG_Temper->Position(), temper_read);
    EXPECT_EQ(cfg.View.UpDown_CFG_RPM_Sensitiv->Position(), sensitiv_read);
}

INSTANTIATE_TEST_SUITE_P(Writes, Config_Window_Then_Main_Window, ::testing::ValuesIn(Main_Window_Writes),
                         [](const auto& info) { return std::to_string(info.index); });

// A main window's change made while the window is open went to the ECU: the
// close gives back only the window's own edits, and a later write of
// everything keeps the change.
TEST_F(Config_Window_Unsent, A_Main_Window_Change_Made_While_It_Is_Open_Stays_When_It_Closes)
{
    drova::TForm_CFG& cfg = Open_And_Edit();
    const int count = Configuration.Inject_Num;
    std::size_t from = fake.Received_Count();
    window->View.Config->UpDown_Inject_Num->Step(Up_Down_Button::Down);
    ASSERT_TRUE(Main_Window_Write_Done(from)) << Written_Since(from);
    ASSERT_EQ(Configuration.Inject_Num, count - 1);
    EXPECT_EQ(memory->Get('F'), test_support::Record_Pair('F', Class_Script));
    Expect_Window_Edits_Not_Sent("the cylinder count");

    cfg.close();
    EXPECT_EQ(Configuration.Inject_Num, count - 1) << "the count the ECU took is not undone";
    EXPECT_EQ(Configuration.PG_Temper, temper_read);
    EXPECT_EQ(window->View.Config->UpDown_Inject_Num->Position(), count - 1);

    ecu = memory->Pairs();
    from = fake.Received_Count();
    Main_Window_Writes[2].act(window->View);
    ASSERT_TRUE(Main_Window_Write_Done(from)) << Written_Since(from);
    EXPECT_EQ(Configuration.Inject_Num, count - 1);
    EXPECT_EQ(memory->Get('F'), test_support::Record_Pair('F', Class_Script)) << Written_Since(from);
    EXPECT_EQ(memory->Get('A'), ecu.at('A'));
    EXPECT_EQ(memory->Get(0x80), ecu.at(0x80));
}

// A window's edit that shares its frame with a control written at once (a
// main window's, or the window's own RPM source): the control's write
// carries the ECU's own value of the edited field, and the edit stays the
// window's, shown, for its Transmit.
struct Shared_Frame_Edit {
    const char* what;
    std::uint8_t code;  // the frame both write
    std::function<void(Cfg_View&)> window_edit;
    std::function<int(const Configuration_Class&)> window_field;  // the edited field's value
    std::function<void(Drova_Main_View&, Cfg_View&)> main_act;
    std::uint8_t changed = 0;  // the code the act changes, when not the edit's own
    std::uint8_t Changed() const { return changed != 0 ? changed : code; }
    friend void PrintTo(const Shared_Frame_Edit& e, std::ostream* os) { *os << e.what; }
};

// The level sensor's flags, edited in the window: they share the frame of its reference.
void Level_Invert_Edit(Cfg_View& v)
{
    v.CheckBox_CFG_Level_Invert->click();
}

int Level_Invert_Field(const Configuration_Class& c)
{
    return int(c.Level_Invert);
}

const Shared_Frame_Edit Shared_Frame_Edits[] = {
    {"the petrol valve beside the virtual RPM", 0x9F,
     [](Cfg_View& v) { v.CheckBox_CFG_PG_Petrol_Valve->click(); },
     [](const Configuration_Class& c) { return int(c.PG_Petrol_Valve); },
     [](Drova_Main_View& m, Cfg_View&) { Main_Window_Writes[1].act(m); }},
    {"the injector-correction switch beside the virtual RPM", 0x9F,
     [](Cfg_View& v) { v.CheckBox_CFG_Inject_Corr->click(); },
     [](const Configuration_Class& c) { return int(c.Inject_Corr); },
     [](Drova_Main_View& m, Cfg_View&) { Main_Window_Writes[1].act(m); }},
    {"the gas-to-petrol time beside the window's own RPM source", 'E',
     [](Cfg_View& v) { v.UpDown_CFG_GP_Time->Step(Up_Down_Button::Up); },
     [](const Configuration_Class& c) { return c.GP_Time; },
     [](Drova_Main_View&, Cfg_View& v) {
         QComboBox* combo = v.ComboBox_CFG_RPM_Source;
         const int other = combo->currentIndex() == 1 ? 2 : 1;
         combo->setCurrentIndex(other);
         emit combo->activated(other);
     }},
    {"the level sensor's flags beside its reference cleared", 'T',
     Level_Invert_Edit, Level_Invert_Field,
     [](Drova_Main_View&, Cfg_View& v) { v.Button_CFG_LevelSensor_Clr->click(); }, 0x9A},
    {"the level sensor's flags beside a reference stepped and set", 'T',
     Level_Invert_Edit, Level_Invert_Field,
     [](Drova_Main_View&, Cfg_View& v) {
         v.UpDown_CFG_Level_Etalon->Step(Up_Down_Button::Up);
         v.Button_CFG_LevelSensor_Set->click();
     },
     0x9A},
    {"the level sensor's flags beside its reference set again", 'T',
     Level_Invert_Edit, Level_Invert_Field,
     [](Drova_Main_View&, Cfg_View& v) {
         v.UpDown_CFG_Level_Etalon->Step(Up_Down_Button::Up);
         v.Button_CFG_LevelSensor_Set->click();
         const int etalon = Configuration.Level_Etalon;
         ASSERT_TRUE(Wait_Until(
             [etalon, &v] {
                 return Configuration_Held().Level_Etalon == etalon && !Configuration_Main_Fields_Waiting() &&
                        !Transmit_Now_Waiting() && Pending_Command == 0 && !Transmit_Busy &&
                        v.Button_CFG_LevelSensor_Set->isEnabled();
             },
             10000));
         v.Button_CFG_LevelSensor_Set->click();  // as the ECU holds it now
         ASSERT_TRUE(Transmit_Now_Waiting());
         EXPECT_TRUE(Wait_Until(
             [] {
                 return !Configuration_Main_Fields_Waiting() && !Transmit_Now_Waiting() && Pending_Command == 0 &&
                        !Transmit_Busy;
             },
             10000));
     },
     0x9A},
};

class Config_Window_Shared_Frame : public Config_Window_Unsent,
                                   public ::testing::WithParamInterface<Shared_Frame_Edit> {};

TEST_P(Config_Window_Shared_Frame, A_Main_Window_Write_Of_The_Same_Frame_Carries_The_ECUs_Own_Value)
{
    const Shared_Frame_Edit& edit = GetParam();
    drova::TForm_CFG& cfg = Open_And_Edit();
    const int temper = Configuration.PG_Temper;
    const int read = edit.window_field(Configuration);
    edit.window_edit(cfg.View);
    const int edited = edit.window_field(Configuration);
    ASSERT_NE(edited, read) << "the window's edit is in the record";

    const Configuration_Class ecu_record = Configuration_Held();
    const Configuration_Class before_act = Configuration;
    std::size_t from = fake.Received_Count();
    edit.main_act(window->View, cfg.View);
    ASSERT_TRUE(Main_Window_Write_Done(from)) << Written_Since(from);
    Expect_Window_Edits_Not_Sent(edit.what);
    // What the ECU should hold: its own values, with the main window's change.
    const Configuration_Class window_record = Configuration;
    Configuration_Class expected = ecu_record;
    Configuration_For_Each_ECU_Field([&](auto field) {
        if (!(Configuration.*field == before_act.*field))
            expected.*field = Configuration.*field;
    });
    Configuration = expected;
    const std::optional<Pair> ecu_own = test_support::Record_Pair(edit.code, Class_Script);
    const std::optional<Pair> change_own = test_support::Record_Pair(edit.Changed(), Class_Script);
    Configuration = window_record;
    ASSERT_TRUE(ecu_own.has_value() && change_own.has_value());
    EXPECT_EQ(memory->Get(edit.code), *ecu_own) << edit.what << ": " << Written_Since(from);
    const auto now = memory->Pairs();
    const auto was = ecu.find(edit.Changed());
    EXPECT_TRUE(now.contains(edit.Changed()) && (was == ecu.end() || now.at(edit.Changed()) != was->second))
        << "the main window's change went";
    EXPECT_EQ(memory->Get(edit.Changed()), *change_own) << "as the main window made it";

    // The edit is still the window's: shown, and sent by its Transmit.
    EXPECT_EQ(edit.window_field(Configuration), edited);
    EXPECT_EQ(Configuration.PG_Temper, temper);
    from = fake.Received_Count();
    cfg.View.Button_CFG_Transmitt->click();
    ASSERT_TRUE(Write_Done(from));
    EXPECT_EQ(memory->Get(edit.code), test_support::Record_Pair(edit.code, Class_Script)) << Written_Since(from);
    EXPECT_EQ(memory->Get('A'), test_support::Record_Pair('A', Class_Script));
}

INSTANTIATE_TEST_SUITE_P(Edits, Config_Window_Shared_Frame, ::testing::ValuesIn(Shared_Frame_Edits),
                         [](const auto& info) { return std::to_string(info.index); });

// The main window's choice of injectors writes everything while the window
// holds unsent edits: the ECU takes the new injectors and keeps its own
// values of everything the window edited, the grid too; the edits stay the
// window's, and a close then gives them back without a write.
TEST_F(Config_Window_Unsent, A_Main_Window_Write_Of_Everything_Carries_None_Of_Its_Edits)
{
    drova::TForm_CFG& cfg = Open_And_Edit();
    const bool valve_read = Configuration.PG_Petrol_Valve;
    cfg.View.CheckBox_CFG_PG_Petrol_Valve->click();
    const std::uint8_t valve_code = 0x9F;
    const Pair valve_ecu = ecu.at(valve_code);
    const int temper = Configuration.PG_Temper;
    const QString inject_type = Configuration.Inject_Type;

    std::size_t from = fake.Received_Count();
    Main_Window_Writes[2].act(window->View);
    ASSERT_TRUE(Main_Window_Write_Done(from)) << Written_Since(from);
    Expect_Window_Edits_Not_Sent("the injector type");
    EXPECT_EQ(memory->Get(valve_code), valve_ecu) << Written_Since(from);
    EXPECT_NE(memory->Get('F'), ecu.at('F')) << "the new injectors went";
    EXPECT_NE(Configuration.Inject_Type, inject_type);

    EXPECT_EQ(Configuration.PG_Temper, temper) << "the window keeps its edit";
    EXPECT_NE(Configuration.PG_Petrol_Valve, valve_read);
    EXPECT_EQ(RPM_Depend_Parse(RPM_Grid.Cell(2, 4), 2), 175);
    EXPECT_EQ(cfg.View.UpDown_CFG_PG_Temper->Position(), temper);

    from = fake.Received_Count();
    cfg.close();
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 2; }, 10000));
    EXPECT_EQ(Written_Since(from), "") << "closing writes nothing";
    EXPECT_EQ(Configuration.PG_Temper, temper_read);
    EXPECT_EQ(Configuration.PG_Petrol_Valve, valve_read);
    EXPECT_NE(Configuration.Inject_Type, inject_type) << "the ECU took the main window's choice";
    EXPECT_EQ(RPM_Grid.Cell(2, 4), cell_read);
    Expect_Window_Edits_Not_Sent("the close");
}

// Transmit sends the edits: they stay after the close.
TEST_F(Config_Window_Unsent, An_Edit_Sent_Stays_After_The_Close)
{
    drova::TForm_CFG& cfg = Open_And_Edit();
    const int temper = Configuration.PG_Temper;
    const std::size_t from = fake.Received_Count();
    cfg.View.Button_CFG_Transmitt->click();
    ASSERT_TRUE(Write_Done(from));
    cfg.close();
    EXPECT_EQ(Configuration.PG_Temper, temper);
    EXPECT_EQ(memory->Get('A'), test_support::Record_Pair('A', Class_Script));
    EXPECT_NE(memory->Get('A'), ecu.at('A'));
    EXPECT_EQ(RPM_Depend_Parse(RPM_Grid.Cell(2, 4), 2), 175);
    EXPECT_EQ(memory->Grid().Cell(2, 4), 224);
}

}  // namespace
}  // namespace drova_test

namespace drova_test {
namespace {

// A car file's gas time the ECU's word carries but Transmit refuses: the
// window's Transmit says so and sends no curve; its Save keeps the file's
// value and says that the curve was not sent.
TEST_F(Config_Window, Its_Save_Of_A_Curve_Transmit_Refused_Says_It_Was_Not_Sent)
{
    drova::TForm_CFG& cfg = Open(Script_ECU);
    ASSERT_TRUE(CLB_Curve_Held_Known());
    const auto ecu_gas = CLB_Gas_Point;
    Settings->CFG_File_Path = work.path();
    Settings->CFG_File_Name = QStringLiteral("FAR1.cfg");
    CLB_Gas_Point[4] = 40000;
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    ASSERT_TRUE(CLB_Curve_Give_Back());
    ASSERT_EQ(CLB_Gas_Point, ecu_gas);
    CFG_Load_Path = work.filePath(QStringLiteral("FAR1.cfg"));
    ASSERT_TRUE(Configuration_Load_File());
    ASSERT_EQ(CLB_Gas_Point[4], 40000);

    messages->Texts.clear();
    const std::size_t from = fake.Received_Count();
    cfg.View.Button_CFG_Transmitt->click();
    ASSERT_TRUE(Write_Done(from));
    ASSERT_EQ(messages->Texts.size(), 1) << messages->Texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(messages->Texts[0].contains(QStringLiteral("Calibration data not transmitted")));

    messages->Texts.clear();
    test_support::Scripted_Dialogs dialogs;
    dialogs.Answer_Path(work.filePath(QStringLiteral("FAR1.cfg")));
    cfg.View.Button_CFG_Save->click();
    ASSERT_TRUE(Wait_Until([&] { return !messages->Texts.isEmpty(); }, 5000));
    const QByteArray file = test_support::Read_Bytes(work.filePath(QStringLiteral("FAR1.cfg")));
    EXPECT_TRUE(file.contains("\r\nGas_Point_4        40000 {")) << file.toStdString();
    ASSERT_EQ(messages->Texts.size(), 1) << messages->Texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(messages->Texts[0].contains(QStringLiteral("not sent"))) << messages->Texts[0].toStdString();
    EXPECT_TRUE(messages->Texts[0].contains(QStringLiteral("point 4"))) << messages->Texts[0].toStdString();
}

}  // namespace
}  // namespace drova_test
