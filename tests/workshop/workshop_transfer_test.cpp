// Configuration transfers of the workshop program through the real link and
// port against a fake ECU holding a configuration, in both families: the
// Transmit button's write shows its progress on Gauge_Transmit (chain family)
// and leaves the ECU holding the record; a configuration read fills the
// record from the ECU; the exchange reads the window's gas-forcing and map
// buttons; a repaired configuration goes back from 'A'. And everything the
// window binds is unbound when it goes.
#include <gtest/gtest.h>
#include "support/link_test_timing.h"
#include "support/record_encoding.h"

#include <QFile>
#include <QProgressBar>
#include <QTabWidget>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "config/config_file_hooks.h"
#include "config/config_file_state.h"
#include "config/config_file_transmit.h"
#include "config/configuration_record.h"
#include "config/param_change.h"
#include "frame/views/main_controls.h"
#include "link/request_codes.h"
#include "frame/settings.h"
#include "workshop/main_window.h"
#include "link/chain_writes.h"
#include "link/exchange_host.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/param_codes.h"
#include "link/param_encoders.h"
#include "link/param_neighbours.h"
#include "link/temperature_table.h"
#include "main_window_fixture.h"
#include "platform/com_port_error.h"
#include "platform/views/vcl_controls.h"
#include "support/fake_ecu.h"
#include "support/fake_ecu_memory.h"
#include "support/qt_wait.h"

namespace {

using test_support::Bytes;
using test_support::Class_Chain;
using test_support::Class_Script;
using test_support::Fake_ECU_Memory;
using test_support::Wait_Until;
using Pair = Fake_ECU_Memory::Pair;

struct Family {
    std::uint8_t cls;
    std::string version;
};

void PrintTo(const Family& f, std::ostream* os)
{
    *os << (f.cls == Class_Chain ? "chain " : "script ") << f.version;
}

int Version_Number(const std::string& text)
{
    const auto dot = text.find('.');
    return std::stoi(text.substr(0, dot)) * 100 + std::stoi(text.substr(dot + 1));
}

// Block lengths a full read of the family and firmware takes whole.
test_support::ECU_Identity Identity_Of(const Family& f)
{
    test_support::ECU_Identity id;
    id.version = f.version;
    id.block_len_data = 40;
    id.block_len_clb = 54;
    id.block_len_map = 32;
    id.block_len_cfg = f.cls == Class_Chain
                           ? 62
                           : static_cast<std::uint8_t>(2 * CFG_Param_Codes(Version_Number(f.version)).size());
    return id;
}

// Generous against a loaded machine: a stall must not look like a pulled cable.
Link_Timing Test_Timing()
{
    Link_Timing t = test_support::Short_Link_Timing();
    t.Reply_Time_Out = 300;
    t.Watchdog = 3000;
    return t;
}

// Entry i is 150.0 °C less one degree per code.
QByteArray Temperature_Table_Bytes()
{
    QByteArray bytes;
    for (int i = 0; i < Temperature_Table_Entries; ++i) {
        const int e = 1500 - 10 * i;
        bytes.append(static_cast<char>(e & 0xFF)).append(static_cast<char>((e >> 8) & 0xFF));
    }
    return bytes;
}

class Workshop_Transfer : public Main_Window_Test, public ::testing::WithParamInterface<Family> {
protected:
    void SetUp() override
    {
        Main_Window_Test::SetUp();
        ComPort_Error = 0;
        Port_Opened = false;
        Transmit_Busy = false;
        Transmit_Step = 0;
        Transmit_CLB_After_CFG = false;
        CFG_Corrected = false;
        Car_Num_Set = false;
        Car_Num_Changed = false;
        Inject_Mode_Changed = 0;
        qputenv("ECU_EXTRA_PORTS", Port_Path().toUtf8());
        Write_File(QStringLiteral("ZelmarGAS.ini"),
                   "Port_Name          " + Port_Path().toUtf8() + " {}\r\nReply_Delay        5 {}\r\n");
        Write_File(QStringLiteral("ZelmarGAS.dat"), Temperature_Table_Bytes());
        memory.Set_Live(0x10, 0xC0);  // petrol, engine running, pressure normal
        memory.Attach(fake);
    }

