// The code lists that fix the layout of the script family's blocks: the
// configuration list by firmware at the edges of every band, the calibration
// and per-cylinder lists, the one-parameter lists, and the calibration codes.
#include <string>
#include <vector>

#include "link/param_codes.h"
#include "param_test_fixture.h"

namespace {

using Codes = std::vector<std::uint8_t>;

TEST(Param_Lists, Configuration_List_Size_At_The_Band_Edges)
{
    struct Case {
        int Version;
        std::size_t Size;
    };
    // Size does not simply grow with the version: 300 has 55 codes and 301 has 54, and 400, 500,
    // 600 and 800 drop back to 49. Versions below 200 or from 900 up get an empty list.
    const Case cases[] = {
        {199, 0},  {200, 49}, {240, 49}, {241, 50}, {242, 50}, {243, 51}, {246, 52}, {247, 53}, {252, 53},
        {253, 54}, {257, 54}, {258, 55}, {300, 55}, {301, 54}, {303, 54}, {304, 55}, {399, 55}, {400, 49},
        {419, 49}, {420, 50}, {427, 53}, {437, 53}, {438, 54}, {440, 54}, {441, 55}, {445, 55}, {446, 59},
        {447, 59}, {448, 60}, {449, 60}, {450, 63}, {499, 63}, {500, 49}, {520, 50}, {550, 63}, {599, 63},
        {600, 49}, {650, 63}, {799, 63}, {800, 49}, {820, 50}, {850, 63}, {899, 63}, {900, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFG_Param_Codes(c.Version).size(), c.Size) << c.Version;
}

TEST(Param_Lists, Configuration_List_Order)
{
    const Codes full = CFG_Param_Codes(450);
    ASSERT_EQ(full.size(), 63u);
    EXPECT_EQ(full[0], '_');  // the identifier leads; nothing closes the list
    EXPECT_EQ(full[1], 'Z');  // the sensor scale before the pressures that need it
    // Index 48 holds 0x99 and index 49 holds 0x9B: the list skips 0x9A. That code still travels in
    // a change list, when 'S' is changed.
    EXPECT_EQ(full[48], 0x99);
    EXPECT_EQ(Codes(full.begin() + 49, full.end()),
              (Codes{0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 'K', 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7}));
    for (int v = 200; v < 900; ++v)
        for (const std::uint8_t code : CFG_Param_Codes(v))
            ASSERT_NE(code, 0x9A) << v;
    EXPECT_EQ(CFG_Param_Codes(258).back(), 0xA4);
}

TEST(Param_Lists, Calibration_And_Cylinder_Lists)
{
    // The argument is the last point's index, not a count. Index 5 means six points of three codes
    // plus the identifier, 6 * 3 + 1 = 19; index 8 gives 28.
    const Codes six = CLB_Param_Codes(5);
    ASSERT_EQ(six.size(), 19u);
    EXPECT_EQ(six[17], 'r');
    EXPECT_EQ(six.back(), '_');
    const Codes nine = CLB_Param_Codes(8);
    ASSERT_EQ(nine.size(), 28u);
    // Point 6 jumps from 'r' to 'v' because 's', 't' and 'u' belong to the cylinder pairs.
    EXPECT_EQ(nine[18], 'v');
    EXPECT_EQ(nine[26], '~');
    EXPECT_EQ(nine.back(), '_');

    EXPECT_EQ(Cyl_Param_Codes(4), (Codes{'s', 't', '_'}));
    // One code serves two cylinders, so an odd count rounds up: five need three pairs. Eight still
    // get three, as the list has no fourth pair code.
    EXPECT_EQ(Cyl_Param_Codes(5), (Codes{'s', 't', 'u', '_'}));
    EXPECT_EQ(Cyl_Param_Codes(8), (Codes{'s', 't', 'u', '_'}));
}

struct Prepare_Test : param_test::Param_Test {};

TEST_F(Prepare_Test, Block_Quantity_Follows_The_List)
{
    struct Case {
        void (*Prepare)();
        void (*Set)();
        int Count;
    };
    const Case cases[] = {
        {Prepare_CLB_Block, [] { CLB_Last_Point = 8; }, 28},
        {Prepare_CLB_Block, [] { CLB_Last_Point = 5; }, 19},
        {Prepare_Cyl_Block, [] { Configuration.Inject_Num = 6; }, 4},
        {Prepare_CFG_Block, [] { ECU_Version = 450; }, 63},
        {Prepare_CFG_Block, [] { ECU_Version = 900; }, 0},
    };
    for (const Case& c : cases) {
        // Each Prepare call reads the globals, so the case has to set them first. An empty list
        // still gives a quantity of 3, the class byte, block code and sum.
        c.Set();
        c.Prepare();
        EXPECT_EQ(Param_Count, c.Count);
        EXPECT_EQ(Block_Quantity, 3 * c.Count + 3);
    }
    Set_Car_Name_Quantity();
    EXPECT_EQ(Block_Quantity, 11);
    // A list never outgrows Param_List.
    Set_Param_List(Codes(150, 'A'));
    EXPECT_EQ(Param_Count, Param_List_Size);
}

TEST(Param_Lists, What_Travels_With_A_Changed_Code)
{
    struct Case {
        std::uint8_t Code;
        Change_List_Gates Gates;
        Codes List;
    };
    const Change_List_Gates none;
    const Change_List_Gates all{true, true, true};
    // The changed code leads and the identifier closes every list. Open gates add companions, as
    // 0x9C for 'A'. Companions do not bring their own: 0x9F takes '\\' along, but not the 'R' and
    // 'Y' that follow when '\\' itself is changed.
    const Case cases[] = {
        {'B', all, {'B', '_'}},
        {'A', none, {'A', '_'}},
        {'A', all, {'A', 0x9C, '_'}},
        {'F', none, {'F', 'G', 'H', 'I', 'J', '_'}},
        {'F', all, {'F', 'G', 'H', 'I', 'J', 0x9D, '_'}},
        {'K', none, {'K', 'L', 'M', ']', '^', '_'}},
        {'S', none, {'S', 'T', 'U', 'V', 'W', 'X', 0x9A, '_'}},
        {'\\', none, {'\\', 'R', 'Y', 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x91, 0x96, 0x97, '_'}},
        {0x89, none, {0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x91, '_'}},
        {0x9C, all, {0x9C, 'A', '_'}},
        {0x9F, none, {0x9F, '\\', '_'}},
        {0x9F, all, {0x9F, '\\', 'C', 0xA6, '_'}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Change_Param_Codes(c.Code, c.Gates), c.List) << int(c.Code);
}

TEST(Param_Codes, Calibration_Codes_Name_Their_Point)
{
    // Encoding and decoding must be inverses over all nine points, across the gap in the letters
    // between points 5 and 6.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(CLB_Code_Of(CLB_Slope_Code(i)).Value, CLB_Value::Slope);
        EXPECT_EQ(CLB_Code_Of(CLB_Gas_Code(i)).Value, CLB_Value::Gas);
        EXPECT_EQ(CLB_Code_Of(CLB_Petrol_Code(i)).Value, CLB_Value::Petrol);
        EXPECT_EQ(CLB_Code_Of(CLB_Petrol_Code(i)).Point, i);
    }
    EXPECT_EQ(CLB_Slope_Code(5), 'p');
    EXPECT_EQ(CLB_Slope_Code(6), 'v');
    EXPECT_EQ(CLB_Gas_Code(8), '}');
    EXPECT_EQ(CLB_Petrol_Code(8), '~');
    // The three letters in the gap, and the two characters just below 'a', must not be taken for
    // calibration codes.
    for (const std::uint8_t c : {'s', 't', 'u', '_', '`'})
        EXPECT_FALSE(Is_CLB_Code(c)) << c;
    EXPECT_TRUE(Is_Cyl_Code('t'));
    EXPECT_TRUE(Is_CFG_Code('_'));
    // 0xA7 is the last configuration code, so the pair of checks pins the upper edge.
    EXPECT_TRUE(Is_CFG_Code(0xA7));
    EXPECT_FALSE(Is_CFG_Code(0xA8));
    EXPECT_FALSE(Is_CFG_Code('a'));
}

}  // namespace
