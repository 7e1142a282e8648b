/*
 * Keeps the page's controls in a single X-macro list, and every other piece is an expansion of it:
 * the view's members, the creation step in Acb_Page_Build and the name table of Acb_Page_Names.
 * One new entry therefore reaches all three, but it still has to be placed by hand in one of the
 * build functions. Acb_Page_Build creates all the controls first and places them afterwards, with
 * the script panel and then Panel_ACB last so that they lie on top. Other code reaches the
 * finished page through View_ACB, which has to be tested for null until a window has set it.
 */
#pragma once
// Controls of the AutoCalibration page (F5) with its inner Adjustment page, built once in core code and placed by each
// program's window on its own sheet. A control one program lacks stays null.

#include <vector>

#include "frame/views/pages/control_names.h"

// The view holds pointers, so declarations are enough here. A source file that calls a method on a
// control must include the full type itself, as acb_page.cpp does.
class Image_Control;
// Some panels are parents as well as frames: Panel_ACB_RPM holds its caption and its digit
// display, so both move and hide with it and their coordinates count from its corner.
class Panel_Control;
// The check boxes are placed 16 pixels wide, with the text in a QLabel beside them, for example
// CheckBox_ACB_Animate with Label_ACB_Animate.
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
// Both radio buttons sit in GroupBox_Lambda_function. Qt makes radio buttons exclusive among those
// with the same parent, so moving one elsewhere would let both be checked.
class QRadioButton;
// The tabs of PageControl_ACB are added in the order AutoCalibr, Adjustment, which gives them the
// indexes 0 and 1.
class QTabWidget;
class QWidget;
// Toggles with a group index: 5 for StartStop, 6 for Script and 7 shared by the six step buttons.
// A new toggle needs an index of its own unless it is meant to join one of these groups.
class Speed_Button;
// An up-down usually goes with an edit, but the six factor up-downs have none and show their value
// on an Image_Control.
class Up_Down;

