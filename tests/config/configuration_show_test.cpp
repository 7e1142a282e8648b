// The Configuration page, started on a plain window, shows the record:
// marks what differs from its defaults, limits the influences by their
// supports, lights the level LEDs and follows a new cylinder count.
#include "support/neutral_host_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <functional>

#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "config/configuration_view.h"
#include "record/type_tables.h"
#include "config/views/configuration_show.h"
#include "frame/frame_state.h"
#include "frame/key_file.h"
#include "frame/settings.h"
#include "frame/views/image_control.h"
#include "frame/views/pages/cfg_page.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "platform/views/vcl_controls.h"
#include "platform/vcl_timer.h"
#include "support/fake_engine.h"

namespace {

const QColor Mark(255, 176, 176);

// Line edits paint their background from the Base role and other widgets, such as check boxes and
// radio buttons, from Window. Asking for the wrong role would read a colour the marking does not
// set, so a marked control would pass as unmarked.
bool Marked(const QWidget* control)
{
    const QPalette::ColorRole role = qobject_cast<const QLineEdit*>(control) ? QPalette::Base : QPalette::Window;
    return control->palette().color(role) == Mark;
}

class Configuration_Show_Test : public test_support::Neutral_Window_Test {
protected:
    // These three are globals that outlive the window. They go back to 0 before the base class
    // tears down, so that a firmware version, work mode or level set in one test does not decide
    // the ranges or LEDs of the next.
    void TearDown() override
    {
        ECU_Version = 0;
        Work_Mode = 0;
        Level_Current = 0;
        Neutral_Window_Test::TearDown();
    }

