#pragma once
// A program's main window on a fake ECU of either family, the parts every
// program's tests share: the family and firmware a test runs with, block
// lengths a full read takes whole, timing generous against a loaded machine,
// and the temperature table file a work folder gets.

#include <QByteArray>

#include <cstdint>
#include <ostream>
#include <string>

#include "link/link_state.h"
#include "link/link_timing.h"
#include "link/live_data.h"
#include "link/param_codes.h"
#include "link/temperature_table.h"
#include "support/fake_ecu.h"
#include "support/fake_ecu_identity.h"
#include "support/link_test_timing.h"
#include "support/qt_wait.h"

namespace test_support {

struct Family {
    std::uint8_t cls;
    std::string version;
};

inline void PrintTo(const Family& f, std::ostream* os)
{
    *os << (f.cls == Class_Chain ? "chain " : "script ") << f.version;
}

inline int Version_Number(const std::string& text)
{
    const auto dot = text.find('.');
    return std::stoi(text.substr(0, dot)) * 100 + std::stoi(text.substr(dot + 1));
}

// Block lengths a full read of the family and firmware takes whole.
inline ECU_Identity Identity_Of(const Family& f)
{
    ECU_Identity id;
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
inline Link_Timing Window_Test_Timing()
{
    Link_Timing t = Short_Link_Timing();
    t.Reply_Time_Out = 1000;
    t.Watchdog = 3000;
    return t;
}

// Entry i is 150.0 °C less one degree per code.
inline QByteArray Temperature_Table_Bytes()
{
    QByteArray bytes;
    for (int i = 0; i < Temperature_Table_Entries; ++i) {
        const int e = 1500 - 10 * i;
        bytes.append(static_cast<char>(e & 0xFF)).append(static_cast<char>((e >> 8) & 0xFF));
    }
    return bytes;
}

// The live-data requests the fake received from frame from on.
inline int Polls_Since(const Fake_ECU& fake, std::size_t from)
{
    int n = 0;
    const auto frames = fake.Received();
    for (std::size_t i = from; i < frames.size(); ++i)
        if (frames[i].bytes.size() >= 2 && frames[i].bytes[1] == '#')
            ++n;
    return n;
}

// Polling after the connection: the full read after connecting is through,
// two live-data requests went out, and the program has taken a live answer
// since the wait began (the first sets the windows from the ECU's state, so a
// click made before it is undone). A request written again after its time-out
// counts as a poll too, and a loaded machine may cause one before any answer
// was taken: the requests alone do not tell.
inline bool Wait_Until_Polling(const Fake_ECU& fake, int timeout_ms)
{
    int answers = 0;
    const auto taken = Live_Record_Subscribe(QStringLiteral("Test: polling"), [&](const Live_Record&) { ++answers; });
    return Wait_Until([&] { return !Read_All_Data && Polls_Since(fake, 0) >= 2 && answers > 0; }, timeout_ms);
}

}  // namespace test_support
