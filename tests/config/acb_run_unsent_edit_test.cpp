// An automatic calibration or adjustment started while what the program shows
// differs from what the ECU holds, and stopped in its gas phase: the stop
// gives the ECU back what it held at Start, never the difference. The record
// differs by an edit unsent (an influence typed on the Configuration page, a
// point moved on the chart, the idle point ticked, a factor stepped on the
// Adjustment page, factors a car file brought or a save collected), or the
// up-down cannot show a factor the ECU holds (outside 80..120 %). And another
// ECU on the port after a cable pull gets nothing of the first one: neither
// when it answers in the middle of a run, nor when a run starts on it while
// the record still holds the first car's factors (an ECU whose firmware has
// no reading of its factors), nor when the calibration is started on it
// before its curve is known.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCheckBox>
#include <QFile>

#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "config/acb_state.h"
#include "config/config_file.h"
#include "frame/views/pages/clb_page.h"
#include "config/param_change.h"
#include "frame/settings.h"
#include "frame/views/image_control.h"
#include "frame/views/pages/cfg_page.h"
#include "link/link_state.h"
#include "link/param_neighbours.h"
#include "platform/views/vcl_controls.h"
#include "record/calibration_curve.h"
#include "record/ecu_image.h"
#include "support/acb_run_fixture.h"
#include "support/ecu_swap_runs.h"
#include "support/message_capture.h"
#include "support/neutral_ecu_fixture.h"
#include "support/scripted_dialogs.h"

