// The wizard's configuration steps from the record and from the main window:
// filling the controls, the firmware-dependent enabling, the petrol options,
// the marks of non-default switch-over values and the pulse pictures.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "record/configuration_record.h"
#include "record/type_tables.h"
#include "config/views/configuration_page.h"
#include "config/views/extended_params_page.h"
#include "config/views/wizard_steps.h"
#include "frame/language.h"
#include "frame/views/image_control.h"
#include "frame/views/pages/cfg_page.h"
#include "link/firmware_versions.h"
#include "link/link_state.h"
#include "platform/views/vcl_controls.h"

namespace {

using W = Wizard_Steps_View;
using C = Configuration_Class;

// Handlers stay quiet while the record is shown; nested fills keep the outer one's state.
class Filling {
public:
    // The saved flag makes nesting work: IN_Show_Configuration calls IN_Show_Injection_Kind, whose
    // guard finds true and writes true back, so the handlers stay quiet for the rest of the outer
    // fill. Only the outermost guard brings back false.
    explicit Filling(W& v) : v_(v), before_(v.Filling) { v.Filling = true; }
    ~Filling() { v_.Filling = before_; }
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;

private:
    W& v_;
    bool before_;
};

// Position and text start from the same undivided record value; divisor goes to the text alone.
// The text is written last, so it stands over anything the position change may have put in the
// edit.
void Show(Up_Down* up_down, QLineEdit* edit, int value, int divisor)
{
    up_down->Set_Position(value);
    // The edit shows the record's value even where the up-down's range holds less.
    Ext_Show_Text(edit, value, divisor);
}

// Holds no Filling guard of its own: both callers, IN_Show_Configuration and IN_Show_RPM_Signal,
// raise the flag first, and a new caller must do the same.
void Show_RPM_Values(W& v)
{
    const C& c = Configuration;
    const Cfg_View* page = View_CFG;
    // Entry 0 of the list is left out of the items, so an item's index is its list position less
    // one: position 1 is item 0, and position 0 gives -1, no choice.
    v.RadioGroup_IN_RPM_Source->Set_Items(RPM_Source_List.mid(1));
    v.RadioGroup_IN_RPM_Source->Set_Item_Index(List_Index_Of(c.RPM_Source, RPM_Source_List) - 1);
    Up_Down* sensitiv = v.UpDown_CFG_RPM_Sensitiv;
    // The step size comes from the main page when there is one; without it the up-down keeps the
    // increment it already has.
    if (page && page->UpDown_CFG_RPM_Sensitiv)
        sensitiv->Set_Increment(page->UpDown_CFG_RPM_Sensitiv->Increment());
    Show(sensitiv, v.Edit_CFG_RPM_Sensitiv, c.RPM_Sensitiv, 100);
    v.CheckBox_CFG_RPM_AutoFilter->setChecked(c.RPM_AutoFilter);
    Show(v.UpDown_CFG_RPM_Filter, v.Edit_CFG_RPM_Filter, c.RPM_Filter, 10);
}

// Index of name among the first count items of a counted list, or -1.
int Counted_Index(const QString& name, const QStringList& list, int count)
{
    // Position 0 is no item, hence the shift by one. With count 3, positions 1 to 3 become 0 to 2,
    // while 0, 4 and a name that is not found give -1.
    const int index = List_Index_Of(name, list);
    return index >= 1 && index <= count ? index - 1 : -1;
}

// Own_Enabled is asked instead of isEnabled(), which in Qt is also false whenever an ancestor is
// disabled. If either control is null, the wizard's one keeps its state.
void Copy_Enabled(QWidget* wizard, const QWidget* page)
{
    if (wizard && page)
        wizard->setEnabled(Own_Enabled(page));
}

// Takes the tick from the page's box and not from the record, so the page must be up to date
// before this runs.
void Copy_Checked(QCheckBox* wizard, const QCheckBox* page)
{
    if (wizard && page)
        wizard->setChecked(page->isChecked());
}

const QColor Non_Default_Colour(0xFF, 0xAF, 0xB0);

void Mark(QWidget* control, bool differs)
{
    // A line edit paints its field with the Base role, so that role alone carries its mark. The
    // unmarked colour comes from the application's palette, because the control's own palette may
    // still hold the mark from an earlier call.
    if (qobject_cast<QLineEdit*>(control)) {
        Set_Palette_Colour(control, QPalette::Base,
                           differs ? Non_Default_Colour : QApplication::palette(control).color(QPalette::Base));
        return;
    }
    const QColor colour = differs ? Non_Default_Colour : QApplication::palette(control).color(QPalette::Button);
    // Qt fills a plain widget's background with the Window role only when this is on; without it a
    // marked check box could stay uncoloured.
    control->setAutoFillBackground(true);
    Set_Palette_Colour(control, QPalette::Window, colour);
    Set_Palette_Colour(control, QPalette::Button, colour);
}

}  // namespace

