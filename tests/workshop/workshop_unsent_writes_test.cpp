// Nothing unsent rides on a write that is not a page's own Transmit: the
// workshop's writes made at once (the level sensor's Set and Clear, the RPM
// source's pick), made while an edit of a field their frames carry waits
// unsent (typed on the Configuration page, a car file loaded, a check box),
// leave the ECU exactly as the same writes leave it without the edit. On the
// fake ECU through the real window and link, seeded with bytes the display
// cannot show exactly.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>

#include <functional>
#include <map>
#include <vector>

#include "config/config_file.h"
#include "config/param_change.h"
#include "frame/views/pages/cfg_page.h"
#include "platform/views/vcl_controls.h"
#include "record/calibration_curve.h"
#include "record/type_tables.h"
#include "support/scripted_dialogs.h"
#include "workshop_ecu_fixture.h"

namespace workshop_test {
namespace {

using Pairs = std::map<std::uint8_t, Pair>;

// The ECU's own bytes off the display's step: 27500 µs of injector range
// shows as 27 ms, a pressure code between two tenths of a bar.
const Pair Range_Off_Step{0x6B, 0x6C};
const Pair Pressure_Off_Step{0x00, 0x53};
const std::uint8_t Level_Etalon_Code = 0x9A;

class Unsent_Writes : public Workshop_ECU_Base, public ::testing::WithParamInterface<int> {
public:
    Unsent_Writes() : Workshop_ECU_Base(Family{Class_Script, "4.50"}) {}

    TForm_ZelmarGAS& Connect()
    {
        TForm_ZelmarGAS& w = Start(Test_Timing());
        Configuration.Level_Type = Level_Type_Software;
        Configuration.Level_Sensitiv = 40;
        Configuration.PG_Temper = 37;
        Configuration.RPM_Sensitiv = 123;
        Configuration.RPM_AutoFilter = true;
        Seed();
        memory.Set('G', Range_Off_Step);
        memory.Set('B', Pressure_Off_Step);
        w.Start_Up();
        EXPECT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
        Show(w);
        EXPECT_TRUE(Quiet(0));
        EXPECT_FALSE(Settings->Transmit_Now);
        Settings->Show_Dialogs = true;
        return w;
    }

    bool Quiet(std::size_t from)
    {
        return Wait_Until([&] { return !Read_All_Data && !Parameter_Write_Waits() && Polls_Since(from) >= 2; },
                          15000);
    }