namespace acb_run_unsent_edit_test {
namespace {

using namespace test_support::acb_run;
using test_support::Bytes;
using test_support::Class_Chain;
using test_support::Class_Script;
using test_support::Family;
using test_support::Neutral_Host_Window;
using test_support::Wait_Until;
using test_support::Window_Test_Timing;

constexpr char Car_File[] = "HELD1.cfg";

using Factors = std::array<std::uint8_t, 6>;
// Factors an installer tuned, off the percent steps the page shows.
constexpr Factors Tuned{122, 130, 141, 124, 128, 128};
// Cylinder 1 at 78 %, cylinder 3 at 125 %: outside the up-down's 80..120.
constexpr Factors Outside_Range{100, 130, 160, 124, 128, 128};

// The factor of cylinder n as the car's file holds it.
int File_Factor(int n)
{
    QFile file(Settings->CFG_File_Path + QLatin1Char('/') + QString::fromLatin1(Car_File));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression key(QStringLiteral("ACB_Inject_Factor%1 +(\\d+)").arg(n));
    const QRegularExpressionMatch m = key.match(QString::fromLatin1(file.readAll()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The record saved as the car's file; false when it was not.
bool Save_Car_File()
{
    Settings->CFG_File_Name = QString::fromLatin1(Car_File);
    return Configuration_Save_File() == CFG_Save_Result::Saved;
}

// The car's file loaded back with other factors, none of them the ECU's.
void Load_Car_File_With_Other_Factors()
{
    ASSERT_TRUE(Save_Car_File());
    const QString path = Settings->CFG_File_Path + QLatin1Char('/') + QString::fromLatin1(Car_File);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    const std::uint8_t other[] = {135, 111, 119, 146, 101, 150};
    for (int n = 1; n <= Inject_Factor_Count; ++n) {
        const QByteArray key = "ACB_Inject_Factor" + QByteArray::number(n) + " ";
        const auto at = text.indexOf(key);
        ASSERT_GE(at, 0) << key.constData();
        const auto end = text.indexOf(' ', at + key.size());
        text.replace(at + key.size(), end - at - key.size(), QByteArray::number(other[n - 1]));
    }
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    CFG_Load_Path = path;
    ASSERT_TRUE(Configuration_Load_File());
    ASSERT_EQ(Inject_Factor[0], other[0]) << "the file's factors are the record's";
}

void Step_Factor_And_Save(Neutral_Host_Window& w)
{
    const std::uint8_t before = Inject_Factor[1];
    for (int i = 0; i < 4; ++i)
        w.ACB.UpDown_ACB_Factor_2->Step(Up_Down_Button::Up);
    ASSERT_TRUE(Save_Car_File());
    ASSERT_NE(Inject_Factor[1], before) << "the save collected the step";
}

struct Edit_Case {
    const char* what;
    bool adjustment;
    std::function<void(Neutral_Host_Window&, std::uint8_t family)> edit;
    // What the ECU holds of the factors.
    Factors factors = Tuned;
};

// The ECU's factors outside the up-down's range: shown as held, marked.
void Factors_Shown_As_Held(Neutral_Host_Window& w, std::uint8_t)
{
    Up_Down* one = w.ACB.UpDown_ACB_Factor_1;
    Up_Down* three = w.ACB.UpDown_ACB_Factor_3;
    EXPECT_TRUE(one->Shows_Outside_Range());
    EXPECT_EQ(one->Value(), 78);
    EXPECT_TRUE(three->Shows_Outside_Range());
    EXPECT_EQ(three->Value(), 125);
    EXPECT_FALSE(w.ACB.UpDown_ACB_Factor_2->Shows_Outside_Range());
    // Marked where the user reads them: the digit displays beside the up-downs.
    for (Image_Control* marked : {w.ACB.Image_ACB_Inject_1, w.ACB.Image_ACB_Inject_3}) {
        EXPECT_TRUE(marked->font().italic());
        EXPECT_TRUE(marked->toolTip().endsWith(QStringLiteral("80 .. 120"))) << marked->toolTip().toStdString();
    }
    EXPECT_FALSE(w.ACB.Image_ACB_Inject_2->font().italic());
    EXPECT_FALSE(w.ACB.Image_ACB_Inject_2->toolTip().contains(QStringLiteral("..")));
}

const Edit_Case Cases[] = {
    {"an influence typed on the Configuration page", false,
     [](Neutral_Host_Window& w, std::uint8_t family) {
         const int before = Configuration.Inf_Diff_Press + Configuration.Infl_DiffPress_S;
         Up_Down* influence = family == Class_Chain ? w.CFG.UpDown_CFG_Influence_DifferentPressure
                                                    : w.CFG.UpDown_CFG_Infl_DiffPress_S;
         for (int i = 0; i < 3; ++i)
             influence->Step(Up_Down_Button::Up);
         ASSERT_NE(Configuration.Inf_Diff_Press + Configuration.Infl_DiffPress_S, before);
     }},
    {"a curve point moved on the chart", false,
     [](Neutral_Host_Window&, std::uint8_t) {
         CLB_Gas_Point[3] += 200;
         CLB_Curve_Edited();
         ASSERT_TRUE(CLB_Curve_Edit_Unsent());
     }},
    {"a factor stepped on the Adjustment page", true,
     [](Neutral_Host_Window& w, std::uint8_t) {
         const int before = w.ACB.UpDown_ACB_Factor_2->Position();
         for (int i = 0; i < 4; ++i)
             w.ACB.UpDown_ACB_Factor_2->Step(Up_Down_Button::Up);
         ASSERT_NE(w.ACB.UpDown_ACB_Factor_2->Position(), before);
     }},
    {"the idle point ticked on a curve without one", false,
     [](Neutral_Host_Window& w, std::uint8_t) {
         if (!Idle_Point_Supported)
             GTEST_SKIP() << "this firmware marks no idle point";
         ASSERT_EQ(CLB_Idle_Point, 0) << "the ECU's curve has no idle mark";
         w.CLB.CheckBox_CLB_Idling->click();
         ASSERT_NE(CLB_Idle_Point, 0);
     }},
    {"factors loaded from a car file", false,
     [](Neutral_Host_Window&, std::uint8_t) { Load_Car_File_With_Other_Factors(); }},
    {"factors loaded from a car file", true,
     [](Neutral_Host_Window&, std::uint8_t) { Load_Car_File_With_Other_Factors(); }},
    {"a factor stepped, then the car file saved", false,
     [](Neutral_Host_Window& w, std::uint8_t) { Step_Factor_And_Save(w); }},
    {"a factor stepped, then the car file saved", true,
     [](Neutral_Host_Window& w, std::uint8_t) { Step_Factor_And_Save(w); }},
    {"factors outside the up-down's range", false, Factors_Shown_As_Held, Outside_Range},
    {"factors outside the up-down's range", true, Factors_Shown_As_Held, Outside_Range},
};

class ACB_Run_Unsent_Edit : public ACB_Run_Fixture<test_support::Neutral_ECU_Test, Neutral_Host_Window> {
protected:
    // The ECU (and the record the chain family's seed takes them from) holds factors.
    Neutral_Host_Window& Connect_Tuned(const Factors& factors = Tuned)
    {
        return Connect(Window_Test_Timing(), [this, factors] {
            Inject_Factor = factors;
            memory.Set('s', {factors[0], factors[1]});
            memory.Set('t', {factors[2], factors[3]});
            memory.Set('u', {factors[4], factors[5]});
        });
    }
    void Adjustment_Page(Neutral_Host_Window& w)
    {
        Settings->ADJ_Pause = 1000;
        Settings->ADJ_Stabil_Time = 1000;
        w.ACB.PageControl_ACB->setCurrentIndex(1);
    }
    void Stop_After(const Edit_Case& c);
    void Another_ECU_In_The_Run(bool adjustment);
    void Cable_Pull_In_The_Run(const struct Back_Case& c);
    void Car_A_Factors_Sent_Then(test_support::Other_ECU& b, Factors& car_a, std::size_t& plugged);
    void Expect_None_Of(const Factors& car_a, std::size_t from);

    // The other ECU's engine, once it answers.
    std::optional<test_support::Fake_Engine_Model> other_model;
    // Another ECU on the port: true once the program has read it.
    bool Swap_To(test_support::Other_ECU& b)
    {
        return test_support::Swap_To_Another_ECU(fake, [&] {
            b.memory.Set_Live(0x10, 0xC0);
            b.memory.Attach(fake);
            other_model.emplace(fake, b.memory, b.memory.Identity(), Model_Setup(b.family.cls));
        });
    }
    // Another ECU on the port whose curve readings go unanswered: true once
    // the program has identified it, asked for its curve and enabled Start;
    // plugged is the first frame after the cable went back in.
    bool Swap_To_Before_Its_Curve(test_support::Other_ECU& b, std::size_t& plugged)
    {
        const std::uint64_t before = ECU_Held().ECU;
        b.memory.Drop_Next('%', -1);
        fake.Pull_Cable();
        if (!Wait_Until([] { return !ECU_Connected; }, 40000))
            return false;
        b.memory.Set_Live(0x10, 0xC0);
        b.memory.Attach(fake);
        other_model.emplace(fake, b.memory, b.memory.Identity(), Model_Setup(b.family.cls));
        plugged = fake.Received_Count();
        fake.Plug_Cable();
        return Wait_Until(
            [&] {
                return ECU_Connected && ECU_Held().ECU != before && window->ACB.Button_ACB_StartStop->isEnabled()
                       && Received_Since(plugged, Curve_Read);
            },
            40000);
    }
    static bool Curve_Read(const test_support::Bytes& f) { return f.size() > 1 && f[1] == '%'; }
    // The curve's words as the ECU keeps them: slope, gas and petrol of every point.
    static std::vector<std::optional<Pair>> Curve_Bytes(const test_support::Fake_ECU_Memory& m)
    {
        std::vector<std::optional<Pair>> words;
        for (int point = 0; point < 9; ++point)
            for (int which = 0; which < 3; ++which)
                words.push_back(m.Get(test_support::Point_Code(point, which)));
        return words;
    }
    // Nothing was written to the other ECU and no cylinder forced on gas.
    void Expect_Nothing_Sent_To(const test_support::Other_ECU& b,
                                const std::map<std::uint8_t, Pair>& seeded)
    {
        for (const auto& [code, pair] : b.memory.Pairs())
            EXPECT_EQ(pair, seeded.at(code)) << "code " << int(code) << " '" << char(code) << "'";
        EXPECT_TRUE(other_model->Curve_Writes().empty());
        for (const test_support::Mode_Frame& m : other_model->Mode_Frames())
            EXPECT_NE(m.kind, test_support::Mode_Kind::Gas_Forcing) << Joined(Mode_Trace(other_model->Mode_Frames()));
    }
    void TearDown() override
    {
        fake.Stop_Answering();
        ACB_Run_Fixture::TearDown();
        other_model.reset();
    }
};

// Start with the edit waiting, Stop in the gas phase: the ECU holds every
// byte it held at Start.
void ACB_Run_Unsent_Edit::Stop_After(const Edit_Case& c)
{
    SCOPED_TRACE(c.what);
    Neutral_Host_Window& w = Connect_Tuned(c.factors);
    ASSERT_FALSE(Settings->Transmit_Now) << "the page's edits wait for Transmit";
    const auto found = memory.Pairs();
    const auto curve = model->ECU_Curve();
    const auto factors = model->ECU_Factors();
    const std::vector<int> influences = Influences();
    if (c.adjustment)
        Adjustment_Page(w);
    c.edit(w, Cls());
    if (HasFatalFailure() || IsSkipped())
        return;
    ASSERT_EQ(memory.Pairs(), found) << "the edit waits";

    if (c.adjustment) {
        Press_Start_Stop(w);
        ASSERT_TRUE(ACB_Running);
        ASSERT_TRUE(Wait_Until(
            [&] { return model->ECU_Factors()[0] == Inject_Factor_100 && model->Forced() != 0; }, Run_Ms));
    } else {
        Press_Start_Stop(w);
        ASSERT_TRUE(Run_Has_Changed_The_ECU({curve, Influences()})) << Page_State(w);
    }
    Press_Start_Stop(w);
    ASSERT_TRUE(ACB_Stopping);
    ASSERT_TRUE(Released());
    Expect_Ends_On_Petrol();
    EXPECT_EQ(model->ECU_Curve(), curve);
    EXPECT_EQ(model->ECU_Factors(), factors);
    // The influences the run cleared are back as the ECU held them, in the
    // record and in the ECU (the supports are the run's own measure).
    EXPECT_EQ(Influences(), influences);
    Expect_ECU_Holds_The_Configuration();
    // The record and the car file saved after it keep the bytes as held.
    if (c.factors == Outside_Range) {
        EXPECT_EQ(Inject_Factor, c.factors);
        ASSERT_TRUE(Save_Car_File());
        EXPECT_EQ(File_Factor(1), c.factors[0]);
        EXPECT_EQ(File_Factor(3), c.factors[2]);
    }
}

TEST_P(ACB_Run_Unsent_Edit, Calibration_Stop_After_An_Influence_Typed_On_The_Page) { Stop_After(Cases[0]); }
TEST_P(ACB_Run_Unsent_Edit, Calibration_Stop_After_A_Point_Moved_On_The_Chart) { Stop_After(Cases[1]); }
TEST_P(ACB_Run_Unsent_Edit, Adjustment_Stop_After_A_Factor_Stepped_On_Its_Page) { Stop_After(Cases[2]); }
TEST_P(ACB_Run_Unsent_Edit, Calibration_Stop_After_The_Idle_Point_Ticked) { Stop_After(Cases[3]); }
TEST_P(ACB_Run_Unsent_Edit, Calibration_Stop_After_Factors_Loaded_From_A_Car_File) { Stop_After(Cases[4]); }
TEST_P(ACB_Run_Unsent_Edit, Adjustment_Stop_After_Factors_Loaded_From_A_Car_File) { Stop_After(Cases[5]); }
TEST_P(ACB_Run_Unsent_Edit, Calibration_Stop_After_A_Factor_Stepped_And_Saved) { Stop_After(Cases[6]); }
TEST_P(ACB_Run_Unsent_Edit, Adjustment_Stop_After_A_Factor_Stepped_And_Saved) { Stop_After(Cases[7]); }
TEST_P(ACB_Run_Unsent_Edit, Calibration_Stop_Gives_Back_Factors_Outside_The_UpDowns_Range_As_Held)
{
    Stop_After(Cases[8]);
}
TEST_P(ACB_Run_Unsent_Edit, Adjustment_Stop_Gives_Back_Factors_Outside_The_UpDowns_Range_As_Held)
{
    Stop_After(Cases[9]);
}

// The cable pulled in the run's gas phase and another ECU answering: the run
// ends on petrol and sends that ECU nothing else, neither the run's values
// nor what its Start found on the first one; the user is told.
void ACB_Run_Unsent_Edit::Another_ECU_In_The_Run(bool adjustment)
{
    Neutral_Host_Window& w = Connect_Tuned();
    test_support::Other_ECU b;
    const auto seeded = b.memory.Pairs();
    if (adjustment)
        Adjustment_Page(w);
    const auto curve = model->ECU_Curve();
    Press_Start_Stop(w);
    if (adjustment)
        ASSERT_TRUE(Wait_Until(
            [&] { return model->ECU_Factors()[0] == Inject_Factor_100 && model->Forced() != 0; }, Run_Ms));
    else
        ASSERT_TRUE(Run_Has_Changed_The_ECU({curve, Influences()})) << Page_State(w);

    test_support::Message_Capture told;
    const std::size_t plugged = fake.Received_Count();
    ASSERT_TRUE(Swap_To(b));
    ASSERT_TRUE(Released());
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(plugged) >= 8; }, 10000));
    for (const auto& [code, pair] : b.memory.Pairs())
        EXPECT_EQ(pair, seeded.at(code)) << "code " << int(code) << " '" << char(code) << "'";
    EXPECT_TRUE(test_support::Factor_Writes_Since(fake, plugged).empty());
    EXPECT_TRUE(other_model->Curve_Writes().empty());
    const auto modes = other_model->Mode_Frames();
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back().kind, test_support::Mode_Kind::Petrol) << Joined(Mode_Trace(modes));
    EXPECT_EQ(other_model->Forced(), 0u);
    EXPECT_EQ(told.Texts.filter(QStringLiteral("A different ECU answers now")).size(), 1)
        << told.Texts.join(QLatin1Char('\n')).toStdString();
}

TEST_P(ACB_Run_Unsent_Edit, Calibration_Sends_Another_ECU_Answering_After_A_Cable_Pull_Nothing)
{
    Another_ECU_In_The_Run(false);
}

TEST_P(ACB_Run_Unsent_Edit, Adjustment_Sends_Another_ECU_Answering_After_A_Cable_Pull_Nothing)
{
    Another_ECU_In_The_Run(true);
}

// The cable pulled in the run's gas phase and back in: into a twin of the
// ECU (its name, date and version, counters up or equal: two of one batch,
// another car's identifier, name and values), or into the same ECU. The twin
// gets nothing, neither the run's values nor what Start found, and the user
// is told; the same ECU, read again and found as it was, gets Stop's
// give-back.
struct Back_Case {
    const char* what;
    bool adjustment;
    bool twin;
    std::uint32_t extra_minutes = 0;
};

const Back_Case Back_Cases[] = {
    {"the calibration, a twin with its counters on", false, true, 3},
    {"the calibration, a twin with its counters equal", false, true, 0},
    {"the calibration, the same ECU back", false, false},
    {"the adjustment, a twin with its counters on", true, true, 3},
    {"the adjustment, a twin with its counters equal", true, true, 0},
    {"the adjustment, the same ECU back", true, false},
};

void ACB_Run_Unsent_Edit::Cable_Pull_In_The_Run(const Back_Case& c)
{
    SCOPED_TRACE(c.what);
    Neutral_Host_Window& w = Connect_Tuned();
    if (c.adjustment)
        Adjustment_Page(w);
    const auto curve = model->ECU_Curve();
    const auto factors = model->ECU_Factors();
    Press_Start_Stop(w);
    if (c.adjustment)
        ASSERT_TRUE(Wait_Until(
            [&] { return model->ECU_Factors()[0] == Inject_Factor_100 && model->Forced() != 0; }, Run_Ms));
    else
        ASSERT_TRUE(Run_Has_Changed_The_ECU({curve, Influences()})) << Page_State(w);

    test_support::Message_Capture told;
    const std::uint64_t first = ECU_Held().ECU;
    if (c.twin) {
        test_support::Other_ECU b = test_support::Twin_ECU(memory, GetParam(), c.extra_minutes);
        const auto seeded = b.memory.Pairs();
        const std::size_t plugged = fake.Received_Count();
        ASSERT_TRUE(Swap_To(b)) << Page_State(w);
        ASSERT_TRUE(Released());
        ASSERT_TRUE(Wait_Until([&] { return Polls_Since(plugged) >= 8; }, 10000));
        EXPECT_NE(ECU_Held().ECU, first);
        Expect_Nothing_Sent_To(b, seeded);
        EXPECT_TRUE(test_support::Factor_Writes_Since(fake, plugged).empty());
        EXPECT_EQ(other_model->Forced(), 0u);
        EXPECT_EQ(told.Texts.filter(QStringLiteral("A different ECU answers now")).size(), 1)
            << told.Texts.join(QLatin1Char('\n')).toStdString();
        return;
    }
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 40000));
    fake.Plug_Cable();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected && !Read_All_Data; }, 40000));
    if (ACB_Running && !ACB_Stopping)
        Press_Start_Stop(w);
    ASSERT_TRUE(Released());
    EXPECT_EQ(ECU_Held().ECU, first);
    EXPECT_EQ(model->ECU_Curve(), curve);
    EXPECT_EQ(model->ECU_Factors(), factors);
    Expect_Ends_On_Petrol();
    EXPECT_TRUE(told.Texts.filter(QStringLiteral("A different ECU answers now")).isEmpty())
        << told.Texts.join(QLatin1Char('\n')).toStdString();
}

