/*
 * Puts the parts of an ECU copy that are known back into the record, and marks the unknown ones so
 * that the next write skips them. The marks are shared state, Inject_Factor_Pairs_Left_Out and
 * CLB_Curve_Left_Out, set together from one copy. A reply tick clears them once no transmit is
 * under way, or the caller ends them early.
 */
#include "config/give_back.h"

#include <QStringLiteral>

#include "link/param_neighbours.h"
#include "link/reply_ticks.h"
#include "platform/state_reset.h"
#include "record/calibration_curve.h"
#include "record/config_file_state.h"

namespace {

Reply_Tick_List::Registration Left_Out_Tick;

}  // namespace

std::optional<Configuration_Class> Give_Back_Configuration(const ECU_Image& copy)
{
    return ECU_Configuration_Over(Configuration, copy);
}

bool Give_Back_Curve(const ECU_Image& copy)
{
    if (!copy.Curve_Known)
        return false;
    CLB_Petrol_Point = copy.Petrol;
    CLB_Gas_Point = copy.Gas;
    CLB_Idle_Point = copy.Idle;
    return true;
}

void Give_Back_Factors(const ECU_Image& copy)
{
    // Bounded by the shorter of the two arrays, so neither is read or written past its end.
    for (std::size_t k = 0; k < Inject_Factor.size() && k < copy.Factors.size(); ++k)
        if (copy.Factor_Known[k])
            Inject_Factor[k] = copy.Factors[k];
}

std::uint8_t Give_Back_Factor_Pairs_Unknown(const ECU_Image& copy)
{
    std::uint8_t unknown = 0;
    // Up to four injectors always check two pairs, so with three injectors the fourth factor still
    // counts.
    const int pairs = Configuration.Inject_Num > 4 ? 3 : 2;
    for (int pair = 0; pair < pairs; ++pair) {
        const auto k = static_cast<std::size_t>(2 * pair);
        // One unknown factor spoils its pair: if only index 3 is unknown, pair 1 is marked and the
        // result is 2.
        if (!copy.Factor_Known[k] || !copy.Factor_Known[k + 1])
            unknown = static_cast<std::uint8_t>(unknown | (1u << pair));
    }
    return unknown;
}

void Give_Back_Leave_Out(const ECU_Image& copy)
{
    Inject_Factor_Pairs_Left_Out = Give_Back_Factor_Pairs_Unknown(copy);
    CLB_Curve_Left_Out = !copy.Curve_Known;
    // Assigning the registration replaces that of an earlier call, and the marks outlast every
    // reply that arrives while Transmit_Busy is set.
    Left_Out_Tick = Register_Reply_Tick(QStringLiteral("give-back parts left out"), [] {
        if (!Transmit_Busy)
            Give_Back_Leave_Out_End();
    });
}

void Give_Back_Leave_Out_End()
{
    Inject_Factor_Pairs_Left_Out = 0;
    CLB_Curve_Left_Out = false;
    // The list runs a copy: the tick may take itself off.
    Left_Out_Tick.Reset();
}

namespace {

void Give_Back_Reset()
{
    Left_Out_Tick.Reset();
}

}  // namespace

// Back to how the program starts, before every test.
ZELMAR_STATE_RESET("config/give_back", Unit, Give_Back_Reset);
