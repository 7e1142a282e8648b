#pragma once
// The values the program changes as it runs back to how a program starts:
// the registered resets of the units (platform/state_reset.h), not the
// profile's, the start-up's or the bindings', so the program a fixture chose,
// the settings and paths it set up and the hosts, views and message sink it
// bound stay. The test main resets everything before every test; a fixture or
// test that runs the program again within itself calls this between them.

namespace test_support {

void Program_State_Reset();

}  // namespace test_support
