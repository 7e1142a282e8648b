#include "frame/views/pages/cfg_page.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>

#include "frame/views/image_control.h"
#include "frame/views/pages/cfg_page_sections.h"
#include "frame/views/pages/page_layout.h"
#include "platform/state_reset.h"
#include "platform/views/vcl_controls.h"

Cfg_View* View_CFG = nullptr;

namespace {

// Value edits change through their up-downs and arrow keys only; the car and
// owner fields and the search text are typed.
bool Is_Typed(const Cfg_View& v, const QLineEdit* edit)
{
    const QLineEdit* typed[] = {v.Edit_Car_Num,   v.Edit_Car_Model, v.Edit_Car_Engine, v.Edit_Car_Jet,
                                v.Edit_Date_Mounting_set, v.Edit_User_Name, v.Edit_User_Phone,
                                v.Edit_User_Address, v.Edit_CFG_User_Find};
    return std::find(std::begin(typed), std::end(typed), edit) != std::end(typed);
}

template <class Kind>
void Set_Read_Only(const Cfg_View&, Kind*)
{
}

void Set_Read_Only(const Cfg_View& v, QLineEdit* edit)
{
    if (edit)
        edit->setReadOnly(!Is_Typed(v, edit));
}

// What the page looks like before the program first shows a configuration:
// the first section of the list chosen, service and hidden-at-design controls
// hidden, value edits read-only.
void Set_Design_State(Cfg_View& v)
{
    for (int topic = 1; topic <= 18; ++topic) {
        const bool chosen = topic == 4;
        Cfg_Topic_Group(v, topic)->setVisible(chosen);
        Cfg_Topic_Picture(v, topic, true)->setVisible(chosen);
        Cfg_Topic_Picture(v, topic, false)->setVisible(!chosen);
    }
    // Section 13 belongs to the shorter list only.
    v.Label_CFG_13->hide();
    Cfg_Topic_Picture(v, 13, false)->hide();

    QWidget* hidden[] = {
        // Shown with the influence and car sections.
        v.Button_CFG_Infl_Default, v.Button_CFG_Infl_Clear, v.Button_CFG_User_New, v.Button_CFG_User_View,
        v.Button_CFG_User_Find, v.Button_CFG_User_Find_Again, v.Edit_CFG_User_Find,
        // Shown by a search that found nothing.
        v.Label_User_Not_Found,
        // Shown with the grid.
        v.Panel_CFG_Depend, v.Label_CFG_Depend, v.Edit_CFG_Depend, v.Label_CFG_Grid_RPM_Cols,
        v.Edit_CFG_Grid_RPM_Cols, v.UpDown_CFG_Grid_RPM_Cols, v.Label_CFG_Grid_RPM_Rows, v.Edit_CFG_Grid_RPM_Rows,
        v.UpDown_CFG_Grid_RPM_Rows, v.Button_CFG_Depend_Back,
        // The service display.
        v.Label_CFG_Ct, v.Edit_CFG_Ct, v.Edit_CFG_Ct_Indic, v.Label_CFG_St, v.Edit_CFG_St, v.Edit_CFG_St_Indic,
        v.Label_CFG_SaveMap_mls, v.Edit_CFG_Period_Save_Map, v.UpDown_CFG_Period_Save_Map, v.Label_CFG_Num_Save_Map,
        v.Edit_CFG_Num_Save_Map, v.UpDown_CFG_Num_Save_Map, v.Label_CFG_Influence_Control, v.Edit_CFG_Infl_CollPress,
        v.UpDown_CFG_Infl_CollPress, v.Button_CFG_Infl_CollPress_Set,
        // Hidden at design; the program shows it. (The variator's box stays in
        // sight: its label toggles it, and the state must be seen.)
        v.Panel_CFG_Gas_Level_Soft};
    for (QWidget* w : hidden)
        if (w)  // a control the program lacks
            w->hide();
    v.Button_CFG_User_Find_Again->setEnabled(false);

#define CFG_READ_ONLY(Kind, Name) Set_Read_Only(v, v.Name);
    CFG_PAGE_CONTROLS(CFG_READ_ONLY)
#undef CFG_READ_ONLY
}

}  // namespace

void Cfg_Page_Create(QWidget* sheet, Cfg_View& view)
{
    CFG_PAGE_CONTROLS(ZG_CREATE_CONTROL)
    Cfg_Setup_Frame(view);
    Cfg_Setup_Switching(view);
    Cfg_Setup_Engine(view);
    Cfg_Setup_Sensors(view);
    Cfg_Setup_Influences(view);
}

