// The installer main window's panels on a bare window: what is made, where
// it is placed, and what the handlers do to the curve, the record and the
// requests for the ECU. With DROVA_PANELS_DUMP=DIR, the Dump test writes the
// three areas as PNG at 1x and 2x for a person to look at.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include "config/calibration_curve_rules.h"
#include "record/calibration_curve.h"
#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "config/curve_transmit_wait.h"
#include "config/param_change.h"
#include "config/level_types.h"
#include "record/type_tables.h"
#include "frame/frame_state.h"
#include "frame/views/image_control.h"
#include "shell/views/settings_page_handlers.h"
#include "frame/work_paths.h"
#include "installer/views/drova_panels.h"
#include "link/link_state.h"
#include "link/request_codes.h"
#include "platform/views/vcl_controls.h"
#include "support/message_capture.h"
#include "support/profile_scope.h"
#include "support/qt_wait.h"
#include "support/scripted_dialogs.h"
#include "support/text_fit.h"

namespace {

using Points = std::array<std::int32_t, CLB_Points_Max>;
// None of the gas times is a multiple of ten, while the panel shows tens of µs. A step therefore
// leaves a visible trace: the moved end becomes a round number and an untouched point keeps its
// last digit.
constexpr Points Seed_Petrol{0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};
constexpr Points Seed_Gas{2137, 3419, 5023, 6871, 9517, 12203, 15788, 19346, 24391};

// Searches the up-down's child buttons by arrow direction and returns null if none matches. The
// tests pass the result straight on to a mouse click, so they rely on both arrows being there.
QToolButton* Arrow(Up_Down* up_down, Qt::ArrowType arrow)
{
    for (QToolButton* b : up_down->findChildren<QToolButton*>())
        if (b->arrowType() == arrow)
            return b;
    return nullptr;
}

// Builds the four panels on one window and plays the ECU by hand. No link runs here: a request
// stays in Pending_Command until a test clears it, which stands for the ECU having served it.
class Drova_Panels : public ::testing::Test {
protected:
    // The order matters: the type lists are filled before names are taken from them, and the
    // record and curve are set before the panels are shown, since the controls take their values
    // from both.
    void SetUp() override
    {
        ECU_Version = 415;
        Type_Lists_Fill();
        Level_Sensor_Box_Create_List(7);
        Configuration_Reset();
        Configuration.Inject_Type = List_Name_Of(3, Inject_Type_List);
        Configuration.Inject_Num = 6;
        // The range also limits the diagram's up-downs: 32 ms gives them a maximum of 3200 tens of
        // µs, that is 32000 µs.
        Configuration.Inject_Range = 32;
        Configuration.Level_Type = Level_Type_Name_Of(2);
        // With true the curve's last point is index 8, so all the seeds count. With false index 8
        // lies past the end, which the range test uses further down.
        CLB_Set_Points_Count(true);
        CLB_Petrol_Point = Seed_Petrol;
        CLB_Gas_Point = Seed_Gas;

        window.resize(780, 520);
        diagram_area = Area(433, 163, Panel_Diagram_Width, Panel_Diagram_Height, "Panel_Diagram");
        config_area = Area(433, 313, Panel_Config_Width, Panel_Config_Height, "Panel_Config");
        petrol_area = Area(0, 313, Panel_Petrol_Width, Panel_Petrol_Height, "Panel_Petrol");
        gas_area = Area(201, 313, Panel_Gas_Width, Panel_Gas_Height, "Panel_Gas");
        diagram = Create_Diagram_Panel(diagram_area);
        config = Create_Config_Panel(config_area);
        injectors = Create_Injector_Panels(petrol_area, gas_area);
        Place_Diagram_Panel(diagram);
        Place_Config_Panel(config);
        Place_Injector_Panels(injectors);
        Bind_Diagram_Panel(diagram);
        Bind_Config_Panel(config);
        Bind_Injector_Panels(injectors);
        window.show();
        Show_Diagram_Controls();
        Show_Config_Panel();
        Draw_Diagram();
        // The panels have shown their first values by now, so the handlers start from a settled
        // window. The request is cleared last, and a test begins with nothing pending.
        Controls_Ready = true;
        ECU_Connected = true;
        Pending_Command = 0;
    }

    // These variables outlive the fixture. A parameter or curve still waiting, or petrol still
    // owed, would turn up in the next test as a request that test did not make.
    void TearDown() override
    {
        ECU_Connected = false;
        ECU_Version = 0;
        Controls_Ready = false;
        Pending_Command = 0;
        Changed_Param_Code = 0;
        Config_File_State_Reset();
        Param_Change_Reset();
        Curve_Transmit_Reset();
        Petrol_Mode_Owed = false;
        Transmit_Kind = 0;
        Transmit_Busy = false;
        CLB_Curve_Reset();
        Configuration_Reset();
    }

    // The window owns the area as its Qt parent, so nothing deletes it by hand. The object name
    // given here also names the PNG that Dump writes.
    QWidget* Area(int x, int y, int w, int h, const char* name)
    {
        auto* area = new QWidget(&window);
        area->setObjectName(QLatin1String(name));
        area->setGeometry(x, y, w, h);
        return area;
    }

