#pragma once
// The plain window of shared pages on a fake ECU with a memory, of either
// family: the port is the fake's pseudo-terminal, the table file the tests'
// falling one; the window connects and reads everything as a program does.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "frame/program_profile.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/param_neighbours.h"
#include "link/views/port_search.h"
#include "platform/com_port_error.h"
#include "platform/serial_port_list.h"
#include "record/config_file_state.h"
#include "support/ecu_families.h"
#include "support/ecu_window_steps.h"
#include "support/link_test_timing.h"
#include "support/neutral_host_window.h"
#include "support/qt_wait.h"

namespace test_support {

class Neutral_ECU_Test : public Neutral_Window_Test,
                         public ::testing::WithParamInterface<Family>,
                         public ECU_Window_Steps {
protected:
    Neutral_ECU_Test() : ECU_Window_Steps(GetParam()) {}

    void SetUp() override
    {
        Neutral_Window_Test::SetUp();
        // A port search lists only the test's ports (ECU_EXTRA_PORTS): no port
        // of the machine is touched.
        const QString no_sysfs = work.path() + QStringLiteral("/no-sysfs");
        Port_Search_Lister = [no_sysfs] { return Serial_Port_List(no_sysfs, no_sysfs); };
        qputenv("ECU_EXTRA_PORTS", Port_Path().toUtf8());
        const QString name = Current_Profile().Standard_Names.value(0);
        Write_File(name + QStringLiteral(".ini"),
                   "Port_Name          " + Port_Path().toUtf8() + " {}\r\nReply_Delay        5 {}\r\n");
        Write_File(name + QStringLiteral(".dat"), Temperature_Table_Bytes());
        memory.Set_Live(0x10, 0xC0);  // petrol, engine running, pressure normal
        memory.Attach(fake);
    }

    void TearDown() override
    {
        fake.Stop_Answering();  // no responder runs on into the fixture's end
        Neutral_Window_Test::TearDown();
        Port_Search_Lister = nullptr;
        qunsetenv("ECU_EXTRA_PORTS");
    }

    QString Port_Path() const { return QString::fromStdString(fake.Port_Path()); }

    // The window on the fake, connected and through the full read after it.
    Neutral_Host_Window& Start_Connected()
    {
        Neutral_Host_Window& w = Start(Window_Test_Timing());
        Seed();
        w.Start_Up();
        EXPECT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
        EXPECT_TRUE(Wait_Until_Polling(fake, 10000));
        return w;
    }
};

}  // namespace test_support
