// The lambda corrector's words packed from the window's state and shown back,
// the defaults by mode, the zone boundaries kept apart, the factor steps, the
// emulation preview's geometry, the traces, the input period and the car-file keys.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "record/configuration_record.h"
#include "frame/key_file.h"
#include "tools/lambda_corrector.h"

namespace {

// Range_1 is in tenths of a millisecond and Range_2 in whole milliseconds, so 41 and 9 mean 4.1 ms
// and 9 ms.
Lambda_Controls Zones(int range_1, int range_2, int f1, int f2, int f3)
{
    Lambda_Controls c;
    c.Mode = Lambda_Mode::Correction;
    c.Range_1 = range_1;
    c.Range_2 = range_2;
    c.Factor[0] = f1;
    c.Factor[1] = f2;
    c.Factor[2] = f3;
    return c;
}

// The ranges and the last two factors are filled in but must not reach the words: with the same
// factor everywhere, H and L are expected to be 0.
Lambda_Controls Same(int factor, bool gas, bool petrol)
{
    Lambda_Controls c = Zones(40, 8, factor, 0, 0);
    c.Same_Factors = true;
    c.Gas = gas;
    c.Petrol = petrol;
    return c;
}

Lambda_Controls Emulation(int period, int duty)
{
    Lambda_Controls c;
    c.Mode = Lambda_Mode::Emulation;
    c.Period = period;
    c.Duty = duty;
    return c;
}

struct Pack_Case {
    const char* name;
    Lambda_Controls controls;
    Lambda_Words words;
};

// The top two bits of U hold the mode: 0 translation, 0x4000 emulation, 0x8000 one factor, 0xC000
// three zones. Bit 12 is gas and bit 13 petrol. A factor is stored as its magnitude in steps of
// 32, with 0x200 for plus: +64 is 0x202 and -96 is 3. Boundaries sit above bit 9, so 41 becomes
// 0xA400 and 9 becomes 0x2400. In emulation H and L are the two parts of the period: 30 % of 500
// is 150, leaving 350.
const Pack_Case Pack_Cases[] = {
    {"translation carries no work-on bits", [] {
         // This case needs a lambda because it sets Petrol alone; U must stay 0 although a work-on
         // choice is made.
         Lambda_Controls c;
         c.Petrol = true;
         return c;
     }(), {0, 0, 0}},
    {"emulation 500 ms at 30 %", Emulation(500, 30), {0x5000, 150, 350}},
    {"emulation 340 ms at 50 %", Emulation(340, 50), {0x5000, 170, 170}},
    {"three zones 4.1 ms and 9 ms, factors +64, -96, 0", Zones(41, 9, 64, -96, 0),
     {0xD202, 0xA400 | 3, 0x2400}},
    {"three zones at the factor limits", Zones(63, 24, 16000, -16000, 32), {0xD3F4, 0xFC00 | 500, 0x6000 | 0x201}},
    {"same factors +64 sets bits 9 and 11", Same(64, true, false), {0x9A02, 0, 0}},
    {"same factors -64 leaves bit 11 clear", Same(-64, true, false), {0x9002, 0, 0}},
    {"same factors on petrol and gas", Same(0, true, true), {0xB000, 0, 0}},
    {"same factors on petrol only", Same(32, false, true), {0xAA01, 0, 0}},
};

TEST(Lambda_Corrector, Controls_Pack_Into_The_Words_And_Show_Back_The_Same)
{
    for (const Pack_Case& k : Pack_Cases) {
        const Lambda_Words w = Lambda_Pack(k.controls);
        EXPECT_EQ(w.U, k.words.U) << k.name;
        EXPECT_EQ(w.H, k.words.H) << k.name;
        EXPECT_EQ(w.L, k.words.L) << k.name;
        // Shown from other controls, the words give the same controls back (in what they carry).
        Lambda_Controls other = Zones(20, 3, 320, 320, 320);
        other.Period = 1000;
        other.Duty = 80;
        other.Gas = !k.controls.Gas;
        const Lambda_Controls shown = Lambda_Unpack(w, other);
        // The words are compared rather than the controls, since controls that the mode does not
        // carry keep the values of the other set.
        EXPECT_EQ(Lambda_Pack(shown), w) << k.name;
        EXPECT_EQ(shown.Mode, k.controls.Mode) << k.name;
    }
    // The worked boundaries show as 4.1 ms and 9 ms.
    const Lambda_Controls zones = Lambda_Unpack({0xD000, 0xA400, 0x2400}, {});
    EXPECT_EQ(zones.Range_1, 41);
    EXPECT_EQ(zones.Range_2, 9);
    EXPECT_FALSE(zones.Same_Factors);
    const Lambda_Controls emulation = Lambda_Unpack({0x4000, 150, 350}, {});
    EXPECT_EQ(emulation.Period, 500);
    EXPECT_EQ(emulation.Duty, 30);
}

TEST(Lambda_Corrector, Words_Beyond_The_Controls_Show_At_Their_Limits)
{
    struct Case {
        const char* name;
        Lambda_Words words;
        int period, duty, range_1, range_2, factor_1;
    };
    // Fields that the words do not carry show the defaults passed in: 500 ms, 50 %, 40 and 8. In
    // the second case 3000 + 3000 is limited to 4000 first, so the duty is 3000 / 4000 = 75 % and
    // not 50 %. A magnitude of 511 would be 511 * 32 = 16352, above the limit of 16000.
    const Case cases[] = {
        {"period 0 shows as 10 ms", {0x4000, 0, 0}, 10, 5, 40, 8, 0},
        {"period above 4000 and duty from the limited period", {0x4000, 3000, 3000}, 4000, 75, 40, 8, 0},
        {"boundaries below their ranges", {0xC000, 0x0000, 0x0000}, 500, 50, 10, 2, 0},
        {"boundaries above their ranges", {0xC000, 0xFC00, 0xFC00}, 500, 50, 63, 24, 0},
        {"factor magnitude 511 stops at 16000", {0xC3FF, 0, 0}, 500, 50, 10, 2, 16000},
        {"factor without its sign bit is lean", {0xC1FF, 0, 0}, 500, 50, 10, 2, -16000},
    };
    for (const Case& k : cases) {
        const Lambda_Controls c = Lambda_Unpack(k.words, Lambda_Controls{});
        EXPECT_EQ(c.Period, k.period) << k.name;
        EXPECT_EQ(c.Duty, k.duty) << k.name;
        EXPECT_EQ(c.Range_1, k.range_1) << k.name;
        EXPECT_EQ(c.Range_2, k.range_2) << k.name;
        EXPECT_EQ(c.Factor[0], k.factor_1) << k.name;
    }
    // Work on: gas with or without petrol, else petrol alone; untouched in translation.
    EXPECT_TRUE(Lambda_Unpack({0x5000, 1, 1}, {}).Gas);
    EXPECT_FALSE(Lambda_Unpack({0x5000, 1, 1}, {}).Petrol);
    // Neither work-on bit is set here, and petrol is then shown as the choice, so the controls
    // never end with both off.
    const Lambda_Controls petrol = Lambda_Unpack({0x4000, 1, 1}, {});
    EXPECT_TRUE(petrol.Petrol);
    EXPECT_FALSE(petrol.Gas);
    Lambda_Controls before;
    before.Gas = false;
    before.Petrol = true;
    // Bits 12 and 13 are set in U, but in translation mode they are ignored and the earlier choice
    // stays.
    EXPECT_FALSE(Lambda_Unpack({0x3000, 0, 0}, before).Gas);
}

TEST(Lambda_Corrector, Defaults_Follow_The_Mode_U_Holds)
{
    // Just the mode bits of the given U count; its other bits are dropped, so 0x4ABC gives the
    // plain emulation default of 250 + 250 ms with gas on. The three-zone default holds the
    // boundaries 4.0 ms (40 in 0xA000) and 8 ms (8 in 0x2000).
    EXPECT_EQ(Lambda_Default_Words(0x3000), (Lambda_Words{0, 0, 0}));
    EXPECT_EQ(Lambda_Default_Words(0x4ABC), (Lambda_Words{0x5000, 250, 250}));
    EXPECT_EQ(Lambda_Default_Words(0x8A02), (Lambda_Words{0x9000, 0, 0}));
    EXPECT_EQ(Lambda_Default_Words(0xFFFF), (Lambda_Words{0xD000, 0xA000, 0x2000}));
    EXPECT_EQ(Lambda_Mode_Key(0x0000), "Button_CFG_Lambda_Translation");
    EXPECT_EQ(Lambda_Mode_Key(0x4000), "Button_CFG_Lambda_Emulation");
    // Both correction forms, one factor and three zones, share a single key.
    EXPECT_EQ(Lambda_Mode_Key(0x8000), "Button_CFG_Lambda_Correction");
    EXPECT_EQ(Lambda_Mode_Key(0xC000), "Button_CFG_Lambda_Correction");
}

TEST(Lambda_Corrector, Zone_Boundaries_Stay_Apart_And_Factors_Step_Fine_Then_Coarse)
{
    // The boundary just moved wins and the other one gives way, but only when they would meet or
    // cross: 5.9 ms leaves 6 ms alone, and 1.9 ms stays below 2 ms.
    EXPECT_EQ(Lambda_Range_2_After_Range_1(63, 6), 7);  // 6.3 ms pushes 6 ms to 7 ms
    EXPECT_EQ(Lambda_Range_2_After_Range_1(59, 6), 6);
    EXPECT_EQ(Lambda_Range_1_After_Range_2(41, 2), 10);  // 2 ms pulls 4.1 ms to 1.0 ms
    EXPECT_EQ(Lambda_Range_1_After_Range_2(19, 2), 19);
    int position = 0;
    std::vector<int> seen;
    for (int i = 0; i < 7; ++i) {
        // The position is noted before it moves, so the list starts at 0. Steps are 32 up to 128
        // and 96 from there on: 128, 224, 320.
        seen.push_back(position);
        position += Lambda_Factor_Step(position);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 32, 64, 96, 128, 224, 320}));
    EXPECT_EQ(Lambda_Factor_Text(0), "0");
    EXPECT_EQ(Lambda_Factor_Text(64), "+64");
    EXPECT_EQ(Lambda_Factor_Text(-64), "-64");
    EXPECT_EQ(Lambda_Hex(0x8a02), "8A02");
    EXPECT_EQ(Lambda_Hex(0x96), "0096");
}

