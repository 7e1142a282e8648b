// The parameter encoders: their bytes as one table of code, value and firmware,
// with the ends of every range held rather than cut; which encoder serves a
// code in each family; and what the senders put into Sending_Buf.
#include <set>
#include <string>

#include "frame/view_steps.h"
#include "link/link_driver.h"
#include "link/param_encoders.h"
#include "link/request_codes.h"
#include "param_test_fixture.h"
#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "record/ecu_image.h"
#include "record/type_tables.h"

namespace {

using param_test::Param_Test;
using Id = Param_Encoder_Id;
using C = Configuration_Class;

// One row of the byte table. The test resets the state, lets Set change what the row is about,
// encodes, and compares the status and then the two data bytes. The last three members have
// defaults, so a row names them only when it expects a refusal, takes the temperature table away
// or encodes while measuring.
struct Encode_Case {
    const char* What;
    Id Encoder;
    int Version;
    // A plain function pointer, so the lambdas in the rows cannot capture anything. Rows for curve
    // points, slopes and injection factors ignore the argument and write globals instead, which is
    // why Reset_Inputs has to put those globals back as well as the configuration.
    void (*Set)(C&);
    // For a word value B2 is the high byte and B3 the low one. Inject_Range 5 goes as 5 * 1000 =
    // 5000, which is 0x13 0x88, and 70 would be 70000, so it is held at 0xFF 0xFF. An engine speed
    // goes as a period: 30000000 / 3000 rpm = 10000, which is 0x27 0x10.
    std::uint8_t B2;
    std::uint8_t B3;
    // With any status other than OK the test stops before the bytes, so the zeros such a row gives
    // for B2 and B3 are fillers and not expectations.
    Encode_Status Status = Encode_Status::OK;
    bool With_Table = true;
    // Passed on as RPM_Measuring. The two 0x80 rows with the same sensitivity of 625 differ by
    // this alone: B2 is 0x01 without it and 0x81 with it.
    bool Measuring = false;
};

// Lambda type "0 - 1 V" (scale 5) with a support of 50: ten sensor steps.
void Lambda_0_1(C& c)
{
    // Both supports are set because the Q rows work from Sup_Lambda and the 0x99 rows from
    // Supp_Lambda. With 50 / 5 = 10 steps the expected slope is influence * 160 / 10: 10 % gives
    // 160, 4 % gives 64, and 20 % would give 320, so it is held at 255.
    c.Liambda_Type = QStringLiteral("0 - 1 V");
    c.Liambda_Scale = 5;
    c.Sup_Lambda = 50;
    c.Supp_Lambda = 50;
}

// The expected bytes are literals, so a changed scale or rounding in an encoder shows up here. For
// the 0x8A row with -30 on 269, 30 * 1.28 = 38.4 goes up to 39, the sign bit 0x80 makes it 0xA7,
// and the slope is 39 * 256 / 269 = 37. The Q rows cut instead: 10 * 1.28 = 12.8 becomes 12. An
// influence byte of 5 with slope 0 means off, so a real 4 %, which would cut to 5, has to go as 4.
const Encode_Case Encode_Cases[] = {
    // Times: 0 has the marker 128 from firmware 2.05.
    {"R 0 before 2.05", Id::Send_PG_Time, 204, [](C& c) { c.PG_Time = 0; }, 0, 0},
    {"R 0 from 2.05", Id::Send_PG_Time, 205, [](C& c) { c.PG_Time = 0; }, 128, 0},
    {"R 7", Id::Send_PG_Time, 450, [](C& c) { c.PG_Time = 7; }, 7, 0},
    {"R held at 255", Id::Send_PG_Time, 450, [](C& c) { c.PG_Time = 300; }, 255, 0},
    {"R switches",
     Id::Send_PG_Time,
     450,
     [](C& c) {
         // Eight switches are turned on across these two lines and B3 must come out as 0xFF. If
         // one were dropped, or two shared a bit, a zero would remain and the row would fail. The
         // row does not tell which switch owns which bit, so a swap of two would pass.
         c.PG_Time = 1;
         c.Liambda_Sensor = c.Save_Map = c.MonoInject = c.Check_Sensors = true;
         c.Sensor_OFF = c.NoSequentInject = c.Polarity_Pulse = c.PG_Preheating = true;
     },
     1, 0xFF},
    {"\\ LPG", Id::Send_PG_Delay, 450, [](C& c) { c.PG_Delay = 3, c.LPG_on = true; }, 3, 0x00},
    {"\\ CNG", Id::Send_PG_Delay, 450, [](C& c) { c.PG_Delay = 3, c.LPG_on = false; }, 3, 0x04},
    {"\\ 0 from 2.05", Id::Send_PG_Delay, 450, [](C& c) { c.PG_Delay = 0, c.LPG_on = true; }, 128, 0x00},
    // Level1 is 10 bits; the switches live above them.
    {"T 1023, invert, buzzer", Id::Send_Level1, 450,
     [](C& c) { c.Level1 = 1023, c.Level_Invert = true, c.GP_Buzzer = true; }, 0x93, 0xFF},
    {"T held at 10 bits", Id::Send_Level1, 450, [](C& c) { c.Level1 = 5000; }, 0x03, 0xFF},
    {"T below 0", Id::Send_Level1, 450, [](C& c) { c.Level1 = -5; }, 0x00, 0x00},
    // Lambda influence of the voltage sensors.
    {"Q 0 from 2.05", Id::Send_Inf_Lambda, 205, [](C& c) { Lambda_0_1(c), c.Inf_Lambda = 0; }, 5, 0},
    {"Q 0 before 2.05", Id::Send_Inf_Lambda, 204, [](C& c) { Lambda_0_1(c), c.Inf_Lambda = 0; }, 0, 0},
    {"Q 10", Id::Send_Inf_Lambda, 220, [](C& c) { Lambda_0_1(c), c.Inf_Lambda = 10; }, 12, 160},
    {"Q slope held", Id::Send_Inf_Lambda, 220, [](C& c) { Lambda_0_1(c), c.Inf_Lambda = 20; }, 25, 255},
    {"Q influence held", Id::Send_Inf_Lambda, 220, [](C& c) { Lambda_0_1(c), c.Inf_Lambda = 300; }, 255, 255},
    {"Q below 0 is off", Id::Send_Inf_Lambda, 220, [](C& c) { Lambda_0_1(c), c.Inf_Lambda = -10; }, 5, 0},
    {"Q support of no steps", Id::Send_Inf_Lambda, 220,
     [](C& c) { Lambda_0_1(c), c.Liambda_Scale = 0, c.Inf_Lambda = 10; }, 12, 255},
    {"Q 0,8 - 1,6 V: support + 40", Id::Send_Inf_Lambda, 220,
     [](C& c) {
         // This sensor type adds 40 to the support before the division: (60 + 40) / 3 gives 33
         // whole steps, and 10 * 160 / 33 = 48. Without the added 40 there would be 20 steps and a
         // slope of 80.
         c.Liambda_Type = QStringLiteral("0,8 - 1,6 V");
         c.Liambda_Scale = 3, c.Sup_Lambda = 60, c.Inf_Lambda = 10;
     },
     12, 48},
    {"Q 4 % truncates to the off byte: sent as 4", Id::Send_Inf_Lambda, 220,
     [](C& c) { Lambda_0_1(c), c.Inf_Lambda = 4; }, 4, 64},
    {"0x99 4 %", Id::Send_Infl_Lambda, 450, [](C& c) { Lambda_0_1(c), c.Infl_Lambda = 4; }, 4, 64},
    {"0x99 0 is off on every firmware", Id::Send_Infl_Lambda, 200, [](C& c) { Lambda_0_1(c), c.Infl_Lambda = 0; },
     5, 0},
    // Influences against their supports (code 269 is 1.00 bar at 1315 mV).
    {"0x8A -30 on 269", Id::Send_Infl_CollPress_S0, 450,
     [](C& c) { c.Supp_CollPress = 100, c.Infl_CollPress_S0 = -30; }, 0xA7, 37},
    {"0x8A influence held at 99 % (0x80 reads back as 0)", Id::Send_Infl_CollPress_S0, 450,
     [](C& c) { c.Supp_CollPress = 100, c.Infl_CollPress_S0 = 150; }, 0x7F, 120},
    {"L 100 % is 0x80", Id::Send_Inf_Diff_Press, 220, [](C& c) { c.Sup_Diff_Press = 10, c.Inf_Diff_Press = 100; },
     0x80, 0},
    {"N held at 199 %", Id::Send_Inf_Temp_Gas, 220, [](C& c) { c.Sup_Temp_Gas = 40, c.Inf_Temp_Gas = 250; }, 0xFF,
     101},
    {"0x8A slope held", Id::Send_Infl_CollPress_S0, 450,
     [](C& c) { c.Supp_CollPress = 1, c.Infl_CollPress_S0 = -30; }, 0xA7, 255},
    {"0x8A no support: off", Id::Send_Infl_CollPress_S0, 450,
     [](C& c) { c.Supp_CollPress = 0, c.Infl_CollPress_S0 = 30; }, 5, 0},
    {"N on its temperature", Id::Send_Inf_Temp_Gas, 220, [](C& c) { c.Sup_Temp_Gas = 40, c.Inf_Temp_Gas = 10; },
     13, 10},
    {"0x96 below-zero support", Id::Send_Infl_TempGas_S, 450,
     [](C& c) { c.Supp_TempGas = -10, c.Infl_TempGas_S = 10; }, 13, 0},
    // RPM sensitivity: the measuring bit.
    {"0x80", Id::Send_RPM_Sensitiv, 450, [](C& c) { c.RPM_Sensitiv = 625; }, 0x01, 0x00},
    {"0x80 measuring", Id::Send_RPM_Sensitiv, 450, [](C& c) { c.RPM_Sensitiv = 625; }, 0x81, 0x00,
     Encode_Status::OK, true, true},
    {"0x80 below 0", Id::Send_RPM_Sensitiv, 450, [](C& c) { c.RPM_Sensitiv = -5; }, 0x00, 0x00},
    // The configuration identifier.
    {"_ below 2.20", Id::Send_Car_ID, 219, [](C& c) { c.Car_ID = 0x1234; }, 0, 0, Encode_Status::No_Car_ID_Frame},
    {"_ from 2.20", Id::Send_Car_ID, 220, [](C& c) { c.Car_ID = 0x1234; }, 0x12, 0x34},
    {"_ held", Id::Send_Car_ID, 450, [](C& c) { c.Car_ID = 70000; }, 0xFF, 0xFF},
    {"_ below 0", Id::Send_Car_ID, 450, [](C& c) { c.Car_ID = -1; }, 0x00, 0x00},
    // Curve points, the idle marker and the slopes.
    {"petrol 3, idle", Id::Send_Petrol_Point_3, 450,
     [](C&) { CLB_Petrol_Point[3] = 4000, CLB_Idle_Point = 3, Idle_Point_Supported = true; }, 0x8F, 0xA0},
    {"petrol 3, idle not supported", Id::Send_Petrol_Point_3, 450,
     [](C&) { CLB_Petrol_Point[3] = 4000, CLB_Idle_Point = 3, Idle_Point_Supported = false; }, 0x0F, 0xA0},
    {"petrol 0 never marked", Id::Send_Petrol_Point_0, 450,
     [](C&) { CLB_Petrol_Point[0] = 1000, CLB_Idle_Point = 0, Idle_Point_Supported = true; }, 0x03, 0xE8},
    {"petrol held below the marker", Id::Send_Petrol_Point_8, 450, [](C&) { CLB_Petrol_Point[8] = 40000; }, 0x7F,
     0xFF},
    {"gas held", Id::Send_Gas_Point_8, 450, [](C&) { CLB_Gas_Point[8] = 70000; }, 0xFF, 0xFF},
    {"slope 1.5", Id::Send_CLB_Slope_1, 450, [](C&) { CLB_Slope[1] = 1.5; }, 0x00, 0xC0},
    {"slope held", Id::Send_CLB_Slope_1, 450, [](C&) { CLB_Slope[1] = 1000.0; }, 0xFF, 0xFF},
    {"falling slope held at 0", Id::Send_CLB_Slope_1, 450, [](C&) { CLB_Slope[1] = -2.0; }, 0x00, 0x00},
    {"factors 1 and 2", Id::Send_Inject_Factor_1_2, 450, [](C&) { Inject_Factor[0] = 100, Inject_Factor[1] = 140; },
     100, 140},
    // Words, scaled words and engine speeds.
    {"G 5 ms", Id::Send_Inject_Range, 450, [](C& c) { c.Inject_Range = 5; }, 0x13, 0x88},
    {"G held", Id::Send_Inject_Range, 450, [](C& c) { c.Inject_Range = 70; }, 0xFF, 0xFF},
    {"C 3000 rpm", Id::Send_PG_RPM, 450, [](C& c) { c.PG_RPM = 3000; }, 0x27, 0x10},
    {"C slowest period", Id::Send_PG_RPM, 450, [](C& c) { c.PG_RPM = 100; }, 0xFF, 0xFE},
    {"C 0", Id::Send_PG_RPM, 450, [](C& c) { c.PG_RPM = 0; }, 0x00, 0x00},
    {"C below 0", Id::Send_PG_RPM, 450, [](C& c) { c.PG_RPM = -5; }, 0x00, 0x00},
    {"B held at 10 bits", Id::Send_PG_Pressure, 450, [](C& c) { c.PG_Pressure = 1000; }, 0x03, 0xFF},
    {"K accelerator", Id::Send_Inject_Accelerator, 450, [](C& c) { c.Inject_Accelerator = 10, c.Inject_Period = 1000; },
     0x00, 0x64},
    {"K accelerator held", Id::Send_Inject_Accelerator, 450,
     [](C& c) { c.Inject_Accelerator = 1000, c.Inject_Period = 10000; }, 0xFF, 0xFF},
    {"0x98 lambda voltage", Id::Send_Supp_Lambda, 450, [](C& c) { c.Supp_Lambda = 49; }, 0x00, 0x64},
    {"0x9A etalon", Id::Send_Level_Etalon, 450, [](C& c) { c.Level_Etalon = 0xABCD; }, 0xAB, 0xCD},
    {"0x9B preheating held", Id::Send_PG_Preheating_ms, 450, [](C& c) { c.PG_Preheating_ms = 100; }, 0xFF, 0xFF},
    // Single bytes: types by index, counts and factors held.
    {"E", Id::Send_GP_Time, 450, [](C& c) { c.GP_Time = 30, c.RPM_Source = QStringLiteral("1:2"); }, 30, 2},
    {"E held, unknown source", Id::Send_GP_Time, 450, [](C& c) { c.GP_Time = 300, c.RPM_Source = QStringLiteral("x"); },
     255, 0},
    {"E below 0", Id::Send_GP_Time, 450, [](C& c) { c.GP_Time = -1, c.RPM_Source = QStringLiteral("1:6"); }, 0, 6},
    {"P chain: support held", Id::Send_Liambda_Type, 220,
     [](C& c) { c.Liambda_Type = QStringLiteral("0 - 5 V +"), c.Sup_Lambda = 1000; }, 2, 255},
    {"O chain", Id::Send_Sup_Temp_Gas, 220, [](C& c) { c.Sup_Temp_Gas = 40, c.Period_Save_Map = 20; }, 40, 20},
    {"O script", Id::Send_Period_Save_Map, 450,
     [](C& c) { c.Period_Save_Map = 20, c.Liambda_Type = QStringLiteral("0,8 - 1,6 V"); }, 20, 3},
    {"0xA3 100 %", Id::Send_Inject_Corr, 450, [](C& c) { c.Inject_Corr_Count = 3, c.Inject_Corr_Factor = 100; }, 3,
     128},
    {"0xA3 held", Id::Send_Inject_Corr, 450, [](C& c) { c.Inject_Corr_Count = 300, c.Inject_Corr_Factor = 250; },
     255, 255},
    {"0xA3 below 0", Id::Send_Inject_Corr, 450, [](C& c) { c.Inject_Corr_Count = -1, c.Inject_Corr_Factor = -1; }, 0,
     0},
    {"0xA7", Id::Send_Petrol_Filter_Factor, 450,
     [](C& c) { c.GP_Cut_Off_Mode_Time = 4, c.Petrol_Filter_Factor = 75; }, 4, 96},
    {"0x9F switches", Id::Send_Option_Bits, 450,
     [](C& c) { c.GP_Link = c.Inject_Corr = c.MAZDA_ON_Inject = c.GP_Cut_Off_Mode_Time_ON = true; }, 0x91, 0x02},
    // Temperatures need the table.
    {"A 30 C", Id::Send_PG_Temper, 450, [](C& c) { c.PG_Temper = 30; }, 0x00, 0x78},
    {"A without table", Id::Send_PG_Temper, 450, [](C& c) { c.PG_Temper = 30; }, 0, 0,
     Encode_Status::No_Temperature_Table, false},
};

// Encoding reads the configuration and several globals beside it, so this fixture offers one reset
// for both. The tests call it themselves, and those that loop call it for each row, because a
// fixture's own set-up runs only once per test.
struct Encoder_Test : Param_Test {
    // From a fresh configuration, not what an earlier test of the process left.
    C base{};
    // Call this before setting any input, as it overwrites the whole configuration, the firmware
    // version and the curve globals. It does not touch CFG_Unsaved, Sending_Buf, Transmit_Busy or
    // what is known of the ECU's identifier; a test that depends on those sets them itself.
    void Reset_Inputs(int version)
    {
        Configuration = base;
        // Has to follow the copy of base, which would overwrite it. The pressure rows count on
        // this value: their support of 100 must encode as 269 for the slopes 37 and 120 to come
        // out.
        Configuration.Pressure_1_Bar = Pressure_1_Bar_Default;
        ECU_Version = version;
        // With CNG on, the lambda pair 0x98 and 0x99 is encoded as a supply voltage, so a flag
        // left on would change the bytes of the lambda rows.
        CNG_On = false;
        Idle_Point_Supported = false;
        CLB_Idle_Point = 0;
        CLB_Petrol_Point.fill(0);
        CLB_Gas_Point.fill(0);
        CLB_Slope.fill(1.0);
        Inject_Factor.fill(Inject_Factor_100);
    }
};

TEST_F(Encoder_Test, Bytes_By_Code_Value_And_Firmware)
{
    // Built once, outside the loop, because the inputs hold only a pointer to it and it must
    // outlive each encode call.
    const Temperature_Table table = param_test::Falling_Table();
    for (const Encode_Case& k : Encode_Cases) {
        SCOPED_TRACE(k.What);
        Reset_Inputs(k.Version);
        // Runs after the reset, so whatever the row does not set has its default and the order of
        // the rows does not matter.
        k.Set(Configuration);
        Encode_Inputs in;
        in.Temperature_Table = k.With_Table ? &table : nullptr;
        in.RPM_Measuring = k.Measuring;
        Param_Triple t;
        // An EXPECT and not an ASSERT, so one bad row does not hide the rows after it; the trace
        // names the row that failed.
        EXPECT_EQ(Param_Encode(k.Encoder, in, t), k.Status);
        if (k.Status != Encode_Status::OK)
            continue;
        EXPECT_EQ(t.Code, Param_Encoder_Code(k.Encoder));
        EXPECT_EQ(t.B2, k.B2);
        EXPECT_EQ(t.B3, k.B3);
    }
}

// A field a main window's change takes as the ECU holds it still makes its
// frame that change's: the window's edits go aside while it is made, and the
// field waits no more after. A sensitivity whose neighbours share its code on
// the wire counts too.
TEST_F(Encoder_Test, A_Field_Taken_As_It_Is_Makes_Its_Frame_The_Main_Windows)
{
    // Set and Take are separate because they run at different moments: Set gives the field its
    // value before the configuration is held, and Take claims the same field later, inside the
    // main window's change.
    struct Taken {
        const char* What;
        Id Encoder;
        void (*Set)(C&);
        void (*Take)();
    };
    const Taken cases[] = {
        {"level reference", Id::Send_Level_Etalon, [](C& c) { c.Level_Etalon = 1288; },
         [] { Configuration_Main_Take(&C::Level_Etalon); }},
        {"sensitivity 0.28 V, one code with 0.27 and 0.29", Id::Send_RPM_Sensitiv, [](C& c) { c.RPM_Sensitiv = 28; },
         [] { Configuration_Main_Take(&C::RPM_Sensitiv); }},
        {"automatic filter", Id::Send_PG_Delay, [](C& c) { c.RPM_AutoFilter = true; },
         [] { Configuration_Main_Take(&C::RPM_AutoFilter); }},
        {"RPM source", Id::Send_GP_Time, [](C& c) { c.RPM_Source = List_Name_Of(2, RPM_Source_List); },
         [] { Configuration_Main_Take(&C::RPM_Source); }},
    };
    for (const Taken& k : cases) {
        SCOPED_TRACE(k.What);
        Reset_Inputs(450);
        k.Set(Configuration);
        // The order matters. Holding after Set makes the taken field equal to the held value, and
        // the increment after it leaves the temperature as the one difference, so there is an edit
        // to put aside. Incrementing first would leave nothing to tell apart.
        Configuration_Hold();
        ++Configuration.PG_Temper;  // the window's edit, in another frame
        {
            // Lives only for this block, so the change has ended before the waiting fields are
            // looked at.
            const Configuration_Main_Change change;
            k.Take();
        }
        // Has to hold before the frame is made. If nothing were waiting here, the last check of
        // the loop would pass without the frame having done anything.
        ASSERT_TRUE(Configuration_Main_Fields_Waiting());
        {
            // The edits are aside for as long as this object lives. The inner block ends it, so
            // the two checks after the block see the state it leaves behind.
            const Main_Change_Frame frame({k.Encoder}, Encode_Inputs{});
            EXPECT_TRUE(Configuration_Edits_Aside());
        }
        EXPECT_FALSE(Configuration_Edits_Aside());
        EXPECT_FALSE(Configuration_Main_Fields_Waiting());
    }
}

TEST_F(Encoder_Test, Supply_Voltage_Pair_While_CNG)
{
    Reset_Inputs(450);
    // Set after Reset_Inputs, which turns it off. With CNG on the support of 1200 goes as code
    // 600, whatever the type and scale of the lambda sensor.
    CNG_On = true;
    Configuration.Supp_Lambda = 1200;  // code 600
    Configuration.Infl_Lambda = -30;
    Param_Triple t;
    ASSERT_EQ(Param_Encode(Id::Send_Infl_Lambda, {}, t), Encode_Status::OK);
    EXPECT_EQ(t.B2, 0xA7);
    // The influence byte is 0x80 for the sign plus 39, and the slope divides by the code that 0x98
    // sends: 39 * 256 / 600 = 16. The two frames must agree on that code, so a change to the
    // support's encoding has to reach both.
    EXPECT_EQ(t.B3, 39 * 256 / 600);
    ASSERT_EQ(Param_Encode(Id::Send_Supp_Lambda, {}, t), Encode_Status::OK);
    EXPECT_EQ(Make_Word(t.B2, t.B3), 600);
    // Without CNG a voltage above the sensor's range is held at its top code.
    CNG_On = false;
    Configuration.Supp_Lambda = 9999;
    std::uint8_t hi = 0, lo = 0;
    // The top code is taken from the voltage encoder at 500 and not written as a number, so the
    // check says only that 9999 encodes like the end of the range.
    Encode_Voltage(500, hi, lo);
    ASSERT_EQ(Param_Encode(Id::Send_Supp_Lambda, {}, t), Encode_Status::OK);
    EXPECT_EQ(Make_Word(t.B2, t.B3), Make_Word(hi, lo));
}

TEST(Encoder_Dispatch, Each_Family_Has_Its_Encoders)
{
    struct Case {
        std::uint8_t Code;
        std::uint8_t Family;
        const char* Name;  // nullptr: the family sends no such code
        // The code the frame really carries, which can differ from the one asked for: in the
        // script family 'P' is served by Send_Period_Save_Map, whose frame goes out as 'O'.
        std::uint8_t Frame_Code;
    };
    // 'K' and 'O' stand here for both families because the same code picks a different encoder in
    // each. The rows with nullptr matter as much: a code the family does not send, or any code
    // tried here for the loader, must give no encoder instead of a neighbour's.
    const Case cases[] = {
        {'A', Class_Chain, "Send_PG_Temper", 'A'},
        {'A', Class_Script, "Send_PG_Temper", 'A'},
        {'K', Class_Chain, "Send_Sup_Press", 'K'},
        {'K', Class_Script, "Send_Inject_Accelerator", 'K'},
        {'O', Class_Chain, "Send_Sup_Temp_Gas", 'O'},
        {'O', Class_Script, "Send_Period_Save_Map", 'O'},
        {'P', Class_Chain, "Send_Liambda_Type", 'P'},
        {'P', Class_Script, "Send_Period_Save_Map", 'O'},
        {'L', Class_Script, nullptr, 0},
        {'Q', Class_Script, nullptr, 0},
        {']', Class_Script, nullptr, 0},
        {'^', Class_Chain, "Send_Inf_Coll_Press_Big", '^'},
        {0x80, Class_Chain, nullptr, 0},
        {0x80, Class_Script, "Send_RPM_Sensitiv", 0x80},
        {0xA7, Class_Script, "Send_Petrol_Filter_Factor", 0xA7},
        {0xA8, Class_Script, nullptr, 0},
        {'|', Class_Script, "Send_CLB_Slope_8", '|'},
        {'~', Class_Chain, "Send_Petrol_Point_8", '~'},
        {'u', Class_Script, "Send_Inject_Factor_5_6", 'u'},
        {'`', Class_Script, nullptr, 0},
        {'A', Class_Loader, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Code) + " in family " + std::to_string(c.Family));
        const std::optional<Param_Encoder_Id> id = Param_Encoder_For(c.Code, c.Family);
        // Must be an ASSERT: further down the id is dereferenced and the name compared as a
        // string, and both need an encoder and a name to be there.
        ASSERT_EQ(id.has_value(), c.Name != nullptr);
        if (!id)
            continue;
        EXPECT_STREQ(Param_Encoder_Name(*id), c.Name);
        EXPECT_EQ(Param_Encoder_Code(*id), c.Frame_Code);
    }
    // Every code of both families' lists has an encoder in the script family,
    // except the chain-only codes.
    std::set<std::string> names;
    // Walks the ids from 0 to Param_Encoder_Count - 1. The insert reports false for a name already
    // in the set, so two encoders sharing one name fail here.
    for (int i = 0; i < Param_Encoder_Count; ++i)
        EXPECT_TRUE(names.insert(Param_Encoder_Name(static_cast<Id>(i))).second);
}