    // Members are built from top to bottom and destroyed in reverse, so the installer profile is
    // set before the window exists and outlasts it. Keep it first.
    test_support::Profile_Scope profile{Program_Profile::Installer()};
    QWidget window;
    QWidget* diagram_area = nullptr;
    QWidget* config_area = nullptr;
    QWidget* petrol_area = nullptr;
    QWidget* gas_area = nullptr;
    Drova_Diagram_Panel diagram;
    Drova_Config_Panel config;
    Drova_Injector_Panels injectors;
};

TEST_F(Drova_Panels, ControlsAreMadeWithTheirNamesRangesAndTexts)
{
    // The search goes through the whole window, so it proves that a control of this name exists,
    // not which panel holds it. The name is printed on failure.
    for (const char* name :
         {"Label_Diagram", "Image_Diagram", "Label_D_Offset", "Panel_D_Offset", "UpDown_D_Offset", "Label_D_Angl",
          "Panel_D_Angl", "UpDown_D_Angl", "Image_CheckBox_D_Offset", "Image_CheckBox_D_Offset_Check",
          "Label_Btn_CLB_Default", "Image_Btn_CLB_Default_Up", "Image_Btn_CLB_Default_Down",
          "Image_Btn_CLB_Default_Move", "Label_Config", "Label_Inject_Type", "ComboBox_Inject_Type",
          "Label_Inject_Num", "Panel_Inject_Num", "UpDown_Inject_Num", "Label_Level_Type", "ComboBox_Level_Type",
          "Label_ACB_Script_Mode", "ComboBox_ACB_Script", "Label_Virtual_RPM", "Image_CheckBox_Virtual_RPM",
          "Image_CheckBox_Virtual_RPM_Check", "Label_Petrol", "Image_Petrol_Inject", "Label_Gas", "Image_Gas_Inject",
          "Button_Gas_Inject_All", "Button_Gas_Inject1", "Button_Gas_Inject8"})
        EXPECT_NE(window.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;

    EXPECT_EQ(diagram.Label_D_Offset->text(), QStringLiteral("Offset"));
    EXPECT_EQ(diagram.Label_D_Angl->text(), QStringLiteral("Angl"));
    EXPECT_EQ(diagram.Label_Btn_CLB_Default->text(), QStringLiteral("Default"));
    EXPECT_EQ(injectors.Label_Gas->text(), QStringLiteral("Gas (ms)"));
    EXPECT_EQ(injectors.Button_Gas_Inject_All->text(), QStringLiteral("*"));
    // Cylinders count from 1 here, as on the buttons, so the loop runs from 1 to 8 and not from 0.
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(injectors.Gas_Inject(i)->text(), QString::number(i));

    // Every injector type but "ANOTHER", every level sensor but "SOFTWARE".
    ASSERT_EQ(config.ComboBox_Inject_Type->count(), Inject_Type_Count - 1);
    EXPECT_EQ(config.ComboBox_Inject_Type->findText(QStringLiteral("ANOTHER")), -1);
    EXPECT_EQ(config.ComboBox_Inject_Type->itemText(0), List_Name_Of(1, Inject_Type_List));
    EXPECT_EQ(config.ComboBox_Level_Type->findText(Level_Type_Software), -1);
    EXPECT_EQ(config.ComboBox_Level_Type->count(), static_cast<int>(Level_Sensor_Box_List.size()) - 1);

    // The diagram's up-downs: tens of µs up to the injector range, in steps of 50 µs.
    EXPECT_EQ(diagram.UpDown_D_Offset->Max(), 3200);
    EXPECT_EQ(diagram.UpDown_D_Angl->Increment(), 5);
    // The position is the first gas point in tens of µs with the rest cut off: 2137 gives 213,
    // shown as 2.13 ms. The angle shows the last point the same way, 24391 as 24.39.
    EXPECT_EQ(diagram.UpDown_D_Offset->Position(), 213);
    EXPECT_EQ(diagram.Panel_D_Offset->text(), QStringLiteral("2.13"));
    EXPECT_EQ(diagram.Panel_D_Angl->text(), QStringLiteral("24.39"));
    EXPECT_EQ(config.UpDown_Inject_Num->Min(), 4);
    EXPECT_EQ(config.UpDown_Inject_Num->Max(), 8);
    EXPECT_EQ(config.Panel_Inject_Num->text(), QStringLiteral("6"));
    EXPECT_EQ(config.ComboBox_Inject_Type->currentText(), Configuration.Inject_Type);
    // Buttons of cylinders the engine lacks are not shown.
    EXPECT_TRUE(injectors.Gas_Inject(6)->isVisible());
    EXPECT_FALSE(injectors.Gas_Inject(7)->isVisible());
}

TEST_F(Drova_Panels, EachPanelFitsItsAreaWithNothingCoveredAndEveryTextWhole)
{
    for (QWidget* area : {diagram_area, config_area, petrol_area, gas_area}) {
        const QRect room(QPoint(0, 0), area->size());
        // Only direct children are taken: their geometry is in the area's own coordinates, so it
        // can be compared with the area's rectangle and with each other without mapping.
        const QList<QWidget*> controls = area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* c : controls) {
            if (!c->isVisible())
                continue;
            EXPECT_TRUE(room.contains(c->geometry())) << c->objectName().toStdString();
            // Each overlapping pair is met twice, once from either side, so one overlap gives two
            // failure lines. That is also why the caption test below looks at both names.
            for (QWidget* d : controls) {
                if (d == c || !d->isVisible() || !c->geometry().intersects(d->geometry()))
                    continue;
                // Only the Default button's caption lies over its picture.
                const bool caption = c->objectName().startsWith(QStringLiteral("Label_Btn_CLB_Default")) ||
                                     d->objectName().startsWith(QStringLiteral("Label_Btn_CLB_Default"));
                EXPECT_TRUE(caption) << c->objectName().toStdString() << " covers " << d->objectName().toStdString();
            }
        }
    }
    const std::vector<Text_Misfit> misfits = Text_Misfits(&window);
    EXPECT_TRUE(misfits.empty()) << Describe(misfits).toStdString();
}

TEST_F(Drova_Panels, OffsetStepMovesAndRedrawsTheCurveAndWritesItOnceAfterTheQuietTime)
{
    // A black picture makes the redraw provable: if the step moved the curve without painting the
    // diagram again, the pixel checked below would still be black.
    diagram.Image_Diagram->Picture().fill(Qt::black);
    QTest::mouseClick(Arrow(diagram.UpDown_D_Offset, Qt::UpArrow), Qt::LeftButton);
    // The step starts from the shown 213 tens, not from the stored 2137: 213 + 5 = 218, hence 2180
    // rather than 2187. The next step then adds an even 50.
    EXPECT_EQ(CLB_Gas_Point[0], 2180);
    EXPECT_EQ(CLB_Gas_Point[8], 24391) << "the curve turns about its end";
    EXPECT_EQ(diagram.Panel_D_Offset->text(), QStringLiteral("2.18"));
    EXPECT_NE(diagram.Image_Diagram->Picture().pixelColor(2, 2), QColor(Qt::black)) << "redrawn";

    // A second step within the quiet time: still one write, after the last step.
    QTest::mouseClick(Arrow(diagram.UpDown_D_Offset, Qt::UpArrow), Qt::LeftButton);
    EXPECT_EQ(CLB_Gas_Point[0], 2230);
    // Both clicks fall within the quiet time, so the curve may only be waiting here; a request at
    // this point would mean one write per click.
    EXPECT_EQ(Pending_Command, 0);
    EXPECT_TRUE(Curve_Transmit_Waiting());
    ASSERT_NE(Timer_Transmit_Curve, nullptr);
    EXPECT_EQ(Curve_Transmit_Interval, 700);
    // This runs the real timer. The limit of 3000 ms leaves ample room over the interval of 700 ms
    // on a slow machine.
    EXPECT_TRUE(test_support::Wait_Until([] { return Pending_Command != 0; }, 3000));
    // The calibration write (its car name may go first, the write goes on after it).
    EXPECT_EQ(Transmit_Kind, Cmd_Transmit_CLB);
    EXPECT_TRUE(Pending_Command == Cmd_Transmit_CLB || Pending_Command == Cmd_Car_Name) << int(Pending_Command);
    // 129 and 130 are the ECU's own parameters: the diagram never touches them.
    EXPECT_FALSE(Transmit_Now_Waiting());
    EXPECT_EQ(Changed_Param_Code, 0);
}

TEST_F(Drova_Panels, AngleStepAndParallelSwitch)
{
    // The angle moves the far end and leaves the first point alone: 24391 shows as 2439, less 5 is
    // 2434, so the last point becomes 24340.
    QTest::mouseClick(Arrow(diagram.UpDown_D_Angl, Qt::DownArrow), Qt::LeftButton);
    EXPECT_EQ(CLB_Gas_Point[8], 24340);
    EXPECT_EQ(CLB_Gas_Point[0], 2137);
    EXPECT_EQ(diagram.Panel_D_Angl->text(), QStringLiteral("24.34"));

    // The switch is two pictures, one for off and one for on, and one of them is shown at a time.
    // A click must go to the visible one, so switching back below uses the other picture.
    QTest::mouseClick(diagram.Image_CheckBox_D_Offset, Qt::LeftButton);
    EXPECT_TRUE(diagram.Parallel_Shift);
    EXPECT_TRUE(diagram.Image_CheckBox_D_Offset_Check->isVisible());
    EXPECT_FALSE(diagram.Image_CheckBox_D_Offset->isVisible());
    const Points before = CLB_Gas_Point;
    // The shift is the new value less the stored one: 213 - 5 = 208, and 2080 - 2137 = -57, not
    // -50. Added to every point, it takes the last one from 24340 to 24283.
    QTest::mouseClick(Arrow(diagram.UpDown_D_Offset, Qt::DownArrow), Qt::LeftButton);
    for (std::size_t i = 0; i < CLB_Points_Max; ++i)
        EXPECT_EQ(CLB_Gas_Point[i], before[i] - 57) << i;  // 2137 -> 2080: the whole curve

    QTest::mouseClick(diagram.Image_CheckBox_D_Offset_Check, Qt::LeftButton);
    EXPECT_FALSE(diagram.Parallel_Shift);
    EXPECT_TRUE(diagram.Image_CheckBox_D_Offset->isVisible());
}

TEST_F(Drova_Panels, DefaultButtonTakesTheTypesCurveAndWritesItAsACurve)
{
    // The caption lies over the button's picture and takes the mouse, so press and release go to
    // the label. They are sent apart to see the pressed picture in between.
    QTest::mousePress(diagram.Label_Btn_CLB_Default, Qt::LeftButton);
    EXPECT_TRUE(diagram.Image_Btn_CLB_Default_Down->isVisible());
    QTest::mouseRelease(diagram.Label_Btn_CLB_Default, Qt::LeftButton);
    EXPECT_FALSE(diagram.Image_Btn_CLB_Default_Down->isVisible());
    // The button's result is kept, then the default curve is worked out again directly for the
    // same record. Both must agree, so the test needs no table of expected points.
    const Points now = CLB_Gas_Point;
    CLB_Default_Points();
    EXPECT_EQ(now, CLB_Gas_Point);
    // Without this the comparison above could pass with a button that did nothing, if the seed
    // happened to be the default curve.
    EXPECT_NE(now, Seed_Gas);
    EXPECT_EQ(diagram.UpDown_D_Offset->Position(), now[0] / 10);
    EXPECT_TRUE(Curve_Transmit_Waiting());
    EXPECT_FALSE(Transmit_Now_Waiting());
}

TEST_F(Drova_Panels, DisabledControlsIgnoreClicksAndKeys)
{
    Enable_Panel_ECU_Controls(false);
    QTest::mouseClick(Arrow(diagram.UpDown_D_Offset, Qt::UpArrow), Qt::LeftButton);
    QTest::mouseClick(diagram.Label_Btn_CLB_Default, Qt::LeftButton);
    QTest::mouseClick(injectors.Gas_Inject(1), Qt::LeftButton);
    EXPECT_EQ(CLB_Gas_Point, Seed_Gas);
    // Keys reach the buttons by a path of their own, so they are tried apart from the mouse. Run
    // answers false when the key did nothing.
    EXPECT_FALSE(Gas_Inject_Key({Qt::Key_Z, false}).Run());
    EXPECT_FALSE(Gas_Inject_Key({Qt::Key_A, false}).Run());
    EXPECT_EQ(Gas_Inject_Buttons_Down(), 0u);
    EXPECT_FALSE(injectors.Button_Gas_Inject_All->Down());
    EXPECT_EQ(Pending_Command, 0);
    EXPECT_FALSE(Curve_Transmit_Waiting());

    // These two switches are disabled one by one, so the checks hold whatever the common call
    // above covers.
    diagram.Image_CheckBox_D_Offset->setEnabled(false);
    QTest::mouseClick(diagram.Image_CheckBox_D_Offset, Qt::LeftButton);
    EXPECT_FALSE(diagram.Parallel_Shift);
    config.Image_CheckBox_Virtual_RPM->setEnabled(false);
    QTest::mouseClick(config.Image_CheckBox_Virtual_RPM, Qt::LeftButton);
    EXPECT_FALSE(Configuration.RPM_Virtual);
}

TEST_F(Drova_Panels, InjectorCountSkipsSevenAndIsSentAsItsParameter)
{
    // One step up from 6 would be 7, a count that is passed over, so the position lands on 8; the
    // step down from 8 passes it again and lands on 6.
    config.UpDown_Inject_Num->Step(Up_Down_Button::Up);
    EXPECT_EQ(config.UpDown_Inject_Num->Position(), 8);
    EXPECT_EQ(config.Panel_Inject_Num->text(), QStringLiteral("8"));
    EXPECT_EQ(Configuration.Inject_Num, 8);
    EXPECT_TRUE(injectors.Gas_Inject(8)->isVisible());
    config.UpDown_Inject_Num->Step(Up_Down_Button::Down);
    EXPECT_EQ(config.UpDown_Inject_Num->Position(), 6);
    EXPECT_EQ(Configuration.Inject_Num, 6);
    EXPECT_FALSE(injectors.Gas_Inject(7)->isVisible());
    config.UpDown_Inject_Num->Step(Up_Down_Button::Down);
    // Only seven is left out: from 6 the next step down is a plain 5.
    EXPECT_EQ(Configuration.Inject_Num, 5);
    EXPECT_TRUE(Transmit_Now_Waiting());
    EXPECT_EQ(Changed_Param_Code, 'F');
    // Calling the timer's handler stands for the end of the quiet time. It turns the waiting code
    // into the pending request, with no real delay in the test.
    Timer_Transmit_NowTimer();
    EXPECT_EQ(Pending_Command, 'F');

    // Firmware with four cylinders only: the count stays as stored.
    ECU_Version = 395;
    Configuration.Inject_Num = 4;
    // The panel has to be shown again to take up the new version and count; only then is the step
    // up from 4 held at 4.
    Show_Config_Panel();
    config.UpDown_Inject_Num->Step(Up_Down_Button::Up);
    EXPECT_EQ(config.UpDown_Inject_Num->Position(), 4);
    EXPECT_EQ(config.Panel_Inject_Num->text(), QStringLiteral("4"));
}

TEST_F(Drova_Panels, AllButtonForcesTheEnginesCylindersAndSingleButtonsFollow)
{
    // Petrol after forcing is owed until the ECU answers it: a forcing click
    // right after it waits its turn behind it.
    const auto queued = [](std::uint8_t code) { return Pending_Command == code || Next_Command == code; };
    // The mask has one bit for each button that is down: six cylinders fill the low six bits,
    // 0x3F, while the single key further down leaves one bit, 0x10.
    QTest::mouseClick(injectors.Button_Gas_Inject_All, Qt::LeftButton);
    EXPECT_EQ(Gas_Inject_Buttons_Down(), 0x3Fu) << "six cylinders";
    EXPECT_TRUE(queued(Cmd_Gas_Fors));
    QTest::mouseClick(injectors.Button_Gas_Inject_All, Qt::LeftButton);
    EXPECT_EQ(Gas_Inject_Buttons_Down(), 0u);
    EXPECT_TRUE(queued(Cmd_Petrol_Mode));

    // The All button follows the single ones: it goes down with the first cylinder forced and
    // comes up when the last one is released, and that release asks for petrol.
    QTest::mouseClick(injectors.Gas_Inject(3), Qt::LeftButton);
    EXPECT_TRUE(injectors.Gas_Inject(3)->Down());
    EXPECT_TRUE(injectors.Button_Gas_Inject_All->Down());
    EXPECT_TRUE(queued(Cmd_Gas_Fors));
    QTest::mouseClick(injectors.Gas_Inject(3), Qt::LeftButton);
    EXPECT_FALSE(injectors.Button_Gas_Inject_All->Down());
    EXPECT_TRUE(queued(Cmd_Petrol_Mode));

    // A button past the engine's cylinders forces nothing.
    injectors.Gas_Inject(7)->Set_Down(true);
    EXPECT_FALSE(Gas_Inject_Any_Down());
    injectors.Gas_Inject(7)->Set_Down(false);

    // Keys act as clicks of their buttons.
    EXPECT_TRUE(Gas_Inject_Key({Qt::Key_B, false}).Run());
    EXPECT_EQ(Gas_Inject_Buttons_Down(), 0x10u);
    EXPECT_TRUE(queued(Cmd_Gas_Fors));
    EXPECT_TRUE(Gas_Inject_Key({Qt::Key_Asterisk, true}).Run());
    EXPECT_EQ(Gas_Inject_Buttons_Down(), 0u) << "the All button was down: it goes up with all";
    EXPECT_TRUE(queued(Cmd_Petrol_Mode));

    // Without an ECU the buttons move, but nothing waits to be sent to the next one.
    ECU_Connected = false;
    // The petrol request from the key above is still pending and has to go first, or the check
    // below would see it instead of what the click does.
    Pending_Command = 0;
    QTest::mouseClick(injectors.Button_Gas_Inject_All, Qt::LeftButton);
    EXPECT_EQ(Pending_Command, 0);
}

TEST_F(Drova_Panels, InjectorTypeChangeWritesEverythingWithTheTypesCurve)
{
    const int index = config.ComboBox_Inject_Type->findText(List_Name_Of(7, Inject_Type_List));
    ASSERT_GE(index, 0);
    config.ComboBox_Inject_Type->setCurrentIndex(index);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the test
    // sends the signal itself to reach the handler.
    emit config.ComboBox_Inject_Type->activated(index);
    EXPECT_EQ(Configuration.Inject_Type, List_Name_Of(7, Inject_Type_List));
    EXPECT_EQ(Transmit_Kind, Cmd_Transmit_All);
    EXPECT_TRUE(Pending_Command == Cmd_Transmit_All || Pending_Command == Cmd_Car_Name) << int(Pending_Command);
    // As with the Default button, the curve is kept and worked out again, this time for the
    // injector type just stored in the record.
    const Points now = CLB_Gas_Point;
    CLB_Default_Points();
    EXPECT_EQ(now, CLB_Gas_Point) << "the new type's default curve";
    EXPECT_EQ(diagram.UpDown_D_Offset->Position(), now[0] / 10);
    // The full write already carries the new curve. A curve left waiting as well would send it a
    // second time.
    EXPECT_FALSE(Curve_Transmit_Waiting());
}

TEST_F(Drova_Panels, LevelSensorAndVirtualRpmAreSentAsTheirParameters)
{
    const QString level = Level_Type_Name_Of(3);
    config.ComboBox_Level_Type->setCurrentText(level);
    emit config.ComboBox_Level_Type->activated(config.ComboBox_Level_Type->currentIndex());
    EXPECT_EQ(Configuration.Level_Type, level);
    EXPECT_EQ(Changed_Param_Code, 'S');

    // The virtual RPM and the automatic filter exclude each other: switching one on clears the
    // other, and switching it off sets the other again. Both flags are checked in both directions.
    QTest::mouseClick(config.Image_CheckBox_Virtual_RPM, Qt::LeftButton);
    EXPECT_TRUE(Configuration.RPM_Virtual);
    EXPECT_FALSE(Configuration.RPM_AutoFilter);
    EXPECT_TRUE(config.Image_CheckBox_Virtual_RPM_Check->isVisible());
    EXPECT_EQ(Changed_Param_Code, 0x9F);
    QTest::mouseClick(config.Image_CheckBox_Virtual_RPM_Check, Qt::LeftButton);
    EXPECT_FALSE(Configuration.RPM_Virtual);
    EXPECT_TRUE(Configuration.RPM_AutoFilter);
}

TEST_F(Drova_Panels, OneParametersControlsWhileItWaits)
{
    // Each case pairs a parameter code with the controls that must be disabled while it waits. An
    // empty list means that no control in the common list below may change.
    struct Case {
        std::uint8_t Code;
        std::vector<QWidget*> Switched;
    };
    const Case cases[] = {
        {'F', {config.ComboBox_Inject_Type, config.UpDown_Inject_Num}},
        {'S', {config.ComboBox_Level_Type}},
        {0x9F, {config.Label_Virtual_RPM, config.Image_CheckBox_Virtual_RPM, config.Image_CheckBox_Virtual_RPM_Check}},
        {0x81, {}},  // the RPM filter: not the diagram's offset
        {0x82, {}},
    };
    const std::vector<QWidget*> all{config.ComboBox_Inject_Type, config.UpDown_Inject_Num, config.ComboBox_Level_Type,
                                    config.Label_Virtual_RPM, config.Image_CheckBox_Virtual_RPM,
                                    diagram.UpDown_D_Offset, diagram.UpDown_D_Angl};
    for (const Case& c : cases) {
        Enable_Main_Parameter_Controls(c.Code, false);
        EXPECT_FALSE(diagram.Label_Btn_CLB_Default->isEnabled()) << int(c.Code);
        for (QWidget* w : all) {
            const bool switched = std::find(c.Switched.begin(), c.Switched.end(), w) != c.Switched.end();
            // The check works both ways: a control of the case must be disabled, and one outside
            // it must stay enabled. Switching off too much fails just as switching off too little
            // does.
            EXPECT_EQ(w->isEnabled(), !switched) << int(c.Code) << " " << w->objectName().toStdString();
        }
        // Enabled again before the next round; otherwise controls left disabled by this code would
        // count against the next one.
        Enable_Main_Parameter_Controls(c.Code, true);
    }
}

// The lists lack "ANOTHER" and "SOFTWARE"; a record from a car file or the
// ECU that holds them shows them all the same, as names not offered, and a
// listed choice puts them away again.
TEST_F(Drova_Panels, TypesTheListsLackAreShownButNotOffered)
{
    struct Case {
        QComboBox* Combo;
        QString* Field;
        QString Unlisted;
        QString Listed;
    };
    const Case cases[] = {
        {config.ComboBox_Inject_Type, &Configuration.Inject_Type, List_Name_Of(Inject_Type_Count, Inject_Type_List),
         List_Name_Of(2, Inject_Type_List)},
        {config.ComboBox_Level_Type, &Configuration.Level_Type, Level_Type_Software, Level_Type_Name_Of(1)},
    };
    for (const Case& c : cases) {
        // Counted before the unlisted name is shown, so the later checks can tell one added entry
        // from two, and see that it is gone at the end.
        const int listed_count = c.Combo->count();
        *c.Field = c.Unlisted;
        Configuration_Hold();  // as the ECU holds it
        Show_Config_Panel();
        EXPECT_EQ(c.Combo->currentText(), c.Unlisted);
        // An entry without the enabled flag can still be made current by the program, but the user
        // cannot pick it from the list. That is how the name is shown without being offered.
        EXPECT_FALSE(c.Combo->model()->flags(c.Combo->model()->index(c.Combo->currentIndex(), 0)) & Qt::ItemIsEnabled)
            << c.Unlisted.toStdString() << " is not offered";
        // Showing the same record twice must reuse the added entry; a panel that appended it each
        // time would grow the list by one at every refresh.
        Show_Config_Panel();
        EXPECT_EQ(c.Combo->count(), listed_count + 1) << "shown once";

        // Choosing it (were it reachable) stores nothing: the record keeps it.
        emit c.Combo->activated(c.Combo->currentIndex());
        EXPECT_EQ(*c.Field, c.Unlisted);
        EXPECT_EQ(c.Combo->currentText(), c.Unlisted);

        // A listed choice is stored, and the unlisted name goes.
        const int index = c.Combo->findText(c.Listed);
        c.Combo->setCurrentIndex(index);
        emit c.Combo->activated(index);
        EXPECT_EQ(*c.Field, c.Listed);
        EXPECT_EQ(c.Combo->count(), listed_count);
        EXPECT_EQ(c.Combo->findText(c.Unlisted), -1);
    }
}

// One parameter waits at a time: a second one changed in the first's quiet
// time hands the first over at once instead of taking its place.
TEST_F(Drova_Panels, AParameterChangedWhileAnotherWaitsHandsTheFirstOver)
{
    // The injector count now waits as 'F' and nothing is pending yet: the change is still in its
    // quiet time when the level sensor is changed below.
    config.UpDown_Inject_Num->Step(Up_Down_Button::Up);
    ASSERT_EQ(Changed_Param_Code, 'F');
    EXPECT_EQ(Pending_Command, 0);
    const int index = config.ComboBox_Level_Type->findText(Level_Type_Name_Of(3));
    config.ComboBox_Level_Type->setCurrentIndex(index);
    emit config.ComboBox_Level_Type->activated(index);
    // No timer has run in between, so the request can only come from the second change. It pushed
    // 'F' out and took the waiting place as 'S'.
    EXPECT_EQ(Pending_Command, 'F') << "the injector count goes now";
    EXPECT_EQ(Changed_Param_Code, 'S');
    EXPECT_TRUE(Transmit_Now_Waiting());

    // The same parameter again only restarts its quiet time.
    Pending_Command = 0;
    emit config.ComboBox_Level_Type->activated(index);
    EXPECT_EQ(Pending_Command, 0);
}

// The moved curve does not take the place of a request still waiting: it
// goes at a later tick, once the parameter has become a request and that
// request has been served.
TEST_F(Drova_Panels, TheCurveWaitsForAParameterAndARequestBeforeIt)
{
    QTest::mouseClick(Arrow(diagram.UpDown_D_Offset, Qt::UpArrow), Qt::LeftButton);
    const int index = config.ComboBox_Level_Type->findText(Level_Type_Name_Of(3));
    config.ComboBox_Level_Type->setCurrentIndex(index);
    emit config.ComboBox_Level_Type->activated(index);

    // The handlers of both timers are called by hand, which fixes their order. Here the curve's
    // tick comes first, finds 'S' still waiting and leaves the curve for a later one.
    Timer_Transmit_CurveTimer();
    EXPECT_EQ(Pending_Command, 0) << "the level sensor's quiet time runs";
    EXPECT_TRUE(Curve_Transmit_Waiting());
    Timer_Transmit_NowTimer();
    EXPECT_EQ(Pending_Command, 'S');
    // The parameter no longer waits but is now the pending request. Queuing the curve at this tick
    // would overwrite it, and the ECU would not get the level sensor.
    Timer_Transmit_CurveTimer();
    EXPECT_EQ(Pending_Command, 'S') << "not yet served: the curve waits";
    EXPECT_TRUE(Curve_Transmit_Waiting());

    Pending_Command = 0;  // served
    Timer_Transmit_CurveTimer();
    EXPECT_FALSE(Curve_Transmit_Waiting()) << "queued: nothing waits any more";
    EXPECT_EQ(Transmit_Kind, Cmd_Transmit_CLB);
    EXPECT_TRUE(Pending_Command == Cmd_Transmit_CLB || Pending_Command == Cmd_Car_Name) << int(Pending_Command);
}

// A curve with a gas time the ECU cannot take (here from a car file) is
// refused with a message and never sent; the diagram's own moves stay on the axis.
TEST_F(Drova_Panels, ACurveOutOfRangeIsNeverSent)
{
    test_support::Message_Capture messages;
    CLB_Gas_Point[4] = 40000;
    // The point was written straight into the curve, past the diagram's own limits, so the range
    // is left to be checked when the curve is about to go.
    Curve_Changed();
    Timer_Transmit_CurveTimer();
    EXPECT_EQ(Pending_Command, 0);
    // The refusal also ends the wait, so later ticks do not bring the same message up again.
    EXPECT_FALSE(Curve_Transmit_Waiting());
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts[0].contains(QStringLiteral("32000"))) << messages.Texts[0].toStdString();

