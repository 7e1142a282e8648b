// Sections 1 to 3 of the Configuration page: when the ECU switches from petrol
// to gas, back to petrol, and back to petrol by engine speed.
#include <QGroupBox>

#include "frame/program_profile.h"
#include "frame/views/pages/page_layout.h"
#include "frame/views/pages/cfg_page_sections.h"
#include "platform/views/vcl_controls.h"

namespace {

// Shared by all three sections so that their edits line up in one column. Check rows derive their
// widths from it: 270 - 20 = 250 where an edit follows on the same row, 270 + 120 = 390 where the
// text may run across the edit column.
constexpr int Switch_Label_Width = 270;
constexpr int Edit_Width = 50;
constexpr int Switch_Left = 10;

// Top of row n inside a section's group box, counted from 0, so Switch_Row(0) is Page_First_Row
// itself. Controls that share a row are given the same n.
int Switch_Row(int n)
{
    return Page_First_Row + n * Page_Row_Pitch;
}

// Takes the number of rows, not the last index: with rows numbered from 0, Switch_Row(rows) is
// where the next row would start, and 4 pixels are added below it. Adding a row to a section means
// raising the count passed here as well.
int Height_For_Rows(int rows)
{
    return Switch_Row(rows) + 4;
}

// The group box goes on the sheet first, then every control is placed with the group as its
// parent, so the row positions are relative to the group and not to the sheet.
void Place_Petrol_To_Gas(QWidget* sheet, Cfg_View& v)
{
    QGroupBox* g = v.GroupBox_CFG_SwitchPG;
    // Ten rows, 0 to 9; the preheating check box and its value share row 5 and count once.
    Cfg_Place_Section(g, sheet, Cfg_Group_Width, Height_For_Rows(10));
    Page_Value_Row(g, Switch_Left, Switch_Row(0), Switch_Label_Width, v.Label_CFG_PG_Temper, v.Edit_CFG_PG_Temper,
                   v.UpDown_CFG_PG_Temper, Edit_Width);
    Page_Value_Row(g, Switch_Left, Switch_Row(1), Switch_Label_Width, v.Label_CFG_PG_Pressure, v.Edit_CFG_PG_Pressure,
                   v.UpDown_CFG_PG_Pressure, Edit_Width);
    Page_Value_Row(g, Switch_Left, Switch_Row(2), Switch_Label_Width, v.Label_CFG_PG_RPM, v.Edit_CFG_PG_RPM, v.UpDown_CFG_PG_RPM,
                   Edit_Width);
    Page_Value_Row(g, Switch_Left, Switch_Row(3), Switch_Label_Width, v.Label_CFG_PG_Time, v.Edit_CFG_PG_Time, v.UpDown_CFG_PG_Time,
                   Edit_Width);
    Page_Value_Row(g, Switch_Left, Switch_Row(4), Switch_Label_Width, v.Label_CFG_PG_Delay, v.Edit_CFG_PG_Delay,
                   v.UpDown_CFG_PG_Delay, Edit_Width);
    // The preheating box sits left of its label; the value row stays aligned.
    Page_Check_Row(g, Switch_Left, Switch_Row(5), Switch_Label_Width - 20, v.CheckBox_CFG_PG_Preheating, v.Label_CFG_PG_Preheating);
    // The label is null because the check row above has already placed the caption on this row;
    // only the edit and its up-down are added, in the same columns as the other rows.
    Page_Value_Row(g, Switch_Left, Switch_Row(5), Switch_Label_Width, nullptr, v.Edit_CFG_PG_Preheating, v.UpDown_CFG_PG_Preheating,
                   Edit_Width);
    Page_Check_Row(g, Switch_Left, Switch_Row(6), Switch_Label_Width + 120, v.CheckBox_CFG_PG_Petrol_Valve, v.Label_CFG_PG_Petrol_Valve);
    Page_Check_Row(g, Switch_Left, Switch_Row(7), Switch_Label_Width + 120, v.CheckBox_CFG_PG_GAS_Accident, v.Label_CFG_PG_GAS_Accident);
    // Null stands for the up-down: this value has no stepper.
    Page_Value_Row(g, Switch_Left, Switch_Row(8), Switch_Label_Width, v.Label_CFG_GAS_Accident_Current, v.Edit_CFG_GAS_Accident_Current,
                   nullptr, Edit_Width);
    // The left edge is 10 + 270 + 4 + 50 + 22 = 356, past the edit and the strip an up-down takes
    // on other rows. At 62 wide the button ends at 418, inside the 425 of the group box, so
    // widening the label or edit column by more than 7 pushes it over the edge.
    Page_Place(v.Button_CFG_GAS_Accident_Current, g, Switch_Left + Switch_Label_Width + 4 + Edit_Width + 22, Switch_Row(8) - 1, 62,
               Page_Button_Height);
    Page_Value_Row(g, Switch_Left, Switch_Row(9), Switch_Label_Width, v.Label_CFG_GAS_Accident_Count, v.Edit_CFG_GAS_Accident_Count,
                   v.UpDown_CFG_GAS_Accident_Count, Edit_Width);
}

// Rows follow the same columns as the petrol-to-gas section; the two check rows have no value
// beside them, so their labels get the full 390.
void Place_Gas_To_Petrol(QWidget* sheet, Cfg_View& v)
{
    QGroupBox* g = v.GroupBox_CFG_SwitchGP;
    Cfg_Place_Section(g, sheet, Cfg_Group_Width, Height_For_Rows(6));
    Page_Check_Row(g, Switch_Left, Switch_Row(0), Switch_Label_Width + 120, v.CheckBox_CFG_GP_Buzzer, v.Label_CFG_GP_Buzzer);
    Page_Value_Row(g, Switch_Left, Switch_Row(1), Switch_Label_Width, v.Label_CFG_GP_Pressure, v.Edit_CFG_GP_Pressure,
                   v.UpDown_CFG_GP_Pressure, Edit_Width);
    Page_Value_Row(g, Switch_Left, Switch_Row(2), Switch_Label_Width, v.Label_CFG_GP_Pressure_High, v.Edit_CFG_GP_Pressure_High,
                   v.UpDown_CFG_GP_Pressure_High, Edit_Width);
    Page_Value_Row(g, Switch_Left, Switch_Row(3), Switch_Label_Width, v.Label_CFG_GP_TempVap, v.Edit_CFG_GP_TempVap,
                   v.UpDown_CFG_GP_TempVap, Edit_Width);
    Page_Check_Row(g, Switch_Left, Switch_Row(4), Switch_Label_Width + 120, v.CheckBox_CFG_GP_Link, v.Label_CFG_GP_Link);
    Page_Value_Row(g, Switch_Left, Switch_Row(5), Switch_Label_Width, v.Label_CFG_GP_Time, v.Edit_CFG_GP_Time, v.UpDown_CFG_GP_Time,
                   Edit_Width);
}

void Place_Switch_By_RPM(QWidget* sheet, Cfg_View& v)
{
    QGroupBox* g = v.GroupBox_CFG_SwitchGP_RPM;
    Cfg_Place_Section(g, sheet, Cfg_Group_Width, Height_For_Rows(6));
    Page_Check_Row(g, Switch_Left, Switch_Row(0), Switch_Label_Width + 120, v.CheckBox_CFG_GP_RPM_Temp, v.Label_CFG_GP_RPM_Temp);
    // Shown without an up-down, unlike the two speeds below it that the user sets.
    Page_Value_Row(g, Switch_Left, Switch_Row(1), Switch_Label_Width, v.Label_CFG_GP_RPM_Current, v.Edit_CFG_GP_RPM_Current, nullptr,
                   Edit_Width);
    Page_Value_Row(g, Switch_Left, Switch_Row(2), Switch_Label_Width, v.Label_CFG_GP_RPM_Petrol, v.Edit_CFG_GP_RPM_Petrol,
                   v.UpDown_CFG_GP_RPM_Petrol, Edit_Width);
    Page_Value_Row(g, Switch_Left, Switch_Row(3), Switch_Label_Width, v.Label_CFG_GP_RPM_Gas, v.Edit_CFG_GP_RPM_Gas,
                   v.UpDown_CFG_GP_RPM_Gas, Edit_Width);
    // Rows 4 and 5 each pair a check box with a value: the check row brings the caption at the
    // narrower 250, and the value row after it passes a null label for the same row number.
    Page_Check_Row(g, Switch_Left, Switch_Row(4), Switch_Label_Width - 20, v.CheckBox_CFG_GP_RPM_Petrol_Idle,
                   v.Label_CFG_GP_RPM_Petrol_Idle);
    Page_Value_Row(g, Switch_Left, Switch_Row(4), Switch_Label_Width, nullptr, v.Edit_CFG_GP_RPM_Petrol_Idle,
                   v.UpDown_CFG_GP_RPM_Petrol_Idle, Edit_Width);
    Page_Check_Row(g, Switch_Left, Switch_Row(5), Switch_Label_Width - 20, v.CheckBox_CFG_GP_Cut_Off_Mode_Time,
                   v.Label_CFG_GP_Cut_Off_Mode_Time);
    Page_Value_Row(g, Switch_Left, Switch_Row(5), Switch_Label_Width, nullptr, v.Edit_CFG_GP_Cut_Off_Mode_Time,
                   v.UpDown_CFG_GP_Cut_Off_Mode_Time, Edit_Width);
}

// Each call gives lowest position, highest position and step, then the edit if the two are to be
// paired.
void Setup_Petrol_To_Gas(Cfg_View& v)
{
    Page_Up_Down(v.UpDown_CFG_PG_Temper, 5, 110, 5, v.Edit_CFG_PG_Temper);
    // No edit is passed here or for PG_Time, so this call sets only the range; the positions run
    // from 2 to 15 in steps of 1.
    Page_Up_Down(v.UpDown_CFG_PG_Pressure, 2, 15, 1);
    Page_Up_Down(v.UpDown_CFG_PG_RPM, 600, 8000, 100, v.Edit_CFG_PG_RPM);
    Page_Up_Down(v.UpDown_CFG_PG_Time, 0, 50, 1);
    // The lower limit comes from the profile at the moment of this call, so the profile has to be
    // settled before the setup runs; a later change does not reach this range.
    Page_Up_Down(v.UpDown_CFG_PG_Delay, Current_Profile().PG_Delay_Min, 60, 1, v.Edit_CFG_PG_Delay);
    Page_Up_Down(v.UpDown_CFG_PG_Preheating, 3, 32, 1, v.Edit_CFG_PG_Preheating);
    Page_Up_Down(v.UpDown_CFG_GAS_Accident_Count, 0, 255, 1, v.Edit_CFG_GAS_Accident_Count);
}

void Setup_Gas_To_Petrol(Cfg_View& v)
{
    Page_Up_Down(v.UpDown_CFG_GP_Pressure, 1, 6, 1);
    // This range starts at 15 while the one above ends at 6, so the lower pressure position cannot
    // reach the higher one whatever the user picks.
    Page_Up_Down(v.UpDown_CFG_GP_Pressure_High, 15, 40, 1);
    Page_Up_Down(v.UpDown_CFG_GP_TempVap, 0, 110, 5, v.Edit_CFG_GP_TempVap);
    Page_Up_Down(v.UpDown_CFG_GP_Time, 5, 50, 1);
}

void Setup_Switch_By_RPM(Cfg_View& v)
{
    // Both limits lie 1000 above those of the gas speed below, with the same step of 100.
    Page_Up_Down(v.UpDown_CFG_GP_RPM_Petrol, 3000, 7000, 100, v.Edit_CFG_GP_RPM_Petrol);
    Page_Up_Down(v.UpDown_CFG_GP_RPM_Gas, 2000, 6000, 100, v.Edit_CFG_GP_RPM_Gas);
    Page_Up_Down(v.UpDown_CFG_GP_RPM_Petrol_Idle, 500, 1500, 100, v.Edit_CFG_GP_RPM_Petrol_Idle);
    Page_Up_Down(v.UpDown_CFG_GP_Cut_Off_Mode_Time, 1, 255, 1, v.Edit_CFG_GP_Cut_Off_Mode_Time);
}

}  // namespace

// The three calls touch separate controls, so their order is free, but the view must already hold
// the created controls. Nothing here depends on positions, which lets a program use it with its
// own layout.
void Cfg_Setup_Switching(Cfg_View& v)
{
    Setup_Petrol_To_Gas(v);
    Setup_Gas_To_Petrol(v);
    Setup_Switch_By_RPM(v);
}

// All three group boxes have the same width and are centred over the same panel, so they lie on
// top of each other; showing one section at a time is not done here.
void Cfg_Place_Switching(QWidget* sheet, Cfg_View& v)
{
    Place_Petrol_To_Gas(sheet, v);
    Place_Gas_To_Petrol(sheet, v);
    Place_Switch_By_RPM(sheet, v);
}
