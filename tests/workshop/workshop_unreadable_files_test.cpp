// The workshop started with its settings file, or the language file its
// settings name, as something it cannot read (a folder, a FIFO, an oversized
// file, a link to /dev/zero): it runs on defaults or in English, says so on the
// window once it shows, and its exit leaves the thing as it found it.
#include <gtest/gtest.h>

#include "main_window_fixture.h"
#include "support/unreadable_start_files.h"
#include "workshop/main_window.h"

namespace {

using test_support::Unreadable_Start_Case;

class Workshop_Unreadable_Start : public Main_Window_Test,
                                  public ::testing::WithParamInterface<Unreadable_Start_Case> {};

TEST_P(Workshop_Unreadable_Start, Is_Told_On_The_Shown_Window_And_Left_As_It_Is)
{
    test_support::Expect_Told_And_Left_As_It_Was(
        GetParam(), work.path(),
        {QStringLiteral("ZelmarGAS"), [this] { Start(); }, [this] { Show(*window); }, [this] { Finish(); }});
}

INSTANTIATE_TEST_SUITE_P(Files, Workshop_Unreadable_Start, ::testing::ValuesIn(test_support::Unreadable_Start_Cases),
                         [](const auto& info) { return test_support::Unreadable_Start_Name(info.param); });

}  // namespace