    // The limits are tried from both sides: -1 is refused, while 32000, the upper limit itself, is
    // still accepted.
    CLB_Gas_Point[4] = -1;
    EXPECT_FALSE(Curve_In_Range());
    CLB_Gas_Point[4] = 32000;
    EXPECT_TRUE(Curve_In_Range());
    // Past the curve's last point nothing counts.
    CLB_Set_Points_Count(false);
    // On the shorter curve index 8 is left over from the longer one, so even 40000 there must not
    // block the write.
    CLB_Gas_Point[8] = 40000;
    EXPECT_TRUE(Curve_In_Range());

    // A parallel move far up holds every point at the axis' end.
    CLB_Set_Points_Count(true);
    CLB_Petrol_Point = Seed_Petrol;
    CLB_Gas_Point = Seed_Gas;
    // The curve was put back behind the diagram's back, so the controls are shown again to make
    // the steps below start from the seed's 213.
    Show_Diagram_Controls();
    QTest::mouseClick(diagram.Image_CheckBox_D_Offset, Qt::LeftButton);
    // The first step adds 43 (2137 to 2180) and the other 169 add 50 each, 8493 in all. The last
    // point would reach 24391 + 8493 = 32884, so it has to be held at the limit.
    for (int step = 0; step < 170; ++step)
        diagram.UpDown_D_Offset->Step(Up_Down_Button::Up);
    EXPECT_TRUE(Curve_In_Range());
    EXPECT_EQ(CLB_Gas_Point[8], CLB_Gas_Range_Max);
    Timer_Transmit_CurveTimer();
    EXPECT_TRUE(Pending_Command == Cmd_Transmit_CLB || Pending_Command == Cmd_Car_Name) << int(Pending_Command);
    // Still the one message from the refused curve: the curve held at the limit went out without
    // another.
    EXPECT_EQ(messages.Texts.size(), 1);
}

