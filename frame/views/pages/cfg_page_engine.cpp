// Sections 4 to 7 of the Configuration page: the RPM signal, the petrol
// injection, MAP recording and the gas injectors.
#include <QComboBox>
#include <QGroupBox>

#include "record/type_tables.h"
#include "frame/views/image_control.h"
#include "frame/views/pages/page_layout.h"
#include "frame/views/pages/page_pictures.h"
#include "frame/views/pages/cfg_page_sections.h"
#include "platform/views/vcl_controls.h"

namespace {

// Places four groups of engine settings on a sheet and, in a separate pass, gives their controls
// limits, list entries, toggle behaviour and pictures. Both entry points take the same Cfg_View
// and hand it to one static helper per group. The placing helpers work in pixels relative to their
// group, counting lines with Engine_Row, while the setup helpers touch no geometry. A new control
// therefore usually needs a line in both passes. Cfg_Place_Section centres each group in the same
// options area, so the groups overlap.
constexpr int Engine_Left = 10;
constexpr int Right_Column = 215;  // second column of the two-column sections

// Besides placing controls, this gives the groups their height: called with the number of rows, it
// returns the top of the first line below them. The RPM group uses rows 0 to 6 and so asks for
// Engine_Row(7) plus a margin of 6.
int Engine_Row(int n)
{
    return Page_First_Row + n * Page_Row_Pitch;
}

void Place_RPM_Source(QWidget* sheet, Cfg_View& v)
{
    constexpr int label_width = 230;
    constexpr int edit_width = 56;
    QGroupBox* g = v.GroupBox_CFG_RPM_Source;
    Cfg_Place_Section(g, sheet, Cfg_Group_Width, Engine_Row(7) + 6);
    Page_Value_Row(g, Engine_Left, Engine_Row(0), label_width, v.Label_CFG_RPM_Source, v.Edit_CFG_RPM_Source, nullptr,
                   edit_width);
    Page_Place(v.Label_CFG_RPM_Prescaler, g, Engine_Left, Engine_Row(1), label_width, Page_Row_Height);
    // A combo box does not go through Page_Value_Row, which takes an edit and an up-down, so its x
    // is worked out here: 10 + 230 + 4 = 244, just past the label.
    Page_Place(v.ComboBox_CFG_RPM_Source, g, Engine_Left + label_width + 4, Engine_Row(1), 72, 22);
    Page_Value_Row(g, Engine_Left, Engine_Row(2), label_width, v.Label_CFG_RPM_Sensitiv, v.Edit_CFG_RPM_Sensitiv,
                   v.UpDown_CFG_RPM_Sensitiv, edit_width);
    Page_Value_Row(g, Engine_Left, Engine_Row(3), label_width, v.Label_CFG_RPM_Filter, v.Edit_CFG_RPM_Filter,
                   v.UpDown_CFG_RPM_Filter, edit_width);
    Page_Check_Row(g, Engine_Left, Engine_Row(4), 380, v.CheckBox_CFG_RPM_AutoFilter, v.Label_CFG_RPM_AutoFilter);
    Page_Check_Row(g, Engine_Left, Engine_Row(5), 380, v.CheckBox_CFG_RPM_Virtual, v.Label_CFG_RPM_Virtual);
    Page_Place(v.Button_CFG_RPM_set, g, Engine_Left, Engine_Row(6), 130, Page_Button_Height);
    // The first button covers x 10 to 140, so an offset of 140 starts this one at 150 and leaves a
    // gap of 10.
    Page_Place(v.Button_CFG_RPM_Scaler, g, Engine_Left + 140, Engine_Row(6), 130, Page_Button_Height);
}

void Place_Petrol_Injection(QWidget* sheet, Cfg_View& v)
{
    // Two columns share the group, and each counts its rows from 0. Left-hand items must end
    // before Right_Column at 215; the widest, the polarity label, ends at 10 + 195 = 205.
    QGroupBox* g = v.GroupBox_CFG_Petrol_Inject_Type;
    Cfg_Place_Section(g, sheet, Cfg_Group_Width, Engine_Row(8) + 6);

    // Polarity: the pulse picture with the plus and minus boxes beside it.
    Page_Place(v.Label_CFG_Polarity_Pulse, g, Engine_Left, Engine_Row(0), 195, Page_Row_Height);
    // At 50 high the picture takes up rows 1 and 2, where the two sign boxes stand beside it, so
    // the injection type buttons start on row 3.
    Page_Place(v.Image_CFG_Polarity, g, Engine_Left, Engine_Row(1), 100, 50);
    Page_Place(v.CheckBox_CFG_Polarity_Plius, g, Engine_Left + 112, Engine_Row(1) + 4, 16, 17);
    // The sign is 15 high and the check box 17, so it starts one pixel lower to share the box's
    // middle: 4 + 8.5 and 5 + 7.5 both give 12.5.
    Page_Place(v.Image_CFG_Plius, g, Engine_Left + 132, Engine_Row(1) + 5, 15, 15);
    Page_Place(v.CheckBox_CFG_Polarity_Minus, g, Engine_Left + 112, Engine_Row(2) + 4, 16, 17);
    Page_Place(v.Image_CFG_Minus, g, Engine_Left + 132, Engine_Row(2) + 5, 15, 15);

    Page_Check_Row(g, Engine_Left, Engine_Row(3), 175, v.RadioButton_CFG_SequentInjection, v.Label_CFG_SequentInjection);
    Page_Check_Row(g, Engine_Left, Engine_Row(4), 175, v.RadioButton_CFG_NoSequentInjection, v.Label_CFG_NoSequentInjection);
    Page_Check_Row(g, Engine_Left, Engine_Row(5), 175, v.RadioButton_CFG_MonoInjection, v.Label_CFG_MonoInjection);
    Page_Place(v.Button_Inject_Detect, g, Engine_Left, Engine_Row(6) + 4, 150, Page_Button_Height);

    constexpr int label_width = 125;
    constexpr int edit_width = 50;
    // The check box caption doubles as the label of the value placed next on the same row, which
    // is why that call passes no label. The width is cut by 20 to keep the caption clear of the
    // edit.
    Page_Check_Row(g, Right_Column, Engine_Row(0), label_width - 20, v.CheckBox_CFG_Petrol_Filter_ON,
                   v.Label_CFG_Petrol_Filter_ON);
    Page_Value_Row(g, Right_Column, Engine_Row(0), label_width, nullptr, v.Edit_CFG_Petrol_Filter,
                   v.UpDown_CFG_Petrol_Filter, edit_width);
    Page_Value_Row(g, Right_Column, Engine_Row(1), label_width, v.Label_CFG_Petrol_Filter_Factor,
                   v.Edit_CFG_Petrol_Filter_Factor, v.UpDown_CFG_Petrol_Filter_Factor, edit_width);
    Page_Check_Row(g, Right_Column, Engine_Row(2), 180, v.CheckBox_CFG_Petrol_Pass_ON, v.Label_CFG_Petrol_Pass_ON);
    Page_Check_Row(g, Right_Column, Engine_Row(3), 180, v.CheckBox_CFG_MAZDA_ON_Inject, v.Label_CFG_MAZDA_ON_Inject);
    Page_Value_Row(g, Right_Column, Engine_Row(4), label_width, v.Label_CFG_MAZDA_Factor_Inject,
                   v.Edit_CFG_MAZDA_Factor_Inject, v.UpDown_CFG_MAZDA_Factor_Inject, edit_width);
}

void Place_Save_Map(QWidget* sheet, Cfg_View& v)
{
    constexpr int label_width = 230;
    constexpr int edit_width = 56;
    QGroupBox* g = v.GroupBox_CFG_Save_Map;
    Cfg_Place_Section(g, sheet, Cfg_Group_Width, Engine_Row(8) + 4);
    Page_Check_Row(g, Engine_Left, Engine_Row(0), 380, v.CheckBox_CFG_Save_Map, v.Label_CFG_Save_Map);
    Page_Check_Row(g, Engine_Left, Engine_Row(1), 380, v.CheckBox_CFG_Auto_Corr_Map, v.Label_CFG_Auto_Corr_Map);
    Page_Value_Row(g, Engine_Left, Engine_Row(2), label_width, v.Label_CFG_SaveMap_TempVap, v.Edit_CFG_SaveMap_TempVap,
                   v.UpDown_CFG_SaveMap_TempVap, edit_width);
    // A heading for the two indented rows below it; it holds no value of its own and may run
    // nearly the full width.
    Page_Place(v.Label_CFG_SaveMap_RPM, g, Engine_Left, Engine_Row(3), 400, Page_Row_Height);
    // Indenting by 20 and shortening the label by 20 cancel out, so the edits stay in one column:
    // 30 + 210 = 240, the same as 10 + 230 in the unindented rows. Change both numbers together.
    Page_Value_Row(g, Engine_Left + 20, Engine_Row(4), label_width - 20, v.Label_CFG_SaveMap_RPM_From,
                   v.Edit_CFG_SaveMap_RPM_From, v.UpDown_CFG_SaveMap_RPM_From, edit_width);
    Page_Value_Row(g, Engine_Left + 20, Engine_Row(5), label_width - 20, v.Label_CFG_SaveMap_RPM_To, v.Edit_CFG_SaveMap_RPM_To,
                   v.UpDown_CFG_SaveMap_RPM_To, edit_width);
    // Service display only.
    Page_Value_Row(g, Engine_Left, Engine_Row(6), label_width, v.Label_CFG_SaveMap_mls, v.Edit_CFG_Period_Save_Map,
                   v.UpDown_CFG_Period_Save_Map, edit_width);
    Page_Value_Row(g, Engine_Left, Engine_Row(7), label_width, v.Label_CFG_Num_Save_Map, v.Edit_CFG_Num_Save_Map,
                   v.UpDown_CFG_Num_Save_Map, edit_width);
}

void Place_Gas_Injection(QWidget* sheet, Cfg_View& v)
{
    constexpr int label_width = 110;
    constexpr int edit_width = 56;
    // This group has its own second column at 205, not the shared Right_Column at 215, so the two
    // groups can be adjusted separately.
    constexpr int right = 205;
    constexpr int right_label_width = 135;
    QGroupBox* g = v.GroupBox_CFG_Injection;
    Cfg_Place_Section(g, sheet, Cfg_Group_Width, Engine_Row(9) + 4);

    // The type across the top, then the injector timing on the left and the
    // corrections on the right.
    Page_Place(v.Label_CFG_Inject_Type, g, Engine_Left, Engine_Row(0), label_width, Page_Row_Height);
    // The box runs from 10 + 110 + 4 = 124 to 284, across the start of the right column at 205.
    // That is why the right column begins on row 1.
    Page_Place(v.ComboBox_CFG_Inject_Type, g, Engine_Left + label_width + 4, Engine_Row(0), 160, 22);
    // An edit of 40 is enough on this row and the next, as their limits stop at 8 and 32; the
    // start value below can reach five digits and gets 56.
    Page_Value_Row(g, Engine_Left, Engine_Row(1), label_width, v.Label_CFG_Inject_Number, v.Edit_CFG_Inject_Num,
                   v.UpDown_CFG_Inject_Num, 40);
    Page_Value_Row(g, Engine_Left, Engine_Row(2), label_width, v.Label_CFG_Inject_Range, v.Edit_CFG_Inject_Range,
                   v.UpDown_CFG_Inject_Range, 40);
    Page_Value_Row(g, Engine_Left, Engine_Row(3), label_width, v.Label_CFG_Inject_Start, v.Edit_CFG_Inject_Start,
                   v.UpDown_CFG_Inject_Start, edit_width);
    // A heading for the duty cycle and frequency rows. It ends at 10 + 186 = 196, short of the
    // right column.
    Page_Place(v.Label_CFG_Inject_PWM, g, Engine_Left, Engine_Row(4), 186, Page_Row_Height);
    Page_Value_Row(g, Engine_Left, Engine_Row(5), label_width, v.Label_CFG_Inject_PWM_DutyCycle, v.Edit_CFG_Inject_PWM_DutyCycle,
                   v.UpDown_CFG_Inject_PWM_DutyCycle, edit_width);
    Page_Value_Row(g, Engine_Left, Engine_Row(6), label_width, v.Label_CFG_Inject_PWM_Freq, v.Edit_CFG_Inject_PWM_Freq,
                   v.UpDown_CFG_Inject_PWM_Freq, edit_width);
    Page_Check_Row(g, Engine_Left, Engine_Row(7), 166, v.CheckBox_CFG_Inject_PMC, v.Label_CFG_Inject_PMC);
    Page_Value_Row(g, Engine_Left, Engine_Row(8), label_width, v.Label_CFG_Inject_PWM_Accelerator,
                   v.Edit_CFG_Inject_PWM_Accelerator, v.UpDown_CFG_Inject_PWM_Accelerator, edit_width);

    Page_Check_Row(g, right, Engine_Row(1), 195, v.CheckBox_CFG_Inject_SC, v.Label_CFG_Inject_SC);
    Page_Check_Row(g, right, Engine_Row(2), 195, v.CheckBox_CFG_Inject_Auto, v.Label_CFG_Inject_Auto);
    // No label is passed, since the check box on the row above names this value. The label width
    // is still given, to line the edit up with the two correction edits further down: 225 + 115 =
    // 340 in all three rows.
    Page_Value_Row(g, right + 20, Engine_Row(3), right_label_width - 20, nullptr, v.Edit_CFG_Inject_Auto,
                   v.UpDown_CFG_Inject_Auto, 50);
    Page_Check_Row(g, right, Engine_Row(4), 195, v.CheckBox_CFG_Inject_Corr, v.Label_CFG_Inject_Corr);
    Page_Value_Row(g, right + 20, Engine_Row(5), right_label_width - 20, v.Label_CFG_Inject_Corr_Count,
                   v.Edit_CFG_Inject_Corr_Count, v.UpDown_CFG_Inject_Corr_Count, 50);
    Page_Value_Row(g, right + 20, Engine_Row(6), right_label_width - 20, v.Label_CFG_Inject_Corr_Factor,
                   v.Edit_CFG_Inject_Corr_Factor, v.UpDown_CFG_Inject_Corr_Factor, 50);
}

void Setup_RPM_Source(Cfg_View& v)
{
    // The first table entry is left out of the box, so combo index 0 stands for table entry 1, and
    // index i for entry i + 1. Code that stores or shows the selection has to allow for this
    // shift.
    v.ComboBox_CFG_RPM_Source->addItems(RPM_Source_List.mid(1));
    // The numbers are the lowest position, the highest position and the step.
    Page_Up_Down(v.UpDown_CFG_RPM_Sensitiv, 5, 2000, 1);
    Page_Up_Down(v.UpDown_CFG_RPM_Filter, 1, 100, 1);
    // A toggle: its own group, and it may be released again.
    v.Button_CFG_RPM_set->Set_Group_Index(21);
    v.Button_CFG_RPM_set->Set_Allow_All_Up(true);
}

void Setup_Petrol_Injection(Cfg_View& v)
{
    // Drawn from creation on: the signs black, the pulse of the record's default polarity.
    v.Image_CFG_Plius->Set_Painter([](QImage& picture) { Paint_Polarity_Sign(picture, Qt::black, true); });
    // One routine draws both signs, and its last argument selects which: true for the plus, false
    // for the minus.
    v.Image_CFG_Minus->Set_Painter([](QImage& picture) { Paint_Polarity_Sign(picture, Qt::black, false); });
    v.Image_CFG_Polarity->Set_Painter([](QImage& picture) { Paint_Polarity_Pulse(picture, false); });
    // Steps of 100 from 100 reach 2500 exactly, giving 25 settings. Zero is not among them; the
    // check box on the same row is a separate control.
    Page_Up_Down(v.UpDown_CFG_Petrol_Filter, 100, 2500, 100);
    Page_Up_Down(v.UpDown_CFG_Petrol_Filter_Factor, 0, 199, 1);
    Page_Up_Down(v.UpDown_CFG_MAZDA_Factor_Inject, 1, 199, 1);
    // The same toggle pattern as the RPM button, under its own number: 21 is used there and 23 by
    // the find button in the page's frame.
    v.Button_Inject_Detect->Set_Group_Index(22);
    v.Button_Inject_Detect->Set_Allow_All_Up(true);
}

void Setup_Save_Map(Cfg_View& v)
{
    Page_Up_Down(v.UpDown_CFG_SaveMap_TempVap, 20, 150, 1, v.Edit_CFG_SaveMap_TempVap);
    // The top is one step below that of the upper bound, so even at 3900 there is still a higher
    // value, 4000, left for the other end of the range.
    Page_Up_Down(v.UpDown_CFG_SaveMap_RPM_From, 1100, 3900, 100, v.Edit_CFG_SaveMap_RPM_From);
    Page_Up_Down(v.UpDown_CFG_SaveMap_RPM_To, 1100, 4000, 100, v.Edit_CFG_SaveMap_RPM_To);
    Page_Up_Down(v.UpDown_CFG_Period_Save_Map, 1, 15, 1);
    Page_Up_Down(v.UpDown_CFG_Num_Save_Map, 1, 15, 1, v.Edit_CFG_Num_Save_Map);
}

void Setup_Gas_Injection(Cfg_View& v)
{
    // Shifted by one like the RPM source box: the first table entry is skipped, so combo index i
    // means entry i + 1.
    v.ComboBox_CFG_Inject_Type->addItems(Inject_Type_List.mid(1));
    Page_Up_Down(v.UpDown_CFG_Inject_Num, 4, 8, 1, v.Edit_CFG_Inject_Num);
    Page_Up_Down(v.UpDown_CFG_Inject_Range, 20, 32, 1, v.Edit_CFG_Inject_Range);
    // The top is not a multiple of the step: counting up from 0 by 100, the last full step is
    // 32700, with 67 left over.
    Page_Up_Down(v.UpDown_CFG_Inject_Start, 0, 32767, 100, v.Edit_CFG_Inject_Start);
    Page_Up_Down(v.UpDown_CFG_Inject_PWM_DutyCycle, 1, 100, 1, v.Edit_CFG_Inject_PWM_DutyCycle);
    // Unlike most rows of this group, this call passes no edit box, and neither does the
    // correction factor at the end. Keep that difference when copying a line.
    Page_Up_Down(v.UpDown_CFG_Inject_PWM_Freq, 1, 32000, 1);
    Page_Up_Down(v.UpDown_CFG_Inject_PWM_Accelerator, 1, 100, 1, v.Edit_CFG_Inject_PWM_Accelerator);
    Page_Up_Down(v.UpDown_CFG_Inject_Auto, 0, 40, 1, v.Edit_CFG_Inject_Auto);
    Page_Up_Down(v.UpDown_CFG_Inject_Corr_Count, 1, 100, 1, v.Edit_CFG_Inject_Corr_Count);
    Page_Up_Down(v.UpDown_CFG_Inject_Corr_Factor, 1, 199, 1);
}

}  // namespace

// Run this once per view: addItems appends, so a second call would list each combo entry twice.
// The view's controls must already exist, because the helpers call methods on them directly. The
// four helpers work on separate controls and do not depend on each other's order.
void Cfg_Setup_Engine(Cfg_View& v)
{
    Setup_RPM_Source(v);
    Setup_Petrol_Injection(v);
    Setup_Save_Map(v);
    Setup_Gas_Injection(v);
}

// Each helper positions its own group and the controls within it, so one section can be rearranged
// without moving the others.
void Cfg_Place_Engine(QWidget* sheet, Cfg_View& v)
{
    Place_RPM_Source(sheet, v);
    Place_Petrol_Injection(sheet, v);
    Place_Save_Map(sheet, v);
    Place_Gas_Injection(sheet, v);
}
