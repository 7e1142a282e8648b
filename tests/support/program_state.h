#pragma once
// The whole program's state back to how a program starts: every unit's
// registered reset (platform/state_reset.h). The test main does this before
// every test; a test that runs a second program start within itself (a window
// closed and a new one made) calls it between them.

namespace test_support {

void Program_State_Reset();

}  // namespace test_support
