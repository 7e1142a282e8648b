/*
 * Carries out the Calibration page's buttons and boxes: default curve, receive, transmit, map and
 * trace views, clearing and the idle point. Bind_Calibration_Handlers connects them to the page in
 * View_CLB, and from then on each click edits shared curve or map state, queues a command for the
 * ECU, or switches panels and redraws. One setting, where the program's profile allows it, widens
 * receive and transmit from the calibration to the whole configuration.
 */
#include "config/views/calibration_handlers.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

#include "config/calibration_chart.h"
#include "config/calibration_curve_rules.h"
#include "record/calibration_curve.h"
#include "config/calibration_map_control.h"
#include "config/calibration_transmit.h"
#include "record/config_file_state.h"
#include "config/config_file_transmit.h"
#include "record/configuration_record.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "frame/views/pages/clb_page.h"
#include "frame/view_steps.h"
#include "link/link_state.h"
#include "link/param_neighbours.h"
#include "link/request_codes.h"
#include "platform/views/vcl_controls.h"

namespace {

// Work_Mode of the ECU running on gas.
constexpr std::uint8_t Work_Mode_Gas = 4;

// A button the page lacks counts as up.
bool Is_Down(const Speed_Button* button)
{
    return button && button->Down();
}

void Redraw()
{
    CLB_Redraw();
}

// The new points must be in place before the edit is reported. The selection is dropped last,
// since it referred to a point of the old curve.
void Button_CLB_DefaultClick()
{
    CLB_Default_Points();
    CLB_Curve_Edited();
    CLB_Deselect_Draw();
}

// Needs both the profile and the user's setting; without loaded settings only the calibration is
// transferred.
bool CLB_Whole_Configuration()
{
    return Current_Profile().CLB_Transfer_Follows_Save_Load_Data && Settings && Settings->Save_Load_Data;
}

void Button_CLB_ReceivClick()
{
    Queue_Pending_Command(CLB_Whole_Configuration() ? Cmd_Receive_CFG : Cmd_Receive_CLB);
}

void CheckBox_CLB_IdlingClick()
{
    // Unticking keeps the index: the editor uses it only while the box is ticked.
    if (CLB_Idle_Point == 0)
        CLB_Idle_Point = Idle_Point_Supported ? 2 : 1;
    Redraw();
}

void CheckBox_CLB_GridClick(bool checked)
{
    if (Settings)
        Settings->CLB_View_Grid = checked;
    Redraw();
}

std::function<void(const QString&)> map_ctrl_placement;

void Button_CLB_Map_CtrlClick()
{
    Map_Ctrl_Page page;
    page.Placed = map_ctrl_placement;
    // Looks View_CLB up again when called instead of capturing the page, which may be gone by
    // then.
    page.Tick_Stages = [] {
        if (Clb_View* v = View_CLB) {
            Set_Checked(v->CheckBox_CLB_Map_Ctrl, true);
            Set_Checked(v->CheckBox_CLB_Map_Ctrl2, true);
        }
    };
    page.Idling_Checked = View_CLB && View_CLB->CheckBox_CLB_Idling && View_CLB->CheckBox_CLB_Idling->isChecked();
    page.Redraw = Redraw;
    Calibr_Map_Control(page);
}

// Dereferences View_CLB without a test, so call it only while a page is bound. Both radio buttons
// are set, so that either may be missing.
void Top_Layer(bool petrol)
{
    Clb_View& v = *View_CLB;
    if (v.RadioButton_MAP_TopLayer0)
        v.RadioButton_MAP_TopLayer0->setChecked(petrol);
    if (v.RadioButton_MAP_TopLayer1)
        v.RadioButton_MAP_TopLayer1->setChecked(!petrol);
}

void Button_MAP_Clear_PetrolClick()
{
    Top_Layer(true);
    Queue_Pending_Command(Cmd_Clear_MAP_Petrol);
}

void Button_MAP_Clear_GasClick()
{
    Top_Layer(false);
    Queue_Pending_Command(Cmd_Clear_MAP_Gas);
}

// Runs on press and on release, and both times puts the cylinder choice back to 1 with the current
// Inject_Num as its limit. Here trace wins over map, so exactly one of the three panels is shown;
// CLB_Map_View gives map the priority instead.
void Button_CLB_TraceClick()
{
    Clb_View& v = *View_CLB;
    if (v.UpDown_TRC_Inject) {
        v.UpDown_TRC_Inject->Set_Max(Configuration.Inject_Num);
        v.UpDown_TRC_Inject->Set_Position(1);
    }
    const bool trace = Is_Down(v.Button_CLB_Trace);
    const bool map = Is_Down(v.Button_CLB_Mapa);
    Show_Control(v.Panel_Trace, trace);
    Show_Control(v.Panel_CLB, !trace && !map);
    Show_Control(v.Panel_Map, !trace && map);
    // Markers and collected points are cleared only when trace is switched on, so switching it off
    // keeps what was gathered.
    if (trace) {
        CLB_Trace_Reset_Markers();
        Trace_Points.fill(0);
    }
}

}  // namespace

