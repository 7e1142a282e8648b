// The Calibration page's buttons on a plain window of shared pages, offline
// and on a fake ECU: the default curve, the
// idle and grid boxes, Save, the curve and the configuration sent to and read
// from a fake ECU through the real port and link in both families, the map
// view reading both MAP tables, and map control sending the curve it proposes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QRegularExpression>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "record/calibration_curve.h"
#include "config/calibration_map_control.h"
#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "frame/key_file.h"
#include "frame/settings.h"
#include "frame/views/pages/clb_page.h"
#include "link/block_decoders.h"
#include "link/link_state.h"
#include "link/param_neighbours.h"
#include "link/request_codes.h"
#include "support/neutral_ecu_fixture.h"
#include "platform/views/vcl_controls.h"
#include "support/default_curves.h"
#include "support/message_capture.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"

namespace {

using test_support::Class_Chain;
using test_support::Class_Script;
using test_support::Family;
using test_support::Neutral_ECU_Test;
using test_support::Neutral_Host_Window;
using test_support::Point_Code;
using test_support::Wait_Until;
using Pair = test_support::Fake_ECU_Memory::Pair;
using Curve = std::vector<std::int32_t>;

Curve Points(const std::array<std::int32_t, CLB_Points_Max>& a)
{
    return Curve(a.begin(), a.begin() + CLB_Last_Point + 1);
}

class Calibration_Page : public test_support::Neutral_Window_Test {
protected:
    void SetUp() override
    {
        Neutral_Window_Test::SetUp();
        w = &Start();
    }
    void TearDown() override
    {
        Configuration_Reset();
        Neutral_Window_Test::TearDown();
    }
    test_support::Neutral_Host_Window* w = nullptr;
};

TEST_F(Calibration_Page, Default_Gives_The_Line_Of_The_Injector_Type)
{
    for (const auto& c : test_support::Default_Curve_Cases()) {
        SCOPED_TRACE(testing::Message() << c.inject_type << (c.nine ? " nine" : " six") << (c.pmc ? " PMC" : ""));
        CLB_Set_Points_Count(c.nine);  // as the firmware gate sets it
        CLB_Gas_Point.fill(1);
        Configuration.Inject_Type = QString::fromLatin1(c.inject_type);
        Configuration.Inject_PMC = c.pmc;
        w->CLB.Button_CLB_Default->click();
        EXPECT_EQ(Points(CLB_Gas_Point), c.gas);
        EXPECT_EQ(Points(CLB_Petrol_Point), test_support::Default_Petrol(c.nine));
    }
}

TEST_F(Calibration_Page, Map_And_Trace_Take_Turns_Over_The_Live_Panel)
{
    Clb_View& v = w->CLB;
    const auto shown = [&] {
        return std::string(!v.Panel_CLB->isHidden() ? "live" : "") + (!v.Panel_Map->isHidden() ? "map" : "")
               + (!v.Panel_Trace->isHidden() ? "trace" : "");
    };
    Configuration.Inject_Num = 4;
    Trace_Points.fill(5);
    v.Button_CLB_Trace->click();
    EXPECT_EQ(shown(), "trace");
    EXPECT_EQ(Trace_Points[0], 0);
    EXPECT_EQ(v.UpDown_TRC_Inject->Max(), 4);
    v.Button_CLB_Mapa->click();
    EXPECT_EQ(shown(), "map");
    v.Button_CLB_Trace->click();  // trace up, map still down
    EXPECT_EQ(shown(), "map");
    v.Button_CLB_Mapa->click();
    EXPECT_EQ(shown(), "live");
    // Without an ECU nothing is asked of it.
    EXPECT_EQ(Pending_Command, 0);

    Trace_Points.fill(5);
    v.Button_TRC_Clear->click();
    EXPECT_EQ(*std::max_element(Trace_Points.begin(), Trace_Points.end()), 0);
}

TEST_F(Calibration_Page, The_Idle_And_Grid_Boxes)
{
    Clb_View& v = w->CLB;
    const struct {
        bool supported;
        int before;
        int after;
    } cases[] = {{false, 0, 1}, {true, 0, 2}, {true, 3, 3}};
    v.CheckBox_CLB_Idling->setEnabled(true);  // as the firmware gate leaves it
    for (const auto& c : cases) {
        Idle_Point_Supported = c.supported;
        CLB_Idle_Point = static_cast<std::uint8_t>(c.before);
        v.CheckBox_CLB_Idling->click();
        EXPECT_EQ(CLB_Idle_Point, c.after) << c.supported << " " << c.before;
    }
    // The program's own tick (a calibration block arrived) picks no point.
    CLB_Idle_Point = 0;
    v.CheckBox_CLB_Idling->setChecked(!v.CheckBox_CLB_Idling->isChecked());
    EXPECT_EQ(CLB_Idle_Point, 0);
    Idle_Point_Supported = false;
    for (const bool on : {false, true}) {
        v.CheckBox_CLB_Grid->setChecked(on);
        EXPECT_EQ(Settings->CLB_View_Grid, on);
    }
}

// The page's Save is the car file's: the curve's point keys in pairs with
// their remarks, MAP keys only for cells that hold a time, and a later save of
// fewer points drops the keys of the points beyond them.
TEST_F(Calibration_Page, Save_Writes_The_Curve_Keys_Point_By_Point)
{
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Config"))));
    Settings->CFG_File_Path = Path(QStringLiteral("Config"));
    Settings->CFG_File_Name = QStringLiteral("CURVE.cfg");
    Settings->Save_Dir = false;
    Settings->Show_Dialogs = false;
    Settings->Save_Load_Data = true;
    Configuration.Inject_Type = QStringLiteral("VALTEK 3 Om");
    MAP_Points_Gas.fill(0);
    MAP_Points_Petrol.fill(0);
    MAP_Points_Gas[4] = 128;
    MAP_Points_Petrol[4] = 140;
    const auto file = [&] { return QString::fromLatin1(test_support::Read_Bytes(Path(QStringLiteral("Config/CURVE.cfg")))); };
    const auto keys = [&](const QString& prefix) {
        QStringList found;
        for (const QString& line : file().split(QStringLiteral("\r\n")))
            if (line.startsWith(prefix))
                found << line.section(QLatin1Char(' '), 0, 0);
        return found;
    };

    CLB_Set_Points_Count(true);
    w->CLB.Button_CLB_Default->click();
    w->CLB.Button_CLB_Save->click();
    QStringList nine;
    for (int i = 0; i <= 8; ++i)
        nine << QStringLiteral("Gas_Point_%1").arg(i) << QStringLiteral("Petrol_Point_%1").arg(i);
    EXPECT_EQ(keys(QStringLiteral("Gas_Point_")) + keys(QStringLiteral("Petrol_Point_")),
              nine.filter(QStringLiteral("Gas")) + nine.filter(QStringLiteral("Petrol")));
    const QStringList lines = file().split(QStringLiteral("\r\n"));
    const auto first = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith("Gas_Point_0"); });
    ASSERT_NE(first, lines.end());
    QStringList in_order;
    for (auto it = first; it != lines.end() && it - first < 18; ++it)
        in_order << it->section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(in_order, nine);
    EXPECT_TRUE(file().contains(QRegularExpression(QStringLiteral("Gas_Point_3 +7520 \\{3 Gas point \\(mks\\)\\}"))));
    EXPECT_TRUE(file().contains(QRegularExpression(QStringLiteral("Petrol_Point_8 +25000 \\{8 Petrol point \\(mks\\)\\}"))));
    EXPECT_EQ(keys(QStringLiteral("MAP_")), (QStringList{"MAP_Gas_5", "MAP_Petrol_5"}));

    CLB_Set_Points_Count(false);
    w->CLB.Button_CLB_Default->click();
    w->CLB.Button_CLB_Save->click();
    EXPECT_EQ(keys(QStringLiteral("Gas_Point_")),
              (QStringList{"Gas_Point_0", "Gas_Point_1", "Gas_Point_2", "Gas_Point_3", "Gas_Point_4", "Gas_Point_5"}));
    EXPECT_EQ(keys(QStringLiteral("Petrol_Point_")).size(), 6);
    MAP_Points_Gas.fill(0);
    MAP_Points_Petrol.fill(0);
}

