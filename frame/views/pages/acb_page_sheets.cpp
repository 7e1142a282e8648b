/*
 * Lays out the two inner pages of PageControl_ACB: the averages and script summary of a
 * calibration run, and a grid of injection values with one column per cylinder. Both functions
 * expect controls that already exist in the view, and they set positions, alignment and up-down
 * ranges without connecting any signals. The tab widget sizes the sheets themselves, so
 * coordinates here count from the corner of each sheet.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "frame/views/image_control.h"
#include "frame/views/pages/acb_page_parts.h"
#include "frame/views/pages/page_layout.h"
#include "platform/views/vcl_controls.h"

void Acb_Build_Calibration_Sheet(QWidget* sheet, Acb_View& v)
{
    // Petrol-phase and gas-phase averages of the running step.
    Page_Place(v.Label_ACB_Petrol_Petrol, sheet, 8, 8, 180, 16);
    // Same size as the gas display beside it, so the two averages can be compared at a glance.
    Page_Place(v.Image_ACB_Petrol, sheet, 8, 26, 180, 56);
    Page_Place(v.Label_ACB_Petrol_Gas, sheet, 200, 8, 180, 16);
    Page_Place(v.Image_ACB_Gas, sheet, 200, 26, 180, 56);

    // The chosen script, as it is shown while the script panel is closed.
    Page_Place(v.Label_ACB_SCR_Type_Name, sheet, 400, 8, 150, 16);
    Page_Place(v.Label_ACB_SCR_Type, sheet, 552, 8, 196, 16);
    Page_Place(v.Label_ACB_SCR_Order_Name, sheet, 400, 30, 150, 16);
    Page_Place(v.Label_ACB_SCR_Order, sheet, 552, 30, 196, 16);

    // The box is 16 wide and has no room for a caption; its text is the label 20 pixels to the
    // right.
    Page_Place(v.CheckBox_ACB_Animate, sheet, 400, 58, 16, 18);
    Page_Place(v.Label_ACB_Animate, sheet, 420, 59, 328, 16);
    Page_Place(v.CheckBox_ACB_Default_CLB, sheet, 400, 82, 16, 18);
    Page_Place(v.Label_ACB_Default_CLB, sheet, 420, 83, 328, 16);
}

void Acb_Build_Adjustment_Sheet(QWidget* sheet, Acb_View& v)
{
    // Row captions on the left, one column per cylinder 1..6.
    Page_Place(v.Label_ACB_Test_Petrol, sheet, 8, 28, 124, 16);
    // Captions end at 132 (8 + 124), just before the first column, and sit 6 to 8 pixels below the
    // top of their row's display to look centred.
    Page_Place(v.Label_ACB_Test_Gas, sheet, 8, 78, 124, 16);
    Page_Place(v.Label_ACB_Test_Inject_Factor, sheet, 8, 110, 124, 16);

    // Column n starts at 136 + (n - 1) * 100, so column 6 starts at 636 and ends at 732.
    constexpr int First_Column = 136, Column_Step = 100, Width = 96;
#define ACB_CYLINDER(n)                                                                         \
    {                                                                                           \
        const int x = First_Column + ((n) - 1) * Column_Step;                                   \
        Page_Place(v.Label_ACB_Inject_Petrol_##n, sheet, x, 2, Width, 16);                      \
        Page_Place(v.Image_ACB_Petrol_##n, sheet, x, 20, Width, 28);                            \
        Page_Place(v.Label_ACB_Inject_Gas_##n, sheet, x, 52, Width, 16);                        \
        Page_Place(v.Image_ACB_Gas_##n, sheet, x, 70, Width, 28);                               \
        Page_Place(v.Image_ACB_Inject_##n, sheet, x, 104, Width - 18, 28);                      \
        Page_Place(v.UpDown_ACB_Factor_##n, sheet, x + Width - 16, 104, 16, 28);                \
        Page_Place(v.Button_ACB_Clear_Factor_##n, sheet, x, 136, Width, 22);                    \
        Page_Up_Down_Read_Only(v.UpDown_ACB_Factor_##n, 0, 199, 1, nullptr);                   \
        v.UpDown_ACB_Factor_##n->Set_Shown_On(v.Image_ACB_Inject_##n);                          \
        v.Button_ACB_Clear_Factor_##n->setText(QStringLiteral("C")); /* clears to 100 % */     \
        v.Label_ACB_Inject_Petrol_##n->setAlignment(Qt::AlignCenter);                           \
        v.Label_ACB_Inject_Gas_##n->setAlignment(Qt::AlignCenter);                              \
    }
    // In column 1 the factor display covers 136 to 214 and its up-down 216 to 232. The up-down
    // gets no edit (nullptr) and shows its value, 0 to 199, on that display.
    ACB_CYLINDER(1)
    ACB_CYLINDER(2)
    ACB_CYLINDER(3)
    ACB_CYLINDER(4)
    ACB_CYLINDER(5)
    ACB_CYLINDER(6)
#undef ACB_CYLINDER

    Page_Place(v.Button_ACB_Test_Receiv, sheet, First_Column, 166, 120, 24);
    // Buttons are 120 wide at a step of 126, so the three end at 508. They start at 166, below the
    // clear buttons, which end at 158.
    Page_Place(v.Button_ACB_Test_Transmitt, sheet, First_Column + 126, 166, 120, 24);
    Page_Place(v.Button_ACB_Test_Clear, sheet, First_Column + 252, 166, 120, 24);
}