    // A car file whose gas points lie 2000 µs above the ECU's and whose values
    // differ from the ECU's; the record and curve stay the ECU's.
    QString Car_File()
    {
        const Configuration_Class record = Configuration;
        const auto gas = CLB_Gas_Point;
        for (int i = 0; i <= CLB_Last_Index(); ++i)
            CLB_Gas_Point[static_cast<std::size_t>(i)] += 2000;
        Configuration.PG_Temper += 5;
        Configuration.Inject_Range += 1;
        Configuration.Level_Sensitiv = 77;  // in the level sensor's frame
        Configuration.GP_Time += 3;         // in the RPM source's frame
        Settings->CFG_File_Name = QStringLiteral("UNS1.cfg");
        EXPECT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
        Configuration = record;
        CLB_Gas_Point = gas;
        return Path(QStringLiteral("Config/UNS1.cfg"));
    }
};

// ---- the kinds of unsent edit ----

struct Unsent_Edit {
    const char* what;
    std::function<void(Unsent_Writes&, TForm_ZelmarGAS&)> make;
};

// Each edit changes a field that a frame of the writes below carries: the
// level sensor's Set and Clear go in the frame of 'S' to 'X' and 0x9A (the
// sensor's type, sensitivity, thresholds and their switches), the RPM
// source's pick in 'E' beside the gas-to-petrol delay. An edit of a field no
// such frame carries (a curve point, the lambda corrector's window) would
// leave the ECU as it is whether or not the edits are put aside.
const Unsent_Edit Edits[] = {
    {"(none)", [](Unsent_Writes&, TForm_ZelmarGAS&) {}},
    {"typed on the Configuration page: the gas-to-petrol delay",
     [](Unsent_Writes&, TForm_ZelmarGAS& w) {
         const int ecu = Configuration.GP_Time;
         w.CFG.UpDown_CFG_GP_Time->Step(Up_Down_Button::Up);
         ASSERT_NE(Configuration.GP_Time, ecu);
     }},
    {"a car file loaded on the Configuration page",
     [](Unsent_Writes& t, TForm_ZelmarGAS& w) {
         const QString file = t.Car_File();
         const auto ecu_gas = CLB_Gas_Point;
         test_support::Scripted_Dialogs dialogs;
         dialogs.Answer_Path(file);
         const std::size_t from = t.fake.Received_Count();
         w.CFG.Button_CFG_Load->click();
         ASSERT_TRUE(Wait_Until([&] { return CLB_Gas_Point != ecu_gas && Configuration.Level_Sensitiv == 77; },
                                10000))
             << "the file came";
         ASSERT_TRUE(t.Quiet(from));
     }},
    {"the buzzer's check box",
     [](Unsent_Writes&, TForm_ZelmarGAS& w) {
         const bool ecu = Configuration.GP_Buzzer;
         QCheckBox* box = w.CFG.CheckBox_CFG_GP_Buzzer;
         ASSERT_TRUE(Wait_Until([&] { return box->isEnabled(); }, 10000));
         box->click();
         ASSERT_NE(Configuration.GP_Buzzer, ecu);
     }},
};

// ---- the writes made at once, one after the other ----

struct At_Once_Write {
    const char* what;
    std::function<void(TForm_ZelmarGAS&)> act;
    std::uint8_t code;                     // the one parameter it changes
    std::function<Pair(const Pair&)> change;  // from the ECU's bytes of it
};

const At_Once_Write Writes[] = {
    {"level sensor Set",
     [](TForm_ZelmarGAS& w) {
         // The connection's reading may still be on its way on a loaded machine.
         Wait_Until([&] {
             return w.CFG.Button_CFG_LevelSensor_Set->isEnabled() && w.CFG.UpDown_CFG_Level_Etalon->Position() == 240;
         }, 10000);
         ASSERT_TRUE(w.CFG.Button_CFG_LevelSensor_Set->isEnabled());
         ASSERT_EQ(w.CFG.UpDown_CFG_Level_Etalon->Position(), 240) << "the control shows the ECU's 1288";
         w.CFG.UpDown_CFG_Level_Etalon->Step(Up_Down_Button::Up);
         w.CFG.Button_CFG_LevelSensor_Set->click();
     },
     Level_Etalon_Code, [](const Pair&) { return Pair{0x05, 0x0D}; }},  // 1293: one step up
    {"level sensor Clear",
     [](TForm_ZelmarGAS& w) {
         ASSERT_TRUE(Wait_Until([&] { return w.CFG.Button_CFG_LevelSensor_Clr->isEnabled(); }, 10000));
         w.CFG.Button_CFG_LevelSensor_Clr->click();
     },
     Level_Etalon_Code, [](const Pair&) { return Pair{0x00, 0x00}; }},
    {"RPM source picked",
     [](TForm_ZelmarGAS& w) {
         QComboBox* combo = w.CFG.ComboBox_CFG_RPM_Source;
         ASSERT_TRUE(Wait_Until([&] { return combo->isEnabled(); }, 10000));
         const int pick = combo->currentIndex() == 2 ? 3 : 2;
         combo->setCurrentIndex(pick);
         emit combo->activated(pick);
     },
     'E', [](const Pair& ecu) { return Pair{ecu.B2, 0x04}; }},  // the third source
};

std::vector<Pairs> Write_All(Unsent_Writes& t, TForm_ZelmarGAS& w)
{
    std::vector<Pairs> after;
    for (const At_Once_Write& write : Writes) {
        const Pairs before = t.memory.Pairs();
        const std::size_t from = t.fake.Received_Count();
        write.act(w);
        EXPECT_TRUE(Wait_Until([&] { return t.memory.Pairs() != before; }, 10000)) << write.what << " wrote nothing";
        EXPECT_TRUE(t.Quiet(from)) << write.what;
        after.push_back(t.memory.Pairs());
    }
    return after;
}

TEST_P(Unsent_Writes, The_ECU_Keeps_Its_Own_Bytes_But_Each_Writes_Change)
{
    const Unsent_Edit& edit = Edits[GetParam()];
    TForm_ZelmarGAS& w = Connect();
    const Pairs ecu = memory.Pairs();
    edit.make(*this, w);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(memory.Pairs(), ecu) << "the edit wrote nothing";
    const std::vector<Pairs> after = Write_All(*this, w);
    Pairs expected = ecu;
    for (std::size_t row = 0; row < std::size(Writes); ++row) {
        expected[Writes[row].code] = Writes[row].change(expected[Writes[row].code]);
        for (const auto& [code, pair] : expected) {
            // The configuration's identifier is stamped anew by a write that names a car file.
            if (code == '_')
                continue;
            const auto it = after[row].find(code);
            ASSERT_NE(it, after[row].end()) << "code " << int(code);
            EXPECT_EQ(it->second, pair) << Writes[row].what << " with an edit " << edit.what << ": code " << int(code)
                                        << " (" << char(code) << ")";
        }
    }
}

// With every edit sent at once, the page's edit of the gas-to-petrol time
// and the RPM source's pick, which goes alone in the same frame, one made in
// the other's quiet time: the edit is on its way, and both reach the ECU in
// either order.
class Edit_Sent_At_Once_Beside_The_Source : public Unsent_Writes {};

TEST_P(Edit_Sent_At_Once_Beside_The_Source, Both_Reach_The_ECU)
{
    const bool edit_first = GetParam() == 0;
    TForm_ZelmarGAS& w = Connect();
    Settings->Transmit_Now = true;
    const Pair ecu = memory.Get('E').value_or(Pair{});
    const int ecu_time = Configuration.GP_Time;
    const std::size_t from = fake.Received_Count();
    QComboBox* combo = w.CFG.ComboBox_CFG_RPM_Source;
    const int pick = combo->currentIndex() == 2 ? 3 : 2;
    const auto step_time = [&] { w.CFG.UpDown_CFG_GP_Time->Step(Up_Down_Button::Up); };
    const auto pick_source = [&] {
        combo->setCurrentIndex(pick);
        emit combo->activated(pick);
    };
    if (edit_first) {
        step_time();
        pick_source();
    } else {
        pick_source();
        step_time();
    }
    const int time = Configuration.GP_Time;
    ASSERT_NE(time, ecu_time);
    ASSERT_EQ(Configuration.RPM_Source, combo->itemText(pick));
    ASSERT_TRUE(Wait_Until([&] { return memory.Get('E') != ecu; }, 10000)) << "nothing went";
    ASSERT_TRUE(Quiet(from));
    const Pair sent = memory.Get('E').value_or(Pair{});
    EXPECT_NE(sent.B3, ecu.B3) << "the source went";
    EXPECT_NE(sent.B2, ecu.B2) << "the page's gas-to-petrol time went";
    EXPECT_EQ(Configuration_Held().GP_Time, time);
    EXPECT_EQ(Configuration.GP_Time, time);
    EXPECT_EQ(Configuration_Held().RPM_Source, combo->itemText(pick));
}

INSTANTIATE_TEST_SUITE_P(Orders, Edit_Sent_At_Once_Beside_The_Source, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Edit_First" : "Source_First"; });

INSTANTIATE_TEST_SUITE_P(Writes_By_Edits, Unsent_Writes, ::testing::Range(0, int(std::size(Edits))),
                         [](const auto& info) { return "edit_" + std::to_string(info.param); });

}  // namespace
}  // namespace workshop_test
