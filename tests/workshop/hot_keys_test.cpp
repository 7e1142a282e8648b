/*
 * Checks the keyboard rules as plain function calls, with no window, link or ECU. To_Virtual_Key
 * turns what a key event carries into a Virtual_Key; Hot_Key_Press and Hot_Key_Release turn that
 * key and a Hot_Key_State into a Hot_Key_Result, which the tests compare whole. The press and
 * layout rules are tables of cases, so a new rule is a new row. The tests share no state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include "workshop/hot_keys.h"

namespace {

using A = Hot_Key_Action;

// Builds the Virtual_Key directly instead of through To_Virtual_Key, so a failing press case
// points at the choice of action and not at the translation of the key.
Virtual_Key Key(int qt_key, bool keypad = false)
{
    return {qt_key, keypad};
}

// Only the page and the gas-forcing flags are set here; the rest keeps the defaults of
// Hot_Key_State. The keypad * row expects the All button to work from this state alone.
Hot_Key_State All_Enabled(int page)
{
    Hot_Key_State state;
    state.Page = page;
    state.Gas_Fors_Enabled.fill(true);
    return state;
}

// One row of the press table. An Expected of {} means that the key must do nothing.
struct Press_Case {
    const char* Name;
    Virtual_Key Key;
    Hot_Key_State State;
    Hot_Key_Result Expected;
};

// Takes the state by value and returns the changed copy, so a row can spell out its difference
// from All_Enabled in place. The change is a plain function pointer, so the lambdas given here
// cannot capture anything.
Hot_Key_State With(Hot_Key_State state, void (*change)(Hot_Key_State&))
{
    change(state);
    return state;
}

TEST(Hot_Keys, Press_Acts_By_Key_And_State)
{
    // What the number in a result means depends on its action: a page counted from 0 (F3 gives 2),
    // a gas button counted from 1 (Z gives 1), or a key, as a character ('5', 'U') or a Qt code.
    // Gas_Fors_Enabled counts from 0, so clearing index 3 disables button 4, the one on V. C has
    // two uses: with button 3 disabled it falls through to Continue, while V in the same position
    // gives nothing. Rows with a focus or grid flag fix which keys still get past it.
    const Press_Case cases[] = {
        {"F3 shows page 2", Key(Qt::Key_F3), All_Enabled(0), {A::Show_Page, 2, {}}},
        {"F8 shows page 7", Key(Qt::Key_F8), All_Enabled(5), {A::Show_Page, 7, {}}},
        {"F9 does nothing", Key(Qt::Key_F9), All_Enabled(0), {}},
        {"F10 shuts down", Key(Qt::Key_F10), All_Enabled(0), {A::Shut_Down, 0, {}}},
        {"F10 even in a car edit", Key(Qt::Key_F10), With(All_Enabled(1), [](Hot_Key_State& s) { s.Car_Edit_Focus = true; }),
         {A::Shut_Down, 0, {}}},
        {"F1 in a car edit shows page 0", Key(Qt::Key_F1),
         With(All_Enabled(1), [](Hot_Key_State& s) { s.Car_Edit_Focus = true; }), {A::Show_Page, 0, {}}},
        {"F8 in a car edit shows page 7", Key(Qt::Key_F8),
         With(All_Enabled(1), [](Hot_Key_State& s) { s.Car_Edit_Focus = true; }), {A::Show_Page, 7, {}}},
        {"a letter in a car edit is text", Key(Qt::Key_S),
         With(All_Enabled(1), [](Hot_Key_State& s) { s.Car_Edit_Focus = true; }), {}},
        {"an arrow in a car edit is the edit's", Key(Qt::Key_Down),
         With(All_Enabled(1), [](Hot_Key_State& s) { s.Car_Edit_Focus = true; }), {}},
        {"F9 in a car edit does nothing", Key(Qt::Key_F9),
         With(All_Enabled(1), [](Hot_Key_State& s) { s.Car_Edit_Focus = true; }), {}},
        {"F3 in a car edit while the grid is shown", Key(Qt::Key_F3),
         With(All_Enabled(1), [](Hot_Key_State& s) { s.Car_Edit_Focus = true; s.Grid_Shown = true; }),
         {A::Show_Page, 2, {}}},
        {"page keys work while the grid is shown", Key(Qt::Key_F2),
         With(All_Enabled(1), [](Hot_Key_State& s) { s.Grid_Shown = true; }), {A::Show_Page, 1, {}}},
        {"F8 while the grid is shown", Key(Qt::Key_F8),
         With(All_Enabled(1), [](Hot_Key_State& s) { s.Grid_Shown = true; }), {A::Show_Page, 7, {}}},
        {"letters wait while the grid is shown", Key(Qt::Key_S),
         With(All_Enabled(1), [](Hot_Key_State& s) { s.Grid_Shown = true; }), {}},
        {"arrows are the grid's while it is shown", Key(Qt::Key_Up),
         With(All_Enabled(1), [](Hot_Key_State& s) { s.Grid_Shown = true; }), {}},
        {"F2 in a plain text edit still works", Key(Qt::Key_F2),
         With(All_Enabled(0), [](Hot_Key_State& s) { s.Text_Focus = true; }), {A::Show_Page, 1, {}}},
        {"M typed in a text edit does nothing", Key(Qt::Key_M),
         With(All_Enabled(0), [](Hot_Key_State& s) { s.Text_Focus = true; }), {}},
        {"a digit typed in a text edit does nothing", Key(Qt::Key_3),
         With(All_Enabled(2), [](Hot_Key_State& s) { s.Text_Focus = true; }), {}},
        {"M is the work-mode button", Key(Qt::Key_M), All_Enabled(3), {A::Work_Mode, 0, {}}},
        {"Z forces gas on 1", Key(Qt::Key_Z), All_Enabled(0), {A::Gas_Fors, 1, {}}},
        {"N forces gas on 6", Key(Qt::Key_N), All_Enabled(0), {A::Gas_Fors, 6, {}}},
        {"V with its button disabled", Key(Qt::Key_V),
         With(All_Enabled(0), [](Hot_Key_State& s) { s.Gas_Fors_Enabled[3] = false; }), {}},
        {"C with button 3 disabled continues", Key(Qt::Key_C), Hot_Key_State{}, {A::Continue, 0, {}}},
        {"keypad * is the All button", Key(Qt::Key_Asterisk, true), All_Enabled(0), {A::Gas_Fors_All, 0, {}}},
        {"A with All disabled", Key(Qt::Key_A), Hot_Key_State{}, {}},
        {"T with the start panel continues", Key(Qt::Key_T),
         With(Hot_Key_State{}, [](Hot_Key_State& s) { s.New_Car_Panel = true; s.Page = 1; }), {A::Continue, 0, {}}},
        {"T on Configuration transmits", Key(Qt::Key_T), All_Enabled(1),
         {A::Click, 0, QStringLiteral("Button_CFG_Transmitt")}},
        {"T on Errors does nothing", Key(Qt::Key_T), All_Enabled(5), {}},
        {"L with the start panel does nothing", Key(Qt::Key_L),
         With(All_Enabled(1), [](Hot_Key_State& s) { s.New_Car_Panel = true; }), {}},
        {"F with the start panel does nothing", Key(Qt::Key_F),
         With(All_Enabled(0), [](Hot_Key_State& s) { s.New_Car_Panel = true; }), {}},
        {"F toggles the window", Key(Qt::Key_F), All_Enabled(0), {A::Toggle_Maximised, 0, {}}},
        {"L on Settings loads", Key(Qt::Key_L), All_Enabled(6), {A::Click, 0, QStringLiteral("Button_INI_Load")}},
        {"D on Calibration", Key(Qt::Key_D), All_Enabled(2), {A::Click, 0, QStringLiteral("Button_CLB_Default")}},
        {"D on General does nothing", Key(Qt::Key_D), All_Enabled(0), {}},
        {"R on Calibration", Key(Qt::Key_R), All_Enabled(2), {A::Click, 0, QStringLiteral("Button_CLB_Receiv")}},
        {"S on Oscilloscope", Key(Qt::Key_S), All_Enabled(3), {A::Click, 0, QStringLiteral("Button_OSC_StartStop")}},
        {"S on AutoCalibration", Key(Qt::Key_S), All_Enabled(4), {A::Click, 0, QStringLiteral("Button_ACB_StartStop")}},
        {"S on About does nothing", Key(Qt::Key_S), All_Enabled(7), {}},
        {"I is the wiring diagram", Key(Qt::Key_I), All_Enabled(0), {A::Click, 0, QStringLiteral("Button_About_Diagram")}},
        {"H opens help", Key(Qt::Key_H), All_Enabled(0), {A::Open_Help, 0, {}}},
        {"Up on Configuration: previous topic", Key(Qt::Key_Up), All_Enabled(1), {A::CFG_Help_Key, 'U', {}}},
        {"Down on Calibration moves the point", Key(Qt::Key_Down), All_Enabled(2), {A::CLB_Move_Point, Qt::Key_Down, {}}},
        {"Left on General does nothing", Key(Qt::Key_Left), All_Enabled(0), {}},
        {"Esc on Calibration", Key(Qt::Key_Escape), All_Enabled(2), {A::CLB_Escape, 0, {}}},
        {"keypad 5 selects point 5", Key(Qt::Key_5, true), All_Enabled(0), {A::CLB_Select_Point, '5', {}}},
        {"9 has no point", Key(Qt::Key_9), All_Enabled(2), {}},
        {"O only while armed", Key(Qt::Key_O), All_Enabled(2), {}},
        {"O armed", Key(Qt::Key_O), With(All_Enabled(2), [](Hot_Key_State& s) { s.Knik_Armed = true; }),
         {A::Knik_O, 0, {}}},
        {"P presses the bend mode", Key(Qt::Key_P), All_Enabled(2), {A::Knik_P, 1, {}}},
    };
    // EXPECT lets the loop go on after a failed row, so one run reports every wrong case by its
    // name.
    for (const Press_Case& c : cases)
        EXPECT_EQ(Hot_Key_Press(c.Key, c.State), c.Expected) << c.Name;
}

// The text focus is set on purpose: the focus can move into an edit while P is held down, and a
// release ignored there would leave the bend mode on. The 0 in the result answers the 1 that
// pressing P gives. M shows that releasing another key yields an empty result.
TEST(Hot_Keys, Releasing_P_Always_Ends_The_Bend_Mode)
{
    Hot_Key_State state;
    state.Text_Focus = true;
    EXPECT_EQ(Hot_Key_Release(Key(Qt::Key_P), state), (Hot_Key_Result{A::Knik_P, 0, {}}));
    EXPECT_EQ(Hot_Key_Release(Key(Qt::Key_M), state), Hot_Key_Result{});
}

TEST(Hot_Keys, Letters_Are_Found_By_Their_Place_Whatever_The_Layout)
{
    // Qt_Key is an int because a layout can deliver codes that are not Qt::Key enumerators, such
    // as the Cyrillic letters below.
    struct Case {
        int Qt_Key;
        Qt::KeyboardModifiers Modifiers;
        quint32 Scan_Code;
        Virtual_Key Expected;
    };
    // The second M row has scan code 0, so a Latin letter must be found by its Qt key alone. The
    // Cyrillic rows and the shifted 2 can be found only by scan code: 58 gives M, 52 gives Z and
    // 11 gives 2. The keypad flag follows KeypadModifier, and a key without a use, such as Space,
    // gives an empty Virtual_Key.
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
    // The label is the Qt key in decimal, so the 0x44c row reports itself as 1100.
    for (const Case& c : cases)
        EXPECT_EQ(To_Virtual_Key(c.Qt_Key, c.Modifiers, c.Scan_Code), c.Expected) << c.Qt_Key;
}

// The number after F is the first argument plus one, and the ending is the first three letters of
// the language, so 1 with English gives F2_Eng.pdf. The second argument is 1 in the Russian case
// and leaves no trace in the name.
TEST(Hot_Keys, Help_File_Names)
{
    EXPECT_EQ(Help_File_Name(1, 0, QStringLiteral("English")), QStringLiteral("F2_Eng.pdf"));
    EXPECT_EQ(Help_File_Name(6, 1, QStringLiteral("Russian")), QStringLiteral("F7_Rus.pdf"));
    // For 4 the second argument does count, again plus one: 0 gives F5-1 and 1 gives F5-2.
    EXPECT_EQ(Help_File_Name(4, 0, QStringLiteral("English")), QStringLiteral("F5-1_Eng.pdf"));
    EXPECT_EQ(Help_File_Name(4, 1, QStringLiteral("Deutsch")), QStringLiteral("F5-2_Deu.pdf"));
}

}  // namespace
