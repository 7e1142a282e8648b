/*
 * Builds the Settings page in two passes over one Stg_View. The first creates the controls on the
 * sheet from the STG_PAGE_CONTROLS list and gives them their ranges, lists and read-only state;
 * the second moves them into their group boxes at fixed positions. The second pass needs the
 * pointers the first one stored, so the order is fixed, while a window with its own layout can run
 * the first alone. The same list also yields the table of control names.
 */
#include "frame/views/pages/stg_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "frame/settings.h"
#include "frame/views/pages/page_layout.h"
#include "platform/state_reset.h"
#include "platform/views/vcl_controls.h"

// Points to a view kept elsewhere; the functions below fill the view they are given and do not set
// this pointer.
Stg_View* View_STG = nullptr;

namespace {

constexpr int Left_Width = 250;
// The left column spans 4 to 254 and the right one 260 to 768, which leaves a margin of 4 on the
// sheet's 772.
constexpr int Right_X = 260;
constexpr int Right_Width = 508;

// A check box without caption and the label beside it that carries its text.
#define STG_CHECK(parent, Name, x, y, label_width)                          \
    Page_Place(v.CheckBox_##Name, parent, (x), (y), 16, 18);               \
    Page_Place(v.Label_##Name, parent, (x) + 20, (y) + 1, (label_width), 16)

// What the controls are, apart from where they stand.
void Set_Up_Stg_Controls(Stg_View& v)
{
    v.ComboBox_Language->setEditable(true);  // a typed name that is no language keeps the current one
    v.Edit_Port_Name->setReadOnly(true);
    Page_Up_Down_Read_Only(v.UpDown_Reply_Delay, 1, 999, 5, v.Edit_Reply_Delay);
    Page_Up_Down_Read_Only(v.UpDown_INI_Delay_Compensation, 1, 999, 5, v.Edit_INI_Delay_Compensation);
    v.ComboBox_Priority->setEditable(true);  // a typed name is checked against the list
    v.ComboBox_Priority->addItems(Priority_List);
    // Read-only and disabled, these edits take neither typing nor the focus; setText from code
    // still works.
    for (QLineEdit* edit : {v.Edit_Pos_Top, v.Edit_Pos_Left}) {
        edit->setReadOnly(true);
        edit->setEnabled(false);
    }
    v.Edit_CFG_File_Path->setReadOnly(true);
    v.Edit_CFG_File_Name->setReadOnly(true);
}

// Positions inside a group count from the group's corner, those on the sheet from the sheet's. The
// groups are stacked with gaps of 4: the first ends at 4 + 76 = 80, the next starts at 84.
void Place_Left_Column(QWidget* sheet, Stg_View& v)
{
    QWidget* language = Page_Place(v.GroupBox_Language, sheet, 4, 4, Left_Width, 76);
    Page_Place(v.ComboBox_Language, language, 8, 20, 150, 24);
    Page_Place(v.Button_Setup_Font, language, 164, 20, 80, 24);
    STG_CHECK(language, English_Menu, 8, 50, 214);

    QWidget* ports = Page_Place(v.GroupBox_Setup_Ports, sheet, 4, 84, Left_Width, 76);
    // The name takes the group's width: a device path is longer than "COM1".
    Page_Place(v.Label_Port_Name, ports, 8, 23, 50, 16);
    Page_Place(v.Edit_Port_Name, ports, 60, 20, 184, 22);
    // The label starts 20 right of its box and ends at 28 + 134 = 162, just before the button at
    // 164; a wider one would run under it.
    STG_CHECK(ports, Search_Port, 8, 50, 134);
    Page_Place(v.Button_Setup_Port, ports, 164, 46, 80, 24);

    QWidget* delay = Page_Place(v.GroupBox_Reply_Delay, sheet, 4, 164, Left_Width, 52);
    Page_Place(v.Edit_Reply_Delay, delay, 8, 20, 60, 22);
    // Starts where its edit ends, 8 + 60 = 68, so the two read as one control.
    Page_Place(v.UpDown_Reply_Delay, delay, 68, 20, 16, 22);
    Page_Place(v.Edit_INI_Delay_Compensation, delay, 100, 20, 60, 22);
    Page_Place(v.UpDown_INI_Delay_Compensation, delay, 160, 20, 16, 22);

    QWidget* priority = Page_Place(v.GroupBox_Priority, sheet, 4, 220, Left_Width, 52);
    Page_Place(v.ComboBox_Priority, priority, 8, 20, 150, 24);
    Page_Place(v.Button_INI_Priority, priority, 164, 20, 80, 24);

    QWidget* position = Page_Place(v.GroupBox_Position, sheet, 4, 276, Left_Width, 80);
    STG_CHECK(position, Auto_Position, 8, 22, 110);
    Page_Place(v.Button_Save_Position, position, 140, 18, 104, 24);
    Page_Place(v.Label_Pos_Top, position, 8, 51, 40, 16);
    Page_Place(v.Edit_Pos_Top, position, 50, 48, 60, 22);
    Page_Place(v.Label_Pos_Left, position, 120, 51, 40, 16);
    Page_Place(v.Edit_Pos_Left, position, 162, 48, 60, 22);

    // Three buttons of 80 with gaps of 5 end at 174 + 80 = 254, the column's right edge.
    Page_Place(v.Button_INI_Default, sheet, 4, 392, 80, 28);
    Page_Place(v.Button_INI_Load, sheet, 89, 392, 80, 28);
    Page_Place(v.Button_INI_Save, sheet, 174, 392, 80, 28);
}

void Place_Right_Column(QWidget* sheet, Stg_View& v)
{
    QWidget* files = Page_Place(v.GroupBox_Config_Files, sheet, Right_X, 4, Right_Width, 150);
    Page_Place(v.Label_File_Path, files, 8, 23, 60, 16);
    Page_Place(v.Edit_CFG_File_Path, files, 70, 20, 430, 22);
    Page_Place(v.Label_File_Name, files, 8, 49, 60, 16);
    Page_Place(v.Edit_CFG_File_Name, files, 70, 46, 250, 22);
    Page_Place(v.Button_File_Name, files, 326, 45, 110, 24);
    Page_Place(v.Button_File_Name_Default, files, 440, 45, 60, 24);
    STG_CHECK(files, Show_Dialogs, 8, 76, 224);
    STG_CHECK(files, Save_Dir, 258, 76, 224);
    STG_CHECK(files, SaveLoadData, 8, 100, 474);
    STG_CHECK(files, Transmit_Now, 8, 124, 474);

    // The stand-alone switches, two columns.
    constexpr int Column_2 = Right_X + 256;
    // Wide enough for the text, yet short of the next column: the first column's labels run from
    // 288 to 514, the second's boxes start at 516, and its labels end at 762, inside 768.
    constexpr int Label_Width = 226;
    STG_CHECK(sheet, Select_Page, Right_X + 8, 166, Label_Width);
    STG_CHECK(sheet, Save_by_Closed, Column_2, 166, Label_Width);
    STG_CHECK(sheet, Full_Screen, Right_X + 8, 190, Label_Width);
    STG_CHECK(sheet, Form_Style, Column_2, 190, Label_Width);
    STG_CHECK(sheet, Show_Hint, Right_X + 8, 214, Label_Width);
    STG_CHECK(sheet, Sim, Column_2, 214, Label_Width);
    STG_CHECK(sheet, New_Car, Right_X + 8, 238, Label_Width);
    STG_CHECK(sheet, UpDate, Column_2, 238, Label_Width);
    STG_CHECK(sheet, checkPassword, Right_X + 8, 262, Label_Width);
}

#undef STG_CHECK

}  // namespace

// The list macro uses the names sheet and view, so the parameters must keep them. The sheet owns
// the controls as their Qt parent, and the view's pointers are valid no longer than they live.
// Call it once per view: a second call would add another set and overwrite the pointers to the
// first.
void Stg_Page_Create(QWidget* sheet, Stg_View& view)
{
    STG_PAGE_CONTROLS(ZG_CREATE_CONTROL)
    Set_Up_Stg_Controls(view);
}

// Needs a view filled by Stg_Page_Create. The keyboard order still comes from the list there, not
// from the order of placing.
void Stg_Page_Place(QWidget* sheet, Stg_View& view)
{
    Place_Left_Column(sheet, view);
    Place_Right_Column(sheet, view);
}

void Stg_Page_Build(QWidget* sheet, Stg_View& view)
{
    Stg_Page_Create(sheet, view);
    Stg_Page_Place(sheet, view);
}

// Built at the first call and kept for the program's life, so the reference stays valid; the
// entries follow the creation order.
const std::vector<Control_Name>& Stg_Page_Names()
{
    static const std::vector<Control_Name> names{STG_PAGE_CONTROLS(ZG_VIEW_NAME)};
    return names;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("frame/views/pages/stg_page bindings", Binding,
    View_STG);
