#pragma once
// The main window's frame strip below the pages (work mode, step-by-step,
// gas forcing, port search, status panels, transfer gauge, the service
// display's frame dumps, hidden unless Service_Display) and the new-car
// start panel that covers the window at start-up. Built once in core code;
// the workshop window places them on Panel_ZelmarGAS.

#include <vector>

#include "frame/views/pages/control_names.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class Image_Control;
class Panel_Control;
class Speed_Button;

// X(Kind, Name) for every frame control, in creation order.
#define FRAME_CONTROLS(X)                     \
    X(Speed_Button, Button_Input)             \
    X(QProgressBar, Gauge_Transmit)           \
    X(QPushButton, Button_WorkMode)           \
    X(Panel_Control, Panel_WorkMode)          \
    X(Speed_Button, Button_Gas_Fors1)         \
    X(Speed_Button, Button_Gas_Fors2)         \
    X(Speed_Button, Button_Gas_Fors3)         \
    X(Speed_Button, Button_Gas_Fors4)         \
    X(Speed_Button, Button_Gas_Fors5)         \
    X(Speed_Button, Button_Gas_Fors6)         \
    X(Speed_Button, Button_Gas_Fors7)         \
    X(Speed_Button, Button_Gas_Fors8)         \
    X(Speed_Button, Button_Gas_Fors_All)      \
    X(Panel_Control, Panel_ErrorStatus)       \
    X(QPushButton, Button_Select_ComPort)     \
    X(Panel_Control, Panel_ProtokolStatus)    \
    X(Panel_Control, Panel_PortStatus)        \
    X(Panel_Control, Panel_ConnectStatus)     \
    X(QLineEdit, Edit_Tx_byte)                \
    X(QLineEdit, Edit_Tx_buf)                 \
    X(QLineEdit, Edit_Rx_byte)                \
    X(QLineEdit, Edit_Rx_buf)                 \
    X(QLineEdit, Edit_Rx_Error_byte)          \
    X(QLineEdit, Edit_Rx_Error_buf)           \
    X(Panel_Control, Panel_New_Car)           \
    X(Image_Control, Image_New_Car)           \
    X(Speed_Button, Button_IN_New)            \
    X(Speed_Button, Button_IN_No_New)         \
    X(QCheckBox, CheckBox_Show_New_Car)       \
    X(QLabel, Label_IN_Panel)

struct Frame_View {
    FRAME_CONTROLS(ZG_VIEW_MEMBER)

    // Button_Gas_Fors1 .. Button_Gas_Fors8 by cylinder number 1 .. 8.
    Speed_Button* Gas_Fors(int cylinder) const;
};

class QWidget;

// Client size of the main window and the height of its frame strip.
inline constexpr int Frame_Client_Width = 780;
inline constexpr int Frame_Client_Height = 520;
inline constexpr int Frame_Strip_Top = 468;

// Creates the frame controls as children of panel (the window's 780 x 520
// client panel), names them, gives them their design captions and fills view.
// The new-car panel starts hidden and covers the panel when shown.
void Frame_Controls_Build(QWidget* panel, Frame_View& view);
// Kind and name of every frame control.
const std::vector<Control_Name>& Frame_Controls_Names();

// The frame as the running program shows it; null until a window places it.
extern Frame_View* View_Frame;
