// The exchange scripts of the script family against the fake ECU with a
// memory: block writes with their announcements, a block that times out, a
// user request during a transfer, and an ECU that dies in the middle of one.
#include <gtest/gtest.h>

#include <chrono>

#include <QStyle>

#include "config/config_file_transmit.h"
#include "frame/program_profile.h"
#include "frame/view_steps.h"
#include "link/param_codes.h"
#include "link/exchange_commands.h"
#include "link/live_data_host.h"
#include "link/live_status.h"
#include "link/request_codes.h"
#include "chain_script_fixture.h"
#include "support/message_capture.h"
#include "support/adjust_view_recorder.h"

namespace chain_test {
namespace {

using Script_Test = Exchange_Test;


class Script_Write : public Script_Test, public ::testing::WithParamInterface<bool> {};

TEST_P(Script_Write, ConfigurationAnnouncesEveryBlockItSends)
{
    const bool save_load_data = GetParam();
    Fake_ECU_Memory memory(Class_Script, Identity_Of(Class_Script, Script_Firmware));
    Seed(memory, memory.Version());
    ASSERT_TRUE(Connect_To(memory));
    Settings->Save_Load_Data = save_load_data;
    Configuration.PG_RPM = 2300;
    Configuration.GP_RPM_Gas = 1700;

    const std::size_t from = fake.Received_Count();
    ASSERT_TRUE(Configuration_Send_Start());
    ASSERT_TRUE(Write_Done(from));

    std::string sent;
    const auto frames = fake.Received();
    for (std::size_t i = from; i < frames.size(); ++i) {
        const Bytes& f = frames[i].bytes;
        EXPECT_TRUE(frames[i].sum_ok);
        if (f[1] == '#')
            continue;
        sent += static_cast<char>(f[1]);
        // Each block is as long as its announcement said.
        if (f[1] == '1' && i + 1 < frames.size()) {
            EXPECT_EQ(frames[i + 1].bytes.size(), f[3]);
        }
    }
    EXPECT_EQ(sent, save_load_data ? "121314" : "12");
    for (const std::uint8_t code : CFG_Param_Codes(memory.Version()))
        EXPECT_EQ(memory.Get(code), Encoded(code, Class_Script)) << int(code);
    // The status message of the transfer is gone again.
    for (int i = 1; i <= Msg_Queue.Count; ++i)
        EXPECT_NE(Msg_Queue.Texts[static_cast<std::size_t>(i)], Lang_Text(QStringLiteral("Error_Transmission")));
    EXPECT_FALSE(Script_Transfer_Open());
}

INSTANTIATE_TEST_SUITE_P(Save_Load_Data, Script_Write, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

TEST_F(Script_Test, TimedOutBlockIsAnnouncedAgainAndPackedAnewWhileARequestWaits)
{
    Fake_ECU_Memory memory(Class_Script, Identity_Of(Class_Script, Script_Firmware));
    Seed(memory, memory.Version());
    ASSERT_TRUE(Connect_To(memory));
    // The adjustment page hands over its factors before every '4' block; the
    // first time the user also asks for the next work mode.
    struct Changing_Page : test_support::Adjust_View_Recorder {
        int packs = 0;
        int Factor_Position(int n) override
        {
            if (n != 1)
                return 100;
            ++packs;
            if (packs == 1)
                Pending_Command = Cmd_Next_Work_Mode;
            return packs == 1 ? 81 : 80;  // bytes 104, then 102
        }
    } page;
    const int& packs = page.packs;
    memory.Drop_Next('4', 1);

    const std::size_t from = fake.Received_Count();
    Transmit_Kind = Cmd_Transmit_Factors;
    Pending_Command = Cmd_Transmit_Factors;
    ASSERT_TRUE(Wait_Until([&] { return Received(Class_Script, 0x22) == 1; }, 5000));

    std::string sent = Text_Of(Commands(Class_Script, from));
    sent.erase(0, sent.find('1'));
    EXPECT_EQ(sent.substr(0, 6), "1414#\"");  // 0x22: the work mode
    const std::vector<Bytes> blocks = memory.Blocks();
    ASSERT_EQ(blocks.size(), 1u);  // the dropped one was not taken
    EXPECT_EQ(blocks[0][2], 's');
    EXPECT_EQ(blocks[0][3], 102);  // packed again, with the factor of then
    EXPECT_EQ(memory.Get('s'), (Pair{102, 128}));
    EXPECT_EQ(packs, 2);
    EXPECT_EQ(driver->Counters.Watchdog_Firings, 0);
}

TEST_F(Script_Test, ChangedValueTravelsAsAnAnnouncedBlockWithItsCompanions)
{
    Fake_ECU_Memory memory(Class_Script, Identity_Of(Class_Script, Script_Firmware));
    Seed(memory, memory.Version());
    ASSERT_TRUE(Connect_To(memory));
    Configuration.GP_RPM_Petrol = 1900;
    Configuration.GP_RPM_Gas = 2100;

    const std::size_t from = fake.Received_Count();
    Pending_Command = 0x82;
    ASSERT_TRUE(Wait_Until([&] { return memory.Blocks().size() == 1 && Polls_Since(from) >= 2; }, 5000));
    const Bytes block = memory.Blocks()[0];
    // 0x82 takes 0x83 along, then the identifier: three triples.
    ASSERT_EQ(block.size(), 12u);
    EXPECT_EQ(block[2], 0x82);
    EXPECT_EQ(block[5], 0x83);
    EXPECT_EQ(block[8], '_');
    EXPECT_EQ(memory.Get(0x82), Encoded(0x82, Class_Script));
    EXPECT_EQ(memory.Get(0x83), Encoded(0x83, Class_Script));
}

TEST_F(Script_Test, ECUThatFallsSilentDuringABlockEndsInTheWatchdogReport)
{
    Fake_ECU_Memory memory(Class_Script, Identity_Of(Class_Script, Script_Firmware));
    Seed(memory, memory.Version());
    ASSERT_TRUE(Connect_To(memory));
    Settings->Save_Load_Data = false;
    memory.Drop_Next('2', -1);

    ASSERT_TRUE(Configuration_Send_Start());
    ASSERT_TRUE(Wait_Until([&] { return Received(Class_Script, '2') >= 1; }, 3000));
    fake.Set_Silent(true);
    // Announcement and block are built again after every time-out, but only
    // a consumed reply keeps the watchdog from firing.
    ASSERT_TRUE(Wait_Until([&] { return driver->Counters.Watchdog_Firings >= 1; }, 5000));
    EXPECT_TRUE(Popup_Shows("Error_Data_Transmitt"));
    // One announcement per time-out until the watchdog, and the first.
    EXPECT_LE(Received(Class_Script, '1'), driver->Timing.Watchdog / driver->Timing.Reply_Time_Out + 3);
    EXPECT_FALSE(Script_Transfer_Open());  // the connect script took over
}

// The pop-up that names the lost transfer tells it in each program's own
// way: the workshop warns in red, the installer informs in blue.
struct Lost_Transfer_Look {
    const char* program;
    const Program_Profile& (*profile)();
    QColor colour;
    QStyle::StandardPixmap icon;
};

void PrintTo(const Lost_Transfer_Look& look, std::ostream* out)
{
    *out << look.program;
}

class Script_Lost_Transfer : public Script_Test, public ::testing::WithParamInterface<Lost_Transfer_Look> {};

TEST_P(Script_Lost_Transfer, Pop_Up_Takes_Its_Programs_Severity)
{
    const Lost_Transfer_Look& look = GetParam();
    Fake_ECU_Memory memory(Class_Script, Identity_Of(Class_Script, Script_Firmware));
    Seed(memory, memory.Version());
    ASSERT_TRUE(Connect_To(memory));
    Settings->Save_Load_Data = false;
    memory.Drop_Next('2', -1);
    ASSERT_TRUE(Configuration_Send_Start());
    ASSERT_TRUE(Wait_Until([&] { return Received(Class_Script, '2') >= 1; }, 3000));
    Set_Current_Profile(look.profile());
    fake.Set_Silent(true);
    ASSERT_TRUE(Wait_Until([&] { return driver->Counters.Watchdog_Firings >= 1; }, 5000));
    ASSERT_TRUE(Popup_Shows("Error_Data_Transmitt"));
    EXPECT_EQ(Form_MsgOK->Label_MsgOK->palette().color(QPalette::WindowText), look.colour);
    const QImage icon = Form_MsgOK->style()
                            ->standardIcon(look.icon, nullptr, Form_MsgOK)
                            .pixmap(Form_MsgOK->Image_MsgOK->size(), Form_MsgOK->devicePixelRatioF())
                            .toImage();
    EXPECT_EQ(Form_MsgOK->Image_MsgOK->pixmap().toImage(), icon);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, Script_Lost_Transfer,
    ::testing::Values(Lost_Transfer_Look{"Workshop", &Program_Profile::Workshop, QColor(255, 0, 0),
                                         QStyle::SP_MessageBoxWarning},
                      Lost_Transfer_Look{"Installer", &Program_Profile::Installer, QColor(0, 0, 255),
                                         QStyle::SP_MessageBoxInformation}),
    [](const auto& info) { return std::string(info.param.program); });

// Counts the detection results shown.
class Detect_Host : public Live_Data_Host {
public:
    void Inject_Detect_Show(Inject_Detect_Kind) override { ++shown; }
    int shown = 0;
};

class Script_Inject_Detect : public Script_Test, public ::testing::WithParamInterface<bool> {};

TEST_P(Script_Inject_Detect, EndsWithTheECUsResultOrAfterItsWait)
{
    const bool ecu_saves = GetParam();
    Fake_ECU_Memory memory(Class_Script, Identity_Of(Class_Script, Script_Firmware));
    Seed(memory, memory.Version());
    ASSERT_TRUE(Connect_To(memory));
    Detect_Host live;
    Set_Live_Data_Host(&live);
    test_support::Message_Capture messages;
    ECU_Data_Saved = false;
    Command_Flags |= 1;

    const std::size_t from = fake.Received_Count();
    const auto asked = std::chrono::steady_clock::now();
    Pending_Command = Cmd_Inject_Detect;
    ASSERT_TRUE(Wait_Until([&] { return memory.Command_Flags() & 1; }, 3000));
    if (ecu_saves)
        memory.Set_Live(0x10, 0x10);
    // Either way the flag word goes out again without the request bit, and
    // monitoring takes over.
    const auto after_flags = [&] {
        const std::string sent = Text_Of(Commands(Class_Script, from));
        const auto second = sent.find('5', sent.find('5') + 1);
        return second == std::string::npos ? std::string() : sent.substr(second + 1);
    };
    ASSERT_TRUE(Wait_Until([&] { return after_flags().find("##") != std::string::npos; }, 5000))
        << Text_Of(Commands(Class_Script, from));
    EXPECT_EQ(memory.Command_Flags() & 1, 0);
    const std::string after = after_flags();
    if (ecu_saves) {
        EXPECT_EQ(after.substr(0, 3), "$%#") << after;  // the result read back
        EXPECT_EQ(live.shown, 1);
        EXPECT_TRUE(messages.Texts.isEmpty());
    } else {
        EXPECT_EQ(after.substr(0, 2), "##") << after;
        EXPECT_EQ(live.shown, 0);
        EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(1000));
        ASSERT_EQ(messages.Texts.size(), 1);
        EXPECT_TRUE(messages.Texts[0].contains(Lang_Text(QStringLiteral("Error_Engine_Idling"))));
    }
    Set_Live_Data_Host(nullptr);
}

INSTANTIATE_TEST_SUITE_P(ECU, Script_Inject_Detect, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Saves" : "NeverSaves"; });

}  // namespace
}  // namespace chain_test
