// The RPM runs (the prescaler search, the sensitivity sweep) while what the
// program shows differs from what the ECU holds. The program closed mid
// search while the Configuration page holds an edit, waiting for Transmit, of
// a value the search's give-back carries (the threshold; the gas-to-petrol
// time beside the source in 'E'), or a car file loaded with other values:
// the ECU ends on every byte it held, never the edit. The sweep after a car
// file was loaded with other values and not sent: none of them goes out with
// its writes or its give-back. Another ECU answering after a cable pull in
// the middle of a run gets nothing of it.
#include "rpm_windows_fixture.h"

#include "config/temporary_runs.h"
#include "config/extended_params.h"
#include "record/ecu_image.h"
#include "support/ecu_swap_runs.h"
#include "support/message_capture.h"
#include "support/test_files.h"

namespace {

using namespace rpm_windows_test;
using namespace test_support;

class RPM_Search_Unsent_Edit : public RPM_Runs_Close_Base {
protected:
    // threshold: the edit is of the threshold, which only a search with one gives back.
    void Close_Mid_Search_After(const std::function<void()>& edit, bool threshold = false)
    {
        Engine([](int, int) { return 300; });  // no source reads an idle speed
        Neutral_Host_Window& w = Start_With_Car_File();
        Settings->Transmit_Now = false;
        const auto found = memory.Pairs();
        edit();
        ASSERT_EQ(memory.Pairs(), found) << "the edit waits for Transmit";
        TForm_RPM_Scaler& s = Open_Scaler();
        if (threshold && !s.Search.With_Threshold())
            GTEST_SKIP() << "the firmware's search sets no threshold";
        s.Button_RPM_StartStop->click();
        ASSERT_TRUE(RPM_Scaler_Running);
        ASSERT_TRUE(Run_Until([&] { return memory.Get('E') != found.at('E'); }));
        const std::size_t trying = fake.Received_Count();
        ASSERT_TRUE(Run_Until([&] { return Polls_Since(trying) >= 3; }));

        Close_Twice(w);
        ASSERT_TRUE(Run_Until([&] { return w.Is_Shut_Down(); }));
        EXPECT_FALSE(RPM_Scaler_Running);
        for (const auto& [code, pair] : memory.Pairs())
            EXPECT_EQ(pair, found.at(code)) << "code " << int(code) << " '" << char(code) << "'";
    }

