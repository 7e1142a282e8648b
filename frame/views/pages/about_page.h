#pragma once
// Controls of the About page (F8), built once in core code and placed by each
// program's window on its own sheet. A control one program lacks stays null.

#include <vector>

#include "frame/views/pages/control_names.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// X(Kind, Name) for every control of the page, in creation order.
#define ABOUT_PAGE_CONTROLS(X) \
    X(QGroupBox, GroupBox_About_HotKey) \
    X(QLabel, Label_About_F1) \
    X(QLabel, Label_About_F2) \
    X(QLabel, Label_About_F3) \
    X(QLabel, Label_About_F4) \
    X(QLabel, Label_About_F5) \
    X(QLabel, Label_About_F6) \
    X(QLabel, Label_About_F7) \
    X(QLabel, Label_About_F8) \
    X(QLabel, Label_About_F10) \
    X(QLabel, Label_About_Letter_H) \
    X(QLabel, Label_About_Letter_I) \
    X(QLabel, Label_About_Letter_F) \
    X(QLabel, Label_About_Letter_M) \
    X(QLabel, Label_About_Letter_T) \
    X(QLabel, Label_About_Letter_R) \
    X(QLabel, Label_About_Letter_S) \
    X(QLabel, Label_About_Letter_L) \
    X(QLabel, Label_About_Letter_D) \
    X(QLabel, Label_About_Letter_Z) \
    X(QLabel, Label_About_Letter_X) \
    X(QLabel, Label_About_Letter_C) \
    X(QLabel, Label_About_Letter_V) \
    X(QLabel, Label_About_Letter_B) \
    X(QLabel, Label_About_Letter_N) \
    X(QLabel, Label_About_Letter_A) \
    X(QGroupBox, GroupBox_About_Select_CLB_Point) \
    X(QLabel, Label_About_Letter_012345) \
    X(QLabel, Label_About_Letter_P_1234) \
    X(QLabel, Label_About_Letter_O_1234) \
    X(QLabel, Label_About_Letter_Esc) \
    X(QLabel, Label_About_Arrow_Key) \
    X(QLabel, Label_About_Mouse_Left) \
    X(QLabel, Label_About_Mouse_Right) \
    X(QGroupBox, GroupBox_About_Program) \
    X(QLabel, Label_About_Ver) \
    X(QLineEdit, Edit_About_Ver) \
    X(QLabel, Label_About_Date) \
    X(QLineEdit, Edit_About_Date) \
    X(QGroupBox, GroupBox_About_Work) \
    X(QLabel, Label_About_Work_Gas) \
    X(QLineEdit, Edit_About_Work_Gas) \
    X(QLabel, Label_About_Work_Petrol) \
    X(QLineEdit, Edit_About_Work_Petrol) \
    X(QGroupBox, GroupBox_About_Technic) \
    X(QLabel, Label_About_Technic) \
    X(QLabel, Label_About_Technic_Email) \
    X(QGroupBox, GroupBox_About_ZelmarAddress) \
    X(QLabel, Label_About_Address) \
    X(QLabel, Label_About_Phone) \
    X(QLabel, Label_About_eMail) \
    X(QLabel, Label_About_Site) \
    X(QPushButton, Button_About_Diagram) \
    X(QPushButton, Button_About_Help) \
    X(QPushButton, Button_HEX_Loader) \
    X(QPushButton, Button_About_History)

struct About_View {
    ABOUT_PAGE_CONTROLS(ZG_VIEW_MEMBER)
};

class QWidget;

// Creates the page's controls as children of sheet, names them and fills view.
void About_Page_Build(QWidget* sheet, About_View& view);
// Kind and name of every control of the page.
const std::vector<Control_Name>& About_Page_Names();

// The page as the running program shows it; null until a window places it.
extern About_View* View_ABOUT;