TEST_P(ACB_Run_Unsent_Edit, Calibration_Gives_A_Twin_With_Its_Counters_On_Nothing) { Cable_Pull_In_The_Run(Back_Cases[0]); }
TEST_P(ACB_Run_Unsent_Edit, Calibration_Gives_A_Twin_With_Its_Counters_Equal_Nothing)
{
    Cable_Pull_In_The_Run(Back_Cases[1]);
}
TEST_P(ACB_Run_Unsent_Edit, Calibration_Gives_The_Same_ECU_Back_Its_Curve) { Cable_Pull_In_The_Run(Back_Cases[2]); }
TEST_P(ACB_Run_Unsent_Edit, Adjustment_Gives_A_Twin_With_Its_Counters_On_Nothing) { Cable_Pull_In_The_Run(Back_Cases[3]); }
TEST_P(ACB_Run_Unsent_Edit, Adjustment_Gives_A_Twin_With_Its_Counters_Equal_Nothing)
{
    Cable_Pull_In_The_Run(Back_Cases[4]);
}
TEST_P(ACB_Run_Unsent_Edit, Adjustment_Gives_The_Same_ECU_Back_Its_Factors) { Cable_Pull_In_The_Run(Back_Cases[5]); }

// The calibration's Stop gives back the curve with its factors, then the
// configuration with the supports it measured: each block once, however the
// settings have every write carry the whole (Save_Load_Data).
TEST_P(ACB_Run_Unsent_Edit, Calibration_Stop_Writes_Each_Part_Of_Its_Give_Back_Once)
{
    if (GetParam().cls != Class_Script)
        GTEST_SKIP() << "the chain family writes parameter by parameter";
    Neutral_Host_Window& w = Connect_Tuned();
    ASSERT_TRUE(Settings->Save_Load_Data);
    const auto curve = model->ECU_Curve();
    const auto factors = model->ECU_Factors();
    const std::vector<int> influences = Influences();
    Press_Start_Stop(w);
    ASSERT_TRUE(Run_Has_Changed_The_ECU({curve, Influences()})) << Page_State(w);
    const std::size_t from = fake.Received_Count();
    Press_Start_Stop(w);
    ASSERT_TRUE(Released());
    Expect_Ends_On_Petrol();
    std::map<char, int> blocks;
    const auto frames = fake.Received();
    for (std::size_t i = from; i < frames.size(); ++i) {
        const Bytes& f = frames[i].bytes;
        if (f.size() >= 6 && f[0] == Class_Script && (f[1] == '2' || f[1] == '3' || f[1] == '4'))
            ++blocks[static_cast<char>(f[1])];
    }
    EXPECT_EQ(blocks['3'], 1);
    EXPECT_EQ(blocks['4'], 1);
    EXPECT_EQ(blocks['2'], 1);
    EXPECT_EQ(model->ECU_Curve(), curve);
    EXPECT_EQ(model->ECU_Factors(), factors);
    EXPECT_EQ(Influences(), influences);
    Expect_ECU_Holds_The_Configuration();
}

