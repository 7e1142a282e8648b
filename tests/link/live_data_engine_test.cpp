// Live values end to end: the fake ECU's engine sends a running engine set in
// physical units, the real link polls it through the real port, and the
// program's live values and the General page must show that engine, within
// what the encoding can tell apart, in both families and on both sides of the
// firmware changes of the answer's layout (gas flags from 1.60, low byte first
// and eight cylinders from 4.00).
#include <gtest/gtest.h>

#include <QWidget>

#include <cmath>
#include <memory>
#include <numeric>

#include "chain_script_fixture.h"
#include "config/views/gen_cylinders.h"
#include "frame/views/digit_display.h"
#include "frame/views/main_digit_displays.h"
#include "frame/views/pages/gen_page.h"
#include "link/live_data.h"
#include "frame/program_profile.h"
#include "link/live_work_mode.h"
#include "shell/views/gen_display.h"
#include "support/fake_engine.h"
#include "support/test_hosts.h"

namespace chain_test {
namespace {

using test_support::Engine_Mode;
using test_support::Engine_Sensors;
using test_support::Engine_State;
using test_support::Fake_Engine;

// The car's temperature table: 100.0 °C at code 0, 0.3 °C less per code.
constexpr int Table_Codes = 600;
std::vector<std::int16_t> Temperature_Table()
{
    std::vector<std::int16_t> table(Table_Codes);
    for (int code = 0; code < Table_Codes; ++code)
        table[static_cast<std::size_t>(code)] = static_cast<std::int16_t>(1000 - 3 * code);
    return table;
}

constexpr int Sensor_mV_Per_Bar = 1315;

// A warm engine on gas at 3000 rpm. The temperatures lie on the table's grid,
// and two of them above code 255, so their top code bits share a byte with
// status bits and gas flags.
Engine_State Running_On_Gas()
{
    Engine_State s;
    s.rpm = 3000;
    s.petrol_us = {2450, 2510, 2390, 2600, 2470, 2530, 2410, 2580};
    s.gas_us = {3120, 3200, 3050, 3310, 3150, 3230, 3080, 3290};
    s.on_gas = {true, false, true, true, false, true, false, true};
    s.vaporiser_c = 65.5;  // code 115
    s.gas_c = -5.0;        // code 350
    s.inside_c = 22.0;     // code 260
    s.vaporiser_bar = 1.90;
    s.collector_bar = 0.95;
    s.lambda_v = 0.72;
    s.lambda_out_v = 0.45;
    s.supply_v = 13.84;
    s.level_code = 517;
    s.level_mode = 8;
    s.mode = Engine_Mode::Gas;
    s.engine_running = true;
    s.pressure_normal = true;
    s.err_temp = 0x10;   // gas temperature sensor
    s.err_press = 0x01;  // vaporiser pressure sensor
    return s;
}

struct Engine_Case {
    const char* name;
    std::uint8_t cls;
    const char* version;
    std::uint8_t block_len;
    int inject_num;
    // The firmware's build reads the pressure sensors through the PMC divider.
    // The chain cases stay outside the PMC firmware: that family's
    // identification sets only the early gates, which leave the factor at 1.0.
    bool pmc;
};

void PrintTo(const Engine_Case& c, std::ostream* os)
{
    *os << c.name;
}

// The General page in front, with its cylinder rows, as the workshop shows it.
class General_Page_Host : public Live_Display_Host {
public:
    General_Page_Host() : Live_Display_Host(nullptr, nullptr, nullptr)
    {
        program.shown = test_support::Shown_View::General;
    }
    void GEN_Cylinders_Show(bool preheating) override { ::GEN_Cylinders_Show(preheating); }

private:
    test_support::Test_Frame_Host program;
};

class Live_Engine : public Exchange_Test, public ::testing::WithParamInterface<Engine_Case> {
protected:
    void SetUp() override
    {
        Exchange_Test::SetUp();
        const std::vector<std::int16_t> table = Temperature_Table();
        QByteArray bytes;
        for (const std::int16_t entry : table)
            bytes.append(static_cast<char>(entry & 0xFF)).append(static_cast<char>((entry >> 8) & 0xFF));
        test_support::Write_Bytes(Table_File_Name, bytes);
        sensors.temperature_table = table;
        sensors.pressure_mv_per_bar = Sensor_mV_Per_Bar;
        sensors.pressure_input_ratio = GetParam().pmc ? test_support::PMC_Input_Ratio : 1.0;

        sheet.resize(772, 426);
        Gen_Page_Build(&sheet, gen);
        View_GEN = &gen;
        Digit_Create_All(&sheet);
        Set_Live_Data_Host(&page_host);
        page_views = Subscribe_Live_Views(page_host);
    }

