#pragma once
#include <functional>

namespace test_support {

// Runs the Qt event loop until pred() holds; returns pred(). timeout_ms is the
// bound a quiet machine needs: the wait gives up only after Loaded_Machine_Factor
// times as long, since a loaded machine (a full parallel test run beside a
// build) can hold any thread back for long stretches. The wait ends as soon as
// pred() holds, so the margin costs a passing test nothing. So a test never
// learns from it how long something took: a bound it means to check gets a
// check of its own (times recorded as things happen). Not for waiting out a
// stretch in which nothing may happen: that is Pump_Events.
inline constexpr int Loaded_Machine_Factor = 3;
bool Wait_Until(const std::function<bool()>& pred, int timeout_ms = 2000);

// Runs the Qt event loop for ms milliseconds; each_turn, if given, after
// every turn of it (to watch for something that must not happen).
void Pump_Events(int ms, const std::function<void()>& each_turn = {});

}  // namespace test_support