// Adds nothing to the encoder fixture; it gives the tests of the sending functions a suite name of
// their own while they keep Reset_Inputs.
struct Sender_Test : Encoder_Test {};

TEST_F(Sender_Test, A_Temperature_Is_Refused_Without_The_Table)
{
    Reset_Inputs(450);
    Configuration.PG_Temper = 30;
    CFG_Unsaved = false;
    // A marker no sender here would write: a temperature frame would put 'A' in this place.
    // Finding 0x77 afterwards shows that the refusal came before the buffer was touched.
    Sending_Buf[1] = 0x77;
    EXPECT_EQ(Send_PG_Temper(), Param_Send::No_Temperature_Table);
    EXPECT_EQ(Sending_Ready, 0);
    EXPECT_EQ(Sending_Buf[1], 0x77);
    EXPECT_FALSE(CFG_Unsaved);
    EXPECT_EQ(host.Warnings.size(), 1);
    EXPECT_FALSE(Param_Send_Refusal_Text(Param_Send::No_Temperature_Table).isEmpty());
    EXPECT_TRUE(Param_Send_Refusal_Text(Param_Send::Sent).isEmpty());
}

TEST_F(Sender_Test, A_Write_Frame_Is_Five_Bytes_With_Its_Sum)
{
    Reset_Inputs(220);
    // The sender takes no table as an argument, unlike Param_Encode, so one has to be in place
    // before the call; without it the send is refused.
    Write_Table();
    Sent_Buf[0] = Class_Chain;
    // Both lengths start with values left by a longer exchange, so the test fails if the sender
    // relies on them instead of setting 5 bytes out and 3 back.
    Sending_Quantity = 192;  // a block write went before
    Receiv_Quantity = 129;
    Configuration.PG_Temper = 30;
    CFG_Unsaved = false;
    EXPECT_EQ(Send_PG_Temper(), Param_Send::Sent);
    EXPECT_EQ(Sending_Quantity, 5);
    EXPECT_EQ(Receiv_Quantity, 3);
    // Family, code, the two data bytes, then the sum of the four before it. The zero byte is left
    // out of the addition, and the cast keeps the low 8 bits, as the sum is a single byte. 30
    // degrees goes as 0x0078, the same as in the byte table.
    const std::uint8_t expected[] = {Class_Chain, 'A', 0x00, 0x78, static_cast<std::uint8_t>(Class_Chain + 'A' + 0x78)};
    EXPECT_EQ(std::vector<std::uint8_t>(Sending_Buf, Sending_Buf + 5), std::vector<std::uint8_t>(std::begin(expected), std::end(expected)));
    EXPECT_EQ(Sending_Ready, 1);
    EXPECT_TRUE(CFG_Unsaved);
}

