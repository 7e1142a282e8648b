// The workshop window binds the Configuration page and the General page's
// per-cylinder rows while it lives, and lets them go when it ends.
#include <gtest/gtest.h>

#include "main_window_fixture.h"
#include "support/window_page_probes.h"
#include "workshop/main_window.h"

namespace {

using Workshop_Config_Page = Main_Window_Test;

TEST_F(Workshop_Config_Page, WindowBindsThePageAndBuildsTheRows)
{
    test_support::Expect_Window_Binds_The_Page_And_Builds_The_Rows(Start(), [this] { Finish(); });
}

}  // namespace