// Every stop gives back the curve the ECU holds: one it could not take back
// (its petrol points not rising) refuses Start, even while the chart shows an
// unsent edit that mends it.
TEST_P(ACB_Run_Unsent_Edit, Calibration_Refuses_Start_Where_The_ECUs_Curve_Could_Not_Go_Back)
{
    Neutral_Host_Window& w = Connect(Window_Test_Timing(), [] { CLB_Petrol_Point[4] = CLB_Petrol_Point[3]; });
    ASSERT_TRUE(ECU_Held().Curve_Known);
    ASSERT_EQ(ECU_Held().Petrol[4], ECU_Held().Petrol[3]) << "the ECU's curve as read";
    CLB_Petrol_Point[4] = (CLB_Petrol_Point[3] + CLB_Petrol_Point[5]) / 2;
    CLB_Curve_Edited();
    ASSERT_TRUE(ACB_Curve_Sendable(CLB_Petrol_Point, CLB_Gas_Point));
    test_support::Message_Capture told;
    const auto pairs = memory.Pairs();
    Press_Start_Stop(w);
    EXPECT_EQ(ACB_Running, 0);
    EXPECT_EQ(told.Texts.filter(QStringLiteral("point out of range")).size(), 1)
        << told.Texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(memory.Pairs(), pairs) << "nothing was sent";
}

