#pragma once
// The scales of the main window's dials: the range each dial shows, the angles
// its needle turns through, and the marks printed on its face. The needle and
// the face's ticks both take their angles from here, so that a needle always
// points at the mark of its value, at any size of the dial.
//
// Angles are in degrees from straight down (0) through right (90), up (180)
// and left (270); a point at angle a and distance r from the centre lies at
// x = centre + r sin a, y = centre + r cos a (y downward).

#include <QPoint>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <vector>

// The four scales; the three pressure dials share one, and so do the two
// temperature dials.
enum class Dial_Scale_Kind { RPM, Pressure, Temperature, Voltage };
inline constexpr int Dial_Scale_Count = 4;

struct Dial_Scale {
    Dial_Scale_Kind Kind;
    // In the live value's own unit: r.p.m., 0.01 bar, 0.1 °C, 0.01 V.
    std::int32_t Minimum;
    std::int32_t Maximum;
    double Angle_At_Minimum;
    double Angle_At_Maximum;
    // The needle's shape, in percent of half the dial's width: how far its tip
    // stays short of the rim, and half the width of its base.
    std::uint8_t Tip_Cut_Percent;
    std::uint8_t Base_Percent;

    // The face: a tick every Minor_Step, a longer numbered one every
    // Major_Step (both counted from 0, in the value's unit); a number is the
    // value divided by Number_Unit, shown with Number_Decimals.
    std::int32_t Minor_Step;
    std::int32_t Major_Step;
    std::int32_t Number_Unit;
    int Number_Decimals;
    // A band of the face marked as a warning (none when both are equal).
    std::int32_t Warning_From;
    std::int32_t Warning_To;
    // The unit printed on the face (UTF-8).
    const char* Unit_Text;
};

const Dial_Scale& Dial_Scale_Of(Dial_Scale_Kind kind);

// The needle's angle for a value. Values beyond the range are not held to
// it: the needle turns past the scale's ends, as the live display shows them.
double Dial_Angle(const Dial_Scale& scale, double value);

// The value a needle is drawn at: beyond the scale it stops a little past
// the end it left (a twentyfifth of the range), never going round into the
// gap and on to the other end (0 V would otherwise point at full scale).
std::int32_t Dial_Needle_Held(const Dial_Scale& scale, std::int32_t value);

// A point at an angle and a distance from a centre (see the convention above).
QPointF Dial_Point(QPointF centre, double angle, double distance);

struct Dial_Tick {
    std::int32_t Value;
    bool Major;
    double Angle;
};
// The face's ticks from the minimum to the maximum, in rising value.
std::vector<Dial_Tick> Dial_Ticks(const Dial_Scale& scale);

// The number printed at a major tick ("4", "1.5", "-50").
QString Dial_Tick_Number(const Dial_Scale& scale, std::int32_t value);

// The needle's triangle, in whole pixels of a picture width x height whose
// centre is (width div 2, width div 2). tip_cut and base are in percent of
// half the width, shift_x and shift_y move the triangle by percent of half
// the width (the main window's dials do not move it).
struct Dial_Needle_Triangle {
    QPoint Tip;
    QPoint Base_Left;   // at the angle minus 90 degrees
    QPoint Base_Right;  // at the angle plus 90 degrees
};
Dial_Needle_Triangle Dial_Needle_Shape(int tip_cut, int base, int shift_x, int shift_y, double angle_at_maximum,
                                       double angle_at_minimum, std::int32_t minimum, std::int32_t maximum,
                                       std::int32_t value, int width);
// The main window's needle of a scale for a value.
Dial_Needle_Triangle Dial_Needle_Shape(const Dial_Scale& scale, std::int32_t value, int width);
