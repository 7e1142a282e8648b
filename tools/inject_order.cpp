/*
 * Works out the firing order by repeatedly picking the next larger start offset, and measures the
 * time between neighbours in such an order. Both steps need the same timing layout, with the
 * period in element 0 and offsets in the others. Detection returns its table and leaves the shared
 * one alone; here only the reset writes the shared state.
 */
#include "tools/inject_order.h"

#include <algorithm>
#include <optional>

#include "platform/state_reset.h"
#include "tools/fixed_number_text.h"

bool PID_Running = false;
bool PID_Detecting_Order = false;
Injector_Order_Table Injector_Order{1, 0, 0, 0, 0, 0, 0, 0};

namespace {

// Applied to both numbers of a panel: 123.456 ms is rounded to 123.5 and shown as 123.50.
constexpr int Text_Precision = 4;

}  // namespace

Injector_Order_Table Detect_Injector_Order(const Injection_Timing& timing)
{
    Injector_Order_Table order{1, 0, 0, 0, 0, 0, 0, 0};
    const std::int32_t period = timing[0];
    std::int32_t previous = 0;  // the first offset must be above 0 as well
    for (std::size_t position = 1; position < order.size(); ++position) {
        std::optional<int> best;
        for (int k = 2; k <= 8; ++k) {
            const std::int32_t offset = timing[static_cast<std::size_t>(k - 1)];
            // Strictly above previous, so a placed cylinder is not picked twice. With period 20000
            // and offsets 15000, 5000 and 10000 for cylinders 2, 3 and 4, the passes pick 3, 4,
            // then 2.
            if (offset > previous && offset < period && (!best || offset < timing[static_cast<std::size_t>(*best - 1)]))
                best = k;
        }
        // No offset is left between the previous one and the period; the remaining positions keep
        // their 0.
        if (!best)
            break;
        order[position] = *best;
        previous = timing[static_cast<std::size_t>(*best - 1)];
    }
    return order;
}

QString Injector_Order_Text(const Injector_Order_Table& order)
{
    QString text = QStringLiteral("Injectors order :");
    for (const int cylinder : order)
        text += QLatin1Char(' ') + QString::number(cylinder);
    return text;
}

std::int32_t PID_Timing(const Injection_Timing& timing, int c)
{
    return c >= 1 && c <= 8 ? timing[static_cast<std::size_t>(c - 1)] : 0;
}

std::int32_t PID_Interval_In_Order(const Injector_Order_Table& order, const Injection_Timing& timing,
                                   int inject_num, int c)
{
    const int positions = std::clamp(inject_num, 1, 8);
    for (int p = 2; p <= positions; ++p) {
        if (order[static_cast<std::size_t>(p - 1)] != c)
            continue;
        const std::int64_t own = PID_Timing(timing, c);
        // Position 2 follows cylinder 1, which starts at 0; its timing value would be the period.
        const std::int64_t before = p == 2 ? 0 : PID_Timing(timing, order[static_cast<std::size_t>(p - 2)]);
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(own - before, INT32_MIN, INT32_MAX));
    }
    // Reached when c is not found from position 2 on: with period 20000 and a last offset of 15000
    // the result is 5000.
    const std::int64_t last = PID_Timing(timing, order[static_cast<std::size_t>(positions - 1)]);
    // Position 1 holds cylinder 1, whose timing value is the period, not an offset.
    const std::int64_t last_offset = positions == 1 ? 0 : last;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(timing[0] - last_offset, INT32_MIN, INT32_MAX));
}

QString PID_Interval_Text(int panel, std::int32_t interval, std::int32_t period)
{
    const double percent = period != 0 ? static_cast<double>(interval) / period * 100.0 : 0.0;
    return QLatin1Char(' ') + QString::number(panel) + QStringLiteral("  ")
           + Fixed_Number_Text(interval / 1000.0, Text_Precision, 2) + QStringLiteral(" ms  ")
           + Fixed_Number_Text(percent, Text_Precision, 2) + QStringLiteral(" %");
}

void Inject_Order_Reset()
{
    PID_Running = false;
    PID_Detecting_Order = false;
    Injector_Order = {1, 0, 0, 0, 0, 0, 0, 0};
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("tools/inject_order", Unit,
    PID_Running, PID_Detecting_Order, Injector_Order);