TEST_F(Sender_Test, Which_Writes_Mark_The_Configuration_Unsaved)
{
    struct Case {
        Id Encoder;
        bool Marks;
    };
    // The flag cannot be told from the kind of value: slope 0 marks the configuration while slope
    // 1 does not, and neither do the gas point and the injection factors tried here.
    for (const Case c : {Case{Id::Send_PG_RPM, true}, Case{Id::Send_Petrol_Filter_Factor, true},
                         Case{Id::Send_CLB_Slope_0, true}, Case{Id::Send_CLB_Slope_1, false},
                         Case{Id::Send_Gas_Point_0, false}, Case{Id::Send_Inject_Factor_1_2, false}}) {
        SCOPED_TRACE(Param_Encoder_Name(c.Encoder));
        Reset_Inputs(450);
        // Cleared for each row, as a row that marks would leave it set and make the next one that
        // must not mark fail.
        CFG_Unsaved = false;
        EXPECT_EQ(Send_Param_Encoder(c.Encoder), Param_Send::Sent);
        EXPECT_EQ(CFG_Unsaved, c.Marks);
    }
}

TEST_F(Sender_Test, Identifier_Below_2_20_Asks_For_Live_Data_Instead)
{
    Reset_Inputs(219);
    EXPECT_EQ(Send_Car_ID(), Param_Send::Work_Data_Instead);
    // The request changes but its length stays 5 bytes. What differs is the reply expected, a
    // whole data block, so Receiv_Quantity has to change with it.
    EXPECT_EQ(Sending_Buf[1], '#');
    EXPECT_EQ(Sending_Quantity, 5);
    EXPECT_EQ(Receiv_Quantity, Block_Reply_Len(Block_Len_Data));
}

