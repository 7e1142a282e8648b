// A whole calibration run in the workshop's main window, against the fake
// engine behind the fake ECU of either family: F10 is one more close, so as
// a second close while the stop program runs it still lets the curve and the
// influences Start found go back before the petrol frame.
#include <gtest/gtest.h>

#include "support/acb_run_fixture.h"
#include "workshop/main_window.h"
#include "workshop_ecu_fixture.h"

namespace workshop_test {
namespace {

using test_support::acb_run::ACB_Run_Fixture;
using test_support::acb_run::Close_Way;

class Workshop_ACB_Run : public ACB_Run_Fixture<Workshop_ECU_Test, TForm_ZelmarGAS> {};

TEST_P(Workshop_ACB_Run, F10_As_A_Second_Close_Still_Restores_Before_Petrol)
{
    Second_Close_In_The_Stop_Program(Close_Way::F10);
}

INSTANTIATE_TEST_SUITE_P(Both, Workshop_ACB_Run,
                         ::testing::Values(Family{Class_Chain, "2.20"}, Family{Class_Script, "2.58"}),
                         [](const auto& info) { return info.param.cls == Class_Chain ? "Chain" : "Script"; });

}  // namespace
}  // namespace workshop_test