// Forcing ends with the window out of sight: the buttons go up and petrol
// is owed to the ECU (sent now, or first at the next connection).
TEST_F(Drova_Panels, ForcingEndsWhenTheWindowIsMinimisedOrHidden)
{
    // Each round forces a cylinder while connected and then minimises the window, once with the
    // connection still there and once after it is gone.
    for (const bool connected : {true, false}) {
        window.showNormal();
        ECU_Connected = true;
        // The last round's petrol has been answered (one still owed would go first).
        Pending_Command = 0;
        Petrol_Mode_Owed = false;
        QTest::mouseClick(injectors.Gas_Inject(2), Qt::LeftButton);
        ASSERT_EQ(Pending_Command, Cmd_Gas_Fors);
        // The forcing request is cleared before the window is minimised, so whatever is pending
        // afterwards comes from minimising alone.
        Pending_Command = 0;
        Petrol_Mode_Owed = false;
        // The connection is dropped only now, because the click above needs it to queue the
        // forcing request.
        ECU_Connected = connected;
        window.showMinimized();
        EXPECT_EQ(Gas_Inject_Buttons_Down(), 0u) << connected;
        EXPECT_FALSE(injectors.Button_Gas_Inject_All->Down());
        EXPECT_TRUE(Petrol_Mode_Owed) << connected;
        // Petrol is owed in both rounds, but it becomes a request at once only with an ECU
        // connected; without one the debt is all that remains.
        EXPECT_EQ(Pending_Command, connected ? Cmd_Petrol_Mode : 0);
    }
    window.showNormal();
    ECU_Connected = true;
    QTest::mouseClick(injectors.Button_Gas_Inject_All, Qt::LeftButton);
    Pending_Command = 0;
    window.hide();
    EXPECT_EQ(Gas_Inject_Buttons_Down(), 0u);
    EXPECT_EQ(Pending_Command, Cmd_Petrol_Mode);
    // Nothing forced: nothing to end.
    window.show();
    // Showing the window again forces nothing. Both variables are cleared so that hiding it has to
    // leave them untouched.
    Pending_Command = 0;
    Petrol_Mode_Owed = false;
    window.hide();
    EXPECT_EQ(Pending_Command, 0);
    EXPECT_FALSE(Petrol_Mode_Owed);

    // On gas the buttons show the cylinders the ECU runs on gas: not forced,
    // and leaving the window leaves the car on gas.
    window.show();
    for (int cylinder = 1; cylinder <= 6; ++cylinder)
        injectors.Gas_Inject(cylinder)->Set_Down(true);
    Gas_Inject_Any_Down();
    // A button that is down is not enough to count as forced: these were set by the program, not
    // clicked. Without that difference, minimising would switch a car running on gas to petrol.
    EXPECT_FALSE(Gas_Inject_Forced());
    window.showMinimized();
    EXPECT_EQ(Pending_Command, 0);
    EXPECT_FALSE(Petrol_Mode_Owed);
    EXPECT_EQ(Gas_Inject_Buttons_Down(), 0x3Fu);

    // A petrol or automatic mode ends what was forced: nothing left to end.
    window.showNormal();
    Gas_Inject_All_Up();
    QTest::mouseClick(injectors.Gas_Inject(1), Qt::LeftButton);
    EXPECT_TRUE(Gas_Inject_Forced());
    // Raising all the buttons also drops the forced state, so hiding the window afterwards asks
    // for nothing.
    Gas_Inject_All_Up();
    EXPECT_FALSE(Gas_Inject_Forced());
    Pending_Command = 0;
    window.hide();
    EXPECT_EQ(Pending_Command, 0);
}

