#pragma once
#include <functional>

namespace test_support {

// Runs the Qt event loop until pred() holds or timeout_ms passes; returns pred().
bool Wait_Until(const std::function<bool()>& pred, int timeout_ms = 2000);

// Runs the Qt event loop for ms milliseconds.
void Pump_Events(int ms);

}  // namespace test_support
