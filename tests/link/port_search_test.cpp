// Port search: the search order as a table, and the search itself on the real
// port component and link driver against fake ECUs on pseudo-terminals.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "link/views/port_search.h"
#include "link_fixture.h"
#include "platform/serial_port_list.h"
#include "platform/views/vcl_controls.h"
#include "support/message_capture.h"
#include "support/open_watch.h"
#include "support/refusing_port.h"
#include "support/test_files.h"

// Readable failures for texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace link_test {
namespace {

using test_support::Class_Chain;
using test_support::Class_Script;
using test_support::Wait_Until;

// ---- the order ----

struct Order_Case {
    const char* Name;
    QStringList Listing;
    QStringList Previous;
    QString Saved;
    QStringList Order;
};

class Search_Order : public ::testing::TestWithParam<Order_Case> {};

TEST_P(Search_Order, IsBuiltFromListingPreviousListingAndSavedPort)
{
    const Order_Case& c = GetParam();
    const Port_Search_Order order = Build_Port_Search_Order(c.Listing, c.Previous, c.Saved);
    EXPECT_EQ(order.Order, c.Order);
}

const QString COM1 = QStringLiteral("COM1");
const QString COM3 = QStringLiteral("COM3");
const QString COM4 = QStringLiteral("COM4");
const QString USB0 = QStringLiteral("/dev/ttyUSB0");
const QString USB1 = QStringLiteral("/dev/ttyUSB1");

INSTANTIATE_TEST_SUITE_P(
    Cases, Search_Order,
    ::testing::Values(
        Order_Case{"SavedPortFirstAndBetweenTheOthers", {COM1, COM3, COM4}, {}, COM3, {COM3, COM1, COM3, COM4}},
        Order_Case{"SingleSavedPortOnce", {COM3}, {}, COM3, {COM3}},
        Order_Case{"SavedPortNotListed", {COM1, COM3}, {}, COM4, {COM1, COM3}},
        Order_Case{"NothingNewAfterACycle", {COM1, COM3, COM4}, {COM1, COM3, COM4}, COM3, {COM1, COM3, COM4}},
        Order_Case{"NewAdapterPreferred", {COM1, USB0, COM3}, {COM1, COM3}, COM3, {USB0, COM1, USB0, COM3}},
        Order_Case{"LastOfTwoNewPortsPreferred", {COM1, USB0, USB1}, {COM1}, COM1, {USB1, USB0, USB1, COM1}},
        Order_Case{"NoPorts", {}, {COM1}, COM1, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- the search ----

// Why a port component of our own cannot open path now: the words the search
// must show beside the port.
QString Component_Reason(const QString& path)
{
    const int error_before = ComPort_Error;
    TComPort probe;
    probe.Set_Events({});
    probe.Port_Set_Name(path);
    probe.Port_Open();
    const QString why = probe.Last_Open_Error_Text();
    probe.Port_Close();
    ComPort_Error = error_before;
    return why;
}


// The search's Link_Host side, as a program binds it.
class Search_Host : public Recording_Host {
public:
    void Port_Search_Restart() override
    {
        Recording_Host::Port_Search_Restart();
        Port_Search_On_Port_Lost();
    }
    void Port_Search_Close() override { Port_Search_On_Connected(); }
    bool Port_Search_Active() override { return Port_Search_Running(); }
};

class Port_Search_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_Link_State();
        if (!Settings)
            Settings = new Settings_Class;
        *Settings = Settings_Class{};
        Settings->Reply_Delay = 5;
        Settings->Port_Name = Saved;
        Main_Shown = true;
        port = std::make_unique<TComPort>();
        driver = std::make_unique<Link_Driver>(*port, Short_Link_Timing());
        Register_Protocol_Families(*driver);
        driver->Bind_Events();
        host.Watch(*driver);
        Set_Link_Host(&host);
        List_Extra_Ports_Only();
        silent_a.Set_Accepted_Classes({});
        silent_b.Set_Accepted_Classes({});
        test_support::Identify_As(ecu, Class_Chain, {});
        ecu.On(Class_Chain, '#', [](const Bytes&) { return test_support::Make_Frame(Class_Chain, '#', Bytes(50, 0)); });
    }

    void TearDown() override
    {
        Port_Search_Detach();
        Port_Search_Lister = nullptr;
        driver.reset();
        port.reset();
        Set_Link_Host(nullptr);
        Main_Shown = false;
        qunsetenv("ECU_EXTRA_PORTS");
        Reset_Link_State();
    }

    static QString Path(const Fake_ECU& fake) { return QString::fromStdString(fake.Port_Path()); }

    void List_Ports(const QStringList& paths) { qputenv("ECU_EXTRA_PORTS", paths.join(QLatin1Char(':')).toUtf8()); }

    // Only the listed pseudo-terminals: no port of the machine is touched.
    void List_Extra_Ports_Only()
    {
        const QString none = no_sysfs.path();
        Port_Search_Lister = [this, none] {
            ++listings;
            return Serial_Port_List(none, none);
        };
    }

    void Search()
    {
        Port_Search_Attach(*driver);
        Start_Port_Search();
    }

    const QString Saved = QStringLiteral("/dev/saved-port-of-another-day");
    QTemporaryDir no_sysfs;
    int listings = 0;  // cycles of the search
    Fake_ECU silent_a;
    Fake_ECU silent_b;
    Fake_ECU ecu;
    std::unique_ptr<TComPort> port;
    std::unique_ptr<Link_Driver> driver;
    Search_Host host;
};

TEST_F(Port_Search_Test, ConnectsOnTheSecondPortAfterProbingTheFirstAndStoresIt)
{
    List_Ports({Path(silent_a), Path(ecu)});
    Search();
    EXPECT_TRUE(Form_Port->isVisible());
    EXPECT_TRUE(Port_Searching);
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 10000));

