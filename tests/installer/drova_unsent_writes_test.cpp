// Nothing unsent rides on a write that is not its window's own Transmit:
// each of the main window's writes, made while a window keeps an edit unsent
// (typed, dragged, a car file loaded, a switch) or after it closed, leaves the
// ECU exactly as the same write leaves it without the edit. Nor does the read
// a window asks for as it opens undo a main window's write made meanwhile. On
// the fake ECU through the real windows and link, seeded with bytes the
// display cannot show exactly.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "config/config_file.h"
#include "config/config_file_hooks.h"
#include "frame/key_file.h"
#include "config/curve_transmit_wait.h"
#include "config/param_change.h"
#include "drova_link_fixture.h"
#include "frame/frame_state.h"
#include "frame/settings.h"
#include "frame/views/image_control.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/pages/clb_page.h"
#include "installer/views/drova_calibration_window.h"
#include "installer/views/drova_config_window.h"
#include "link/block_decoders.h"
#include "link/exchange_scripts.h"
#include "link/link_state.h"
#include "link/param_neighbours.h"
#include "link/request_codes.h"
#include "platform/views/vcl_controls.h"
#include "record/calibration_curve.h"
#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "support/scripted_dialogs.h"
#include "tools/lambda_corrector.h"
#include "tools/views/lambda_window.h"

namespace drova_test {
namespace {

using Pair = test_support::Fake_ECU_Memory::Pair;
using Pairs = std::map<std::uint8_t, Pair>;

const Family Unsent_Table_ECU{Class_Script, "4.30"};

// The ECU's own bytes off the display's step: 27500 µs of injector range
// shows as 27 ms, a pressure code between two tenths of a bar.
const Pair Range_Off_Step{0x6B, 0x6C};
const Pair Pressure_Off_Step{0x00, 0x53};
// The ECU's injection factors, none of them 100 %; the car files' are others.
const std::array<std::uint8_t, 6> ECU_Factors{0x86, 0x7A, 0x84, 0x7C, 0x82, 0x7E};
const std::array<std::uint8_t, 6> File_Factors{101, 102, 103, 104, 105, 106};

// The six factors the ECU's memory holds ('s', 't', 'u': two cylinders each).
std::array<std::uint8_t, 6> Memory_Factors(const test_support::Fake_ECU_Memory& memory)
{
    std::array<std::uint8_t, 6> factors{};
    for (std::size_t i = 0; i < 3; ++i)
        if (const auto pair = memory.Get(static_cast<std::uint8_t>('s' + i))) {
            factors[2 * i] = pair->B2;
            factors[2 * i + 1] = pair->B3;
        }
    return factors;
}

QToolButton* Up_Down_Arrow(Up_Down* up_down, Qt::ArrowType arrow)
{
    for (QToolButton* b : up_down->findChildren<QToolButton*>())
        if (b->arrowType() == arrow)
            return b;
    return nullptr;
}

class Unsent_Writes : public Drova_Link_Test {
public:
    void Connect()
    {
        Make_ECU(Unsent_Table_ECU);
        Make_Windows();
        Configuration.Inject_Num = 6;
        Configuration.PG_Temper = 37;
        Configuration.RPM_Sensitiv = 123;
        Configuration.RPM_AutoFilter = true;
        Configuration.RPM_Virtual = false;
        Calc_CLB_Slopes();
        test_support::Seed_From_Record(*memory, memory->Version());
        memory->Set('G', Range_Off_Step);
        memory->Set('B', Pressure_Off_Step);
        for (std::size_t i = 0; i < 3; ++i)
            memory->Set(static_cast<std::uint8_t>('s' + i), Pair{ECU_Factors[2 * i], ECU_Factors[2 * i + 1]});
        ASSERT_TRUE(Start_Connected());
        ASSERT_EQ(Inject_Factor, ECU_Factors) << "the factors were read";
        Settings->CFG_File_Path = work.path();
        Controls_Ready = true;
        ecu = memory->Pairs();
    }

    // Opened, and the read it asks for is through: the window shows what
    // the ECU holds before an edit is made in it.
    void Open_Config()
    {
        const std::size_t from = fake.Received_Count();
        QTest::mouseDClick(window->View.Config->Label_Config, Qt::LeftButton);
        ASSERT_TRUE(drova::Config_Window_Open());
        ASSERT_TRUE(Read_Through(from));
    }

    void Open_Calibration()
    {
        const std::size_t from = fake.Received_Count();
        QTest::mouseDClick(window->View.Diagram->Image_Diagram, Qt::LeftButton);
        ASSERT_TRUE(drova::Calibration_Window_Open());
        ASSERT_TRUE(Read_Through(from));
    }

    // What the link went through: a lost answer or a new connection undoes
    // what a test waits for.
    std::string Link_Story() const
    {
        const Link_Counters& c = Link().Counters;
        return "resends " + std::to_string(c.Resends) + ", watchdog firings " + std::to_string(c.Watchdog_Firings) +
               ", connections " + std::to_string(c.Connections);
    }

    // Nothing waits to be written, no block transfer is open (a write's
    // last block is in), and polling goes on.
    bool Quiet(std::size_t from)
    {
        return Wait_Until(
            [&] {
                return Pending_Command == 0 && Next_Command == 0 && !Read_All_Data && !Transmit_Busy &&
                       !Script_Transfer_Open() && !Transmit_Now_Waiting() && !Curve_Transmit_Waiting() &&
                       !Transmit_CLB_After_CFG && Polls_Since(from) >= 2;
            },
            15000);
    }