// Values come from the record, while the page only lends the up-down limits and the petrol boxes.
// The guard covers the whole fill, so no setChecked or Set_Item_Index below is taken for a user's
// edit. The function can run without a page.
void IN_Show_Configuration(Wizard_Steps_View& v)
{
    const Filling filling(v);
    C& c = Configuration;
    Cfg_View* page = View_CFG;

    // Gas type.
    v.RadioButton_IN_LPG->setChecked(c.LPG_on);
    // Both buttons are set from the one flag, so LPG and CNG cannot both be shown as chosen.
    v.RadioButton_IN_CNG->setChecked(!c.LPG_on);
    v.CheckBox_IN_CNG_Variator->setChecked(c.CNG_Variator);

    Show_RPM_Values(v);

    // Gas injectors: "ANOTHER" is no item, so it chooses none.
    v.RadioGroup_IN_Inject_Gas->Set_Items(Inject_Type_List.mid(1, Inject_Type_Count - 1));
    // The count passed is one short of the type count, so the last type falls outside the range
    // and yields -1.
    v.RadioGroup_IN_Inject_Gas->Set_Item_Index(Counted_Index(c.Inject_Type, Inject_Type_List, Inject_Type_Count - 1));

    // Lambda: a sensor that is off shows "not connected" whatever its type.
    v.RadioGroup_IN_Lambda->Set_Items(QStringList{Lang_Text(QStringLiteral("RadioGroup_IN_Lambda_Desconnect"))}
                                      + Liambda_Type_List.mid(1));
    // The "not connected" text takes the place of list entry 0, so list positions serve as item
    // indexes without a shift: a connected sensor at position 3 chooses item 3. The max turns a
    // type that is not found into item 0.
    v.RadioGroup_IN_Lambda->Set_Item_Index(c.Liambda_Sensor ? std::max(List_Index_Of(c.Liambda_Type, Liambda_Type_List), 0)
                                                            : 0);

    QStringList levels;
    // Level types are numbered from 1 and items from 0, which is why the index below is reduced by
    // one.
    for (int i = 1; i <= Level_Sensor_Box_Count; ++i)
        levels << Level_Type_Name_Of(i);
    v.RadioGroup_IN_Level->Set_Items(levels);
    v.RadioGroup_IN_Level->Set_Item_Index(Level_Type_Index_Of(c.Level_Type) - 1);

    // MAP: chosen by the name that matches the stored pressure; the pressure
    // itself stays as it is (a sensor calibrated off the nominal value keeps it).
    const QStringList maps = MAP_Type_Names().mid(0, 2);
    v.RadioGroup_IN_MAP->Set_Items(maps);
    // Only the first two names are offered; for a pressure that matches neither, indexOf gives -1
    // and no item is chosen.
    v.RadioGroup_IN_MAP->Set_Item_Index(static_cast<int>(maps.indexOf(MAP_Type_Name_For_Pressure(c.Pressure_1_Bar))));

    // Petrol injection and polarity.
    IN_Draw_Plus_Sign(v, Qt::black);
    IN_Draw_Minus_Sign(v, Qt::black);
    v.CheckBox_CFG_Polarity_Plius->setChecked(c.Polarity_Pulse);
    v.CheckBox_CFG_Polarity_Minus->setChecked(!c.Polarity_Pulse);
    if (c.Polarity_Pulse)
        IN_Draw_Polarity_Plus(v);
    else
        IN_Draw_Polarity_Minus(v);
    IN_Show_Injection_Kind(v);
    Show(v.UpDown_IN_Petrol_Filter, v.Edit_IN_Petrol_Filter, c.Petrol_Filter, 1000);
    IN_Copy_Petrol_Options(v);

    // Switch-over values; PG_Delay moves within the page's range.
    if (page && page->UpDown_CFG_PG_Delay) {
        // The limits go in before Show sets the position further down, since a position set under
        // the old range could be cut to it.
        v.UpDown_CFG_PG_Delay->Set_Range(page->UpDown_CFG_PG_Delay->Min(), page->UpDown_CFG_PG_Delay->Max());
        v.UpDown_CFG_PG_Delay->Set_Increment(page->UpDown_CFG_PG_Delay->Increment());
    }
    Show(v.UpDown_CFG_PG_Temper, v.Edit_CFG_PG_Temper, c.PG_Temper, 1);
    Show(v.UpDown_CFG_PG_Pressure, v.Edit_CFG_PG_Pressure, c.PG_Pressure, 10);
    Show(v.UpDown_CFG_PG_RPM, v.Edit_CFG_PG_RPM, c.PG_RPM, 1);
    Show(v.UpDown_CFG_PG_Time, v.Edit_CFG_PG_Time, c.PG_Time, 10);
    Show(v.UpDown_CFG_PG_Delay, v.Edit_CFG_PG_Delay, c.PG_Delay, 1);
    v.CheckBox_CFG_PG_Preheating->setChecked(c.PG_Preheating);
    Show(v.UpDown_CFG_PG_Preheating, v.Edit_CFG_PG_Preheating, c.PG_Preheating_ms, 1);
    Show(v.UpDown_CFG_GP_Pressure, v.Edit_CFG_GP_Pressure, c.GP_Pressure, 10);
    Show(v.UpDown_CFG_GP_TempVap, v.Edit_CFG_GP_TempVap, c.GP_TempVap, 1);
    Show(v.UpDown_CFG_GP_Time, v.Edit_CFG_GP_Time, c.GP_Time, 10);
    IN_Show_Defaults(v);
}

