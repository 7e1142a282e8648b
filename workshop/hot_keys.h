#pragma once
// The workshop main window's hot-key table: what a key (frame/virtual_keys.h)
// does in the window's present state. Pure: the window gathers the state and
// acts on the answer through the shared key preview, which never consumes the
// key and lets a key act only through an enabled control.

#include <QString>
#include <Qt>
#include <array>

#include "frame/virtual_keys.h"

// The state a key is judged in.
struct Hot_Key_State {
    int Page = 0;                    // main page shown, 0 .. 7
    bool New_Car_Panel = false;      // the start panel is shown
    bool Text_Focus = false;         // a control that takes typed letters (edit, list, combo box) has the focus
    bool Car_Edit_Focus = false;     // one of the car and owner edits has the focus
    bool Value_Edit_Focus = false;   // a value edit has the focus (its arrows step the value)
    bool Grid_Shown = false;         // the RPM-dependence grid is shown (it has its own keys)
    std::array<bool, 7> Gas_Fors_Enabled{};  // Button_Gas_Fors1 .. 6 (0 .. 5) and the All button (6)
    bool Knik_Armed = false;         // CLB_Knik_Armed
};

enum class Hot_Key_Action {
    None,
    Show_Page,          // Arg: page 0 .. 7
    Shut_Down,
    Click,              // Control: a page button, clicked (toggles a toggle)
    Gas_Fors,           // Arg: button 1 .. 6
    Gas_Fors_All,
    Continue,           // "Continue" of the start panel
    Toggle_Maximised,
    Open_Help,
    Work_Mode,
    CLB_Escape,
    CLB_Move_Point,     // Arg: the Qt arrow key
    CFG_Help_Key,       // Arg: 'U' or 'D'
    CLB_Select_Point,   // Arg: '0' .. '8'
    Knik_O,
    Knik_P,             // Arg: 1 pressed, 0 released
};

struct Hot_Key_Result {
    Hot_Key_Action Action = Hot_Key_Action::None;
    int Arg = 0;
    QString Control;
    bool operator==(const Hot_Key_Result&) const = default;
};

// What a pressed key does.
Hot_Key_Result Hot_Key_Press(const Virtual_Key& key, const Hot_Key_State& state);
// What a released key does (only "P" does something).
Hot_Key_Result Hot_Key_Release(const Virtual_Key& key, const Hot_Key_State& state);

// Help_Dir + "F" + page + ("-" + inner page on AutoCalibration) + "_" + the
// first three letters of the language + ".pdf".
QString Help_File_Name(int page, int acb_page, const QString& language);