TEST(Lambda_Corrector, Emulation_Preview_Fills_The_Width_And_Never_Divides_By_Zero)
{
    struct Case {
        int width, period, duty;
    };
    // Besides the corners of the normal ranges, the cases hold widths too small to draw in and a
    // period and a duty of 0, which could end up as divisors.
    const Case cases[] = {{360, 500, 50}, {360, 10, 5}, {360, 4000, 95}, {11, 500, 50},
                          {0, 500, 50},   {-5, 500, 50}, {360, 0, 50},    {360, 500, 0}};
    for (const Case& k : cases) {
        const Lambda_Wave w = Lambda_Emulation_Wave(k.width, k.period, k.duty);
        // No periods means there is nothing to draw, so the part widths have no meaning and are
        // not checked.
        if (w.Periods == 0)
            continue;
        EXPECT_GT(w.High, 0) << k.width << " " << k.period << " " << k.duty;
        EXPECT_GT(w.Low, 0);
        // A margin of 10 is left free: at a width of 360 the wave must cover at least 350.
        EXPECT_GE((w.High + w.Low) * w.Periods, k.width - 10);
    }
    const Lambda_Wave normal = Lambda_Emulation_Wave(360, 500, 50);
    EXPECT_EQ(normal.Periods, 35);  // periods of 10 pixels, as many as fill 350
    EXPECT_EQ(normal.High, 5);
    EXPECT_EQ(Lambda_Emulation_Wave(0, 500, 50).Periods, 0);
}

