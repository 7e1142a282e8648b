#pragma once
// The installer's main window as the shared units and the installer's own
// steps see it: its controls by their names. The window makes them, places
// them and fills this view; the working panels and the live display keep
// theirs in views of their own, reached from here.

#include <array>

#include "installer/views/skin_painter.h"

class Image_Control;
class Panel_Control;
class Picture_Button;
class QLabel;
class QProgressBar;
class QPushButton;
struct Drova_Config_Panel;
struct Drova_Diagram_Panel;
struct Drova_Injector_Panels;
struct Drova_Live_View;

// Design geometry of the main window: its client size and the status bar.
inline constexpr int Drova_Client_Width = 780;
inline constexpr int Drova_Client_Height = 520;
inline constexpr int Drova_Status_Top = 501;
inline constexpr int Drova_Status_Height = 19;
// The port-search button (and the exchange lamp in its place while connected).
inline constexpr int Drova_Port_Button_Width = 13;
// Each side of a status cell's text, inside its frame.
inline constexpr int Drova_Status_Margin = 2;

struct Drova_Main_View {
    // ---- the window's panel and its areas ----
    ::Panel_Control* Panel_DrovaGAS = nullptr;
    Image_Control* Image_DrovaGAS = nullptr;  // the skin's background
    ::Panel_Control* Panel_Display = nullptr;
    ::Panel_Control* Panel_Petrol = nullptr;
    ::Panel_Control* Panel_Gas = nullptr;
    ::Panel_Control* Panel_Start = nullptr;
    ::Panel_Control* Panel_Diagram = nullptr;
    ::Panel_Control* Panel_Config = nullptr;
    ::Panel_Control* Panel_Button = nullptr;
    // (Panel_Control, the switch-panel area, is the view's last member:
    // its name is also the panels' class.)
    ::Panel_Control* Panel_Pult = nullptr;  // the switch panel within it

    // ---- the live display's lambda trace and the switch panel ----
    QLabel* Label_Lambda = nullptr;
    Image_Control* Image_Lambda = nullptr;
    Image_Control* Image_Pult = nullptr;
    QLabel* Label_Pult_Zelmar = nullptr;
    Image_Control* Image_Petrol_Inject = nullptr;
    QLabel* Label_Petrol = nullptr;
    Image_Control* Image_Gas_Inject = nullptr;
    QLabel* Label_Gas = nullptr;

    // ---- the message panel ----
    ::Panel_Control* Panel_Msg = nullptr;
    Image_Control* Image_Msg_Blue = nullptr;
    Image_Control* Image_Msg_Yellow = nullptr;
    Image_Control* Image_Msg_Red = nullptr;
    Image_Control* Image_Msg_Green = nullptr;
    QLabel* Label_MSG = nullptr;
    ::Panel_Control* Panel_Msg_Data = nullptr;
    QLabel* Label_Msg_Data1 = nullptr;
    QLabel* Label_Msg_Data2 = nullptr;
    ::Panel_Control* Panel_Msg_Data1 = nullptr;  // the values beside the labels
    ::Panel_Control* Panel_Msg_Data2 = nullptr;
    Image_Control* Image_Wait_Time = nullptr;
    QProgressBar* Gauge_ACB_Process = nullptr;

    // ---- the status bar ----
    QPushButton* Button_Select_ComPort = nullptr;
    ::Panel_Control* Panel_ProtokolStatus = nullptr;
    ::Panel_Control* Panel_PortStatus = nullptr;
    ::Panel_Control* Panel_ConnectStatus = nullptr;
    ::Panel_Control* Panel_ProgramVersion = nullptr;
    ::Panel_Control* Panel_ProgramDate = nullptr;
    QProgressBar* Gauge_Transmit = nullptr;
    ::Panel_Control* Panel_ErrorStatus = nullptr;
    ::Panel_Control* Panel_WorkGasStatus = nullptr;
    ::Panel_Control* Panel_WorkPetrolStatus = nullptr;
    ::Panel_Control* Panel_ModeStatus = nullptr;

    // ---- the twelve picture buttons, by their numbers 1..12 ----
    std::array<Picture_Button*, Skin_Button_Count> Buttons{};
    Picture_Button* Button(Skin_Button button) const { return Buttons[static_cast<int>(button) - 1]; }
    // Its label (`Label_Btn_<Name>`): the control a click or a key acts through.
    QLabel* Label_Btn(Skin_Button button) const;

    // ---- the working panels (made by drova_panels) ----
    Drova_Diagram_Panel* Diagram = nullptr;
    Drova_Config_Panel* Config = nullptr;
    Drova_Injector_Panels* Injectors = nullptr;
    // The dials, the lambda trace, the cylinders' times and the switch panel's LEDs.
    Drova_Live_View* Live = nullptr;

    ::Panel_Control* Panel_Control = nullptr;
};
