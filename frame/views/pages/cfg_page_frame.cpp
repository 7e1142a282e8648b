// The Configuration page's frame: the section list on the left, the options
// and help panels in the middle, the button column on the right with the grid
// controls and the service display below it, and the RPM-dependence grid panel.
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "frame/views/image_control.h"
#include "frame/views/pages/page_layout.h"
#include "frame/views/pages/cfg_page_sections.h"
#include "frame/views/pages/page_pictures.h"
#include "platform/views/vcl_controls.h"

namespace {

constexpr int Sheet_Height = 426;
constexpr int Column_Left = 675;  // the button column, right of Panel_CFG_Options
constexpr int Column_Width = 97;
constexpr int Column_Button_Height = 21;

// The list in the order that shows most sections (section 13 takes the place
// of 14 in the shorter order). The help logic re-places the list for the
// order the firmware needs; the list is made to fit the sheet's height.
constexpr int List_Order[] = {4, 1, 2, 3, 7, 5, 6, 8, 9, 10, 11, 14, 15, 12, 16, 18, 17};
constexpr int List_Top = 5;
constexpr int List_Pitch = 24;
constexpr int List_Item_Height = 23;

int List_Slot(int topic)
{
    if (topic == 13)
        topic = 14;
    for (int k = 0; k < int(std::size(List_Order)); ++k)
        if (List_Order[k] == topic)
            return k;
    return 0;
}

void Build_Section_List(QWidget* sheet, Cfg_View& v)
{
    Page_Place(v.Panel_CFG_Options_List, sheet, 0, 0, Cfg_Options_List_Width, Sheet_Height);
    QWidget* list = v.Panel_CFG_Options_List;
    for (int topic = 1; topic <= 18; ++topic) {
        const int top = List_Top + List_Slot(topic) * List_Pitch;
        // The label lies over its pictures, right of the section's symbol.
        for (const bool on : {false, true}) {
            Image_Control* picture = Cfg_Topic_Picture(v, topic, on);
            Page_Place(picture, list, Cfg_Section_Picture_Left, top, Cfg_Section_Picture_Width, List_Item_Height);
        }
        Page_Place(Cfg_Topic_Label(v, topic), list, Cfg_Section_Label_Left, top, Cfg_Section_Label_Width,
                   List_Item_Height);
    }
}

void Build_Options_And_Help(QWidget* sheet, Cfg_View& v)
{
    Page_Place(v.Panel_CFG_Options, sheet, Cfg_Options_Left, Cfg_Options_Top, Cfg_Options_Width,
               Cfg_Options_Height);
    const int help_top = Cfg_Options_Top + Cfg_Options_Height + 5;
    const int help_height = Sheet_Height - Cfg_Options_Height - 2 * Cfg_Options_Top - 5;
    Page_Place(v.Panel_CFG_Options_Help, sheet, Cfg_Options_Left, help_top, Cfg_Options_Width, help_height);
    Page_Place(v.Label_CFG_Help, v.Panel_CFG_Options_Help, 4, 4, Cfg_Options_Width - 8, help_height - 8);
}

void Build_Button_Column(QWidget* sheet, Cfg_View& v)
{
    auto button = [&](QWidget* w, int top) {
        Page_Place(w, sheet, Column_Left, top, Column_Width, Column_Button_Height);
    };
    button(v.Button_CFG_Receiv, 2);
    button(v.Button_CFG_Transmitt, 25);
    button(v.Button_CFG_Load, 48);
    button(v.Button_CFG_Save, 71);
    button(v.Button_CFG_Default, 94);
    button(v.Button_CFG_User_Password, 117);
    // Shown with the influence sections.
    button(v.Button_CFG_Infl_Default, 144);
    button(v.Button_CFG_Infl_Clear, 167);
    // Shown with the car sections.
    button(v.Button_CFG_User_New, 194);
    button(v.Button_CFG_User_View, 217);
    button(v.Button_CFG_User_Find, 240);
    Page_Place(v.Edit_CFG_User_Find, sheet, Column_Left, 263, Column_Width, Page_Row_Height);
    button(v.Button_CFG_User_Find_Again, 287);
    // Shown with the grid, which lies over the section list: the way back to it.
    button(v.Button_CFG_Depend_Back, 194);

    // The grid's value edit and size controls, shown with the grid.
    Cfg_Place_Grid_Controls(sheet, v, Column_Left, 312, Column_Width);

    // Service display: state of the connect and sending timers, each with a lamp.
    constexpr int lamp = 8;
    constexpr int state = 30;
    constexpr int caption = Column_Width - state - lamp - 4;
    auto service_row = [&](int top, QLabel* label, QLineEdit* edit, QLineEdit* indicator) {
        Page_Place(label, sheet, Column_Left, top, caption, 16);
        Page_Place(edit, sheet, Column_Left + caption + 2, top, state, 16);
        Page_Place(indicator, sheet, Column_Left + Column_Width - lamp, top, lamp, 16);
    };
    service_row(390, v.Label_CFG_Ct, v.Edit_CFG_Ct, v.Edit_CFG_Ct_Indic);
    service_row(408, v.Label_CFG_St, v.Edit_CFG_St, v.Edit_CFG_St_Indic);
}

// The grid panel lies over the list and the options, as its layout puts it:
// across their width less the first tenth, at the list's height. The grid's
// own layout places the grid, its header buttons and corner panel again.
void Build_Grid_Panel(QWidget* sheet, Cfg_View& v)
{
    const int span = Cfg_Options_Left + Cfg_Options_Width;
    const int width = span * 90 / 100;
    Page_Place(v.Panel_CFG_Depend, sheet, span * 10 / 100, Cfg_Options_Top, width, Sheet_Height);
    Page_Place(v.Grid_RPM, v.Panel_CFG_Depend, 72, 33, 520, 384);
}

}  // namespace