    void Load_Other_Car_File(bool other_id)
    {
        const QString path = Path(QStringLiteral("Config/CLOSE1.cfg"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QString::fromLatin1(file.readAll());
        file.close();
        text.replace(QRegularExpression(QStringLiteral("\\nRPM_Source +\\S+")), QStringLiteral("\nRPM_Source 1:4"));
        text.replace(QRegularExpression(QStringLiteral("\\nRPM_Sensitiv +\\S+")), QStringLiteral("\nRPM_Sensitiv 7.5"));
        const Pair ecu_id = memory.Get('_').value_or(Pair{});
        const int file_id = ((ecu_id.B2 << 8) | ecu_id.B3) == 0x1234 ? 0x4321 : 0x1234;
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toLatin1());
        file.close();
        if (other_id)
            test_support::Set_Car_File_Keys(path, {{QStringLiteral("Car_ID"), QString::number(file_id)}});
        CFG_Load_Path = path;
        ASSERT_TRUE(Configuration_Load_File());
        ASSERT_EQ(Configuration.RPM_Source, QStringLiteral("1:4")) << "the file's source is the record's";
        if (other_id) {
            ASSERT_EQ(Configuration.Car_ID, file_id) << "the file's identifier is the record's";
        }
    }
};

TEST_P(RPM_Search_Unsent_Edit, A_Threshold_Typed_On_The_Page_Never_Reaches_The_ECU)
{
    Close_Mid_Search_After([] {
        for (int i = 0; i < 5; ++i)
            View_CFG->UpDown_CFG_RPM_Sensitiv->Step(Up_Down_Button::Up);
    }, true);
}

TEST_P(RPM_Search_Unsent_Edit, A_Gas_To_Petrol_Time_Typed_On_The_Page_Never_Reaches_The_ECU)
{
    Close_Mid_Search_After([] { View_CFG->UpDown_CFG_GP_Time->Step(Up_Down_Button::Up); });
}

// The car's file loaded with another source and threshold, not sent; and
// with an identifier of another configuration than the ECU's.
TEST_P(RPM_Search_Unsent_Edit, A_Car_Files_Source_Loaded_Unsent_Never_Reaches_The_ECU)
{
    Close_Mid_Search_After([this] { Load_Other_Car_File(false); });
}

TEST_P(RPM_Search_Unsent_Edit, A_Car_Files_Identifier_Loaded_Unsent_Never_Reaches_The_ECU)
{
    Close_Mid_Search_After([this] { Load_Other_Car_File(true); });
}

// The car's file loaded, not sent, with another threshold and automatic
// filter, the delay and a switch its filter's frame carries beside it, and
// an identifier of its own. The sweep, run to its end or stopped: every
// frame it writes carries the ECU's own values beside its thresholds and
// filter, and the ECU ends on every byte it held.
struct Loaded_Sweep_Case {
    const char* what;
    bool stop;
    bool edits_at_once;  // the page's edits sent at once, not waiting for Transmit
    bool identifier;     // the identifier's frame is checked too
    bool page = false;   // the page and the car file after the give-back are checked too
};

const Loaded_Sweep_Case Loaded_Sweep_Cases[] = {
    {"run to its end", false, false, false},
    {"stopped", true, false, false},
    {"stopped, edits sent at once", true, true, true, true},
    {"stopped, the identifier", true, false, true},
    {"stopped, the page after the give-back", true, false, true, true},
};

class RPM_Sweep_Loaded_File : public RPM_Runs_Close_Base {
protected:
    void Sweep_After_Loading(const Loaded_Sweep_Case& c);
    void Expect_The_Page_And_The_File_Keep_The_Files_Values(std::size_t after, const QString& path, int threshold,
                                                           int delay, int id);
};

void RPM_Sweep_Loaded_File::Sweep_After_Loading(const Loaded_Sweep_Case& c)
{
    SCOPED_TRACE(c.what);
    Few_Answers_Per_Wait();
    Engine(Three_Levels);
    Start_With_Car_File();
    Settings->Transmit_Now = c.edits_at_once;
    const auto found = memory.Pairs();
    const Bytes name = memory.Car_Name();
    const Configuration_Class ecu = Configuration;
    const int file_threshold = 777;  // between two of the sweep's steps
    const int file_id = ecu.Car_ID == 0x1234 ? 0x4321 : 0x1234;
    const QString path = Path(QStringLiteral("Config/LOADED1.cfg"));
    ASSERT_TRUE(QFile::copy(Path(QStringLiteral("Config/CLOSE1.cfg")), path));
    test_support::Set_Car_File_Keys(path, {{QStringLiteral("RPM_Sensitiv"), QString::number(file_threshold)},
                                           {QStringLiteral("RPM_AutoFilter"), QStringLiteral("True")},
                                           {QStringLiteral("PG_Delay"), QString::number(ecu.PG_Delay + 11)},
                                           {QStringLiteral("GP_RPM_Temp"), ecu.GP_RPM_Temp ? QStringLiteral("False")
                                                                                          : QStringLiteral("True")},
                                           {QStringLiteral("Car_ID"), QString::number(file_id)}});
    // The loaded file is the car's: a save after a write stores the page in it.
    Settings->CFG_File_Name = QStringLiteral("LOADED1.cfg");
    CFG_Load_Path = path;
    ASSERT_TRUE(Configuration_Load_File());
    ASSERT_EQ(Configuration.RPM_Sensitiv, file_threshold) << "the file's threshold is the record's";
    ASSERT_TRUE(Configuration.RPM_AutoFilter);
    ASSERT_EQ(Configuration.PG_Delay, ecu.PG_Delay + 11);
    ASSERT_NE(Configuration.GP_RPM_Temp, ecu.GP_RPM_Temp);
    ASSERT_EQ(Configuration.Car_ID, file_id);
    ASSERT_EQ(memory.Pairs(), found) << "the load sent nothing";

    TForm_RPM& f = Open_RPM_Window();
    const std::size_t from = fake.Received_Count();
    f.Button_RPM_StartStop->click();
    ASSERT_TRUE(RPM_Form_Running);
    if (c.stop) {
        ASSERT_TRUE(Run_Until([&] { return Thresholds_Since(from) >= 3; }));
        f.Button_RPM_StartStop->click();
    }
    ASSERT_TRUE(Run_Until([] { return !RPM_Form_Running; }));
    ASSERT_TRUE(Run_Until([&] { return !Transmit_Busy && Pending_Command == 0 && Polls_Since(from) >= 2; }));
    const std::size_t after = fake.Received_Count();
    ASSERT_TRUE(Run_Until([&] { return Polls_Since(after) >= 3; }));

    // Its own: the thresholds, none of them the file's, and the automatic
    // filter's bit; everything else in its frames as the ECU held it.
    const auto writes = test_support::Parameter_Writes_Since(fake, from);
    ASSERT_FALSE(writes.empty());
    const auto checked = [&c](std::uint8_t code) { return c.identifier || code != '_'; };
    for (const auto& [code, pair] : writes) {
        if (code == Threshold_Code) {
            EXPECT_GT(std::abs(Fake_Threshold(pair) - file_threshold), 10) << "the file's threshold went";
        } else if (code == Auto_Filter_Code) {
            const Pair held = found.at(code);
            EXPECT_EQ(pair.B2, held.B2) << "the file's delay beside the filter";
            EXPECT_EQ(pair.B3 & ~0x02, held.B3 & ~0x02) << "the file's switches beside the filter";
        } else if (checked(code)) {
            EXPECT_EQ(pair, found.at(code)) << "code " << int(code) << " '" << char(code) << "'";
        }
    }
    for (const auto& [code, pair] : memory.Pairs())
        if (checked(code)) {
            EXPECT_EQ(pair, found.at(code)) << "code " << int(code) << " '" << char(code) << "'";
        }
    EXPECT_EQ(memory.Car_Name(), name);
    if (c.identifier) {
        const Pair id = memory.Get('_').value_or(Pair{});
        EXPECT_TRUE(ECU_Held().Car_ID_Known);
        EXPECT_EQ(ECU_Held().Car_ID, (id.B2 << 8) | id.B3) << "the image's identifier is the ECU's";
    }
    if (c.page)
        Expect_The_Page_And_The_File_Keep_The_Files_Values(after, path, file_threshold, ecu.PG_Delay + 11, file_id);
    f.close();
}

// The give-back is out and the save that the sweep's writes owe has run:
// the page shows the file's values again, unsent, and the car file holds
// them, never a value the sweep gave back or an identifier stamped anew.
void RPM_Sweep_Loaded_File::Expect_The_Page_And_The_File_Keep_The_Files_Values(std::size_t after, const QString& path,
                                                                             int threshold, int delay, int id)
{
    ASSERT_TRUE(Run_Until([&] {
        return !Temporary_Runs_Hold_Car_File_Saves() && !CFG_Unsaved && !Parameter_Write_Waits() &&
               Polls_Since(after) >= 6;
    })) << "the car file was never saved";
    EXPECT_EQ(Configuration.RPM_Sensitiv, threshold) << "the page's threshold";
    EXPECT_TRUE(Configuration.RPM_AutoFilter) << "the page's automatic filter";
    EXPECT_EQ(Configuration.PG_Delay, delay);
    EXPECT_EQ(Configuration.Car_ID, id) << "the page's identifier";
    EXPECT_NE(Configuration_Held().RPM_Sensitiv, threshold) << "the page's threshold stays unsent";
    EXPECT_EQ(View_CFG->Edit_CFG_RPM_Sensitiv->text(), Ext_Number_Text(threshold / 100.0));
    CFG_Load_Path = path;
    ASSERT_TRUE(Configuration_Load_File());
    EXPECT_EQ(Configuration.RPM_Sensitiv, threshold) << "the car file's threshold";
    EXPECT_TRUE(Configuration.RPM_AutoFilter) << "the car file's automatic filter";
    EXPECT_EQ(Configuration.PG_Delay, delay);
    EXPECT_EQ(Configuration.Car_ID, id) << "the car file's identifier";
}

TEST_P(RPM_Sweep_Loaded_File, Run_To_Its_End_Sends_None_Of_The_Files_Values)
{
    Sweep_After_Loading(Loaded_Sweep_Cases[0]);
}

TEST_P(RPM_Sweep_Loaded_File, Stopped_Sends_None_Of_The_Files_Values)
{
    Sweep_After_Loading(Loaded_Sweep_Cases[1]);
}

// With every edit sent at once the file's values are still no edit on its
// way: none goes beside the sweep's, nor an identifier stamped anew, and
// the page and the car file keep them.
TEST_P(RPM_Sweep_Loaded_File, Stopped_With_Edits_Sent_At_Once_Sends_None_Of_The_Files_Values)
{
    Sweep_After_Loading(Loaded_Sweep_Cases[2]);
}

// Each change block ends with the identifier the ECU holds, and the image
// says so too.
TEST_P(RPM_Sweep_Loaded_File, Stopped_Never_Sends_The_Files_Identifier)
{
    Sweep_After_Loading(Loaded_Sweep_Cases[3]);
}

// The give-back puts the ECU's threshold and filter in the record while its
// frames go; then the page's are back, and the car file saved after keeps them.
TEST_P(RPM_Sweep_Loaded_File, Stopped_Leaves_The_Page_And_The_Car_File_The_Files_Values)
{
    Sweep_After_Loading(Loaded_Sweep_Cases[4]);
}

// Another ECU answers after a cable pull while a run tries values of its
// own: the run ends, sends that ECU nothing, and the user is told. So too a
// twin of the first (its name, date and version, counters on: two of one
// batch), once it is read.
class RPM_Runs_Another_ECU : public RPM_Runs_Close_Base {
protected:
    void Prescaler_Search_Then(const std::function<Other_ECU()>& make);
    void Sensitivity_Sweep_Then(const std::function<Other_ECU()>& make);
    bool Swap_To(Other_ECU& b, test_support::RPM_Signal signal)
    {
        return Swap_To_Another_ECU(fake, [&] {
            b.memory.Set_Live(0x10, 0xC0);
            b.memory.Attach(fake);
            other_engine = Add_RPM_Signal_Engine(fake, b.memory, b.memory.Identity(), std::move(signal));
        });
    }
    void Expect_Nothing_Sent(const Other_ECU& b, const std::map<std::uint8_t, Pair>& seeded,
                             const Message_Capture& told)
    {
        for (const auto& [code, pair] : b.memory.Pairs())
            EXPECT_EQ(pair, seeded.at(code)) << "code " << int(code) << " '" << char(code) << "'";
        EXPECT_EQ(told.Texts.filter(QStringLiteral("A different ECU answers now")).size(), 1)
            << told.Texts.join(QLatin1Char('\n')).toStdString();
    }
    std::shared_ptr<Fake_Engine> other_engine;
};

void RPM_Runs_Another_ECU::Prescaler_Search_Then(const std::function<Other_ECU()>& make)
{
    Engine([](int, int) { return 300; });  // no source reads an idle speed
    Start_With_Car_File();
    const auto found = memory.Pairs();
    Other_ECU b = make();
    const auto seeded = b.memory.Pairs();
    TForm_RPM_Scaler& s = Open_Scaler();
    s.Button_RPM_StartStop->click();
    ASSERT_TRUE(RPM_Scaler_Running);
    ASSERT_TRUE(Run_Until([&] { return memory.Get('E') != found.at('E'); }));

    Message_Capture told;
    const std::size_t plugged = fake.Received_Count();
    ASSERT_TRUE(Swap_To(b, [](int, int) { return 300; }));
    ASSERT_TRUE(Run_Until([] { return !RPM_Scaler_Running; }));
    ASSERT_TRUE(Run_Until([&] { return Polls_Since(plugged) >= 8; }));
    Expect_Nothing_Sent(b, seeded, told);
}

TEST_P(RPM_Runs_Another_ECU, The_Prescaler_Search_Sends_It_Nothing)
{
    Prescaler_Search_Then([] { return Other_ECU(); });
}

TEST_P(RPM_Runs_Another_ECU, The_Prescaler_Search_Sends_A_Twin_Nothing)
{
    Prescaler_Search_Then([this] { return test_support::Twin_ECU(memory, GetParam()); });
}

void RPM_Runs_Another_ECU::Sensitivity_Sweep_Then(const std::function<Other_ECU()>& make)
{
    Few_Answers_Per_Wait();
    Engine(Three_Levels);
    Start_With_Car_File();
    Other_ECU b = make();
    const auto seeded = b.memory.Pairs();
    TForm_RPM& f = Open_RPM_Window();
    const std::size_t from = fake.Received_Count();
    f.Button_RPM_StartStop->click();
    ASSERT_TRUE(RPM_Form_Running);
    ASSERT_TRUE(Run_Until([&] { return Thresholds_Since(from) >= 3; }));

    Message_Capture told;
    const std::size_t plugged = fake.Received_Count();
    ASSERT_TRUE(Swap_To(b, Three_Levels));
    ASSERT_TRUE(Run_Until([] { return !RPM_Form_Running; }));
    ASSERT_TRUE(Run_Until([&] { return Polls_Since(plugged) >= 8; }));
    Expect_Nothing_Sent(b, seeded, told);
    EXPECT_EQ(Thresholds_Since(plugged), 0u);
}

// The sweep's window runs on the script family's firmware.
class RPM_Sweep_Another_ECU : public RPM_Runs_Another_ECU {};

TEST_P(RPM_Sweep_Another_ECU, The_Sensitivity_Sweep_Sends_It_Nothing)
{
    Sensitivity_Sweep_Then([] { return Other_ECU(); });
}

TEST_P(RPM_Sweep_Another_ECU, The_Sensitivity_Sweep_Sends_A_Twin_Nothing)
{
    Sensitivity_Sweep_Then([this] { return test_support::Twin_ECU(memory, GetParam()); });
}

INSTANTIATE_TEST_SUITE_P(Script, RPM_Sweep_Loaded_File, ::testing::Values(Family{test_support::Class_Script, "4.50"}),
                         [](const auto&) { return "Script"; });
INSTANTIATE_TEST_SUITE_P(Script, RPM_Sweep_Another_ECU, ::testing::Values(Family{test_support::Class_Script, "4.50"}),
                         [](const auto&) { return "Script"; });
INSTANTIATE_TEST_SUITE_P(Both, RPM_Runs_Another_ECU,
                         ::testing::Values(Family{test_support::Class_Chain, "2.20"},
                                           Family{test_support::Class_Script, "4.50"}),
                         [](const auto& info) { return info.param.cls == test_support::Class_Chain ? "Chain" : "Script"; });

INSTANTIATE_TEST_SUITE_P(Both, RPM_Search_Unsent_Edit,
                         ::testing::Values(Family{test_support::Class_Chain, "2.20"},
                                           Family{test_support::Class_Script, "4.50"}),
                         [](const auto& info) { return info.param.cls == test_support::Class_Chain ? "Chain" : "Script"; });

}  // namespace
