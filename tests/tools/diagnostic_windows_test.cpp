// The injection chart, the firing-order diagnostic and the min/max table on a
// window of the shared pages, fed by a fake ECU through the real port and
// link: the windows open from their controls and follow the live answers.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

#include "record/configuration_record.h"
#include "frame/settings.h"
#include "link/live_data.h"
#include "link/link_state.h"
#include "platform/views/vcl_controls.h"
#include "support/fake_engine.h"
#include "support/fake_engine_timing.h"
#include "support/neutral_ecu_fixture.h"
#include "tools/inject_chart.h"
#include "tools/inject_order.h"
#include "tools/views/inject_chart_view.h"
#include "tools/views/inject_diagnostic_window.h"
#include "tools/views/inject_window.h"
#include "tools/views/min_max_window.h"

namespace {

using test_support::Engine_Mode;
using test_support::Engine_State;
using test_support::Wait_Until;
using test_support::Family;
using test_support::Neutral_ECU_Test;
using test_support::Neutral_Host_Window;

// The whole live-data block, so that the injection timing travels with it.
constexpr std::uint8_t Full_Block = 94;

// Every test runs against a fake ECU of the parameter's class and version, with an engine at 800
// rpm already answering. SetUp builds the fakes before a test calls Start_Connected; a test then
// changes engine or timing and waits until the change has been polled.
class Diagnostic_Windows : public Neutral_ECU_Test {
protected:
    void SetUp() override
    {
        Neutral_ECU_Test::SetUp();
        // The tests compare formatted texts such as "5.00 ms  25.00 %", so the decimal sign must
        // not depend on the machine's locale.
        QLocale::setDefault(QLocale::c());
        id = test_support::Identity_Of(GetParam());
        // Has to be set before the memory and the engine are made, since both are built from id.
        id.block_len_data = Full_Block;
        memory = test_support::Fake_ECU_Memory(Cls(), id);
        memory.Set_Live(0x10, 0xC0);
        memory.Attach(fake);
        Engine_State start;
        start.engine_running = true;
        start.pressure_normal = true;
        start.rpm = 800;
        engine = test_support::Add_Engine(fake, Cls(), id, {}, start);
        // Takes the engine made just above, so it has to come after it.
        timing = test_support::Add_Injection_Timing(fake, Cls(), test_support::Version_Number(id.version), engine);
    }

    void TearDown() override
    {
        // The system locale is the default a Qt program starts with, so later tests in the same
        // run don't inherit the C locale.
        QLocale::setDefault(QLocale::system());
        Neutral_ECU_Test::TearDown();
    }

    // Two more live answers went through the window.
    bool Answers_Pass(int n = 2)
    {
        // Taken before the wait, so polls that reached the fake earlier don't count. With n = 2
        // the wait ends at the second new poll, or gives up after 5000 ms and returns false.
        const std::size_t from = fake.Received_Count();
        return Wait_Until([&] { return Polls_Since(from) >= n; }, 5000);
    }

    // Changes the fake's state and returns once two more polls have come. A failed ASSERT leaves
    // only this helper: the failure is recorded, but the calling test runs on.
    void Engine(const std::function<void(Engine_State&)>& change)
    {
        engine->Change(change);
        ASSERT_TRUE(Answers_Pass());
    }

    test_support::ECU_Identity id;
    std::shared_ptr<test_support::Fake_Engine> engine;
    std::shared_ptr<test_support::Fake_Injection_Timing> timing;
};

// ---- min/max table ----

TEST_P(Diagnostic_Windows, Min_Max_Table_Follows_The_Live_Speed_From_The_Extremum_Box)
{
    Neutral_Host_Window& w = Start_Connected();
    ASSERT_NE(Form_Min_Max, nullptr);
    w.GEN.CheckBox_Extremum->click();
    ASSERT_TRUE(Form_Min_Max->isVisible());
    ASSERT_TRUE(Min_Max_Shown);

    // The fake's period for 791 rpm reads back as 790.
    for (const int rpm : {820, 0, 791, 905})
        Engine([rpm](Engine_State& s) { s.rpm = rpm; });
    // Picks the speed's row out of the whole table. The blank after RPM keeps out rows whose name
    // merely begins with those letters; if there is no such row the result is empty and the
    // comparisons fail.
    const auto row = [] {
        for (const QString& line : Form_Min_Max->Memo_Min_Max->toPlainText().split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral(": RPM ")))
                return line;
        return QString();
    };
    // The columns read last value, lowest, highest and span: 905 - 790 = 115. The 0 sent between
    // 820 and 791 must not become the lowest, or that column would show 0 and the span 905.
    EXPECT_EQ(row(), QStringLiteral(": RPM                    : 905         : 790         : 905         : 115         :"));
    // Equal length keeps the columns aligned. A line break at the very end of the text would fail
    // here too, because split would then give an empty last line.
    for (const QString& line : Form_Min_Max->Memo_Min_Max->toPlainText().split(QLatin1Char('\n')))
        EXPECT_EQ(line.size(), 82) << line.toStdString();

