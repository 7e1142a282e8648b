#pragma once
// The texts of the installer's main window as data: which key captions which
// control, which key hints which controls, which controls take the language's
// font, and the status bar's texts. The window applies them; what a caption
// reads is decided here, from the language texts (Lang_Lookup).

#include <QString>

#include <array>
#include <optional>
#include <span>

namespace drova {

// Caption := text of Key, and " (" + text of Unit + ")" when Unit is given.
struct Caption_Row {
    const char* Control;
    const char* Key;
    const char* Unit;
};

// The captions in the order they are applied. The Start button's caption
// follows the installation check instead (Start_Caption).
std::span<const Caption_Row> Main_Caption_Rows();
QString Caption_Text(const Caption_Row& row);
// "Stop" while the installation check runs, else "Start".
QString Start_Caption(bool check_running);

// Hint := the wrapped text of Key on each named control.
struct Hint_Row {
    const char* Key;
    std::array<const char*, 3> Controls;  // unused places are null
};

// The hints in the order they are applied, after the all-injectors button's.
std::span<const Hint_Row> Main_Hint_Rows();
QString Hint_Text(const Hint_Row& row);
// The all-injectors button names its keys before the text.
QString Gas_Inject_All_Hint();

// The controls that take the language's font, window by window in the order
// they are set.
struct Font_Row {
    const char* Window;
    const char* Control;  // the window itself where it equals Window
};
std::span<const Font_Row> Font_Rows();

// The status bar: the port, and while connected the ECU's program, version,
// date and hours; Mode is left as it is (empty optional) for a work mode
// other than petrol, automatic or gas.
struct Status_Input {
    QString Port_Name;
    bool Port_Open = false;
    bool Connected = false;
    QString Program_Name;
    QString Program_Version;
    QString Program_Date;
    int Work_Gas = 0;     // minutes
    int Work_Petrol = 0;  // minutes
    int Work_Mode = 0;
};
struct Status_Texts {
    QString Port;
    QString Connect;
    QString Version;
    QString Date;
    QString Work_Gas;
    QString Work_Petrol;
    std::optional<QString> Mode;
};
Status_Texts Status_Panel_Texts(const Status_Input& in);

}  // namespace drova