struct Scheme_Case {
    const char* Program;
    const char* Opened;  // null: no path is built from the name; the dialog asks
};

class Scheme_Picture : public ::testing::TestWithParam<Scheme_Case> {};

TEST_P(Scheme_Picture, ComesFromTheLanguageFolderOnlyThroughTheNameCheck)
{
    const Scheme_Case& c = GetParam();
    test_support::Profile_Scope profile{Program_Profile::Installer()};
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Language")));
    // The folder is a global, so its value is kept here and put back before the first check on the
    // result; a failing check then cannot leave it pointing at the deleted temporary folder.
    const QString saved = Language_Dir;
    Language_Dir = dir.path() + QStringLiteral("/Language/");
    // A second picture lies one level above the language folder. A name such as ../KV4 would find
    // it if a path were built, so those cases show that the name was refused, not that the file
    // was absent.
    for (const QString& file : {QStringLiteral("Language/KV4_Eng.jpg"), QStringLiteral("KV4_Eng.jpg")}) {
        QFile f(dir.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("jpg");
    }
    QStringList opened;
    // The replacement notes the path and reports success, so no picture viewer starts during the
    // test.
    Document_Opener previous = Set_Document_Opener([&](const QString& path) {
        opened << path;
        return true;
    });
    test_support::Scripted_Dialogs dialogs;
    test_support::Message_Capture messages;

    Open_Wiring_Diagram(QLatin1String(c.Program));
    Set_Document_Opener(std::move(previous));
    Language_Dir = saved;
    if (c.Opened) {
        // The whole path is compared, and for kv4 the expected file is still KV4_Eng.jpg: the name
        // is matched without regard to case, but the file's own spelling is used.
        EXPECT_EQ(opened, QStringList{dir.path() + QStringLiteral("/Language/") + QLatin1String(c.Opened)});
        return;
    }
    EXPECT_TRUE(opened.isEmpty()) << opened.join(' ').toStdString();
    // A refused name falls back to the file dialog: it is asked once and starts in the language
    // folder. Both paths are cleaned first, since one may end in a slash.
    ASSERT_EQ(dialogs.Questions.size(), 1u);
    EXPECT_EQ(QDir::cleanPath(dialogs.Questions[0].Request.Folder), QDir::cleanPath(dir.path() + "/Language"));
}

// The first two names are accepted. The others hold a slash, a backslash or two dots, and
// Language/KV4 is refused as well, though its file lies inside the language folder's parent.
INSTANTIATE_TEST_SUITE_P(Installer, Scheme_Picture,
                         ::testing::Values(Scheme_Case{"KV4", "KV4_Eng.jpg"}, Scheme_Case{"kv4", "KV4_Eng.jpg"},
                                           Scheme_Case{"../KV4", nullptr}, Scheme_Case{"../Language/KV4", nullptr},
                                           Scheme_Case{"Language/KV4", nullptr}, Scheme_Case{"/KV4", nullptr},
                                           Scheme_Case{"..\\KV4", nullptr}, Scheme_Case{"..", nullptr}));

// For a person's review: DROVA_PANELS_DUMP=DIR writes DIR/1x and DIR/2x.
TEST_F(Drova_Panels, Dump)
{
    // Without the variable the test is skipped, so an ordinary run writes no files.
    const QString dir = qEnvironmentVariable("DROVA_PANELS_DUMP");
    if (dir.isEmpty())
        GTEST_SKIP() << "DROVA_PANELS_DUMP not set";
    diagram_area->setAutoFillBackground(true);
    for (QWidget* area : {diagram_area, config_area, petrol_area, gas_area}) {
        // An area paints no background of its own by default, and a new QPixmap starts with
        // undefined content, so without this the gaps between the controls could hold stray
        // pixels.
        area->setAutoFillBackground(true);
        for (const int scale : {1, 2}) {
            // The picture gets scale times the pixels each way, and the device ratio set next
            // keeps the panel's layout the same. At 2 the controls are drawn finer, not in a
            // corner of a larger picture.
            QPixmap picture(area->size() * scale);
            picture.setDevicePixelRatio(scale);
            area->render(&picture);
            const QString sub = dir + QStringLiteral("/%1x").arg(scale);
            ASSERT_TRUE(QDir().mkpath(sub));
            EXPECT_TRUE(picture.save(sub + QLatin1Char('/') + area->objectName() + QStringLiteral(".png")));
        }
    }
}

}  // namespace