    // Reset starts the extremes again; closing unticks the box.
    Form_Min_Max->Button_Min_Max->click();
    ASSERT_TRUE(Answers_Pass());
    // The engine still runs at 905, so a fresh start shows 905 as the lowest as well; the 790 from
    // before the reset would show if it had survived.
    EXPECT_TRUE(row().startsWith(QStringLiteral(": RPM                    : 905         : 905 "))) << row().toStdString();
    Form_Min_Max->close();
    EXPECT_FALSE(w.GEN.CheckBox_Extremum->isChecked());
    EXPECT_FALSE(Min_Max_Shown);

    // The box opens it again, and unticking it closes it.
    w.GEN.CheckBox_Extremum->click();
    EXPECT_TRUE(Form_Min_Max->isVisible());
    w.GEN.CheckBox_Extremum->click();
    EXPECT_FALSE(Form_Min_Max->isVisible());
}

// ---- injection chart ----

// The pixel's colour in the chart as shown.
QColor Pixel(const QImage& image, double x, double y)
{
    // The casts cut the fraction off, so 104.7 reads pixel 104. A point outside the image gives an
    // invalid colour, which equals none of the expected ones.
    return image.pixelColor(static_cast<int>(x), static_cast<int>(y));
}

// Middle of a bar's lane in widget pixels.
double Lane_Middle(const QRect& plot, int lane)
{
    // Lanes count from 1 at the bottom of the plot, so lane 1 has its middle half a lane above the
    // lower edge and lane 8 seven and a half lanes above it.
    return plot.top() + plot.height() - (lane - 0.5) * Inject_Lane_Height;
}

// Probes each bar along the middle of its lane: at the centre, 2 pixels inside both ends and 3
// pixels outside them. The margins leave room for rounding at the edges, while a bar shifted or
// scaled wrongly still fails. X1 and X2 count from the plot's left edge.
void Expect_Bars(const QImage& image, const QRect& plot, const std::vector<Inject_Bar>& bars, const QColor& bar,
                 const QColor& frame)
{
    for (const Inject_Bar& b : bars) {
        const double y = Lane_Middle(plot, b.Lane);
        // A narrower bar would bring the probes near its two ends together, and they would no
        // longer tell the ends apart.
        ASSERT_GT(b.X2 - b.X1, 6) << "cylinder " << b.Cylinder;
        EXPECT_EQ(Pixel(image, plot.left() + (b.X1 + b.X2) / 2, y), bar) << "cylinder " << b.Cylinder;
        EXPECT_EQ(Pixel(image, plot.left() + b.X1 + 2, y), bar) << "cylinder " << b.Cylinder;
        EXPECT_EQ(Pixel(image, plot.left() + b.X2 - 2, y), bar) << "cylinder " << b.Cylinder;
        // A bar that reaches the plot's right edge has no frame colour beside it to probe; the
        // check on X1 below does the same for the left edge.
        if (b.X2 + 3 < plot.width()) {
            EXPECT_EQ(Pixel(image, plot.left() + b.X2 + 3, y), frame) << "cylinder " << b.Cylinder;
        }
        if (b.X1 > 3) {
            EXPECT_EQ(Pixel(image, plot.left() + b.X1 - 3, y), frame) << "cylinder " << b.Cylinder;
        }
    }
}

