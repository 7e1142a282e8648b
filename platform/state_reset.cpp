#include "platform/state_reset.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

struct Registered_Reset {
    std::string name;
    State_Reset_Order order;
    std::function<void()> reset;
};

// Filled during static initialisation, from any unit in any order: made on first use.
std::vector<Registered_Reset>& Registry()
{
    static std::vector<Registered_Reset> registry;
    return registry;
}

bool Runs_Before(const Registered_Reset& a, const Registered_Reset& b)
{
    return std::pair(a.order, a.name) < std::pair(b.order, b.name);
}

}  // namespace

bool State_Reset_Register(const char* name, State_Reset_Order order, std::function<void()> reset)
{
    std::vector<Registered_Reset>& registry = Registry();
    Registered_Reset entry{name, order, std::move(reset)};
    const auto place = std::lower_bound(registry.begin(), registry.end(), entry, Runs_Before);
    // Two units under one name is a slip of a copied line: said before main runs.
    if (std::any_of(registry.begin(), registry.end(), [&](const Registered_Reset& r) { return r.name == name; })) {
        std::fprintf(stderr, "state reset \"%s\" registered twice\n", name);
        std::abort();
    }
    registry.insert(place, std::move(entry));
    return true;
}

void State_Reset_All(State_Reset_Order first, State_Reset_Order last)
{
    for (const Registered_Reset& entry : Registry())
        if (entry.order >= first && entry.order <= last)
            entry.reset();
}

std::vector<std::string> State_Reset_Names()
{
    std::vector<std::string> names;
    for (const Registered_Reset& entry : Registry())
        names.push_back(entry.name);
    return names;
}
