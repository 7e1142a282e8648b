// A configuration read from the ECU shows on the Configuration page of a
// plain window of shared pages in the user's number format, and the page's
// live fields follow the engine, for both protocol families.
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <cmath>

#include "config/extended_params.h"
#include "frame/frame_state.h"
#include "frame/views/pages/cfg_page.h"
#include "link/firmware_gates.h"
#include "link/link_state.h"
#include "link/request_codes.h"
#include "platform/views/vcl_controls.h"
#include "support/fake_engine.h"
#include "support/family_params.h"
#include "support/neutral_ecu_fixture.h"

namespace {

using namespace test_support;

// The German locale makes a wrong format visible: it writes 1.5 as "1,5" and groups thousands with
// a dot, so a text built without the user's locale differs from the expected one.
class Configuration_ECU_Show : public Neutral_ECU_Test {
protected:
    void SetUp() override
    {
        // Set before the base set-up and before a test body creates the window, so that the page
        // and the QLocale objects the tests construct start from the same default.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Neutral_ECU_Test::SetUp();
    }
    void TearDown() override
    {
        Neutral_ECU_Test::TearDown();
        // The default locale belongs to the whole process, so it goes back to the system's for the
        // tests that follow, once the base has finished its own tear-down.
        QLocale::setDefault(QLocale::system());
    }
};

// One row ties an edit to the record's integer behind it and to the divisor between the stored and
// the shown value. Pointers to members let the table be written without naming a window or a
// record.
struct Shown_Value {
    QLineEdit* Cfg_View::*Edit;
    int Configuration_Class::*Field;
    int Divisor;
};

TEST_P(Configuration_ECU_Show, ARecordReadFromTheECUShowsWithTheLocalesSeparator)
{
    Neutral_Host_Window& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    // The ECU's values change after the connection, so the wait below needs the receive request to
    // bring GP_Time = 15 into the record.
    ECU_Holds([](Configuration_Class& c) {
        c.GP_Time = 15;
        c.PG_Time = 25;
        c.Inf_Diff_Press = 35;
        c.Inf_Temp_Gas = 15;
    });
    // Emptied so that a text left from the connection cannot satisfy the wait below: the edit has
    // to be filled again.
    w.CFG.Edit_CFG_GP_Time->clear();

    ASSERT_TRUE(Queue_Pending_Command(Cmd_Receive_CFG));
    const Configuration_Class& c = Configuration;
    ASSERT_TRUE(Wait_Until([&] { return c.GP_Time == 15 && !w.CFG.Edit_CFG_GP_Time->text().isEmpty(); }, 5000));
    EXPECT_TRUE(Controls_Ready);

    using C = Configuration_Class;
    // The divisor is the number of stored units in one shown unit: a GP_Time of 15 at divisor 10
    // shows as 1,5, and a Pressure_1_Bar of 1315 at 1000 shows as 1,315.
    const Shown_Value shown[] = {
        {&Cfg_View::Edit_CFG_PG_Pressure, &C::PG_Pressure, 10},
        {&Cfg_View::Edit_CFG_PG_Time, &C::PG_Time, 10},
        {&Cfg_View::Edit_CFG_GP_Pressure, &C::GP_Pressure, 10},
        {&Cfg_View::Edit_CFG_GP_Time, &C::GP_Time, 10},
        {&Cfg_View::Edit_CFG_Influence_DifferentPressure, &C::Inf_Diff_Press, 100},
        {&Cfg_View::Edit_CFG_Support_DifferentPressure, &C::Sup_Diff_Press, 10},
        {&Cfg_View::Edit_CFG_Influence_CollectorPressure, &C::Inf_Coll_Press, 100},
        {&Cfg_View::Edit_CFG_Influence_CollectorPressure_Big, &C::Inf_Coll_Press_Big, 100},
        {&Cfg_View::Edit_CFG_Support_CollectorPressure, &C::Sup_Coll_Press, 10},
        {&Cfg_View::Edit_CFG_Influence_TempGas, &C::Inf_Temp_Gas, 100},
        {&Cfg_View::Edit_CFG_Influence_Lambda, &C::Inf_Lambda, 100},
        {&Cfg_View::Edit_CFG_Pressure_1_Bar, &C::Pressure_1_Bar, 1000},
        {&Cfg_View::Edit_CFG_PG_RPM, &C::PG_RPM, 1},
    };
    const QLocale locale;
    for (const Shown_Value& s : shown) {
        const QLineEdit* edit = w.CFG.*s.Edit;
        // The cast comes before the division; in integers 15 / 10 would give 1 and lose the half.
        const double value = static_cast<double>(c.*s.Field) / s.Divisor;
        // Format 'g' drops trailing zeros, so 20 tenths read "2" and not "2,0". The engine speed,
        // with divisor 1, is expected without grouping: the German locale's own format would turn
        // 1300 into "1.300".
        EXPECT_EQ(edit->text(), s.Divisor == 1 ? QString::number(c.*s.Field) : locale.toString(value, 'g', 15))
            << edit->objectName().toStdString();
        EXPECT_FALSE(edit->text().contains(QLatin1Char('.'))) << edit->objectName().toStdString();
    }
    EXPECT_EQ(w.CFG.Edit_CFG_GP_Time->text(), QStringLiteral("1,5"));
    EXPECT_EQ(w.CFG.Edit_CFG_Pressure_1_Bar->text(), QStringLiteral("1,315"));
    // The lambda support's volts too.
    EXPECT_EQ(w.CFG.Edit_CFG_Support_Lambda->text(), Lambda_Volts_Text(c.Sup_Lambda));
    EXPECT_FALSE(w.CFG.Edit_CFG_Support_Lambda->text().contains(QLatin1Char('.')));
}

// The page's buttons end to end: R reads the ECU into the edits and marks what
// differs from the defaults; T writes it back, and what the ECU holds is the
// bytes it had, with every handler of the page bound.
TEST_P(Configuration_ECU_Show, ReceiveShowsAndMarksTransmitGivesTheECUItsOwnBytes)
{
    Neutral_Host_Window& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    ECU_Holds([](Configuration_Class& c) {
        c.GP_Time = 15;
        c.PG_RPM = 1300;
        c.Pressure_1_Bar = 1320;
        c.PG_Pressure = 4;
    });
    // Taken before the read, this copy of the ECU's byte pairs by code is what the transmit is
    // measured against at the end.
    const auto held = memory.Pairs();

    w.CFG.Button_CFG_Receiv->click();
    const Configuration_Class& c = Configuration;
    // Besides the new value, the wait needs the request to be finished and the full read to be
    // over, so that the transmit below does not start in the middle of a read.
    ASSERT_TRUE(Wait_Until([&] { return c.GP_Time == 15 && Pending_Command == 0 && !Read_All_Data; }, 5000));
    // The edits may be filled later than the record, so the page gets a wait of its own before its
    // colours are looked at.
    ASSERT_TRUE(Wait_Until([&] { return w.CFG.Edit_CFG_PG_RPM->text() == QStringLiteral("1300"); }, 3000));
    const QColor mark(255, 176, 176);
    const auto marked = [&](const QLineEdit* e) { return e->palette().color(QPalette::Base) == mark; };
    for (const QLineEdit* e : {w.CFG.Edit_CFG_GP_Time, w.CFG.Edit_CFG_PG_RPM, w.CFG.Edit_CFG_Pressure_1_Bar,
                               w.CFG.Edit_CFG_PG_Pressure})
        EXPECT_TRUE(marked(e)) << e->objectName().toStdString();
    // These three were not changed in the ECU above, so a handler that coloured the whole page
    // after a read would fail here.
    for (const QLineEdit* e : {w.CFG.Edit_CFG_GP_Pressure, w.CFG.Edit_CFG_PG_Time, w.CFG.Edit_CFG_PG_Delay})
        EXPECT_FALSE(marked(e)) << e->objectName().toStdString();

    // Counted before the click, so that the checks below look only at frames the transmit itself
    // caused.
    const std::size_t from = fake.Received_Count();
    w.CFG.Button_CFG_Transmitt->click();
    ASSERT_TRUE(Write_Done(from));
    ASSERT_TRUE(Received_Since(from, [&](const Bytes& b) { return b.size() >= 2 && b[0] == Cls(); }));
    const auto after = memory.Pairs();
    for (const std::uint8_t code : CFG_Codes()) {
        if (code == '_')
            continue;  // the configuration's identifier is renewed by every write
        const auto was = held.find(code);
        const auto now = after.find(code);
        ASSERT_NE(now, after.end()) << "code " << int(code);
        // A code the ECU did not hold before has no bytes to compare with; for such a code it is
        // enough that the write left it present.
        if (was != held.end()) {
            EXPECT_EQ(now->second, was->second) << "code " << int(code) << " '" << char(code) << "'";
        }
    }
}

// While the page is shown every answer fills its live fields: the engine
// speed beside the RPM source and the switch to petrol, the sensor's voltage,
// the two pressures.
TEST_P(Configuration_ECU_Show, The_Live_Fields_Follow_The_Engine)
{
    test_support::Engine_State state;
    state.rpm = 2437;
    state.vaporiser_bar = 1.37;
    state.collector_bar = 0.46;
    state.level_code = 700;
    state.engine_running = true;
    state.pressure_normal = true;
    // The ECUs with the PMC option read the pressure sensors through a divider.
    test_support::Engine_Sensors sensors;
    // The simulated sensors need the same divider the program assumes for this firmware, or the
    // pressures shown would be off by its ratio.
    if (Gates_By_Version(Version_Number(GetParam().version)).PMC)
        sensors.pressure_input_ratio = test_support::PMC_Input_Ratio;
    const auto engine = test_support::Add_Engine(fake, Cls(), Identity_Of(GetParam()), sensors, state);
    Neutral_Host_Window& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    w.Show_Sheet(Shown_View::Configuration);
    const Cfg_View& v = w.CFG;
    ASSERT_TRUE(Wait_Until([&] { return !v.Edit_CFG_RPM_Source->text().isEmpty(); }, 5000));
    const QLocale locale;
    // Reads an edit back through the German locale. A text that is no number fails the test at
    // once, even when the call comes from inside a wait that would otherwise try again.
    const auto number = [&](const QLineEdit* e) {
        bool ok = false;
        const double x = locale.toDouble(e->text(), &ok);
        EXPECT_TRUE(ok) << e->objectName().toStdString() << " \"" << e->text().toStdString() << '"';
        return x;
    };
    EXPECT_NEAR(number(v.Edit_CFG_RPM_Source), 2437, 5);
    EXPECT_EQ(v.Edit_CFG_GP_RPM_Current->text(), v.Edit_CFG_RPM_Source->text());
    // The level code is a reading on a scale of 0 to 1023 for 5 volts: 700 x 5 / 1023 = 3.421,
    // shown as "3,42".
    EXPECT_EQ(v.Edit_CFG_Level0->text(), locale.toString(700 * 5.0 / 1023, 'f', 2));
    EXPECT_NEAR(number(v.Edit_CFG_PressureVap), 1.37, 0.02);
    EXPECT_NEAR(number(v.Edit_CFG_PressureCol), 0.46, 0.02);
    EXPECT_TRUE(v.Edit_CFG_PressureVap->text().contains(QLatin1Char(',')));

    // A second speed shows that the field keeps following the answers and was not just filled once
    // when the page opened.
    engine->Change([](test_support::Engine_State& s) { s.rpm = 3050; });
    ASSERT_TRUE(Wait_Until([&] { return std::abs(number(v.Edit_CFG_RPM_Source) - 3050) <= 5; }, 5000));
}

INSTANTIATE_TEST_SUITE_P(Both, Configuration_ECU_Show, test_support::Both_Families(), test_support::Family_Name);

}  // namespace