    EXPECT_GE(silent_a.Received_Count(), 2u);
    for (const auto& frame : silent_a.Received())
        EXPECT_EQ(frame.bytes[1], '!');
    EXPECT_EQ(Port_Search_List, QStringList({Path(silent_a), Path(ecu)}));
    EXPECT_EQ(Settings->Port_Name, Path(ecu));
    EXPECT_EQ(port->Port(), Path(ecu));
    EXPECT_FALSE(Form_Port->isVisible());
    EXPECT_FALSE(Port_Searching);
}

TEST_F(Port_Search_Test, SavedPortIsTriedBetweenTheOthersAndTheLastEntryIsReachedInOneCycle)
{
    // Listed A, P, E with P saved: tried P, A, P, E. The ECU is on the fourth
    // entry of a three-port listing.
    Settings->Port_Name = Path(silent_b);
    List_Ports({Path(silent_a), Path(silent_b), Path(ecu)});
    Search();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 15000));

    // Still the first cycle: a second one would have no preferred port.
    EXPECT_EQ(listings, 1);
    EXPECT_EQ(Port_Search_List, QStringList({Path(silent_b), Path(silent_a), Path(silent_b), Path(ecu)}));
    const auto a = silent_a.Received();
    const auto p = silent_b.Received();
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(p.empty());
    EXPECT_LT(p.front().time, a.front().time);
    EXPECT_GT(p.back().time, a.back().time);
    EXPECT_EQ(Settings->Port_Name, Path(ecu));
}

TEST_F(Port_Search_Test, PortsThatCannotBeOpenedAreSkipped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("no-such-port"));
    const QString regular = dir.filePath(QStringLiteral("a-file"));
    test_support::Write_Bytes(regular, "not a port");
    List_Ports({missing, regular, Path(ecu)});
    Search();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 10000));

    EXPECT_EQ(listings, 1);  // passed over, not the end of the cycle
    EXPECT_EQ(Port_Search_List, QStringList({missing, regular, Path(ecu)}));
    EXPECT_EQ(Settings->Port_Name, Path(ecu));
    // Each port that could not be used is named with its reason.
    const QStringList memo = Form_Port->Memo_Ports_Name->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(memo.size(), 3);
    EXPECT_TRUE(memo[0].startsWith(missing + QStringLiteral(": "))) << memo[0].toStdString();
    EXPECT_EQ(memo[0], Component_Reason(missing));
    EXPECT_EQ(memo[1], Component_Reason(regular));
    EXPECT_EQ(memo[2], Path(ecu));
}

TEST_F(Port_Search_Test, APortThatRaisesWhenOpenedIsNamedWithTheReasonAndTheSearchGoesOn)
{
    auto refusing = std::make_unique<test_support::Refusing_Port>(true);
    test_support::Refusing_Port& line = *refusing;
    Drive_Port(std::move(refusing), port, driver, host);
    List_Ports({Path(ecu)});
    Search();

    const QString why = line.Refusal().Message();
    ASSERT_TRUE(Wait_Until([&] { return Form_Port->Memo_Ports_Name->toPlainText().contains(why); }, 5000))
        << Form_Port->Memo_Ports_Name->toPlainText().toStdString();
    EXPECT_FALSE(port->Connected());
    line.Refuse = false;
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 10000));
    EXPECT_EQ(Settings->Port_Name, Path(ecu));
}

