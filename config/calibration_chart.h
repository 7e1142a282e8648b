#pragma once
// The calibration chart's state: what the page's controls say (read by the
// view into flags, never from a widget here), the editing state of the curve
// and the trace markers; and the two drawing steps, which render off screen
// and hand the bitmap to the view that shows it.

#include <QImage>
#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>

#include "record/calibration_curve.h"

// The page's controls as the chart needs them; the view answers for them.
struct CLB_Page_State {
    bool Idle_Lock = false;          // CheckBox_CLB_Idling checked
    bool Map_View = false;           // Button_CLB_Mapa down
    bool Trace_On = false;           // Button_CLB_Trace down
    bool Map_Petrol_On_Top = false;  // RadioButton_MAP_TopLayer0 checked
};

// ---- editing ----
extern int CLB_Selected_Point;  // -1 = none
extern int CLB_Knik_Point;      // pinned break point, 1..last-1; 0 = none
extern std::int32_t CLB_Drag_Petrol;
extern std::int32_t CLB_Drag_Gas;
extern std::array<std::int32_t, CLB_Points_Max> CLB_Gas_Point_Grab;
extern bool CLB_Left_Down;
extern bool CLB_Right_Down;
extern bool CLB_Knik_Armed;
extern bool CLB_Key_Selected;
extern bool CLB_Knik_Mode;

// ---- trace markers (plot pixels) ----
extern int CLB_Trace_Max_Y;
extern int CLB_Trace_Max_X;
extern QString CLB_Trace_Max_Text;
extern int CLB_Trace_Min_X;
extern int CLB_Trace_Min_Y;
// Gas time in microseconds that fills the injection period at one r.p.m., for
// the "Max R.P.M." text, by the configured injection kind: 120 000 000 (two
// revolutions of a minute each, one injection a cycle) for sequential,
// 60 000 000 (one revolution) for non-sequential with the petrol pass and
// 30 000 000 (half a revolution) for the rest, non-sequential without the
// pass included.
double CLB_Trace_RPM_Constant(bool no_sequent, bool mono, bool petrol_pass);

// Cursor over the chart.
enum class CLB_Cursor { Default, Size_Vertical, Split_Horizontal, Size_All };

// What the editing and the drawing show; the Calibration page implements it.
class Calibration_Chart_View {
public:
    virtual ~Calibration_Chart_View() = default;
    // A rendered part of the chart, to be put onto the bitmap at 'at'.
    virtual void Show_Chart(const QImage& /*part*/, QPoint /*at*/) {}
    // Edit_x_pos and Edit_y_pos.
    virtual void Show_Cursor_Position(const QString& /*x*/, const QString& /*y*/) {}
    // Label_CLB_Point_Num, Edit_CLB_Petrol and Edit_CLB_Gas for a point; none.
    virtual void Show_Point(int /*index*/, std::int32_t /*petrol*/, std::int32_t /*gas*/) {}
    virtual void Show_No_Point() {}
    // No point and no values: the window's chart was closed.
    virtual void Show_Point_Cleared() {}
    virtual void Set_Cursor(CLB_Cursor /*cursor*/) {}
    virtual void Show_Hint(const QString& /*hint*/) {}
    virtual void Focus_Edit_X() {}
    virtual void Focus_Sheet() {}
    // The Calibration page is the one shown: its keys act only then.
    virtual bool Page_Shown() { return false; }
    virtual CLB_Page_State Page_State() { return {}; }
};

// The view the chart shows through; null shows nothing.
void Set_Calibration_Chart_View(Calibration_Chart_View* view);
Calibration_Chart_View* CLB_Chart_View();
// The page's controls now (all off without a view).
CLB_Page_State CLB_Page();

// The chart's frame, title and axis labels onto the whole bitmap.
void CLB_Draw_Axes();
// The plot area: grid, selection, trace, curve, points, map layers, live point.
void CLB_Draw();
// No point selected, then CLB_Draw.
void CLB_Deselect_Draw();
// The curve or the point count changed underneath the chart: scales, frame and plot again.
void CLB_Redraw();
// Trace: the markers back to "nothing seen" (Button_CLB_Trace pressed down).
void CLB_Trace_Reset_Markers();

// The chart's editing state and trace markers back to their start values.
void CLB_Chart_Reset();
