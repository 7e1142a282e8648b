#pragma once
// Controls of the Oscilloscope page (F4), built once in core code and placed by each
// program's window on its own sheet. A control one program lacks stays null.

#include <vector>

#include "frame/views/pages/control_names.h"

class Image_Control;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class Speed_Button;
class Up_Down;

// X(Kind, Name) for every control of the page, in creation order.
#define OSC_PAGE_CONTROLS(X) \
    X(Image_Control, Image_OSC) \
    X(QGroupBox, GroupBox_OSC_RPM) \
    X(QLabel, Label_OSC_Scale_RPM) \
    X(QLineEdit, Edit_OSC_Scale_RPM) \
    X(Up_Down, UpDown_OSC_Scale_RPM) \
    X(QCheckBox, CheckBox_OSC_RPM) \
    X(QLabel, Label_OSC_RPM) \
    X(QLineEdit, Edit_OSC_RPM) \
    X(QGroupBox, GroupBox_OSC_Injection) \
    X(QLabel, Label_OSC_Scale_mls) \
    X(QLineEdit, Edit_OSC_Scale_mls) \
    X(Up_Down, UpDown_OSC_Scale_mls) \
    X(QCheckBox, CheckBox_OSC_Gas) \
    X(QLabel, Label_OSC_Gas) \
    X(QLineEdit, Edit_OSC_Gas) \
    X(QCheckBox, CheckBox_OSC_Petrol) \
    X(QLabel, Label_OSC_Petrol) \
    X(QLineEdit, Edit_OSC_Petrol) \
    X(QGroupBox, GroupBox_OSC_Temperature) \
    X(QLabel, Label_OSC_Scale_Degree) \
    X(QLineEdit, Edit_OSC_Scale_Degree) \
    X(Up_Down, UpDown_OSC_Scale_Degree) \
    X(QCheckBox, CheckBox_OSC_TempVap) \
    X(QLabel, Label_OSC_TempVap) \
    X(QLineEdit, Edit_OSC_TempVap) \
    X(QCheckBox, CheckBox_OSC_TempGas) \
    X(QLabel, Label_OSC_TempGas) \
    X(QLineEdit, Edit_OSC_TempGas) \
    X(QGroupBox, GroupBox_OSC_Pressure) \
    X(QLabel, Label_OSC_Scale_Bar) \
    X(QLineEdit, Edit_OSC_Scale_Bar) \
    X(Up_Down, UpDown_OSC_Scale_Bar) \
    X(QCheckBox, CheckBox_OSC_Differential) \
    X(QLabel, Label_OSC_Differential) \
    X(QLineEdit, Edit_OSC_Differential) \
    X(QCheckBox, CheckBox_OSC_Collector) \
    X(QLabel, Label_OSC_Collector) \
    X(QLineEdit, Edit_OSC_Collector) \
    X(QGroupBox, GroupBox_OSC_Voltage) \
    X(QCheckBox, CheckBox_OSC_Liambda) \
    X(QLabel, Label_OSC_Liambda) \
    X(QLineEdit, Edit_OSC_Liambda) \
    X(QLabel, Label_OSC_Step_Grid) \
    X(QSlider, TrackBar_OSC_Step_Grid) \
    X(QLineEdit, Edit_OSC_One_Pixel) \
    X(QLabel, Label_OSC_Scale_Sec) \
    X(QLineEdit, Edit_OSC_FileName_1) \
    X(QSlider, TrackBar_OSC_1) \
    X(Up_Down, UpDown_OSC_FromFile_1) \
    X(QLineEdit, Edit_OSC_FileName_2) \
    X(QSlider, TrackBar_OSC_2) \
    X(Up_Down, UpDown_OSC_FromFile_2) \
    X(Speed_Button, Button_OSC_StartStop) \
    X(Speed_Button, Button_OSC_Record) \
    X(QPushButton, Button_OSC_FromFile) \
    X(QPushButton, Button_OSC_Clear) \
    X(QPushButton, Button_OSC_Test_Drive) \
    X(QLabel, Label_OSC_Record) \
    X(QCheckBox, CheckBox_OSC_File_Both) \
    X(QLabel, Label_OSC_File_Both) \
    X(QCheckBox, CheckBox_OSC_View_Grid)

struct Osc_View {
    OSC_PAGE_CONTROLS(ZG_VIEW_MEMBER)
};

class QWidget;

// Creates the page's controls as children of sheet, names them, fills view and
// sets what they are (ranges, toggles, read-only edits), placing nothing.
void Osc_Page_Create(QWidget* sheet, Osc_View& view);
// Places the created controls on sheet at the design geometry of the page
// (772 x 426), the plot at its design size: a window of the same client area
// places them as they are.
void Osc_Page_Place(QWidget* sheet, Osc_View& view);
// Both, as the workshop's page is built.
void Osc_Page_Build(QWidget* sheet, Osc_View& view);
// Kind and name of every control of the page.
const std::vector<Control_Name>& Osc_Page_Names();

// The page as the running program shows it; null until a window places it.
extern Osc_View* View_OSC;
