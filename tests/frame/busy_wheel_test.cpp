/*
 * Checks how the wheel steps and where its spokes end as tables of plain arithmetic, then draws
 * wheels and samples single pixels. The drawing test uses the spoke end function to find where the
 * highlight must lie, so its last checks rest on the geometry table.
 */
#include <gtest/gtest.h>

#include "frame/views/busy_wheel.h"

namespace {

TEST(Busy_Wheel, NextSpoke)
{
    // Last is itself a valid spoke: with last 20, 19 steps to 20 and only then does 20 go back to
    // 0.
    const struct {
        int current, last, next;
    } cases[] = {{0, 20, 1}, {19, 20, 20}, {20, 20, 0}, {25, 20, 0}, {-1, 20, 0}, {0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Busy_Wheel_Next(c.current, c.last), c.next) << c.current << " of " << c.last;
}

TEST(Busy_Wheel, SpokeEnds)
{
    const struct {
        int spoke, margin, last_spoke;
        QPoint end;
    } cases[] = {
        {0, 0, 20, {50, 100}},  // down
        {5, 0, 20, {0, 50}},    // then clockwise on screen: left
        {10, 0, 20, {50, 0}},   // up
        {15, 0, 20, {100, 50}}, // right
        {1, 0, 20, {35, 97}},   // sin 342 = -0.309, cos 342 = 0.951: cut toward zero
        {0, 10, 20, {50, 90}},
        {3, 0, 0, {50, 100}},   // no sweep to divide: every spoke at the first angle
    };
    // The offset is cut before the centre is added: 50 * -0.309 = -15.45 becomes -15, so x is 35,
    // not 34.
    for (const auto& c : cases)
        EXPECT_EQ(Busy_Wheel_Spoke_End(c.spoke, c.margin, 0, 360, c.last_spoke, 100), c.end) << c.spoke;
}

TEST(Busy_Wheel, DrawsSpokesAndHighlight)
{
    const QColor spoke(166, 202, 240), current(0, 0, 255);
    QImage bitmap;
    EXPECT_EQ(Busy_Wheel(0, 0, 360, 20, 4, 100, 100, 20, spoke, current, bitmap), 0);
    ASSERT_EQ(bitmap.size(), QSize(100, 100));
    EXPECT_EQ(bitmap.pixelColor(50, 80), current);  // spoke 0, down
    EXPECT_EQ(bitmap.pixelColor(50, 20), spoke);    // spoke 10, up
    EXPECT_EQ(bitmap.pixelColor(80, 80), QColor(Qt::white));  // between spokes 17 and 18

    Image_Control image;
    image.resize(100, 100);
    EXPECT_EQ(Busy_Wheel_Tick(&image, Busy_Wheel_Port_Search, 0), 1);
    // Spoke 1 ends at (35, 97), so the sampled midpoint is (42, 73).
    const QPoint end = Busy_Wheel_Spoke_End(1, 0, 0, 360, 20, 100);
    const QPoint mid((50 + end.x()) / 2, (50 + end.y()) / 2);
    EXPECT_EQ(image.Picture().pixelColor(mid), Busy_Wheel_Port_Search.Current_Colour);
    EXPECT_EQ(image.Picture().pixelColor(50, 20), Busy_Wheel_Port_Search.Spoke_Colour);
}

}  // namespace