    Cfg_View& Page() { return window->CFG; }
};

TEST_F(Configuration_Show_Test, DefaultsShowUnmarkedOnTheStartedPage)
{
    Start();
    // The search starts from the top-level window of one edit and goes down through every nested
    // child, so controls on inner panels are found without being listed here.
    const QList<QWidget*> controls = Page().Edit_CFG_PG_RPM->window()->findChildren<QWidget*>();
    int looked_at = 0;
    for (const QWidget* control : controls) {
        const QString name = control->objectName();
        if (!name.startsWith(QLatin1String("Edit_CFG_")) && !name.startsWith(QLatin1String("CheckBox_CFG_"))
            && !name.startsWith(QLatin1String("RadioButton_CFG_")))
            continue;
        ++looked_at;
        EXPECT_FALSE(Marked(control)) << control->objectName().toStdString();
    }
    // The loop picks controls by the prefix of their object names. If those names changed it would
    // skip everything and pass without checking anything, so the count has to prove that a real
    // number of controls was seen.
    EXPECT_GT(looked_at, 100);
    EXPECT_TRUE(Controls_Ready);
    EXPECT_EQ(Page().Edit_CFG_PG_RPM->text(), QStringLiteral("1000"));
}

// One row of the marking table: a change away from the default, and the
// control it must mark; then the default back, which clears the mark.
struct Mark_Case {
    const char* What;
    // A plain function pointer is enough here because the CONTROL lambdas capture nothing. Away
    // and Back capture the record and the step helper by reference, so they need std::function.
    QWidget* (*Control)(const Cfg_View&);
    std::function<void(Cfg_View&)> Away;
    std::function<void(Cfg_View&)> Back;
};

// Turns a member name of the page into a captureless lambda that returns that member as a
// QWidget*, so that edits, check boxes and radio buttons fit in one column of the table.
#define CONTROL(name) [](const Cfg_View& v) -> QWidget* { return v.name; }

// The rows run in order on one page and one record. Each Back must therefore undo its own Away, or
// the following rows would start from a changed record and their marks would no longer tell which
// value caused them.
TEST_F(Configuration_Show_Test, AValueAwayFromItsDefaultIsMarkedAndBackIsNot)
{
    Start();
    Configuration_Class& c = Configuration;
    // The base setters as the page's up-down handlers call them.
    const auto step = [](Up_Down* u, int position, void (*setter)()) {
        // The setter takes no argument and works from the control, so the position has to be in
        // place before it is called.
        u->Set_Position(position);
        setter();
    };
    const Mark_Case cases[] = {
        {"PG_RPM", CONTROL(Edit_CFG_PG_RPM), [&](Cfg_View&) { c.PG_RPM = 1100; },
         [&](Cfg_View&) { c.PG_RPM = 1000; }},
        {"GP_Pressure by its setter", CONTROL(Edit_CFG_GP_Pressure),
         [&](Cfg_View& v) { step(v.UpDown_CFG_GP_Pressure, 6, CFG_GP_Pressure_Changed); },
         [&](Cfg_View& v) { step(v.UpDown_CFG_GP_Pressure, 5, CFG_GP_Pressure_Changed); }},
        {"Inf_Coll_Press by its setter", CONTROL(Edit_CFG_Influence_CollectorPressure),
         [&](Cfg_View& v) {
             step(v.UpDown_CFG_Influence_CollectorPressure, 15, CFG_Influence_CollectorPressure_Changed);
         },
         [&](Cfg_View& v) {
             step(v.UpDown_CFG_Influence_CollectorPressure, 20, CFG_Influence_CollectorPressure_Changed);
         }},
        {"Check_Sensors marks both radios", CONTROL(RadioButton_CFG_Check_Sensors2),
         [&](Cfg_View&) { c.Check_Sensors = false; }, [&](Cfg_View&) { c.Check_Sensors = true; }},
        {"GP_Buzzer", CONTROL(CheckBox_CFG_GP_Buzzer), [&](Cfg_View&) { c.GP_Buzzer = false; },
         [&](Cfg_View&) { c.GP_Buzzer = true; }},
        {"RPM breakpoint on both its edits", CONTROL(Edit_CFG_RPM_CollPress_2L),
         [&](Cfg_View&) { c.RPM_CollPress_1 = 900; }, [&](Cfg_View&) { c.RPM_CollPress_1 = 800; }},
        // CNG: the manifold rows' default is 0, so 20 is marked.
        {"Infl_CollPress_B0 with CNG", CONTROL(Edit_CFG_Infl_CollPress_B0),
         [&](Cfg_View&) { c.LPG_on = false; }, [&](Cfg_View&) { c.LPG_on = true; }},
        {"Infl_TempGas_S with CNG", CONTROL(Edit_CFG_Infl_TempGas_S),
         [&](Cfg_View&) { c.LPG_on = false; }, [&](Cfg_View&) { c.LPG_on = true; }},
        // The second lambda influence against the record's own default.
        {"Infl_Lambda", CONTROL(Edit_CFG_Infl_Lambda), [&](Cfg_View&) { c.Infl_Lambda = 50; },
         [&](Cfg_View&) { c.Infl_Lambda = 0; }},
        {"Infl_Lambda on CNG firmware", CONTROL(Edit_CFG_Infl_Lambda),
         [&](Cfg_View&) { CNG_On = true; }, [&](Cfg_View&) { CNG_On = false; }},
        {"Petrol_Filter_Factor while the filter is on", CONTROL(Edit_CFG_Petrol_Filter_Factor),
         [&](Cfg_View& v) {
             // The loop enables the control named by the row, which here is the edit. The check
             // box is a second control that this row depends on, so it is enabled and ticked here;
             // 60 is then compared with the default of 50.
             Enable_Control(v.CheckBox_CFG_Petrol_Filter_ON, true);
             v.CheckBox_CFG_Petrol_Filter_ON->setChecked(true);
             c.Petrol_Filter_Factor = 60;
         },
         [&](Cfg_View&) { c.Petrol_Filter_Factor = 50; }},
    };
    for (const Mark_Case& m : cases) {
        SCOPED_TRACE(m.What);
        Cfg_View& v = Page();
        QWidget* control = m.Control(v);
        // A disabled control is not marked whatever its value, so the row's control is enabled
        // first and the result depends on the value alone.
        Enable_Control(control, true);
        m.Away(v);
        // Most rows write straight into the record, which repaints nothing. The marking pass has
        // to be run by hand after Away and again after Back.
        Configuration_Mark_Changed();
        EXPECT_TRUE(Marked(control));
        m.Back(v);
        Configuration_Mark_Changed();
        EXPECT_FALSE(Marked(control));
    }
}

// Each block makes a value differ from its default and then takes away one condition for comparing
// it. Where the mark is first seen to appear, its later absence can be put down to that condition
// and not to the value.
TEST_F(Configuration_Show_Test, ConditionsThatStopTheComparison)
{
    Start();
    Cfg_View& v = Page();
    Configuration_Class& c = Configuration;

    // A feature the firmware lacks (its label disabled) is not compared.
    Enable_Control(v.Label_CFG_GP_Pressure_High, true);
    Enable_Control(v.Edit_CFG_GP_Pressure_High, true);
    c.GP_Pressure_High = 40;
    Configuration_Mark_Changed();
    EXPECT_TRUE(Marked(v.Edit_CFG_GP_Pressure_High));
    // Just the label changes: the edit stays enabled and the value stays 40, so the mark that
    // disappears shows that the label decides whether the value is compared.
    Enable_Control(v.Label_CFG_GP_Pressure_High, false);
    Configuration_Mark_Changed();
    EXPECT_FALSE(Marked(v.Edit_CFG_GP_Pressure_High));

    // The filter factor counts only while the filter is on.
    Enable_Control(v.CheckBox_CFG_Petrol_Filter_ON, true);
    Enable_Control(v.Edit_CFG_Petrol_Filter_Factor, true);
    // The edit is enabled and 60 differs from the default 50, the same state that is marked in the
    // table above with the box ticked. The unticked box is the one difference.
    v.CheckBox_CFG_Petrol_Filter_ON->setChecked(false);
    c.Petrol_Filter_Factor = 60;
    Configuration_Mark_Changed();
    EXPECT_FALSE(Marked(v.Edit_CFG_Petrol_Filter_Factor));

    // A disabled control is never marked.
    c.PG_RPM = 1100;
    Enable_Control(v.Edit_CFG_PG_RPM, false);
    Configuration_Mark_Changed();
    EXPECT_FALSE(Marked(v.Edit_CFG_PG_RPM));
    Enable_Control(v.Edit_CFG_PG_RPM, true);

    // The injector timing keeps its colour while its label is disabled.
    Enable_Control(v.Label_CFG_Inject_PWM, true);
    Enable_Control(v.Edit_CFG_Inject_Start, true);
    c.Inject_Start = 4000;
    Configuration_Mark_Changed();
    EXPECT_TRUE(Marked(v.Edit_CFG_Inject_Start));
    Enable_Control(v.Label_CFG_Inject_PWM, false);
    // Unlike the high pressure above, where a disabled label clears the mark, these edits are
    // passed over: a new value and another pass leave the colour as the earlier pass painted it.
    c.Inject_Start = 5000;
    Configuration_Mark_Changed();
    EXPECT_TRUE(Marked(v.Edit_CFG_Inject_Start));
}

TEST_F(Configuration_Show_Test, LoweringTheManifoldSupportLowersBothInfluencesInFives)
{
    Start();
    Cfg_View& v = Page();
    Configuration_Class& c = Configuration;
    // From 202 on the manifold influence is signed, so at 220 the value of -95 below is within
    // what the firmware accepts.
    ECU_Version = 220;
    c.Inf_Coll_Press_Big = 95;
    c.Inf_Coll_Press = -95;
    Configuration_Show();
    // Read after the show and not taken as 95 and -95, because the show already limits both
    // influences by the support that was set before. The comparison below is then about the new
    // support alone.
    const int big_before = c.Inf_Coll_Press_Big;
    const int small_before = c.Inf_Coll_Press;

    v.UpDown_CFG_Support_CollectorPressure->Set_Position(1);
    CFG_Support_CollectorPressure_Changed();
    EXPECT_EQ(c.Sup_Coll_Press, 1);
    EXPECT_LT(c.Inf_Coll_Press_Big, big_before);
    EXPECT_GT(c.Inf_Coll_Press, small_before);
    EXPECT_LE(c.Inf_Coll_Press, 0);  // toward zero, never past it
    // Both values started on multiples of five, so steps of five keep the difference divisible by
    // five even if the value ends at 0. A start off that grid, such as 3 ending at 0, would leave
    // a remainder.
    EXPECT_EQ((big_before - c.Inf_Coll_Press_Big) % 5, 0);
    EXPECT_EQ((c.Inf_Coll_Press - small_before) % 5, 0);
    // Re-shown, and the ranges follow the support.
    EXPECT_EQ(v.UpDown_CFG_Influence_CollectorPressure_Big->Position(), c.Inf_Coll_Press_Big);
    EXPECT_EQ(v.UpDown_CFG_Influence_CollectorPressure->Position(), c.Inf_Coll_Press);
    EXPECT_EQ(v.UpDown_CFG_Influence_CollectorPressure->Min(), -v.UpDown_CFG_Influence_CollectorPressure->Max());
    // The record holds hundredths: 20 is shown as 0.2, since the 'g' format drops trailing zeros,
    // and with the decimal sign of the locale.
    EXPECT_EQ(v.Edit_CFG_Influence_CollectorPressure_Big->text(),
              QLocale().toString(c.Inf_Coll_Press_Big / 100.0, 'g', 15));
}

TEST_F(Configuration_Show_Test, ManifoldInfluenceIsSignedFromFirmware202)
{
    Start();
    Cfg_View& v = Page();
    Configuration.Sup_Coll_Press = 25;
    ECU_Version = 201;
    // Called directly, without a full show, so the range seen below comes from this function and
    // from the version set just before. The same support is used on both sides of the 201/202
    // border.
    CFG_Limit_Influence_CollectorPressure();
    EXPECT_EQ(v.UpDown_CFG_Influence_CollectorPressure->Min(), 0);
    EXPECT_GT(v.UpDown_CFG_Influence_CollectorPressure->Max(), 0);
    ECU_Version = 202;
    CFG_Limit_Influence_CollectorPressure();
    const int max = v.UpDown_CFG_Influence_CollectorPressure->Max();
    EXPECT_GT(max, 0);
    // The signed range is capped at 95. The unsigned one above has no such check because it may go
    // higher: the rules give 0 to 155 for a code of 200, but -95 to 95 when signed.
    EXPECT_LE(max, 95);
    EXPECT_EQ(v.UpDown_CFG_Influence_CollectorPressure->Min(), -max);
}

// The limits divide by the support, and with 0 no lower influence would ever fit, so a loop that
// kept stepping down could not end by fitting. The three functions are called directly with
// influences that are not 0, so any change would show.
TEST_F(Configuration_Show_Test, SupportsOfZeroNeitherLoopNorChangeTheInfluence)
{
    Start();
    Cfg_View& v = Page();
    Configuration_Class& c = Configuration;
    c.Sup_Coll_Press = 0;
    c.Sup_Diff_Press = 0;
    c.Sup_Temp_Gas = 0;
    c.Inf_Coll_Press_Big = 20;
    c.Inf_Diff_Press = 30;
    c.Inf_Temp_Gas = 10;
    CFG_Limit_Influence_CollectorPressure_Big();
    CFG_Limit_Influence_DifferentPressure();
    CFG_Limit_Influence_TempGas();
    EXPECT_EQ(c.Inf_Coll_Press_Big, 20);
    EXPECT_EQ(c.Inf_Diff_Press, 30);
    EXPECT_EQ(c.Inf_Temp_Gas, 10);
    // The maximum drops to 0 while the record keeps 20. Narrowing the range of the up-down must
    // therefore not write the clamped position back into the record.
    EXPECT_EQ(v.UpDown_CFG_Influence_CollectorPressure_Big->Max(), 0);
    EXPECT_EQ(v.UpDown_CFG_Influence_TempGas->Max(), 0);
}

TEST_F(Configuration_Show_Test, ShowLimitsTheGasTemperatureInfluenceAndScalesTheLambdaSupport)
{
    Start();
    Cfg_View& v = Page();
    Configuration_Class& c = Configuration;
    c.Sup_Temp_Gas = 10;
    c.Inf_Temp_Gas = 100;
    c.Liambda_Type = Liambda_Type_List.value(3);  // "0,8 - 1,6 V", scale 3
    c.Sup_Lambda = 150;
    Configuration_Show();
    // With a support of 10, 62 is the largest influence that fits: 62 x 4096 / 1000 = 254.0, while
    // 63 gives 258.0 and exceeds 255. The value comes down from 100 in steps and lands on 60, so
    // it ends a little below the maximum checked next.
    EXPECT_EQ(c.Inf_Temp_Gas, 60);
    EXPECT_EQ(v.UpDown_CFG_Influence_TempGas->Max(), 62);
    EXPECT_EQ(v.Edit_CFG_Influence_TempGas->text(), QLocale().toString(0.6, 'g', 15));
    EXPECT_EQ(v.Edit_CFG_Support_Lambda->text(), QLocale().toString(0.9, 'g', 15));  // 150 / 300 + 0.4

    // A type without a scale shows plain volts.
    c.Liambda_Type = QStringLiteral("no such type");
    c.Sup_Lambda = 250;
    Configuration_Show();
    // The test sets the type name but not the scale: the show looks it up and stores 0 for an
    // unknown name. Volts are then the hundredths alone, 250 / 100 = 2.5, without the 0.4 offset
    // of the scaled type.
    EXPECT_EQ(c.Liambda_Scale, 0);
    EXPECT_EQ(v.Edit_CFG_Support_Lambda->text(), QLocale().toString(2.5, 'g', 15));
}

TEST_F(Configuration_Show_Test, ShowLeavesTheControlsReadyWhateverWayItEnds)
{
    Start();
    // Set to false before each call, so that the true seen afterwards can come from nothing but
    // the show itself.
    Controls_Ready = false;
    Configuration_Show();
    EXPECT_TRUE(Controls_Ready);

    Cfg_View* page = View_CFG;
    View_CFG = nullptr;  // no page: the show returns early
    Controls_Ready = false;
    Configuration_Show();
    EXPECT_TRUE(Controls_Ready);
    // The window still owns the page, so the pointer is put back before teardown. The check above
    // is an EXPECT, which goes on after a failure; an ASSERT would return and leave the pointer
    // null.
    View_CFG = page;
}

TEST_F(Configuration_Show_Test, CarDataShowsNoDefaultNumberAndRestoresLineBreaks)
{
    Start();
    Cfg_View& v = Page();
    Settings->CFG_File_Name = No_CFG_File_Name;
    // Two forms of line break are stored here: 0x1D followed by 0x1A, and 0x1A alone. Each must
    // come out as a single newline, so the pair may not give an empty line between first and
    // second.
    Configuration.Car_Comments = QStringLiteral("first") + QChar(0x1D) + QChar(0x1A) + QStringLiteral("second")
                                 + QChar(0x1A) + QStringLiteral("third");
    Configuration.User_Name = QStringLiteral("Owner");
    CFG_View_Show_Car_Data();
    EXPECT_EQ(v.Edit_Car_Num->text(), QString());
    EXPECT_EQ(v.Memo_Car_Comments->toPlainText(), QStringLiteral("first\nsecond\nthird"));
    EXPECT_EQ(v.Edit_User_Name->text(), QStringLiteral("Owner"));

    // A real file name sits between the two cases without a number. The extension is cut off for
    // display, and the empty text expected at the end cannot be a leftover of the first check.
    Settings->CFG_File_Name = QStringLiteral("AB123.cfg");
    CFG_View_Show_Car_Data();
    EXPECT_EQ(v.Edit_Car_Num->text(), QStringLiteral("AB123"));
    Settings->CFG_File_Name.clear();
    CFG_View_Show_Car_Data();
    EXPECT_EQ(v.Edit_Car_Num->text(), QString());
}

// A point on the LED's ring (the pen draws it around a quarter of its side).
QColor Ring_Colour(Image_Control* led)
{
    // The width serves for both coordinates, so the picture is taken to be square. For a side of
    // 24 the pixel read is (6, 12), the left edge of the ring at half height.
    const int s = led->width();
    return led->Picture().pixelColor(s / 4, s / 2);
}

TEST_F(Configuration_Show_Test, LevelLedsFollowTheLiveLevelInGasMode)
{
    Start();
    Cfg_View& v = Page();
    QSlider* bars[] = {v.TrackBar_CFG_Level1, v.TrackBar_CFG_Level2, v.TrackBar_CFG_Level3, v.TrackBar_CFG_Level4,
                       v.TrackBar_CFG_Level5};
    const int thresholds[] = {806, 512, 306, 213, 47};
    for (int k = 0; k < 5; ++k) {
        // QSlider clamps a value to its current range, so the maximum is raised first; set the
        // other way round, 806 could be cut to a smaller maximum and move the threshold.
        bars[k]->setMaximum(1023);
        bars[k]->setValue(thresholds[k]);
    }
    v.CheckBox_CFG_Level_Invert->setChecked(false);
    Work_Mode = 4;

    Level_Current = 40;
    Level_Leds_Show();
    // Index 0 is red, 1 to 5 are the greens and 6 is yellow. Each LED is checked twice, by its
    // state and by a pixel of its picture, so a state that is not drawn is noticed too.
    EXPECT_TRUE(Level_Led_Lit(0));
    EXPECT_EQ(Ring_Colour(v.Image_CFG_Red), QColor(255, 0, 0));
    EXPECT_FALSE(Level_Led_Lit(5));
    EXPECT_EQ(Ring_Colour(v.Image_CFG_Green5), QColor(192, 192, 192));

    // A level equal to the lowest threshold counts as reached: 47 puts red out and lights green 5,
    // where 40 did the opposite.
    Level_Current = 47;
    Level_Leds_Show();
    EXPECT_FALSE(Level_Led_Lit(0));
    EXPECT_EQ(Ring_Colour(v.Image_CFG_Red), QColor(192, 192, 192));
    EXPECT_TRUE(Level_Led_Lit(5));
    EXPECT_EQ(Ring_Colour(v.Image_CFG_Green5), QColor(0, 255, 0));

    v.CheckBox_CFG_Level_Invert->setChecked(true);
    // Inverted, a high level means empty: 900 is above the top threshold of 806, so red is lit and
    // the five greens are out.
    Level_Current = 900;
    Level_Leds_Show();
    EXPECT_TRUE(Level_Led_Lit(0));
    for (int k = 1; k <= 5; ++k)
        EXPECT_FALSE(Level_Led_Lit(k)) << k;

    // Outside gas mode the LEDs belong to the work-mode display.
    Work_Mode = 1;
    // Inversion is still on, so in gas mode 40 would light all five greens and put red out. Red
    // still lit and green 1 still out show that the call left the LEDs as they were.
    Level_Current = 40;
    Level_Leds_Show();
    EXPECT_TRUE(Level_Led_Lit(0));
    EXPECT_FALSE(Level_Led_Lit(1));
}

// The software level sensor at work (gas, level mode 8): while the page is
// shown each answer lights its LEDs by the count against the reference, with
// t = reference / 6: green 5 below t, green 4 below 2t ... green 1 below 5t,
// red from 5t on, yellow out. The count is the counter's bits above 21.
TEST_F(Configuration_Show_Test, SoftwareLevelLedsTellTheCountAgainstTheReference)
{
    test_support::Neutral_Host_Window& w = Start();
    Cfg_View& v = Page();
    w.Frame_Host.shown = test_support::Shown_View::Configuration;  // the page in front
    Configuration.Level_Type = Level_Type_Software;
    Configuration.Level_Etalon = 605;  // t = 100
    // Track bars that would light other LEDs if they were asked.
    for (QSlider* bar : {v.TrackBar_CFG_Level1, v.TrackBar_CFG_Level2, v.TrackBar_CFG_Level3,
                         v.TrackBar_CFG_Level4, v.TrackBar_CFG_Level5})
        bar->setValue(0);
    Image_Control* const greens[] = {v.Image_CFG_Green1, v.Image_CFG_Green2, v.Image_CFG_Green3,
                                     v.Image_CFG_Green4, v.Image_CFG_Green5};
    const QColor lit_green(0, 255, 0);
    const QColor out(192, 192, 192);
    struct Case {
        std::uint32_t count;
        int greens_lit;  // greens 1 .. n lit, the others out
        bool red;
    };
    // The counts sit on both sides of the thresholds, such as 99 and 100 or 499 and 500. For 250,
    // which is below 3t, 4t and 5t but not below 2t, greens 3, 2 and 1 are lit. 2047 is the
    // largest count that the 11 bits above bit 21 can hold.
    const Case cases[] = {{0, 5, false},   {99, 5, false}, {100, 4, false}, {250, 3, false},
                          {399, 2, false}, {499, 1, false}, {500, 0, true}, {2047, 0, true}};
    // Both places of the counter in the answer: below 4.00 and from 4.00.
    for (const int version : {258, 452}) {
        test_support::Fake_Engine engine(test_support::Class_Script, version, 92);
        // The receiver is handed no firmware version, so the global has to name the same one that
        // the fake engine builds its answer for, or the counter would be looked for in the wrong
        // place.
        ECU_Version = version;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "version " << version << ", count " << c.count);
            test_support::Engine_State state;
            state.mode = test_support::Engine_Mode::Gas;
            state.engine_running = true;
            state.pressure_normal = true;
            state.level_mode = 8;
            state.level_count = c.count << 21 | 0x12345u;  // bits below the count do not count
            engine.Set(state);
            test_support::Bytes frame = engine.Answer();
            // Nothing here calls Level_Leds_Show: taking in the answer must refresh the LEDs by
            // itself.
            Receiv_Work_Data(frame.data(), static_cast<int>(frame.size()), 92);
            // The mode comes from the answer and not from the test. Outside gas mode the LEDs
            // follow other rules, so the colour checks below would mean nothing and the test stops
            // here.
            ASSERT_EQ(Work_Mode, 4);
            EXPECT_EQ(Ring_Colour(v.Image_CFG_Yellow), out);
            EXPECT_EQ(Ring_Colour(v.Image_CFG_Red), c.red ? QColor(255, 0, 0) : out);
            for (int k = 1; k <= 5; ++k)
                EXPECT_EQ(Ring_Colour(greens[k - 1]), k <= c.greens_lit ? lit_green : out) << "green " << k;
        }
    }
}