TEST_F(Port_Search_Test, APortThatOnlyOpensIsNotStored)
{
    List_Ports({Path(silent_a)});
    Search();
    // The end of the list: the pause before the next cycle runs.
    ASSERT_TRUE(Wait_Until(
        [] {
            return Form_Port->Timer_Select_ComPort->Enabled()
                   && Form_Port->Timer_Select_ComPort->Interval() == Port_Cycle_Pause_Ms;
        },
        5000));
    EXPECT_GE(silent_a.Received_Count(), 2u);
    EXPECT_FALSE(ECU_Connected);
    EXPECT_EQ(Settings->Port_Name, Saved);
    // The port status names the port that was tried, not the stored one.
    EXPECT_TRUE(host.Port_Status.Text.startsWith(Path(silent_a))) << host.Port_Status.Text.toStdString();
    EXPECT_TRUE(Form_Port->isVisible());
}

TEST_F(Port_Search_Test, WaitsForAPortThenOpensIt)
{
    Search();
    EXPECT_FALSE(Form_Port->Panel_Port_Search->isHidden());
    EXPECT_TRUE(Form_Port->Panel_Port->isHidden());
    EXPECT_EQ(Form_Port->Label_Port_Search->text(), QStringLiteral("Search port connection"));
    EXPECT_EQ(host.Port_Status.Text, QStringLiteral("No port"));
    EXPECT_EQ(Form_Port->Timer_Select_ComPort->Interval(), Port_Wait_Ms);
    test_support::Pump_Events(300);  // still waiting
    EXPECT_EQ(Form_Port->Label_Port_Search->text(), QStringLiteral("Search port connection"));

    List_Ports({Path(ecu)});
    ASSERT_TRUE(Wait_Until(
        [] { return Form_Port->Label_Port_Search->text() == QStringLiteral("Port finds are opening"); }, 3000));
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 10000));
    EXPECT_EQ(Settings->Port_Name, Path(ecu));
    EXPECT_FALSE(Form_Port->isVisible());
}

// ---- ports that cannot be used, and ports that are not listed ----

class Port_Search_Failures : public Port_Search_Test {
protected:
    void SetUp() override
    {
        Port_Search_Test::SetUp();
        ASSERT_TRUE(dir.isValid());
        missing = dir.filePath(QStringLiteral("no-such-port"));
        regular = dir.filePath(QStringLiteral("a-file"));
        test_support::Write_Bytes(regular, "not a port");
        // Another program holds this line.
        holder.Set_Events({});
        holder.Port_Set_Name(Path(silent_b));
        holder.Port_Open();
        ASSERT_TRUE(holder.Connected());
    }

    void TearDown() override
    {
        holder.Port_Close();
        Port_Search_Test::TearDown();
    }

    // Connects through the search on the ECU's port (the first listed), then
    // the ECU goes: its pseudo-terminal disappears.
    void Connect_Then_Pull(const QStringList& others)
    {
        List_Ports(QStringList{Path(ecu)} + others);
        Search();
        ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 10000));
        ASSERT_EQ(Settings->Port_Name, Path(ecu));
        ASSERT_FALSE(Form_Port->isVisible());
        ecu.Pull_Cable();
    }

    // Waits for cycles whole cycles of the search after the ECU went.
    void Let_Cycles_Run(int cycles)
    {
        const int from = listings;
        ASSERT_TRUE(Wait_Until(
            [&] {
                return listings >= from + cycles + 1 && Form_Port->Timer_Select_ComPort->Enabled()
                       && Form_Port->Timer_Select_ComPort->Interval() == Port_Cycle_Pause_Ms;
            },
            5000 + 3000 * cycles));
        EXPECT_TRUE(Form_Port->isVisible());
    }

    QStringList Memo_Lines() const { return Form_Port->Memo_Ports_Name->toPlainText().split(QLatin1Char('\n')); }

    QTemporaryDir dir;
    QString missing;
    QString regular;
    TComPort holder;
};

