#include "record/calibration_curve.h"

#include <algorithm>

#include "platform/state_reset.h"
std::uint8_t CLB_Last_Point = CLB_Last_Point_Nine;
std::array<std::int32_t, CLB_Points_Max> CLB_Petrol_Point{};
std::array<std::int32_t, CLB_Points_Max> CLB_Gas_Point{};
std::int32_t CLB_Petrol_Range = 0;
std::int32_t CLB_Gas_Range = CLB_Gas_Range_Max;
std::array<std::uint8_t, CLB_Points_Max> CLB_Petrol_Abscissa{};
int CLB_Learn_Count = 0;
std::array<std::int32_t, CLB_Trace_Bins> Trace_Points{};

namespace {

constexpr std::array<std::uint8_t, CLB_Points_Max> Abscissa_Nine{0, 2, 4, 6, 9, 12, 16, 20, 25};
constexpr std::array<std::uint8_t, CLB_Points_Max> Abscissa_Six{0, 2, 5, 10, 15, 20, 0, 0, 0};

int Last_Index()
{
    return std::min<int>(CLB_Last_Point, CLB_Points_Max - 1);
}

}  // namespace

void CLB_Set_Points_Count(bool nine)
{
    CLB_Last_Point = nine ? CLB_Last_Point_Nine : CLB_Last_Point_Six;
    CLB_Petrol_Range = nine ? CLB_Petrol_Range_Nine : CLB_Petrol_Range_Six;
    CLB_Petrol_Abscissa = nine ? Abscissa_Nine : Abscissa_Six;
    CLB_Gas_Range = CLB_Gas_Range_Max;
    CLB_Learn_Count = CLB_Petrol_Range / 10;
    std::fill_n(Trace_Points.begin(), CLB_Learn_Count, 0);
}

void CLB_Shift_Gas_Points(std::int32_t delta)
{
    for (int i = 0; i <= Last_Index(); ++i)
        CLB_Gas_Point[static_cast<std::size_t>(i)] += delta;
}

void CLB_Curve_Reset()
{
    CLB_Last_Point = CLB_Last_Point_Nine;
    CLB_Petrol_Point = {};
    CLB_Gas_Point = {};
    CLB_Petrol_Range = 0;
    CLB_Gas_Range = CLB_Gas_Range_Max;
    CLB_Petrol_Abscissa = {};
    CLB_Learn_Count = 0;
    Trace_Points = {};
}

int CLB_Last_Index()
{
    return std::min<int>(CLB_Last_Point, CLB_Points_Max - 1);
}

Change_Notice& CLB_Curve_Notice()
{
    static Change_Notice notice;
    return notice;
}

void CLB_Curve_Changed()
{
    CLB_Curve_Notice().Raise();
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("record/calibration_curve", Unit,
    CLB_Last_Point, CLB_Petrol_Point, CLB_Gas_Point, CLB_Petrol_Range, CLB_Gas_Range, CLB_Petrol_Abscissa,
    CLB_Learn_Count, Trace_Points);