TEST_F(Configuration_Show_Test, AutomaticModeBlinksGreenFiveBesideTheYellowLed)
{
    test_support::Neutral_Host_Window& w = Start();
    Cfg_View& v = Page();
    std::vector<bool> green5;
    for (int tick = 0; tick < 3; ++tick) {
        // The timer's handler is called directly, so the blinking is stepped without waiting for
        // real time.
        w.Timer_Led_Automat->OnTimer();
        green5.push_back(Level_Led_Lit(5));
        EXPECT_TRUE(Level_Led_Lit(6));
        for (int k = 0; k <= 4; ++k)
            EXPECT_FALSE(Level_Led_Lit(k)) << k;
    }
    // Ticks are compared with each other and not with a fixed state, so it does not matter whether
    // green 5 starts lit or out; it has to change on every tick.
    EXPECT_NE(green5[0], green5[1]);
    EXPECT_EQ(green5[0], green5[2]);
    EXPECT_EQ(Ring_Colour(v.Image_CFG_Yellow), QColor(255, 255, 0));
}

TEST_F(Configuration_Show_Test, SensorsOffDisableWhatNeedsThem)
{
    Start();
    Cfg_View& v = Page();
    Sensor_Controls_Enable(false);
    for (const QWidget* control : std::initializer_list<const QWidget*>{
             v.Edit_CFG_PG_Temper, v.Edit_CFG_Influence_CollectorPressure, v.Edit_CFG_Infl_CollPress_B2,
             v.Edit_CFG_Supp_TempGas, v.Edit_CFG_GP_TempVap, v.CheckBox_CFG_Inject_Auto, v.Edit_CFG_Inject_Auto})
        EXPECT_FALSE(Own_Enabled(control)) << control->objectName().toStdString();

    // Back on: the preheating time only while preheating is on.
    Configuration.PG_Preheating = false;
    // Enabling consults the record, so PG_Preheating must be set before this call. The preheating
    // time then stays disabled while the other controls come back.
    Sensor_Controls_Enable(true);
    EXPECT_TRUE(Own_Enabled(v.Edit_CFG_PG_Temper));
    EXPECT_TRUE(Own_Enabled(v.Edit_CFG_Infl_CollPress_B2));
    EXPECT_FALSE(Own_Enabled(v.Edit_CFG_PG_Preheating));
}

