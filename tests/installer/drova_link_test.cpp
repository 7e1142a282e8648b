// Drova on the fake ECU through its real windows, the real port and the
// shared link: a firmware it supports connects, is identified and polled, and
// the status bar says so; every other firmware (the whole chain family among
// them) is the workshop program's: it gets the notice once, its controls stay
// disabled and nothing but polls (and the error clear) reaches it, whatever
// is pressed; refused, lost and unanswered replies recover as in the
// workshop program, and the watchdog names each lost transfer.
#include "drova_link_fixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <algorithm>

#include "link/reply_ticks.h"
#include "support/mouse_events.h"
#include "link/request_codes.h"

namespace drova_test {
namespace {

using test_support::Fault;

const QColor Lime(0, 255, 0);
const QColor Red(255, 0, 0);
const QColor Yellow(255, 255, 0);

class Supported : public Drova_Link_Test, public ::testing::WithParamInterface<Family> {};

TEST_P(Supported, Connects_Is_Identified_Polled_And_Shown_On_The_Status_Bar)
{
    Make_ECU(GetParam());
    ASSERT_TRUE(Start_Connected());
    const Drova_Main_View& v = window->View;
    EXPECT_TRUE(Map_Ctrl_Supported);
    EXPECT_EQ(Configuration.Program_Version.toStdString(), GetParam().version);

    EXPECT_EQ(v.Panel_PortStatus->Colour(), Lime);
    // The whole text: a long port name keeps its end on the panel, the whole of it in the hint.
    const QString port = v.Panel_PortStatus->toolTip().isEmpty() ? v.Panel_PortStatus->text() : v.Panel_PortStatus->toolTip();
    EXPECT_TRUE(port.startsWith(Port_Path())) << port.toStdString();
    EXPECT_EQ(v.Panel_ConnectStatus->Colour(), Lime);
    EXPECT_EQ(v.Panel_ConnectStatus->text(), Configuration.Program_Name);
    EXPECT_EQ(v.Panel_ProgramVersion->Colour(), Lime);
    EXPECT_TRUE(v.Panel_ProgramVersion->text().endsWith(QString::fromStdString(GetParam().version)));
    EXPECT_EQ(v.Panel_WorkGasStatus->Colour(), Lime);
    EXPECT_EQ(v.Panel_WorkPetrolStatus->Colour(), Yellow);
    EXPECT_FALSE(v.Panel_ProtokolStatus->isHidden());
    EXPECT_TRUE(v.Button_Select_ComPort->isHidden());
    for (QWidget* control : ECU_Controls())
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(v.Config->ComboBox_Inject_Type->isEnabled());
    EXPECT_EQ(v.Config->UpDown_Inject_Num->Max(), GetParam().version[0] == '4' ? 8 : 6) << "as the firmware drives";
    EXPECT_FALSE(drova::OLD_Version_Shown);
    EXPECT_FALSE(drova::Form_OLD_Version->isVisible());

    // Polling goes on.
    const std::size_t from = fake.Received_Count();
    EXPECT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 3; }, 5000));

    // The cable goes: the bar turns red, the controls go off, the search button comes back.
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 5000));
    EXPECT_EQ(v.Panel_ConnectStatus->Colour(), Red);
    EXPECT_EQ(v.Panel_ProgramVersion->text(), QString());
    EXPECT_NE(v.Panel_WorkPetrolStatus->Colour(), Yellow);
    EXPECT_TRUE(v.Panel_ProtokolStatus->isHidden());
    EXPECT_FALSE(v.Button_Select_ComPort->isHidden());
    EXPECT_EQ(v.Config->UpDown_Inject_Num->Max(), 6);
    for (QWidget* control : ECU_Controls())
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    fake.Plug_Cable();
    EXPECT_TRUE(Wait_Until([] { return ECU_Connected; }, 8000));
}

// Errors -> Clear double-clicked, its second press after the first clear
// went out: the ECU gets one clear.
TEST_P(Supported, A_Double_Click_On_Errors_Clear_Sends_One_Clear)
{
    Make_ECU(GetParam());
    ASSERT_TRUE(Start_Connected());
    window->Click_Picture_Button(Skin_Button::Errors);
    ASSERT_TRUE(drova::Form_ERR->isVisible());
    QPushButton* clear = drova::Form_ERR->Button_ERR_Clear;
    const std::size_t from = fake.Received_Count();
    const auto clears = [&] {
        const std::string sent = Commands_Since(from);
        return std::count(sent.begin(), sent.end(), '&');
    };
    const auto mouse = [&](QEvent::Type type) { test_support::Send_Mouse(clear, type); };
    mouse(QEvent::MouseButtonPress);
    mouse(QEvent::MouseButtonRelease);
    ASSERT_TRUE(Wait_Until([&] { return clears() >= 1; }, 5000));
    mouse(QEvent::MouseButtonDblClick);
    mouse(QEvent::MouseButtonRelease);
    const std::size_t after = fake.Received_Count();
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(after) >= 3; }, 5000));
    EXPECT_EQ(clears(), 1) << Commands_Since(from);
}

INSTANTIATE_TEST_SUITE_P(Installer, Supported,
                         ::testing::Values(Family{Class_Script, "4.30"}, Family{Class_Script, "6.50"}));

// Firmware outside the installer's bands, the chain family whole.
class Old_Version : public Drova_Link_Test, public ::testing::WithParamInterface<Family> {};

