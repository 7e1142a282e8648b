// An edit on the Configuration page that waits for Transmit when the new-car
// wizard opens was never in the ECU: the wizard's Cancel gives the ECU back
// exactly the bytes it held, never the edit, whether the wizard sent only its
// RPM source (parameter 'E') or a whole configuration from its R.P.M. page.
// The page is the program's configuration: once the Cancel is over it shows
// its edit again, still unsent, for its own Transmit.
// The ECU holds values the page cannot show exactly.
// The curve, its idle point and the factors the Cancel gives back are those
// the ECU held at the opening, not the record's unsent edits of them, nor
// those of a car file loaded and not sent; and another ECU answering after a
// cable pull gets nothing of the first one.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QLineEdit>

#include <atomic>
#include <functional>
#include <memory>
#include <set>

#include "config/config_file.h"
#include "config/param_change.h"
#include "record/ecu_image.h"
#include "config/views/wizard_steps.h"
#include "frame/language.h"
#include "frame/views/pages/cfg_page.h"
#include "link/param_neighbours.h"
#include "platform/views/vcl_controls.h"
#include "config/acb_adjust.h"
#include "record/calibration_curve.h"
#include "support/ecu_swap_runs.h"
#include "support/message_capture.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"
#include "support/record_encoding.h"
#include "wizard_ecu_fixture.h"

