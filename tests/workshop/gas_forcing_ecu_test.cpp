// Gas forced by hand on the workshop's General strip, through the real window
// and link against the fake ECU, in both families: closing the program or
// pulling the cable ends it on petrol; buttons that only show the cylinders
// the ECU runs on gas are not forced, and leaving them sends nothing.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>

#include <cstddef>
#include <vector>

#include "link/link_state.h"
#include "platform/views/vcl_controls.h"
#include "support/fake_ecu.h"
#include "frame/views/pages/gen_page.h"
#include "support/mode_frames.h"
#include "support/mouse_events.h"
#include "support/qt_wait.h"
#include "support/scripted_dialogs.h"
#include "workshop/main_window.h"
#include "workshop_ecu_fixture.h"

namespace {

using namespace workshop_test;
using test_support::Class_Chain;
using test_support::Class_Script;

const Pair Petrol{0x00, 0x01};

class Workshop_Gas_Forcing : public Workshop_ECU_Test {
protected:
    std::vector<Pair> Mode_Frames_Since(std::size_t from) const { return test_support::Mode_Frames_Since(fake, from); }
    bool Modes_Arrive(std::size_t from, std::size_t count) const
    {
        return test_support::Modes_Arrive(fake, from, count);
    }

    // Cylinder 2 forced by a click on its button; the ECU has taken it.
    void Force_Cylinder_2(TForm_ZelmarGAS& w)
    {
        Configuration.Inject_Num = 4;
        ASSERT_TRUE(w.Frame.Button_Gas_Fors2->isEnabled());
        const std::size_t from = fake.Received_Count();
        QTest::mouseClick(w.Frame.Button_Gas_Fors2, Qt::LeftButton);
        ASSERT_TRUE(Modes_Arrive(from, 1));
        EXPECT_NE(Mode_Frames_Since(from).front(), Petrol);
        ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 1; }, 5000));
    }

    // Cylinder 2 forced, then the cable out: petrol is owed to an ECU away.
    void Pull_Cable_While_Forcing(TForm_ZelmarGAS& w)
    {
        ASSERT_TRUE(ECU_Connected);
        Force_Cylinder_2(w);
        fake.Pull_Cable();
        ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 5000));
        ASSERT_TRUE(Petrol_Mode_Owed);
    }

    static bool Any_Down(const TForm_ZelmarGAS& w)
    {
        for (int button = 1; button <= 8; ++button)
            if (const Speed_Button* b = w.Frame.Gas_Fors(button); b && b->Down())
                return true;
        return w.Frame.Button_Gas_Fors_All->Down();
    }
};

TEST_P(Workshop_Gas_Forcing, Closing_The_Program_While_Forcing_Ends_On_Petrol_Answered)
{
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    Force_Cylinder_2(w);
    const std::size_t from = fake.Received_Count();
    w.close();
    ASSERT_TRUE(Wait_Until([&] { return w.Is_Shut_Down(); }, 5000));
    const std::vector<Pair> modes = Mode_Frames_Since(from);
    ASSERT_FALSE(modes.empty()) << "a close while forcing sends petrol";
    EXPECT_EQ(modes.back(), Petrol);
    EXPECT_FALSE(Petrol_Mode_Owed) << "the ECU answered before the port closed";
}

TEST_P(Workshop_Gas_Forcing, A_Pulled_Cable_Releases_Forcing_And_Petrol_Goes_First_At_The_Next_Connection)
{
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    Force_Cylinder_2(w);
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 5000));
    EXPECT_FALSE(Any_Down(w));
    EXPECT_TRUE(Petrol_Mode_Owed);

    test_support::Expect_Petrol_First_After_Plugging_Back(fake);
}

TEST_P(Workshop_Gas_Forcing, Closing_After_The_Cable_Went_While_Forcing_Tells_That_Petrol_Was_Never_Sent)
{
    Link_Timing timing = Test_Timing();
    timing.Close_Run_Wait = 3000;
    TForm_ZelmarGAS& w = Start_Connected(timing);
    Pull_Cable_While_Forcing(w);
    test_support::Scripted_Dialogs dialogs;  // after the window's own
    w.close();
    // The close waits for the ECU within its bound, then tells.
    ASSERT_TRUE(Wait_Until([&] { return w.Is_Shut_Down(); }, 60000));
    ASSERT_EQ(dialogs.Questions.size(), 1u);
    EXPECT_TRUE(dialogs.Questions.front().Text.contains(QStringLiteral("petrol was never sent")))
        << dialogs.Questions.front().Text.toStdString();
}

