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

// Message codes of the steps' programs: what a step is doing, its failure
// and its success.
inline constexpr int Msg_Blank = 0;  // no key: the panel shows the detail text alone
inline constexpr int Msg_Default = 20;
inline constexpr int Msg_Petrol_Inject = 21;
inline constexpr int Msg_Temp_Sensor = 22;
inline constexpr int Msg_Press_Sensor = 23;
inline constexpr int Msg_Press_Vap = 24;
inline constexpr int Msg_Press_Coll = 25;
inline constexpr int Msg_Press_Diff = 26;
inline constexpr int Msg_Tightness = 27;
inline constexpr int Msg_Injection = 28;
inline constexpr int Msg_Injection_Set = 29;
inline constexpr int Msg_Temp_Vap = 30;
inline constexpr int Msg_RPM_Scaler = 31;
inline constexpr int Msg_RPM_Scaler_Only = 32;
inline constexpr int Msg_AutoCalibr = 33;
inline constexpr int Msg_Err_Default = 50;
inline constexpr int Msg_OK_Default = 100;
inline constexpr int Msg_OK_Petrol_Inject = 101;
inline constexpr int Msg_OK_Temp_Sensor = 102;
inline constexpr int Msg_OK_Press_Sensor = 103;
inline constexpr int Msg_OK_Press_Vap = 104;
inline constexpr int Msg_OK_Press_Coll = 105;
inline constexpr int Msg_OK_Press_Diff = 106;
inline constexpr int Msg_OK_Tightness = 107;
inline constexpr int Msg_OK_Injection = 108;
inline constexpr int Msg_OK_Temp_Vap = 109;
inline constexpr int Msg_OK_RPM_Scaler = 110;
inline constexpr int Msg_OK_RPM_Scaler_Only = 111;
inline constexpr int Msg_OK_AutoCalibr = 112;

// The language key of a code; empty for a code without one.
QString Wizard_Message_Key(int code);
// The text of that key in the current language; empty without a key.
QString Wizard_Message_Text(int code);
// The font colour of a colour code; white for a code the programs never use.
QColor Wizard_Message_Colour(int code);

}  // namespace drova
