// Sections 16 to 18 of the Configuration page: the car, the comments and the
// owner, as stored in the car's file.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "frame/views/pages/page_layout.h"
#include "frame/views/pages/cfg_page_sections.h"
#include "platform/views/vcl_controls.h"

namespace {

// Lays out three group boxes on a sheet by fixed pixel geometry; no field is filled or read here.
// Cfg_Place_Car runs one helper per group, and each helper first sizes its group through
// Cfg_Place_Section, then positions the fields inside it. That call centres a group in the options
// area, so the three groups lie over one another instead of side by side.
constexpr int Left = 10;
constexpr int Label_Width = 120;

int Row(int n)
{
    return Page_First_Row + n * Page_Row_Pitch;
}

void Place_Car(QWidget* sheet, Cfg_View& v)
{
    constexpr int edit_width = 200;
    QGroupBox* g = v.GroupBox_IN_Car;
    // Rows 0 to 6 are in use, so Row(7) is the first free line and the group ends 4 below it.
    // Another row needs this number raised too.
    Cfg_Place_Section(g, sheet, Cfg_Group_Width, Row(7) + 4);
    Page_Value_Row(g, Left, Row(0), Label_Width, v.Label_Car_Num, v.Edit_Car_Num, nullptr, edit_width);
    Page_Value_Row(g, Left, Row(1), Label_Width, v.Label_Car_Model, v.Edit_Car_Model, nullptr, edit_width);
    Page_Value_Row(g, Left, Row(2), Label_Width, v.Label_Car_Engine, v.Edit_Car_Engine, nullptr, edit_width);
    Page_Value_Row(g, Left, Row(3), Label_Width, v.Label_Car_Jet, v.Edit_Car_Jet, nullptr, edit_width);
    Page_Value_Row(g, Left, Row(4), Label_Width, v.Label_Date_Mounting, v.Edit_Date_Mounting_set, nullptr,
                   edit_width);
    Page_Place(v.Label_Date_Save, g, Left, Row(5), Label_Width, Page_Row_Height);
    // The value is a label, not an edit, so it is placed by hand: x is 10 + 120 + 4 = 134.
    Page_Place(v.Label_Date_Save_set, g, Left + Label_Width + 4, Row(5), edit_width, Page_Row_Height);
    Page_Place(v.Label_Car_File, g, Left, Row(6), Cfg_Group_Width - 2 * Left, Page_Row_Height);
}

void Place_Comments(QWidget* sheet, Cfg_View& v)
{
    QGroupBox* g = v.GroupBox_IN_Comments;
    Cfg_Place_Section(g, sheet, Cfg_Group_Width, 264);
    // The memo ends at 24 + 200 = 224, 8 above the button; the fixed height of 264 has to follow
    // any change here.
    Page_Place(v.Memo_Car_Comments, g, Left, 24, Cfg_Group_Width - 2 * Left, 200);
    Page_Place(v.Button_CFG_Clear_Comments, g, Left, 232, 100, Page_Button_Height);
}

void Place_User(QWidget* sheet, Cfg_View& v)
{
    constexpr int edit_width = 280;
    QGroupBox* g = v.GroupBox_IN_User;
    Cfg_Place_Section(g, sheet, Cfg_Group_Width, Row(4) + 4);
    Page_Value_Row(g, Left, Row(0), Label_Width, v.Label_User_Name, v.Edit_User_Name, nullptr, edit_width);
    Page_Value_Row(g, Left, Row(1), Label_Width, v.Label_User_Phone, v.Edit_User_Phone, nullptr, edit_width);
    Page_Value_Row(g, Left, Row(2), Label_Width, v.Label_User_Address, v.Edit_User_Address, nullptr, edit_width);
    // A search by owner that found nothing says so here too.
    Page_Place(v.Label_User_Not_Found, g, Left, Row(3), Cfg_Group_Width - 2 * Left, Page_Row_Height);
}

}  // namespace

void Cfg_Place_Car(QWidget* sheet, Cfg_View& v)
{
    Place_Car(sheet, v);
    Place_Comments(sheet, v);
    Place_User(sheet, v);
}
