#pragma once
// Controls of the Calibration page (F3), built once in core code and placed by each
// program's window on its own sheet. A control one program lacks stays null.

#include <vector>

#include "frame/views/pages/control_names.h"

class Image_Control;
class Panel_Control;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class Speed_Button;
class Up_Down;

// X(Kind, Name) for every control of the page, in creation order: the chart
// with its point edits, the workshop's live-values panel, then the map and
// trace panels and the buttons.
#define CLB_CHART_CONTROLS(X) \
    X(Image_Control, Image_CLB) \
    X(QCheckBox, CheckBox_CLB_Grid) \
    X(QLabel, Label_CLB_Grid) \
    X(QCheckBox, CheckBox_CLB_Idling) \
    X(QLabel, Label_CLB_Idling) \
    X(QLabel, Label_CLB_Gas_Point) \
    X(QLineEdit, Edit_y_pos) \
    X(QLineEdit, Edit_CLB_Gas) \
    X(QLabel, Label_CLB_Petrol_Point) \
    X(QLineEdit, Edit_x_pos) \
    X(QLineEdit, Edit_CLB_Petrol) \
    X(QLabel, Label_CLB_Point_Num) \
    X(QCheckBox, CheckBox_CLB_Map_Ctrl) \
    X(QCheckBox, CheckBox_CLB_Map_Ctrl2) \
    X(QPushButton, Button_CLB_Map_Ctrl)

// The live values beside the chart; only the workshop's page has them.
#define CLB_LIVE_CONTROLS(X) \
    X(Panel_Control, Panel_CLB) \
    X(QLabel, Label_CLB_RPM) \
    X(Image_Control, Image_CLB_RPM) \
    X(QLabel, Label_CLB_Petrol) \
    X(Image_Control, Image_CLB_Petrol) \
    X(QLabel, Label_CLB_Gas) \
    X(Image_Control, Image_CLB_Gas) \
    X(QLabel, Label_CLB_Pressure) \
    X(QLabel, Label_CLB_PressureDifferent) \
    X(Image_Control, Image_CLB_PressureDifferential) \
    X(QLabel, Label_CLB_PressureCollector) \
    X(Image_Control, Image_CLB_PressureCollector) \
    X(QLabel, Label_CLB_TempGas) \
    X(Image_Control, Image_CLB_TempGas) \
    X(QLabel, Label_CLB_Liambda) \
    X(Image_Control, Image_CLB_Liambda) \
    X(QLabel, Label_CLB_Lean) \
    X(QSlider, TrackBar_CLB_Liambda) \
    X(QLabel, Label_CLB_Rich)

// The map and trace tools and the buttons.
#define CLB_TOOL_CONTROLS(X) \
    X(Panel_Control, Panel_Map) \
    X(QLabel, Label_MAP_Clear) \
    X(QPushButton, Button_MAP_Clear_Gas) \
    X(QPushButton, Button_MAP_Clear_Petrol) \
    X(QLabel, Label_MAP_Top) \
    X(QRadioButton, RadioButton_MAP_TopLayer1) \
    X(QRadioButton, RadioButton_MAP_TopLayer0) \
    X(Panel_Control, Panel_Trace) \
    X(QLabel, Label_TRC_Inject) \
    X(QLineEdit, Edit_TRC_Inject) \
    X(Up_Down, UpDown_TRC_Inject) \
    X(QPushButton, Button_TRC_Clear) \
    X(QPushButton, Button_CLB_Receiv) \
    X(QPushButton, Button_CLB_Transmitt) \
    X(QPushButton, Button_CLB_Save) \
    X(QPushButton, Button_CLB_Load) \
    X(QPushButton, Button_CLB_Default) \
    X(Speed_Button, Button_CLB_Mapa) \
    X(Speed_Button, Button_CLB_Trace)

#define CLB_PAGE_CONTROLS(X) CLB_CHART_CONTROLS(X) CLB_LIVE_CONTROLS(X) CLB_TOOL_CONTROLS(X)

struct Clb_View {
    CLB_PAGE_CONTROLS(ZG_VIEW_MEMBER)
};

class QWidget;

// Creates the page's controls as children of parent, names them, fills view and
// gives them what does not depend on where they stand (read-only edits, ranges,
// toggle groups, the map and trace panels hidden). Without the live panel its
// controls stay null, so that the name Panel_CLB is free for the window's own use.
void Clb_Page_Create(QWidget* parent, Clb_View& view, bool with_live_panel);
// The workshop's layout of the page on its sheet.
void Clb_Page_Place(QWidget* sheet, Clb_View& view);
// Both, with the live panel: the workshop's page.
void Clb_Page_Build(QWidget* sheet, Clb_View& view);
// Kind and name of every control of the page.
const std::vector<Control_Name>& Clb_Page_Names();

// The page as the running program shows it; null until a window places it.
extern Clb_View* View_CLB;