TEST(Lambda_Corrector, Traces_Keep_The_Newest_Samples_And_The_Period_Shows_On_A_Rise)
{
    Lambda_Traces t;
    t.Reset(10);
    // Of 25 samples in a trace of 10 the last ten remain, 16 to 25, oldest first. Last is the
    // index of the newest and so stops at 9; the negated second value shows that both traces move
    // together.
    for (int i = 1; i <= 25; ++i)
        t.Add(i, -i);
    EXPECT_EQ(t.Last, 9);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(t.In[i], 16 + i);
        EXPECT_EQ(t.Out[i], -(16 + i));
    }
    // After a reset Last is -1, meaning no sample yet, and the old values are cleared.
    t.Reset(10);
    EXPECT_EQ(t.Last, -1);
    EXPECT_EQ(t.In[5], 0);

    Lambda_Period_Meter m;
    int shown = -1;
    EXPECT_TRUE(m.Sample(80, shown));  // first rise
    // The ticks are set by hand, as taking a sample does not count them: the 7 is still there two
    // samples later.
    m.Ticks = 7;
    EXPECT_FALSE(m.Sample(90, shown));  // held high: no new period
    EXPECT_FALSE(m.Sample(40, shown));  // 0.40 V is low
    // 41 is the first value above the low limit of 40. Since the signal was low before, this is a
    // rise: it hands out the 7 ticks and starts the next count at 1.
    EXPECT_TRUE(m.Sample(41, shown));
    EXPECT_EQ(shown, 7);
    EXPECT_EQ(m.Ticks, 1);
}

TEST(Lambda_Corrector, Car_File_Keys_Go_Back_As_Written_And_A_Missing_Key_Keeps_Its_Word)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/car.cfg");
    Configuration_Reset();
    Lambda_Set_Words({0xD3F4, 0xFC01, 0x6201});
    Key_File_Open(path);  // a new file: the store starts empty
    Lambda_Write_Keys_To_File(Configuration);
    ASSERT_TRUE(Key_File_Save(path));

    // Other words are put in place before loading, so the check below can pass only if the values
    // really come from the file.
    Lambda_Set_Words({1, 2, 3});
    ASSERT_TRUE(Key_File_Load(path));
    Lambda_Read_Keys_From_File();
    Key_File_Close();
    EXPECT_EQ(Lambda_Current_Words(), (Lambda_Words{0xD3F4, 0xFC01, 0x6201}));

    ASSERT_TRUE(Key_File_Open(path));
    // One key is removed and another gets text that is no hexadecimal number. Both words must keep
    // what they held before the read, 2 and 3, while U is still taken from the file.
    Key_Delete(QStringLiteral("Lambda_Corr_H"));
    Key_Set(QStringLiteral("Lambda_Corr_L"), QStringLiteral("zz"), QString());
    ASSERT_TRUE(Key_File_Save(path));
    Lambda_Set_Words({1, 2, 3});
    // Loading again after the save makes the read work on the file's content rather than on the
    // keys left in memory.
    ASSERT_TRUE(Key_File_Load(path));
    Lambda_Read_Keys_From_File();
    Key_File_Close();
    EXPECT_EQ(Lambda_Current_Words(), (Lambda_Words{0xD3F4, 2, 3}));
}

}  // namespace