TEST_F(Configuration_Show_Test, PolarityShowsItsBoxAndPulse)
{
    Start();
    Cfg_View& v = Page();
    Configuration.Polarity_Pulse = true;
    Configuration_Show();
    // The picture as it is shown next: drawn from the state the show left.
    const QImage picture = v.Image_CFG_Polarity->Picture();
    EXPECT_TRUE(v.CheckBox_CFG_Polarity_Plius->isChecked());
    EXPECT_FALSE(v.CheckBox_CFG_Polarity_Minus->isChecked());
    // Positive: the pulse stands up between x 30 and 50.
    EXPECT_EQ(picture.pixelColor(40, 10), QColor(Qt::red));
    EXPECT_NE(picture.pixelColor(40, 40), QColor(Qt::red));

    Configuration.Polarity_Pulse = false;
    Configuration_Show();
    EXPECT_TRUE(v.CheckBox_CFG_Polarity_Minus->isChecked());
    EXPECT_FALSE(v.CheckBox_CFG_Polarity_Plius->isChecked());
    const QImage negative = v.Image_CFG_Polarity->Picture();
    EXPECT_EQ(negative.pixelColor(40, 40), QColor(Qt::red));
    EXPECT_NE(negative.pixelColor(40, 10), QColor(Qt::red));
}

