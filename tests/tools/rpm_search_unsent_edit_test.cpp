// The program closed mid prescaler search while the Configuration page holds
// an edit, waiting for Transmit, of a value the search's give-back carries
// (the threshold; the gas-to-petrol time beside the source in 'E'): the ECU
// ends on every byte it held, never the edit.
#include "rpm_windows_fixture.h"

namespace {

using namespace rpm_windows_test;
using namespace test_support;

class RPM_Search_Unsent_Edit : public RPM_Runs_Close_Base {
protected:
    // threshold: the edit is of the threshold, which only a search with one gives back.
    void Close_Mid_Search_After(const std::function<void()>& edit, bool threshold = false)
    {
        Engine([](int, int) { return 300; });  // no source reads an idle speed
        Neutral_Host_Window& w = Start_With_Car_File();
        Settings->Transmit_Now = false;
        const auto found = memory.Pairs();
        edit();
        ASSERT_EQ(memory.Pairs(), found) << "the edit waits for Transmit";
        TForm_RPM_Scaler& s = Open_Scaler();
        if (threshold && !s.Search.With_Threshold())
            GTEST_SKIP() << "the firmware's search sets no threshold";
        s.Button_RPM_StartStop->click();
        ASSERT_TRUE(RPM_Scaler_Running);
        ASSERT_TRUE(Run_Until([&] { return memory.Get('E') != found.at('E'); }));
        const std::size_t trying = fake.Received_Count();
        ASSERT_TRUE(Run_Until([&] { return Polls_Since(trying) >= 3; }));

        Close_Twice(w);
        ASSERT_TRUE(Run_Until([&] { return w.Is_Shut_Down(); }));
        EXPECT_FALSE(RPM_Scaler_Running);
        for (const auto& [code, pair] : memory.Pairs())
            EXPECT_EQ(pair, found.at(code)) << "code " << int(code) << " '" << char(code) << "'";
    }
};

TEST_P(RPM_Search_Unsent_Edit, A_Threshold_Typed_On_The_Page_Never_Reaches_The_ECU)
{
    Close_Mid_Search_After([] {
        for (int i = 0; i < 5; ++i)
            View_CFG->UpDown_CFG_RPM_Sensitiv->Step(Up_Down_Button::Up);
    }, true);
}

TEST_P(RPM_Search_Unsent_Edit, A_Gas_To_Petrol_Time_Typed_On_The_Page_Never_Reaches_The_ECU)
{
    Close_Mid_Search_After([] { View_CFG->UpDown_CFG_GP_Time->Step(Up_Down_Button::Up); });
}

INSTANTIATE_TEST_SUITE_P(Both, RPM_Search_Unsent_Edit,
                         ::testing::Values(Family{test_support::Class_Chain, "2.20"},
                                           Family{test_support::Class_Script, "4.50"}),
                         [](const auto& info) { return info.param.cls == test_support::Class_Chain ? "Chain" : "Script"; });

}  // namespace