namespace {

using namespace workshop_test;

// What the wizard sends before its Cancel.
enum class Sent { Source, Transmit };

struct Edit_Case {
    const char* what;
    Sent sent;
    // The page's edit, of a field the give-back's frames carry (the frame's
    // code); the field's value in the record, as the ECU holds it, and as
    // the page's control shows it.
    std::uint8_t code;
    std::function<void(TForm_ZelmarGAS&)> edit;
    std::function<int()> value;
    std::function<int()> held;
    std::function<int(TForm_ZelmarGAS&)> shown;
};

const Edit_Case Cases[] = {
    {"gas-to-petrol time ('E') x the source alone", Sent::Source, 'E',
     [](TForm_ZelmarGAS& w) { w.CFG.UpDown_CFG_GP_Time->Step(Up_Down_Button::Up); },
     [] { return Configuration.GP_Time; }, [] { return Configuration_Held().GP_Time; },
     [](TForm_ZelmarGAS& w) { return w.CFG.UpDown_CFG_GP_Time->Value(); }},
    {"gas-to-petrol time ('E') x the R.P.M. page's Transmit", Sent::Transmit, 'E',
     [](TForm_ZelmarGAS& w) { w.CFG.UpDown_CFG_GP_Time->Step(Up_Down_Button::Up); },
     [] { return Configuration.GP_Time; }, [] { return Configuration_Held().GP_Time; },
     [](TForm_ZelmarGAS& w) { return w.CFG.UpDown_CFG_GP_Time->Value(); }},
    {"switch-over temperature ('A') x the R.P.M. page's Transmit", Sent::Transmit, 'A',
     [](TForm_ZelmarGAS& w) { w.CFG.UpDown_CFG_PG_Temper->Step(Up_Down_Button::Up); },
     [] { return Configuration.PG_Temper; }, [] { return Configuration_Held().PG_Temper; },
     [](TForm_ZelmarGAS& w) { return w.CFG.UpDown_CFG_PG_Temper->Value(); }},
};

class Wizard_Cancel_Page_Edit : public Wizard_ECU_Test {};

TEST_P(Wizard_Cancel_Page_Edit, Gives_The_ECU_Back_What_It_Held_And_The_Page_Its_Edit_Unsent)
{
    memory.Set_Car_Name("AB123");
    test_support::Message_Capture told;  // the ECU's type indices no list holds
    TForm_ZelmarGAS& w = Start(Test_Timing());
    Seed();
    test_support::Seed_Off_Grid(memory, memory.Version());
    CFG_Unsaved = false;
    w.Start_Up();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    ASSERT_TRUE(Wait_Until([&] { return !Read_All_Data && Polls_Since(0) >= 2; }, 10000));
    ASSERT_TRUE(Wait_Until([&] { return Pending_Command == 0 && !Transmit_Busy && Polls_Since(0) >= 4; }, 10000));
    Show(w);
    ASSERT_FALSE(Settings->Transmit_Now) << "the page's edits wait for Transmit";
    auto found = memory.Pairs();
    Bytes name = memory.Car_Name();

    int number = 0;
    for (const Edit_Case& c : Cases) {
        SCOPED_TRACE(c.what);
        // The chain family's R.P.M. page has no Transmit.
        if (c.sent == Sent::Transmit && Cls() == test_support::Class_Chain)
            continue;
        const int ecu_value = c.value();
        c.edit(w);
        const int edit = c.value();
        ASSERT_NE(edit, ecu_value);
        ASSERT_FALSE(Parameter_Write_Waits()) << "the edit waits for Transmit";

        w.Frame.Button_Input->click();
        ASSERT_TRUE(Form_ZK_Input && Form_ZK_Input->isVisible());
        TForm_ZK_Input& z = *Form_ZK_Input;
        z.Edit_Car_Num->setText(QStringLiteral("QQ11") + QString::number(++number));
        Next_To(z, 5);
        std::size_t from = fake.Received_Count();
        if (c.sent == Sent::Source) {
            Radio_Group* source = z.Steps->RadioGroup_IN_RPM_Source;
            const int one_two = static_cast<int>(source->Items().indexOf(QStringLiteral("1:2")));
            ASSERT_GE(one_two, 0);
            ASSERT_NE(source->Item_Index(), one_two) << "the fake must hold another source";
            source->Button(one_two)->click();
            ASSERT_TRUE(Wait_Until([&] { return memory.Get('E') != found.at('E'); }, 10000)) << "the source went";
            ASSERT_TRUE(Wait_Until([&] { return !CFG_Unsaved && Polls_Since(from) >= 4; }, 10000));
        } else {
            z.Steps->Button_CFG_Transmitt->click();
            ASSERT_TRUE(Write_Done(from));
            ASSERT_TRUE(Wait_Until([&] { return memory.Pairs() != found; }, 5000)) << "the Transmit wrote nothing";
        }
        Next_To(z, 6);

        from = fake.Received_Count();
        z.Button_IN_Cancel->click();
        ASSERT_FALSE(z.isVisible());
        EXPECT_TRUE(Wait_Until([&] { return memory.Pairs() == found && memory.Car_Name() == name; }, 15000));
        ASSERT_TRUE(Write_Done(from));
        ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 4 && Pending_Command == 0; }, 10000));
        for (const auto& [code, pair] : memory.Pairs())
            EXPECT_EQ(pair, found.at(code)) << "code " << int(code) << " '" << char(code) << "'";
        EXPECT_EQ(memory.Car_Name(), name);
        // Once the Cancel's reading is in, the page shows its edit again,
        // still unsent, beside what the ECU holds.
        EXPECT_TRUE(Wait_Until([&] { return c.value() == edit; }, 5000)) << "the page dropped its edit";
        EXPECT_EQ(c.shown(w), edit);
        EXPECT_EQ(c.held(), ecu_value);
        EXPECT_FALSE(Parameter_Write_Waits());
        EXPECT_EQ(memory.Get(c.code), found.at(c.code));

        // The page's own Transmit sends it as shown.
        const std::optional<Pair> edited = Encoded(c.code);
        ASSERT_NE(edited, found.at(c.code));
        from = fake.Received_Count();
        w.CFG.Button_CFG_Transmitt->click();
        ASSERT_TRUE(Write_Done(from));
        ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 4 && Pending_Command == 0; }, 10000));
        EXPECT_EQ(memory.Get(c.code), edited);
        EXPECT_EQ(c.held(), edit);
        found = memory.Pairs();
        name = memory.Car_Name();
    }
}

// The cable pulled before the wizard sent anything: the lost link is its
// Cancel, which cannot read the ECU back, so the page keeps what it showed at
// the opening, its unsent edit too, and no one is told that the ECU holds
// what the wizard sent.
TEST_P(Wizard_Cancel_Page_Edit, Without_The_ECU_The_Page_Keeps_Its_Edit_And_Nothing_Is_Said_Sent)
{
    TForm_ZelmarGAS& w = Start_Connected();
    Show(w);
    const int ecu_time = Configuration.GP_Time;
    w.CFG.UpDown_CFG_GP_Time->Step(Up_Down_Button::Up);
    const int edit = Configuration.GP_Time;
    ASSERT_NE(edit, ecu_time);
    w.Frame.Button_Input->click();
    ASSERT_TRUE(Form_ZK_Input && Form_ZK_Input->isVisible());
    TForm_ZK_Input& z = *Form_ZK_Input;
    z.Edit_Car_Num->setText(QStringLiteral("PC77"));
    Next_To(z, 5);
    test_support::Message_Capture told;
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 15000));

    EXPECT_FALSE(z.isVisible());
    ASSERT_EQ(told.Texts.size(), 1) << told.Texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(told.Texts[0].startsWith(Lang_Text(QStringLiteral("Wizard_Link_Lost"))));
    EXPECT_FALSE(told.Texts[0].contains(Lang_Text(QStringLiteral("Wizard_Give_Back_On_Return"))));
    z.Button_IN_Cancel->click();
    EXPECT_EQ(told.Texts.size(), 1);
    EXPECT_EQ(Configuration.GP_Time, edit);
}