    // The read asked since from went out whole: its last request, the
    // calibration block, was answered and polling went on after it. Quiet
    // alone may hold while it has only begun: its request has left
    // Pending_Command before its first frame is written, and polls written
    // again on a loaded machine count already.
    bool Read_Through(std::size_t from)
    {
        return Wait_Until(
                   [&] {
                       const std::string commands = Commands_Since(from);
                       const std::size_t last = commands.rfind('%');
                       return last != std::string::npos &&
                              std::count(commands.begin() + static_cast<std::ptrdiff_t>(last), commands.end(), '#') >= 2;
                   },
                   15000) &&
               Quiet(from);
    }

    // A car file of this car whose gas points lie 2000 µs above the ECU's
    // and whose values and factors differ from the ECU's; the record, curve
    // and factors stay the ECU's.
    QString Car_File(std::int32_t point_8 = 0)
    {
        const Configuration_Class record = Configuration;
        const auto gas = CLB_Gas_Point;
        const auto factors = std::exchange(Inject_Factor, File_Factors);
        for (int i = 0; i <= CLB_Last_Index(); ++i)
            CLB_Gas_Point[static_cast<std::size_t>(i)] += 2000;
        if (point_8 != 0)
            CLB_Gas_Point[8] = point_8;
        Configuration.PG_Temper += 5;
        Configuration.Inject_Range += 1;
        Settings->CFG_File_Name = QStringLiteral("UNS1.cfg");
        EXPECT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
        Configuration = record;
        CLB_Gas_Point = gas;
        Inject_Factor = factors;
        return Path(QStringLiteral("UNS1.cfg"));
    }

    Pairs ecu;
};

// ---- the kinds of unsent edit ----

struct Unsent_Edit {
    const char* what;
    std::function<void(Unsent_Writes&)> make;
};

void Typed_In_Config(Unsent_Writes& t)
{
    t.Open_Config();
    Cfg_View& v = drova::Form_CFG->View;
    v.UpDown_CFG_PG_Temper->Step(Up_Down_Button::Up);
    v.UpDown_CFG_RPM_Sensitiv->Step(Up_Down_Button::Up);
}

void Loaded_In_Config(Unsent_Writes& t, bool close)
{
    const QString file = t.Car_File();
    t.Open_Config();
    const auto ecu_gas = CLB_Gas_Point;
    test_support::Scripted_Dialogs dialogs;
    dialogs.Answer_Path(file);
    drova::Form_CFG->View.Button_CFG_Load->click();
    // Connected, the load runs as a request of its own.
    ASSERT_TRUE(Wait_Until([&] { return CLB_Gas_Point != ecu_gas; }, 10000)) << "the file's curve came";
    if (close)
        drova::Form_CFG->close();
}

void Dragged_On_Chart(Unsent_Writes& t)
{
    t.Open_Calibration();
    QTest::keyClick(drova::Form_CLB->windowHandle(), Qt::Key_3);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(drova::Form_CLB->windowHandle(), Qt::Key_Up);
    ASSERT_TRUE(CLB_Curve_Edit_Unsent()) << t.Link_Story();
}

void Loaded_In_Calibration_Refused(Unsent_Writes& t)
{
    const QString file = t.Car_File(40000);
    t.Open_Calibration();
    test_support::Scripted_Dialogs dialogs;
    dialogs.Answer_Path(file);
    drova::Form_CLB->View.Button_CLB_Load->click();
    ASSERT_TRUE(Wait_Until([] { return CLB_Gas_Point[8] == 40000; }, 10000));
    QTest::keyClick(drova::Form_CLB->windowHandle(), Qt::Key_T);  // refused: beyond the axis
    drova::Form_CLB->close();
}

void Autofilter_Unticked(Unsent_Writes& t)
{
    t.Open_Config();
    QCheckBox* box = drova::Form_CFG->View.CheckBox_CFG_RPM_AutoFilter;
    ASSERT_TRUE(box->isChecked());
    box->click();
    ASSERT_FALSE(Configuration.RPM_AutoFilter);
}

void Lambda_Corrector_Changed(Unsent_Writes& t)
{
    t.Open_Config();
    Speed_Button* button = drova::Form_CFG->View.Button_CFG_Lambda;
    for (QWidget* c = button; c; c = c->parentWidget())
        c->setEnabled(true);
    button->click();
    ASSERT_TRUE(Lambda_Window_Open);
    Form_Lambda->RadioButton_Lambda_Correction->click();
    Form_Lambda->CheckBox_Lambda_Petrol->click();
}

const Unsent_Edit Edits[] = {
    {"typed in the configuration window, open", Typed_In_Config},
    {"a car file loaded in the configuration window, open", [](Unsent_Writes& t) { Loaded_In_Config(t, false); }},
    {"a car file loaded in the configuration window, closed", [](Unsent_Writes& t) { Loaded_In_Config(t, true); }},
    {"typed on the calibration chart, open", Dragged_On_Chart},
    {"a refused car file loaded in the calibration window, closed", Loaded_In_Calibration_Refused},
    {"Autofilter unticked in the configuration window, open", Autofilter_Unticked},
    {"the lambda corrector changed from the configuration window, open", Lambda_Corrector_Changed},
};

void Pick_Another(QComboBox* combo)
{
    const int other = combo->currentIndex() == 1 ? 2 : 1;
    combo->setCurrentIndex(other);
    emit combo->activated(other);
}

// ---- the main window's writes ----

struct Main_Write {
    const char* what;
    std::function<void(Drova_Main_View&)> act;
};

const Main_Write Writes[] = {
    {"Angl up", [](Drova_Main_View& v) { QTest::mouseClick(Up_Down_Arrow(v.Diagram->UpDown_D_Angl, Qt::UpArrow), Qt::LeftButton); }},
    {"Offset down",
     [](Drova_Main_View& v) { QTest::mouseClick(Up_Down_Arrow(v.Diagram->UpDown_D_Offset, Qt::DownArrow), Qt::LeftButton); }},
    {"cylinder count down", [](Drova_Main_View& v) { v.Config->UpDown_Inject_Num->Step(Up_Down_Button::Down); }},
    {"virtual RPM",
     [](Drova_Main_View& v) {
         Image_Control* box = v.Config->Image_CheckBox_Virtual_RPM_Check->isVisible()
                                  ? v.Config->Image_CheckBox_Virtual_RPM_Check
                                  : v.Config->Image_CheckBox_Virtual_RPM;
         QTest::mouseClick(box, Qt::LeftButton);
     }},
    {"injector type picked", [](Drova_Main_View& v) { Pick_Another(v.Config->ComboBox_Inject_Type); }},
    {"level sensor picked", [](Drova_Main_View& v) { Pick_Another(v.Config->ComboBox_Level_Type); }},
};

class Main_Writes : public Unsent_Writes {
protected:
    // The write made; the ECU's pairs when it has ended.
    Pairs Write(int row)
    {
        const std::size_t from = fake.Received_Count();
        Writes[row].act(window->View);
        EXPECT_TRUE(Wait_Until([&] { return memory->Pairs() != ecu; }, 10000))
            << Writes[row].what << " wrote nothing: " << Written_Since(from) << "; " << Link_Story();
        EXPECT_TRUE(Quiet(from));
        return memory->Pairs();
    }