TEST_P(Old_Version, Gets_The_Notice_Once_And_Only_Polls_And_The_Error_Clear_Reach_It)
{
    Make_ECU(GetParam());
    TForm_DrovaGAS& w = Make_Windows();
    int shows = 0;
    struct Show_Counter : QObject {
        int& n;
        explicit Show_Counter(int& count) : n(count) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            n += e->type() == QEvent::Show;
            return false;
        }
    } counter{shows};
    drova::Form_OLD_Version->installEventFilter(&counter);
    ASSERT_TRUE(Start_Connected());
    const Drova_Main_View& v = w.View;
    EXPECT_FALSE(Map_Ctrl_Supported);
    EXPECT_TRUE(drova::Form_OLD_Version->isVisible());
    EXPECT_TRUE(drova::OLD_Version_Shown);
    EXPECT_EQ(v.Panel_ConnectStatus->Colour(), Lime);
    for (QWidget* control : ECU_Controls())
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    for (QWidget* control : std::initializer_list<QWidget*>{v.Config->ComboBox_Inject_Type, v.Config->ComboBox_Level_Type,
                                                            v.Config->UpDown_Inject_Num})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();

    // Every key of the window and a click on every control that needs an
    // ECU, through a while of polling: nothing but polls goes out.
    const std::size_t from = fake.Received_Count();
    for (Qt::Key key : {Qt::Key_S, Qt::Key_G, Qt::Key_P, Qt::Key_Z, Qt::Key_X, Qt::Key_C, Qt::Key_V, Qt::Key_B,
                        Qt::Key_N, Qt::Key_A, Qt::Key_Asterisk})
        QTest::keyClick(w.windowHandle(), key);
    for (QWidget* control : ECU_Controls())
        QTest::mouseClick(control, Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 5; }, 5000));
    EXPECT_EQ(Commands_Since(from).find_first_not_of('#'), std::string::npos) << Commands_Since(from);
    EXPECT_EQ(Pending_Command, 0);
    EXPECT_EQ(shows, 1);

    // The error clear is allowed.
    w.Click_Picture_Button(Skin_Button::Errors);
    ASSERT_TRUE(drova::Form_ERR->isVisible());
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

// The tools' own reply steps run through the installer's gate while its
// windows stand, and on the link's list again once they are gone.
TEST_F(Drova_Link_Test, The_Tools_Reply_Steps_Go_Through_The_Gate_While_The_Windows_Stand)
{
    Make_Windows();
    const QStringList names = Reply_Ticks().Names();
    EXPECT_EQ(names.count(QStringLiteral("Installer")), 1);
    EXPECT_TRUE(names.contains(QStringLiteral("RPM sweep")));
    EXPECT_TRUE(names.contains(QStringLiteral("Prescaler search")));
    Finish();
    EXPECT_FALSE(Reply_Ticks().Names().contains(QStringLiteral("Installer")));
}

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
    const Link_Counters before = Link().Counters;
    if (c.fault) {
        fake.Queue_Fault(*c.fault);
    } else {
        fake.Set_Silent(true);
        ASSERT_TRUE(Wait_Until([&] { return Link().Counters.Watchdog_Firings > before.Watchdog_Firings; }, 8000));
        EXPECT_EQ(window->View.Panel_ConnectStatus->Colour(), Red);
        fake.Set_Silent(false);
    }
    const std::size_t from = fake.Received_Count();
    ASSERT_TRUE(Wait_Until([&] { return ECU_Connected && Polls_Since(from) >= 4; }, 10000));
    const Link_Counters& after = Link().Counters;
    EXPECT_EQ(after.Connections - before.Connections, c.reconnects ? 1 : 0);
    if (c.fault && *c.fault != Fault::Drop) {
        const long refused = after.Refused_Length + after.Refused_Header + after.Refused_Sum -
                             (before.Refused_Length + before.Refused_Header + before.Refused_Sum);
        EXPECT_EQ(refused, 1);
    }
    if (c.fault == Fault::Drop) {
        EXPECT_GE(after.Resends - before.Resends, 1);
    }
    EXPECT_EQ(window->View.Panel_ConnectStatus->Colour(), Lime);
    EXPECT_TRUE(messages->Texts.isEmpty()) << messages->Texts.join(QLatin1Char(',')).toStdString();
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
    const auto fire = [&](long count) {
        return Wait_Until([&] { return Link().Counters.Watchdog_Firings >= count; }, 8000);
    };
    const auto reconnect = [&] {
        const std::size_t from = fake.Received_Count();
        return Wait_Until([&] { return ECU_Connected && Polls_Since(from) >= 2; }, 10000);
    };

    fake.Set_Silent(true);  // a poll goes unanswered
    ASSERT_TRUE(fire(1));
    EXPECT_TRUE(messages->Texts.isEmpty());
    fake.Set_Silent(false);
    ASSERT_TRUE(reconnect());

    for (int lost = 1; lost <= 2; ++lost) {
        SCOPED_TRACE(lost);
        window->View.Gauge_Transmit->show();
        memory->Drop_Next(0x22, -1);
        Pending_Command = Cmd_Petrol_Mode;  // a mode command, never answered
        ASSERT_TRUE(fire(1 + lost));
        EXPECT_EQ(messages->Texts.size(), lost);
        EXPECT_EQ(messages->Texts.value(lost - 1), QStringLiteral("Error_CFG_Transmitt"));
        EXPECT_TRUE(window->View.Gauge_Transmit->isHidden());
        memory->Drop_Next(0x22, 0);
        ASSERT_TRUE(reconnect());
    }
}

}  // namespace
}  // namespace drova_test