// ---- with a fake ECU ----

class Calibration_ECU : public Neutral_ECU_Test {
protected:
    void SetUp() override
    {
        Neutral_ECU_Test::SetUp();
        // The idle lock's point and the curve of an earlier window.
        CLB_Idle_Point = 0;
        CLB_Curve_Reset();
    }
};

// A word of the script family below firmware 4.00: high byte first.
Pair Word(int value)
{
    return Pair{static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF)};
}

// The commands of the frames taken since from that match, repeats of one frame counted once.
std::string Commands_Since(const test_support::Fake_ECU& fake, std::size_t from, bool (*match)(std::uint8_t))
{
    std::string out;
    const auto frames = fake.Received();
    for (std::size_t i = from; i < frames.size(); ++i) {
        const auto& b = frames[i].bytes;
        if (b.size() < 2 || !match(b[1]))
            continue;
        if (out.empty() || out.back() != static_cast<char>(b[1]))
            out += static_cast<char>(b[1]);
    }
    return out;
}

bool Calibration_Or_Configuration_Code(std::uint8_t c)
{
    return (c >= 'A' && c <= '_') || (c >= 'a' && c <= 'u');
}

TEST_P(Calibration_ECU, Transmit_Sends_The_Chart_And_With_Save_Load_Data_The_Configuration_First)
{
    Neutral_Host_Window& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    Configuration.Inject_Num = 4;
    Configuration.Inject_Type = QStringLiteral("VALTEK 3 Om");
    Configuration.Inject_PMC = false;
    Settings->Save_Load_Data = false;
    w.CLB.Button_CLB_Default->click();
    CLB_Gas_Point[2] += 350;  // one point off the line: its own slopes
    const Curve gas = Points(CLB_Gas_Point);
    const Curve petrol = Points(CLB_Petrol_Point);
    const bool chain = Cls() == Class_Chain;
    std::size_t from = fake.Received_Count();

    w.CLB.Button_CLB_Transmitt->click();
    EXPECT_EQ(!w.Frame.Gauge_Transmit->isHidden(), chain);
    ASSERT_TRUE(Write_Done(from));
    if (chain) {
        EXPECT_EQ(w.Frame.Gauge_Transmit->maximum(), 24);
        // 'a' .. 'r' for six points, the factors of four cylinders, the identifier.
        EXPECT_EQ(Commands_Since(fake, from, Calibration_Or_Configuration_Code), "abcdefghijklmnopqrst_");
    } else {
        ASSERT_EQ(CLB_Last_Point, 8);
        for (int i = 0; i <= CLB_Last_Point; ++i) {
            SCOPED_TRACE(i);
            const auto u = static_cast<std::size_t>(i);
            EXPECT_EQ(memory.Get(Point_Code(i, 1)), Word(gas[u]));
            EXPECT_EQ(memory.Get(Point_Code(i, 2)), Word(petrol[u]));
            // The ECU steps between points with slope x 128.
            const double slope = i == 0 ? 1.0 : std::abs(gas[u] - gas[u - 1]) / double(petrol[u] - petrol[u - 1]);
            EXPECT_EQ(memory.Get(Point_Code(i, 0)), Word(static_cast<int>(slope * 128))) << slope;
        }
    }

    // Save_Load_Data: the whole configuration, then the calibration.
    Settings->Save_Load_Data = true;
    const std::size_t blocks_before = memory.Blocks().size();
    from = fake.Received_Count();
    w.CLB.Button_CLB_Transmitt->click();
    ASSERT_TRUE(Write_Done(from));
    if (chain) {
        ASSERT_TRUE(Wait_Until([&] { return Commands_Since(fake, from, Calibration_Or_Configuration_Code).find("ab")
                                            != std::string::npos; }, 5000));
        const std::string order = Commands_Since(fake, from, Calibration_Or_Configuration_Code);
        EXPECT_EQ(order.find('A'), 0U) << order;
        EXPECT_LT(order.find('_'), order.find('a')) << order;
        EXPECT_TRUE(Write_Done(fake.Received_Count()));
    } else {
        std::string kinds;
        const auto blocks = memory.Blocks();
        for (std::size_t i = blocks_before; i < blocks.size(); ++i)
            kinds += static_cast<char>(blocks[i].at(1));
        EXPECT_EQ(kinds.substr(0, 2), "23") << kinds;
    }
    Expect_ECU_Holds_The_Configuration();
    EXPECT_TRUE(ECU_Connected);
}