    // What the write leaves in the ECU without any edit: made on a connection
    // of its own, once per write in a process whose tests run in any order;
    // one that failed is made again by the next test that needs it.
    Pairs Without_Edit(int row)
    {
        static std::map<int, Pairs> made;
        if (const auto it = made.find(row); it != made.end())
            return it->second;
        Connect();
        const Pairs pairs = Write(row);
        if (!HasFailure())
            made[row] = pairs;
        return pairs;
    }

    // The ECU holds what the write alone gives it, and its own bytes off the display's step.
    void Expect_As_Without_Edit(const Pairs& after, const Pairs& expected, const std::string& what)
    {
        for (const auto& [code, pair] : expected) {
            // The configuration's identifier is stamped anew by every write that names a car file.
            if (code == '_')
                continue;
            const auto it = after.find(code);
            ASSERT_NE(it, after.end()) << "code " << int(code);
            EXPECT_EQ(it->second, pair) << what << ": code " << int(code) << " (" << char(code) << ")";
        }
        EXPECT_EQ(after.at('G'), Range_Off_Step) << "the ECU's own bytes stay";
        EXPECT_EQ(after.at('B'), Pressure_Off_Step);
    }
};

class Unsent_Write_Table : public Main_Writes, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(Unsent_Write_Table, The_ECU_Gets_Its_Own_Values_And_The_Writes_Change_Only)
{
    const auto [row, column] = GetParam();
    const Pairs expected = Without_Edit(row);
    ASSERT_FALSE(HasFailure()) << "the write without an edit";
    Connect();
    Edits[column].make(*this);
    ASSERT_FALSE(HasFatalFailure());
    const Pairs after = Write(row);
    Expect_As_Without_Edit(after, expected, std::string(Writes[row].what) + " with an edit " + Edits[column].what);
}

INSTANTIATE_TEST_SUITE_P(Writes_By_Edits, Unsent_Write_Table,
                         ::testing::Combine(::testing::Range(0, int(std::size(Writes))),
                                            ::testing::Range(0, int(std::size(Edits)))),
                         [](const auto& info) {
                             return "write_" + std::to_string(std::get<0>(info.param)) + "_edit_" +
                                    std::to_string(std::get<1>(info.param));
                         });

class Write_During_A_Windows_Read : public Main_Writes, public ::testing::WithParamInterface<int> {};

// The configuration window opened, and a main window's write made at once,
// while the read the window asks for is under way: the read lands in the
// write's quiet time and leaves the step to it, so the ECU gets what the same
// write gives it alone, never its old value back.
TEST_P(Write_During_A_Windows_Read, The_ECU_Gets_The_Write_As_Without_The_Read)
{
    const int row = GetParam();
    const Pairs expected = Without_Edit(row);
    ASSERT_FALSE(HasFailure()) << "the write without the read";
    Connect();
    QTest::mouseDClick(window->View.Config->Label_Config, Qt::LeftButton);
    ASSERT_TRUE(drova::Config_Window_Open());
    ASSERT_NE(Pending_Command, 0) << "the window's read is asked";
    const Pairs after = Write(row);
    Expect_As_Without_Edit(after, expected, std::string(Writes[row].what) + " during the window's read");
}

INSTANTIATE_TEST_SUITE_P(Writes, Write_During_A_Windows_Read, ::testing::Range(0, int(std::size(Writes))),
                         [](const auto& info) { return "write_" + std::to_string(info.param); });

// A car file loaded in the configuration window and closed unsent: its curve
// goes with the window, the main window shows the ECU's again, and Angl up
// writes the ECU's curve with its one step.
TEST_F(Unsent_Writes, A_Car_File_Closed_Unsent_Leaves_The_ECUs_Curve_To_The_Arrows)
{
    Connect();
    const auto ecu_gas = CLB_Gas_Point;
    const int angl = window->View.Diagram->UpDown_D_Angl->Position();
    Loaded_In_Config(*this, true);
    EXPECT_EQ(CLB_Gas_Point, ecu_gas) << "the file's curve went with the window";
    EXPECT_EQ(window->View.Diagram->UpDown_D_Angl->Position(), angl);
    const std::size_t from = fake.Received_Count();
    QTest::mouseClick(Up_Down_Arrow(window->View.Diagram->UpDown_D_Angl, Qt::UpArrow), Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([&] { return memory->Pairs() != ecu; }, 10000));
    ASSERT_TRUE(Quiet(from));
    const auto gas = memory->Get(CLB_Gas_Code(0));
    ASSERT_TRUE(gas.has_value());
    EXPECT_EQ(gas->B2 * 256 + gas->B3, ecu_gas[0]) << "the ECU's first point, not the file's";
    const auto last = memory->Get(CLB_Gas_Code(8));
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->B2 * 256 + last->B3, (ecu_gas[8] / 10 + 5) * 10) << "the ECU's last point and one step";
}


QByteArray File_Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int History_Copies(const QString& folder)
{
    int count = 0;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++count;
    return count;
}

// A car file loaded in a window and closed unsent never became the current
// file: the next write's save goes into the file named before the load, the
// loaded file keeps its bytes and gets no History copy.
TEST_F(Unsent_Writes, A_Car_File_Closed_Unsent_Is_Not_The_File_A_Later_Write_Saves)
{
    for (const bool calibration : {false, true}) {
        SCOPED_TRACE(calibration ? "calibration window" : "configuration window");
        Connect();
        const QString loaded = Car_File();
        // The car's current file before the load, named in the ECU, saved and named in the settings.
        memory->Set_Car_Name("PREV1");
        Configuration.Car_Num = QStringLiteral("PREV1");
        Settings->CFG_File_Name = QStringLiteral("PREV1.cfg");
        ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
        Settings->Save_Dir = true;
        Remember_CFG_File();
        const QByteArray loaded_bytes = File_Bytes(loaded);
        const QString history = Path(QStringLiteral("History/UNS1"));
        const int copies = History_Copies(history);
        const QByteArray previous_bytes = File_Bytes(Path(QStringLiteral("PREV1.cfg")));

        if (calibration)
            Open_Calibration();
        else
            Open_Config();
        const auto ecu_gas = CLB_Gas_Point;
        {
            test_support::Scripted_Dialogs dialogs;
            dialogs.Answer_Path(loaded);
            if (calibration)
                drova::Form_CLB->View.Button_CLB_Load->click();
            else
                drova::Form_CFG->View.Button_CFG_Load->click();
            ASSERT_TRUE(Wait_Until([&] { return CLB_Gas_Point != ecu_gas; }, 10000)) << "the file's curve came";
        }
        if (calibration)
            drova::Form_CLB->close();
        else
            drova::Form_CFG->close();

        const std::size_t from = fake.Received_Count();
        QTest::mouseClick(Up_Down_Arrow(window->View.Diagram->UpDown_D_Angl, Qt::UpArrow), Qt::LeftButton);
        ASSERT_TRUE(Wait_Until([&] { return memory->Pairs() != ecu; }, 10000));
        ASSERT_TRUE(Quiet(from));
        EXPECT_TRUE(Wait_Until([&] { return File_Bytes(Path(QStringLiteral("PREV1.cfg"))) != previous_bytes; }, 10000))
            << "the write's save went into the file named before the load";
        EXPECT_EQ(File_Bytes(loaded), loaded_bytes) << "the loaded file keeps its bytes";
        EXPECT_EQ(History_Copies(history), copies) << "no History copy of the loaded file";
        EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("PREV1.cfg"));
        const QByteArray settings = File_Bytes(Settings_File_Name());
        EXPECT_TRUE(settings.contains("PREV1.cfg")) << "the settings file names the previous file";
        EXPECT_FALSE(settings.contains("UNS1.cfg"));
        Finish();
    }
}

