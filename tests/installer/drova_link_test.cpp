// The installer on the fake ECU through the real port and the shared link:
// a firmware it supports connects, is identified and polled, and the status
// bar says so; every other firmware (the whole chain family among them) is
// the workshop program's: it gets the notice once, its controls stay
// disabled and nothing but polls (and the error clear) reaches it; refused,
// lost and unanswered replies recover as in the workshop program.
#include "drova_link_fixture.h"

#include <QPlainTextEdit>

#include "config/configuration_record.h"
#include "frame/language.h"
#include "link/request_codes.h"
#include "support/fake_engine.h"

namespace drova_test {
namespace {

using test_support::Fault;

const QColor Lime(0, 255, 0);
const QColor Red(255, 0, 0);
const QColor Yellow(255, 255, 0);

QColor Panel_Colour(const Link_Window& w, const char* name)
{
    return w.Get<Panel_Control>(name)->Colour();
}

QString Panel_Text(const Link_Window& w, const char* name)
{
    return w.Get<Panel_Control>(name)->text();
}

class Supported : public Drova_Link_Test, public ::testing::WithParamInterface<Family> {};

TEST_P(Supported, Connects_Is_Identified_Polled_And_Shown_On_The_Status_Bar)
{
    Make_ECU(GetParam());
    ASSERT_TRUE(Start_Connected());
    const Link_Window& w = *window;
    EXPECT_TRUE(Map_Ctrl_Supported);
    EXPECT_EQ(Configuration.Program_Version.toStdString(), GetParam().version);

    EXPECT_EQ(Panel_Colour(w, "Panel_PortStatus"), Lime);
    EXPECT_TRUE(Panel_Text(w, "Panel_PortStatus").startsWith(Port_Path()));
    EXPECT_EQ(Panel_Colour(w, "Panel_ConnectStatus"), Lime);
    EXPECT_EQ(Panel_Text(w, "Panel_ConnectStatus"), Configuration.Program_Name);
    EXPECT_EQ(Panel_Colour(w, "Panel_ProgramVersion"), Lime);
    EXPECT_TRUE(Panel_Text(w, "Panel_ProgramVersion").endsWith(QString::fromStdString(GetParam().version)));
    EXPECT_EQ(Panel_Colour(w, "Panel_WorkGasStatus"), Lime);
    EXPECT_EQ(Panel_Colour(w, "Panel_WorkPetrolStatus"), Yellow);
    EXPECT_FALSE(w.Get("Panel_ProtokolStatus")->isHidden());
    EXPECT_TRUE(w.Get("Button_Select_ComPort")->isHidden());
    for (const char* name : Link_Window::ECU_Controls())
        EXPECT_TRUE(w.Get(name)->isEnabled()) << name;
    EXPECT_TRUE(w.Get("ComboBox_Inject_Type")->isEnabled());
    EXPECT_FALSE(drova::OLD_Version_Shown);
    EXPECT_FALSE(drova::Form_OLD_Version->isVisible());

    // Polling goes on.
    const std::size_t from = fake.Received_Count();
    EXPECT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 3; }, 5000));

    // The cable goes: the bar turns red, the controls go off, the search button comes back.
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 5000));
    EXPECT_EQ(Panel_Colour(w, "Panel_ConnectStatus"), Red);
    EXPECT_EQ(Panel_Text(w, "Panel_ProgramVersion"), QString());
    EXPECT_NE(Panel_Colour(w, "Panel_WorkPetrolStatus"), Yellow);
    EXPECT_TRUE(w.Get("Panel_ProtokolStatus")->isHidden());
    EXPECT_FALSE(w.Get("Button_Select_ComPort")->isHidden());
    EXPECT_EQ(w.Get<Up_Down>("UpDown_Inject_Num")->Max(), 6);
    for (const char* name : Link_Window::ECU_Controls())
        EXPECT_FALSE(w.Get(name)->isEnabled()) << name;
    fake.Plug_Cable();
    EXPECT_TRUE(Wait_Until([] { return ECU_Connected; }, 8000));
}