void Cfg_Setup_Frame(Cfg_View& v)
{
    for (int topic = 1; topic <= 18; ++topic)
        for (const bool on : {false, true})
            Cfg_Topic_Picture(v, topic, on)->Set_Painter(
                [topic, on](QImage& image) { Paint_Section_Picture(image, topic, on); });
    v.Panel_CFG_Options_List->Set_Bevel(Panel_Control::Bevel::None);
    v.Panel_CFG_Options_Help->Set_Bevel(Panel_Control::Bevel::Lowered);
    v.Label_CFG_Help->setWordWrap(true);
    v.Label_CFG_Help->setAlignment(Qt::AlignCenter);

    Page_Up_Down(v.UpDown_CFG_Grid_RPM_Cols, 2, 13, 1, v.Edit_CFG_Grid_RPM_Cols);
    Page_Up_Down(v.UpDown_CFG_Grid_RPM_Rows, 2, 24, 2, v.Edit_CFG_Grid_RPM_Rows);
    v.UpDown_CFG_Grid_RPM_Cols->Set_Position(13);
    v.UpDown_CFG_Grid_RPM_Rows->Set_Position(24);
    // A toggle: its own group, and it may be released again.
    v.Button_CFG_User_Find->Set_Group_Index(23);
    v.Button_CFG_User_Find->Set_Allow_All_Up(true);

    v.Grid_RPM->horizontalHeader()->hide();
    v.Grid_RPM->verticalHeader()->hide();
}

void Cfg_Place_Grid_Controls(QWidget* sheet, Cfg_View& v, int left, int top, int width)
{
    Page_Place(v.Label_CFG_Depend, sheet, left, top, width, 16);
    Page_Place(v.Edit_CFG_Depend, sheet, left, top + 17, width, Page_Row_Height);
    const int half = width / 2;
    Page_Place(v.Label_CFG_Grid_RPM_Cols, sheet, left, top + 40, half - 1, 14);
    Page_Place(v.Label_CFG_Grid_RPM_Rows, sheet, left + half + 1, top + 40, half - 1, 14);
    Page_Value_Row(sheet, left - 4, top + 55, 0, nullptr, v.Edit_CFG_Grid_RPM_Cols, v.UpDown_CFG_Grid_RPM_Cols,
                   half - 1 - Page_Up_Down_Width);
    Page_Value_Row(sheet, left + half - 3, top + 55, 0, nullptr, v.Edit_CFG_Grid_RPM_Rows, v.UpDown_CFG_Grid_RPM_Rows,
                   half - 1 - Page_Up_Down_Width);
}

void Cfg_Place_Section(QGroupBox* group, QWidget* sheet, int width, int height)
{
    Page_Place(group, sheet, Cfg_Options_Left + (Cfg_Options_Width - width) / 2,
               Cfg_Options_Top + (Cfg_Options_Height - height) / 2, width, height);
}

void Cfg_Place_Frame(QWidget* sheet, Cfg_View& v)
{
    Build_Section_List(sheet, v);
    Build_Options_And_Help(sheet, v);
    Build_Button_Column(sheet, v);
}

void Cfg_Place_Grid(QWidget* sheet, Cfg_View& v)
{
    Build_Grid_Panel(sheet, v);
}