// The window's Transmit sends the loaded file, its factors too: it is the
// car's file from then on.
TEST_F(Unsent_Writes, A_Car_File_Sent_By_Its_Window_Becomes_The_Current_File)
{
    Connect();
    const QString loaded = Car_File();
    memory->Set_Car_Name("PREV1");
    Configuration.Car_Num = QStringLiteral("PREV1");
    Settings->CFG_File_Name = QStringLiteral("PREV1.cfg");
    Open_Config();
    const auto ecu_gas = CLB_Gas_Point;
    {
        test_support::Scripted_Dialogs dialogs;
        dialogs.Answer_Path(loaded);
        drova::Form_CFG->View.Button_CFG_Load->click();
        ASSERT_TRUE(Wait_Until([&] { return CLB_Gas_Point != ecu_gas; }, 10000)) << "the file's curve came";
    }
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("PREV1.cfg")) << "unsent, the file is the window's";
    EXPECT_EQ(Inject_Factor, ECU_Factors) << "unsent, so are its factors";
    {
        test_support::Scripted_Dialogs dialogs;
        dialogs.Answer_Path({});  // the window's Save offers its file; cancelled
        drova::Form_CFG->View.Button_CFG_Save->click();
        ASSERT_EQ(dialogs.Questions.size(), 1U);
        EXPECT_EQ(dialogs.Questions[0].Request.File_Name, QStringLiteral("UNS1.cfg"));
    }
    const std::size_t from = fake.Received_Count();
    drova::Form_CFG->View.Button_CFG_Transmitt->click();
    ASSERT_TRUE(Wait_Until([&] { return memory->Pairs() != ecu; }, 10000));
    ASSERT_TRUE(Quiet(from));
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("UNS1.cfg"));
    EXPECT_TRUE(File_Bytes(Settings_File_Name()).contains("UNS1.cfg"));
    EXPECT_EQ(Memory_Factors(*memory), File_Factors) << "the file's factors went with its write";
    EXPECT_EQ(Inject_Factor, File_Factors);
}