// The ECU back while the close waits for it: the petrol frame is the first
// thing it gets, nothing is forced again, and the window goes without a word.
TEST_P(Workshop_Gas_Forcing, Closing_After_The_Cable_Went_While_Forcing_Sends_Petrol_First_When_The_ECU_Is_Back)
{
    TForm_ZelmarGAS& w = Start_Connected();
    Pull_Cable_While_Forcing(w);
    test_support::Scripted_Dialogs dialogs;  // after the window's own
    w.close();
    EXPECT_FALSE(w.Is_Shut_Down()) << "the close waits for the ECU";
    test_support::Expect_Petrol_First_After_Plugging_Back(fake);
    ASSERT_TRUE(Wait_Until([&] { return w.Is_Shut_Down(); }, 20000));
    EXPECT_TRUE(dialogs.Questions.empty()) << dialogs.Questions.front().Text.toStdString();
}

TEST_P(Workshop_Gas_Forcing, Minimising_While_Forcing_Ends_On_Petrol_And_Mirrored_Buttons_Are_Not_Forced)
{
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    Force_Cylinder_2(w);
    std::size_t from = fake.Received_Count();
    w.showMinimized();
    ASSERT_TRUE(Modes_Arrive(from, 1));
    EXPECT_EQ(Mode_Frames_Since(from).back(), Petrol);
    EXPECT_FALSE(Any_Down(w));
    EXPECT_TRUE(Wait_Until([] { return !Petrol_Mode_Owed; }, 3000));
    w.showNormal();

    // Buttons down only to show what the ECU runs on gas: nothing was forced.
    w.Frame.Button_Gas_Fors3->Set_Down(true);
    from = fake.Received_Count();
    w.showMinimized();
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 3; }, 5000));
    EXPECT_TRUE(Mode_Frames_Since(from).empty());
    w.showNormal();
}

// The ECU stops answering and, before the link gives up, the forcing is let
// go: the ECU, back, gets petrol first.
TEST_P(Workshop_Gas_Forcing, A_Release_The_ECU_Never_Answered_Goes_First_When_It_Is_Back)
{
    TForm_ZelmarGAS& w = Start_Connected();
    Force_Cylinder_2(w);
    test_support::Expect_Petrol_First_After_A_Release_Unanswered(
        fake, [&] { QTest::mouseClick(w.Frame.Button_Gas_Fors2, Qt::LeftButton); });
}

// The injector test mode the program switched on ends with the program: its
// close leaves the ECU on plain petrol, forced or not.
TEST_P(Workshop_Gas_Forcing, Closing_In_Injector_Test_Mode_Leaves_The_ECU_On_Plain_Petrol)
{
    for (const bool forced : {true, false}) {
        SCOPED_TRACE(forced ? "a cylinder forced" : "nothing forced");
        TForm_ZelmarGAS& w = Start_Connected();
        QCheckBox* box = View_GEN ? View_GEN->CheckBox_GEN_Inject_Set : nullptr;
        ASSERT_NE(box, nullptr);
        if (!box->isEnabled())
            GTEST_SKIP() << "no injector test mode on this firmware";
        std::size_t from = fake.Received_Count();
        box->click();
        ASSERT_TRUE(Modes_Arrive(from, 1));
        EXPECT_EQ(Mode_Frames_Since(from).front(), (Pair{0x00, 0x81}));
        memory.Set_Live(0x18, 0xC0);  // the ECU reports its injector test mode
        ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 3; }, 5000));
        ASSERT_TRUE(box->isChecked());
        if (forced)
            Force_Cylinder_2(w);
        from = fake.Received_Count();
        w.close();
        ASSERT_TRUE(Wait_Until([&] { return w.Is_Shut_Down(); }, 5000));
        const std::vector<Pair> modes = Mode_Frames_Since(from);
        ASSERT_FALSE(modes.empty());
        EXPECT_EQ(modes.back(), Petrol);
        memory.Set_Live(0x10, 0xC0);
    }
}

TEST_P(Workshop_Gas_Forcing, A_Double_Click_On_A_Forcing_Button_Is_One_Command)
{
    TForm_ZelmarGAS& w = Start_Connected();
    Configuration.Inject_Num = 4;
    test_support::Expect_One_Mode_Frame_For_A_Double_Click(fake, w.Frame.Button_Gas_Fors2);
    EXPECT_TRUE(w.Frame.Button_Gas_Fors2->Down());
}

INSTANTIATE_TEST_SUITE_P(Both, Workshop_Gas_Forcing,
                         ::testing::Values(Family{Class_Chain, "2.20"}, Family{Class_Script, "2.58"}),
                         [](const auto& info) { return info.param.cls == Class_Chain ? "Chain" : "Script"; });

}  // namespace
