/*
 * Keeps the chart's editing state and trace markers, and hands rendered images to the bound view.
 * Each drawing step renders one part off screen and passes it on with its offset on the bitmap.
 * Without a view the drawing calls return early, while the state can still be changed.
 */
#include "config/calibration_chart.h"

#include "config/calibration_draw.h"
#include "config/calibration_geometry.h"
#include "platform/state_reset.h"

int CLB_Selected_Point = -1;
int CLB_Knik_Point = 0;
std::int32_t CLB_Drag_Petrol = 0;
std::int32_t CLB_Drag_Gas = 0;
std::array<std::int32_t, CLB_Points_Max> CLB_Gas_Point_Grab{};
bool CLB_Left_Down = false;
bool CLB_Right_Down = false;
bool CLB_Knik_Armed = false;
bool CLB_Key_Selected = false;
bool CLB_Knik_Mode = false;

int CLB_Trace_Max_Y = 0;
int CLB_Trace_Max_X = 0;
QString CLB_Trace_Max_Text;
int CLB_Trace_Min_X = 0;
int CLB_Trace_Min_Y = 0;

namespace {

Calibration_Chart_View* Chart_View = nullptr;

}  // namespace

void Set_Calibration_Chart_View(Calibration_Chart_View* view)
{
    Chart_View = view;
}

Calibration_Chart_View* CLB_Chart_View()
{
    return Chart_View;
}

CLB_Page_State CLB_Page()
{
    return Chart_View ? Chart_View->Page_State() : CLB_Page_State{};
}

void CLB_Draw_Axes()
{
    // Before the chart has its size and axes there is nothing to draw on.
    if (!Chart_View || !CLB_Geometry_Ready())
        return;
    Chart_View->Show_Chart(CLB_Render_Axes(), QPoint(0, 0));
}

void CLB_Draw()
{
    // Skipped calls are not remembered, so the chart must be drawn again once the view and the
    // geometry are there.
    if (!Chart_View || !CLB_Geometry_Ready())
        return;
    Chart_View->Show_Chart(CLB_Render_Plot(), QPoint(CLB_Margin_X, CLB_Margin_Y));
}

void CLB_Deselect_Draw()
{
    CLB_Selected_Point = -1;
    CLB_Draw();
}

// The order matters: the scales come before the rendering, and the axes part covers the whole
// bitmap, so showing it after the plot would paint over the curve.
void CLB_Redraw()
{
    CLB_Set_Scale();
    CLB_Draw_Axes();
    CLB_Deselect_Draw();
}

void CLB_Trace_Reset_Markers()
{
    CLB_Trace_Max_Text.clear();
    // Pixel y grows downward, so these start at the bottom and right edges, and a sample inside
    // the plot lies above or left of them.
    CLB_Trace_Max_Y = CLB_Image_Height;
    CLB_Trace_Min_X = CLB_Plot_Width;
    CLB_Trace_Min_Y = CLB_Plot_Height;
}

// The markers go to 0 here, not to the plot's edges, and nothing is redrawn.
void CLB_Chart_Reset()
{
    CLB_Selected_Point = -1;
    CLB_Knik_Point = 0;
    CLB_Drag_Petrol = 0;
    CLB_Drag_Gas = 0;
    CLB_Gas_Point_Grab = {};
    CLB_Left_Down = false;
    CLB_Right_Down = false;
    CLB_Knik_Armed = false;
    CLB_Key_Selected = false;
    CLB_Knik_Mode = false;
    CLB_Trace_Max_Y = 0;
    CLB_Trace_Max_X = 0;
    CLB_Trace_Max_Text.clear();
    CLB_Trace_Min_X = 0;
    CLB_Trace_Min_Y = 0;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("config/calibration_chart", Unit,
    CLB_Selected_Point, CLB_Knik_Point, CLB_Drag_Petrol, CLB_Drag_Gas, CLB_Gas_Point_Grab, CLB_Left_Down,
    CLB_Right_Down, CLB_Knik_Armed, CLB_Key_Selected, CLB_Knik_Mode, CLB_Trace_Max_Y, CLB_Trace_Max_X,
    CLB_Trace_Max_Text, CLB_Trace_Min_X, CLB_Trace_Min_Y);
ZELMAR_STATE_START_VALUES("config/calibration_chart bindings", Binding,
    Chart_View);