INSTANTIATE_TEST_SUITE_P(Installer, Supported,
                         ::testing::Values(Family{Class_Script, "4.30"}, Family{Class_Script, "6.50"}));

// Firmware outside the installer's bands, the chain family whole.
class Old_Version : public Drova_Link_Test, public ::testing::WithParamInterface<Family> {
protected:
    int shows = 0;
};

TEST_P(Old_Version, Gets_The_Notice_Once_And_Only_Polls_And_The_Error_Clear_Reach_It)
{
    Make_ECU(GetParam());
    Make_Window();
    struct Show_Counter : QObject {
        int& n;
        explicit Show_Counter(int& count) : n(count) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Show)
                ++n;
            return false;
        }
    } counter{shows};
    drova::Form_OLD_Version->installEventFilter(&counter);
    ASSERT_TRUE(Start_Connected());
    const Link_Window& w = *window;
    EXPECT_FALSE(Map_Ctrl_Supported);
    EXPECT_TRUE(drova::Form_OLD_Version->isVisible());
    EXPECT_EQ(Panel_Colour(w, "Panel_ConnectStatus"), Lime);
    for (const char* name : Link_Window::ECU_Controls())
        EXPECT_FALSE(w.Get(name)->isEnabled()) << name;
    for (const char* name : {"ComboBox_Inject_Type", "ComboBox_Level_Type", "Panel_Inject_Num", "UpDown_Inject_Num"})
        EXPECT_FALSE(w.Get(name)->isEnabled()) << name;

    // Clicks on every control that needs an ECU, and a while of polling:
    // nothing but polls goes out.
    const std::size_t from = fake.Received_Count();
    for (const char* name : Link_Window::ECU_Controls())
        if (auto* button = w.Get<QAbstractButton>(name))
            button->click();
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 5; }, 5000));
    EXPECT_EQ(Commands_Since(from).find_first_not_of('#'), std::string::npos) << Commands_Since(from);
    EXPECT_EQ(shows, 1);

    // The error clear is allowed.
    drova::Open_Info_Window(drova::Form_ERR);
    drova::Form_ERR->Button_ERR_Clear->click();
    EXPECT_TRUE(Wait_Until([&] { return Commands_Since(from).find('&') != std::string::npos; }, 5000));
    const std::size_t after = fake.Received_Count();
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(after) >= 2; }, 5000));
    EXPECT_EQ(Commands_Since(after).find_first_not_of('#'), std::string::npos) << Commands_Since(after);
    EXPECT_EQ(shows, 1);
    drova::Form_OLD_Version->removeEventFilter(&counter);
}

INSTANTIATE_TEST_SUITE_P(Installer, Old_Version,
                         ::testing::Values(Family{Class_Chain, "2.10"}, Family{Class_Chain, "2.30"},
                                           Family{Class_Chain, "3.00"}, Family{Class_Script, "4.20"},
                                           Family{Class_Script, "6.10"}));

// Silence, garbled and dropped answers, as the workshop program recovers from them.
struct Recovery_Case {
    const char* name;
    std::uint8_t cls;
    std::optional<Fault> fault;  // none: the ECU falls silent past the watchdog
    bool reconnects;
};

void PrintTo(const Recovery_Case& c, std::ostream* os)
{
    *os << c.name;
}

class Recovery : public Drova_Link_Test, public ::testing::WithParamInterface<Recovery_Case> {};