// A file whose curve the calibration window's T refused, closed: both arrows
// step the ECU's own curve, never the file's cut to the axis, and the ECU's
// petrol points stay.
TEST_F(Unsent_Writes, A_Refused_Car_File_Closed_Leaves_The_ECUs_Curve_To_Both_Arrows)
{
    Connect();
    const auto ecu_gas = CLB_Gas_Point;
    const auto ecu_petrol = CLB_Petrol_Point;
    Loaded_In_Calibration_Refused(*this);
    ASSERT_FALSE(HasFatalFailure());
    const auto point = [&](std::uint8_t code) {
        const auto pair = memory->Get(code);
        return pair ? pair->B2 * 256 + pair->B3 : -1;
    };
    int last = ecu_gas[8];
    for (const Qt::ArrowType arrow : {Qt::UpArrow, Qt::DownArrow}) {
        SCOPED_TRACE(arrow == Qt::UpArrow ? "Angl up" : "Angl down");
        const Pairs before = memory->Pairs();
        const std::size_t from = fake.Received_Count();
        QTest::mouseClick(Up_Down_Arrow(window->View.Diagram->UpDown_D_Angl, arrow), Qt::LeftButton);
        ASSERT_TRUE(Wait_Until([&] { return memory->Pairs() != before; }, 10000)) << "the arrow wrote nothing";
        ASSERT_TRUE(Quiet(from));
        EXPECT_EQ(point(CLB_Gas_Code(0)), ecu_gas[0]);
        for (int i = 1; i <= 8; ++i)
            EXPECT_LT(std::abs(point(CLB_Gas_Code(i)) - ecu_gas[static_cast<std::size_t>(i)]), 1000)
                << "point " << i << " is the ECU's stepped, not the file's";
        const int now = point(CLB_Gas_Code(8));
        EXPECT_NE(now, 32000);
        if (arrow == Qt::UpArrow)
            EXPECT_GT(now, last);
        else
            EXPECT_LT(now, last);
        last = now;
        for (int i = 0; i <= 8; ++i)
            EXPECT_EQ(point(CLB_Petrol_Code(i)), ecu_petrol[static_cast<std::size_t>(i)]) << "petrol point " << i;
    }
}


// ---- the car file saved after a main window's write ----

// The car's own strings and the other car's, whose file a window loads.
struct Car_Strings_Seen {
    int id = 0;
    QString model, name, phone;
};

Car_Strings_Seen Record_Strings()
{
    return {Configuration.Car_ID, Configuration.Car_Model, Configuration.User_Name, Configuration.User_Phone};
}

QString File_Key(const QString& path, const char* key)
{
    return Key_File_Read(path, QString::fromLatin1(key)) ? Key_Value : QStringLiteral("(none)");
}

const QDateTime Write_Day{QDate(2026, 3, 14), QTime(10, 20, 30)};

class Car_File_Saves : public Unsent_Writes {
public:
    // The car AB123 in the ECU, the record and its file (no date in it yet);
    // what the ECU holds taken as the file's due values.
    void Car()
    {
        CAR_Sources.Now = [] { return Write_Day; };
        Connect();
        memory->Set_Car_Name("AB123");
        Configuration.Car_Num = QStringLiteral("AB123");
        Configuration.Car_Model = QStringLiteral("Octavia");
        Configuration.User_Name = QStringLiteral("Jan Novak");
        Configuration.User_Phone = QStringLiteral("555 0101");
        Settings->CFG_File_Name = QStringLiteral("AB123.cfg");
        Car_Num_Set = true;
        Car_Num_Changed = false;
        ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
        ASSERT_EQ(File_Key(Path(QStringLiteral("AB123.cfg")), "Date_Save"), QString());
        own = Record_Strings();
        ecu_pressure = Configuration.PG_Pressure;
        ecu_gas_3 = CLB_Gas_Point[3];
        ecu_lambda = Lambda_Current_Words();
    }

