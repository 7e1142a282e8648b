#pragma once
// The working panels of the installer's main window: the calibration
// diagram with its offset and angle, the short configuration, and the petrol
// and gas injector panels with the forcing buttons. Each panel is made
// (names, ranges, texts), placed at its design geometry inside the area the
// window gives it, and bound to its handlers, in three separate steps, so a
// rescaled or rearranged window places the same controls.
//
// The handlers act on the panels last bound (one main window per program);
// a panel whose controls are gone is unbound with them.

#include <QString>
#include <array>
#include <cstdint>

#include "frame/views/key_preview.h"
#include "frame/virtual_keys.h"

class QComboBox;
class QLabel;
class QWidget;
class Image_Control;
class Panel_Control;
class Speed_Button;
class Up_Down;

// Panel_Diagram: the curve in small, its offset and angle, the parallel
// switch and the Default picture button (picture button 10).
struct Drova_Diagram_Panel {
    QLabel* Label_Diagram = nullptr;
    Image_Control* Image_Diagram = nullptr;
    QLabel* Label_D_Offset = nullptr;
    Panel_Control* Panel_D_Offset = nullptr;
    Up_Down* UpDown_D_Offset = nullptr;
    QLabel* Label_D_Angl = nullptr;
    Panel_Control* Panel_D_Angl = nullptr;
    Up_Down* UpDown_D_Angl = nullptr;
    // The parallel switch: one of the two pictures is shown.
    Image_Control* Image_CheckBox_D_Offset = nullptr;
    Image_Control* Image_CheckBox_D_Offset_Check = nullptr;
    // The Default picture button: a transparent caption over three pictures.
    QLabel* Label_Btn_CLB_Default = nullptr;
    Image_Control* Image_Btn_CLB_Default_Up = nullptr;
    Image_Control* Image_Btn_CLB_Default_Down = nullptr;
    Image_Control* Image_Btn_CLB_Default_Move = nullptr;

    // The offset moves the whole curve (switch on) or turns it about its end.
    bool Parallel_Shift = false;
};

// Panel_Config: injector type and count, level sensor, the automatic
// calibration's script and the virtual engine speed.
struct Drova_Config_Panel {
    QLabel* Label_Config = nullptr;
    QLabel* Label_Inject_Type = nullptr;
    QComboBox* ComboBox_Inject_Type = nullptr;
    QLabel* Label_Inject_Num = nullptr;
    Panel_Control* Panel_Inject_Num = nullptr;
    Up_Down* UpDown_Inject_Num = nullptr;
    QLabel* Label_Level_Type = nullptr;
    QComboBox* ComboBox_Level_Type = nullptr;
    QLabel* Label_ACB_Script_Mode = nullptr;
    QComboBox* ComboBox_ACB_Script = nullptr;
    QLabel* Label_Virtual_RPM = nullptr;
    Image_Control* Image_CheckBox_Virtual_RPM = nullptr;
    Image_Control* Image_CheckBox_Virtual_RPM_Check = nullptr;
};

inline constexpr int Gas_Inject_Buttons = 8;

// Panel_Petrol and Panel_Gas: the injector pictures and the gas-forcing buttons.
struct Drova_Injector_Panels {
    QLabel* Label_Petrol = nullptr;
    Image_Control* Image_Petrol_Inject = nullptr;
    QLabel* Label_Gas = nullptr;
    Image_Control* Image_Gas_Inject = nullptr;
    Speed_Button* Button_Gas_Inject_All = nullptr;
    std::array<Speed_Button*, Gas_Inject_Buttons> Button_Gas_Inject{};  // Button_Gas_Inject1 .. 8

    // Button_Gas_Inject<cylinder>, 1 .. 8; null outside.
    Speed_Button* Gas_Inject(int cylinder) const;
};

