#pragma once
// Controls of the Settings page (F7), built once in core code and placed by each
// program's window on its own sheet. A control one program lacks stays null.

#include <vector>

#include "frame/views/pages/control_names.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Up_Down;

// X(Kind, Name) for every control of the page, in creation order.
#define STG_PAGE_CONTROLS(X) \
    X(QGroupBox, GroupBox_Language) \
    X(QComboBox, ComboBox_Language) \
    X(QPushButton, Button_Setup_Font) \
    X(QCheckBox, CheckBox_English_Menu) \
    X(QLabel, Label_English_Menu) \
    X(QGroupBox, GroupBox_Setup_Ports) \
    X(QLabel, Label_Port_Name) \
    X(QLineEdit, Edit_Port_Name) \
    X(QPushButton, Button_Setup_Port) \
    X(QCheckBox, CheckBox_Search_Port) \
    X(QLabel, Label_Search_Port) \
    X(QGroupBox, GroupBox_Reply_Delay) \
    X(QLineEdit, Edit_Reply_Delay) \
    X(Up_Down, UpDown_Reply_Delay) \
    X(QLineEdit, Edit_INI_Delay_Compensation) \
    X(Up_Down, UpDown_INI_Delay_Compensation) \
    X(QGroupBox, GroupBox_Priority) \
    X(QComboBox, ComboBox_Priority) \
    X(QPushButton, Button_INI_Priority) \
    X(QGroupBox, GroupBox_Position) \
    X(QCheckBox, CheckBox_Auto_Position) \
    X(QLabel, Label_Auto_Position) \
    X(QPushButton, Button_Save_Position) \
    X(QLabel, Label_Pos_Top) \
    X(QLineEdit, Edit_Pos_Top) \
    X(QLabel, Label_Pos_Left) \
    X(QLineEdit, Edit_Pos_Left) \
    X(QPushButton, Button_INI_Default) \
    X(QPushButton, Button_INI_Load) \
    X(QPushButton, Button_INI_Save) \
    X(QGroupBox, GroupBox_Config_Files) \
    X(QLabel, Label_File_Path) \
    X(QLineEdit, Edit_CFG_File_Path) \
    X(QLabel, Label_File_Name) \
    X(QLineEdit, Edit_CFG_File_Name) \
    X(QPushButton, Button_File_Name) \
    X(QPushButton, Button_File_Name_Default) \
    X(QCheckBox, CheckBox_Show_Dialogs) \
    X(QLabel, Label_Show_Dialogs) \
    X(QCheckBox, CheckBox_Save_Dir) \
    X(QLabel, Label_Save_Dir) \
    X(QCheckBox, CheckBox_SaveLoadData) \
    X(QLabel, Label_SaveLoadData) \
    X(QCheckBox, CheckBox_Transmit_Now) \
    X(QLabel, Label_Transmit_Now) \
    X(QCheckBox, CheckBox_Select_Page) \
    X(QLabel, Label_Select_Page) \
    X(QCheckBox, CheckBox_Save_by_Closed) \
    X(QLabel, Label_Save_by_Closed) \
    X(QCheckBox, CheckBox_Full_Screen) \
    X(QLabel, Label_Full_Screen) \
    X(QCheckBox, CheckBox_Form_Style) \
    X(QLabel, Label_Form_Style) \
    X(QCheckBox, CheckBox_Show_Hint) \
    X(QLabel, Label_Show_Hint) \
    X(QCheckBox, CheckBox_Sim) \
    X(QLabel, Label_Sim) \
    X(QCheckBox, CheckBox_New_Car) \
    X(QLabel, Label_New_Car) \
    X(QCheckBox, CheckBox_UpDate) \
    X(QLabel, Label_UpDate) \
    X(QCheckBox, CheckBox_checkPassword) \
    X(QLabel, Label_checkPassword)

struct Stg_View {
    STG_PAGE_CONTROLS(ZG_VIEW_MEMBER)
};

class QWidget;

// Creates the page's controls as children of sheet, names them, fills view and
// sets what they are (ranges, lists, read-only edits), placing nothing.
void Stg_Page_Create(QWidget* sheet, Stg_View& view);
// Places the created controls at the workshop page's design geometry.
void Stg_Page_Place(QWidget* sheet, Stg_View& view);
// Both, as the workshop's page is built.
void Stg_Page_Build(QWidget* sheet, Stg_View& view);
// Kind and name of every control of the page.
const std::vector<Control_Name>& Stg_Page_Names();

// The page as the running program shows it; null until a window places it.
extern Stg_View* View_STG;
