#pragma once
// The arithmetic behind the installer main window's panels: moving the
// calibration curve by its first and last gas times, the injector count's
// steps, and which injector button a key stands for. Pure: the panels read
// the controls and show the results.

#include <QString>
#include <cstdint>

#include "frame/virtual_keys.h"

// The offset: the curve's first gas time becomes v (µs). With parallel on the
// whole curve moves by the same amount; otherwise it turns about its last
// point. Every gas time stays within 0 .. CLB_Gas_Range_Max. Nothing while the
// curve has no petrol range yet.
void Diagram_Offset_Shift(std::int32_t v, bool parallel);
// The angle: the curve's last gas time becomes v (µs), the curve turning
// about its first point.
void Diagram_Angle_Shift(std::int32_t v);

// The offset and angle up-downs count tens of µs.
int Diagram_Offset_Position();
int Diagram_Angle_Position();
// A position as the panels show it: milliseconds with two decimals.
QString Diagram_Position_Text(int position);

// The injector count after a step of its up-down from `from` to `to`: there
// are no seven-cylinder engines, so 7 goes on to 8 going up, back to 6 going down.
int Inject_Num_Step(int from, int to);

// The injector button a key stands for: 1 .. 6 for Z X C V B N, All for A
// and the keypad's "*", None for any other key.
struct Inject_Key {
    enum Kind { None, Button, All } What = None;
    int Button_Number = 0;
    bool operator==(const Inject_Key&) const = default;
};
Inject_Key Inject_Key_Of(const Virtual_Key& key);