    void TearDown() override
    {
        Main_Window_Test::TearDown();
        qunsetenv("ECU_EXTRA_PORTS");
        Port_Opened = false;
        ComPort_Error = 0;
        Transmit_Busy = false;
        CFG_Corrected = false;
        Inject_Mode_Changed = 0;
    }

    QString Port_Path() const { return QString::fromStdString(fake.Port_Path()); }
    std::uint8_t Cls() const { return GetParam().cls; }

    // The window on the fake, connected and through the full read after it.
    TForm_ZelmarGAS& Start_Connected()
    {
        TForm_ZelmarGAS& w = Start(Test_Timing());
        Seed();
        w.Start_Up();
        EXPECT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
        EXPECT_TRUE(Wait_Until([&] { return !Read_All_Data && Polls_Since(0) >= 2; }, 10000));
        return w;
    }

    // The ECU holds what the new window's record says, so the read after
    // connecting finds a sound configuration.
    void Seed() { test_support::Seed_From_Record(memory, memory.Version()); }

    // The bytes the family's encoder makes of the record now.
    std::optional<Pair> Encoded(std::uint8_t code) const { return test_support::Record_Pair(code, Cls()); }

    // The codes of the family's configuration write.
    std::vector<std::uint8_t> CFG_Codes() const
    {
        return Cls() == Class_Chain ? Chain_CFG_Write_Order(ECU_Version) : CFG_Param_Codes(ECU_Version);
    }

    int Polls_Since(std::size_t from) const
    {
        int n = 0;
        const auto frames = fake.Received();
        for (std::size_t i = from; i < frames.size(); ++i)
            if (frames[i].bytes.size() >= 2 && frames[i].bytes[1] == '#')
                ++n;
        return n;
    }

    bool Received_Since(std::size_t from, const std::function<bool(const Bytes&)>& match) const
    {
        const auto frames = fake.Received();
        for (std::size_t i = from; i < frames.size(); ++i)
            if (match(frames[i].bytes))
                return true;
        return false;
    }

    // The running write is through and polling goes on.
    bool Write_Done(std::size_t from)
    {
        return Wait_Until([&] { return !Transmit_Busy && Pending_Command == 0 && Polls_Since(from) >= 2; }, 10000);
    }

    void Expect_ECU_Holds_The_Configuration()
    {
        for (const std::uint8_t code : CFG_Codes()) {
            const std::optional<Pair> expected = Encoded(code);
            if (expected) {
                EXPECT_EQ(memory.Get(code), expected) << "code " << int(code) << " '" << char(code) << "'";
            }
        }
    }

