#pragma once
// The request chain and the exchange scripts through the real link and port
// against the fake ECU with a memory: the link helper's fixture with longer
// reply time-outs (a resend would show as a doubled frame in the sequences
// these tests compare), a temperature table file, a fresh configuration and
// transfer state, and a recording exchange host.

#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "record/config_file_state.h"
#include "record/ecu_image.h"
#include "config/configuration_defaults.h"
#include "record/configuration_record.h"
#include "config/level_types.h"
#include "record/type_tables.h"
#include "frame/view_steps.h"
#include "frame/work_paths.h"
#include "link/block_decoders.h"
#include "link/exchange_host.h"
#include "link/exchange_scripts.h"
#include "link/live_status.h"
#include "link/param_codes.h"
#include "link/param_encoders.h"
#include "link/param_neighbours.h"
#include "link/script_actions.h"
#include "link/status_messages.h"
#include "link/temperature_table.h"
#include "link_fixture.h"
#include "support/ecu_families.h"
#include "support/fake_ecu_memory.h"
#include "support/record_encoding.h"
#include "support/test_files.h"

namespace chain_test {

using link_test::Bytes;
using test_support::Class_Chain;
using test_support::Class_Script;
using test_support::ECU_Identity;
using test_support::Fake_ECU_Memory;
using test_support::Wait_Until;
using Pair = Fake_ECU_Memory::Pair;

// A script-family firmware the exchange tests run against.
inline constexpr const char* Script_Firmware = "2.58";

inline Link_Timing Exchange_Timing()
{
    Link_Timing t = link_test::Short_Link_Timing();
    t.Reply_Time_Out = 1000;
    t.Watchdog = 3000;
    return t;
}

// Block lengths a full read of the family and firmware takes whole.
inline ECU_Identity Identity_Of(std::uint8_t cls, const std::string& version)
{
    ECU_Identity id;
    id.version = version;
    id.block_len_data = 40;
    id.block_len_clb = 54;  // nine points
    id.block_len_map = 32;
    const int v = std::stoi(version.substr(0, version.find('.'))) * 100 + std::stoi(version.substr(version.find('.') + 1));
    id.block_len_cfg = cls == Class_Chain ? 62 : static_cast<std::uint8_t>(2 * CFG_Param_Codes(v).size());
    return id;
}

class Recording_Exchange_Host : public Exchange_Host {
public:
    void Transfer_Gauge_Progress(int step, bool done) override
    {
        Gauge_Steps.push_back(step);
        Gauge_Done += done ? 1 : 0;
    }
    void Show_Loader_Window() override { ++Loader_Windows; }
    bool Map_View_Shown() override { return Map_View; }

    std::vector<int> Gauge_Steps;
    int Gauge_Done = 0;
    int Loader_Windows = 0;
    bool Map_View = false;
};

class Exchange_Test : public link_test::Link_Test {
protected:
    void SetUp() override
    {
        Link_Test::SetUp();
        // The same port and host, with the longer time-outs.
        driver.reset();
        driver = std::make_unique<Link_Driver>(*port, Exchange_Timing());
        Register_Protocol_Families(*driver);
        driver->Bind_Events();
        host.Watch(*driver);

        ASSERT_TRUE(dir.isValid());
        saved_table_name = Table_File_Name;
        Work_Paths_Init(dir.path(), dir.filePath(QStringLiteral("ZelmarGAS")));
        Write_Table();
        Table_File_OK = true;
        Settings->CFG_File_Path = dir.path();
        Settings->CFG_File_Name.clear();

        Type_Lists_Fill();
        Level_Sensor_Box_Create_List(7);
        MAP_Sensor_Box_Create_List();
        Configuration = Configuration_Class{};
        Configuration_Default();
        Configuration_Initial_Types();
        Configuration.Pressure_1_Bar = Pressure_1_Bar_Default;

        Transmit_Busy = false;
        Transmit_Step = 0;
        Transmit_Kind = 0;
        Transmit_CLB_After_CFG = false;
        Car_Name_Pos = 0;
        Car_Num_Set = false;
        Car_Num_Changed = false;
        CFG_Unsaved = false;
        CFG_Corrected = false;
        Inject_Mode_Changed = 0;
        CLB_Last_Point = 8;
        Inject_Factor.fill(Inject_Factor_100);
        Command_Flags = 0;
        Msg_Queue = ZelmarMSG_Class{};
        View_Steps = {};
        Clear_Script_Hooks();
        Set_Script_Transfer_Open(false);
        Set_Exchange_Host(&exchange);
    }