// With every edit sent at once, an edit still in its quiet time when the
// wizard opens is on its way to the ECU: Cancel leaves it there.
TEST_P(Wizard_Cancel_Page_Edit, An_Edit_On_Its_Way_To_The_ECU_At_The_Opening_Stays_There)
{
    TForm_ZelmarGAS& w = Start_Connected();
    Show(w);
    Settings->Transmit_Now = true;
    w.CFG.UpDown_CFG_GP_Time->Step(Up_Down_Button::Up);
    ASSERT_TRUE(Transmit_Now_Waiting());
    const std::optional<Pair> edited = Encoded('E');
    ASSERT_NE(memory.Get('E'), edited);
    w.Frame.Button_Input->click();
    ASSERT_TRUE(Form_ZK_Input && Form_ZK_Input->isVisible());
    TForm_ZK_Input& z = *Form_ZK_Input;
    z.Edit_Car_Num->setText(QStringLiteral("TN55"));
    ASSERT_TRUE(Wait_Until([&] { return memory.Get('E') == edited && !Parameter_Write_Waits(); }, 10000));
    Next_To(z, 6);

    const std::size_t from = fake.Received_Count();
    z.Button_IN_Cancel->click();
    EXPECT_FALSE(z.isVisible());
    ASSERT_TRUE(Write_Done(from));
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 4 && Pending_Command == 0; }, 10000));
    EXPECT_EQ(memory.Get('E'), edited);
}

// The ECU holds another gas-to-petrol time of its own when the Cancel reads it
// again (the configuration block of a chain ECU without a car name; the script
// family's car-name read goes on to it): the page shows the ECU's value there,
// and its edit of a field the ECU kept.
class Wizard_Cancel_ECU_Moved : public Wizard_ECU_Test {};

TEST_P(Wizard_Cancel_ECU_Moved, A_Field_The_ECU_Holds_Anew_Keeps_The_ECUs_Value)
{
    TForm_ZelmarGAS& w = Start_Connected();
    Show(w);
    ASSERT_FALSE(Settings->Transmit_Now) << "the page's edits wait for Transmit";
    const int ecu_time = Configuration.GP_Time;
    w.CFG.UpDown_CFG_GP_Time->Step(Up_Down_Button::Up);
    const int time_edit = Configuration.GP_Time;
    w.CFG.UpDown_CFG_PG_Temper->Step(Up_Down_Button::Up);
    const int temper_edit = Configuration.PG_Temper;
    ASSERT_NE(time_edit, ecu_time);
    ASSERT_NE(temper_edit, Configuration_Held().PG_Temper);
    w.Frame.Button_Input->click();
    ASSERT_TRUE(Form_ZK_Input && Form_ZK_Input->isVisible());
    TForm_ZK_Input& z = *Form_ZK_Input;
    z.Edit_Car_Num->setText(QStringLiteral("MV88"));
    Next_To(z, 5);

    const std::optional<Pair> found = memory.Get('E');
    ASSERT_TRUE(found);
    Pair moved = *found;
    moved.B2 = static_cast<std::uint8_t>(moved.B2 + 5);
    // The ECU takes its own value before the Cancel reads again: set before
    // the click, so no poll's timing decides whether the reading sees it.
    memory.Set('E', moved);
    z.Button_IN_Cancel->click();
    ASSERT_FALSE(z.isVisible());
    ASSERT_TRUE(Wait_Until([&] { return Configuration_Held().GP_Time != ecu_time; }, 10000)) << "no reading after it";
    EXPECT_TRUE(Wait_Until([&] { return Configuration.PG_Temper == temper_edit; }, 5000))
        << "the edit of a field the ECU kept did not come back";
    EXPECT_EQ(Configuration.GP_Time, Configuration_Held().GP_Time);
    EXPECT_NE(Configuration.GP_Time, time_edit);
    EXPECT_EQ(w.CFG.UpDown_CFG_GP_Time->Value(), Configuration.GP_Time);
    EXPECT_EQ(w.CFG.UpDown_CFG_PG_Temper->Value(), temper_edit);
}

