/*
 * Keeps the working curve that charts and steps change, and tells it apart from the curve the ECU
 * image holds. CLB_Curve_Hold copies the working points into the image, and CLB_Curve_Give_Back
 * copies them the other way. Between the two, Edit_Unsent marks a chart's edit and Step_On_Its_Way
 * a diagram step, whose points must not be taken for an edit. A CLB_Curve_Change has to live
 * around the step that moves the points.
 */
#include "record/calibration_curve.h"

#include <algorithm>

#include "platform/state_reset.h"
#include "record/ecu_image.h"

std::uint8_t CLB_Last_Point = CLB_Last_Point_Nine;
std::array<std::int32_t, CLB_Points_Max> CLB_Petrol_Point{};
std::array<std::int32_t, CLB_Points_Max> CLB_Gas_Point{};
std::uint8_t CLB_Idle_Point = 0;
std::int32_t CLB_Petrol_Range = 0;
std::int32_t CLB_Gas_Range = CLB_Gas_Range_Max;
std::array<std::uint8_t, CLB_Points_Max> CLB_Petrol_Abscissa{};
int CLB_Learn_Count = 0;
std::array<std::int32_t, CLB_Trace_Bins> Trace_Points{};

namespace {

// The points as the ECU holds them are the one image's (record/ecu_image.h).
const bool& Held_Known = ECU_Held().Curve_Known;
const std::array<std::int32_t, CLB_Points_Max>& Held_Petrol = ECU_Held().Petrol;
const std::array<std::int32_t, CLB_Points_Max>& Held_Gas = ECU_Held().Gas;
const std::uint8_t& Held_Idle = ECU_Held().Idle;
// Whether a chart's edit waits.
bool Edit_Unsent = false;
// The points differ from the ECU's by a diagram step still on its way to it.
bool Step_On_Its_Way = false;

constexpr std::array<std::uint8_t, CLB_Points_Max> Abscissa_Nine{0, 2, 4, 6, 9, 12, 16, 20, 25};
// The last three zeros only fill the array; with six points the last index is 5.
constexpr std::array<std::uint8_t, CLB_Points_Max> Abscissa_Six{0, 2, 5, 10, 15, 20, 0, 0, 0};

int Last_Index()
{
    // Keeps a last point that is too large inside the arrays: 12 gives 8.
    return std::min<int>(CLB_Last_Point, CLB_Points_Max - 1);
}

}  // namespace

void CLB_Set_Points_Count(bool nine)
{
    CLB_Last_Point = nine ? CLB_Last_Point_Nine : CLB_Last_Point_Six;
    CLB_Petrol_Range = nine ? CLB_Petrol_Range_Nine : CLB_Petrol_Range_Six;
    CLB_Petrol_Abscissa = nine ? Abscissa_Nine : Abscissa_Six;
    CLB_Gas_Range = CLB_Gas_Range_Max;
    // Needs the new petrol range set above: 25000 gives 2500 bins, the whole array, and 20000
    // gives 2000. Only the bins in use are cleared below.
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
    CLB_Idle_Point = 0;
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
    // Built on the first call, so a subscriber never meets a notice that is not yet constructed.
    static Change_Notice notice;
    return notice;
}

void CLB_Curve_Changed()
{
    Edit_Unsent = false;
    CLB_Curve_Notice().Raise();
}

void CLB_Curve_Hold()
{
    ECU_Image_Take_Curve(CLB_Petrol_Point, CLB_Gas_Point, CLB_Idle_Point);
    Edit_Unsent = false;
    Step_On_Its_Way = false;
}

void CLB_Curve_Hold_Read(const std::array<std::int32_t, CLB_Points_Max>& petrol_before,
                         const std::array<std::int32_t, CLB_Points_Max>& gas_before, std::uint8_t idle_before,
                         bool step_waits)
{
    // Read before CLB_Curve_Hold, which clears Step_On_Its_Way.
    const bool keep = step_waits && Step_On_Its_Way;
    // The working arrays still hold the points just read. Putting the step's points back first
    // would record them as the ECU's.
    CLB_Curve_Hold();
    ECU_Image_Read(ECU_Part_Curve);
    if (!keep)
        return;
    CLB_Petrol_Point = petrol_before;
    CLB_Gas_Point = gas_before;
    CLB_Idle_Point = idle_before;
    Step_On_Its_Way = true;
}

bool CLB_Curve_Held_Known()
{
    return Held_Known;
}

std::array<std::int32_t, CLB_Points_Max> CLB_Held_Petrol_Points()
{
    return Held_Petrol;
}

std::array<std::int32_t, CLB_Points_Max> CLB_Held_Gas_Points()
{
    return Held_Gas;
}

std::uint8_t CLB_Held_Idle_Point()
{
    return Held_Idle;
}

void CLB_Curve_Edited()
{
    // An edit made after a step ends the step's exemption; otherwise CLB_Curve_Edit_Unsent would
    // stay false and the edit could not be given back.
    Edit_Unsent = true;
    Step_On_Its_Way = false;
}

bool CLB_Curve_Edit_Unsent()
{
    // A car file's curve is unsent as a chart's edit is: what counts is
    // whether the points are the ECU's.
    return Held_Known && !Step_On_Its_Way &&
           (Edit_Unsent || CLB_Petrol_Point != Held_Petrol || CLB_Gas_Point != Held_Gas || CLB_Idle_Point != Held_Idle);
}

bool CLB_Curve_Give_Back()
{
    if (!CLB_Curve_Edit_Unsent()) {
        // The mark goes even where the points stay, as when the ECU's curve is not known.
        Edit_Unsent = false;
        return false;
    }
    CLB_Petrol_Point = Held_Petrol;
    CLB_Gas_Point = Held_Gas;
    CLB_Idle_Point = Held_Idle;
    CLB_Curve_Changed();
    return true;
}

CLB_Curve_Change::CLB_Curve_Change()
{
    // Does nothing while an earlier step is on its way, so steps add up: from a held gas time of
    // 5000, two shifts of 100 give 5200, not 5100.
    CLB_Curve_Give_Back();
}

CLB_Curve_Change::~CLB_Curve_Change()
{
    // A series of steps goes on from the last: it is the main window's, not an edit.
    Step_On_Its_Way = Held_Known;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("record/calibration_curve", Unit,
    CLB_Last_Point, CLB_Petrol_Point, CLB_Gas_Point, CLB_Idle_Point, CLB_Petrol_Range, CLB_Gas_Range, CLB_Petrol_Abscissa,
    CLB_Learn_Count, Trace_Points);
ZELMAR_STATE_START_VALUES("record/calibration_curve held", Unit, Edit_Unsent, Step_On_Its_Way);