// A factor sent to the first ECU, then another ECU whose factors the
// program cannot know: the record still holds the first car's factors, the
// ECU's image knows none of this one's.
void ACB_Run_Unsent_Edit::Car_A_Factors_Sent_Then(test_support::Other_ECU& b, Factors& car_a, std::size_t& plugged)
{
    Neutral_Host_Window& w = *window;
    for (int i = 0; i < 3; ++i)
        w.ACB.UpDown_ACB_Factor_2->Step(Up_Down_Button::Up);
    w.ACB.Button_ACB_Test_Transmitt->click();
    ASSERT_TRUE(Wait_Until([&] { return !Transmit_Busy && model->ECU_Factors()[1] != Tuned[1]; }, 10000));
    car_a = model->ECU_Factors();
    plugged = fake.Received_Count();
    ASSERT_TRUE(Swap_To(b));
    ASSERT_TRUE(Wait_Until([] { return Engine_Running && Petrol_Time_Avg > 0; }, 10000));
    for (const std::uint8_t f : Inject_Factor)
        ASSERT_EQ(f, Inject_Factor_100) << "the first car's factors are shown as the other ECU's";
    ASSERT_FALSE(ECU_Held().Any_Factor_Known());
}

// None of the first car's factor pairs went to the other ECU.
void ACB_Run_Unsent_Edit::Expect_None_Of(const Factors& car_a, std::size_t from)
{
    for (const auto& [code, pair] : test_support::Factor_Writes_Since(fake, from)) {
        const auto k = static_cast<std::size_t>(2 * (code - 's'));
        EXPECT_FALSE(pair.B2 == car_a[k] && pair.B3 == car_a[k + 1])
            << "the first car's factors in '" << char(code) << "'";
    }
}