void IN_Show_RPM_Signal(Wizard_Steps_View& v)
{
    const Filling filling(v);
    Show_RPM_Values(v);
    // Automatic filtering and the manual filter value exclude each other: with RPM_AutoFilter on,
    // the three filter controls go off. Where the automatic box is itself disabled, they keep the
    // state they have.
    if (Own_Enabled(v.CheckBox_CFG_RPM_AutoFilter))
        for (QWidget* w : std::initializer_list<QWidget*>{v.Label_CFG_RPM_Filter, v.Edit_CFG_RPM_Filter,
                                                          v.UpDown_CFG_RPM_Filter})
            Enable_Control(w, !Configuration.RPM_AutoFilter);
}

// Works in two parts: controls with a twin on the main page follow that twin, then the firmware
// version decides the remaining ones. The second part also runs when there is no page.
void IN_Copy_Enabled(Wizard_Steps_View& v)
{
    if (const Cfg_View* page = View_CFG) {
        const Cfg_View& p = *page;
        // In each pair the wizard's control comes first and is written from the second.
        // Button_CFG_Transmitt follows the page's Button_CFG_RPM_set.
        const std::pair<QWidget*, const QWidget*> same[] = {
            {v.Label_CFG_PG_RPM, p.Label_CFG_PG_RPM},
            {v.Edit_CFG_PG_RPM, p.Edit_CFG_PG_RPM},
            {v.UpDown_CFG_PG_RPM, p.UpDown_CFG_PG_RPM},
            {v.Label_CFG_RPM_Sensitiv, p.Label_CFG_RPM_Sensitiv},
            {v.Edit_CFG_RPM_Sensitiv, p.Edit_CFG_RPM_Sensitiv},
            {v.UpDown_CFG_RPM_Sensitiv, p.UpDown_CFG_RPM_Sensitiv},
            {v.Label_CFG_RPM_Filter, p.Label_CFG_RPM_Filter},
            {v.Label_CFG_RPM_AutoFilter, p.Label_CFG_RPM_AutoFilter},
            {v.CheckBox_CFG_RPM_AutoFilter, p.CheckBox_CFG_RPM_AutoFilter},
            {v.Edit_CFG_RPM_Filter, p.Edit_CFG_RPM_Filter},
            {v.UpDown_CFG_RPM_Filter, p.UpDown_CFG_RPM_Filter},
            {v.Button_CFG_RPM_set, p.Button_CFG_RPM_set},
            {v.Button_CFG_RPM_Scaler, p.Button_CFG_RPM_Scaler},
            {v.Button_CFG_Transmitt, p.Button_CFG_RPM_set},
            {v.GroupBox_IN_GasType, p.GroupBox_CFG_GasType},
            {v.Label_IN_LPG, p.Label_CFG_LPG},
            {v.RadioButton_IN_LPG, p.RadioButton_CFG_LPG},
            {v.Label_IN_CNG, p.Label_CFG_CNG},
            {v.RadioButton_IN_CNG, p.RadioButton_CFG_CNG},
            {v.CheckBox_IN_CNG_Variator, p.CheckBox_CFG_CNG_Variator},
            {v.Label_IN_CNG_Variator, p.Label_CFG_CNG_Variator},
            {v.CheckBox_IN_Petrol_Filter_ON, p.CheckBox_CFG_Petrol_Filter_ON},
            {v.Label_IN_Petrol_Filter_ON, p.Label_CFG_Petrol_Filter_ON},
            {v.Edit_IN_Petrol_Filter, p.Edit_CFG_Petrol_Filter},
            {v.UpDown_IN_Petrol_Filter, p.UpDown_CFG_Petrol_Filter},
            {v.CheckBox_IN_Petrol_Pass_ON, p.CheckBox_CFG_Petrol_Pass_ON},
            {v.Label_IN_Petrol_Pass_ON, p.Label_CFG_Petrol_Pass_ON},
            {v.Button_Inject_Detect, p.Button_Inject_Detect},
            {v.Label_CFG_GP_TempVap, p.Label_CFG_GP_TempVap},
            {v.Edit_CFG_PG_Preheating, p.Edit_CFG_PG_Preheating},
            {v.UpDown_CFG_PG_Preheating, p.UpDown_CFG_PG_Preheating},
        };
        for (const auto& [wizard, main] : same)
            Copy_Enabled(wizard, main);
    }

    // The comparison includes the threshold version itself. The minus box and its picture are not
    // in this list, so their state is left alone.
    const bool polarity = ECU_Version >= Firmware_NoSequent_Polarity;
    for (QWidget* w : std::initializer_list<QWidget*>{v.Label_CFG_NoSequentInjection,
                                                      v.RadioButton_CFG_NoSequentInjection,
                                                      v.CheckBox_CFG_Polarity_Plius, v.Image_CFG_Plius,
                                                      v.Image_CFG_Polarity})
        Enable_Control(w, polarity);
    const bool delay = ECU_Version >= Firmware_PG_Delay_Big;
    for (QWidget* w : std::initializer_list<QWidget*>{v.Label_CFG_PG_Delay, v.Edit_CFG_PG_Delay, v.UpDown_CFG_PG_Delay})
        Enable_Control(w, delay);
    // Governs only the box and its label; the edit and up-down for the preheating time were copied
    // from the page above.
    const bool preheating = ECU_Version >= Firmware_PG_Preheating_Box;
    Enable_Control(v.CheckBox_CFG_PG_Preheating, preheating);
    Enable_Control(v.Label_CFG_PG_Preheating, preheating);
}

