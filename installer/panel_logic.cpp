#include "installer/panel_logic.h"

#include <algorithm>
#include <cmath>

#include "record/calibration_curve.h"

namespace {



std::int32_t& G(int i)
{
    return CLB_Gas_Point[static_cast<std::size_t>(i)];
}

std::int32_t P(int i)
{
    return CLB_Petrol_Point[static_cast<std::size_t>(i)];
}

// Truncation toward zero, as the curve's arithmetic has always rounded.
std::int32_t T(double x)
{
    return static_cast<std::int32_t>(std::trunc(x));
}

// The nearest whole µs, halves away from zero, for a distance of either sign.
std::int32_t Nearest(double x)
{
    return x >= 0 ? T(x + 0.5) : -T(-x + 0.5);
}

// A gas time the ECU can take: the axis is 0 .. 32 ms, and a negative time
// would reach it as a huge one.
std::int32_t On_Axis(std::int32_t x)
{
    return std::clamp<std::int32_t>(x, 0, CLB_Gas_Range_Max);
}

}  // namespace

void Diagram_Offset_Shift(std::int32_t v, bool parallel)
{
    // The end is the curve's own last point: a six-point curve has none at index 8.
    const int n = CLB_Last_Index();
    const double range = CLB_Petrol_Range;
    if (range <= 0)
        return;
    v = On_Axis(v);
    if (parallel) {
        const std::int32_t delta = v - G(0);
        for (int i = 1; i <= n; ++i)
            G(i) = On_Axis(G(i) + delta);
        G(0) = v;
        return;
    }
    const std::int32_t end = G(n);
    if (v < end && end > G(0)) {
        const double k = static_cast<double>(end - v) / (end - G(0));
        for (int i = 0; i < n; ++i) {
            const std::int32_t g = T(end - (end - G(i)) * k + 0.5);
            G(i) = g < 1 ? 0 : On_Axis(g);
        }
        return;
    }
    for (int i = 1; i < n; ++i)
        G(i) = On_Axis(T((end - v) / range * P(i) + v));
    G(0) = v;
}

void Diagram_Angle_Shift(std::int32_t v)
{
    const int n = CLB_Last_Index();
    const double range = CLB_Petrol_Range;
    if (range <= 0)
        return;
    v = On_Axis(v);
    const std::int32_t start = G(0);
    if (start < v && start < G(n)) {
        // The curve turns about its first point: every point's distance from
        // it grows or shrinks by k, above the start and below it alike.
        const double k = static_cast<double>(v - start) / (G(n) - start);
        for (int i = 1; i <= n; ++i)
            G(i) = On_Axis(Nearest((G(i) - start) * k) + start);
        return;
    }
    for (int i = 1; i < n; ++i) {
        const std::int32_t g = T((v - start) / range * P(i) + start);
        G(i) = g < 1 ? 0 : On_Axis(g);
    }
    G(n) = v;
}

int Diagram_Offset_Position()
{
    return G(0) / 10;
}

int Diagram_Angle_Position()
{
    return G(CLB_Last_Index()) / 10;
}

QString Diagram_Position_Text(int position)
{
    return QString::number(position / 100.0, 'f', 2);
}

int Inject_Num_Step(int from, int to)
{
    if (to != 7)
        return to;
    return from < 7 ? 8 : 6;
}

Inject_Key Inject_Key_Of(const Virtual_Key& key)
{
    static constexpr int Button_Keys[] = {Qt::Key_Z, Qt::Key_X, Qt::Key_C, Qt::Key_V, Qt::Key_B, Qt::Key_N};
    if (key.Keypad && key.Key == Qt::Key_Asterisk)
        return {Inject_Key::All, 0};
    if (key.Keypad)
        return {};
    if (key.Key == Qt::Key_A)
        return {Inject_Key::All, 0};
    for (int i = 0; i < 6; ++i)
        if (key.Key == Button_Keys[i])
            return {Inject_Key::Button, i + 1};
    return {};
}
