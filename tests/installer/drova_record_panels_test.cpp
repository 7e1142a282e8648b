// Drova's main window shows what the ECU holds, through its real windows on
// the fake ECU: after connecting, the diagram, its offset and angle and the
// short configuration show the ECU's record, and an arrow steps from the
// ECU's value; a car file, the configuration window's Transmit, the
// calibration window's 'T' and the automatic calibration's write show in the
// panels too. Its combo boxes change only by a deliberate choice: a letter is
// the window's hot key, a wheel passes over them, a pick from the open list
// writes.
#include "drova_link_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>
#include <QLineEdit>

#include "record/calibration_curve.h"
#include "config/calibration_transmit.h"
#include "record/config_file_state.h"
#include "config/curve_transmit_wait.h"
#include "config/param_change.h"
#include "record/type_tables.h"
#include "frame/frame_state.h"
#include "frame/gas_forcing.h"
#include "frame/settings.h"
#include "frame/views/image_control.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/pages/clb_page.h"
#include "installer/panel_logic.h"
#include "installer/views/drova_calibration_window.h"
#include "installer/views/drova_config_window.h"
#include "installer/views/drova_live_view.h"
#include "link/block_decoders.h"
#include "link/exchange_scripts.h"
#include "support/mode_frames.h"
#include "support/scripted_dialogs.h"

namespace drova_test {
namespace {

using Pair = test_support::Fake_ECU_Memory::Pair;

const Family Record_ECU{Class_Script, "4.30"};
const Pair Petrol_Mode{0x00, 0x01};

class Record_Panels : public Drova_Link_Test {
protected:
    void TearDown() override
    {
        Curve_Transmit_Reset();
        Drova_Link_Test::TearDown();
    }

    // An ECU that holds MATRIX injectors on six cylinders, a level sensor of
    // its own and a curve off the factory line that the up-downs cannot show
    // exactly; the program knows only its defaults until it reads them.
    // tune changes the ECU's record and curve further before they are seeded.
    void Connect_To_Non_Default_ECU(const Family& f = Record_ECU, const std::function<void()>& tune = {})
    {
        Make_ECU(f);
        Make_Windows();
        const Configuration_Class defaults = Configuration;
        const auto petrol = CLB_Petrol_Point;
        const auto gas = CLB_Gas_Point;
        Configuration.Inject_Type = QStringLiteral("MATRIX");
        Configuration.Inject_Num = 6;
        Configuration.Level_Type = Level_Type_Name_Of(3);
        for (int i = 0; i <= CLB_Last_Index(); ++i) {
            const auto k = static_cast<std::size_t>(i);
            CLB_Gas_Point[k] = CLB_Petrol_Point[k] * 6 / 5 + 1413 + 7 * i;
        }
        if (tune)
            tune();
        Calc_CLB_Slopes();
        ecu_gas = CLB_Gas_Point;
        test_support::Seed_From_Record(*memory, memory->Version());
        Configuration = defaults;
        CLB_Petrol_Point = petrol;
        CLB_Gas_Point = gas;
        ASSERT_NE(Configuration.Inject_Type, QStringLiteral("MATRIX"));
        ASSERT_NE(Configuration.Inject_Num, 6);
        ASSERT_TRUE(Start_Connected());
        ASSERT_EQ(CLB_Gas_Point, ecu_gas) << "the ECU's curve was read";
        ASSERT_EQ(Configuration.Inject_Num, 6);
    }

    void Click(QWidget* control) const { QTest::mouseClick(control, Qt::LeftButton); }

    QToolButton* Arrow(Up_Down* up_down, Qt::ArrowType arrow) const
    {
        for (QToolButton* b : up_down->findChildren<QToolButton*>())
            if (b->arrowType() == arrow)
                return b;
        return nullptr;
    }

    // The gas time the ECU holds at a point of the curve.
    int ECU_Gas(int point) const
    {
        const auto held = memory->Get(test_support::Point_Code(point, 1));
        return held ? held->B2 * 256 + held->B3 : -1;
    }