// NoSequentInject is tested first, so it wins if MonoInject is set as well. Only the chosen button
// is checked; clearing the others is left to the exclusive behaviour of radio buttons.
void IN_Show_Injection_Kind(Wizard_Steps_View& v)
{
    const Filling filling(v);
    const C& c = Configuration;
    if (c.NoSequentInject)
        v.RadioButton_CFG_NoSequentInjection->setChecked(true);
    else if (c.MonoInject)
        v.RadioButton_CFG_MonoInjection->setChecked(true);
    else
        v.RadioButton_CFG_SequentInjection->setChecked(true);
}

// Enabling and ticks are both taken from the page's controls, and without a page everything stays
// as it is. The filter's number is not touched here; IN_Show_Configuration fills it from the
// record.
void IN_Copy_Petrol_Options(Wizard_Steps_View& v)
{
    const Cfg_View* page = View_CFG;
    if (!page)
        return;
    const Filling filling(v);
    const Cfg_View& p = *page;
    for (const auto& [wizard, main] : std::initializer_list<std::pair<QCheckBox*, const QCheckBox*>>{
             {v.CheckBox_IN_Petrol_Pass_ON, p.CheckBox_CFG_Petrol_Pass_ON},
             {v.CheckBox_IN_Petrol_Filter_ON, p.CheckBox_CFG_Petrol_Filter_ON}}) {
        Copy_Enabled(wizard, main);
        Copy_Checked(wizard, main);
    }
    Copy_Enabled(v.Label_IN_Petrol_Pass_ON, p.Label_CFG_Petrol_Pass_ON);
    Copy_Enabled(v.Label_IN_Petrol_Filter_ON, p.Label_CFG_Petrol_Filter_ON);
    Copy_Enabled(v.Edit_IN_Petrol_Filter, p.Edit_CFG_Petrol_Filter);
    Copy_Enabled(v.UpDown_IN_Petrol_Filter, p.UpDown_CFG_Petrol_Filter);
}