void Button_CLB_TransmittClick()
{
    if (!CLB_Whole_Configuration()) {
        CLB_Transmit();
        return;
    }
    // The whole configuration, and the calibration after it.
    if (!ECU_Connected)
        return;
    // Set before the transmission starts, so that the request for the calibration is already there
    // when the configuration is on its way.
    Transmit_CLB_After_CFG = true;
    Configuration_Transmit();
}

void CLB_Map_View()
{
    Clb_View* view = View_CLB;
    if (!view)
        return;
    Clb_View& v = *view;
    const bool map = Is_Down(v.Button_CLB_Mapa);
    // Without map control support these three controls are left as they are, not disabled here.
    if (Map_Ctrl_Supported)
        for (QWidget* w : std::initializer_list<QWidget*>{v.CheckBox_CLB_Map_Ctrl2, v.CheckBox_CLB_Map_Ctrl,
                                                          v.Button_CLB_Map_Ctrl})
            Enable_Control(w, map);
    Show_Control(v.Panel_Map, map);
    if (map) {
        Show_Control(v.Panel_Trace, false);
        Show_Control(v.Panel_CLB, false);
        // On gas, Work_Mode 4, the gas layer comes on top; in every other mode it is petrol.
        Top_Layer(Work_Mode != Work_Mode_Gas);
        Queue_Pending_Command(Cmd_Receive_MAP);
    } else {
        const bool trace = Is_Down(v.Button_CLB_Trace);
        Show_Control(v.Panel_Trace, trace);
        Show_Control(v.Panel_CLB, !trace);
    }
    // The axes change with the view; connected, the map answers draw again.
    Redraw();
}

// Call once per page, after View_CLB is set: a second call would connect the two boxes again, and
// each click would then act twice. Each box is also the context of its connection, which therefore
// ends with the box.
void Bind_Calibration_Handlers()
{
    Clb_View* view = View_CLB;
    if (!view)
        return;
    Clb_View& v = *view;
    Map_Ctrl_Reset();
    On_Click(v.Button_CLB_Default, Button_CLB_DefaultClick);
    On_Click(v.Button_CLB_Receiv, Button_CLB_ReceivClick);
    On_Click(v.Button_CLB_Transmitt, Button_CLB_TransmittClick);
    On_Click(v.Button_CLB_Map_Ctrl, Button_CLB_Map_CtrlClick);
    On_Click(v.Button_MAP_Clear_Petrol, Button_MAP_Clear_PetrolClick);
    On_Click(v.Button_MAP_Clear_Gas, Button_MAP_Clear_GasClick);
    On_Click(v.Button_TRC_Clear, [] { Trace_Points.fill(0); });
    On_Click(v.Button_CLB_Mapa, CLB_Map_View);
    On_Click(v.Button_CLB_Trace, Button_CLB_TraceClick);
    // Only the user's click picks an idle point: the tick a calibration block
    // without an idle mark brings must not mark one, or the curve read from the
    // ECU would go back to it with a mark it never had.
    if (QCheckBox* idling = v.CheckBox_CLB_Idling)
        QObject::connect(idling, &QCheckBox::clicked, idling, [] { CheckBox_CLB_IdlingClick(); });
    // The grid box acts on every change, the program's own included.
    if (QCheckBox* grid = v.CheckBox_CLB_Grid)
        QObject::connect(grid, &QCheckBox::toggled, grid, [](bool checked) { CheckBox_CLB_GridClick(checked); });
}

// The function is copied into the map control at each click of its button, so a new one takes
// effect from the next click on.
void Set_Map_Ctrl_Placement(std::function<void(const QString& text)> place)
{
    map_ctrl_placement = std::move(place);
}