    void TearDown() override
    {
        Link_Test::TearDown();
        Set_Exchange_Host(nullptr);
        Clear_Script_Hooks();
        Set_Script_Transfer_Open(false);
        View_Steps = {};
        Transmit_Busy = false;
        Table_File_Name = saved_table_name;
        Table_File_OK = true;
    }

    // Entry i is 150.0 °C less one degree per code, so whole degrees come back whole.
    void Write_Table()
    {
        QByteArray bytes;
        for (int i = 0; i < Temperature_Table_Entries; ++i) {
            const int e = 1500 - 10 * i;
            bytes.append(static_cast<char>(e & 0xFF)).append(static_cast<char>((e >> 8) & 0xFF));
        }
        test_support::Write_Bytes(Table_File_Name, bytes);
    }

    // The bytes the family's encoder makes of the record now.
    static std::optional<Pair> Encoded(std::uint8_t code, std::uint8_t family)
    {
        return test_support::Record_Pair(code, family);
    }

    // Whatever the ECU's blocks hold: the record's values, so that an old
    // firmware's check finds nothing to repair.
    static void Seed(Fake_ECU_Memory& memory, int version) { test_support::Seed_From_Record(memory, version); }

    bool Connect_To(const Fake_ECU_Memory& memory)
    {
        memory.Attach(fake);
        if (!Connect())
            return false;
        // The full read after connecting is through when polling has begun.
        return test_support::Wait_Until_Polling(fake, 10000);
    }

    // Commands of the family's frames received from index on.
    // The frames the fake received from index on. A request the link wrote
    // again before it took an answer to it (a loaded machine held the answer
    // past its time-out) reaches the fake twice in a row: here once. A frame
    // answered and written again on purpose stays twice.
    std::vector<Bytes> Received_Once(std::size_t from = 0) const
    {
        std::set<std::size_t> answered;
        for (const auto& reply : host.Replies)
            if (reply.taken)
                answered.insert(reply.write);
        std::map<Bytes, int> again;
        for (std::size_t i = 1; i < host.Writes.size(); ++i)
            if (host.Writes[i].again && !answered.contains(i - 1))
                ++again[host.Writes[i].frame];
        std::vector<Bytes> out;
        const auto frames = fake.Received();
        for (std::size_t i = from; i < frames.size(); ++i) {
            const Bytes& f = frames[i].bytes;
            if (i > from && f == frames[i - 1].bytes && again[f] > 0) {
                --again[f];
                continue;
            }
            out.push_back(f);
        }
        return out;
    }

    std::vector<std::uint8_t> Commands(std::uint8_t cls, std::size_t from = 0) const
    {
        std::vector<std::uint8_t> out;
        for (const Bytes& f : Received_Once(from))
            if (f.size() >= 2 && f[0] == cls)
                out.push_back(f[1]);
        return out;
    }

    int Polls_Since(std::size_t from) const
    {
        const auto frames = fake.Received();
        int n = 0;
        for (std::size_t i = from; i < frames.size(); ++i)
            if (frames[i].bytes.size() >= 2 && frames[i].bytes[1] == '#')
                ++n;
        return n;
    }

    // Waits until the running write is through and polling goes on.
    bool Write_Done(std::size_t from, int timeout_ms = 10000)
    {
        return Wait_Until([&] { return !Transmit_Busy && Pending_Command == 0 && Polls_Since(from) >= 2; },
                          timeout_ms);
    }

    QTemporaryDir dir;
    QString saved_table_name;
    Recording_Exchange_Host exchange;
};

// Command bytes as text, for readable failures.
inline std::string Text_Of(const std::vector<std::uint8_t>& commands)
{
    std::string s;
    for (const std::uint8_t c : commands) {
        if (c >= 0x20 && c < 0x7F)
            s += static_cast<char>(c);
        else
            s += "<" + std::to_string(c) + ">";
    }
    return s;
}

}  // namespace chain_test