TEST_P(Recovery, The_Exchange_Goes_On)
{
    const Recovery_Case& c = GetParam();
    Make_ECU(c.cls == Class_Chain ? Family{Class_Chain, "2.10"} : Family{Class_Script, "6.50"});
    ASSERT_TRUE(Start_Connected());
    const Link_Counters before = wiring->Link().Counters;
    if (c.fault) {
        fake.Queue_Fault(*c.fault);
    } else {
        fake.Set_Silent(true);
        ASSERT_TRUE(Wait_Until([&] { return wiring->Link().Counters.Watchdog_Firings > before.Watchdog_Firings; },
                               8000));
        EXPECT_EQ(Panel_Colour(*window, "Panel_ConnectStatus"), Red);
        fake.Set_Silent(false);
    }
    const std::size_t from = fake.Received_Count();
    ASSERT_TRUE(Wait_Until([&] { return ECU_Connected && Polls_Since(from) >= 4; }, 10000));
    const Link_Counters& after = wiring->Link().Counters;
    EXPECT_EQ(after.Connections - before.Connections, c.reconnects ? 1 : 0);
    if (c.fault && *c.fault != Fault::Drop) {
        const long refused = after.Refused_Length + after.Refused_Header + after.Refused_Sum -
                             (before.Refused_Length + before.Refused_Header + before.Refused_Sum);
        EXPECT_EQ(refused, 1);
    }
    if (c.fault == Fault::Drop) {
        EXPECT_GE(after.Resends - before.Resends, 1);
    }
    EXPECT_EQ(Panel_Colour(*window, "Panel_ConnectStatus"), Lime);
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QLatin1Char(',')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Installer, Recovery,
    ::testing::Values(Recovery_Case{"ScriptSilent", Class_Script, std::nullopt, true},
                      Recovery_Case{"ChainSilent", Class_Chain, std::nullopt, true},
                      Recovery_Case{"ScriptWrongSum", Class_Script, Fault::Wrong_Sum, false},
                      Recovery_Case{"ChainWrongSum", Class_Chain, Fault::Wrong_Sum, false},
                      Recovery_Case{"ScriptWrongHeader", Class_Script, Fault::Wrong_Header, false},
                      Recovery_Case{"ChainWrongHeader", Class_Chain, Fault::Wrong_Header, false},
                      Recovery_Case{"ScriptShort", Class_Script, Fault::Short, false},
                      Recovery_Case{"ChainLong", Class_Chain, Fault::Long, false},
                      Recovery_Case{"ScriptDropped", Class_Script, Fault::Drop, false},
                      Recovery_Case{"ChainDropped", Class_Chain, Fault::Drop, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The watchdog's message is shown again at the next lost transfer: a lost
// poll (no transfer, no message) does not leave it silenced for the run.
TEST_F(Drova_Link_Test, The_Watchdog_Names_Each_Lost_Transfer_Again)
{
    Make_ECU({Class_Script, "6.50"});
    ASSERT_TRUE(Start_Connected());
    Link_Driver& link = wiring->Link();
    const auto fire = [&](long count) {
        return Wait_Until([&] { return link.Counters.Watchdog_Firings >= count; }, 8000);
    };
    const auto reconnect = [&] {
        const std::size_t from = fake.Received_Count();
        return Wait_Until([&] { return ECU_Connected && Polls_Since(from) >= 2; }, 10000);
    };

    fake.Set_Silent(true);  // a poll goes unanswered
    ASSERT_TRUE(fire(1));
    EXPECT_TRUE(messages.Texts.isEmpty());
    fake.Set_Silent(false);
    ASSERT_TRUE(reconnect());

    for (int lost = 1; lost <= 2; ++lost) {
        SCOPED_TRACE(lost);
        window->Get("Gauge_Transmit")->show();
        memory->Drop_Next(0x22, -1);
        Pending_Command = Cmd_Petrol_Mode;  // a mode command, never answered
        ASSERT_TRUE(fire(1 + lost));
        EXPECT_EQ(messages.Texts.size(), lost);
        EXPECT_EQ(messages.Texts.value(lost - 1), QStringLiteral("Error_CFG_Transmitt"));
        EXPECT_TRUE(window->Get("Gauge_Transmit")->isHidden());
        memory->Drop_Next(0x22, 0);
        ASSERT_TRUE(reconnect());
    }
}

}  // namespace
}  // namespace drova_test