    test_support::Fake_ECU fake;
    Fake_ECU_Memory memory{GetParam().cls, Identity_Of(GetParam())};
};

TEST_P(Workshop_Transfer, Transmit_Shows_Its_Progress_And_Leaves_The_Record_In_The_ECU)
{
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    QProgressBar* gauge = w.Frame.Gauge_Transmit;
    std::vector<int> shown_steps;
    QObject::connect(gauge, &QProgressBar::valueChanged, [&](int value) {
        if (!gauge->isHidden())
            shown_steps.push_back(value);
    });
    Settings->CFG_File_Name = QStringLiteral("AB123.cfg");  // the car name goes first
    w.ACB.PageControl_ACB->setCurrentIndex(1);
    Inject_Mode_Changed = 1;
    Configuration.MonoInject = true;
    Configuration.PG_RPM = 2500;
    Configuration.Level3 = 650;
    Configuration.Inject_Period = 300;
    const std::size_t from = fake.Received_Count();

    Configuration_Transmit();
    const bool chain = Cls() == Class_Chain;
    EXPECT_EQ(!gauge->isHidden(), chain);
    EXPECT_EQ(w.Frame.Button_Input->isHidden(), chain);
    ASSERT_TRUE(Write_Done(from));

    EXPECT_TRUE(Wait_Until([&] { return gauge->isHidden() && !w.Frame.Button_Input->isHidden(); }, 3000));
    if (chain) {
        EXPECT_EQ(gauge->maximum(), 32 + 8);
        ASSERT_FALSE(shown_steps.empty());
        EXPECT_TRUE(std::is_sorted(shown_steps.begin(), shown_steps.end()));
        EXPECT_EQ(shown_steps.back(), gauge->maximum());
        // The chain family's end of a write with mono injection shows the calibration sheet.
        EXPECT_EQ(w.ACB.PageControl_ACB->currentIndex(), 0);
        EXPECT_EQ(Control_Caption(w.ACB.TabSheet_ACB_Adjustment), QString());
    } else {
        EXPECT_TRUE(shown_steps.empty());
        EXPECT_EQ(w.ACB.PageControl_ACB->currentIndex(), 1);
    }
    EXPECT_EQ(Inject_Mode_Changed, 0);
    Expect_ECU_Holds_The_Configuration();
    EXPECT_EQ(memory.Get('C'), Encoded('C'));
    EXPECT_EQ(memory.Car_Name(), (Bytes{'A', 'B', '1', '2', '3', 0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(ECU_Connected);
}

TEST_P(Workshop_Transfer, Receive_Fills_The_Record_From_The_ECU)
{
    Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    const Configuration_Class before = Configuration;
    Configuration.PG_RPM = 2700;
    Configuration.Level2 = 333;
    Configuration.Inject_Period = 300;
    for (const std::uint8_t code : CFG_Codes())
        if (const auto pair = Encoded(code))
            memory.Set(code, *pair);
    Configuration = before;

    ASSERT_TRUE(Queue_Pending_Command(Cmd_Receive_CFG));
    const Configuration_Class& c = Configuration;
    EXPECT_TRUE(Wait_Until([&] { return c.PG_RPM == 2700 && c.Level2 == 333 && c.Inject_Period == 300; }, 5000));
    EXPECT_TRUE(ECU_Connected);
}

TEST_P(Workshop_Transfer, The_Exchange_Reads_The_Gas_Forcing_And_Map_Buttons)
{
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    Configuration.Inject_Num = 4;
    w.Frame.Button_Gas_Fors1->Set_Down(true);
    w.Frame.Button_Gas_Fors3->Set_Down(true);
    std::size_t from = fake.Received_Count();
    ASSERT_TRUE(Queue_Pending_Command(Cmd_Gas_Fors));
    const auto gas_fors_1_3 = [](const Bytes& f) { return f.size() >= 4 && f[1] == 0x22 && f[2] == 0 && f[3] == 0x54; };
    EXPECT_TRUE(Wait_Until([&] { return Received_Since(from, gas_fors_1_3); }, 3000));

    from = fake.Received_Count();
    w.CLB.Button_CLB_Mapa->Set_Down(true);
    const auto map_read = [](const Bytes& f) { return f.size() >= 2 && (f[1] == '\'' || f[1] == '('); };
    EXPECT_TRUE(Wait_Until([&] { return Received_Since(from, map_read); }, 3000));
    w.CLB.Button_CLB_Mapa->Set_Down(false);
}

INSTANTIATE_TEST_SUITE_P(Both, Workshop_Transfer,
                         ::testing::Values(Family{Class_Chain, "2.20"}, Family{Class_Script, "2.58"}),
                         [](const auto& info) { return info.param.cls == Class_Chain ? "Chain" : "Script"; });

using Workshop_Chain_Transfer = Workshop_Transfer;

TEST_P(Workshop_Chain_Transfer, A_Repaired_Configuration_Goes_Back_From_A)
{
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    Configuration.PG_RPM = 2200;
    const std::size_t from = fake.Received_Count();
    CFG_Corrected = true;  // as the check of an old firmware's block leaves it
    const auto first_parameter = [](const Bytes& f) { return f.size() >= 2 && f[1] == 'A'; };
    ASSERT_TRUE(Wait_Until([&] { return Received_Since(from, first_parameter); }, 3000));
    ASSERT_TRUE(Write_Done(from));
    EXPECT_FALSE(CFG_Corrected);
    Expect_ECU_Holds_The_Configuration();
    EXPECT_EQ(w.Frame.Gauge_Transmit->value(), w.Frame.Gauge_Transmit->maximum());
}

INSTANTIATE_TEST_SUITE_P(Chain, Workshop_Chain_Transfer, ::testing::Values(Family{Class_Chain, "2.20"}),
                         [](const auto&) { return "Chain"; });

}  // namespace
