// Drova's live display through its real window on the fake ECU, the real port
// and the shared link: the engine set in the fake in physical units (values
// the display cannot show exactly) turns the needles to the decoded values
// and shows them on the read-outs with their scaling; the cylinders' times
// and the forcing buttons follow the injectors; the switch panel's LEDs and
// the mode panel follow the work mode and the level the ECU reports, and go
// dark when the cable goes.
#include "drova_link_fixture.h"

#include <QLocale>

#include <cmath>

#include "config/acb_state.h"
#include "record/type_tables.h"
#include "installer/dial_scales.h"
#include "installer/live_display.h"
#include "installer/views/drova_live_view.h"
#include "link/firmware_gates.h"
#include "installer/views/drova_tour_connected.h"
#include "support/text_fit.h"
#include "link/live_data.h"
#include "platform/vcl_timer.h"
#include "support/fake_engine.h"

namespace drova_test {
namespace {

using drova::Live_Dial;
using test_support::Engine_Mode;
using test_support::Engine_State;
using test_support::Fake_Engine;

// The car's table: 150.1 °C at code 0, 0.3 °C less per code, so that the
// temperatures keep their tenths (123.4 °C is code 89, -5.3 °C code 518).
std::vector<std::int16_t> Tenths_Table()
{
    std::vector<std::int16_t> table(Temperature_Table_Entries);
    for (int i = 0; i < Temperature_Table_Entries; ++i)
        table[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(1501 - 3 * i);
    return table;
}

Engine_State Idling_On_Petrol()
{
    Engine_State s;
    s.rpm = 2437;
    s.petrol_us = {3127, 2999, 3311, 3054};
    s.gas_us = {4219, 4100, 4388, 4010};
    s.vaporiser_c = 123.4;
    s.gas_c = -5.3;
    s.vaporiser_bar = 1.234;
    s.collector_bar = 0.456;
    s.lambda_v = 0.73;
    s.supply_v = 13.87;
    s.level_code = 517;
    s.mode = Engine_Mode::Petrol;
    s.engine_running = true;
    s.pressure_normal = true;
    return s;
}

class Drova_Live : public Drova_Link_Test {
protected:
    // The supported ECU with the engine in front of it, connected.
    void Start(const Engine_State& state)
    {
        const Family f{Class_Script, "4.30"};
        // The live block of firmware from 4.00, with the level counter and mode.
        test_support::ECU_Identity id = test_support::Identity_Of(f);
        id.block_len_data = 94;
        memory = std::make_unique<test_support::Fake_ECU_Memory>(f.cls, id);
        memory->Attach(fake);
        QByteArray table;
        for (const std::int16_t e : Tenths_Table())
            table.append(static_cast<char>(e & 0xFF)).append(static_cast<char>((e >> 8) & 0xFF));
        Write_File(QStringLiteral("Drova.dat"), table);
        test_support::Engine_Sensors sensors;
        sensors.temperature_table = Tenths_Table();
        if (Gates_By_Version(test_support::Version_Number(f.version)).PMC)
            sensors.pressure_input_ratio = test_support::PMC_Input_Ratio;
        engine = test_support::Add_Engine(fake, f.cls, id, sensors, state);
        ASSERT_TRUE(Start_Connected());
        ASSERT_NE(window->View.Live, nullptr);
    }

    const Drova_Live_View& Live() const { return *window->View.Live; }

    // Every LED as lit now: red, greens 1..5, yellow.
    std::string Leds() const
    {
        std::string lit;
        for (int i = 0; i < drova::Pult_Leds; ++i) {
            const bool on = Live().Led_Lit[static_cast<std::size_t>(i)];
            // What is lit is what is seen: the on picture, not the off one.
            EXPECT_EQ(Live().Led_On[static_cast<std::size_t>(i)]->isVisible(), on) << i;
            EXPECT_EQ(Live().Led_Off[static_cast<std::size_t>(i)]->isVisible(), !on) << i;
            lit += on ? '1' : '0';
        }
        return lit;
    }

    bool Leds_Become(const std::string& lit, int ms = 4000)
    {
        return Wait_Until([&] { return Leds() == lit; }, ms);
    }

    std::shared_ptr<Fake_Engine> engine;
};

// The needle of a dial points at a value: bright needle pixels on the line
// from the hub toward the value, within the numbers' ring, and none half a
// turn away (the face is dark there, its unit's text further out).
::testing::AssertionResult Needle_Pointing(const Drova_Live_Dial& d, double angle)
{
    const QImage picture = d.Image->Picture();
    const int half = picture.width() / 2;
    const auto needle_pixels = [&](double at, double to) {
        int hits = 0;
        for (double r = half * 0.15; r <= half * to; r += 0.5) {
            const QColor c = picture.pixelColor(Dial_Point(QPointF(half, half), at, r).toPoint());
            hits += c.red() + c.green() + c.blue() > 330;
        }
        return hits;
    };
    if (needle_pixels(angle, 0.38) < 3)
        return ::testing::AssertionFailure() << "no needle at " << angle << " degrees";
    if (needle_pixels(angle + 180, 0.25) > 0)
        return ::testing::AssertionFailure() << "a needle half a turn from " << angle << " degrees";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Needle_At(const Drova_Live_Dial& d, std::int32_t value)
{
    if (d.Value != value)
        return ::testing::AssertionFailure() << "the dial shows " << d.Value << ", not " << value;
    const Dial_Scale& scale = Dial_Scale_Of(drova::Live_Dial_Row_Of(d.Dial).Scale);
    return Needle_Pointing(d, Dial_Angle(scale, Dial_Needle_Held(scale, value)));
}

TEST_F(Drova_Live, Dials_Read_Outs_Lambda_And_Cylinders_Show_The_Engine)
{
    Start(Idling_On_Petrol());
    ASSERT_TRUE(Wait_Until([] { return RPM_Current > 0; }, 5000));

    // The decoded values are the engine's, within what the encoding tells apart.
    EXPECT_NEAR(RPM_Current, 2437, 3);
    EXPECT_EQ(TempVap_Current, 1234);
    EXPECT_EQ(TempGas_Current, -53);
    EXPECT_NEAR(PressureVap_Current, 123, 2);
    EXPECT_NEAR(PressureCollector_Current, 46, 2);
    EXPECT_NEAR(Power_Current, 1387, 3);
    // Each dial: the needle at the value, the read-out with its scaling.
    const QLocale locale;
    const std::pair<Live_Dial, QString> read_outs[] = {
        {Live_Dial::RPM, QString::number(RPM_Current)},
        {Live_Dial::PressVap, locale.toString(PressureVap_Current / 100.0, 'f', 2)},
        {Live_Dial::PressColl, locale.toString(PressureCollector_Current / 100.0, 'f', 2)},
        {Live_Dial::PressDiff, locale.toString(PressureDifferential_Current / 100.0, 'f', 2)},
        {Live_Dial::TempVap, locale.toString(123.4, 'f', 1)},  // its tenth kept above 100 degrees
        {Live_Dial::TempGas, locale.toString(-5.3, 'f', 1)},
        {Live_Dial::Power, locale.toString(Power_Current / 100.0, 'f', 2)},
    };
    for (const auto& [dial, text] : read_outs) {
        const Drova_Live_Dial& d = Live().Dial(dial);
        EXPECT_TRUE(Needle_At(d, drova::Live_Dial_Value(dial))) << d.Image->objectName().toStdString();
        EXPECT_EQ(d.Digits->text(), text) << d.Digits->objectName().toStdString();
        EXPECT_EQ(d.Digits->objectName(), QLatin1String(drova::Live_Dial_Row_Of(dial).Digits));
    }
    EXPECT_EQ(Live().Label_lambda_Dig->text(), locale.toString(Liambda_Current / 100.0, 'f', 2));
    EXPECT_NEAR(Liambda_Current, 73, 1);
    const std::int32_t samples = ACB_Lambda_Count;
    const std::size_t from = fake.Received_Count();
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 3; }, 3000));
    EXPECT_GE(ACB_Lambda_Count, samples + 2) << "every answer adds a sample to the trace";

