/*
 * Computes the page's influence limits, level lights and counter hours from arguments alone,
 * without reading or changing the record. The two influence limiters let Limit_Influence reduce
 * the value, then work out the control's maximum from the same support. Products are formed in 64
 * bits so that large inputs do not overflow before they are capped or divided.
 */
#include "config/configuration_show_rules.h"

#include <QLocale>

#include <algorithm>

#include "config/extended_params_limits.h"

namespace {

constexpr int Base_Influence_Cap = 100;  // the unsigned influences' up-downs
constexpr int Signed_Influence_Cap = 95;

}  // namespace

Base_Influence_Limit Limit_Base_Influence(Base_Influence which, int value, std::int64_t support_code,
                                          bool symmetric)
{
    Base_Influence_Limit limit;
    // Limit_Influence leaves the value for a code of 0: nothing to divide by.
    limit.Value = Limit_Influence(value, support_code, Slope_Shift_Pressure);
    // A negative code counts as 0, which makes the maximum 0 as well.
    const std::int64_t code = std::max<std::int64_t>(support_code, 0);
    // Clamped to int: a code from a damaged scale must not overflow the range.
    const int max = static_cast<int>(std::min<std::int64_t>(code * 25500 / 32768, 1 << 20));
    // A code of 200 gives 200 x 25500 / 32768 = 155, capped to 100 here. For CollPress the range
    // becomes -95..95 when symmetric and 0..155 otherwise.
    if (which != Base_Influence::CollPress) {
        limit.Max = std::min(max, Base_Influence_Cap);
        return limit;
    }
    limit.Has_Min = true;
    if (symmetric) {
        limit.Max = std::min(max, Signed_Influence_Cap);
        limit.Min = std::max(-max, -Signed_Influence_Cap);
    } else {
        limit.Max = max;
        limit.Min = 0;
    }
    return limit;
}

Temp_Gas_Limit Limit_Temp_Gas_Influence(int value, int support)
{
    Temp_Gas_Limit limit;
    limit.Value = Limit_Influence(value, support, Slope_Shift_TempGas);
    const std::int64_t code = std::max(support, 0);
    // A support of 10 gives 255000 / 4096 = 62; a support of 40 would give 249 and is capped to
    // 100.
    limit.Max = static_cast<int>(std::min<std::int64_t>(code * 25500 / 4096, Base_Influence_Cap));
    return limit;
}

Level_Leds_Lit Level_Leds_For(int level, const std::array<int, 5>& thresholds, bool inverted)
{
    Level_Leds_Lit lit;
    // Red starts lit and one threshold that does not agree puts it out for good, so it needs all
    // five.
    bool red = true;
    for (std::size_t k = 0; k < thresholds.size(); ++k) {
        const int t = thresholds[k];
        lit.Green[k] = inverted ? level < t : level >= t;
        red = red && (inverted ? level > t : level < t);
    }
    lit.Red = red;
    return lit;
}

Level_Leds_Lit Level_Leds_By_Reference(int count, int reference)
{
    // Whole division: a reference of 1288 gives t = 214. A count of 500 is below 5t, 4t and 3t
    // (1070, 856, 642) but not below 2t (428), so greens 1 to 3 are lit. A reference of 0 to 5
    // gives t = 0, and any count from 0 up shows red only.
    const std::int64_t t = reference / 6;
    Level_Leds_Lit lit;
    for (int k = 1; k <= 5; ++k)
        lit.Green[static_cast<std::size_t>(k - 1)] = count < (6 - k) * t;
    lit.Red = count >= 5 * t;
    return lit;
}

double Level_Counter_Hours(std::uint32_t counter)
{
    constexpr std::uint64_t Counter_Us = 32;
    constexpr double Us_Per_Hour = 3600000000.0;
    // The counter is widened before the multiplication; 112500000 counts x 32 µs are 3600000000
    // µs, exactly one hour.
    return static_cast<double>(static_cast<std::uint64_t>(counter) * Counter_Us) / Us_Per_Hour;
}

QString Level_Counter_Hours_Text(std::uint32_t counter)
{
    return QLocale().toString(Level_Counter_Hours(counter), 'f', 5);
}