TEST_P(Calibration_ECU, Receive_Reads_The_ECU_Curve)
{
    Neutral_Host_Window& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    Settings->Save_Load_Data = false;
    const Curve gas = Points(CLB_Gas_Point);
    for (int i = 0; i <= CLB_Last_Point; ++i)
        memory.Set(Point_Code(i, 1), Word(gas[static_cast<std::size_t>(i)] + 100));
    w.CLB.Button_CLB_Receiv->click();
    EXPECT_EQ(Pending_Command, Cmd_Receive_CLB);
    ASSERT_TRUE(Wait_Until([&] { return CLB_Gas_Point[0] == gas[0] + 100; }, 5000));
    EXPECT_EQ(CLB_Gas_Point[CLB_Last_Point], gas[CLB_Last_Point] + 100);

    Settings->Save_Load_Data = true;
    w.CLB.Button_CLB_Receiv->click();
    EXPECT_EQ(Pending_Command, Cmd_Receive_CFG);
    EXPECT_TRUE(Write_Done(fake.Received_Count()));
}

// While an ECU is connected the point count is its firmware's: a car file of
// nine points loaded on a six-point ECU gives the six-point default, and the
// ECU's next calibration block is taken whole.
TEST_P(Calibration_ECU, A_Load_While_Connected_Keeps_The_Firmware_Point_Count)
{
    Neutral_Host_Window& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    const int last = CLB_Last_Point;
    ASSERT_EQ(last, Cls() == Class_Chain ? 5 : 8);
    QByteArray bytes;
    const int file_points = last == 5 ? 9 : 6;
    for (int i = 0; i < file_points; ++i) {
        bytes += Format_Key_Line(QStringLiteral("Gas_Point_%1").arg(i), QString::number(3000 + 100 * i), QStringLiteral("r")).toLatin1() + "\r\n";
        bytes += Format_Key_Line(QStringLiteral("Petrol_Point_%1").arg(i), QString::number(1000 * i), QStringLiteral("r")).toLatin1() + "\r\n";
    }
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Config"))));
    test_support::Write_Bytes(Path(QStringLiteral("Config/OTHER.cfg")), bytes);
    Settings->Save_Load_Data = true;
    Settings->Show_Dialogs = true;
    test_support::Scripted_Dialogs dialogs;
    dialogs.Answer_Path(Path(QStringLiteral("Config/OTHER.cfg")));
    test_support::Message_Capture messages;
    CLB_Gas_Point.fill(7);
    w.CLB.Button_CLB_Load->click();
    ASSERT_TRUE(Wait_Until([] { return CLB_Gas_Point[0] != 7; }, 5000));
    EXPECT_EQ(CLB_Last_Point, last);
    EXPECT_NE(CLB_Gas_Point[0], 3000);  // the file's curve is not taken
    EXPECT_NE(CLB_Gas_Point[1], 3100);

    // The ECU's block has the firmware's points: it is read, not refused.
    for (int i = 0; i <= last; ++i)
        memory.Set(Point_Code(i, 1), Word(4000 + 10 * i));
    Settings->Save_Load_Data = false;
    w.CLB.Button_CLB_Receiv->click();
    ASSERT_TRUE(Wait_Until([&] { return CLB_Gas_Point[static_cast<std::size_t>(last)] == 4000 + 10 * last; }, 5000));
    EXPECT_EQ(CLB_Gas_Point[0], 4000);
    EXPECT_FALSE(messages.Texts.contains(QStringLiteral("Error_CLB_Receiv")));
    EXPECT_TRUE(Write_Done(fake.Received_Count()));
    EXPECT_TRUE(ECU_Connected);
}

