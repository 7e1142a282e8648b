/*
 * Carries a chosen type name over into the values that depend on it: injector timing, lambda
 * scale, level thresholds and pressure reference. The name is looked up in its list, the matching
 * entry is copied into the global record, and the page, if there is one, is brought into line. The
 * type lists must be filled before these routines are called.
 */
#include "config/acb_script.h"
#include "config/configuration_types_apply.h"

#include "record/configuration_record.h"
#include "config/configuration_view.h"
#include "frame/view_steps.h"
#include "link/link_state.h"
#include "link/firmware_versions.h"
#include "record/type_tables.h"
#include "frame/frame_state.h"
#include "config/calibration_chart.h"

void Inject_Type_Timing(int index)
{
    Configuration_Class& c = Configuration;
    // Cleared first, so nothing of the previous type remains in a field the type's defaults do not
    // set.
    c.Inject_Start = 0;
    c.Inject_Start_2 = 0;
    c.Inject_Duty = 0;
    c.Inject_Period = 0;
    Inject_Type_Defaults(index);
    // Same duty cycle and frequency on the 16 MHz tick.
    if (ECU_Version >= Firmware_Fast_Tick) {
        // Scales what was just loaded, so it must run exactly once after Inject_Type_Defaults; a
        // second pass would multiply the values again.
        c.Inject_Duty *= 2;
        c.Inject_Period *= 8;
    }
}

void Inject_Type_Apply()
{
    Configuration_Class& c = Configuration;
    Configuration_View* view = CFG_View();
    // Change handlers must not take what follows for user edits.
    Controls_Ready = false;
    // No return may be added before Controls_Ready is set again at the end, or it would stay
    // false. It ends true whatever it was on entry, so a caller that needs it false has to clear
    // it again.
    const bool fast_tick = ECU_Version >= Firmware_Fast_Tick;
    if (view)
        view->Set_PWM_Freq_Step(fast_tick ? 10 : 1);

    const int index = List_Index_Of(c.Inject_Type, Inject_Type_List);
    if (index != Inject_Type_Another) {
        if (view) {
            view->Inject_Auto_Controls_Enable(true);
            view->Inject_Auto_Gates();
        }
        if (view) {
            view->Clear_Inject_Timing();
            view->Inject_Timing_Controls_Enable(false);
        }
        // A listed type brings its own timing, so the page's timing controls are emptied and
        // locked above. For Inject_Type_Another the record's timing is kept and shown for editing.
        Inject_Type_Timing(index);
    } else if (view) {
        view->Inject_Timing_Controls_Enable(true);
        view->Show_Inject_Timing(PMC_On);
        view->Inject_Auto_Controls_Enable(false);
    }
    CLB_Deselect_Draw();
    Controls_Ready = true;
}

void Liambda_Type_Apply()
{
    Configuration_Class& c = Configuration;
    // The old scale is kept because the redraw and the hook are wanted only on a real change. A
    // new scale of 0 skips ACB_Lambda_Scale but still runs the hook.
    const int old_scale = c.Liambda_Scale;
    c.Liambda_Scale = Liambda_Scale_Of(c.Liambda_Type);
    if (c.Liambda_Scale != old_scale && c.Liambda_Scale != 0)
        ACB_Lambda_Scale();  // it redraws the diagram
    if (c.Liambda_Scale != old_scale)
        Run_Hook(View_Steps.Lambda_Scale_Changed);
    // The lambda corrector works on the narrow-band sensor only.
    Configuration_View* view = CFG_View();
    if (view)
        view->Allow_Inject_Corr();
    // Any type other than the first of the list takes the lambda button away. Testing that it is
    // still enabled keeps the mode hook from running when there is nothing to switch off.
    if (view && view->Lambda_Button_Enabled() && c.Liambda_Type != List_Name_Of(1, Liambda_Type_List)) {
        view->Lambda_Button_Disable();
        Run_Hook(View_Steps.Lambda_Translation_Mode);
    }
}

void Level_Box_To_Configuration(const Level_Sensor_Box_Class& box)
{
    // Copies only what a box describes; Level_Low, Level_Sensitiv and Level_Etalon stay as they
    // are.
    Configuration_Class& c = Configuration;
    c.Level_Invert = box.Invert;
    c.Level_90 = box.Level_90;
    c.Level1 = box.Level1;
    c.Level2 = box.Level2;
    c.Level3 = box.Level3;
    c.Level4 = box.Level4;
    c.Level5 = box.Level5;
}

void Level_Type_Apply()
{
    Configuration_Class& c = Configuration;
    Configuration_View* view = CFG_View();
    // The page's text wins over the record, so a caller that changed only the record must update
    // the page first.
    const QString name = view ? view->Level_Type_Text() : c.Level_Type;
    const int index = Level_Type_Index_Of(name);
    // Positions count from 1 and 0 means an unknown name. Leaving here keeps the old thresholds
    // and prevents an index of -1 below.
    if (index == 0)
        return;
    const Level_Sensor_Box_Class& box = Level_Sensor_Box_List[size_t(index) - 1];
    Level_Box_To_Configuration(box);
    if (box.Name == Level_Type_Software) {
        c.Level_Etalon = 0;
        if (view)
            view->Show_Level_Etalon_Zero();
    }
}

int MAP_Type_Select(const QString& name)
{
    // The first box of that name wins, and its position is returned counted from 1.
    for (size_t i = 0; i < MAP_Sensor_Box_List.size(); ++i) {
        if (MAP_Sensor_Box_List[i].Name != name)
            continue;
        const int value = MAP_Sensor_Box_List[i].Pressure_1_Bar;
        Configuration.Pressure_1_Bar = value;
        if (Configuration_View* view = CFG_View())
            view->Select_Pressure_1_Bar(value);
        return int(i) + 1;
    }
    // An unknown name leaves the stored pressure alone and puts the name that belongs to it back
    // on the page.
    MAP_Type_From_Pressure();
    return 0;
}

QString MAP_Type_From_Pressure()
{
    // Works from the pressure back to a name and changes only the page's text, never the record.
    const QString name = MAP_Type_Name_For_Pressure(Configuration.Pressure_1_Bar);
    if (Configuration_View* view = CFG_View())
        view->Set_Map_Type_Text(name);
    return name;
}