INSTANTIATE_TEST_SUITE_P(Read_Again, Wizard_Cancel_ECU_Moved,
                         ::testing::Values(workshop_test::Family{test_support::Class_Chain, "2.10"},
                                           workshop_test::Family{test_support::Class_Script, "4.52"}),
                         [](const auto& info) {
                             return std::string(info.param.cls == test_support::Class_Chain ? "Chain_210" : "Script");
                         });

// The record holds a car file's identifier, not the ECU's: the whole
// give-back after the R.P.M. page's Transmit sends the one the ECU held at the
// opening, also when a write before the opening gave the ECU a new one.
class Wizard_Cancel_Identifier : public Wizard_ECU_Test {
protected:
    void Cancel_After_Transmit(bool page_transmit_first);
};

void Wizard_Cancel_Identifier::Cancel_After_Transmit(bool page_transmit_first)
{
    TForm_ZelmarGAS& w = Start(Test_Timing());
    Seed();
    memory.Set('_', {0x5A, 0x3C});  // the ECU's own identifier
    CFG_Unsaved = false;
    w.Start_Up();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    ASSERT_TRUE(Wait_Until([&] { return !Read_All_Data && Pending_Command == 0 && !Transmit_Busy && Polls_Since(0) >= 4; },
                           10000));
    Show(w);
    const std::optional<Pair> ecu_own = memory.Get('_');
    ASSERT_EQ(Configuration.Car_ID, ECU_Held().Car_ID);
    ASSERT_NE(Configuration.Car_ID, 0x1234);
    // As a car file's load leaves the record: its identifier, given.
    Configuration.Car_ID = 0x1234;
    Configuration.Car_ID_Given = true;
    if (page_transmit_first) {
        const std::size_t from = fake.Received_Count();
        w.CFG.Button_CFG_Transmitt->click();
        ASSERT_TRUE(Write_Done(from));
        ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 4 && Pending_Command == 0; }, 10000));
        ASSERT_NE(memory.Get('_'), ecu_own) << "the Transmit gave the ECU another identifier";
    }
    const std::optional<Pair> held = memory.Get('_');
    ASSERT_TRUE(held);

    w.Frame.Button_Input->click();
    ASSERT_TRUE(Form_ZK_Input && Form_ZK_Input->isVisible());
    TForm_ZK_Input& z = *Form_ZK_Input;
    z.Edit_Car_Num->setText(QStringLiteral("ID456"));
    Next_To(z, 5);
    std::size_t from = fake.Received_Count();
    z.Steps->Button_CFG_Transmitt->click();
    ASSERT_TRUE(Write_Done(from));
    ASSERT_TRUE(Wait_Until([&] { return memory.Get('_') != held; }, 5000)) << "the Transmit stamped no identifier";

    from = fake.Received_Count();
    z.Button_IN_Cancel->click();
    ASSERT_FALSE(z.isVisible());
    ASSERT_TRUE(Write_Done(from));
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 4 && Pending_Command == 0; }, 10000));
    EXPECT_EQ(memory.Get('_'), held);
}

TEST_P(Wizard_Cancel_Identifier, A_Car_Files_Identifier_In_The_Record_Is_Not_Given_Back)
{
    Cancel_After_Transmit(false);
}

TEST_P(Wizard_Cancel_Identifier, The_Identifier_A_Write_Before_The_Opening_Sent_Is_Given_Back)
{
    Cancel_After_Transmit(true);
}

// The chain family's R.P.M. page has no Transmit.
INSTANTIATE_TEST_SUITE_P(Script, Wizard_Cancel_Identifier,
                         ::testing::Values(workshop_test::Family{test_support::Class_Script, "4.52"}),
                         [](const auto&) { return std::string("Script"); });

// A configuration write with the car file's data (Save_Load_Data) carries
// the curve and the factors: the Cancel after step 5's Transmit gives the ECU
// back the curve, idle point and factors it held at the opening, never the
// chart's or the Adjustment page's unsent edit, and the record shows them.
class Wizard_Cancel_Curve : public Wizard_ECU_Test {};