// Firmware 1.70 has no reading of its factors: a calibration on it sends
// no factor at all, in its writes or its give-back; the ECU keeps its own.
TEST_P(ACB_Run_Unsent_Edit, Calibration_On_Another_ECU_Without_A_Factor_Read_Sends_No_Factors)
{
    Neutral_Host_Window& w = Connect_Tuned();
    test_support::Other_ECU b;
    Factors car_a{};
    std::size_t plugged = 0;
    Car_A_Factors_Sent_Then(b, car_a, plugged);
    if (HasFatalFailure())
        return;
    const auto curve = other_model->ECU_Curve();
    const Factors found = other_model->ECU_Factors();
    test_support::Scripted_Dialogs dialogs;
    Press_Start_Stop(w);
    EXPECT_TRUE(dialogs.Questions.empty());
    ASSERT_TRUE(Wait_Until([&] { return other_model->Forced() != 0 && other_model->ECU_Curve() != curve; }, Run_Ms))
        << Page_State(w);
    Press_Start_Stop(w);
    ASSERT_TRUE(Released());
    const std::size_t from = fake.Received_Count();
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 5; }, 10000));
    const auto modes = other_model->Mode_Frames();
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back().kind, test_support::Mode_Kind::Petrol) << Joined(Mode_Trace(modes));
    EXPECT_EQ(other_model->ECU_Curve(), curve);
    EXPECT_EQ(other_model->ECU_Factors(), found);
    EXPECT_TRUE(test_support::Factor_Writes_Since(fake, plugged).empty());
}

