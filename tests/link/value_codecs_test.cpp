// The raw-code conversions: their constants and truncations decide what the
// ECU receives, so they are checked at the edges and by round trips.
#include <gtest/gtest.h>

#include <QLocale>

#include "record/configuration_record.h"
#include "link/link_state.h"
#include "link/value_codecs.h"

namespace {

struct Codec_Test : ::testing::Test {
    Configuration_Class saved = Configuration;
    double saved_factor = Press_Factor;
    int saved_version = ECU_Version;
    void TearDown() override
    {
        Configuration = saved;
        Press_Factor = saved_factor;
        ECU_Version = saved_version;
    }
};

int Word_Of(void (*encode)(int, std::uint8_t&, std::uint8_t&), int value)
{
    std::uint8_t hi = 0xEE, lo = 0xEE;
    encode(value, hi, lo);
    return Make_Word(hi, lo);
}

TEST(Words, Bytes_Make_And_Split_Words)
{
    EXPECT_EQ(Make_Word(0xFF, 0xFE), 0xFFFE);
    EXPECT_EQ(Make_Word_24(0x01, 0x02, 0x03), 0x010203);
    EXPECT_EQ(Make_Long(0x12, 0x34, 0x56, 0x78), 0x12345678);
    EXPECT_EQ(Make_Long(0xFF, 0xFF, 0xFF, 0xFE), -2);  // all 32 bits
    struct Case {
        int v;
        std::uint8_t hi, lo;
    };
    for (const Case c : {Case{0x1234, 0x12, 0x34}, Case{0, 0, 0}, Case{0x12345, 0x23, 0x45}, Case{-1, 0x00, 0xFF},
                         Case{-300, 0xFF, 0xD4}}) {
        std::uint8_t hi = 0, lo = 0;
        Split_Word(c.v, hi, lo);
        EXPECT_EQ(hi, c.hi) << c.v;
        EXPECT_EQ(lo, c.lo) << c.v;
    }
}

TEST(RPM_Codec, Edges_And_Round_Trip)
{
    struct Case {
        int word, rpm;
    };
    for (const Case c : {Case{0, 0}, Case{0xFFFF, 0}, Case{1, 8000}, Case{3750, 8000}, Case{3751, 7997},
                         Case{10000, 3000}, Case{30000, 1000}, Case{0xFFFE, 457}})
        EXPECT_EQ(Decode_RPM(static_cast<std::uint8_t>(c.word >> 8), static_cast<std::uint8_t>(c.word)), c.rpm) << c.word;

    EXPECT_EQ(Word_Of(Encode_RPM, 0), 0);
    EXPECT_EQ(Word_Of(Encode_RPM, 1000), 0x7530);
    // The period truncates down, so a speed reads back the same or a little higher.
    for (int rpm = 500; rpm <= 8000; rpm += 7) {
        const int w = Word_Of(Encode_RPM, rpm);
        const int back = Decode_RPM(static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w));
        EXPECT_GE(back, rpm);
        EXPECT_LE(back, rpm + 3);
    }
}

TEST_F(Codec_Test, Pressure_Decodes_At_One_Bar_And_Guards_Its_Scale)
{
    Configuration.Pressure_1_Bar = 1315;
    Press_Factor = 1.0;
    EXPECT_EQ(Decode_Pressure(0x01, 0x0D), 100);  // code 269
    EXPECT_EQ(Decode_Pressure(0, 0), 0);
    EXPECT_EQ(Decode_Pressure(0x04, 0x00), 0);    // only 10 bits count
    EXPECT_EQ(Decode_Pressure(0xFF, 0xFF), Decode_Pressure(0x03, 0xFF));

    // A scale of 0 or below (a damaged file or block) never divides.
    for (const int scale : {0, -1315}) {
        Configuration.Pressure_1_Bar = scale;
        EXPECT_EQ(Decode_Pressure(0x01, 0x0D), 0);
        EXPECT_EQ(Pressure_To_Raw(10, 10), 0);
    }
}