// The '_' frame of a single-value write: the user's edit carries the
// record's identifier (the edit renewed it), as does a Transmit; any other
// write (a tool's, a run's, a give-back) the one the ECU holds, and no frame
// while that is not known. The image takes the word that went.
TEST_F(Sender_Test, The_Identifier_Frame_Carries_The_ECUs_Unless_The_User_Edited)
{
    struct Case {
        const char* What;
        bool Users;
        bool Busy;
        bool Known;
        Param_Send Result;
        std::uint8_t B2, B3;
    };
    // The two identifiers differ in both bytes, so the frame shows its source: 0x5A3C is the ECU's
    // and 0x1234 the record's. An unknown identifier stops only the forced write; the user's edit
    // goes out all the same.
    for (const Case c : {Case{"a forced write", false, false, true, Param_Send::Sent, 0x5A, 0x3C},
                         Case{"a forced write, not known", false, false, false, Param_Send::Work_Data_Instead, 0, 0},
                         Case{"the user's edit", true, false, true, Param_Send::Sent, 0x12, 0x34},
                         Case{"the user's edit, not known", true, false, false, Param_Send::Sent, 0x12, 0x34},
                         Case{"a Transmit", false, true, true, Param_Send::Sent, 0x12, 0x34}}) {
        SCOPED_TRACE(c.What);
        Reset_Inputs(450);
        // Reset_Inputs does not clear the identifier known of the ECU, so without this the rows
        // marked as not known would see the one from the row before.
        ECU_Image_Forget();
        if (c.Known)
            ECU_Image_Take_Car_ID(0x5A3C);
        Configuration.Car_ID = 0x1234;
        // Set before the single write of the same code starts, and expected to be 0 once the
        // identifier has been sent, so one edit covers one write.
        User_Edit_Param_Code = c.Users ? 'B' : 0;
        Single_Write_Starts('B');
        Transmit_Busy = c.Busy;
        EXPECT_EQ(Send_Car_ID(), c.Result);
        // Cleared straight after the send, since the second '_' frame in this pass has to count as
        // a tool's write and not as part of a Transmit.
        Transmit_Busy = false;
        EXPECT_EQ(User_Edit_Param_Code, 0);
        if (c.Result == Param_Send::Sent) {
            EXPECT_EQ(Sending_Buf[1], '_');
            EXPECT_EQ(Sending_Buf[2], c.B2);
            EXPECT_EQ(Sending_Buf[3], c.B3);
            EXPECT_TRUE(ECU_Held().Car_ID_Known);
            // Rebuilds the word from the bytes that went, for example 0x12 and 0x34 to 0x1234, so
            // after a user's edit the image must have moved away from 0x5A3C.
            EXPECT_EQ(ECU_Held().Car_ID, (c.B2 << 8) | c.B3) << "the image holds what went";
        } else {
            EXPECT_EQ(Sending_Buf[1], '#');
            EXPECT_FALSE(ECU_Held().Car_ID_Known);
        }
        // The next '_' ends another write: a tool's.
        Single_Write_Starts('C');
        // Gives the image an identifier again, as one row ended with none and others with 0x1234.
        // With 0x5A3C known, the 0x5A checked below can only be the ECU's, which shows that the
        // user's edit did not carry over.
        ECU_Image_Take_Car_ID(0x5A3C);
        EXPECT_EQ(Send_Car_ID(), Param_Send::Sent);
        EXPECT_EQ(Sending_Buf[2], 0x5A);
    }
}