// Six cylinders on an ECU whose reading of the factors holds four: the
// block is refused and the factors stay unknown. The adjustment's Start reads
// them first; still unknown, it asks (No starts nothing). Started, its writes
// carry its own factors and its Stop cannot put back what it never knew: the
// ECU keeps the 100 % the run sent, and never gets the first car's.
TEST_P(ACB_Run_Unsent_Edit, Adjustment_On_Another_ECU_Without_Its_Factors_Read_Asks_And_Sends_None_Of_The_First)
{
    // No pair of them 100 %, as the adjustment's own first factors are.
    Neutral_Host_Window& w = Connect_Tuned({122, 130, 141, 124, 133, 119});
    test_support::Other_ECU b({Class_Script, "4.52"}, [](Configuration_Class& c) { c.Inject_Num = 6; }, 4);
    Factors car_a{};
    std::size_t plugged = 0;
    Car_A_Factors_Sent_Then(b, car_a, plugged);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(Configuration.Inject_Num, 6);
    Adjustment_Page(w);
    ASSERT_EQ(w.ACB.PageControl_ACB->currentIndex(), 1);

    test_support::Scripted_Dialogs dialogs;
    test_support::Message_Capture told;
    std::size_t from = fake.Received_Count();
    Press_Start_Stop(w);
    EXPECT_FALSE(ACB_Running);
    EXPECT_TRUE(dialogs.Questions.empty());
    EXPECT_EQ(told.Texts.filter(QStringLiteral("being read")).size(), 1) << told.Texts.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(Wait_Until([&] { return Received_Since(from, [](const Bytes& f) { return f.size() > 1 && f[1] == '+'; })
                                        && Pending_Command == 0 && Polls_Since(from) >= 3; },
                           10000));
    dialogs.Answer(Dialog_Answer::No);
    Press_Start_Stop(w);
    ASSERT_EQ(dialogs.Questions.size(), 1u);
    EXPECT_FALSE(ACB_Running);
    EXPECT_FALSE(w.ACB.Button_ACB_StartStop->Down());
    dialogs.Answer(Dialog_Answer::Yes);
    Press_Start_Stop(w);
    ASSERT_EQ(dialogs.Questions.size(), 2u);
    ASSERT_TRUE(ACB_Running);
    ASSERT_TRUE(Wait_Until(
        [&] { return other_model->ECU_Factors()[0] == Inject_Factor_100 && other_model->Forced() != 0; }, Run_Ms));
    Press_Start_Stop(w);
    ASSERT_TRUE(Released());
    from = fake.Received_Count();
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 5; }, 10000));
    const auto modes = other_model->Mode_Frames();
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back().kind, test_support::Mode_Kind::Petrol) << Joined(Mode_Trace(modes));
    Expect_None_Of(car_a, plugged);
    for (const std::uint8_t factor : other_model->ECU_Factors())
        EXPECT_EQ(factor, Inject_Factor_100);
}

