// The phases and the end of an automatic calibration on a window of the
// shared pages, through the real port and link, against a fake ECU of either
// family: the mode frames the ECU is sent for each phase, that forcing never
// names no cylinder, and that the petrol mode at the end survives a lost link.
#include <gtest/gtest.h>

#include <QString>

#include "config/acb_actions.h"
#include "config/acb_page_view.h"
#include "config/acb_state.h"
#include "record/configuration_record.h"
#include "frame/views/pages/frame_controls.h"
#include "link/link_state.h"
#include "link/request_codes.h"
#include "platform/views/vcl_controls.h"
#include "support/neutral_ecu_fixture.h"

namespace {

using test_support::Bytes;
using test_support::Family;
using test_support::Mode_Command;
using test_support::Neutral_ECU_Test;
using test_support::Neutral_Host_Window;
using test_support::Wait_Until;


// The forcing buttons as the page presses them: exactly the group's down.
class Forcing_Buttons_View : public ACB_Page_View {
public:
    explicit Forcing_Buttons_View(Neutral_Host_Window& window) : window_(window) {}
    void Gas_Fors_Press(const QString& cylinders) override
    {
        for (int n = 1; n <= 8; ++n)
            if (Speed_Button* b = window_.Frame.Gas_Fors(n))
                b->Set_Down(cylinders.contains(QChar(u'0' + n)));
    }

private:
    Neutral_Host_Window& window_;
};

bool Mode_Frame(const Bytes& f)
{
    return f.size() >= 4 && f[1] == Mode_Command;
}

bool Plain_Petrol(const Bytes& f)
{
    return Mode_Frame(f) && f[2] == 0 && (f[3] & 0x4F) == 0x01;
}

class ACB_Actions_ECU : public Neutral_ECU_Test {
protected:
    void TearDown() override
    {
        Set_ACB_View(nullptr);
        ACB_State_Reset();
        Neutral_ECU_Test::TearDown();
    }

    // The mode frames the ECU received from frame 'from' on.
    std::vector<Bytes> Mode_Frames_Since(std::size_t from) const
    {
        std::vector<Bytes> out;
        const auto frames = fake.Received();
        for (std::size_t i = from; i < frames.size(); ++i)
            if (Mode_Frame(frames[i].bytes))
                out.push_back(frames[i].bytes);
        return out;
    }
};

TEST_P(ACB_Actions_ECU, Each_Phase_Sends_Its_Mode_Frame_And_Forcing_Always_Names_A_Cylinder)
{
    Neutral_Host_Window& w = Start_Connected();
    Configuration.Inject_Num = 4;
    Forcing_Buttons_View view(w);
    Set_ACB_View(&view);
    Register_ACB_Actions();
    struct Step {
        int code;
        const char* group;
        int data;  // the frame's cylinder byte; -1: no mode frame at all
    };
    const Step steps[] = {
        {28, "13", 0x54},    // cylinders 1 and 3 forced
        {24, "13", 0x01},    // petrol: every cylinder back
        {30, "1234", 0xF4},  //
        {20, "", 0x01},      //
        {28, "", -1},        // a group without a cylinder forces nothing
        {28, "56", -1},      // nor one of cylinders the engine lacks
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.code);
        const std::size_t from = fake.Received_Count();
        ACB_Group_Cylinders = QString::fromLatin1(s.group);
        ACB_Action_Of(s.code)();
        if (s.data >= 0) {
            ASSERT_TRUE(Wait_Until([&] { return !Mode_Frames_Since(from).empty(); }, 5000));
            const Bytes f = Mode_Frames_Since(from).front();
            EXPECT_EQ(f[2], 0);
            EXPECT_EQ(f[3], s.data);
        } else {
            ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 3; }, 5000));
            EXPECT_TRUE(Mode_Frames_Since(from).empty());
        }
    }
    // A forcing request that finds no button down puts the engine on petrol.
    view.Gas_Fors_Press(QString());
    const std::size_t from = fake.Received_Count();
    ASSERT_TRUE(Queue_Pending_Command(Cmd_Gas_Fors));
    ASSERT_TRUE(Wait_Until([&] { return !Mode_Frames_Since(from).empty(); }, 5000));
    EXPECT_TRUE(Plain_Petrol(Mode_Frames_Since(from).front()));
}

TEST_P(ACB_Actions_ECU, The_Petrol_Mode_Of_The_End_Goes_Out_Even_After_A_Lost_Link)
{
    Neutral_Host_Window& w = Start_Connected();
    Configuration.Inject_Num = 4;
    Forcing_Buttons_View view(w);
    Set_ACB_View(&view);
    ACB_Group_Cylinders = QStringLiteral("12");
    ACB_Yield = 0;
    Register_ACB_Actions();
    ACB_Action_Of(28)();
    ASSERT_TRUE(Wait_Until([&] { return !Mode_Frames_Since(0).empty(); }, 5000));

    // The ECU stops answering before the request is through.
    fake.Set_Silent(true);
    ACB_End_Run();
    EXPECT_EQ(Pending_Command, Cmd_Petrol_Mode);
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 10000));
    EXPECT_TRUE(Petrol_Mode_Owed);

    const std::size_t from = fake.Received_Count();
    fake.Set_Silent(false);
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 10000));
    ASSERT_TRUE(Wait_Until([] { return !Petrol_Mode_Owed; }, 5000));
    const std::vector<Bytes> modes = Mode_Frames_Since(from);
    ASSERT_FALSE(modes.empty());
    EXPECT_TRUE(Plain_Petrol(modes.back()));
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 3; }, 5000));
    EXPECT_TRUE(Plain_Petrol(Mode_Frames_Since(from).back()));
}

INSTANTIATE_TEST_SUITE_P(Both, ACB_Actions_ECU,
                         ::testing::Values(Family{test_support::Class_Chain, "2.20"}, Family{test_support::Class_Script, "4.50"}),
                         [](const auto& info) { return info.param.cls == test_support::Class_Chain ? "Chain" : "Script"; });

}  // namespace