// Over the whole range the page allows, with and without the PMC factor: the
// encoded code of every tenth of a bar below the sensor's top decodes back to it.
TEST_F(Codec_Test, Pressure_Round_Trip_Over_The_Sensor_Range)
{
    for (const double factor : {1.0, Press_Factor_PMC}) {
        Press_Factor = factor;
        for (int p1 = Pressure_1_Bar_Min; p1 <= Pressure_1_Bar_Max; ++p1) {
            Configuration.Pressure_1_Bar = p1;
            // The top tenth may encode past the 10-bit code (the search does not mask).
            const int top = Decode_Pressure(0x03, 0xFF) / 10 - 1;
            for (int v = 0; v <= top; ++v) {
                std::uint8_t hi = 0, lo = 0;
                Encode_Pressure(10, v, hi, lo);
                ASSERT_LE(Make_Word(hi, lo), 1023) << p1 << " " << v;
                ASSERT_EQ(Decode_Pressure(hi, lo) / 10, v) << "Pressure_1_Bar " << p1 << " factor " << factor;
            }
        }
    }
}

// A sensor scale too small for tenths: no code decodes to some targets; the
// search still ends, at the smallest code that decodes above the target.
TEST_F(Codec_Test, Pressure_Search_Ends_For_A_Coarse_Scale)
{
    Press_Factor = 1.0;
    for (const int p1 : {1, 10, 60, 100}) {
        Configuration.Pressure_1_Bar = p1;
        const long double k = p1 * 0.2046L;
        auto decoded = [&](int raw) { return static_cast<int>(static_cast<long double>(raw) * 100 / k + 0.5L) / 10; };
        for (int v = 0; v <= 200; v += 3) {
            const int r = Pressure_To_Raw(10, v);
            EXPECT_GE(decoded(r), v) << p1 << " " << v;
            if (decoded(r) != v) {
                EXPECT_LT(decoded(r - 1), v) << p1 << " " << v;
            }
        }
    }
}

TEST(Voltage_Codec, Edges_And_Round_Trip)
{
    EXPECT_EQ(Decode_Voltage(0, 0), 0);
    EXPECT_EQ(Decode_Voltage(0x04, 0x00), 0);  // code 0 in a non-zero word
    EXPECT_EQ(Decode_Voltage(0x03, 0xFF), 500);
    EXPECT_EQ(Decode_Voltage(0x00, 0x01), 0);
    EXPECT_EQ(Decode_Voltage(0x00, 0x03), 1);
    // Both ways truncate: a value reads back the same or one hundredth lower.
    for (int volts = 0; volts <= 500; ++volts) {
        const int w = Word_Of(Encode_Voltage, volts);
        const int back = Decode_Voltage(static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w));
        EXPECT_LE(back, volts);
        EXPECT_GE(back, volts - 1);
    }
    EXPECT_EQ(Word_Of(Encode_Voltage, 500), 1023);
}

TEST(Power_Codec, Doubles_The_Code)
{
    EXPECT_EQ(Decode_Power(0x07, 0xFF), 2046);  // 10 bits
    EXPECT_EQ(Word_Of(Encode_Power, 1401), 700);
}

TEST_F(Codec_Test, RPM_Sensitivity_Encodes_The_Smallest_Code_Not_Below_The_Setting)
{
    EXPECT_EQ(Decode_RPM_Sensitiv(0, 0), 0);
    EXPECT_EQ(Decode_RPM_Sensitiv(0x03, 0xFF), 2500);
    for (int setting = 0; setting <= 2500; ++setting) {
        Configuration.RPM_Sensitiv = setting;
        std::uint8_t hi = 0, lo = 0;
        Encode_RPM_Sensitiv(hi, lo);
        const int code = Make_Word(hi, lo);
        ASSERT_GE(Decode_RPM_Sensitiv(hi, lo), setting) << setting;
        if (code > 0) {
            ASSERT_LT(Decode_RPM_Sensitiv(static_cast<std::uint8_t>((code - 1) >> 8), static_cast<std::uint8_t>(code - 1)),
                      setting)
                << setting;
        }
    }
    // Unreachable settings end at the largest code instead of searching for ever.
    for (const int setting : {2501, 5000, 100000}) {
        Configuration.RPM_Sensitiv = setting;
        std::uint8_t hi = 0, lo = 0;
        Encode_RPM_Sensitiv(hi, lo);
        EXPECT_EQ(Make_Word(hi, lo), 1023) << setting;
    }
}