void Cfg_Page_Place_Workshop(QWidget* sheet, Cfg_View& view)
{
    // Placing order is stacking order: the sections lie over the options panel
    // and the grid panel over everything.
    Cfg_Place_Frame(sheet, view);
    Cfg_Page_Place_Sections(sheet, view);
    Cfg_Place_Grid(sheet, view);
}

void Cfg_Page_Place_Sections(QWidget* sheet, Cfg_View& view)
{
    Cfg_Place_Switching(sheet, view);
    Cfg_Place_Engine(sheet, view);
    Cfg_Place_Sensors(sheet, view);
    Cfg_Place_Influences(sheet, view);
    Cfg_Place_Car(sheet, view);
}

void Cfg_Page_Design_State(Cfg_View& view)
{
    Set_Design_State(view);
}

void Cfg_Page_Build(QWidget* sheet, Cfg_View& view)
{
    Cfg_Page_Create(sheet, view);
    Cfg_Page_Place_Workshop(sheet, view);
    Cfg_Page_Design_State(view);
}

const std::vector<Control_Name>& Cfg_Page_Names()
{
    static const std::vector<Control_Name> names{CFG_PAGE_CONTROLS(ZG_VIEW_NAME)};
    return names;
}

QWidget* Cfg_Topic_Group(const Cfg_View& v, int topic)
{
    QWidget* const groups[] = {v.GroupBox_CFG_SwitchPG,        v.GroupBox_CFG_SwitchGP,
                               v.GroupBox_CFG_SwitchGP_RPM,     v.GroupBox_CFG_RPM_Source,
                               v.GroupBox_CFG_Petrol_Inject_Type, v.GroupBox_CFG_Save_Map,
                               v.GroupBox_CFG_Injection,        v.GroupBox_CFG_Gas_Level_Set,
                               v.GroupBox_CFG_PressureSensor,   v.GroupBox_CFG_Liambda_Sensor,
                               v.GroupBox_CFG_GasType,          v.RadioGroup_CFG_Check_Sensors,
                               v.GroupBox_CFG_Influence,        v.GroupBox_CFG_CollPress,
                               v.GroupBox_CFG_Infl_Supp2,       v.GroupBox_IN_Car,
                               v.GroupBox_IN_Comments,          v.GroupBox_IN_User};
    return topic >= 1 && topic <= 18 ? groups[topic - 1] : nullptr;
}

QLabel* Cfg_Topic_Label(const Cfg_View& v, int topic)
{
    QLabel* const labels[] = {v.Label_CFG_1,  v.Label_CFG_2,  v.Label_CFG_3,  v.Label_CFG_4,  v.Label_CFG_5,
                              v.Label_CFG_6,  v.Label_CFG_7,  v.Label_CFG_8,  v.Label_CFG_9,  v.Label_CFG_10,
                              v.Label_CFG_11, v.Label_CFG_12, v.Label_CFG_13, v.Label_CFG_14, v.Label_CFG_15,
                              v.Label_CFG_16, v.Label_CFG_17, v.Label_CFG_18};
    return topic >= 1 && topic <= 18 ? labels[topic - 1] : nullptr;
}

Image_Control* Cfg_Topic_Picture(const Cfg_View& v, int topic, bool on)
{
    Image_Control* const off_pictures[] = {
        v.Image_CFG_1_off,  v.Image_CFG_2_off,  v.Image_CFG_3_off,  v.Image_CFG_4_off,  v.Image_CFG_5_off,
        v.Image_CFG_6_off,  v.Image_CFG_7_off,  v.Image_CFG_8_off,  v.Image_CFG_9_off,  v.Image_CFG_10_off,
        v.Image_CFG_11_off, v.Image_CFG_12_off, v.Image_CFG_13_off, v.Image_CFG_14_off, v.Image_CFG_15_off,
        v.Image_CFG_16_off, v.Image_CFG_17_off, v.Image_CFG_18_off};
    Image_Control* const on_pictures[] = {
        v.Image_CFG_1_on,  v.Image_CFG_2_on,  v.Image_CFG_3_on,  v.Image_CFG_4_on,  v.Image_CFG_5_on,
        v.Image_CFG_6_on,  v.Image_CFG_7_on,  v.Image_CFG_8_on,  v.Image_CFG_9_on,  v.Image_CFG_10_on,
        v.Image_CFG_11_on, v.Image_CFG_12_on, v.Image_CFG_13_on, v.Image_CFG_14_on, v.Image_CFG_15_on,
        v.Image_CFG_16_on, v.Image_CFG_17_on, v.Image_CFG_18_on};
    if (topic < 1 || topic > 18)
        return nullptr;
    return on ? on_pictures[topic - 1] : off_pictures[topic - 1];
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("frame/views/pages/cfg_page bindings", Binding,
    View_CFG);
