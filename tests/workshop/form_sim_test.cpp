// The simulator window on the workshop's main window: without an ECU its bars
// feed the General page's displays through the live-data decoder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "record/configuration_record.h"
#include "frame/views/digit_display.h"
#include "frame/views/main_digit_displays.h"
#include "frame/settings.h"
#include "workshop/main_window.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/value_codecs.h"
#include "workshop/form_sim.h"
#include "main_window_fixture.h"
#include "platform/vcl_timer.h"
#include "support/qt_wait.h"

namespace {

using test_support::Wait_Until;

// Opens the main window with no ECU and creates the simulator on it. The temperature table and the
// configuration are fixed here, so that the tests can state the digits each bar position must
// give.
class Sim_Window : public Main_Window_Test {
protected:
    void SetUp() override
    {
        Main_Window_Test::SetUp();
        // Code c reads (2c - 400) tenths of a degree: code 450 is 50.0 °C.
        QByteArray table;
        for (int code = 0; code < 1024; ++code) {
            const int v = code * 2 - 400;
            // Two bytes a code, low byte first, in two's complement: code 0 gives -400, stored as
            // 70 FE.
            table.append(static_cast<char>(v & 0xFF)).append(static_cast<char>((v >> 8) & 0xFF));
        }
        Write_File(QStringLiteral("ZelmarGAS.dat"), table);
        TForm_ZelmarGAS& w = Start();
        Sim_Window_Create(&w, [] {});
        Configuration.Pressure_1_Bar = 1000;  // 204.6 codes a bar
        Configuration.Inject_Num = 4;
        Configuration.Liambda_Sensor = false;
        Value_Codecs_Reset();
        ECU_Version = 0;
    }

    void TearDown() override
    {
        // The simulator was created with a pointer to the main window, so it goes first.
        Sim_Window_Destroy();
        Main_Window_Test::TearDown();  // the link state too
    }

