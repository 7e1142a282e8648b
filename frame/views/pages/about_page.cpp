/*
 * Builds the page of hot keys, program details and contact lines on a sheet the caller supplies,
 * using fixed pixel positions. About_Page_Build first runs the shared control list over the view,
 * then three builders place the controls: key lists on the left, value and contact boxes on the
 * right, buttons under the key lists. The same control list also yields the names returned by
 * About_Page_Names, so both follow one table. The captions' texts are not set here.
 */
#include "frame/views/pages/about_page.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "frame/views/pages/page_layout.h"
#include "platform/views/vcl_controls.h"
#include "platform/state_reset.h"

// Null at program start and again after a state reset. The builders work on the view passed to
// them and never read this pointer.
About_View* View_ABOUT = nullptr;

namespace {

constexpr int Line_Height = 16;
// Top of the first row inside a group box, leaving room for the box's title.
constexpr int First_Line = 20;
constexpr int Key_Lists_Width = 440;

// The hot-key list in two columns, the calibration-point keys under it.
void Build_Key_Lists(QWidget* sheet, About_View& v)
{
    // The "T" and "R" lines name the ECU's program too: the columns are wide
    // enough for a name of its full 16 characters.
    QWidget* hot_keys = Page_Place(v.GroupBox_About_HotKey, sheet, 4, 4, Key_Lists_Width, 240);
    // (440 - 22) / 2 gives 209: margins of 8 on both sides and a gap of 6 between the columns.
    constexpr int Column_Width = (Key_Lists_Width - 22) / 2;
    int line = 0;
    // Lines fill the left column first, 13 lines a column.
#define ABOUT_KEY(Name)                                                                                  \
    Page_Place(v.Name, hot_keys, 8 + (line / 13) * (Column_Width + 6), First_Line + (line % 13) * Line_Height, \
             Column_Width, Line_Height);                                                                 \
    ++line
    ABOUT_KEY(Label_About_F1);
    ABOUT_KEY(Label_About_F2);
    ABOUT_KEY(Label_About_F3);
    ABOUT_KEY(Label_About_F4);
    ABOUT_KEY(Label_About_F5);
    ABOUT_KEY(Label_About_F6);
    ABOUT_KEY(Label_About_F7);
    ABOUT_KEY(Label_About_F8);
    ABOUT_KEY(Label_About_F10);
    ABOUT_KEY(Label_About_Letter_H);
    ABOUT_KEY(Label_About_Letter_I);
    ABOUT_KEY(Label_About_Letter_F);
    ABOUT_KEY(Label_About_Letter_M);
    // The fourteenth key starts the right column: with line at 13, x is 8 + 1 * 215 = 223 and y is
    // back at 20. Inserting a key above moves this break, and the two columns hold 26 keys at
    // most.
    ABOUT_KEY(Label_About_Letter_T);
    ABOUT_KEY(Label_About_Letter_R);
    ABOUT_KEY(Label_About_Letter_S);
    ABOUT_KEY(Label_About_Letter_L);
    ABOUT_KEY(Label_About_Letter_D);
    ABOUT_KEY(Label_About_Letter_Z);
    ABOUT_KEY(Label_About_Letter_X);
    ABOUT_KEY(Label_About_Letter_C);
    ABOUT_KEY(Label_About_Letter_V);
    ABOUT_KEY(Label_About_Letter_B);
    ABOUT_KEY(Label_About_Letter_N);
    ABOUT_KEY(Label_About_Letter_A);
#undef ABOUT_KEY

    QWidget* points = Page_Place(v.GroupBox_About_Select_CLB_Point, sheet, 4, 248, Key_Lists_Width, 136);
    // The counter is shared with the list above, which leaves it at 25; without the reset the
    // first row here would land at y 420, far below this box's 136 pixels.
    line = 0;
#define ABOUT_POINT_KEY(Name) \
    Page_Place(v.Name, points, 8, First_Line + line * Line_Height, Key_Lists_Width - 16, Line_Height); \
    ++line
    ABOUT_POINT_KEY(Label_About_Letter_012345);
    ABOUT_POINT_KEY(Label_About_Letter_P_1234);
    ABOUT_POINT_KEY(Label_About_Letter_O_1234);
    ABOUT_POINT_KEY(Label_About_Letter_Esc);
    ABOUT_POINT_KEY(Label_About_Arrow_Key);
    ABOUT_POINT_KEY(Label_About_Mouse_Left);
    ABOUT_POINT_KEY(Label_About_Mouse_Right);
#undef ABOUT_POINT_KEY
}

void Build_Right_Column(QWidget* sheet, About_View& v)
{
    // X is 450, so the boxes start 10 pixels right of the key lists; Width leaves a margin of 4 at
    // the sheet's right edge.
    constexpr int X = Key_Lists_Width + 10, Width = Page_Sheet_Width - 4 - X;
    // A caption and its read-only value; a click only moves the focus back to the page.
#define ABOUT_VALUE(group, Label, Edit, y)                 \
    Page_Place(v.Label, group, 8, (y) + 3, 110, 16);       \
    Page_Place(v.Edit, group, 120, (y), Width - 128, 22);  \
    v.Edit->setReadOnly(true)
    QWidget* program = Page_Place(v.GroupBox_About_Program, sheet, X, 4, Width, 80);
    ABOUT_VALUE(program, Label_About_Ver, Edit_About_Ver, 20);
    ABOUT_VALUE(program, Label_About_Date, Edit_About_Date, 48);
    QWidget* work = Page_Place(v.GroupBox_About_Work, sheet, X, 88, Width, 80);
    ABOUT_VALUE(work, Label_About_Work_Gas, Edit_About_Work_Gas, 20);
    ABOUT_VALUE(work, Label_About_Work_Petrol, Edit_About_Work_Petrol, 48);
#undef ABOUT_VALUE

    QWidget* technic = Page_Place(v.GroupBox_About_Technic, sheet, X, 172, Width, 116);
    // Tall enough for several wrapped lines; it ends at 84, just above the next label at 88.
    Page_Place(v.Label_About_Technic, technic, 8, 20, Width - 16, 64);
    Page_Place(v.Label_About_Technic_Email, technic, 8, 88, Width - 16, 18);
    v.Label_About_Technic->setWordWrap(true);

    QWidget* firm = Page_Place(v.GroupBox_About_ZelmarAddress, sheet, X, 292, Width, 108);
    Page_Place(v.Label_About_Address, firm, 8, 20, Width - 16, 18);
    Page_Place(v.Label_About_Phone, firm, 8, 42, Width - 16, 18);
    Page_Place(v.Label_About_eMail, firm, 8, 64, Width - 16, 18);
    Page_Place(v.Label_About_Site, firm, 8, 86, Width - 16, 18);
}

void Build_Buttons(QWidget* sheet, About_View& v)
{
    // The key boxes end at 248 + 136 = 384, so the button row at 392 clears them. Buttons are 96
    // wide at a step of 100, and the last ends at 400, short of the right column.
    Page_Place(v.Button_About_Diagram, sheet, 4, 392, 96, 28);
    Page_Place(v.Button_About_Help, sheet, 104, 392, 96, 28);
    Page_Place(v.Button_HEX_Loader, sheet, 204, 392, 96, 28);
    // Its second press would start the exchange before loading again.
    Ignore_Double_Click(v.Button_HEX_Loader);
    Page_Place(v.Button_About_History, sheet, 304, 392, 96, 28);
}

}  // namespace

void About_Page_Build(QWidget* sheet, About_View& view)
{
    // Must come before the builders, which dereference the view's control pointers.
    ABOUT_PAGE_CONTROLS(ZG_CREATE_CONTROL)
    Build_Key_Lists(sheet, view);
    Build_Right_Column(sheet, view);
    Build_Buttons(sheet, view);
}

const std::vector<Control_Name>& About_Page_Names()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<Control_Name> names{ABOUT_PAGE_CONTROLS(ZG_VIEW_NAME)};
    return names;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("frame/views/pages/about_page bindings", Binding,
    View_ABOUT);
