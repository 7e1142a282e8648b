/*
 * Checks how a Qt key, its modifiers and its scan code become one Virtual_Key, and which of those
 * keys count as typing text.
 */
#include <gtest/gtest.h>

#include "frame/virtual_keys.h"

namespace {

TEST(Virtual_Keys, Letters_Are_Found_By_Their_Place_Whatever_The_Layout)
{
    struct Case {
        int Qt_Key;
        Qt::KeyboardModifiers Modifiers;
        // With 0 here, as in the Shift+Ctrl row, the expected key is the one Qt reports; 58 gives
        // Key_M even when Qt reports a Cyrillic letter.
        quint32 Scan_Code;
        // The flag is true just in the rows that carry KeypadModifier.
        Virtual_Key Expected;
    };
    const Case cases[] = {
        {Qt::Key_M, Qt::NoModifier, 58, {Qt::Key_M, false}},
        {Qt::Key_M, Qt::ShiftModifier | Qt::ControlModifier, 0, {Qt::Key_M, false}},  // modifiers do not matter
        {0x44c /* Cyrillic soft sign, on the M key */, Qt::NoModifier, 58, {Qt::Key_M, false}},
        {0x44f /* Cyrillic ya, on the Z key */, Qt::NoModifier, 52, {Qt::Key_Z, false}},
        {Qt::Key_QuoteDbl, Qt::ShiftModifier, 11, {Qt::Key_2, false}},  // a layout's shifted 2
        {Qt::Key_7, Qt::KeypadModifier, 79, {Qt::Key_7, true}},
        {Qt::Key_Asterisk, Qt::KeypadModifier, 63, {Qt::Key_Asterisk, true}},
        {Qt::Key_F5, Qt::NoModifier, 71, {Qt::Key_F5, false}},
        {Qt::Key_Space, Qt::NoModifier, 65, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(To_Virtual_Key(c.Qt_Key, c.Modifiers, c.Scan_Code), c.Expected) << c.Qt_Key;
}

TEST(Virtual_Keys, Character_Keys_Are_Those_That_Type_Text)
{
    EXPECT_TRUE(Is_Character_Key({Qt::Key_S, false}));
    EXPECT_TRUE(Is_Character_Key({Qt::Key_0, true}));
    EXPECT_TRUE(Is_Character_Key({Qt::Key_Asterisk, true}));
    // The keypad flag decides here: the same asterisk without it is no character key.
    EXPECT_FALSE(Is_Character_Key({Qt::Key_Asterisk, false}));
    EXPECT_FALSE(Is_Character_Key({Qt::Key_F10, false}));
    EXPECT_FALSE(Is_Character_Key({Qt::Key_Left, false}));
    // The empty key is what Space maps to above.
    EXPECT_FALSE(Is_Character_Key({}));
}

}  // namespace