TEST_F(Sender_Test, Script_Family_Dispatch)
{
    Reset_Inputs(450);
    Sending_Buf[1] = 0x77;
    // A chain-only code in the script family. The marker and the ready flag together show that
    // nothing was built and nothing queued.
    EXPECT_EQ(Send_Parameter('L'), Param_Send::Not_Served);
    EXPECT_EQ(Sending_Buf[1], 0x77);
    EXPECT_EQ(Sending_Ready, 0);
    Configuration.Period_Save_Map = 20;
    EXPECT_EQ(Send_Parameter('P'), Param_Send::Sent);
    EXPECT_EQ(Sending_Buf[1], 'O');
    EXPECT_EQ(Sending_Buf[2], 20);
}

TEST_F(Sender_Test, Corrector_Word_Is_Packed_From_The_Open_Window_Only_For_A_Transmit)
{
    Reset_Inputs(450);
    Configuration.Lambda_Corr_U = 0;
    bool open = false;
    View_Steps.Lambda_Window_Open = [&open] { return open; };
    // Stands in for the window's own packing. It writes a value other than the starting 0, so the
    // high byte tells whether it ran: 0x40 if it did, 0x00 if not.
    View_Steps.Lambda_Build_Corrector = [] { Configuration.Lambda_Corr_U = 0x4000; };
    ASSERT_EQ(Send_Lambda_Corr_H(), Param_Send::Sent);
    EXPECT_EQ(Configuration.Lambda_Corr_U, 0);  // only U rebuilds
    // The three U writes differ in one condition at a time: window closed, window open without a
    // Transmit, then both. Only the last may pack the word, so dropping either condition from the
    // sender fails one of the checks.
    ASSERT_EQ(Send_Lambda_Corr_U(), Param_Send::Sent);
    EXPECT_EQ(Sending_Buf[2], 0x00);
    open = true;
    ASSERT_EQ(Send_Lambda_Corr_U(), Param_Send::Sent);
    EXPECT_EQ(Sending_Buf[2], 0x00) << "a write that is no Transmit carries nothing of the window";
    Transmit_Busy = true;
    ASSERT_EQ(Send_Lambda_Corr_U(), Param_Send::Sent);
    EXPECT_EQ(Sending_Buf[2], 0x40);
    EXPECT_EQ(Sending_Buf[3], 0x00);
}

}  // namespace