// The design sizes of the four areas the panels are placed in.
inline constexpr int Panel_Diagram_Width = 253, Panel_Diagram_Height = 150;
inline constexpr int Panel_Config_Width = 253, Panel_Config_Height = 187;
inline constexpr int Panel_Petrol_Width = 201, Panel_Petrol_Height = 187;
inline constexpr int Panel_Gas_Width = 232, Panel_Gas_Height = 187;

// Makes the controls as children of parent (the area), hidden from nothing:
// names, ranges, groups, fixed captions and pictures.
Drova_Diagram_Panel Create_Diagram_Panel(QWidget* parent);
Drova_Config_Panel Create_Config_Panel(QWidget* parent);
// petrol: Panel_Petrol, gas: Panel_Gas.
Drova_Injector_Panels Create_Injector_Panels(QWidget* petrol, QWidget* gas);

// Puts the controls at their design places inside their area.
void Place_Diagram_Panel(const Drova_Diagram_Panel& view);
void Place_Config_Panel(const Drova_Config_Panel& view);
void Place_Injector_Panels(const Drova_Injector_Panels& view);

// Connects the handlers; the panels stay bound until their controls go.
void Bind_Diagram_Panel(Drova_Diagram_Panel& view);
void Bind_Config_Panel(Drova_Config_Panel& view);
void Bind_Injector_Panels(Drova_Injector_Panels& view);

// The bound panels, or null.
Drova_Diagram_Panel* Bound_Diagram_Panel();
Drova_Config_Panel* Bound_Config_Panel();
Drova_Injector_Panels* Bound_Injector_Panels();

// The offset and angle up-downs and their panels from the curve (Controls_Ready
// off meanwhile, so nothing is marked for sending).
void Show_Diagram_Controls();
// The curve drawn into Image_Diagram at the picture's size.
void Draw_Diagram();
// The short configuration from the record: injector, cylinders and their
// forcing buttons, level sensor, the script's steps for the cylinders.
void Show_Config_Panel();
// Every panel that shows the record or the curve (what the window's
// subscriptions to their change notices run).
void Show_Record_Panels();
// Button_Gas_Inject_All and the buttons of the engine's cylinders.
void Gas_Inject_Enable(bool on);
// The injector type and count and the level sensor.
void Enable_Config_Panel(bool on);
// The panels' part of the window's ECU controls: the virtual-RPM switch, the
// offset and angle, the Default button and the forcing buttons.
void Enable_Panel_ECU_Controls(bool on);
// The main window's controls of one parameter code while a single value
// waits to be sent: the Default button always, the injector type and count
// for 'F', the level sensor for 'S', the virtual-RPM switch for 159.
void Enable_Main_Parameter_Controls(std::uint8_t code, bool on);

// The Default picture button's action: the injector type's default curve,
// shown, drawn, and written 700 ms later as a curve change.
void CLB_Default_Action();
// Any counted forcing button down; the result also becomes the All button's state.
bool Gas_Inject_Any_Down();
// The forcing buttons down: bit i is Button_Gas_Inject<i+1>.
unsigned Gas_Inject_Buttons_Down();
// All forcing buttons up (a work-mode change): nothing forced any more.
void Gas_Inject_All_Up();
// Cylinders forced by the user's buttons: a forcing request went to the ECU
// and no petrol or automatic mode has ended it since (buttons down only to
// show the cylinders on gas are not forced).
bool Gas_Inject_Forced();
// Forcing ends: what the user forced goes up and petrol is owed to the ECU
// until it answers (the window out of sight or closing, the link lost).
// False when nothing was forced.
bool Gas_Inject_Release();

// The calibration script list: the program's scripts by their language
// names, the chosen one (Settings' ACB_SCR_Type) shown; a script the list
// lacks is shown by its name. Choosing a row stores it and its steps for the
// engine's cylinders in the settings.
void ACB_Script_List();
void ACB_Script_Select();
void ACB_Script_Choose();
// The injector keys (Z X C V B N, A and keypad *): each acts through its
// button, only while that button is enabled; other keys give an empty act.
Key_Act Gas_Inject_Key(const Virtual_Key& key);
