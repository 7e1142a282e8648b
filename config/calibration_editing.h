#pragma once
// Editing the calibration curve with the mouse and the keys: selecting the
// point under the cursor, dragging it in steps of 50 µs, moving an end
// segment about a pivot, the break point, and the arrow keys. All positions
// are injection times in µs; the page turns pixels into them
// (config/calibration_geometry.h) and shows what this unit reports through
// the chart's view (config/calibration_chart.h).

#include <cstdint>

// A drag moves a point by whole steps of this many µs from where it was grabbed.
inline constexpr std::int32_t CLB_Drag_Step = 50;
// A point is found within this many pixels of the cursor.
inline constexpr int CLB_Select_Pixels = 3;

// Selects the first point within CLB_Select_Pixels of the position.
void CLB_Select_Point(std::int32_t petrol, std::int32_t gas);
// Shows the position; drags the selected point while dragging, else selects.
void CLB_Drag_Point(std::int32_t petrol, std::int32_t gas);
// Moves the gas times of points first..last about the pivot so that the
// dragged end lands on target; points that would leave 0..32000 µs stay.
void CLB_Move_Segment(std::int32_t target, int pivot, int dragged, int last, int first);
// Digit keys ('0'..'8'): select, deselect, pin or unpin the break point.
// Any other key value runs only the break-point part for the selected point.
void CLB_Key_Select_Point(int key);
// Arrow keys (Qt key codes) move the point chosen by digit by 50 µs.
void CLB_Key_Move_Point(int qt_key);
// Esc: nothing selected, no key drag.
void CLB_Key_Escape();
// 'P' held pins (pressed true, released false); 'O' unpins (while armed).
void CLB_Knik_P(bool pressed);
void CLB_Knik_O();
// A position on the bitmap (pixels) to the drag; while dragging, the dragged
// point's own pixel stands for its own times.
void CLB_Mouse_Move(int x, int y);
// The window that holds the chart closed: nothing chosen, no drag, no key
// selection, no pin half made (a pinned break point stays), and an edit that
// was never sent goes back to what the ECU holds.
void CLB_Chart_Closed();