    // The cylinders' times in ms, the hundredths cut off; the engine changes
    // them (a stale answer would read 0 after a second).
    engine->Change([](Engine_State& s) { s.petrol_us = {3187, 2911, 3305, 3099}; });
    const Drova_Injector_Row& first = Live().Petrol[0];
    ASSERT_TRUE(Wait_Until([&] { return first.Time->text() == locale.toString(3.18, 'f', 2); }, 3000))
        << first.Time->text().toStdString();
    EXPECT_EQ(Live().Rows_Placed, 4);
    EXPECT_TRUE(Live().Petrol[3].Time->isVisible());
    EXPECT_FALSE(Live().Petrol[4].Time->isVisible());

    // A supply below the scale (none read) stops the needle just past the
    // scale's start, never round to full scale; the read-out tells the value.
    engine->Change([](Engine_State& s) {
        s.supply_v = 0;
        s.petrol_us = {3101, 2911, 3305, 3099};
    });
    ASSERT_TRUE(Wait_Until([] { return Power_Current == 0; }, 3000)) << Power_Current;
    const Drova_Live_Dial& power = Live().Dial(Live_Dial::Power);
    ASSERT_TRUE(Wait_Until([&] { return power.Value == Power_Current; }, 2000));
    // 8 V less a twentyfifth of the range: 288 degrees, not 18 V's 80.
    EXPECT_TRUE(Needle_Pointing(power, 288.0));
    EXPECT_EQ(power.Digits->text(), locale.toString(Power_Current / 100.0, 'f', 2));
}

TEST_F(Drova_Live, Switch_Panel_And_Mode_Panel_Follow_The_Mode_And_The_Level)
{
    Start(Idling_On_Petrol());
    TTimer* pult = window->Timer_Pult;
    const Panel_Control* mode = window->View.Panel_ModeStatus;
    // Petrol: only the yellow LED.
    ASSERT_TRUE(Leds_Become("0000001"));
    EXPECT_FALSE(pult->Enabled());
    EXPECT_EQ(mode->text(), QStringLiteral("Petrol"));
    EXPECT_EQ(mode->Colour(), QColor(255, 255, 0));

    // Automatic: yellow and a blinking green 5; the forcing buttons let go.
    window->View.Injectors->Gas_Inject(2)->Set_Down(true);
    engine->Change([](Engine_State& s) { s.mode = Engine_Mode::Automatic; });
    ASSERT_TRUE(Leds_Become("0000011"));
    EXPECT_TRUE(pult->Enabled());
    EXPECT_EQ(pult->Interval(), 500);
    EXPECT_EQ(mode->text(), QStringLiteral("Automatic"));
    EXPECT_FALSE(window->View.Injectors->Gas_Inject(2)->Down());
    pult->OnTimer();
    EXPECT_EQ(Leds(), "0000001");
    pult->OnTimer();
    EXPECT_EQ(Leds(), "0000011");

    // Gas: every green for the lamp test, the forcing buttons by the
    // cylinders on gas; then the level from the sensor against the five steps.
    Configuration.Level1 = 100;
    Configuration.Level2 = 300;
    Configuration.Level3 = 500;
    Configuration.Level4 = 700;
    Configuration.Level5 = 900;
    engine->Change([](Engine_State& s) {
        s.mode = Engine_Mode::Gas;
        s.on_gas = {true, false, true, true};
        s.level_code = 517;
    });
    ASSERT_TRUE(Leds_Become("0111110"));
    EXPECT_EQ(pult->Interval(), 2000);
    EXPECT_EQ(mode->text(), QStringLiteral("Gas"));
    EXPECT_EQ(mode->Colour(), QColor(0, 255, 0));
    ASSERT_TRUE(Wait_Until([&] { return window->View.Injectors->Gas_Inject(1)->Down(); }, 3000));
    EXPECT_FALSE(window->View.Injectors->Gas_Inject(2)->Down());
    EXPECT_TRUE(window->View.Injectors->Gas_Inject(3)->Down());
    EXPECT_TRUE(window->View.Injectors->Gas_Inject(4)->Down());
    EXPECT_TRUE(window->View.Injectors->Button_Gas_Inject_All->Down());
    pult->OnTimer();  // the lamp test is over
    EXPECT_FALSE(pult->Enabled());
    ASSERT_TRUE(Leds_Become("0111000")) << "517 is at or above the first three steps";
    Configuration.Level_Invert = true;
    ASSERT_TRUE(Leds_Become("0000110"));
    Configuration.Level_Invert = false;
    engine->Change([](Engine_State& s) { s.level_code = 60; });
    ASSERT_TRUE(Leds_Become("1000000")) << "below every step: the reserve";

    // The software level: the counter's top bits against the reference while
    // the sensor works (count 250 of a reference of 600: steps of 100).
    Configuration.Level_Type = Level_Type_Software;
    Configuration.Level_Etalon = 600;
    engine->Change([](Engine_State& s) {
        s.level_mode = 8;
        s.level_count = (250U << 21) + 12345;
    });
    ASSERT_TRUE(Leds_Become("0111000"));
    EXPECT_EQ(Level_Soft_Raw, (250U << 21) + 12345);
    EXPECT_EQ(Level_Current, 250);

    // The cable goes: the switch panel goes dark and its timer stops.
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 5000));
    EXPECT_EQ(Leds(), "0000000");
    EXPECT_FALSE(pult->Enabled());
    EXPECT_EQ(mode->text(), QString());
}

