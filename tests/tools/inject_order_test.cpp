/*
 * Checks how the firing order is derived from the injectors' start offsets, and how the interval
 * before each injection is taken from that order and shown as text. The order table feeds the
 * interval lookup, so the tests run the detection first and pass its result on. Entry 0 of a
 * timing table is the period, and entry k - 1 is the start of cylinder k from 2 on.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <climits>

#include "tools/inject_order.h"

namespace {

struct Order_Case {
    const char* name;
    Injection_Timing timing;
    Injector_Order_Table order;
};

class Firing_Order : public ::testing::TestWithParam<Order_Case> {};

TEST_P(Firing_Order, Follows_The_Start_Offsets)
{
    EXPECT_EQ(Detect_Injector_Order(GetParam().timing), GetParam().order);
}

// Cylinder 1 comes first and the others follow by rising offset: 5000 (3), 10000 (4), 15000 (2)
// give 1 3 4 2. Offsets that are zero, negative or beyond the period are left out, and the free
// places stay 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Firing_Order,
    ::testing::Values(
        Order_Case{"four_cylinders", {20000, 15000, 5000, 10000, 0, 0, 0, 0}, {1, 3, 4, 2, 0, 0, 0, 0}},
        Order_Case{"six_cylinders", {30000, 10000, 20000, 5000, 15000, 25000, 0, 0}, {1, 4, 2, 5, 3, 6, 0, 0}},
        Order_Case{"eight_cylinders",
                   {40000, 5000, 35000, 10000, 30000, 15000, 25000, 20000},
                   {1, 2, 4, 6, 8, 7, 5, 3}},
        // The lower cylinder of two equal offsets is placed, the other never.
        Order_Case{"equal_offsets", {20000, 5000, 5000, 10000, 0, 0, 0, 0}, {1, 2, 4, 0, 0, 0, 0, 0}},
        Order_Case{"offset_beyond_period", {20000, 25000, 5000, 10000, 0, 0, 0, 0}, {1, 3, 4, 0, 0, 0, 0, 0}},
        Order_Case{"period_zero", {0, 15000, 5000, 10000, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0}},
        Order_Case{"all_zero", {0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0}},
        Order_Case{"negative_offsets", {20000, -5, INT32_MIN, 10000, 0, 0, 0, 0}, {1, 4, 0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Firing_Order, Text_Lists_All_Eight_Entries)
{
    EXPECT_EQ(Injector_Order_Text({1, 3, 4, 2, 0, 0, 0, 0}), QStringLiteral("Injectors order : 1 3 4 2 0 0 0 0"));
}

TEST(Firing_Order, Intervals_Run_From_The_Previous_Cylinder_In_The_Order)
{
    const Injection_Timing timing{20000, 15000, 5000, 10000, 0, 0, 0, 0};
    const Injector_Order_Table order = Detect_Injector_Order(timing);
    // As the live decoder asks: panels 1..8 for cylinders 2..9.
    struct Row {
        int cylinder;
        std::int32_t interval;
    };
    // Cylinder 2 follows 4, so its interval is 15000 - 10000. Numbers past the count ask for the
    // interval that closes the cycle back to cylinder 1: 20000 - 15000.
    for (const Row row : {Row{2, 5000}, Row{3, 5000}, Row{4, 5000}, Row{5, 5000}, Row{9, 5000}, Row{1, 5000}})
        EXPECT_EQ(PID_Interval_In_Order(order, timing, 4, row.cylinder), row.interval) << row.cylinder;

    // Even spacing gives 5000 everywhere and would hide a wrong predecessor. Here 4000, 5000, 3000
    // and the closing 8000 differ, and together make the period of 20000.
    const Injection_Timing uneven{20000, 12000, 4000, 9000, 0, 0, 0, 0};
    const Injector_Order_Table uneven_order = Detect_Injector_Order(uneven);
    EXPECT_EQ(PID_Interval_In_Order(uneven_order, uneven, 4, 3), 4000);
    EXPECT_EQ(PID_Interval_In_Order(uneven_order, uneven, 4, 4), 5000);
    EXPECT_EQ(PID_Interval_In_Order(uneven_order, uneven, 4, 2), 3000);
    EXPECT_EQ(PID_Interval_In_Order(uneven_order, uneven, 4, 9), 8000);
}

TEST(Firing_Order, Entries_Not_Found_Or_Counts_Out_Of_Range_Stay_Inside_The_Tables)
{
    const Injection_Timing equal{20000, 5000, 5000, 5000, 0, 0, 0, 0};
    const Injector_Order_Table order = Detect_Injector_Order(equal);  // 1 2 0 0 ...
    EXPECT_EQ(PID_Interval_In_Order(order, equal, 4, 2), 5000);
    // Cylinder 3 shares its offset with cylinder 2 and is missing from the order, so nothing is
    // subtracted from the period.
    EXPECT_EQ(PID_Interval_In_Order(order, equal, 4, 3), 20000) << "position 4 holds no cylinder";
    // The results are dropped because only the lookups matter here: counts and cylinders outside 1
    // to 8 must not become table indexes.
    for (const int count : {-3, 0, 1, 8, 9, 100})
        for (const int c : {-1, 0, 1, 2, 8, 9, 1000})
            (void)PID_Interval_In_Order(order, equal, count, c);
    EXPECT_EQ(PID_Timing(equal, 0), 0);
    EXPECT_EQ(PID_Timing(equal, 9), 0);
    EXPECT_EQ(PID_Interval_In_Order(order, equal, 1, 5), 20000) << "one cylinder: the whole period";
}

TEST(Firing_Order, Panel_Text_Shows_Milliseconds_And_Percent_Of_The_Period)
{
    QLocale::setDefault(QLocale::c());
    // Times come in microseconds: 12346 shows as 12.35 ms, and 12346 of 50000 as 24.69 %. A period
    // of 0 shows 0.00 % instead of dividing by it.
    EXPECT_EQ(PID_Interval_Text(3, 5000, 20000), QStringLiteral(" 3  5.00 ms  25.00 %"));
    EXPECT_EQ(PID_Interval_Text(8, 12346, 50000), QStringLiteral(" 8  12.35 ms  24.69 %"));
    EXPECT_EQ(PID_Interval_Text(1, 5000, 0), QStringLiteral(" 1  5.00 ms  0.00 %"));
    QLocale::setDefault(QLocale::system());
}

}  // namespace