// X(Kind, Name) for every control of the page, in creation order.
#define ACB_PAGE_CONTROLS(X) \
    X(Speed_Button, Button_ACB_StartStop) \
    X(Speed_Button, Button_ACB_Script) \
    X(QProgressBar, Gauge_ACB_Process) \
    X(QLabel, Label_ACB_Process) \
    X(QLabel, Label_ACB_Prompt) \
    X(QLabel, Label_ACB_Lambda_Diagram) \
    X(Image_Control, Image_ACB_Liambda_Diagram) \
    X(Panel_Control, Panel_ACB_RPM) \
    X(QLabel, Label_ACB_RPM) \
    X(Image_Control, Image_ACB_RPM) \
    X(Panel_Control, Panel_ACB_Liambda) \
    X(QLabel, Label_ACB_Liambda) \
    X(Image_Control, Image_ACB_Liambda) \
    X(QLabel, Label_ACB_Simple_Gas) \
    X(Image_Control, Image_ACB_Gas_Simple) \
    X(QTabWidget, PageControl_ACB) \
    X(QWidget, TabSheet_ACB_AutoCalibr) \
    X(QLabel, Label_ACB_Petrol_Petrol) \
    X(Image_Control, Image_ACB_Petrol) \
    X(QLabel, Label_ACB_Petrol_Gas) \
    X(Image_Control, Image_ACB_Gas) \
    X(QLabel, Label_ACB_SCR_Type_Name) \
    X(QLabel, Label_ACB_SCR_Type) \
    X(QLabel, Label_ACB_SCR_Order_Name) \
    X(QLabel, Label_ACB_SCR_Order) \
    X(QCheckBox, CheckBox_ACB_Animate) \
    X(QLabel, Label_ACB_Animate) \
    X(QCheckBox, CheckBox_ACB_Default_CLB) \
    X(QLabel, Label_ACB_Default_CLB) \
    X(QWidget, TabSheet_ACB_Adjustment) \
    X(QLabel, Label_ACB_Test_Petrol) \
    X(QLabel, Label_ACB_Test_Gas) \
    X(QLabel, Label_ACB_Test_Inject_Factor) \
    X(QLabel, Label_ACB_Inject_Petrol_1) \
    X(Image_Control, Image_ACB_Petrol_1) \
    X(QLabel, Label_ACB_Inject_Gas_1) \
    X(Image_Control, Image_ACB_Gas_1) \
    X(Image_Control, Image_ACB_Inject_1) \
    X(Up_Down, UpDown_ACB_Factor_1) \
    X(QPushButton, Button_ACB_Clear_Factor_1) \
    X(QLabel, Label_ACB_Inject_Petrol_2) \
    X(Image_Control, Image_ACB_Petrol_2) \
    X(QLabel, Label_ACB_Inject_Gas_2) \
    X(Image_Control, Image_ACB_Gas_2) \
    X(Image_Control, Image_ACB_Inject_2) \
    X(Up_Down, UpDown_ACB_Factor_2) \
    X(QPushButton, Button_ACB_Clear_Factor_2) \
    X(QLabel, Label_ACB_Inject_Petrol_3) \
    X(Image_Control, Image_ACB_Petrol_3) \
    X(QLabel, Label_ACB_Inject_Gas_3) \
    X(Image_Control, Image_ACB_Gas_3) \
    X(Image_Control, Image_ACB_Inject_3) \
    X(Up_Down, UpDown_ACB_Factor_3) \
    X(QPushButton, Button_ACB_Clear_Factor_3) \
    X(QLabel, Label_ACB_Inject_Petrol_4) \
    X(Image_Control, Image_ACB_Petrol_4) \
    X(QLabel, Label_ACB_Inject_Gas_4) \
    X(Image_Control, Image_ACB_Gas_4) \
    X(Image_Control, Image_ACB_Inject_4) \
    X(Up_Down, UpDown_ACB_Factor_4) \
    X(QPushButton, Button_ACB_Clear_Factor_4) \
    X(QLabel, Label_ACB_Inject_Petrol_5) \
    X(Image_Control, Image_ACB_Petrol_5) \
    X(QLabel, Label_ACB_Inject_Gas_5) \
    X(Image_Control, Image_ACB_Gas_5) \
    X(Image_Control, Image_ACB_Inject_5) \
    X(Up_Down, UpDown_ACB_Factor_5) \
    X(QPushButton, Button_ACB_Clear_Factor_5) \
    X(QLabel, Label_ACB_Inject_Petrol_6) \
    X(Image_Control, Image_ACB_Petrol_6) \
    X(QLabel, Label_ACB_Inject_Gas_6) \
    X(Image_Control, Image_ACB_Gas_6) \
    X(Image_Control, Image_ACB_Inject_6) \
    X(Up_Down, UpDown_ACB_Factor_6) \
    X(QPushButton, Button_ACB_Clear_Factor_6) \
    X(QPushButton, Button_ACB_Test_Receiv) \
    X(QPushButton, Button_ACB_Test_Transmitt) \
    X(QPushButton, Button_ACB_Test_Clear) \
    X(Panel_Control, Panel_ACB_Script) \
    X(QGroupBox, GroupBox_ACB_Settings) \
    X(QLabel, Label_ACB_Pause) \
    X(QLineEdit, Edit_ACB_Pause) \
    X(Up_Down, UpDown_ACB_Pause) \
    X(QLabel, Label_ACB_Pause_Dim) \
    X(QLabel, Label_ACB_StabilizationTime) \
    X(QLineEdit, Edit_ACB_Stabil_Time) \
    X(Up_Down, UpDown_ACB_Stabil_Time) \
    X(QLabel, Label_ACB_Stabil_Time_Dim) \
    X(QLabel, Label_ACB_CompareRange) \
    X(QLineEdit, Edit_ACB_Compar_Range) \
    X(Up_Down, UpDown_ACB_Compar_Range) \
    X(QLabel, Label_ACB_Compar_Range_Dim) \
    X(QLabel, Label_ACB_SCR_Step1) \
    X(Speed_Button, Button_ACB_SCR_Step1) \
    X(QLabel, Label_ACB_SCR_Step2) \
    X(Speed_Button, Button_ACB_SCR_Step2) \
    X(QLabel, Label_ACB_SCR_Step3) \
    X(Speed_Button, Button_ACB_SCR_Step3) \
    X(QLabel, Label_ACB_SCR_Step4) \
    X(Speed_Button, Button_ACB_SCR_Step4) \
    X(QLabel, Label_ACB_SCR_Step5) \
    X(Speed_Button, Button_ACB_SCR_Step5) \
    X(QLabel, Label_ACB_SCR_Step6) \
    X(Speed_Button, Button_ACB_SCR_Step6) \
    X(QGroupBox, GroupBox_ACB_SCR_Inject) \
    X(QLabel, Label_ACB_SCR) \
    X(QLineEdit, Edit_ACB_SCR_Inject) \
    X(Up_Down, UpDown_ACB_SCR_Inject) \
    X(QPushButton, Button_ACB_SCR_Default) \
    X(QGroupBox, GroupBox_ACB_SCR_Add) \
    X(QPushButton, Button_ACB_SCR_Add_Symbol) \
    X(QPushButton, Button_ACB_SCR_Add_plius) \
    X(QGroupBox, GroupBox_ACB_SCR_Clear) \
    X(QPushButton, Button_ACB_SCR_Clear_Symbol) \
    X(QPushButton, Button_ACB_SCR_Clear_All) \
    X(QLabel, Label_ACB_Script_Mode) \
    X(QComboBox, ComboBox_ACB_Script) \
    X(QGroupBox, GroupBox_Lambda_function) \
    X(QRadioButton, RadioButton_ACB_Lambda) \
    X(QLabel, Label_ACB_Lambda) \
    X(Image_Control, Image_ACB_Lambda_Normal) \
    X(QRadioButton, RadioButton_ACB_not_Lambda) \
    X(QLabel, Label_ACB_not_Lambda) \
    X(Image_Control, Image_ACB_not_Lambda) \
    X(QPushButton, Button_ACB_Load) \
    X(QPushButton, Button_ACB_Save) \
    X(QPushButton, Button_ACB_Default) \
    X(Panel_Control, Panel_ACB)

// Raw pointers to the page's controls. The controls are children of the sheet, so Qt deletes them
// with it and the view must not delete them; after that its pointers are stale.
struct Acb_View {
    // Each entry becomes one member, so a name entered twice in the list stops the build here.
    ACB_PAGE_CONTROLS(ZG_VIEW_MEMBER)
};

class QWidget;

// Creates the page's controls as children of sheet, names them and fills view.
void Acb_Page_Build(QWidget* sheet, Acb_View& view);
// Kind and name of every control of the page.
const std::vector<Control_Name>& Acb_Page_Names();

// The page as the running program shows it; null until a window places it.
extern Acb_View* View_ACB;