TEST_F(Drova_Live, Status_Messages_Tell_The_Engine_And_The_Pressure_And_Start_Waits_For_The_Pressure)
{
    Start(Idling_On_Petrol());
    const Panel_Control* status = window->View.Panel_ErrorStatus;
    engine->Change([](Engine_State& s) { s.pressure_normal = false; });
    ASSERT_TRUE(Wait_Until([&] { return status->isVisible() && status->text() == QStringLiteral("Low pressure"); },
                           3000))
        << status->text().toStdString();
    EXPECT_EQ(status->Colour(), QColor(255, 0, 0));
    // The message lies over the work hours' panels: they give way meanwhile.
    EXPECT_FALSE(window->View.Panel_WorkGasStatus->isVisible());
    EXPECT_FALSE(window->View.Panel_WorkPetrolStatus->isVisible());
    // No installation check on low pressure; with the pressure back it may start.
    QLabel* start = window->View.Label_Btn(Skin_Button::Start);
    EXPECT_FALSE(start->isEnabled());
    engine->Change([](Engine_State& s) { s.pressure_normal = true; });
    ASSERT_TRUE(Wait_Until([&] { return status->text() == QStringLiteral("Normal pressure"); }, 3000))
        << status->text().toStdString();
    EXPECT_EQ(status->Colour(), QColor(0, 255, 0));
    EXPECT_TRUE(start->isEnabled());
    // The engine stops: told in red; Start stays.
    engine->Change([](Engine_State& s) { s.engine_running = false; });
    ASSERT_TRUE(Wait_Until([&] { return status->text() == QStringLiteral("Engine off"); }, 5000))
        << status->text().toStdString();
    EXPECT_EQ(status->Colour(), QColor(255, 0, 0));
    EXPECT_TRUE(start->isEnabled());
}

