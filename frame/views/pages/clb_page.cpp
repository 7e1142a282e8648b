/*
 * Creates the controls of the calibration page, gives them their starting state and lays them out
 * around a chart of fixed size. Creation and placement are separate steps, so that a window can
 * take the controls and arrange them itself; creation has to come first, because placement works
 * on the pointers it stores in the view. The live-values panel is optional, and placement
 * recognises its absence by a null pointer. That panel, the map panel and the trace panel share
 * one rectangle, with the last two hidden at the start.
 */
#include "frame/views/pages/clb_page.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "frame/views/image_control.h"
#include "frame/views/pages/page_layout.h"
#include "platform/state_reset.h"
#include "platform/views/vcl_controls.h"

// Building a page fills the view it is given but does not set this pointer; the window that shows
// the page has to do that.
Clb_View* View_CLB = nullptr;

namespace {

// The chart keeps its design size: the curve editor's margins and scales are computed from it.
constexpr int Chart_Width = 545;
// From y 2 the chart ends at 362, which leaves 4 pixels before the first button row at 366.
constexpr int Chart_Height = 360;

// Right of the chart: the point edits above, the three panels that take turns below.
constexpr int Side_X = 552;
constexpr int Panel_Y = 108;
constexpr int Panel_Width = 216;
// 108 + 254 = 362, so the panels end level with the bottom of the chart.
constexpr int Panel_Height = 254;

// The columns end at 146 + 70 = 216 and 110 + 106 = 216, flush with the panel width, and the last
// row ends at 78 + 26 = 104, just above the panels at 108.
void Place_Point_Edits(QWidget* sheet, Clb_View& v)
{
    Page_Place(v.CheckBox_CLB_Grid, sheet, Side_X, 4, 16, 18);
    Page_Place(v.Label_CLB_Grid, sheet, Side_X + 18, 5, 90, 16);
    Page_Place(v.CheckBox_CLB_Idling, sheet, Side_X + 110, 4, 16, 18);
    Page_Place(v.Label_CLB_Idling, sheet, Side_X + 128, 5, 88, 16);

    // Cursor position (x/y) and the selected point's times, both read-only.
    Page_Place(v.Label_CLB_Gas_Point, sheet, Side_X, 31, 70, 16);
    // Gas is the chart's vertical value and petrol the horizontal one, so the y edit belongs to
    // the gas row and the x edit to the petrol row.
    Page_Place(v.Edit_y_pos, sheet, Side_X + 72, 28, 70, 22);
    Page_Place(v.Edit_CLB_Gas, sheet, Side_X + 146, 28, 70, 22);
    Page_Place(v.Label_CLB_Petrol_Point, sheet, Side_X, 57, 70, 16);
    Page_Place(v.Edit_x_pos, sheet, Side_X + 72, 54, 70, 22);
    Page_Place(v.Edit_CLB_Petrol, sheet, Side_X + 146, 54, 70, 22);

    Page_Place(v.Label_CLB_Point_Num, sheet, Side_X, 83, 70, 16);
    Page_Place(v.CheckBox_CLB_Map_Ctrl, sheet, Side_X + 72, 82, 16, 18);
    Page_Place(v.CheckBox_CLB_Map_Ctrl2, sheet, Side_X + 90, 82, 16, 18);
    Page_Place(v.Button_CLB_Map_Ctrl, sheet, Side_X + 110, 78, 106, 26);
}

void Place_Live_Panel(QWidget* sheet, Clb_View& v)
{
    // The placed panel becomes the parent of everything below, so those positions are relative to
    // its corner.
    QWidget* panel = Page_Place(v.Panel_CLB, sheet, Side_X, Panel_Y, Panel_Width, Panel_Height);
    // One live value a row: its label and its digit display.
#define CLB_LIVE_ROW(Label, Image, y, height)                        \
    Page_Place(v.Label, panel, 6, (y) + ((height) - 16) / 2, 84, 16); \
    Page_Place(v.Image, panel, 94, (y), 116, (height))
    // The 16-pixel label is centred on its display: for y 4 and height 28 it stands at 4 + 12 / 2
    // = 10.
    CLB_LIVE_ROW(Label_CLB_RPM, Image_CLB_RPM, 4, 28);
    CLB_LIVE_ROW(Label_CLB_Petrol, Image_CLB_Petrol, 36, 28);
    CLB_LIVE_ROW(Label_CLB_Gas, Image_CLB_Gas, 68, 28);
    Page_Place(v.Label_CLB_Pressure, panel, 6, 100, 204, 16);
    // The label and image names differ in spelling here, which is why the macro takes both instead
    // of building them from one stem.
    CLB_LIVE_ROW(Label_CLB_PressureDifferent, Image_CLB_PressureDifferential, 118, 26);
    CLB_LIVE_ROW(Label_CLB_PressureCollector, Image_CLB_PressureCollector, 148, 26);
    CLB_LIVE_ROW(Label_CLB_TempGas, Image_CLB_TempGas, 178, 26);
    CLB_LIVE_ROW(Label_CLB_Liambda, Image_CLB_Liambda, 208, 26);
#undef CLB_LIVE_ROW

    Page_Place(v.Label_CLB_Lean, panel, 6, 236, 34, 16);
    Page_Place(v.TrackBar_CLB_Liambda, panel, 42, 235, 132, 18);
    Page_Place(v.Label_CLB_Rich, panel, 176, 236, 34, 16);
}

// Takes exactly the rectangle of the live panel, so only one of them should be visible at a time.
void Place_Map_Panel(QWidget* sheet, Clb_View& v)
{
    QWidget* panel = Page_Place(v.Panel_Map, sheet, Side_X, Panel_Y, Panel_Width, Panel_Height);
    Page_Place(v.Label_MAP_Clear, panel, 8, 8, 200, 16);
    Page_Place(v.Button_MAP_Clear_Gas, panel, 8, 28, 96, 26);
    Page_Place(v.Button_MAP_Clear_Petrol, panel, 112, 28, 96, 26);
    Page_Place(v.Label_MAP_Top, panel, 8, 66, 200, 16);
    Page_Place(v.RadioButton_MAP_TopLayer1, panel, 8, 86, 96, 20);
    Page_Place(v.RadioButton_MAP_TopLayer0, panel, 112, 86, 96, 20);
}

void Place_Trace_Panel(QWidget* sheet, Clb_View& v)
{
    QWidget* panel = Page_Place(v.Panel_Trace, sheet, Side_X, Panel_Y, Panel_Width, Panel_Height);
    Page_Place(v.Label_TRC_Inject, panel, 8, 8, 200, 16);
    Page_Place(v.Edit_TRC_Inject, panel, 8, 28, 40, 22);
    // Starts at 8 + 40 = 48, where the edit ends, so the two look like one control.
    Page_Place(v.UpDown_TRC_Inject, panel, 48, 28, 17, 22);
    Page_Place(v.Button_TRC_Clear, panel, 112, 26, 96, 26);
}

// Under the chart: the transfer and file buttons, then the two view toggles.
void Place_Buttons(QWidget* sheet, Clb_View& v)
{
    // Five buttons end at 2 + 4 * 110 + 105 = 547, the right edge of the chart.
    constexpr int W = 105, H = 26, Step = 110;
    Page_Place(v.Button_CLB_Receiv, sheet, 2, 366, W, H);
    Page_Place(v.Button_CLB_Transmitt, sheet, 2 + Step, 366, W, H);
    Page_Place(v.Button_CLB_Save, sheet, 2 + 2 * Step, 366, W, H);
    Page_Place(v.Button_CLB_Load, sheet, 2 + 3 * Step, 366, W, H);
    Page_Place(v.Button_CLB_Default, sheet, 2 + 4 * Step, 366, W, H);
    Page_Place(v.Button_CLB_Mapa, sheet, 2, 396, W, H);
    Page_Place(v.Button_CLB_Trace, sheet, 2 + Step, 396, W, H);
}

void Set_Up_Live_Panel(Clb_View& v)
{
    // The lambda bar only shows the voltage (hundredths of a volt, as on the General page).
    v.TrackBar_CLB_Liambda->setOrientation(Qt::Horizontal);
    // 500 hundredths make the full scale 5 V; the bar is disabled below so that the user cannot
    // drag it.
    v.TrackBar_CLB_Liambda->setRange(0, 500);
    v.TrackBar_CLB_Liambda->setEnabled(false);
    v.Label_CLB_Lean->setAlignment(Qt::AlignCenter);
    v.Label_CLB_Rich->setAlignment(Qt::AlignCenter);
}

}  // namespace