TEST_P(Wizard_Cancel_Curve, Gives_Back_The_Curve_Idle_Point_And_Factors_The_ECU_Held)
{
    TForm_ZelmarGAS& w = Start_Connected();
    Show(w);
    Settings->Save_Load_Data = true;
    ASSERT_TRUE(CLB_Curve_Held_Known());
    const auto found = memory.Pairs();
    const auto petrol = CLB_Held_Petrol_Points();
    const auto gas = CLB_Held_Gas_Points();
    const std::uint8_t idle = CLB_Held_Idle_Point();
    const auto factors = Inject_Factor_Held();
    // Unsent: a point moved, the idle point set elsewhere, a factor stepped.
    CLB_Gas_Point[3] += 400;
    CLB_Idle_Point = idle == 2 ? 1 : 2;
    CLB_Curve_Edited();
    Inject_Factor[1] = static_cast<std::uint8_t>(Inject_Factor[1] + 13);
    ADJ_Show_Factors();

    w.Frame.Button_Input->click();
    ASSERT_TRUE(Form_ZK_Input && Form_ZK_Input->isVisible());
    TForm_ZK_Input& z = *Form_ZK_Input;
    z.Edit_Car_Num->setText(QStringLiteral("CV31"));
    Next_To(z, 5);
    std::size_t from = fake.Received_Count();
    z.Steps->Button_CFG_Transmitt->click();
    ASSERT_TRUE(Write_Done(from));
    ASSERT_TRUE(Wait_Until([&] { return memory.Get('s') != found.at('s'); }, 5000)) << "no factors in the write";
    Next_To(z, 6);

    from = fake.Received_Count();
    z.Button_IN_Cancel->click();
    ASSERT_FALSE(z.isVisible());
    ASSERT_TRUE(Write_Done(from));
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 4 && Pending_Command == 0; }, 10000));
    // The slopes a curve write sends are made of its points.
    std::set<std::uint8_t> slopes;
    for (int point = 0; point < 9; ++point)
        slopes.insert(test_support::Point_Code(point, 0));
    for (const auto& [code, pair] : memory.Pairs()) {
        if (!slopes.contains(code)) {
            EXPECT_EQ(pair, found.at(code)) << "code " << int(code) << " '" << char(code) << "'";
        }
    }
    EXPECT_EQ(CLB_Petrol_Point, petrol);
    EXPECT_EQ(CLB_Gas_Point, gas);
    EXPECT_EQ(CLB_Idle_Point, idle);
    EXPECT_EQ(Inject_Factor, factors);
}

// The ECU's image at the opening did not know the factors (a firmware that
// gives none), or the curve: the Cancel's write with the car file's data
// sends none of the record's in their place. A part not known leaves the
// calibration out, and the factors behind it.
struct Unknown_Case {
    const char* what;
    bool curve_known;
    bool factors_known;
};

const Unknown_Case Unknown_Cases[] = {
    {"the factors", true, false},
    {"the curve", false, true},
};

TEST_P(Wizard_Cancel_Curve, Sends_Nothing_Of_A_Part_The_ECU_Was_Not_Known_To_Hold)
{
    for (const Unknown_Case& c : Unknown_Cases) {
        SCOPED_TRACE(c.what);
        TForm_ZelmarGAS& w = Start_Connected();
        Settings->Save_Load_Data = true;
        // The image as the reads would have left it without that part.
        const ECU_Image read = ECU_Image_Copy();
        ECU_Image_Forget();
        ECU_Image_Take_Configuration(read.Configuration);
        if (read.Car_ID_Known)
            ECU_Image_Take_Car_ID(read.Car_ID);
        if (c.curve_known)
            ECU_Image_Take_Curve(read.Petrol, read.Gas, read.Idle);
        if (c.factors_known)
            ECU_Image_Take_Factors(read.Factors);

        w.Frame.Button_Input->click();
        ASSERT_TRUE(Form_ZK_Input && Form_ZK_Input->isVisible());
        TForm_ZK_Input& z = *Form_ZK_Input;
        z.Edit_Car_Num->setText(QStringLiteral("UK") + QString::number(c.curve_known ? 1 : 2));
        Next_To(z, 5);
        std::size_t from = fake.Received_Count();
        z.Steps->Button_CFG_Transmitt->click();
        ASSERT_TRUE(Write_Done(from));
        Next_To(z, 6);

        from = fake.Received_Count();
        z.Button_IN_Cancel->click();
        ASSERT_FALSE(z.isVisible());
        ASSERT_TRUE(Write_Done(from));
        ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 4 && Pending_Command == 0; }, 10000));
        const auto frames = fake.Received();
        const bool configuration = std::any_of(frames.begin() + static_cast<std::ptrdiff_t>(from), frames.end(),
                                               [](const auto& f) { return f.bytes.size() >= 2 && f.bytes[1] == '2'; });
        EXPECT_TRUE(configuration) << "the configuration went back";
        EXPECT_TRUE(test_support::Factor_Writes_Since(fake, from).empty());
        for (std::size_t i = from; i < frames.size() && !c.curve_known; ++i) {
            EXPECT_FALSE(frames[i].bytes.size() >= 2 && frames[i].bytes[1] == '3') << "a calibration block, frame " << i;
        }
        EXPECT_EQ(Inject_Factor_Pairs_Left_Out, 0);
        EXPECT_FALSE(CLB_Curve_Left_Out);
    }
}

