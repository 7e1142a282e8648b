/*
 * Runs the registered resets of the Unit order alone.
 */
#include "support/program_state.h"

#include "platform/state_reset.h"

namespace test_support {

void Program_State_Reset()
{
    State_Reset_All(State_Reset_Order::Unit, State_Reset_Order::Unit);
}

}  // namespace test_support