    // Value is the digits without their point; the display's own cell and decimal counts lay them
    // out, as they do for the text it is compared with.
    static QString Shown(const ZelmarGAS_Class& display, const char* value)
    {
        return Digit_Format(QLatin1String(value), display.Cells, display.Decimals);
    }
};

TEST_F(Sim_Window, Every_Control_Is_There_Once_Under_Its_Name)
{
    for (const Control_Name& entry : Form_Sim_Names()) {
        const auto found = Form_Sim->findChildren<QWidget*>(QLatin1String(entry.Name));
        // Exactly one match catches a missing control as well as a name used twice. The class name
        // is compared exactly, so a subclass with its own Q_OBJECT would not pass for its base.
        ASSERT_EQ(found.size(), 1) << entry.Name;
        EXPECT_STREQ(found.front()->metaObject()->className(), entry.Kind) << entry.Name;
    }
    EXPECT_EQ(Form_Sim->windowTitle(), QStringLiteral("Sim"));
    EXPECT_TRUE(Form_Sim->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(Sim_Window, Its_Bars_Feed_The_General_Page)
{
    window->STG.CheckBox_Sim->setChecked(true);
    ASSERT_TRUE(Form_Sim->isVisible());
    // No bar has been moved yet: checking the box alone must already send a frame to the displays.
    EXPECT_EQ(Form_Sim->Edit_Sim_RPM->text(), QStringLiteral("3000"));
    EXPECT_EQ(Digit_GEN_RPM.Last_Drawn, Shown(Digit_GEN_RPM, "3000"));
    EXPECT_TRUE(window->Frame.Button_WorkMode->isEnabled());

    struct Case {
        QSlider* Bar;
        int Position;
        const ZelmarGAS_Class* Display;
        const char* Value;  // as the display's digits
        QLineEdit* Edit;
        const char* Edit_Text;
    };
    const TForm_Sim& s = *Form_Sim;
    // Temperatures follow the table from SetUp: 450 * 2 - 400 = 500, shown as 50.0. Pressures use
    // 204.6 codes a bar: 205 gives 1.00 and 409 gives 2.00. The differential is vapour less
    // collector, 204 codes or about 1.00, so the collector's row must come before the last two.
    const Case cases[] = {
        {s.TrackBar_Sim_RPM, 15000, &Digit_GEN_RPM, "2000", s.Edit_Sim_RPM, "2000"},
        {s.TrackBar_Sim_T_Vap, 450, &Digit_GEN_TempVap, "500", s.Edit_Sim_T_Vap, "50"},
        {s.TrackBar_Sim_T_Gas, 350, &Digit_GEN_TempGas, "300", s.Edit_Sim_T_Gas, "30"},
        {s.TrackBar_Sim_T_Inside, 300, &Digit_GEN_TempInside, "200", s.Edit_Sim_T_Inside, "20"},
        {s.TrackBar_Sim_power, 600, &Digit_GEN_Power, "1200", s.Edit_Sim_power, "12"},
        {s.TrackBar_Sim_PressCollect, 205, &Digit_GEN_PressureCollector, "100", s.Edit_Sim_PressCollect, "1"},
        {s.TrackBar_Sim_PressVap, 409, &Digit_GEN_PressureVap, "200", s.Edit_Sim_PressVap, "2"},
        {s.TrackBar_Sim_PressVap, 409, &Digit_GEN_PressureDifferential, "100", s.Edit_Sim_PressDiff, "1"},
    };
    for (const Case& c : cases) {
        // Bars keep their positions from row to row. The last row sets the vapour bar to the value
        // it already has, which emits no change, so it checks what the row before left on the
        // differential display.
        c.Bar->setValue(c.Position);
        EXPECT_EQ(c.Display->Last_Drawn, Shown(*c.Display, c.Value)) << c.Bar->objectName().toStdString();
        EXPECT_EQ(c.Edit->text(), QLatin1String(c.Edit_Text)) << c.Edit->objectName().toStdString();
    }

    // A page shown without an ECU is filled from the simulated frame.
    window->Show_Page(2);
    window->Show_Page(0);
    // The RPM bar still stands at 15000 from the first case.
    EXPECT_EQ(Digit_GEN_RPM.Last_Drawn, Shown(Digit_GEN_RPM, "2000"));
}

TEST_F(Sim_Window, The_Petrol_Bar_Moves_Every_Cylinder_In_One_Frame)
{
    Settings->GEN_Averaging = true;
    // A window of 100 leaves the sample count room to grow, so each decoded frame can be told by
    // it.
    Settings->GEN_Averaging_Num = 100;
    window->STG.CheckBox_Sim->setChecked(true);
    // Read after the box is checked, because showing the simulator already decodes a frame.
    const int samples = Petrol_Samples[0].Count;
    Form_Sim->TrackBar_Sim_Petrol->setValue(5000);
    for (int c = 1; c <= 6; ++c) {
        EXPECT_EQ(Form_Sim->Fors_Bar(c)->value(), 5000) << c;
        EXPECT_EQ(Form_Sim->Fors_Edit(c)->text(), QStringLiteral("5")) << c;
    }
    // All six bars move, but the configuration has four injectors, so only four times are checked.
    // The bars count from 1 and this array from 0.
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(Petrol_Time[static_cast<std::size_t>(c)], 5000) << c + 1;
    // Seven decodings would have put seven samples into the averages.
    EXPECT_EQ(Petrol_Samples[0].Count, samples + 1);
    EXPECT_EQ(Form_Sim->Edit_Sim_Petrol->text(), QStringLiteral("5"));
}

TEST_F(Sim_Window, The_Sweep_Runs_While_Auto_Is_Checked_And_Ends_With_The_Window)
{
    window->STG.CheckBox_Sim->setChecked(true);
    Form_Sim->Edit_Sim_Speed->setText(QStringLiteral("ten"));
    Form_Sim->CheckBox_Sim_Auto->setChecked(true);
    EXPECT_FALSE(Form_Sim->Timer_Sim_Auto_Fors->Enabled());  // no number: the sweep stays off
    // Setting a checked box to checked emits nothing, so it is cleared before the next try.
    Form_Sim->CheckBox_Sim_Auto->setChecked(false);

    Form_Sim->Edit_Sim_Speed->setText(QStringLiteral("10"));
    Form_Sim->CheckBox_Sim_Auto->setChecked(true);
    ASSERT_TRUE(Form_Sim->Timer_Sim_Auto_Fors->Enabled());
    ASSERT_TRUE(Wait_Until([] { return Form_Sim->TrackBar_Sim_Petrol->value() >= 300; }, 5000));
    // No events run between the two reads, so the sweep cannot step in between and the values must
    // match exactly.
    EXPECT_EQ(Form_Sim->TrackBar_Sim_Fors1->value(), Form_Sim->TrackBar_Sim_Petrol->value());

    // A connected ECU takes over: the simulator closes and its box is locked.
    Link_Host_Get().Show_Connection(true);
    // The connection is only announced to the link host; no ECU answers in this test.
    EXPECT_FALSE(Form_Sim->isVisible());
    EXPECT_FALSE(window->STG.CheckBox_Sim->isChecked());
    EXPECT_FALSE(window->STG.CheckBox_Sim->isEnabled());
    EXPECT_FALSE(Form_Sim->Timer_Sim_Auto_Fors->Enabled());
    // Events are pumped after this reading, so a timer still ticking would move the bar and be
    // noticed.
    const int stopped_at = Form_Sim->TrackBar_Sim_Petrol->value();
    test_support::Pump_Events(100);
    EXPECT_EQ(Form_Sim->TrackBar_Sim_Petrol->value(), stopped_at);
}

TEST_F(Sim_Window, Its_Keys_Leave_A_Maximised_Main_Window_As_It_Is_Except_F)
{
    TForm_ZelmarGAS& w = *window;
    w.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(Wait_Until([&] { return w.isMaximized(); }, 2000));
    w.STG.CheckBox_Sim->setChecked(true);
    ASSERT_TRUE(Form_Sim->isVisible());
    // Taken once the simulator is open, so that only changes caused by the keys count.
    const QRect maximised = w.geometry();
    const int page = w.PageControl_ZelmarGAS->currentIndex();

    for (const Qt::Key key : {Qt::Key_F1, Qt::Key_F5, Qt::Key_Escape, Qt::Key_Q}) {
        QTest::keyClick(Form_Sim, key);
        test_support::Pump_Events(20);
        EXPECT_TRUE(w.isMaximized()) << key;
        EXPECT_EQ(w.geometry(), maximised) << key;
        EXPECT_EQ(w.PageControl_ZelmarGAS->currentIndex(), page) << key;
    }

    // F toggles the main window, as it does there.
    QTest::keyClick(Form_Sim, Qt::Key_F);
    EXPECT_TRUE(Wait_Until([&] { return !w.isMaximized(); }, 2000));
    QTest::keyClick(Form_Sim, Qt::Key_F);
    EXPECT_TRUE(Wait_Until([&] { return w.isMaximized(); }, 2000));

    // Minimised, any key brings it back as it was: maximised.
    w.setWindowState(w.windowState() | Qt::WindowMinimized);
    // The minimised flag was added to the window state, not put in place of it, so the maximised
    // flag is still there to return to.
    ASSERT_TRUE(w.isMinimized());
    QTest::keyClick(Form_Sim, Qt::Key_F1);
    EXPECT_FALSE(w.isMinimized());
    EXPECT_TRUE(w.isMaximized());
}

TEST_F(Sim_Window, Opens_Below_A_Normal_Main_Window_And_On_The_Screen)
{
    TForm_ZelmarGAS& w = *window;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    w.showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Right below the main window at its left edge, as far as the screen allows.
    for (const int main_top : {area.top(), area.bottom() - w.frameGeometry().height() - 10}) {
        SCOPED_TRACE(main_top);
        // The second position leaves 11 pixels of the screen below the main window, so the
        // simulator has to be pushed up over it.
        w.move(area.left() + 5, main_top);
        w.STG.CheckBox_Sim->setChecked(true);
        const QRect sim = Form_Sim->frameGeometry();
        EXPECT_TRUE(area.contains(sim)) << sim.top() << " " << sim.height();
        EXPECT_EQ(sim.left(), w.frameGeometry().left());
        // QRect::bottom() is the last row inside, hence the + 1 for the first row below. On a
        // screen area ending at row 1079, a simulator 300 high starts at 780 at the lowest.
        EXPECT_EQ(sim.top(), std::min(w.frameGeometry().bottom() + 1, area.bottom() + 1 - sim.height()));
        // Closed so that the next pass opens it again and its place is worked out for the new
        // position.
        w.STG.CheckBox_Sim->setChecked(false);
    }
}

}  // namespace
