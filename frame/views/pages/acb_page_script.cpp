/*
 * Builds the script panel that lies over the two inner pages, out of three columns: step settings,
 * group editor and script choice, with a row of buttons below. Each helper places its group box on
 * the panel and then uses the box as parent, so inner coordinates count from the box's corner. The
 * panel is left hidden at the end, and hiding it hides everything on it.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "frame/views/image_control.h"
#include "frame/views/pages/acb_page_parts.h"
#include "frame/views/pages/page_layout.h"
#include "frame/views/pages/page_pictures.h"
#include "platform/views/vcl_controls.h"

namespace {

// Step times (pause, stabilisation, compare range) and the six step buttons.
void Build_Step_Settings(QWidget* panel, Acb_View& v)
{
    // The three columns are 250, 250 and 248 pixels wide with gaps of 4, starting at 4, 258 and
    // 512.
    QWidget* box = Page_Place(v.GroupBox_ACB_Settings, panel, 4, 4, 250, 196);
    // One step time: caption, value edit with its up-down, unit.
#define ACB_STEP_TIME(Label, Edit, UpDown, Dim, y)          \
    Page_Place(v.Label, box, 8, (y) + 3, 110, 16);          \
    Page_Place(v.Edit, box, 120, (y), 50, 22);              \
    Page_Place(v.UpDown, box, 170, (y), 16, 22);            \
    Page_Place(v.Dim, box, 190, (y) + 3, 52, 16)
    // Rows start at 20, 46 and 72. An edit is 22 high, which leaves 4 pixels between rows, and the
    // 16-high texts sit 3 lower to line up with its middle.
    ACB_STEP_TIME(Label_ACB_Pause, Edit_ACB_Pause, UpDown_ACB_Pause, Label_ACB_Pause_Dim, 20);
    ACB_STEP_TIME(Label_ACB_StabilizationTime, Edit_ACB_Stabil_Time, UpDown_ACB_Stabil_Time,
                  Label_ACB_Stabil_Time_Dim, 46);
    ACB_STEP_TIME(Label_ACB_CompareRange, Edit_ACB_Compar_Range, UpDown_ACB_Compar_Range,
                  Label_ACB_Compar_Range_Dim, 72);
#undef ACB_STEP_TIME
    Page_Up_Down_Read_Only(v.UpDown_ACB_Pause, 1, 100, 1, v.Edit_ACB_Pause);
    Page_Up_Down_Read_Only(v.UpDown_ACB_Stabil_Time, 1, 100, 1, v.Edit_ACB_Stabil_Time);
    // Starts at 5 and moves by 5, so the values stay multiples of 5 up to 1000.
    Page_Up_Down_Read_Only(v.UpDown_ACB_Compar_Range, 5, 1000, 5, v.Edit_ACB_Compar_Range);

    // Steps 1..6 in two columns of three; a step button names the cylinders of its step.
#define ACB_STEP(n)                                                            \
    {                                                                          \
        const int x = 8 + (((n) - 1) / 3) * 120;                               \
        const int y = 102 + (((n) - 1) % 3) * 28;                              \
        Page_Place(v.Label_ACB_SCR_Step##n, box, x, y + 4, 50, 16);            \
        Page_Place(v.Button_ACB_SCR_Step##n, box, x + 52, y, 64, 24);          \
        v.Button_ACB_SCR_Step##n->Set_Group_Index(7);                          \
        v.Button_ACB_SCR_Step##n->Set_Allow_All_Up(true);                      \
    }
    // Integer division picks the column and the remainder the row: step 1 lands at (8, 102), step
    // 4 at (128, 102) and step 6 at (128, 158).
    ACB_STEP(1)
    ACB_STEP(2)
    ACB_STEP(3)
    ACB_STEP(4)
    ACB_STEP(5)
    ACB_STEP(6)
#undef ACB_STEP
}

// The cylinder group string and the buttons that edit it.
void Build_Group_Editor(QWidget* panel, Acb_View& v)
{
    QWidget* box = Page_Place(v.GroupBox_ACB_SCR_Inject, panel, 258, 4, 250, 196);
    Page_Place(v.Label_ACB_SCR, box, 8, 20, 234, 20);
    // A sunken frame makes the label look like a field, though its text changes through the
    // buttons below and cannot be typed.
    v.Label_ACB_SCR->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Page_Place(v.Edit_ACB_SCR_Inject, box, 8, 46, 40, 22);
    // Starts at 48, where the edit ends (8 + 40), so the two look like one control.
    Page_Place(v.UpDown_ACB_SCR_Inject, box, 48, 46, 16, 22);
    // The limits match the six cylinders of the adjustment page.
    Page_Up_Down_Read_Only(v.UpDown_ACB_SCR_Inject, 1, 6, 1, v.Edit_ACB_SCR_Inject);
    Page_Place(v.Button_ACB_SCR_Default, box, 72, 45, 170, 24);

    QWidget* add = Page_Place(v.GroupBox_ACB_SCR_Add, box, 8, 76, 114, 76);
    Page_Place(v.Button_ACB_SCR_Add_Symbol, add, 6, 20, 102, 24);
    Page_Place(v.Button_ACB_SCR_Add_plius, add, 6, 46, 102, 24);
    QWidget* clear = Page_Place(v.GroupBox_ACB_SCR_Clear, box, 128, 76, 114, 76);
    Page_Place(v.Button_ACB_SCR_Clear_Symbol, clear, 6, 20, 102, 24);
    Page_Place(v.Button_ACB_SCR_Clear_All, clear, 6, 46, 102, 24);
}

// The script choice and whether the lambda sensor works.
void Build_Script_Choice(QWidget* panel, Acb_View& v)
{
    constexpr int X = 512, Width = 248;
    Page_Place(v.Label_ACB_Script_Mode, panel, X, 4, Width, 16);
    Page_Place(v.ComboBox_ACB_Script, panel, X, 22, Width, 24);

    QWidget* box = Page_Place(v.GroupBox_Lambda_function, panel, X, 52, Width, 112);
    Page_Place(v.RadioButton_ACB_Lambda, box, 8, 30, 16, 18);
    Page_Place(v.Label_ACB_Lambda, box, 28, 31, 124, 16);
    Page_Place(v.Image_ACB_Lambda_Normal, box, 160, 18, 80, 40);
    // Shares its parent with the other radio button, which is what makes the two exclusive.
    // Neither is checked here.
    Page_Place(v.RadioButton_ACB_not_Lambda, box, 8, 74, 16, 18);
    Page_Place(v.Label_ACB_not_Lambda, box, 28, 75, 124, 16);
    Page_Place(v.Image_ACB_not_Lambda, box, 160, 62, 80, 40);
    // The painters capture nothing, so they do not depend on the view staying alive. The flag
    // alone tells the working signal from the failed one.
    v.Image_ACB_Lambda_Normal->Set_Painter([](QImage& picture) { Paint_Lambda_Signal(picture, true); });
    v.Image_ACB_not_Lambda->Set_Painter([](QImage& picture) { Paint_Lambda_Signal(picture, false); });
}

}  // namespace

// Must run after PageControl_ACB is placed: both take the same rectangle, and the control placed
// later lies on top.
void Acb_Build_Script_Panel(QWidget* page, Acb_View& v)
{
    // Over the inner pages: the script is edited while no run can start.
    QWidget* panel = Page_Place(v.Panel_ACB_Script, page, 4, 190, 764, 234);
    panel->setAutoFillBackground(true);  // opaque, so the inner pages do not show through
    Build_Step_Settings(panel, v);
    Build_Group_Editor(panel, v);
    Build_Script_Choice(panel, v);
    // The boxes above end at 200 (4 + 196), so this row from 204 to 230 still fits the panel's
    // height of 234.
    Page_Place(v.Button_ACB_Load, panel, 4, 204, 100, 26);
    Page_Place(v.Button_ACB_Save, panel, 108, 204, 100, 26);
    Page_Place(v.Button_ACB_Default, panel, 212, 204, 100, 26);
    v.Button_ACB_Default->setEnabled(false);  // used on the adjustment page only
    panel->hide();
}
