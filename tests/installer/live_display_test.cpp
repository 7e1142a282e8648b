// What the live display shows, without its window: the read-outs' scaling,
// the cylinders' times and rows, and the switch panel's LEDs for the work
// mode and the level.
#include <gtest/gtest.h>

#include <QLocale>

#include "installer/live_display.h"

namespace {

using namespace drova;

class C_Locale : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(saved); }
    QLocale saved;
};

using Live_Texts = C_Locale;

TEST_F(Live_Texts, ReadOutsScaleEachDial)
{
    struct Case {
        Live_Dial Dial;
        std::int32_t Value;
        const char* Text;
    };
    const Case cases[] = {
        {Live_Dial::RPM, 2437, "2437"},
        {Live_Dial::RPM, 0, "0"},
        {Live_Dial::PressVap, 123, "1.23"},
        {Live_Dial::PressColl, 5, "0.05"},
        {Live_Dial::PressDiff, 250, "2.50"},
        {Live_Dial::TempVap, 655, "65.5"},
        {Live_Dial::TempGas, -53, "-5.3"},
        // Above 100 degrees the tenth stays (three significant digits would show 123.0).
        {Live_Dial::TempVap, 1234, "123.4"},
        {Live_Dial::Power, 1387, "13.87"},
        {Live_Dial::Power, 0, "0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Live_Dial_Text(c.Dial, c.Value).toStdString(), c.Text) << c.Value;
    EXPECT_EQ(Lambda_Text(73).toStdString(), "0.73");
}

TEST_F(Live_Texts, CylinderTimesAreMillisecondsCutToHundredths)
{
    EXPECT_EQ(Injector_Time_Text(3127).toStdString(), "3.12");
    EXPECT_EQ(Injector_Time_Text(3199).toStdString(), "3.19");
    EXPECT_EQ(Injector_Time_Text(9).toStdString(), "0.00");
    EXPECT_EQ(Injector_Time_Text(65535).toStdString(), "65.53");
}

// The read-outs write their numbers as the locale does, in every locale:
// its decimal sign and minus, its own digits, its group separator from a
// thousand on; and a locale changed while the display runs is followed.
TEST_F(Live_Texts, ReadOutsWriteNumbersAsTheLocaleDoes)
{
    const std::int32_t values[] = {0, 5, -5, 9, 73, -53, 99, 100, 1387, -1387, 65535, 99999, 100000, -100000, 123456789};
    for (const char* name : {"C", "de_DE", "fr_FR", "en_US", "sv_SE", "ar_EG", "fa_IR", "hi_IN", "C"}) {
        SCOPED_TRACE(name);
        const QLocale locale(QString::fromLatin1(name));
        QLocale::setDefault(locale);
        for (const std::int32_t v : values) {
            EXPECT_EQ(Live_Dial_Text(Live_Dial::TempVap, v), locale.toString(v / 10.0, 'f', 1)) << v;
            EXPECT_EQ(Live_Dial_Text(Live_Dial::Power, v), locale.toString(v / 100.0, 'f', 2)) << v;
            EXPECT_EQ(Lambda_Text(v), locale.toString(v / 100.0, 'f', 2)) << v;
        }
    }
}

TEST(Live_Rows, OneRowPerCountedCylinderSpreadOverTheArea)
{
    EXPECT_EQ(Injector_Rows(3), 4);
    EXPECT_EQ(Injector_Rows(6), 6);
    EXPECT_EQ(Injector_Rows(7), 6);
    EXPECT_EQ(Injector_Rows(8), 6) << "the panels hold six rows";
    for (const int rows : {4, 5, 6, 8}) {
        int bottom = 20;
        for (int k = 0; k < rows; ++k) {
            const Row_Place p = Injector_Row_Place(k, rows, 20, 140);
            EXPECT_GE(p.Top, bottom) << rows << " rows, row " << k;
            EXPECT_GE(p.Height, 12);
            bottom = p.Top + p.Height;
        }
        EXPECT_LE(bottom, 160) << rows;
    }
}

TEST(Pult, ModesLightTheirLedsAndSetTheTimer)
{
    // Red, greens 1..5, yellow.
    EXPECT_EQ(Pult_Mode_Look_Of(1)->Leds, (Pult_Led_Set{0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(Pult_Mode_Look_Of(1)->Timer_Interval, 0);
    EXPECT_EQ(Pult_Mode_Look_Of(2)->Leds, (Pult_Led_Set{0, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(Pult_Mode_Look_Of(2)->Timer_Interval, 500);
    EXPECT_EQ(Pult_Mode_Look_Of(4)->Leds, (Pult_Led_Set{0, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(Pult_Mode_Look_Of(4)->Timer_Interval, 2000);
    EXPECT_FALSE(Pult_Mode_Look_Of(0).has_value());
    EXPECT_FALSE(Pult_Mode_Look_Of(3).has_value());
}

TEST(Pult, AnalogueLevelAgainstTheFiveSteps)
{
    Pult_Level_Input in;
    in.Thresholds = {100, 300, 500, 700, 900};
    in.Work_Mode = 4;
    struct Case {
        int Level;
        bool Invert;
        Pult_Led_Set Leds;
    };
    const Case cases[] = {
        {517, false, {0, 1, 1, 1, 0, 0, -1}},
        {500, false, {0, 1, 1, 1, 0, 0, -1}},
        {60, false, {1, 0, 0, 0, 0, 0, -1}},
        {950, false, {0, 1, 1, 1, 1, 1, -1}},
        // Inverted, at step 3 exactly: green 3 off (not below), red off.
        {500, true, {0, 0, 0, 0, 1, 1, -1}},
        {950, true, {1, 0, 0, 0, 0, 0, -1}},
    };
    for (const Case& c : cases) {
        in.Level = c.Level;
        in.Invert = c.Invert;
        const Pult_Level_Output out = Pult_Level_Of(in);
        EXPECT_EQ(out.Leds, c.Leds) << c.Level << (c.Invert ? " inverted" : "");
        EXPECT_FALSE(out.Level_Current.has_value());
    }
}

TEST(Pult, SoftwareLevelWhileTheSensorWorks)
{
    Pult_Level_Input in;
    in.Software = true;
    in.Work_Mode = 4;
    in.Level_Mode = 8;
    in.Etalon = 600;  // steps of 100
    // The count exactly one step: green 5 off, greens 4..1 on, red off; yellow off.
    in.Counter = (100U << 21) | 0x1FFFFF;
    Pult_Level_Output out = Pult_Level_Of(in);
    EXPECT_EQ(out.Leds, (Pult_Led_Set{0, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(out.Level_Current, 100);
    in.Counter = 0xFFFFFFFFU;  // 2047: past five steps, only red
    out = Pult_Level_Of(in);
    EXPECT_EQ(out.Leds, (Pult_Led_Set{1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(out.Level_Current, 2047);
    // Not working yet (reference being learnt): the LEDs stay as the level mode set them.
    in.Level_Mode = 2;
    out = Pult_Level_Of(in);
    EXPECT_EQ(out.Leds, (Pult_Led_Set{-1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(out.Level_Current, 2047);
    // Outside gas mode the count is 0.
    in.Work_Mode = 2;
    EXPECT_EQ(Pult_Level_Of(in).Level_Current, 0);
}

}  // namespace