    bool Exchange_Settled(std::size_t from)
    {
        return Wait_Until([&] { return Pending_Command == 0 && !Transmit_Busy && !Transmit_CLB_After_CFG &&
                                       !Read_All_Data && !Curve_Transmit_Waiting() && Polls_Since(from) >= 2; },
                          15000);
    }

    // The diagram, its offset and angle, and the short configuration show
    // the record and the curve as they are now.
    void Expect_Panels_Show_Record(const std::string& what) const
    {
        const Drova_Main_View& v = window->View;
        const Drova_Diagram_Panel& d = *v.Diagram;
        const std::int32_t first = CLB_Gas_Point[0];
        const std::int32_t last = CLB_Gas_Point[static_cast<std::size_t>(CLB_Last_Index())];
        EXPECT_EQ(d.UpDown_D_Offset->Position(), first / 10) << what;
        EXPECT_EQ(d.Panel_D_Offset->text(), Diagram_Position_Text(first / 10)) << what;
        EXPECT_EQ(d.UpDown_D_Angl->Position(), last / 10) << what;
        EXPECT_EQ(d.Panel_D_Angl->text(), Diagram_Position_Text(last / 10)) << what;
        // The picture as it shows now against one drawn afresh from the curve.
        const QImage shown = d.Image_Diagram->Picture().copy();
        Draw_Diagram();
        EXPECT_TRUE(shown == d.Image_Diagram->Picture()) << what << ": the diagram draws the curve";

        const Drova_Config_Panel& c = *v.Config;
        EXPECT_EQ(c.ComboBox_Inject_Type->currentText(), Configuration.Inject_Type) << what;
        EXPECT_EQ(c.ComboBox_Level_Type->currentText(), Configuration.Level_Type) << what;
        EXPECT_EQ(c.UpDown_Inject_Num->Position(), Configuration.Inject_Num) << what;
        EXPECT_EQ(c.Panel_Inject_Num->text(), QString::number(Configuration.Inject_Num)) << what;
        for (int button = 1; button <= Gas_Inject_Buttons; ++button) {
            const Speed_Button* b = v.Injectors->Gas_Inject(button);
            const bool counts = Gas_Fors_Counts(button, Configuration.Inject_Num);
            EXPECT_EQ(!b->isHidden(), counts) << what << ": forcing button " << button;
            EXPECT_EQ(b->isEnabled(), counts) << what << ": forcing button " << button;
        }
    }

    std::vector<Pair> Mode_Frames_Since(std::size_t from) const { return test_support::Mode_Frames_Since(fake, from); }