TEST_F(Configuration_Show_Test, NewCylinderCountReadsItsScriptWithoutClosingTheCallersFile)
{
    Start();
    // With this type the script is looked up by cylinder count, under a key that ends in the
    // number, so the count of 6 below leads to ACB_Script_6.
    Settings->ACB_SCR_Type = QStringLiteral("ANOTHER");  // the user's own script, stored per count
    Write_File(QStringLiteral("ZelmarGAS.ini"), "ACB_Script_6       16+25+34 {}\r\n");
    Write_File(QStringLiteral("Car.cfg"), "Car_Model          Opel {Car model}\r\n");
    // The key list is shared, and the car file is left open on purpose while the cylinder change
    // reads another file. The single key loaded here is what must still be there afterwards.
    ASSERT_TRUE(Key_File_Load(Path(QStringLiteral("Car.cfg"))));

    Configuration.Inject_Num = 6;
    Configuration.CNG_Variator = false;
    Configuration_Cylinders_Changed();
    EXPECT_EQ(Settings->ACB_Cylinders, 6);
    EXPECT_EQ(Settings->ACB_Script, QStringLiteral("16+25+34"));
    EXPECT_EQ(window->ACB.Label_ACB_SCR->text(), QStringLiteral("16+25+34"));

    // The car file is still the open one.
    EXPECT_EQ(Key_List.size(), 1);
    // Key_Find leaves what it found in the global Key_Value, so the value can be read only after a
    // successful search. Had the script's file replaced the list, Car_Model would not be found.
    ASSERT_TRUE(Key_Find(QStringLiteral("Car_Model")));
    EXPECT_EQ(Key_Value, QStringLiteral("Opel"));
    Key_File_Close();

    // A count the file has no script for gets the default one.
    Configuration.Inject_Num = 4;
    // The file holds a script for 6 but none for 4. The result must be the default for four
    // cylinders and not the 16+25+34 left over from the previous count.
    Configuration_Cylinders_Changed();
    EXPECT_EQ(Settings->ACB_Script, QStringLiteral("1+2+3+4"));
}

}  // namespace
