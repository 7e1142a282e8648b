// The test-drive window: the bounds keep their gaps as each change handler
// runs the other in turn, Set captures the speed ratio, and a speed sequence
// from the fake ECU goes through the measurement's states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>

#include "frame/views/pages/osc_page.h"
#include "link/live_data.h"
#include "platform/vcl_timer.h"
#include "platform/views/vcl_controls.h"
#include "support/fake_engine.h"
#include "support/neutral_ecu_fixture.h"
#include "tools/views/drive_window.h"

namespace {

using test_support::Wait_Until;
using test_support::Family;
using test_support::Neutral_ECU_Test;
using test_support::Neutral_Host_Window;
using test_support::Neutral_Window_Test;

// Works on the window without a fake ECU: the tests hand in engine speeds through Drive_On_Sample
// and timer ticks through Timer_ZK_DriveTimer, so the measurement goes exactly as far as they
// drive it.
class Drive_Window_Test : public Neutral_Window_Test {
protected:
    // Opens the window as a user does, by the oscilloscope page's button, so what that button sets
    // up is tested too.
    TForm_ZK_Drive& Open()
    {
        Neutral_Host_Window& w = Start();
        w.OSC.Button_OSC_Test_Drive->click();
        return Drive_Window();
    }
};

TEST_F(Drive_Window_Test, Opens_Centred_On_The_Main_Window_And_Always_On_The_Screen)
{
    // Start rather than Open, because the main window has to be moved before the drive window is
    // opened.
    Neutral_Host_Window& w = Start();
    w.showNormal();
    // The frame around a window is known only once the window is on the screen, and the placement
    // below is reckoned with frames.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Wherever the main window is, even half off the screen's left or bottom edge.
    for (const QPoint at : {area.topLeft() + QPoint(10, 20), QPoint(area.left() - 500, area.top() + 40),
                            QPoint(area.left() + 15, area.bottom() - 60)}) {
        SCOPED_TRACE(at.x());
        w.move(at);
        w.OSC.Button_OSC_Test_Drive->click();
        TForm_ZK_Drive& d = Drive_Window();
        ASSERT_TRUE(d.isVisible());
        // Read back rather than taken from the requested point, as the window system may have put
        // the window elsewhere.
        const QRect main = w.frameGeometry();
        const QRect own = d.frameGeometry();
        EXPECT_TRUE(area.contains(own)) << own.x() << "," << own.y();
        // Centred where the screen lets it be, else as near as it allows.
        const int x = std::clamp(main.left() + (main.width() - own.width()) / 2, area.left(), area.right() + 1 - own.width());
        // bottom() is the last row inside the area, so bottom() + 1 less the window's height is
        // the lowest top edge that still fits: with rows 0 to 799 and a height of 300 that is 500.
        // The line for x works the same way. std::clamp needs its lower limit not above the upper
        // one, so the window must fit on the screen.
        const int y = std::clamp(main.top() + (main.height() - own.height()) / 2, area.top(), area.bottom() + 1 - own.height());
        EXPECT_EQ(own.topLeft(), QPoint(x, y));
        // Closed so that the next pass opens it afresh and centres it anew; a window still open
        // would keep its place.
        d.close();
    }

    // Pressed again while open, it stays where the user put it.
    w.move(area.topLeft());
    w.OSC.Button_OSC_Test_Drive->click();
    Drive_Window().move(area.topLeft() + QPoint(3, 4));
    const QPoint moved = Drive_Window().pos();
    w.OSC.Button_OSC_Test_Drive->click();
    EXPECT_EQ(Drive_Window().pos(), moved);
}

TEST_F(Drive_Window_Test, Engine_Speed_Bounds_Keep_Their_Gaps)
{
    TForm_ZK_Drive& d = Open();
    ASSERT_TRUE(d.isVisible());
    EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
    // Without a parent it is a window of its own and doesn't go with the main window when that is
    // minimised.
    EXPECT_EQ(d.parentWidget(), nullptr);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Test drive"));
    struct Case {
        int from, to;        // before
        bool set_from;       // which bound is set
        int value;
        int from_after, to_after;
    };
    // The bound just set may itself be moved. A lower bound of 3700 under 4000 changes nothing,
    // 3900 pushes the upper one to 4100, and 5000 ends at 4500 with the upper at 4600. An upper
    // bound set to 2000 on a lower one of 2000 parts them to 1900 and 2100.
    for (const Case c : {Case{2000, 4000, true, 3900, 3900, 4100}, Case{2000, 4000, false, 2000, 1900, 2100},
                         Case{2000, 4000, true, 5000, 4500, 4600}, Case{2000, 4000, true, 3700, 3700, 4000},
                         Case{900, 1000, false, 800, 800, 900}, Case{7800, 8000, true, 7850, 7750, 8000}}) {
        // The upper bound goes out of the way first, so that the lower one can take its starting
        // value without meeting the bound left by the case before.
        d.SpinEdit_Drive_RPM_To->setValue(8000);
        d.SpinEdit_Drive_RPM_From->setValue(c.from);
        d.SpinEdit_Drive_RPM_To->setValue(c.to);
        // Setting the upper bound runs its handler, which could have moved the lower one; the case
        // means something only if it starts from the values it names.
        ASSERT_EQ(d.SpinEdit_Drive_RPM_From->value(), c.from);
        (c.set_from ? d.SpinEdit_Drive_RPM_From : d.SpinEdit_Drive_RPM_To)->setValue(c.value);
        EXPECT_EQ(d.SpinEdit_Drive_RPM_From->value(), c.from_after) << c.value;
        EXPECT_EQ(d.SpinEdit_Drive_RPM_To->value(), c.to_after) << c.value;
    }
}

TEST_F(Drive_Window_Test, A_Language_Gives_Its_Texts_And_Font)
{
    // Both files are written before Open, so they are there when the window is made. The ini picks
    // the language by the name of its .lng file, and Deutsch_N gives the font that goes with it.
    Write_File(QStringLiteral("Language/Deutsch.lng"), "ZelmarGAS: Deutsch\r\nLabel_Drive_Time   Zeit (s)\r\n");
    Write_File(QStringLiteral("ZelmarGAS.ini"), "Language           Deutsch {}\r\nDeutsch_N          DejaVu Serif {}\r\n");
    TForm_ZK_Drive& d = Open();
    EXPECT_EQ(d.Label_Drive_Time->text(), QStringLiteral("Zeit (s)"));
    EXPECT_EQ(d.font().family(), QStringLiteral("DejaVu Serif"));
    // The measured time keeps its own size in the language's font.
    EXPECT_EQ(d.Label_Drive_Current_Time->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(d.Label_Drive_Current_Time->font().pointSize(), 24);
}

TEST_F(Drive_Window_Test, Set_Captures_The_Speed_Ratio)
{
    TForm_ZK_Drive& d = Open();
    d.RadioButton_Drive_Speed->setChecked(true);
    EXPECT_FALSE(d.Panel_Drive_Time->isEnabled()) << "nothing is measured before Set";
    EXPECT_FALSE(d.SpinEdit_Drive_RPM_From->isEnabled());
    // Gives Set a speed to capture: from here on 2150 rpm stands for the lower speed bound, 60
    // km/h.
    d.Drive_On_Sample(2150);
    d.Button_Drive_Set->click();
    EXPECT_TRUE(d.Drive_Ratio_Set);
    EXPECT_TRUE(d.Panel_Drive_Time->isEnabled());
    EXPECT_EQ(d.SpinEdit_Drive_RPM_From->value(), 2150);
    // The upper bound is 100 km/h: 215000 / 60 = 3583.3, cut to 3583 by the integer division. The
    // plain number in the next check pins the result apart from the formula.
    EXPECT_EQ(d.SpinEdit_Drive_RPM_To->value(), 100 * 2150 / 60);
    EXPECT_EQ(d.SpinEdit_Drive_RPM_To->value(), 3583);

    // Speed bounds part to at least 10 km/h whichever moved.
    d.SpinEdit_Drive_Speed_To->setValue(105);
    d.SpinEdit_Drive_Speed_From->setValue(100);
    EXPECT_GE(d.SpinEdit_Drive_Speed_To->value() - d.SpinEdit_Drive_Speed_From->value(), 10);
    // Uses the speed as it reads after the handlers have run, since parting the bounds may have
    // moved it away from 100.
    EXPECT_EQ(d.SpinEdit_Drive_RPM_From->value(), d.SpinEdit_Drive_Speed_From->value() * 2150 / 60);
    d.SpinEdit_Drive_Speed_To->setValue(200);
    d.SpinEdit_Drive_Speed_From->setValue(200);
    EXPECT_EQ(d.SpinEdit_Drive_Speed_To->value(), 200);
    EXPECT_EQ(d.SpinEdit_Drive_Speed_From->value(), 190) << "the upper bound is at its maximum";

    // Back in rpm mode the bounds go to whole hundreds.
    d.RadioButton_Drive_RPM->setChecked(true);
    // By the ratio, 190 and 200 km/h give 6808 and 7166 rpm, neither a whole hundred, so the
    // change of mode has to adjust both.
    EXPECT_EQ(d.SpinEdit_Drive_RPM_From->value() % 100, 0);
    EXPECT_EQ(d.SpinEdit_Drive_RPM_To->value() % 100, 0);
}

TEST_F(Drive_Window_Test, Measurement_States_By_Engine_Speed)
{
    TForm_ZK_Drive& d = Open();
    d.SpinEdit_Drive_RPM_From->setValue(2000);
    d.SpinEdit_Drive_RPM_To->setValue(4000);
    d.Drive_On_Sample(2500);
    EXPECT_FALSE(d.Timer_ZK_Drive->Enabled()) << "not armed until the engine was low";
    // Below the lower bound of 2000, which arms the measurement; only then can the next rise above
    // 2000 start the timer.
    d.Drive_On_Sample(1700);
    EXPECT_EQ(d.Panel_Colour(), Drive_Armed_Colour);
    d.Drive_On_Sample(2100);
    EXPECT_EQ(d.Panel_Colour(), Drive_Timing_Colour);
    EXPECT_TRUE(d.Timer_ZK_Drive->Enabled());
    // A tick is a tenth of a second, so 83 of them must read 8.3. They are called directly, which
    // spares the test the real wait.
    for (int i = 0; i < 83; ++i)
        d.Timer_ZK_DriveTimer();
    // Passing the upper bound of 4000 ends the timing.
    d.Drive_On_Sample(4100);
    EXPECT_EQ(d.Panel_Colour(), Drive_Result_Colour);
    EXPECT_EQ(d.Label_Drive_Current_Time->text(), QStringLiteral("8.3"));
    d.Drive_On_Sample(1500);
    EXPECT_EQ(d.Panel_Colour(), Drive_Armed_Colour);
    EXPECT_EQ(d.Time_Colour(), QColor(0xFF, 0, 0)) << "the result stands";
    EXPECT_EQ(d.Label_Drive_Current_Time->text(), QStringLiteral("8.3"));
    // Already above the upper bound at the first answer after arming: 0.0.
    d.Drive_On_Sample(4500);
    EXPECT_EQ(d.Panel_Colour(), Drive_Result_Colour);
    EXPECT_EQ(d.Label_Drive_Current_Time->text(), QStringLiteral("0.0"));
    // Timing cancelled by a low engine: armed again with 0.
    d.Drive_On_Sample(1000);
    d.Drive_On_Sample(3000);
    d.Timer_ZK_DriveTimer();
    d.Drive_On_Sample(1000);
    EXPECT_EQ(d.Drive_Ticks, 0);
    EXPECT_EQ(d.Time_Colour(), QColor(0, 0x80, 0));
    EXPECT_FALSE(d.Timer_ZK_Drive->Enabled());

    // The cancelled run left the window armed, so this starts the timer again. Without that, the
    // check that closing stops it would prove nothing.
    d.Drive_On_Sample(3000);
    d.close();
    EXPECT_FALSE(Drive_Window_Open);
    EXPECT_FALSE(d.Timer_ZK_Drive->Enabled()) << "closing stops the timer";
    d.show();
    EXPECT_TRUE(Drive_Window_Open);
    EXPECT_EQ(d.SpinEdit_Drive_RPM_To->value(), 4000) << "reopening keeps the bounds";
}

// The time is large bold text: every colour it takes stands out from the
// panel's colour of that moment by at least the 3:1 that large text needs.
TEST_F(Drive_Window_Test, The_Time_Reads_Clearly_In_Every_State)
{
    // Relative luminance of a colour, from 0 for black to 1 for white: each channel is first freed
    // of the sRGB curve, then weighted by how bright the eye sees it.
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const auto contrast = [&](const QColor& a, const QColor& b) {
        const double x = luminance(a), y = luminance(b);
        // The lighter colour always goes on top, so the order of the arguments doesn't matter. The
        // 0.05 keeps black from dividing by zero: black on white gives 1.05 / 0.05 = 21.
        return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
    };
    TForm_ZK_Drive& d = Open();
    d.SpinEdit_Drive_RPM_From->setValue(2000);
    d.SpinEdit_Drive_RPM_To->setValue(4000);
    struct Step {
        const char* State;
        int RPM;      // the engine speed given, 0 for a timer tick
    };
    // The steps build on one another and on the bounds 2000 and 4000, so their order matters. The
    // -1 of the first gives neither a sample nor a tick: it looks at the window as opened.
    const Step steps[] = {
        {"opened", -1},      {"armed", 1500},     {"timing", 2500},    {"timing on", 0},
        {"result", 4500},    {"armed, result stands", 1500},           {"timing again", 2500},
        {"cancelled", 1000},
    };
    for (const Step& s : steps) {
        if (s.RPM > 0)
            d.Drive_On_Sample(s.RPM);
        else if (s.RPM == 0)
            d.Timer_ZK_DriveTimer();
        EXPECT_GE(contrast(d.Time_Colour(), d.Panel_Colour()), 3.0)
            << s.State << ": " << d.Time_Colour().name().toStdString() << " on " << d.Panel_Colour().name().toStdString();
    }
}

// Here the speeds come from the fake ECU through the link, and the window's own timer does the
// ticking.
class Drive_On_ECU : public Neutral_ECU_Test {};

TEST_P(Drive_On_ECU, A_Speed_Sequence_From_The_ECU_Goes_Through_The_States)
{
    test_support::Engine_State state;
    state.engine_running = true;
    state.pressure_normal = true;
    state.rpm = 2500;
    const auto engine = test_support::Add_Engine(fake, Cls(), test_support::Identity_Of(GetParam()), {}, state);
    Neutral_Host_Window& w = Start_Connected();
    w.OSC.Button_OSC_Test_Drive->click();
    TForm_ZK_Drive& d = Drive_Window();
    ASSERT_TRUE(Drive_Window_Open);
    // The speed travels as a period and reads back slightly rounded, hence the margin of 30.
    // Seeing 2500 first shows that live answers reach the window before the sequence begins.
    ASSERT_TRUE(Wait_Until([&] { return std::abs(d.Label_Drive_RPM_Current->text().toInt() - 2500) < 30; }, 10000));
    struct Step {
        int rpm;
        QColor panel;
    };
    // The bounds are left as the window opens with them, so the sequence counts on the lower one
    // lying between 1500 and 3000 and the upper one between 3000 and 4500.
    for (const Step s : {Step{1500, Drive_Armed_Colour}, Step{3000, Drive_Timing_Colour},
                         Step{4500, Drive_Result_Colour}, Step{1200, Drive_Armed_Colour}}) {
        engine->Change([&](test_support::Engine_State& e) { e.rpm = s.rpm; });
        // The panel starts in the armed colour: wait for the answer that carries the speed.
        EXPECT_TRUE(Wait_Until(
            [&] {
                return std::abs(d.Label_Drive_RPM_Current->text().toInt() - s.rpm) < 30 && d.Panel_Colour() == s.panel;
            },
            10000))
            << s.rpm;
        // The engine is held at this speed until the real timer has ticked twice; going on to 4500
        // at once could end the run with no time measured.
        if (s.panel == Drive_Timing_Colour) {
            EXPECT_TRUE(Wait_Until([&] { return d.Drive_Ticks >= 2; }, 5000));  // a time to keep
        }
    }
    EXPECT_EQ(d.Time_Colour(), QColor(0xFF, 0, 0)) << "the result stands while armed again";
    d.close();
    const int shown = d.Label_Drive_RPM_Current->text().toInt();
    engine->Change([](test_support::Engine_State& e) { e.rpm = 3300; });
    // Counted after the change to 3300, so the three further answers come once the new speed is
    // set. It is far from the 1200 still shown, so a sample taken by the closed window would be
    // seen.
    const long answers = engine->Answers();
    ASSERT_TRUE(Wait_Until([&] { return engine->Answers() >= answers + 3; }, 10000));
    EXPECT_EQ(d.Label_Drive_RPM_Current->text().toInt(), shown) << "a closed window takes no samples";
}

INSTANTIATE_TEST_SUITE_P(Both, Drive_On_ECU,
                         ::testing::Values(Family{test_support::Class_Chain, "2.20"},
                                           Family{test_support::Class_Script, "2.58"}),
                         [](const auto& info) {
                             return info.param.cls == test_support::Class_Chain ? "Chain" : "Script";
                         });

}  // namespace
