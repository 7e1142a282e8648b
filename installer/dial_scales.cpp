/*
 * Turns a dial's value into positions on its face, from a constant table with one row per kind of
 * dial. Ticks and needles both get their angles from one linear interpolation, Angle_Of. The
 * needle's corners are then cut to whole pixels, while Dial_Point keeps fractions. No function
 * here changes shared state, so calls may come in any order, but the needle's shape is not limited
 * to the scale: a caller that wants it stopped near the ends passes the value through
 * Dial_Needle_Held first.
 */
#include "installer/dial_scales.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Ranges and angles are those the live display draws its needles with; the
// face's steps and warning band are the face's own.
const std::array<Dial_Scale, Dial_Scale_Count> Scales = {{
    {Dial_Scale_Kind::RPM, 0, 8000, 300.0, 60.0, 15, 7, 250, 1000, 1000, 0, 6500, 8000, "\xC3\x97" "1000"},
    {Dial_Scale_Kind::Pressure, 0, 250, 305.0, 55.0, 20, 6, 10, 50, 100, 1, 0, 0, "bar"},
    {Dial_Scale_Kind::Temperature, -550, 1750, 322.0, 38.0, 20, 6, 100, 500, 10, 0, 0, 0, "\xC2\xB0" "C"},
    {Dial_Scale_Kind::Voltage, 800, 1800, 280.0, 80.0, 20, 6, 50, 200, 100, 0, 0, 0, "V"},
}};

constexpr double Degree = 3.14159265358979323846 / 180.0;

// A share of half the width, truncated toward zero.
int Percent_Of_Half(int percent, int half)
{
    // The product is taken in 64 bits so that it cannot overflow before the division; 15 percent
    // of 150 gives 22.
    return static_cast<int>(static_cast<std::int64_t>(percent) * half / 100);
}

QPoint Needle_Point(int half, double angle, int distance, int shift_x, int shift_y)
{
    // Truncating the offset before adding the centre keeps opposite directions symmetric: 0.9 and
    // -0.9 both become 0. The shift comes last, so it moves the triangle without changing its
    // shape.
    return QPoint(half + static_cast<int>(std::trunc(distance * std::sin(angle * Degree))) + shift_x,
                  half + static_cast<int>(std::trunc(distance * std::cos(angle * Degree))) + shift_y);
}

// The needle's angle: the minimum at one angle, the maximum at the other.
double Angle_Of(double angle_at_minimum, double angle_at_maximum, std::int32_t minimum, std::int32_t maximum,
                double value)
{
    // An empty range would divide by zero, and the result could not be cast to a pixel.
    if (maximum == minimum)
        return angle_at_minimum;
    // For RPM 4000 this is 300 - 4000 * 240 / 8000 = 180, straight up.
    return angle_at_minimum - (value - minimum) * (angle_at_minimum - angle_at_maximum) / (maximum - minimum);
}

// The first multiple of step at or above value.
std::int32_t First_Multiple(std::int32_t value, std::int32_t step)
{
    // Division truncates toward zero, so a negative value already rounds up: -550 with step 100
    // gives -500. A positive value may land below and needs one more step. The step must not be 0.
    std::int32_t first = value / step * step;
    if (first < value)
        first += step;
    return first;
}

}  // namespace

const Dial_Scale& Dial_Scale_Of(Dial_Scale_Kind kind)
{
    // The kind is the row's index, so the rows of Scales must stay in the order of the enum.
    return Scales[static_cast<std::size_t>(kind)];
}

double Dial_Angle(const Dial_Scale& scale, double value)
{
    return Angle_Of(scale.Angle_At_Minimum, scale.Angle_At_Maximum, scale.Minimum, scale.Maximum, value);
}

std::int32_t Dial_Needle_Held(const Dial_Scale& scale, std::int32_t value)
{
    // For the voltage dial this is 1000 / 25 = 40, so 0 is held at 760, which lies at 288 degrees.
    const std::int64_t past = (static_cast<std::int64_t>(scale.Maximum) - scale.Minimum) / 25;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, scale.Minimum - past, scale.Maximum + past));
}

QPointF Dial_Point(QPointF centre, double angle, double distance)
{
    return QPointF(centre.x() + distance * std::sin(angle * Degree), centre.y() + distance * std::cos(angle * Degree));
}

std::vector<Dial_Tick> Dial_Ticks(const Dial_Scale& scale)
{
    std::vector<Dial_Tick> ticks;
    // Both ends may lie between ticks: the temperature dial runs from -550 to 1750 but has ticks
    // from -500 to 1700.
    for (std::int32_t v = First_Multiple(scale.Minimum, scale.Minor_Step); v <= scale.Maximum; v += scale.Minor_Step)
        ticks.push_back({v, v % scale.Major_Step == 0, Dial_Angle(scale, v)});
    return ticks;
}

QString Dial_Tick_Number(const Dial_Scale& scale, std::int32_t value)
{
    QString text = QString::number(static_cast<double>(value) / scale.Number_Unit, 'f', scale.Number_Decimals);
    // Only a fraction loses its zeros: 200 / 100 goes from "2.0" to "2", while a "10" printed
    // without decimals must keep its zero.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

Dial_Needle_Triangle Dial_Needle_Shape(int tip_cut, int base, int shift_x, int shift_y, double angle_at_maximum,
                                       double angle_at_minimum, std::int32_t minimum, std::int32_t maximum,
                                       std::int32_t value, int width)
{
    const int half = width / 2;
    const double angle = Angle_Of(angle_at_minimum, angle_at_maximum, minimum, maximum, value);
    const int dx = Percent_Of_Half(shift_x, half);
    const int dy = Percent_Of_Half(shift_y, half);
    const int base_distance = Percent_Of_Half(base, half);
    // With width 200, RPM 4000 has its tip at (100, 15) and its base at (107, 100) and (93, 100).
    return {Needle_Point(half, angle, half - Percent_Of_Half(tip_cut, half), dx, dy),
            Needle_Point(half, angle - 90.0, base_distance, dx, dy),
            Needle_Point(half, angle + 90.0, base_distance, dx, dy)};
}

Dial_Needle_Triangle Dial_Needle_Shape(const Dial_Scale& scale, std::int32_t value, int width)
{
    return Dial_Needle_Shape(scale.Tip_Cut_Percent, scale.Base_Percent, 0, 0, scale.Angle_At_Maximum,
                             scale.Angle_At_Minimum, scale.Minimum, scale.Maximum, value, width);
}