// Another ECU on the port, its curve not read yet: the calibration's Stop
// could give back no curve, so Start sends nothing, has the curve read and
// says so. Once it is known, Start runs, and its Stop gives the ECU back
// its curve byte for byte.
TEST_P(ACB_Run_Unsent_Edit, Calibration_With_The_Curve_Unknown_Has_It_Read_Then_Gives_Back_Exactly_It)
{
    Neutral_Host_Window& w = Connect_Tuned();
    test_support::Other_ECU b(GetParam());
    const auto seeded = b.memory.Pairs();
    const auto curve_bytes = Curve_Bytes(b.memory);
    std::size_t plugged = 0;
    ASSERT_TRUE(Swap_To_Before_Its_Curve(b, plugged));
    ASSERT_FALSE(ECU_Held().Curve_Known);

    test_support::Scripted_Dialogs dialogs;
    test_support::Message_Capture told;
    Press_Start_Stop(w);
    ASSERT_FALSE(ACB_Running) << "the run started on a curve no Stop could give back";
    EXPECT_FALSE(w.ACB.Button_ACB_StartStop->Down());
    EXPECT_TRUE(dialogs.Questions.empty());
    EXPECT_EQ(told.Texts.filter(QStringLiteral("being read")).size(), 1)
        << told.Texts.join(QLatin1Char('\n')).toStdString();

    b.memory.Drop_Next('%', 0);
    std::size_t from = fake.Received_Count();
    ASSERT_TRUE(Wait_Until(
        [&] {
            return ECU_Connected && ECU_Held().Curve_Known && Pending_Command == 0 && Next_Command == 0
                   && !Read_All_Data && Polls_Since(from) >= 3;
        },
        20000));
    Expect_Nothing_Sent_To(b, seeded);
    const auto curve = other_model->ECU_Curve();

    Press_Start_Stop(w);
    ASSERT_TRUE(ACB_Running) << Page_State(w);
    ASSERT_TRUE(Wait_Until([&] { return other_model->Forced() != 0 && other_model->ECU_Curve() != curve; }, Run_Ms))
        << Page_State(w);
    Press_Start_Stop(w);
    ASSERT_TRUE(Released());
    from = fake.Received_Count();
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 5; }, 10000));
    const auto modes = other_model->Mode_Frames();
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back().kind, test_support::Mode_Kind::Petrol) << Joined(Mode_Trace(modes));
    EXPECT_EQ(other_model->Forced(), 0u);
    EXPECT_EQ(other_model->ECU_Curve(), curve);
    EXPECT_EQ(Curve_Bytes(b.memory), curve_bytes);
}

// An ECU whose calibration block is too short for its points: every reading
// of its curve is refused. The first Start has it read; the next, the curve
// still unknown, asks for no reading again and says why it cannot start and
// what to do. Neither sends the ECU anything.
TEST_P(ACB_Run_Unsent_Edit, Calibration_With_A_Curve_Its_Reading_Cannot_Bring_Refuses_And_Says_Why)
{
    Neutral_Host_Window& w = Connect_Tuned();
    test_support::Other_ECU b(GetParam(), {}, 0, 20);
    const auto seeded = b.memory.Pairs();
    ASSERT_TRUE(Swap_To(b));
    ASSERT_FALSE(ECU_Held().Curve_Known);

    test_support::Scripted_Dialogs dialogs;
    test_support::Message_Capture told;
    std::size_t from = fake.Received_Count();
    Press_Start_Stop(w);
    ASSERT_FALSE(ACB_Running) << "the run started on a curve no Stop could give back";
    EXPECT_EQ(told.Texts.filter(QStringLiteral("being read")).size(), 1)
        << told.Texts.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(Wait_Until(
        [&] { return Received_Since(from, Curve_Read) && Pending_Command == 0 && !Read_All_Data
                     && Polls_Since(from) >= 3; },
        10000));
    ASSERT_FALSE(ECU_Held().Curve_Known);

    told.Texts.clear();
    from = fake.Received_Count();
    Press_Start_Stop(w);
    ASSERT_FALSE(ACB_Running);
    EXPECT_FALSE(w.ACB.Button_ACB_StartStop->Down());
    const QStringList why = told.Texts.filter(QStringLiteral("did not bring it"));
    ASSERT_EQ(why.size(), 1) << told.Texts.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(why.front().contains(QStringLiteral("could not put it back")));
    EXPECT_TRUE(why.front().contains(QStringLiteral("Read the ECU again")));
    EXPECT_TRUE(dialogs.Questions.empty());
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 3; }, 10000));
    EXPECT_FALSE(Received_Since(from, Curve_Read)) << "the reading was asked for again";
    Expect_Nothing_Sent_To(b, seeded);
}

INSTANTIATE_TEST_SUITE_P(Both, ACB_Run_Unsent_Edit,
                         ::testing::Values(Family{Class_Chain, "2.20"}, Family{Class_Script, "2.58"}),
                         [](const auto& info) { return info.param.cls == Class_Chain ? "Chain" : "Script"; });

}  // namespace
}  // namespace acb_run_unsent_edit_test