// The chain family's configuration write takes no curve along.
INSTANTIATE_TEST_SUITE_P(Script, Wizard_Cancel_Curve,
                         ::testing::Values(workshop_test::Family{test_support::Class_Script, "4.52"}),
                         [](const auto&) { return std::string("Script"); });

// A car file loaded and not sent, whose configuration, curve, factors and
// identifier differ from the ECU's (values the page cannot show exactly, an
// identifier of its own): the page shows the file. The wizard opened after
// it sends step 5's source, or (the script family's) its Transmit with the
// car file's data, and is left by Cancel: the ECU ends on every byte and the
// name it held. The source went beside the ECU's own values, none of the
// file's; the Transmit sends the wizard's configuration with an identifier
// of its own, never the file's.
struct Loaded_Case {
    const char* what;
    Sent sent;
    bool edits_at_once;  // the page's edits sent at once, not waiting for Transmit
    bool identifier;     // the identifier's frames are checked too
};

const Loaded_Case Loaded_Cases[] = {
    {"the source", Sent::Source, false, false},
    {"the Transmit", Sent::Transmit, false, true},
    {"the source, edits sent at once", Sent::Source, true, true},
    {"the source, the identifier", Sent::Source, false, true},
};

class Wizard_Cancel_Loaded_File : public Wizard_ECU_Test {
protected:
    void Cancel_After(const Loaded_Case& c);
};