    std::array<std::int32_t, CLB_Points_Max> ecu_gas{};
};

// ---------------------------------------------------------------- the record shown

TEST_F(Drova_Window_Test, The_Panels_Follow_The_Record_And_The_Curve_While_The_Window_Lives)
{
    const QStringList none;
    ASSERT_EQ(Configuration_Notice().Names(), none);
    ASSERT_EQ(CLB_Curve_Notice().Names(), none);
    Start();
    // The configuration window's page first, as it is bound with the window's hosts.
    EXPECT_EQ(Configuration_Notice().Names(),
              (QStringList{QStringLiteral("Configuration page"), QStringLiteral("Drova panels")}));
    EXPECT_EQ(CLB_Curve_Notice().Names(), QStringList{QStringLiteral("Drova panels")});
    Finish();
    EXPECT_EQ(Configuration_Notice().Names(), none);
    EXPECT_EQ(CLB_Curve_Notice().Names(), none);
}

TEST_F(Record_Panels, After_Connecting_The_Panels_Show_The_ECU_And_An_Arrow_Steps_From_Its_Value)
{
    Connect_To_Non_Default_ECU();
    Expect_Panels_Show_Record("after connecting");
    // For a person's review: DROVA_RECORD_DUMP=DIR writes the window as connected.
    if (const QString dir = qEnvironmentVariable("DROVA_RECORD_DUMP"); !dir.isEmpty())
        window->grab().save(dir + QStringLiteral("/drova_record_connected.png"));
    const Drova_Main_View& v = window->View;
    EXPECT_EQ(v.Config->ComboBox_Inject_Type->currentText(), QStringLiteral("MATRIX"));
    EXPECT_EQ(v.Config->Panel_Inject_Num->text(), QStringLiteral("6"));
    EXPECT_EQ(v.Config->ComboBox_Level_Type->currentText(), Level_Type_Name_Of(3));

    // Angl ▲: the last point one step (50 µs) above the ECU's, the first kept.
    const int last = CLB_Last_Index();
    std::size_t from = fake.Received_Count();
    Click(Arrow(v.Diagram->UpDown_D_Angl, Qt::UpArrow));
    const int stepped = (ecu_gas[static_cast<std::size_t>(last)] / 10 + 5) * 10;
    ASSERT_TRUE(Wait_Until([&] { return ECU_Gas(last) == stepped; }, 8000))
        << "the ECU holds " << ECU_Gas(last) << ", not " << stepped;
    EXPECT_EQ(ECU_Gas(0), ecu_gas[0]);
    ASSERT_TRUE(Exchange_Settled(from));
    Expect_Panels_Show_Record("after Angl");

    // Cylinders ▼ from the ECU's six (the installer's most): five.
    const std::size_t blocks = memory->Blocks().size();
    from = fake.Received_Count();
    Click(Arrow(v.Config->UpDown_Inject_Num, Qt::DownArrow));
    ASSERT_TRUE(Wait_Until([&] { return Blocks_Since(blocks).find('F') != std::string::npos; }, 8000));
    ASSERT_TRUE(Exchange_Settled(from));
    EXPECT_EQ(Configuration.Inject_Num, 5);
    EXPECT_EQ(Configuration.Inject_Type, QStringLiteral("MATRIX"));
    EXPECT_EQ(memory->Get('F'), test_support::Record_Pair('F', Class_Script)) << "MATRIX on five cylinders";
    Expect_Panels_Show_Record("after the cylinders");
}

// The offset and angle show the ECU's curve even where the injection range
// would not reach it, and an arrow that cannot move them from the ECU's value
// writes nothing: the curve never goes to where the arrow stopped (an up
// arrow never lowers it). The other arrow steps from the value shown.
struct Diagram_End_Case {
    const char* Name;
    bool Offset;             // else the angle
    int Inject_Range;        // ms
    std::optional<std::int32_t> Gas;  // the ECU's gas time at the control's point (µs), else the seed's
    Qt::ArrowType Stuck;     // the arrow at its end
    std::int32_t Stepped;    // the gas time after the other arrow
};

void PrintTo(const Diagram_End_Case& c, std::ostream* os)
{
    *os << c.Name;
}

class Record_Panels_Diagram_Ends : public Record_Panels, public ::testing::WithParamInterface<Diagram_End_Case> {};

TEST_P(Record_Panels_Diagram_Ends, Show_The_ECUs_Curve_And_An_Arrow_At_Its_End_Writes_Nothing)
{
    const Diagram_End_Case& c = GetParam();
    const int point = [&] { return c.Offset ? 0 : CLB_Last_Index(); }();
    Connect_To_Non_Default_ECU(Record_ECU, [&] {
        Configuration.Inject_Range = c.Inject_Range;
        if (c.Gas)
            CLB_Gas_Point[static_cast<std::size_t>(c.Offset ? 0 : CLB_Last_Index())] = *c.Gas;
    });
    ASSERT_EQ(Configuration.Inject_Range, c.Inject_Range);
    if (!c.Offset) {
        ASSERT_GT(CLB_Gas_Point[static_cast<std::size_t>(point)], c.Inject_Range * 1000) << "past the range";
    }
    Expect_Panels_Show_Record("after connecting");
    const Drova_Diagram_Panel& d = *window->View.Diagram;
    Up_Down* up_down = c.Offset ? d.UpDown_D_Offset : d.UpDown_D_Angl;

    std::size_t from = fake.Received_Count();
    Click(Arrow(up_down, c.Stuck));
    EXPECT_FALSE(Curve_Transmit_Waiting()) << "nothing moved";
    ASSERT_TRUE(Exchange_Settled(from));
    EXPECT_EQ(CLB_Gas_Point, ecu_gas);
    for (int i = 0; i <= CLB_Last_Index(); ++i)
        EXPECT_EQ(ECU_Gas(i), ecu_gas[static_cast<std::size_t>(i)]) << "point " << i;
    Expect_Panels_Show_Record("after the arrow at its end");

    from = fake.Received_Count();
    Click(Arrow(up_down, c.Stuck == Qt::UpArrow ? Qt::DownArrow : Qt::UpArrow));
    ASSERT_TRUE(Wait_Until([&] { return ECU_Gas(point) == c.Stepped; }, 8000))
        << "the ECU holds " << ECU_Gas(point) << ", not " << c.Stepped;
    ASSERT_TRUE(Exchange_Settled(from));
    Expect_Panels_Show_Record("after the other arrow");
}

INSTANTIATE_TEST_SUITE_P(
    Arrows, Record_Panels_Diagram_Ends,
    ::testing::Values(Diagram_End_Case{"Angle_Past_The_Injection_Range", false, 24, std::nullopt, Qt::UpArrow, 31410},
                      Diagram_End_Case{"Offset_Below_A_Step", true, 32, 7, Qt::DownArrow, 50}),
    [](const auto& info) { return std::string(info.param.Name); });

// The cylinder count steps from the ECU's six as far as the firmware drives
// (8 skipping 7, or 6) and down to 4; each step writes 'F' once, an arrow at
// its end writes nothing. The live rows stay at six.
struct Cylinder_Case {
    const char* Name;
    Family Firmware;
    // Per click (true: up), the count after it.
    std::vector<std::pair<bool, int>> Clicks;
};

void PrintTo(const Cylinder_Case& c, std::ostream* os)
{
    *os << c.Name;
}

class Record_Panels_Cylinders : public Record_Panels, public ::testing::WithParamInterface<Cylinder_Case> {};

TEST_P(Record_Panels_Cylinders, Step_To_The_Firmwares_Most_And_An_Arrow_At_Its_End_Writes_Nothing)
{
    Connect_To_Non_Default_ECU(GetParam().Firmware);
    const Drova_Main_View& v = window->View;
    const auto f_writes = [&] {
        const std::string codes = Blocks_Since(0);
        return std::count(codes.begin(), codes.end(), 'F');
    };
    // A request the link writes again: its answer came after the time-out
    // or was refused (a late answer read in its place), as on a loaded
    // machine. A block written again so reaches the ECU twice, as one write.
    const auto again = [this] {
        const Link_Counters& c = Link().Counters;
        return c.Resends + c.Refused_Length + c.Refused_Header + c.Refused_Sum;
    };
    // Nothing waits to be written and the ECU has answered polls since.
    const auto settled = [&](std::size_t from) {
        return Wait_Until([&] { return !Parameter_Write_Waits() && Polls_Since(from) >= 3; }, 15000);
    };
    for (const auto& [up, count] : GetParam().Clicks) {
        const std::string what = std::string(up ? "up" : "down") + " to " + std::to_string(count);
        const int before = Configuration.Inject_Num;
        const auto writes = f_writes();
        const long again_before = again();
        const std::size_t from = fake.Received_Count();
        Click(Arrow(v.Config->UpDown_Inject_Num, up ? Qt::UpArrow : Qt::DownArrow));
        if (count != before) {
            ASSERT_TRUE(Wait_Until([&] { return f_writes() > writes; }, 8000)) << what;
        }
        ASSERT_TRUE(settled(from)) << what;
        EXPECT_EQ(Configuration.Inject_Num, count) << what;
        EXPECT_EQ(v.Config->Panel_Inject_Num->text(), QString::number(count)) << what;
        EXPECT_EQ(v.Config->UpDown_Inject_Num->Position(), count) << what;
        if (count == before) {
            EXPECT_EQ(f_writes(), writes) << what;
        } else {
            EXPECT_GE(f_writes() - writes, 1) << what;
            EXPECT_LE(f_writes() - writes, 1 + again() - again_before) << what;
        }
        if (count != before) {
            EXPECT_EQ(memory->Get('F'), test_support::Record_Pair('F', Class_Script)) << what;
        }
        EXPECT_LE(v.Live->Rows_Placed, 6) << what;
        EXPECT_TRUE(v.Live->Petrol[6].Time->isHidden() && v.Live->Gas[7].Time->isHidden()) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Firmware, Record_Panels_Cylinders,
    ::testing::Values(
        Cylinder_Case{"Eight_On_4_52", Family{Class_Script, "4.52"},
                      {{true, 8}, {true, 8}, {false, 6}, {false, 5}, {false, 4}, {false, 4}, {true, 5}}},
        Cylinder_Case{"Six_On_6_50", Family{Class_Script, "6.50"}, {{true, 6}, {true, 6}, {false, 5}, {true, 6}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Record_Panels, A_Car_File_A_Transmit_And_The_Calibrations_Write_Show_In_The_Panels)
{
    Connect_To_Non_Default_ECU();
    test_support::Scripted_Dialogs dialogs;
    Settings->CFG_File_Path = work.path();
    Controls_Ready = true;
    const Drova_Main_View& v = window->View;

    struct Case {
        const char* What;
        std::function<void()> Act;
    };
    const Case cases[] = {
        {"a car file loaded",
         [&] {
             // A file that holds four cylinders, another level sensor and a lower curve.
             QTest::mouseDClick(v.Config->Label_Config, Qt::LeftButton);
             ASSERT_TRUE(drova::Config_Window_Open());
             Cfg_View& cfg = drova::Form_CFG->View;
             ASSERT_TRUE(Exchange_Settled(fake.Received_Count()));
             const Configuration_Class held = Configuration;
             const auto gas = CLB_Gas_Point;
             cfg.Edit_Car_Num->setText(QStringLiteral("REC1"));
             Configuration.Inject_Num = 4;
             Configuration.Level_Type = Level_Type_Name_Of(2);
             for (std::int32_t& g : CLB_Gas_Point)
                 g = std::max(0, g - 917);
             const QString file = Path(QStringLiteral("REC1.cfg"));
             dialogs.Answer_Path(file);
             cfg.Button_CFG_Save->click();
             ASSERT_TRUE(Wait_Until([&] { return QFile::exists(file); }, 5000));
             ASSERT_TRUE(Exchange_Settled(fake.Received_Count()));
             Configuration = held;
             CLB_Gas_Point = gas;
             Show_Config_Panel();
             Show_Diagram_Controls();
             Draw_Diagram();
             dialogs.Answer_Path(file);
             cfg.Button_CFG_Load->click();
             ASSERT_TRUE(Wait_Until([] { return Configuration.Inject_Num == 4; }, 5000)) << "the file was loaded";
         }},
        {"the configuration window's Transmit",
         [&] {
             Cfg_View& cfg = drova::Form_CFG->View;
             const int before = Configuration.Inject_Num;
             cfg.UpDown_CFG_Inject_Num->Step(Up_Down_Button::Up);
             ASSERT_NE(Configuration.Inject_Num, before);
             cfg.Button_CFG_Transmitt->click();
         }},
        {"the calibration window's T",
         [&] {
             drova::Form_CFG->close();
             QTest::mouseDClick(v.Diagram->Image_Diagram, Qt::LeftButton);
             ASSERT_NE(drova::Form_CLB, nullptr);
             ASSERT_TRUE(Exchange_Settled(fake.Received_Count()));
             drova::TForm_CLB& clb = *drova::Form_CLB;
             const auto before = CLB_Gas_Point;
             QTest::keyClick(clb.windowHandle(), Qt::Key_1);
             for (int i = 0; i < 4; ++i)
                 QTest::keyClick(clb.windowHandle(), Qt::Key_Up);
             QTest::keyClick(clb.windowHandle(), Qt::Key_Escape);
             ASSERT_NE(CLB_Gas_Point, before) << "the keys moved a point";
             clb.View.Button_CLB_Transmitt->click();
         }},
        {"the automatic calibration's curve write",
         [&] {
             if (drova::Form_CLB)
                 drova::Form_CLB->close();
             for (int i = 0; i <= CLB_Last_Index(); ++i)
                 CLB_Gas_Point[static_cast<std::size_t>(i)] += 263;
             CLB_Transmit();
         }},
    };
    for (const Case& c : cases) {
        const std::size_t from = fake.Received_Count();
        c.Act();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Exchange_Settled(from)) << c.What;
        Expect_Panels_Show_Record(c.What);
    }
}

// ---------------------------------------------------------------- combo boxes

TEST_F(Record_Panels, A_Letter_In_A_Focused_Combo_Is_The_Windows_Hot_Key_And_Picks_No_Entry)
{
    Connect_To_Non_Default_ECU();
    const Drova_Config_Panel& c = *window->View.Config;
    for (QComboBox* combo : {c.ComboBox_Inject_Type, c.ComboBox_Level_Type, c.ComboBox_ACB_Script}) {
        const QString name = combo->objectName();
        const QString shown = combo->currentText();
        const QString injector = Configuration.Inject_Type, level = Configuration.Level_Type;
        const QString script = Settings->ACB_SCR_Type;
        window->activateWindow();
        combo->setFocus();
        ASSERT_TRUE(combo->hasFocus()) << name.toStdString();
        const std::size_t blocks = memory->Blocks().size();
        const std::size_t from = fake.Received_Count();
        // P is the switch panel's petrol (and the first letter of "PLANIjet").
        QTest::keyClick(window->windowHandle(), Qt::Key_P);
        ASSERT_TRUE(test_support::Modes_Arrive(fake, from, 1)) << name.toStdString() << ": the hot key acts";
        EXPECT_EQ(Mode_Frames_Since(from).front(), Petrol_Mode) << name.toStdString();
        for (const Qt::Key key : {Qt::Key_M, Qt::Key_Down, Qt::Key_End})
            QTest::keyClick(window->windowHandle(), key);
        ASSERT_TRUE(Exchange_Settled(from));
        EXPECT_EQ(combo->currentText(), shown) << name.toStdString();
        EXPECT_EQ(Configuration.Inject_Type, injector) << name.toStdString();
        EXPECT_EQ(Configuration.Level_Type, level) << name.toStdString();
        EXPECT_EQ(Settings->ACB_SCR_Type, script) << name.toStdString();
        EXPECT_EQ(Blocks_Since(blocks), "") << name.toStdString() << ": nothing written";
    }
}

TEST_F(Record_Panels, A_Wheel_Passes_Over_A_Combo_And_A_Pick_From_Its_Open_List_Writes)
{
    Connect_To_Non_Default_ECU();
    QComboBox* level = window->View.Config->ComboBox_Level_Type;
    const QString held = Configuration.Level_Type;
    window->activateWindow();
    window->setFocus();
    ASSERT_FALSE(level->hasFocus());

    std::size_t blocks = memory->Blocks().size();
    std::size_t from = fake.Received_Count();
    for (const int delta : {-120, 120, -120}) {
        const QPointF at(level->width() / 2.0, level->height() / 2.0);
        QWheelEvent wheel(at, level->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(level, &wheel);
    }
    ASSERT_TRUE(Exchange_Settled(from));
    EXPECT_EQ(level->currentText(), held);
    EXPECT_EQ(Configuration.Level_Type, held);
    EXPECT_EQ(Blocks_Since(blocks), "") << "a wheel writes nothing";

    // Opened from the keyboard, an entry chosen by the keys is written.
    level->setFocus();
    blocks = memory->Blocks().size();
    from = fake.Received_Count();
    QTest::keyClick(level, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Wait_Until([&] { return level->view()->isVisible(); }, 2000)) << "the list opens";
    QTest::keyClick(level->view(), Qt::Key_Down);
    QTest::keyClick(level->view(), Qt::Key_Return);
    ASSERT_NE(Configuration.Level_Type, held);
    EXPECT_EQ(level->currentText(), Configuration.Level_Type);
    ASSERT_TRUE(Wait_Until([&] { return Blocks_Since(blocks).find('S') != std::string::npos; }, 8000));
    ASSERT_TRUE(Exchange_Settled(from));
    EXPECT_EQ(memory->Get('S'), test_support::Record_Pair('S', Class_Script));
}

// A level sensor picked in the main window brings its own thresholds and
// flags, not the ones of the sensor the ECU held, and the ECU gets them.
TEST_F(Record_Panels, A_Level_Sensor_Picked_In_The_Main_Window_Brings_Its_Own_Thresholds)
{
    Connect_To_Non_Default_ECU();
    QComboBox* level = window->View.Config->ComboBox_Level_Type;
    const QString held = Configuration.Level_Type;
    window->activateWindow();
    level->setFocus();
    const std::size_t blocks = memory->Blocks().size();
    const std::size_t from = fake.Received_Count();
    QTest::keyClick(level, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Wait_Until([&] { return level->view()->isVisible(); }, 2000)) << "the list opens";
    QTest::keyClick(level->view(), Qt::Key_Down);
    QTest::keyClick(level->view(), Qt::Key_Return);
    const QString picked = Configuration.Level_Type;
    ASSERT_NE(picked, held);
    ASSERT_GT(Level_Type_Index_Of(picked), 0);
    const Level_Sensor_Box_Class& box = Level_Sensor_Box_List[std::size_t(Level_Type_Index_Of(picked)) - 1];
    const Configuration_Class& c = Configuration;
    EXPECT_EQ((std::array{c.Level1, c.Level2, c.Level3, c.Level4, c.Level5}),
              (std::array{box.Level1, box.Level2, box.Level3, box.Level4, box.Level5}))
        << picked.toStdString() << "'s thresholds";
    EXPECT_EQ(c.Level_Invert, box.Invert);
    EXPECT_EQ(c.Level_90, box.Level_90);
    ASSERT_TRUE(Wait_Until([&] { return Blocks_Since(blocks).find('S') != std::string::npos; }, 8000));
    ASSERT_TRUE(Exchange_Settled(from));
    for (const std::uint8_t code : {'S', 'T', 'U', 'V', 'W', 'X'})
        EXPECT_EQ(memory->Get(code), test_support::Record_Pair(code, Class_Script)) << char(code);
}

// The entry already held, picked again from the open list (as one closes a
// list looked into), changes nothing: the tuned curve, the injector timing
// and the level thresholds stay the ECU's, and nothing is written.
TEST_F(Record_Panels, Picking_The_Entry_Already_Held_Writes_Nothing)
{
    Connect_To_Non_Default_ECU();
    const Drova_Config_Panel& c = *window->View.Config;
    for (QComboBox* combo : {c.ComboBox_Inject_Type, c.ComboBox_Level_Type}) {
        const std::string name = combo->objectName().toStdString();
        const Configuration_Class held = Configuration;
        const QString shown = combo->currentText();
        window->activateWindow();
        combo->setFocus();
        const std::size_t blocks = memory->Blocks().size();
        const std::size_t from = fake.Received_Count();
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(Wait_Until([&] { return combo->view()->isVisible(); }, 2000)) << name << ": the list opens";
        QTest::keyClick(combo->view(), Qt::Key_Return);
        ASSERT_TRUE(Wait_Until([&] { return !combo->view()->isVisible(); }, 2000)) << name << ": the list closes";
        EXPECT_EQ(combo->currentText(), shown) << name;
        EXPECT_FALSE(Curve_Transmit_Waiting()) << name;
        ASSERT_TRUE(Exchange_Settled(from)) << name;
        EXPECT_EQ(Written_Since(from), "") << name << ": nothing written";
        EXPECT_EQ(Blocks_Since(blocks), "") << name;
        EXPECT_EQ(CLB_Gas_Point, ecu_gas) << name;
        int changed = 0;
        Configuration_For_Each_ECU_Field([&](auto field) { changed += !(Configuration.*field == held.*field); });
        EXPECT_EQ(changed, 0) << name << ": fields of the record changed";
        for (int i = 0; i <= CLB_Last_Index(); ++i)
            EXPECT_EQ(ECU_Gas(i), ecu_gas[static_cast<std::size_t>(i)]) << name << ": point " << i;
    }
}

}  // namespace
}  // namespace drova_test