    void TearDown() override
    {
        page_views.clear();
        Set_Live_Data_Host(nullptr);
        GEN_Cylinders_Free();
        View_GEN = nullptr;
        Exchange_Test::TearDown();
    }

    // The ECU of the case, holding the car's configuration, with the engine
    // in front of it; connected and through the full read. The memory is
    // filled by the program's own encoder: it only carries the configuration
    // (cylinders, pressure sensor); every value checked comes from the engine.
    std::shared_ptr<Fake_Engine> Start(const Engine_State& state)
    {
        const Engine_Case& c = GetParam();
        ECU_Identity id = Identity_Of(c.cls, c.version);
        id.block_len_data = c.block_len;
        Fake_ECU_Memory memory(c.cls, id);
        Configuration.Inject_Num = c.inject_num;
        Configuration.Pressure_1_Bar = Sensor_mV_Per_Bar;
        Configuration.Liambda_Sensor = true;
        Seed(memory, memory.Version());
        auto engine = test_support::Add_Engine(fake, c.cls, id, sensors, state);
        EXPECT_TRUE(Connect_To(memory));
        EXPECT_EQ(Configuration.Inject_Num, c.inject_num) << "the ECU's configuration read back";
        EXPECT_EQ(Configuration.Pressure_1_Bar, Sensor_mV_Per_Bar);
        GEN_Cylinders_Build();
        return engine;
    }

    // Two more polls: the answer to the first of them is decoded and shown.
    bool Next_Answers()
    {
        const std::size_t from = fake.Received_Count();
        return Wait_Until([&] { return Polls_Since(from) >= 2; }, 3000);
    }

    static int Counted(int inject_num) { return inject_num < 5 ? 4 : inject_num >= 8 ? 8 : std::min(inject_num, 6); }
    static std::string Shown(const ZelmarGAS_Class& display, int value)
    {
        return Digit_Format(QString::number(value), display.Cells, display.Decimals).toStdString();
    }