// Compares raw record values, not the displayed text: PG_Pressure is held against 3 although Show
// gets it with divisor 10. Two marks also depend on whether a control is enabled, so after a
// change of enabling this must run again for them to follow.
void IN_Show_Defaults(Wizard_Steps_View& v)
{
    const C& c = Configuration;
    Mark(v.Edit_CFG_PG_Temper, c.PG_Temper != 40);
    Mark(v.Edit_CFG_PG_Pressure, c.PG_Pressure != 3);
    Mark(v.Edit_CFG_PG_RPM, c.PG_RPM != 1000);
    Mark(v.Edit_CFG_PG_Time, c.PG_Time != 20);
    Mark(v.Edit_CFG_PG_Delay, c.PG_Delay != 5);
    // The default is on, so the box is marked when preheating is off.
    Mark(v.CheckBox_CFG_PG_Preheating, !c.PG_Preheating);
    Mark(v.Edit_CFG_PG_Preheating, Own_Enabled(v.Edit_CFG_PG_Preheating) && c.PG_Preheating_ms != 10);
    Mark(v.Edit_CFG_GP_Pressure, c.GP_Pressure != 5);
    Mark(v.Edit_CFG_GP_Time, c.GP_Time != 10);
    Mark(v.Edit_CFG_GP_TempVap, Own_Enabled(v.UpDown_CFG_GP_TempVap) && c.GP_TempVap != 20);
}

// The number is the caller's; the record is neither read nor changed.
void IN_Show_Current_RPM(Wizard_Steps_View& v, int rpm)
{
    Set_Text(v.Edit_CFG_RPM_Source, QString::number(rpm));
}

// Shares Image_CFG_Polarity with the minus variant, so the later call decides which pulse is seen.
void IN_Draw_Polarity_Plus(Wizard_Steps_View& v)
{
    Draw_Polarity_Pulse(v.Image_CFG_Polarity, true);
}

void IN_Draw_Polarity_Minus(Wizard_Steps_View& v)
{
    Draw_Polarity_Pulse(v.Image_CFG_Polarity, false);
}

// The plus and minus signs have a picture each, so drawing one leaves the other in place.
void IN_Draw_Plus_Sign(Wizard_Steps_View& v, const QColor& colour)
{
    Draw_Polarity_Sign(v.Image_CFG_Plius, colour, true);
}

void IN_Draw_Minus_Sign(Wizard_Steps_View& v, const QColor& colour)
{
    Draw_Polarity_Sign(v.Image_CFG_Minus, colour, false);
}
