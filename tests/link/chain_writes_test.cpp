// The write chains of the chain family as a table: what follows each answered
// parameter frame in a busy write and after a single changed value.
#include <gtest/gtest.h>

#include <string>

#include "link/chain_writes.h"

namespace {

constexpr Chain_Next Send(char code)
{
    return {Chain_Write_Step::Send, static_cast<std::uint8_t>(code)};
}
constexpr Chain_Next Work_Data{Chain_Write_Step::Work_Data, 0};
constexpr Chain_Next End{Chain_Write_Step::End, 0};

struct Next_Case {
    char answered;
    bool busy;
    int version;
    int inject_num;
    Chain_Next expected;
    // Factor pairs left out, bit k for 's' + k.
    std::uint8_t left_out = 0;
};

class Chain_Write_Next_Table : public ::testing::TestWithParam<Next_Case> {};

TEST_P(Chain_Write_Next_Table, FollowsTheWriteOrder)
{
    const Next_Case& c = GetParam();
    const Chain_Next next =
        Chain_Write_Next(static_cast<std::uint8_t>(c.answered), c.busy, c.version, c.inject_num, c.left_out);
    EXPECT_EQ(next.Step, c.expected.Step);
    EXPECT_EQ(next.Code, c.expected.Code) << "got '" << char(next.Code) << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Configuration, Chain_Write_Next_Table,
    ::testing::Values(
        // A busy write walks the order; 'O' goes before 'N'.
        Next_Case{'A', true, 220, 4, Send('B')}, Next_Case{'M', true, 204, 4, Send('O')},
        Next_Case{'O', true, 220, 4, Send('N')}, Next_Case{'N', true, 220, 4, Send('P')},
        // Where the order ends depends on the firmware.
        Next_Case{'[', true, 204, 4, End}, Next_Case{'[', true, 205, 4, Send('\\')},
        Next_Case{'^', true, 205, 4, End}, Next_Case{'^', true, 220, 4, Send('_')},
        Next_Case{'_', true, 220, 4, End},
        // A single value takes the identifier, or its companions first.
        Next_Case{'A', false, 220, 4, Send('_')}, Next_Case{'F', false, 220, 4, Send('G')},
        Next_Case{'I', false, 220, 4, Send('J')}, Next_Case{'J', false, 220, 4, Send('_')},
        Next_Case{'O', false, 220, 4, Send('N')}, Next_Case{'N', false, 220, 4, Send('_')},
        Next_Case{'S', false, 220, 4, Send('T')}, Next_Case{'W', false, 220, 4, Send('X')},
        Next_Case{'X', false, 220, 4, Send('_')},
        // 'M' takes the big collector influence along from 2.05.
        Next_Case{'M', false, 204, 4, Work_Data}, Next_Case{'M', false, 205, 4, Send(']')},
        Next_Case{']', false, 205, 4, Send('^')}, Next_Case{'^', false, 205, 4, Work_Data},
        Next_Case{'^', false, 220, 4, Send('_')}, Next_Case{'[', false, 220, 4, Work_Data},
        Next_Case{'_', false, 220, 4, Work_Data}));

INSTANTIATE_TEST_SUITE_P(
    Calibration, Chain_Write_Next_Table,
    ::testing::Values(Next_Case{'a', true, 220, 4, Send('b')}, Next_Case{'a', false, 220, 4, Send('b')},
                      Next_Case{'r', false, 220, 4, Send('s')}, Next_Case{'s', false, 220, 4, Send('t')},
                      Next_Case{'t', true, 220, 4, Send('_')}, Next_Case{'t', true, 219, 4, End},
                      Next_Case{'t', true, 220, 5, Send('u')}, Next_Case{'t', false, 220, 6, Work_Data},
                      Next_Case{'u', true, 220, 6, Send('_')}, Next_Case{'u', true, 210, 6, End},
                      Next_Case{'u', false, 220, 6, Work_Data},
                      // Not a write frame at all.
                      Next_Case{'#', true, 220, 4, Work_Data}));

// A run that does not know this ECU's factors leaves their pairs out of its
// writes: the write goes on after them, to its end.
INSTANTIATE_TEST_SUITE_P(
    Factors_Left_Out, Chain_Write_Next_Table,
    ::testing::Values(Next_Case{'r', true, 220, 4, Send('t'), 0x01}, Next_Case{'r', true, 220, 4, Send('_'), 0x03},
                      Next_Case{'r', true, 170, 4, End, 0x03}, Next_Case{'r', true, 220, 6, Send('u'), 0x03},
                      Next_Case{'s', true, 220, 4, Send('_'), 0x02}, Next_Case{'t', true, 220, 6, Send('_'), 0x04},
                      Next_Case{'r', false, 220, 4, Send('t'), 0x01}, Next_Case{'s', false, 220, 4, Work_Data, 0x02},
                      Next_Case{'r', true, 220, 6, Send('_'), 0x07}));

TEST(Chain_Write_Order, EndsByFirmware)
{
    const auto text = [](int version) {
        const std::vector<std::uint8_t> order = Chain_CFG_Write_Order(version);
        return std::string(order.begin(), order.end());
    };
    EXPECT_EQ(text(204), "ABCDEFGHIJKLMONPQRSTUVWXYZ[");
    EXPECT_EQ(text(205), "ABCDEFGHIJKLMONPQRSTUVWXYZ[\\]^");
    EXPECT_EQ(text(220), "ABCDEFGHIJKLMONPQRSTUVWXYZ[\\]^_");
}

}  // namespace
