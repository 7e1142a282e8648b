#pragma once
// The workshop's real main window on a fake ECU with a memory, of either
// family: the port is the fake's pseudo-terminal, the table file the tests'
// falling one; the window connects and reads everything as the program does.
#include <gtest/gtest.h>

#include <QString>
#include <cstdint>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "frame/settings.h"
#include "link/chain_writes.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/param_codes.h"
#include "link/param_neighbours.h"
#include "link/temperature_table.h"
#include "main_window_fixture.h"
#include "platform/com_port_error.h"
#include "support/ecu_families.h"
#include "support/ecu_window_steps.h"
#include "support/fake_ecu.h"
#include "support/fake_ecu_memory.h"
#include "support/link_test_timing.h"
#include "support/qt_wait.h"
#include "support/record_encoding.h"
#include "workshop/main_window.h"

namespace workshop_test {


using test_support::Bytes;
using test_support::Class_Chain;
using test_support::Class_Script;
using test_support::Fake_ECU_Memory;
using test_support::Wait_Until;
using Pair = Fake_ECU_Memory::Pair;

using test_support::Family;
using test_support::Identity_Of;
using test_support::Temperature_Table_Bytes;
using test_support::Version_Number;

using test_support::Mode_Command;

inline Link_Timing Test_Timing()
{
    return test_support::Window_Test_Timing();
}

class Workshop_ECU_Base : public Main_Window_Test, public test_support::ECU_Window_Steps {
protected:
    explicit Workshop_ECU_Base(const Family& family) : ECU_Window_Steps(family) {}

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
        fake.Stop_Answering();  // no responder runs on into the fixture's end
        Main_Window_Test::TearDown();
        qunsetenv("ECU_EXTRA_PORTS");
        Port_Opened = false;
        ComPort_Error = 0;
        Transmit_Busy = false;
        CFG_Corrected = false;
        Inject_Mode_Changed = 0;
    }

    QString Port_Path() const { return QString::fromStdString(fake.Port_Path()); }

    // The window on the fake, connected and through the full read after it.
    TForm_ZelmarGAS& Start_Connected(const Link_Timing& timing = Test_Timing())
    {
        TForm_ZelmarGAS& w = Start(timing);
        Seed();
        w.Start_Up();
        EXPECT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
        EXPECT_TRUE(test_support::Wait_Until_Polling(fake, 10000));
        return w;
    }
};

// Of the family the test's parameter names.
class Workshop_ECU_Test : public ::testing::WithParamInterface<Family>, public Workshop_ECU_Base {
protected:
    Workshop_ECU_Test() : Workshop_ECU_Base(GetParam()) {}
};

}  // namespace workshop_test
