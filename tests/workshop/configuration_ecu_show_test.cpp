// A configuration read from the ECU shows on the Configuration page in the
// user's number format, for both protocol families.
#include <QLineEdit>
#include <QLocale>

#include "config/extended_params.h"
#include "frame/frame_state.h"
#include "frame/views/pages/cfg_page.h"
#include "link/link_state.h"
#include "link/request_codes.h"
#include "platform/views/vcl_controls.h"
#include "workshop_ecu_fixture.h"

namespace workshop_test {
namespace {

// Runs every test of this suite under the German locale, whose decimal sign is a comma. The
// default locale belongs to the whole process, so it is set before the base fixture starts and put
// back to the system's only after the base has torn down.
class Configuration_ECU_Show : public Workshop_ECU_Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Workshop_ECU_Test::SetUp();
    }
    void TearDown() override
    {
        Workshop_ECU_Test::TearDown();
        QLocale::setDefault(QLocale::system());
    }
};

// Ties an edit to its record field through member pointers, so one loop can check them all.
// Divisor is how many raw units make one shown unit: 15 with 10 shows as 1,5; with 1 the raw
// integer is shown.
struct Shown_Value {
    QLineEdit* Cfg_View::*Edit;
    int Configuration_Class::*Field;
    int Divisor;
};

TEST_P(Configuration_ECU_Show, ARecordReadFromTheECUShowsWithTheLocalesSeparator)
{
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    // These raw values leave a fraction after their division (15 / 10 = 1.5, 35 / 100 = 0.35), so
    // a separator has to appear in the text.
    ECU_Holds([](Configuration_Class& c) {
        c.GP_Time = 15;
        c.PG_Time = 25;
        c.Inf_Diff_Press = 35;
        c.Inf_Temp_Gas = 15;
    });
    // Emptied so that the wait below ends on text written by this read, not on text left from
    // before.
    w.CFG.Edit_CFG_GP_Time->clear();

    ASSERT_TRUE(Queue_Pending_Command(Cmd_Receive_CFG));
    const Configuration_Class& c = Configuration;
    // The record and the page are separate conditions: a right field alone does not prove that the
    // edit has been filled.
    ASSERT_TRUE(Wait_Until([&] { return c.GP_Time == 15 && !w.CFG.Edit_CFG_GP_Time->text().isEmpty(); }, 5000));
    EXPECT_TRUE(Controls_Ready);

    using C = Configuration_Class;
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
        const double value = static_cast<double>(c.*s.Field) / s.Divisor;
        // Fifteen significant digits hide binary rounding and drop trailing zeros, so 20 / 10
        // reads 2 and not 2,0. The undivided RPM goes through QString::number because the German
        // locale would group 1300 as 1.300, which the check for a point would then reject.
        EXPECT_EQ(edit->text(), s.Divisor == 1 ? QString::number(c.*s.Field) : locale.toString(value, 'g', 15))
            << edit->objectName().toStdString();
        EXPECT_FALSE(edit->text().contains(QLatin1Char('.'))) << edit->objectName().toStdString();
    }
    EXPECT_EQ(w.CFG.Edit_CFG_GP_Time->text(), QStringLiteral("1,5"));
    EXPECT_EQ(w.CFG.Edit_CFG_Pressure_1_Bar->text(), QStringLiteral("1,315"));
    // The lambda support's volts too.
    EXPECT_EQ(w.CFG.Edit_CFG_Support_Lambda->text(), Lambda_Volts_Text(c.Sup_Lambda));
    // Equality with Lambda_Volts_Text would still hold if that function itself wrote a point, so
    // the separator is checked apart.
    EXPECT_FALSE(w.CFG.Edit_CFG_Support_Lambda->text().contains(QLatin1Char('.')));
}

// The page's buttons end to end: R reads the ECU into the edits and marks what
// differs from the defaults; T writes it back, and what the ECU holds is the
// bytes it had, with every handler of the page bound.
TEST_P(Configuration_ECU_Show, ReceiveShowsAndMarksTransmitGivesTheECUItsOwnBytes)
{
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    ECU_Holds([](Configuration_Class& c) {
        c.GP_Time = 15;
        c.PG_RPM = 1300;
        c.Pressure_1_Bar = 1320;
        c.PG_Pressure = 4;
    });
    // A copy of the ECU's bytes from before the page's buttons are used, to compare with after the
    // write.
    const auto held = memory.Pairs();

    w.CFG.Button_CFG_Receiv->click();
    const Configuration_Class& c = Configuration;
    // Waits for the whole read to end, not just for the field, so the transmit below does not
    // start in the middle of it.
    ASSERT_TRUE(Wait_Until([&] { return c.GP_Time == 15 && Pending_Command == 0 && !Read_All_Data; }, 5000));
    ASSERT_TRUE(Wait_Until([&] { return w.CFG.Edit_CFG_PG_RPM->text() == QStringLiteral("1300"); }, 3000));
    const QColor mark(255, 176, 176);
    const auto marked = [&](const QLineEdit* e) { return e->palette().color(QPalette::Base) == mark; };
    for (const QLineEdit* e : {w.CFG.Edit_CFG_GP_Time, w.CFG.Edit_CFG_PG_RPM, w.CFG.Edit_CFG_Pressure_1_Bar,
                               w.CFG.Edit_CFG_PG_Pressure})
        EXPECT_TRUE(marked(e)) << e->objectName().toStdString();
    // Fields this test did not change must stay unmarked; otherwise marking every edit would pass.
    for (const QLineEdit* e : {w.CFG.Edit_CFG_GP_Pressure, w.CFG.Edit_CFG_PG_Time, w.CFG.Edit_CFG_PG_Delay})
        EXPECT_FALSE(marked(e)) << e->objectName().toStdString();

    // Counted before the click, so the checks below look only at frames of this write and not at
    // those of the read.
    const std::size_t from = fake.Received_Count();
    w.CFG.Button_CFG_Transmitt->click();
    ASSERT_TRUE(Write_Done(from));
    // Memory that nobody wrote to would also compare equal, so a frame starting with the family's
    // class byte must really have arrived.
    ASSERT_TRUE(Received_Since(from, [&](const Bytes& b) { return b.size() >= 2 && b[0] == Cls(); }));
    const auto after = memory.Pairs();
    for (const std::uint8_t code : CFG_Codes()) {
        if (code == '_')
            continue;  // the configuration's identifier is renewed by every write
        const auto was = held.find(code);
        const auto now = after.find(code);
        ASSERT_NE(now, after.end()) << "code " << int(code);
        // A code the ECU did not hold before has no old value to compare; it only has to exist
        // after the write.
        if (was != held.end()) {
            EXPECT_EQ(now->second, was->second) << "code " << int(code) << " '" << char(code) << "'";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Both, Configuration_ECU_Show,
                         ::testing::Values(Family{Class_Chain, "2.20"}, Family{Class_Script, "2.58"},
                                           Family{Class_Script, "4.52"}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // character at index 1, the point, is left out: "2.20" of the chain
                             // family becomes Chain_220. This relies on a one-digit major version.
                             return std::string(info.param.cls == Class_Chain ? "Chain_" : "Script_") +
                                    info.param.version.substr(0, 1) + info.param.version.substr(2);
                         });

}  // namespace
}  // namespace workshop_test