TEST_F(Codec_Test, RPM_Filter_And_Period_Percent)
{
    Configuration.RPM_Filter = 25;
    std::uint8_t hi = 0, lo = 0;
    Encode_RPM_Filter(hi, lo);
    EXPECT_EQ(Make_Word(hi, lo), 625);
    EXPECT_EQ(Decode_RPM_Filter(hi, lo), 25);

    Configuration.Inject_Period = 200;
    struct Case {
        int word, percent;
    };
    // Halves go to the even neighbour.
    for (const Case c : {Case{1, 0}, Case{3, 2}, Case{5, 2}, Case{100, 50}, Case{199, 100}})
        EXPECT_EQ(Decode_Period_Percent(0, static_cast<std::uint8_t>(c.word)), c.percent) << c.word;
    Encode_Period_Percent(50, hi, lo);
    EXPECT_EQ(Make_Word(hi, lo), 100);
    Configuration.Inject_Period = 0;
    EXPECT_EQ(Decode_Period_Percent(0, 100), 0);
}

TEST_F(Codec_Test, Influence_Encoding_Table)
{
    ECU_Version = 400;
    struct Case {
        int percent, support, scale;
        std::uint8_t a, b;
    };
    for (const Case c : {Case{0, 100, 32768, 5, 0}, Case{30, 0, 32768, 5, 0}, Case{1, 64, 32768, 2, 8},
                         Case{2, 64, 32768, 3, 12}, Case{3, 64, 32768, 4, 16}, Case{4, 64, 32768, 6, 24},
                         Case{50, 256, 32768, 64, 64}, Case{95, 256, 32768, 122, 122}, Case{100, 256, 32768, 128, 0},
                         Case{-30, 100, 4096, 0x80 | 39, 12}, Case{200, 100, 32768, 5, 0}}) {
        std::uint8_t a = 0, b = 0xEE;
        Encode_Influence(c.percent, c.support, c.scale, a, b);
        EXPECT_EQ(a, c.a) << c.percent;
        EXPECT_EQ(b, c.b) << c.percent;
    }
    // Before firmware 2.05 a code of 0 stays 0.
    ECU_Version = 204;
    std::uint8_t a = 9, b = 9;
    Encode_Influence(200, 100, 32768, a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
}

TEST_F(Codec_Test, Influence_Round_Trip)
{
    EXPECT_EQ(Decode_Influence(5), 0);
    EXPECT_EQ(Decode_Influence(0x80 | 39), -30);
    EXPECT_EQ(Decode_Influence(128), 0);  // 100 % needs the decoders that ignore bit 7
    ECU_Version = 400;
    for (int m = 1; m <= 99; ++m) {
        for (const int sign : {1, -1}) {
            std::uint8_t a = 0, b = 0;
            Encode_Influence(sign * m, 100, 32768, a, b);
            EXPECT_NE(a, Influence_Off);
            EXPECT_EQ(Decode_Influence(a), sign * m);
        }
    }
}

TEST_F(Codec_Test, PWM_Duty_By_Firmware)
{
    Configuration.Inject_Period = 100;
    Configuration.Inject_Duty = 200;
    ECU_Version = 399;
    EXPECT_EQ(Get_PWM_Duty(), 50);
    Set_PWM_Duty(50);
    EXPECT_EQ(Configuration.Inject_Duty, 200);
    ECU_Version = 400;
    EXPECT_EQ(Get_PWM_Duty(), 200);
    Set_PWM_Duty(50);
    EXPECT_EQ(Configuration.Inject_Duty, 50);
    Configuration.Inject_Period = 0;
    EXPECT_EQ(Get_PWM_Duty(), 0);
}

TEST(PWM_Frequency, General_Format_With_Four_Digits)
{
    struct Case {
        int period, version;
        const char* text;
    };
    for (const Case c : {Case{0, 400, "0"}, Case{160, 399, "12.5"}, Case{3, 399, "666.7"}, Case{1, 399, "2000"},
                         Case{1, 400, "1.6E4"}, Case{7, 400, "2286"}, Case{16000, 400, "1"}, Case{-160, 399, "-12.5"},
                         Case{65535, 399, "0.03052"}})
        EXPECT_EQ(PWM_Freq_Text(c.period, c.version, QLatin1Char('.')), QLatin1String(c.text)) << c.period;
    EXPECT_EQ(PWM_Freq_Text(160, 399, QLatin1Char(',')), QStringLiteral("12,5"));
}

}  // namespace