void Clb_Page_Create(QWidget* parent, Clb_View& view, bool with_live_panel)
{
    // ZG_CREATE_CONTROL receives only a kind and a name, so it relies on locals called sheet and
    // view; this alias supplies the first.
    QWidget* sheet = parent;
    CLB_CHART_CONTROLS(ZG_CREATE_CONTROL)
    if (with_live_panel) {
        CLB_LIVE_CONTROLS(ZG_CREATE_CONTROL)
    }
    CLB_TOOL_CONTROLS(ZG_CREATE_CONTROL)
    Clb_View& v = view;

    v.Label_CLB_Idling->setWordWrap(true);
    for (QLineEdit* edit : {v.Edit_y_pos, v.Edit_CLB_Gas, v.Edit_x_pos, v.Edit_CLB_Petrol})
        edit->setReadOnly(true);
    // The map control's two stages: always ticked, usable only in the map view.
    for (QCheckBox* box : {v.CheckBox_CLB_Map_Ctrl, v.CheckBox_CLB_Map_Ctrl2}) {
        box->setChecked(true);
        box->setEnabled(false);
    }
    v.Button_CLB_Map_Ctrl->setEnabled(false);
    if (with_live_panel)
        Set_Up_Live_Panel(v);

    Page_Up_Down_Read_Only(v.UpDown_TRC_Inject, 1, 6, 1, v.Edit_TRC_Inject);
    v.UpDown_TRC_Inject->Set_Position(1);
    // Hidden explicitly, so Qt does not reveal them when the sheet is shown.
    v.Panel_Map->hide();
    v.Panel_Trace->hide();

    // Each toggle stays down until pressed again.
    v.Button_CLB_Mapa->Set_Group_Index(1);
    v.Button_CLB_Mapa->Set_Allow_All_Up(true);
    // A group of its own, so pressing one toggle does not release the other.
    v.Button_CLB_Trace->Set_Group_Index(2);
    v.Button_CLB_Trace->Set_Allow_All_Up(true);
}

void Clb_Page_Place(QWidget* sheet, Clb_View& view)
{
    Page_Place(view.Image_CLB, sheet, 2, 2, Chart_Width, Chart_Height);
    Place_Point_Edits(sheet, view);
    // Null when the page was created without the live panel; its children are then null too and
    // must not be placed.
    if (view.Panel_CLB)
        Place_Live_Panel(sheet, view);
    Place_Map_Panel(sheet, view);
    Place_Trace_Panel(sheet, view);
    Place_Buttons(sheet, view);
}

void Clb_Page_Build(QWidget* sheet, Clb_View& view)
{
    Clb_Page_Create(sheet, view, true);
    Clb_Page_Place(sheet, view);
}

// Lists the live controls even for a page created without them. The list is built on the first
// call and lives until the program ends, so the reference stays valid.
const std::vector<Control_Name>& Clb_Page_Names()
{
    static const std::vector<Control_Name> names{CLB_PAGE_CONTROLS(ZG_VIEW_NAME)};
    return names;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("frame/views/pages/clb_page bindings", Binding,
    View_CLB);