INSTANTIATE_TEST_SUITE_P(Both, Calibration_ECU,
                         ::testing::Values(Family{Class_Chain, "2.20"}, Family{Class_Script, "2.58"}),
                         [](const auto& info) { return info.param.cls == Class_Chain ? "Chain" : "Script"; });

using Calibration_Map_ECU = Calibration_ECU;

// The map cells of the map control's worked example (tests/config), as the ECU's bytes.
const test_support::Bytes Example_Petrol_Map{0, 55, 78, 70, 102, 133};
const test_support::Bytes Example_Gas_Map{0, 66, 85, 0, 117, 168};

std::array<std::int32_t, MAP_Points_Count> Table_Of(const test_support::Bytes& cells)
{
    std::array<std::int32_t, MAP_Points_Count> t{};
    for (std::size_t i = 0; i < cells.size(); ++i)
        t[i] = cells[i] * 128 / 10;
    return t;
}

TEST_P(Calibration_Map_ECU, Map_View_Reads_Both_Maps_And_Map_Control_Sends_Its_Curve)
{
    memory.Set_Map(false, Example_Petrol_Map);
    memory.Set_Map(true, Example_Gas_Map);
    memory.Set_Live(0x40, 0xC0);  // gas
    Neutral_Host_Window& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    ASSERT_TRUE(Map_Ctrl_Supported);
    ASSERT_TRUE(Wait_Until([] { return Work_Mode == 4; }, 3000));
    Clb_View& v = w.CLB;
    MAP_Points_Gas.fill(0);
    MAP_Points_Petrol.fill(0);
    EXPECT_FALSE(v.Button_CLB_Map_Ctrl->isEnabled());

    v.Button_CLB_Mapa->click();
    EXPECT_FALSE(v.Panel_Map->isHidden());
    EXPECT_TRUE(v.Panel_CLB->isHidden());
    EXPECT_TRUE(v.RadioButton_MAP_TopLayer1->isChecked());  // gas on top in gas mode
    EXPECT_TRUE(v.Button_CLB_Map_Ctrl->isEnabled());
    // In gas mode the map view itself reads only the gas map: the petrol map
    // comes with the read of both.
    ASSERT_TRUE(Wait_Until([] { return MAP_Points_Petrol == Table_Of(Example_Petrol_Map); }, 5000));
    EXPECT_EQ(MAP_Points_Gas, Table_Of(Example_Gas_Map));

    // The worked example: the chart's default curve, the injector up to 30 ms.
    CLB_Petrol_Point = {0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};
    CLB_Gas_Point = {2000, 3840, 5680, 7520, 10280, 13040, 16720, 20400, 25000};
    Configuration.Inject_Range = 30;
    v.CheckBox_CLB_Idling->setChecked(false);  // no fixed idle point
    const Curve proposal{2000, 3840, 5680, 8920, 11680, 14960, 19170, 23380, 28318};
    test_support::Scripted_Dialogs dialogs;
    dialogs.Answer(Dialog_Answer::Yes);
    dialogs.Answer(Dialog_Answer::Yes);
    const std::size_t from = fake.Received_Count();
    v.Button_CLB_Map_Ctrl->click();
    EXPECT_EQ(dialogs.Questions.size(), 2U);
    EXPECT_EQ(Points(CLB_Gas_Point), proposal);
    ASSERT_TRUE(Wait_Until([&] { return memory.Get(Point_Code(8, 1)) == Word(28318); }, 5000));
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(memory.Get(Point_Code(i, 1)), Word(proposal[static_cast<std::size_t>(i)])) << i;
    EXPECT_TRUE(Received_Since(from, [](const test_support::Bytes& f) { return f.size() >= 2 && f[1] == ')'; }));
    EXPECT_EQ(memory.Map(true), test_support::Bytes(32, 0));
    EXPECT_EQ(memory.Map(false)[1], 55);  // the petrol map stays

    v.Button_CLB_Mapa->click();
    EXPECT_TRUE(v.Panel_Map->isHidden());
    EXPECT_FALSE(v.Button_CLB_Map_Ctrl->isEnabled());
}