TEST_F(Port_Search_Failures, WhenTheECUGoesEachPortShowsItsReasonAndNoMessageComesPerFailedOpen)
{
    Connect_Then_Pull({Path(silent_a), Path(silent_b), missing, regular});
    test_support::Message_Capture messages;
    Let_Cycles_Run(2);

    // Every port that cannot be used shows, beside it, what the port component says.
    const QStringList memo = Memo_Lines();
    ASSERT_EQ(memo.size(), 5) << Form_Port->Memo_Ports_Name->toPlainText().toStdString();
    const QStringList failing{Path(ecu), Path(silent_b), missing, regular};
    const QStringList lines{memo[0], memo[2], memo[3], memo[4]};
    for (qsizetype i = 0; i < failing.size(); ++i) {
        const QString why = Component_Reason(failing[i]);
        ASSERT_FALSE(why.isEmpty()) << failing[i].toStdString();
        EXPECT_EQ(lines[i], why);
    }
    EXPECT_TRUE(memo[0].contains(QStringLiteral("missing"))) << memo[0].toStdString();
    EXPECT_TRUE(memo[2].contains(QStringLiteral("busy"))) << memo[2].toStdString();
    EXPECT_EQ(memo[1], Path(silent_a));  // opened and probed: no reason
    // A port opened on every cycle, so the search is not stuck: no message at all.
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(ECU_Connected);

    // The ECU comes back: found again, and the search window goes.
    ecu.Plug_Cable();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 10000));
    EXPECT_FALSE(Form_Port->isVisible());
}

TEST_F(Port_Search_Failures, ASearchThatCanOpenNoPortTellsOnceForTheWholeSearch)
{
    QStringList others{Path(silent_b), missing, regular};
    // Without the rights to a port (only where the tests do not run as root).
    if (::geteuid() != 0) {
        const QByteArray target = QFile::encodeName(QFileInfo(Path(silent_a)).canonicalFilePath());
        ASSERT_EQ(::chmod(target.constData(), 0), 0);
        others << Path(silent_a);
    }
    Connect_Then_Pull(others);
    test_support::Message_Capture messages;
    Let_Cycles_Run(2);

    const QStringList memo = Memo_Lines();
    ASSERT_EQ(memo.size(), others.size() + 1);
    for (const QString& line : memo)
        EXPECT_TRUE(line.contains(QStringLiteral(": "))) << "no reason: " << line.toStdString();
    // One message, short enough for the pop-up: where the reasons are.
    ASSERT_EQ(messages.Texts.size(), 1) << messages.Texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages.Texts[0].contains(QString::number(memo.size()))) << messages.Texts[0].toStdString();
    EXPECT_TRUE(messages.Texts[0].contains(Form_Port->windowTitle())) << messages.Texts[0].toStdString();
    if (::geteuid() != 0) {
        EXPECT_TRUE(memo.last().contains(QStringLiteral("no permission"))) << memo.last().toStdString();
    }

    // The user starts the search again: it may tell once more.
    Port_Search_User_Start();
    Let_Cycles_Run(1);
    EXPECT_EQ(messages.Texts.size(), 2);
}

TEST_F(Port_Search_Failures, TheOnlyPortGoneIsToldOnceInTheWordsTheListShows)
{
    Connect_Then_Pull({});
    test_support::Message_Capture messages;
    Let_Cycles_Run(3);

    const QStringList memo = Memo_Lines();
    ASSERT_EQ(memo.size(), 1);
    EXPECT_EQ(memo[0], Component_Reason(Path(ecu)));
    ASSERT_EQ(messages.Texts.size(), 1) << messages.Texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(messages.Texts[0], memo[0]);
}

TEST_F(Port_Search_Failures, OnlyListedPortsAreOpened)
{
    // The saved port is an ECU that would answer, but it is not listed; a
    // listed FIFO is no serial port and is refused without being opened.
    ecu.Clear_Received();
    Settings->Port_Name = Path(ecu);
    Saved_Port_Name = Path(ecu);
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    test_support::Open_Watch saved_opens(Path(ecu));
    test_support::Open_Watch fifo_opens(fifo);
    ASSERT_TRUE(saved_opens.Valid());
    ASSERT_TRUE(fifo_opens.Valid());
    List_Ports({Path(silent_a), fifo});
    Search();
    Let_Cycles_Run(2);

    EXPECT_EQ(saved_opens.Opens(), 0);
    EXPECT_EQ(fifo_opens.Opens(), 0);
    EXPECT_EQ(ecu.Received_Count(), 0u);
    EXPECT_FALSE(ECU_Connected);
    EXPECT_GE(silent_a.Received_Count(), 2u);
    EXPECT_EQ(Memo_Lines().value(1), Component_Reason(fifo));
}

}  // namespace
}  // namespace link_test
