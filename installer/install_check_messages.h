#pragma once
// The installation check's messages: a one-byte code names a language key,
// and the code's use decides the picture and colour it is shown with on the
// main window's message panel.

#include <QColor>
#include <QString>

namespace drova {

// The pictures of the message panel; None hides all four.
enum class Msg_Picture { None = 0, Blue = 1, Yellow = 2, Red = 3, Green = 4 };

// The colour codes of the programs (the character codes '3'..'6').
inline constexpr int Msg_Colour_White = 51;
inline constexpr int Msg_Colour_Progress = 52;
inline constexpr int Msg_Colour_Failure = 53;
inline constexpr int Msg_Colour_Success = 54;

// Message codes the engine itself uses.
inline constexpr int Msg_Start = 1;
inline constexpr int Msg_Engine_Off = 3;
inline constexpr int Msg_Failed = 4;
inline constexpr int Msg_Stopped = 5;
inline constexpr int Msg_Completion = 6;
inline constexpr int Msg_Engine_PressColl_Off = 7;
inline constexpr int Msg_Err_Petrol_Inject = 51;
inline constexpr int Msg_Err_TempVap = 52;
inline constexpr int Msg_Err_TempGas = 53;
inline constexpr int Msg_Err_PressVap = 54;
inline constexpr int Msg_Err_PressCol = 55;
inline constexpr int Msg_Err_RPM_Scaler_Recom = 65;
inline constexpr int Msg_Err_AutoCalibr = 66;
inline constexpr int Msg_Err_Connect = 67;

// The language key of a code; empty for a code without one.
QString Wizard_Message_Key(int code);
// The text of that key in the current language; empty without a key.
QString Wizard_Message_Text(int code);
// The font colour of a colour code; white for a code the programs never use.
QColor Wizard_Message_Colour(int code);

}  // namespace drova