    // Another car's file: its own pressure, cylinders, factors, identifier and strings.
    QString Other_Car_File()
    {
        const Configuration_Class record = Configuration;
        const auto factors = std::exchange(Inject_Factor, File_Factors);
        const bool car_num_set = Car_Num_Set;
        const QString name = Settings->CFG_File_Name;
        Configuration.PG_Pressure = 9;
        Configuration.Inject_Num = 4;
        Configuration.Car_ID = 777;
        Configuration.Car_ID_Given = true;
        Configuration.Car_Model = QStringLiteral("Fabia");
        Configuration.User_Name = QStringLiteral("Eva Dvorak");
        Configuration.User_Phone = QStringLiteral("777 000");
        Configuration.Date_Save = QString();
        Settings->CFG_File_Name = QStringLiteral("OTHER1.cfg");
        Car_Num_Set = true;
        EXPECT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
        Configuration = record;
        Inject_Factor = factors;
        Car_Num_Set = car_num_set;
        Settings->CFG_File_Name = name;
        return Path(QStringLiteral("OTHER1.cfg"));
    }

    Car_Strings_Seen own;
    int ecu_pressure = 0;
    std::int32_t ecu_gas_3 = 0;
    Lambda_Words ecu_lambda;
};

void Pressure_Typed_In_Config(Car_File_Saves& t)
{
    t.Open_Config();
    drova::Form_CFG->View.UpDown_CFG_PG_Pressure->Step(Up_Down_Button::Up);
    ASSERT_NE(Configuration.PG_Pressure, t.ecu_pressure);
}

void Point_3_Up_On_Chart(Car_File_Saves& t)
{
    Dragged_On_Chart(t);
    ASSERT_NE(CLB_Gas_Point[3], t.ecu_gas_3);
}

// The configuration window open, another car's file loaded in the
// calibration window, which closes unsent: the configuration window still
// shows that file.
void Other_Car_Loaded_In_Calibration_Closed(Car_File_Saves& t)
{
    const QString file = t.Other_Car_File();
    t.Open_Config();
    t.Open_Calibration();
    {
        test_support::Scripted_Dialogs dialogs;
        dialogs.Answer_Path(file);
        drova::Form_CLB->View.Button_CLB_Load->click();
        ASSERT_TRUE(Wait_Until([] { return Configuration.PG_Pressure == 9; }, 10000)) << "the file came";
    }
    ASSERT_EQ(Configuration.User_Name, QStringLiteral("Eva Dvorak"));
    drova::Form_CLB->close();
}

struct Saving_Edit {
    const char* what;
    std::function<void(Car_File_Saves&)> make;
};

// The lambda corrector changed in its window, opened from the configuration
// window; neither is closed.
void Lambda_Changed_In_Its_Window(Car_File_Saves& t)
{
    Lambda_Corrector_Changed(t);
    ASSERT_FALSE(t.HasFatalFailure());
    // The window's, not the record's, until its Transmit.
    ASSERT_EQ(Lambda_Current_Words(), t.ecu_lambda);
}

// A file of this car whose gas time at point 8 the ECU's word carries but
// Transmit refuses, loaded in the calibration window, which stays open.
void Refused_Curve_Loaded_In_Calibration(Car_File_Saves& t)
{
    const QString name = Settings->CFG_File_Name;
    const QString file = t.Car_File(40000);
    Settings->CFG_File_Name = name;
    t.Open_Calibration();
    test_support::Scripted_Dialogs dialogs;
    dialogs.Answer_Path(file);
    drova::Form_CLB->View.Button_CLB_Load->click();
    ASSERT_TRUE(Wait_Until([] { return CLB_Gas_Point[8] == 40000; }, 10000));
}

// A file of this car, its factors 101..106, loaded in the configuration
// window, which closes unsent.
void Car_File_Loaded_In_Config_Closed(Car_File_Saves& t)
{
    const QString name = Settings->CFG_File_Name;
    const QString file = t.Car_File();
    Settings->CFG_File_Name = name;
    t.Open_Config();
    const auto ecu_gas = CLB_Gas_Point;
    {
        test_support::Scripted_Dialogs dialogs;
        dialogs.Answer_Path(file);
        drova::Form_CFG->View.Button_CFG_Load->click();
        ASSERT_TRUE(Wait_Until([&] { return CLB_Gas_Point != ecu_gas; }, 10000)) << "the file came";
    }
    drova::Form_CFG->close();
}

const Saving_Edit Saving_Edits[] = {
    {"differential pressure typed in the configuration window", Pressure_Typed_In_Config},
    {"point 3 up on the calibration chart", Point_3_Up_On_Chart},  // column 1
    {"another car's file loaded in the calibration window, closed", Other_Car_Loaded_In_Calibration_Closed},
    {"the lambda corrector changed in its window, open", Lambda_Changed_In_Its_Window},  // column 3
    {"a curve Transmit refuses loaded in the calibration window, open", Refused_Curve_Loaded_In_Calibration},
    {"this car's file loaded in the configuration window, closed", Car_File_Loaded_In_Config_Closed},
};

const Main_Write Saving_Writes[] = {
    {"cylinder count up", [](Drova_Main_View& v) { v.Config->UpDown_Inject_Num->Step(Up_Down_Button::Up); }},
    Writes[2],  // cylinder count down
    Writes[3],  // virtual RPM
    Writes[5],  // level sensor picked
    Writes[4],  // injector type picked
    Writes[0],  // Angl up: a curve write, stamped
};

class Car_File_Save_Table : public Car_File_Saves,
                            public ::testing::WithParamInterface<std::tuple<int, int>> {};