TEST_P(Calibration_Map_ECU, The_Map_Clear_Buttons_Clear_Their_Map_And_Map_Control_Tells_What_It_Lacks)
{
    memory.Set_Map(false, Example_Petrol_Map);
    memory.Set_Map(true, Example_Gas_Map);
    Neutral_Host_Window& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    Clb_View& v = w.CLB;
    v.Button_MAP_Clear_Gas->click();
    EXPECT_TRUE(v.RadioButton_MAP_TopLayer1->isChecked());
    ASSERT_TRUE(Wait_Until([&] { return memory.Map(true) == test_support::Bytes(32, 0); }, 5000));
    EXPECT_EQ(memory.Map(false)[1], 55);
    v.Button_MAP_Clear_Petrol->click();
    EXPECT_TRUE(v.RadioButton_MAP_TopLayer0->isChecked());
    EXPECT_FALSE(v.RadioButton_MAP_TopLayer1->isChecked());
    ASSERT_TRUE(Wait_Until([&] { return memory.Map(false) == test_support::Bytes(32, 0); }, 5000));

    // Map control on the empty maps, then on maps that agree with the curve.
    test_support::Message_Capture messages;
    test_support::Scripted_Dialogs dialogs;
    MAP_Points_Petrol.fill(7);
    v.Button_CLB_Mapa->click();
    ASSERT_TRUE(Wait_Until([] { return MAP_Points_Petrol[1] == 0; }, 5000));
    v.Button_CLB_Map_Ctrl->click();
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Error_MAP_Ctrl_No_Pair")});
    memory.Set_Map(false, {0, 55, 102});
    memory.Set_Map(true, {0, 60, 100});  // 7040 / 7680 and 13050 / 12800 µs
    v.Button_CLB_Mapa->click();
    v.Button_CLB_Mapa->click();  // the map view again: both maps read anew
    ASSERT_TRUE(Wait_Until([] { return MAP_Points_Petrol[2] == 1305 && MAP_Points_Gas[2] == 1280; }, 5000));
    messages.Texts.clear();
    v.Button_CLB_Map_Ctrl->click();
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Error_MAP_Ctrl_No_Calc")});
    EXPECT_TRUE(dialogs.Questions.empty());
    v.Button_CLB_Mapa->click();
    EXPECT_TRUE(Write_Done(fake.Received_Count()));
}

INSTANTIATE_TEST_SUITE_P(Script, Calibration_Map_ECU, ::testing::Values(Family{Class_Script, "2.58"}),
                         [](const auto&) { return "Script"; });

}  // namespace