void Wizard_Cancel_Loaded_File::Cancel_After(const Loaded_Case& c)
{
    SCOPED_TRACE(c.what);
    const Sent sent = c.sent;
    memory.Set_Car_Name("AB123");
    test_support::Message_Capture told;  // the ECU's type indices no list holds
    TForm_ZelmarGAS& w = Start(Test_Timing());
    Seed();
    test_support::Seed_Off_Grid(memory, memory.Version());
    memory.Set('_', {0x5A, 0x3C});  // the ECU's own identifier
    CFG_Unsaved = false;
    w.Start_Up();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    ASSERT_TRUE(Wait_Until([&] { return !Read_All_Data && Pending_Command == 0 && !Transmit_Busy && Polls_Since(0) >= 4; },
                           10000));
    Show(w);
    ASSERT_FALSE(Settings->Transmit_Now) << "the page's edits wait for Transmit";
    // The load reads the file's curve, and step 5's Transmit carries it.
    Settings->Save_Load_Data = true;
    const auto found = memory.Pairs();
    const Bytes name = memory.Car_Name();
    const Bytes grid = memory.Grid().Image();
    ASSERT_NE(Configuration.RPM_Source, QStringLiteral("1:2")) << "the fake must hold another source";

    // The car file: the ECU's values saved, then others put in.
    const int file_id = 0x1234;
    const std::uint8_t file_factors[] = {135, 111, 119, 146, 101, 150};
    Settings->CFG_File_Name = QStringLiteral("LOAD7.cfg");
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    const QString path = Settings->CFG_File_Path + QStringLiteral("/LOAD7.cfg");
    QList<std::pair<QString, QString>> keys{
        {QStringLiteral("GP_Time"), QString::number(Configuration.GP_Time + 4)},
        {QStringLiteral("PG_Temper"), QString::number(Configuration.PG_Temper + 5)},
        {QStringLiteral("RPM_Source"), Configuration.RPM_Source == QStringLiteral("1:4") ? QStringLiteral("1:3")
                                                                                      : QStringLiteral("1:4")},
        {QStringLiteral("Car_ID"), QString::number(file_id)}};
    for (int i = 1; i <= CLB_Last_Point; ++i)
        keys.append({QStringLiteral("Gas_Point_%1").arg(i),
                     QString::number(CLB_Gas_Point[static_cast<std::size_t>(i)] + 250)});
    for (int n = 1; n <= Configuration.Inject_Num; ++n)
        keys.append({QStringLiteral("ACB_Inject_Factor%1").arg(n), QString::number(file_factors[n - 1])});
    test_support::Set_Car_File_Keys(path, keys);
    const Configuration_Class ecu = Configuration;
    const auto ecu_gas = CLB_Gas_Point;
    const auto ecu_factors = Inject_Factor;
    Settings->Show_Dialogs = true;
    test_support::Scripted_Dialogs dialogs;
    dialogs.Answer_Path(path);
    w.CFG.Button_CFG_Load->click();
    ASSERT_TRUE(Wait_Until([&] { return Configuration.Car_ID == file_id; }, 10000)) << "the file was not loaded";
    ASSERT_NE(Configuration.GP_Time, ecu.GP_Time);
    ASSERT_NE(Configuration.PG_Temper, ecu.PG_Temper);
    ASSERT_NE(Configuration.RPM_Source, ecu.RPM_Source);
    ASSERT_NE(CLB_Gas_Point, ecu_gas) << "the file's curve is the record's";
    ASSERT_NE(Inject_Factor, ecu_factors) << "the file's factors are the record's";
    ASSERT_EQ(memory.Pairs(), found) << "the load sent nothing";
    Settings->Transmit_Now = c.edits_at_once;

    const std::size_t opened = fake.Received_Count();
    w.Frame.Button_Input->click();
    ASSERT_TRUE(Form_ZK_Input && Form_ZK_Input->isVisible());
    TForm_ZK_Input& z = *Form_ZK_Input;
    z.Edit_Car_Num->setText(QStringLiteral("LF55"));
    Next_To(z, 5);
    std::size_t from = fake.Received_Count();
    if (sent == Sent::Source) {
        Radio_Group* source = z.Steps->RadioGroup_IN_RPM_Source;
        const int one_two = static_cast<int>(source->Items().indexOf(QStringLiteral("1:2")));
        ASSERT_GE(one_two, 0);
        source->Button(one_two)->click();
        ASSERT_TRUE(Wait_Until([&] { return memory.Get('E') != found.at('E'); }, 10000)) << "the source went";
        // The chain family's identifier follows the source before the next poll.
        const std::size_t written = fake.Received_Count();
        ASSERT_TRUE(Wait_Until([&] { return Pending_Command == 0 && Polls_Since(written) >= 2; }, 10000));
    } else {
        z.Steps->Button_CFG_Transmitt->click();
        ASSERT_TRUE(Write_Done(from));
        ASSERT_TRUE(Wait_Until([&] { return memory.Get('s') != found.at('s'); }, 5000)) << "no factors in the write";
    }
    Next_To(z, 6);

    from = fake.Received_Count();
    z.Button_IN_Cancel->click();
    ASSERT_FALSE(z.isVisible());
    EXPECT_TRUE(Wait_Until([&] { return memory.Pairs() == found && memory.Car_Name() == name; }, 15000));
    ASSERT_TRUE(Write_Done(from));
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 4 && Pending_Command == 0; }, 10000));
    for (const auto& [code, pair] : memory.Pairs())
        EXPECT_EQ(pair, found.at(code)) << "code " << int(code) << " '" << char(code) << "'";
    EXPECT_EQ(memory.Car_Name(), name);
    EXPECT_EQ(memory.Grid().Image(), grid);

    // What the wizard wrote: never the file's identifier; beside the source
    // only what the ECU held (step 5's Transmit sends the wizard's
    // configuration, with a new identifier).
    const Pair file_pair{static_cast<std::uint8_t>(file_id >> 8), static_cast<std::uint8_t>(file_id & 0xFF)};
    for (const auto& [code, pair] : test_support::Parameter_Writes_Since(fake, opened)) {
        if (code == '_') {
            if (c.identifier) {
                EXPECT_NE(pair, file_pair) << "the file's identifier went";
            }
        } else if (sent == Sent::Source && code == 'E') {
            EXPECT_EQ(pair.B2, found.at('E').B2) << "the file's gas-to-petrol time beside the source";
        } else if (sent == Sent::Source) {
            EXPECT_EQ(pair, found.at(code)) << "code " << int(code) << " '" << char(code) << "'";
        }
    }
}

TEST_P(Wizard_Cancel_Loaded_File, After_Step_5s_Source_Gives_The_ECU_Back_What_It_Held_None_Of_The_File)
{
    Cancel_After(Loaded_Cases[0]);
}

// With every edit sent at once a car file loaded and not sent is still no
// edit on its way: its gas-to-petrol time stays out of the source's frame.
TEST_P(Wizard_Cancel_Loaded_File, With_Edits_Sent_At_Once_Step_5s_Source_Goes_Beside_None_Of_The_File)
{
    Cancel_After(Loaded_Cases[2]);
}