// The save after the write holds what the ECU holds after it and the write's
// date, never the window's unsent edit or the dropped file's values, factors
// and strings; so does its History copy. The ECU never gets a loaded file's
// factors, and closing the windows unsent leaves the record with the car's
// own strings and the ECU's factors.
TEST_P(Car_File_Save_Table, The_Car_File_Gets_What_The_ECU_Holds_And_The_Date)
{
    const auto [row, column] = GetParam();
    const Main_Write& write = Saving_Writes[row];
    const Saving_Edit& edit = Saving_Edits[column];
    SCOPED_TRACE(std::string(write.what) + " with " + edit.what);
    Car();
    ASSERT_FALSE(HasFatalFailure());
    edit.make(*this);
    ASSERT_FALSE(HasFatalFailure());
    const QString car_file = Path(QStringLiteral("AB123.cfg"));
    const QByteArray before = File_Bytes(car_file);

    messages->Texts.clear();
    const std::size_t from = fake.Received_Count();
    write.act(window->View);
    ASSERT_TRUE(Wait_Until([&] { return File_Bytes(car_file) != before && !CFG_Unsaved; }, 10000))
        << "no save after the write: " << Written_Since(from);
    ASSERT_TRUE(Quiet(from));
    if (column == 1) {
        EXPECT_TRUE(CLB_Curve_Edit_Unsent()) << "the chart's edit is still unsent";
    }
    // The file holds the ECU's curve: nothing to say about one not sent.
    for (const QString& text : messages->Texts)
        EXPECT_FALSE(text.contains(QStringLiteral("not sent"))) << text.toStdString();
    if (column == 3) {
        const auto word = [&](const char* key) { return File_Key(car_file, key).toInt(); };
        EXPECT_EQ((Lambda_Words{word("Lambda_Corr_U"), word("Lambda_Corr_H"), word("Lambda_Corr_L")}), ecu_lambda)
            << "the file has the ECU's corrector";
        ASSERT_TRUE(Lambda_Window_Open);
        Form_Lambda->Lambda_Build_Corrector();
        EXPECT_NE(Lambda_Current_Words(), ecu_lambda) << "the window's edit is still its own, for its Transmit";
        Lambda_Set_Words(ecu_lambda);
    }

    EXPECT_EQ(File_Key(car_file, "PG_Pressure"), QString::number(ecu_pressure));
    EXPECT_EQ(Memory_Factors(*memory), ECU_Factors) << "the ECU never took a loaded file's factors";
    for (std::size_t i = 0; i < ECU_Factors.size(); ++i)
        EXPECT_EQ(File_Key(car_file, ("ACB_Inject_Factor" + std::to_string(i + 1)).c_str()),
                  QString::number(ECU_Factors[i]))
            << "cylinder " << i + 1 << ": the ECU's factor";
    // The ECU's point: as it held it, or stepped by the Angl arrow.
    const auto gas_3 = memory->Get(CLB_Gas_Code(3));
    ASSERT_TRUE(gas_3.has_value());
    EXPECT_EQ(File_Key(car_file, "Gas_Point_3"), QString::number(gas_3->B2 * 256 + gas_3->B3));
    EXPECT_LT(std::abs(gas_3->B2 * 256 + gas_3->B3 - ecu_gas_3), 100) << "the ECU never took the edit's point";
    // The identifier the ECU holds: the car's, or the one a stamping write gave it.
    const auto id_pair = memory->Get('_');
    ASSERT_TRUE(id_pair.has_value());
    const int ecu_id = id_pair->B2 * 256 + id_pair->B3;
    EXPECT_EQ(File_Key(car_file, "Car_ID"), QString::number(ecu_id));
    EXPECT_NE(ecu_id, 777) << "the dropped file's identifier never went to the ECU";
    EXPECT_EQ(File_Key(car_file, "Car_Model"), own.model);
    EXPECT_EQ(File_Key(car_file, "User_Name"), own.name);
    EXPECT_EQ(File_Key(car_file, "User_Phone"), own.phone);
    EXPECT_EQ(File_Key(car_file, "Date_Save"), QLocale::system().toString(Write_Day.date(), QLocale::ShortFormat));
    const QByteArray saved = File_Bytes(car_file);
    bool copied = false;
    for (QDirIterator it(Path(QStringLiteral("History/AB123")), QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        copied = copied || File_Bytes(it.next()) == saved;
    EXPECT_TRUE(copied) << "a History copy of the saved file";

    if (drova::Calibration_Window_Open())
        drova::Form_CLB->close();
    if (drova::Config_Window_Open())
        drova::Form_CFG->close();
    EXPECT_EQ(File_Bytes(car_file), saved) << "closing unsent saves nothing";
    EXPECT_EQ(Configuration.PG_Pressure, ecu_pressure);
    EXPECT_EQ(Inject_Factor, ECU_Factors) << "closed unsent, the record's factors are the ECU's";
    const Car_Strings_Seen back = Record_Strings();
    EXPECT_EQ(back.model, own.model) << "closed unsent, the car's own strings are back";
    EXPECT_EQ(back.name, own.name);
    EXPECT_EQ(back.phone, own.phone);
    EXPECT_EQ(back.id, ecu_id);
}

// A window's own Save writes what the window shows, unsent edit and all.
TEST_F(Car_File_Saves, The_Windows_Own_Save_Writes_What_It_Shows)
{
    Car();
    ASSERT_FALSE(HasFatalFailure());
    Pressure_Typed_In_Config(*this);
    ASSERT_FALSE(HasFatalFailure());
    const QString car_file = Path(QStringLiteral("AB123.cfg"));
    const QByteArray before = File_Bytes(car_file);
    Settings->Show_Dialogs = false;
    drova::Form_CFG->View.Button_CFG_Save->click();
    ASSERT_TRUE(Wait_Until([&] { return File_Bytes(car_file) != before; }, 10000));
    EXPECT_EQ(File_Key(car_file, "PG_Pressure"), QString::number(Configuration.PG_Pressure));
    EXPECT_NE(Configuration.PG_Pressure, ecu_pressure);
}

// Every write with every edit, except where the write's own curve step makes
// the chart's edit give way first (Angl, and the injector pick): no edit is
// left for the save to carry.
std::vector<std::tuple<int, int>> Saving_Cells()
{
    std::vector<std::tuple<int, int>> cells;
    for (int row = 0; row < int(std::size(Saving_Writes)); ++row)
        for (int column = 0; column < int(std::size(Saving_Edits)); ++column)
            if (column != 1 || row < 4)
                cells.emplace_back(row, column);
    return cells;
}

INSTANTIATE_TEST_SUITE_P(Writes_By_Edits, Car_File_Save_Table, ::testing::ValuesIn(Saving_Cells()),
                         [](const auto& info) {
                             return "write_" + std::to_string(std::get<0>(info.param)) + "_edit_" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace drova_test

namespace drova_test {
namespace {

// The configuration window's Save of the other car's file it loaded writes
// that file as the window shows it, with the file's own identifier; the file
// stays the window's, so the save a write owes goes to the car's own file
// with what the ECU holds, and closing the window unsent brings the car's own
// strings back.
TEST_F(Car_File_Saves, The_Windows_Save_Of_Its_Loaded_File_Leaves_The_Cars_File_Current)
{
    Car();
    ASSERT_FALSE(HasFatalFailure());
    const QString other = Other_Car_File();
    const QString car_file = Path(QStringLiteral("AB123.cfg"));
    Open_Config();
    {
        test_support::Scripted_Dialogs dialogs;
        dialogs.Answer_Path(other);
        drova::Form_CFG->View.Button_CFG_Load->click();
        ASSERT_TRUE(Wait_Until([] { return Configuration.PG_Pressure == 9; }, 10000));
    }
    drova::Form_CFG->View.UpDown_CFG_PG_Pressure->Step(Up_Down_Button::Up);
    ASSERT_EQ(Configuration.PG_Pressure, 10);
    const QByteArray before = File_Bytes(other);
    {
        test_support::Scripted_Dialogs dialogs;
        dialogs.Answer_Path(other);
        drova::Form_CFG->View.Button_CFG_Save->click();
        ASSERT_TRUE(Wait_Until([&] { return File_Bytes(other) != before; }, 10000));
    }
    EXPECT_EQ(File_Key(other, "Car_ID"), QStringLiteral("777")) << "the file keeps its own identifier";
    EXPECT_EQ(File_Key(other, "PG_Pressure"), QStringLiteral("10")) << "as the window shows it";
    EXPECT_EQ(File_Key(other, "User_Name"), QStringLiteral("Eva Dvorak"));
    EXPECT_EQ(File_Key(other, "ACB_Inject_Factor6"), QString::number(File_Factors[5])) << "the file's factors";
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("AB123.cfg")) << "the car's file is still current";
    EXPECT_TRUE(Car_File_Held()) << "the file is still the window's";

    const QByteArray other_saved = File_Bytes(other);
    const QByteArray car_before = File_Bytes(car_file);
    const std::size_t from = fake.Received_Count();
    Saving_Writes[0].act(window->View);
    ASSERT_TRUE(Wait_Until([&] { return !CFG_Unsaved && File_Bytes(car_file) != car_before; }, 10000))
        << "the owed save goes to the car's file: polls " << Polls_Since(from);
    EXPECT_EQ(File_Bytes(other), other_saved) << "the other car's file is not the owed save's";
    EXPECT_EQ(File_Key(car_file, "PG_Pressure"), QString::number(ecu_pressure));
    EXPECT_EQ(File_Key(car_file, "User_Name"), own.name);
    EXPECT_EQ(File_Key(car_file, "ACB_Inject_Factor6"), QString::number(ECU_Factors[5]));
    EXPECT_EQ(Memory_Factors(*memory), ECU_Factors);

    // Without the dialog the Save goes to the held file too.
    drova::Form_CFG->View.UpDown_CFG_PG_Pressure->Step(Up_Down_Button::Up);
    const QByteArray car_saved = File_Bytes(car_file);
    const QByteArray other_before = File_Bytes(other);
    Settings->Show_Dialogs = false;
    drova::Form_CFG->View.Button_CFG_Save->click();
    ASSERT_TRUE(Wait_Until([&] { return File_Bytes(other) != other_before; }, 10000));
    EXPECT_EQ(File_Key(other, "PG_Pressure"), QStringLiteral("11"));
    EXPECT_EQ(File_Bytes(car_file), car_saved);

    drova::Form_CFG->close();
    EXPECT_EQ(Configuration.User_Name, own.name) << "closed unsent, the car's own strings are back";
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("AB123.cfg"));
}

}  // namespace
}  // namespace drova_test