// The screenshot tour's connected view: the dials, read-outs and LEDs as a
// running engine on gas shows them, every text fitting; afterwards the window
// is as it was, not connected, its switch panel dark.
TEST_F(Drova_Window_Test, The_Connected_View_Shows_An_Engine_And_Puts_Everything_Back)
{
    TForm_DrovaGAS& w = Start();
    Show(w);
    const Drova_Live_View& live = *w.View.Live;
    const QString port_text = w.View.Panel_PortStatus->text();
    int visits = 0;
    Drova_Tour_Connected(w, [&](const QString& name, QWidget* shown) {
        ++visits;
        EXPECT_EQ(name, QStringLiteral("drova_main_connected"));
        EXPECT_EQ(shown, &w);
        EXPECT_EQ(live.Dial(Live_Dial::RPM).Value, 1800);
        EXPECT_EQ(live.Dial(Live_Dial::RPM).Digits->text(), QStringLiteral("1800"));
        EXPECT_EQ(live.Led_Lit, (std::array<bool, 7>{false, true, true, true, true, true, false}));
        EXPECT_FALSE(live.Petrol[0].Time->text().isEmpty());
        EXPECT_EQ(w.View.Panel_ModeStatus->text(), QStringLiteral("Gas"));
        const std::vector<Text_Misfit> misfits = Text_Misfits(&w);
        EXPECT_TRUE(misfits.empty()) << Describe(misfits).toStdString();
    });
    EXPECT_EQ(visits, 1);
    EXPECT_FALSE(ECU_Connected);
    EXPECT_FALSE(Port_Opened);
    EXPECT_EQ(RPM_Current, 0);
    EXPECT_EQ(live.Dial(Live_Dial::RPM).Value, 0);
    EXPECT_EQ(live.Dial(Live_Dial::RPM).Digits->text(), QStringLiteral("0"));
    EXPECT_EQ(live.Led_Lit, (std::array<bool, 7>{}));
    EXPECT_FALSE(w.Timer_Pult->Enabled());
    EXPECT_EQ(w.View.Panel_PortStatus->text(), port_text);
    EXPECT_EQ(w.View.Panel_ModeStatus->text(), QString());
}

}  // namespace
}  // namespace drova_test