// A write of one value ends with the identifier the ECU holds.
TEST_P(Wizard_Cancel_Loaded_File, Step_5s_Source_Never_Sends_The_Files_Identifier)
{
    Cancel_After(Loaded_Cases[3]);
}

class Wizard_Cancel_Loaded_File_Transmit : public Wizard_Cancel_Loaded_File {};

TEST_P(Wizard_Cancel_Loaded_File_Transmit, After_Step_5s_Transmit_Gives_The_ECU_Back_What_It_Held_None_Of_The_File)
{
    Cancel_After(Loaded_Cases[1]);
}

// The chain family's R.P.M. page has no Transmit.
INSTANTIATE_TEST_SUITE_P(Script, Wizard_Cancel_Loaded_File_Transmit,
                         ::testing::Values(workshop_test::Family{test_support::Class_Script, "4.52"}),
                         [](const auto&) { return std::string("Script"); });

// Step 5's source went to the ECU the wizard opened on; then the cable came
// out and another ECU answers. The Cancel gives it nothing of the first one,
// the page keeps what its reading brought, and the user is told.
class Wizard_Cancel_Another_ECU : public Wizard_ECU_Test {};

TEST_P(Wizard_Cancel_Another_ECU, Gives_It_Nothing_Of_The_ECU_The_Wizard_Opened_On)
{
    TForm_ZelmarGAS& w = Start_Connected();
    Show(w);
    test_support::Other_ECU b;
    const auto seeded = b.memory.Pairs();
    const Bytes name = b.memory.Car_Name();
    const auto found = memory.Pairs();
    w.Frame.Button_Input->click();
    ASSERT_TRUE(Form_ZK_Input && Form_ZK_Input->isVisible());
    TForm_ZK_Input& z = *Form_ZK_Input;
    z.Edit_Car_Num->setText(QStringLiteral("SW12"));
    Next_To(z, 5);
    Radio_Group* source = z.Steps->RadioGroup_IN_RPM_Source;
    const int one_four = static_cast<int>(source->Items().indexOf(QStringLiteral("1:4")));
    ASSERT_GE(one_four, 0);
    ASSERT_NE(source->Item_Index(), one_four) << "the fake must hold another source";
    source->Button(one_four)->click();
    ASSERT_TRUE(Wait_Until([&] { return memory.Get('E') != found.at('E'); }, 10000)) << "the source went";

    test_support::Message_Capture told;
    const std::size_t plugged = fake.Received_Count();
    ASSERT_TRUE(test_support::Swap_To_Another_ECU(fake, [&] {
        b.memory.Set_Live(0x10, 0xC0);
        b.memory.Attach(fake);
    }));
    z.Button_IN_Cancel->click();
    ASSERT_FALSE(z.isVisible());
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(plugged) >= 8 && Pending_Command == 0 && !Transmit_Busy; },
                           15000));
    for (const auto& [code, pair] : b.memory.Pairs())
        EXPECT_EQ(pair, seeded.at(code)) << "code " << int(code) << " '" << char(code) << "'";
    EXPECT_EQ(b.memory.Car_Name(), name);
    EXPECT_EQ(told.Texts.filter(QStringLiteral("A different ECU answers now")).size(), 1)
        << told.Texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Configuration.PG_Temper, Configuration_Held().PG_Temper) << "the page shows the new ECU's";
}

INSTANTIATE_TEST_SUITE_P(Both, Wizard_Cancel_Another_ECU,
                         ::testing::Values(workshop_test::Family{test_support::Class_Chain, "2.24"},
                                           workshop_test::Family{test_support::Class_Script, "4.52"}),
                         [](const auto& info) {
                             return std::string(info.param.cls == test_support::Class_Chain ? "Chain" : "Script");
                         });

INSTANTIATE_TEST_SUITE_P(Both, Wizard_Cancel_Loaded_File,
                         ::testing::Values(workshop_test::Family{test_support::Class_Chain, "2.24"},
                                           workshop_test::Family{test_support::Class_Script, "4.52"}),
                         [](const auto& info) {
                             return std::string(info.param.cls == test_support::Class_Chain ? "Chain" : "Script");
                         });

INSTANTIATE_TEST_SUITE_P(Both, Wizard_Cancel_Page_Edit,
                         ::testing::Values(workshop_test::Family{test_support::Class_Chain, "2.24"},
                                           workshop_test::Family{test_support::Class_Script, "4.52"}),
                         [](const auto& info) {
                             return std::string(info.param.cls == test_support::Class_Chain ? "Chain" : "Script");
                         });

}  // namespace