// Counts exact colour matches over the whole area. QRect's bottom() and right() are the last row
// and column inside it, hence the <= in both loops.
int Pixels_Of(const QImage& image, const QRect& area, const QColor& colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

TEST_P(Diagnostic_Windows, Injection_Chart_Draws_The_Bars_The_Span_And_Scale_Give)
{
    Neutral_Host_Window& w = Start_Connected();
    ASSERT_NE(Form_Inject, nullptr);
    w.GEN.Button_GEN_Inject->click();
    ASSERT_TRUE(w.GEN.Button_GEN_Inject->Down());
    ASSERT_TRUE(Form_Inject->isVisible());

    // All zeros: empty frames.
    ASSERT_TRUE(Answers_Pass());
    // grab() paints the widget as it is at this moment, so a new image is needed after every
    // change.
    QImage image = Form_Inject->Image_Inject->grab().toImage();
    EXPECT_EQ(Pixels_Of(image, Inject_Petrol_Plot_Rect(), Inject_Chart_Colours::Petrol_Bar()), 0);
    EXPECT_EQ(Pixels_Of(image, Inject_Gas_Plot_Rect(), Inject_Chart_Colours::Gas_Bar()), 0);
    // A point without a bar must show the frame's colour. This proves that the chart was painted,
    // so the two zero counts above can't come from a blank image.
    EXPECT_EQ(Pixel(image, 300, Lane_Middle(Inject_Petrol_Plot_Rect(), 5)), Inject_Chart_Colours::Petrol_Frame());

    // The example: period 20000, offsets 5000, 10000, 15000, petrol 3000, in gas
    // mode with gas 2500 (so shifted by 800).
    timing->Set({20000, 5000, 10000, 15000, 0, 0, 0, 0});
    Engine([](Engine_State& s) {
        s.mode = Engine_Mode::Gas;
        s.petrol_us = {3000, 3000, 3000, 3000, 0, 0, 0, 0};
        s.gas_us = {2500, 2500, 2500, 2500, 0, 0, 0, 0};
        s.on_gas = {true, true, true, true, false, false, false, false};
    });
    // The expected bars are computed from the live record below, so it must already hold the new
    // period and the gas mode, which reads as 4. The further answers then give the window time to
    // draw them.
    ASSERT_TRUE(Wait_Until([] { return Diag_Timing[0] == 20000 && Work_Mode == 4; }, 5000));
    ASSERT_TRUE(Answers_Pass());
    // The same input yields the expected bars, so Expect_Bars checks only the drawing. The span,
    // the shift and the hand-computed pixels further down check the numbers on their own.
    const Inject_Chart_Input in = Inject_Chart_Live_Input();
    ASSERT_EQ(Inject_Span(in), 20000);
    ASSERT_EQ(Inject_Gas_Shift(in), 800);
    EXPECT_EQ(Form_Inject->Edit_Inject_Petrol3_ON->text(), QStringLiteral("3000"));
    EXPECT_EQ(Form_Inject->Edit_Inject_Gas4_ON->text(), QStringLiteral("2500"));
    EXPECT_EQ(Form_Inject->Edit_Inject_Period->text(), QStringLiteral("20000"));

    image = Form_Inject->Image_Inject->grab().toImage();
    Expect_Bars(image, Inject_Petrol_Plot_Rect(), Inject_Bars(in, false), Inject_Chart_Colours::Petrol_Bar(),
                Inject_Chart_Colours::Petrol_Frame());
    Expect_Bars(image, Inject_Gas_Plot_Rect(), Inject_Bars(in, true), Inject_Chart_Colours::Gas_Bar(),
                Inject_Chart_Colours::Gas_Frame());
    // Cylinder 1's gas bar spans 800..3300 µs.
    const double scale = 506.0 / 20000;
    const double gas_lane_1 = Lane_Middle(Inject_Gas_Plot_Rect(), 8);
    // Cylinder 1 lies in lane 8, the top one. At 0.0253 pixels per µs the bar starts at 88 + 20.2
    // = 108; this probe reads pixel 104, just before it, and the next one pixel 138, well inside.
    EXPECT_EQ(Pixel(image, 88 + 780 * scale - 3, gas_lane_1), Inject_Chart_Colours::Gas_Frame());
    EXPECT_EQ(Pixel(image, 88 + 2000 * scale, gas_lane_1), Inject_Chart_Colours::Gas_Bar());

    // The start lines, stored in the settings.
    Form_Inject->CheckBox_Inject_Petrol_Line->click();
    EXPECT_TRUE(Settings->Inject_Petrol_Line);
    image = Form_Inject->Image_Inject->grab().toImage();
    const double gap_y = (Inject_Petrol_Frame_Rect().top() + Inject_Gas_Frame_Rect().bottom()) / 2.0;
    // 10000 µs is the start of cylinder 3, at x = 88 + 253 = 341. The point lies midway between
    // the two frames, where no bar is drawn, so its colour has to come from the start line.
    EXPECT_EQ(Pixel(image, 88 + 10000 * scale, gap_y), Inject_Chart_Colours::Lane_Line());

    // Closing the window releases the General page's button.
    Form_Inject->close();
    EXPECT_FALSE(w.GEN.Button_GEN_Inject->Down());
    w.GEN.Button_GEN_Inject->click();
    EXPECT_TRUE(Form_Inject->isVisible());
    EXPECT_TRUE(Form_Inject->CheckBox_Inject_Petrol_Line->isChecked()) << "the setting shown again";
    // The button stays down while the window is open, so a second press closes it.
    w.GEN.Button_GEN_Inject->click();
    EXPECT_FALSE(Form_Inject->isVisible());
}

// ---- firing order ----

TEST_P(Diagnostic_Windows, Firing_Order_And_Intervals_From_The_ECUs_Offsets)
{
    Neutral_Host_Window& w = Start_Connected();
    // After the period come the starts of cylinders 2, 3 and 4, counted from cylinder 1 at 0.
    // Sorted, they give 1 (0), 3 (5000), 4 (10000), 2 (15000).
    timing->Set({20000, 15000, 5000, 10000, 0, 0, 0, 0});
    Engine([](Engine_State& s) { s.petrol_us = {3000, 3000, 3000, 3000, 0, 0, 0, 0}; });
    w.GEN.Button_GEN_Inject->click();
    ASSERT_TRUE(Form_Inject->Button_Inject_Diagnostic->isVisible());
    Form_Inject->Button_Inject_Diagnostic->click();
    ASSERT_TRUE(PID_Running);
    ASSERT_TRUE(Form_Inject_Diagnostic->isVisible());
    EXPECT_EQ(Form_Inject_Diagnostic->Label_PID_Order->text(), QStringLiteral("Wait, detection of inject order"));

    const auto order = [] { return Form_Inject_Diagnostic->Label_PID_Order->text(); };
    ASSERT_TRUE(Wait_Until([&] { return order().startsWith(QStringLiteral("Injectors")); }, 5000));
    EXPECT_EQ(order(), QStringLiteral("Injectors order : 1 3 4 2 0 0 0 0"));
    ASSERT_TRUE(Answers_Pass());
    // Each cylinder is 5000 µs from the next, the last one counted round to the end of the 20000
    // µs period: 5.00 ms, or 25 % of the cycle.
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(Form_Inject_Diagnostic->Panel(k)->text(),
                  QLatin1Char(' ') + QString::number(k) + QStringLiteral("  5.00 ms  25.00 %"));
    for (int k = 5; k <= 8; ++k)
        EXPECT_FALSE(Form_Inject_Diagnostic->Panel(k)->isVisible()) << k;

    // Equal offsets and no period: the order ends early, nothing breaks.
    timing->Set({0, 5000, 5000, 5000, 0, 0, 0, 0});
    // The new timing has to reach the live record before Detect is pressed, or the detection could
    // work on the old offsets and find 1 3 4 2 again.
    ASSERT_TRUE(Answers_Pass());
    Form_Inject_Diagnostic->Button_DIP_Detect->click();
    ASSERT_TRUE(Wait_Until([&] { return order().startsWith(QStringLiteral("Injectors")); }, 5000));
    EXPECT_EQ(order(), QStringLiteral("Injectors order : 1 0 0 0 0 0 0 0"));
    ASSERT_TRUE(Answers_Pass());
    // Only the ending is compared: with a period of 0 the test fixes no value for the share.
    EXPECT_TRUE(Form_Inject_Diagnostic->Panel(1)->text().endsWith(QStringLiteral(" %")));

    // Closing releases the chart's button and ends the collection.
    Form_Inject_Diagnostic->close();
    EXPECT_FALSE(PID_Running);
    EXPECT_FALSE(Form_Inject->Button_Inject_Diagnostic->Down());
}

// Runs every test of the fixture once for each version.
INSTANTIATE_TEST_SUITE_P(Layouts, Diagnostic_Windows,
                         ::testing::Values(Family{test_support::Class_Script, "2.58"},
                                           Family{test_support::Class_Script, "4.52"}),
                         [](const auto& info) {
                             std::string name = "Script_" + info.param.version;
                             // Test names may hold only letters, digits and underscores, so "2.58"
                             // becomes "Script_258". A version without a dot would make erase
                             // throw.
                             name.erase(name.find('.'), 1);
                             return name;
                         });

}  // namespace