    Engine_Sensors sensors;
    QWidget sheet;
    Gen_View gen;
    General_Page_Host page_host;
    std::vector<Reply_Tick_List::Registration> page_views;
};

// |decoded - physical| within what one step of the code is worth.
::testing::AssertionResult Within(const char* what, double decoded, double physical, double step)
{
    if (std::abs(decoded - physical) <= step)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << ": decoded " << decoded << ", engine " << physical << " (step "
                                         << step << ")";
}

TEST_P(Live_Engine, The_Program_Shows_The_Engine_The_ECU_Measures)
{
    const Engine_Case& c = GetParam();
    const Engine_State s = Running_On_Gas();
    Start(s);
    ASSERT_TRUE(Next_Answers());
    ASSERT_TRUE(Next_Answers()) << "a second round, for the smoothed times";

    const int counted = Counted(c.inject_num);
    // Engine speed: the period's tick is worth rpm^2 / 30e6 at this speed.
    EXPECT_TRUE(Within("rpm", RPM_Current, s.rpm, s.rpm * s.rpm / 30e6 + 1));
    struct Value {
        const char* what;
        double decoded, physical, step;
    };
    const double pressure_step = 100.0 / (Sensor_mV_Per_Bar * sensors.pressure_input_ratio * 1023 / 5000) / 2 + 0.5;
    const Value values[] = {
        {"vaporiser °C x 10", double(TempVap_Current), s.vaporiser_c * 10, 0},
        {"gas °C x 10", double(TempGas_Current), s.gas_c * 10, 0},
        {"inside °C x 10", double(TempInside_Current), s.inside_c * 10, 0},
        {"vaporiser bar x 100", double(PressureVap_Current), s.vaporiser_bar * 100, pressure_step},
        {"collector bar x 100", double(PressureCollector_Current), s.collector_bar * 100, pressure_step},
        {"difference bar x 100", double(PressureDifferential_Current), (s.vaporiser_bar - s.collector_bar) * 100,
         2 * pressure_step},
        {"lambda V x 100", double(Liambda_Current), s.lambda_v * 100, 500.0 / 1023 / 2 + 1},
        {"supply V x 100", double(Power_Current), s.supply_v * 100, 1},
        {"level code", double(Level_Code), double(s.level_code), 0},
        {"level mode", double(Level_Mode[0]), double(s.level_mode), 0},
    };
    for (const Value& v : values)
        EXPECT_TRUE(Within(v.what, v.decoded, v.physical, v.step)) << c.name;
    if (test_support::Version_Number(c.version) >= 400) {
        EXPECT_TRUE(Within("lambda out V x 100", Liambda_Out_Current, s.lambda_out_v * 100, 500.0 / 1023 / 2 + 1));
    }

    for (int k = 0; k < 8; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const bool there = k < counted;
        EXPECT_EQ(Petrol_Time[i], there ? s.petrol_us[i] : 0) << "cylinder " << k + 1;
        EXPECT_EQ(Gas_Time[i], there ? s.gas_us[i] : 0) << "cylinder " << k + 1;
        EXPECT_EQ(Gas_Flags[i], there && s.on_gas[i]) << "cylinder " << k + 1;
    }
    const auto first = s.petrol_us.begin();
    EXPECT_TRUE(Within("petrol mean", Petrol_Time_Avg, std::accumulate(first, first + counted, 0.0) / counted, 1));

    EXPECT_EQ(Work_Mode, 4);
    EXPECT_TRUE(Engine_Running);
    EXPECT_EQ(Msg_Queue.Flags, 0xC0) << "engine running, pressure normal";
    EXPECT_EQ(ErrTemp_Flags, s.err_temp);
    EXPECT_EQ(ErrPress_Flags, s.err_press);

    // The General page: the speed, the sensors and every cylinder row.
    EXPECT_EQ(Digit_GEN_RPM.Last_Drawn.toStdString(), Shown(Digit_GEN_RPM, 3000));
    EXPECT_EQ(Digit_GEN_TempVap.Last_Drawn.toStdString(), Shown(Digit_GEN_TempVap, 655));
    EXPECT_EQ(Digit_GEN_TempGas.Last_Drawn.toStdString(), Shown(Digit_GEN_TempGas, -50));
    EXPECT_EQ(Digit_GEN_PressureVap.Last_Drawn.toStdString(), Shown(Digit_GEN_PressureVap, 190));
    EXPECT_EQ(Digit_GEN_PressureCollector.Last_Drawn.toStdString(), Shown(Digit_GEN_PressureCollector, 95));
    EXPECT_EQ(Digit_GEN_Power.Last_Drawn.toStdString(), Shown(Digit_GEN_Power, 1384));
    const auto& rows = GEN_Cylinder_Rows();
    ASSERT_EQ(static_cast<int>(rows.size()), c.inject_num);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // Hundredths of a millisecond.
        EXPECT_EQ(rows[k].Petrol_Digits.Last_Drawn.toStdString(), Shown(rows[k].Petrol_Digits, s.petrol_us[k] / 10))
            << k + 1;
        EXPECT_EQ(rows[k].Gas_Digits.Last_Drawn.toStdString(), Shown(rows[k].Gas_Digits, s.gas_us[k] / 10)) << k + 1;
    }
}

TEST_P(Live_Engine, The_Program_Follows_The_Engine)
{
    auto engine = Start(Running_On_Gas());
    struct Step {
        int rpm;
        Engine_Mode mode;
        bool running;
        int work_mode;
    };
    // Idle, a speed whose period is no whole tick, the top of the range, a stop.
    for (const Step step : {Step{850, Engine_Mode::Petrol, true, 1}, Step{6500, Engine_Mode::Automatic, true, 2},
                            Step{7999, Engine_Mode::Gas, true, 4}, Step{0, Engine_Mode::Petrol, false, 1}}) {
        engine->Change([&](Engine_State& s) {
            s.rpm = step.rpm;
            s.mode = step.mode;
            s.engine_running = step.running;
        });
        ASSERT_TRUE(Next_Answers()) << step.rpm;
        EXPECT_TRUE(Within("rpm", RPM_Current, step.rpm, step.rpm * step.rpm / 30e6 + 1));
        EXPECT_EQ(Work_Mode, step.work_mode) << step.rpm;
        EXPECT_EQ(Engine_Running, step.running) << step.rpm;
    }
    EXPECT_GE(engine->Answers(), 8);
}

// The installer's display: no page of values, its own live display after
// every decoded answer, from the one decoder, in its program's build.
class Installer_Display : public Live_Display_Host {
    test_support::Test_Frame_Host program_;  // the installer's window: no page in front

public:
    Installer_Display() : Live_Display_Host(nullptr, nullptr, nullptr) {}
    void Show_Live_Data() override
    {
        ++Shown;
        RPM = RPM_Current;
        Mode = Work_Mode;
    }
    // A page's cylinder rows follow only the page shown: none here.
    void GEN_Cylinders_Show(bool) override { ++Pages; }
    int Shown = 0;
    int Pages = 0;
    int RPM = 0;
    int Mode = 0;
};

TEST_P(Live_Engine, The_Installers_Display_Takes_Every_Decoded_Answer)
{
    Set_Current_Profile(Program_Profile::Installer());
    Installer_Display display;
    page_views.clear();
    auto views = Subscribe_Live_Views(display);
    Set_Live_Data_Host(&display);
    Engine_State s = Running_On_Gas();
    s.rpm = 2437;
    Start(s);
    ASSERT_TRUE(Next_Answers());
    const int shown = display.Shown;
    ASSERT_TRUE(Next_Answers());
    EXPECT_GE(display.Shown, shown + 1);
    EXPECT_TRUE(Within("rpm", display.RPM, s.rpm, s.rpm * s.rpm / 30e6 + 1));
    EXPECT_EQ(display.Mode, 4);
    EXPECT_EQ(display.Pages, 0);
    views.clear();
    Set_Live_Data_Host(&page_host);
    page_views = Subscribe_Live_Views(page_host);
    Set_Current_Profile(Program_Profile::Workshop());
}

// A view subscribed to the live record hears of every answer the link
// decodes, once, after the live values took it in; a view whose subscription
// ended (a window that closed) is never called again.
TEST_P(Live_Engine, A_Subscribed_View_Sees_Each_Answer_And_An_Unsubscribed_One_None)
{
    Engine_State s = Running_On_Gas();
    s.rpm = 2437;
    int seen = 0, stale = 0, never = 0, closed = 0;
    std::vector<int> rpms;
    auto view = Live_Record_Subscribe(QStringLiteral("Test view"), [&](const Live_Record& r) {
        ++seen;
        rpms.push_back(r.RPM);
        if (r.RPM != RPM_Current || r.Work_Mode != Work_Mode || &r != &Live_Last_Record())
            ++stale;
    });
    Live_Record_Subscribe(QStringLiteral("Dropped at once"), [&](const Live_Record&) { ++never; }).Reset();
    auto closing = Live_Record_Subscribe(QStringLiteral("Closing view"), [&](const Live_Record&) { ++closed; });
    EXPECT_TRUE(Live_Record_Subscribers().contains(QStringLiteral("Test view")));
    EXPECT_FALSE(Live_Record_Subscribers().contains(QStringLiteral("Dropped at once")));

    auto engine = Start(s);
    ASSERT_TRUE(Next_Answers());
    ASSERT_TRUE(Next_Answers());
    closing.Reset();
    const int closed_at = closed;
    EXPECT_GE(closed_at, 2);
    ASSERT_TRUE(Next_Answers());
    ASSERT_TRUE(Next_Answers());

    // Every answer sent is decoded and seen once; the last may still be on its way.
    const long answers = engine->Answers();
    EXPECT_TRUE(seen == answers || seen + 1 == answers) << seen << " seen of " << answers;
    EXPECT_EQ(stale, 0) << "a view sees the live values already holding its record";
    EXPECT_EQ(never, 0);
    EXPECT_EQ(closed, closed_at) << "a closed view hears nothing more";
    ASSERT_FALSE(rpms.empty());
    EXPECT_TRUE(Within("rpm", rpms.back(), s.rpm, s.rpm * s.rpm / 30e6 + 1));
    EXPECT_FALSE(Live_Record_Subscribers().contains(QStringLiteral("Closing view")));
}

INSTANTIATE_TEST_SUITE_P(
    Families, Live_Engine,
    ::testing::Values(Engine_Case{"chain_1_59", Class_Chain, "1.59", 54, 4, false},
                      Engine_Case{"chain_3_02", Class_Chain, "3.02", 54, 4, false},
                      Engine_Case{"chain_4_00", Class_Chain, "4.00", 94, 8, false},
                      Engine_Case{"chain_6_10", Class_Chain, "6.10", 94, 6, false},
                      Engine_Case{"script_3_99", Class_Script, "3.99", 54, 4, true},
                      Engine_Case{"script_4_00", Class_Script, "4.00", 94, 8, false},
                      Engine_Case{"script_6_50", Class_Script, "6.50", 94, 6, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace chain_test
