#include "main_window_fixture.h"

#include <QFile>
#include <QTest>

#include "config/acb_state.h"
#include "config/config_file_state.h"
#include "frame/frame_state.h"
#include "frame/key_file.h"
#include "frame/view_steps.h"
#include "workshop/main_window.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/live_status.h"
#include "link/live_work_mode.h"
#include "link/osc_record_writer.h"
#include "link/simulator.h"
#include "link/status_messages.h"
#include "link/temperature_table.h"
#include "link/value_codecs.h"
#include "link/views/port_search.h"
#include "platform/serial_port_list.h"
#include "support/qt_wait.h"

namespace {

// What a window's run leaves in the units it drives, back to the start of a
// program: the last answer in the frame buffers (a new window decodes it at
// its start and draws its values), the live values decoded, the status
// queue, the record, the car file's and the transfer's state, the codecs'
// remembered bytes. Each test starts as a program does.
void Program_State_Reset()
{
    View_Steps = {};
    Link_State_Reset();
    Frame_Buffers_Reset();
    // A run started in one test (Start pressed without an ECU) never goes on in the next.
    ACB_State_Reset();
    Live_Data_Reset();
    Live_Work_Mode_Reset();
    Live_Status_Reset();
    Status_Messages_Reset();
    OSC_Record_Reset();
    Simulator_Reset();
    Value_Codecs_Reset();
    Temperature_Table_Reset();
    Config_File_State_Reset();
    Frame_State_Reset();
}

}  // namespace

void Main_Window_Test::SetUp()
{
    ASSERT_TRUE(work.isValid());
    old_dir = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    Program_State_Reset();
    // A port search lists only the test's ports (ECU_EXTRA_PORTS): no port of
    // the machine is touched.
    const QString no_sysfs = work.path() + QStringLiteral("/no-sysfs");
    Port_Search_Lister = [no_sysfs] { return Serial_Port_List(no_sysfs, no_sysfs); };
}

void Main_Window_Test::TearDown()
{
    Finish();
    Program_State_Reset();
    Port_Search_Lister = nullptr;
    QDir::setCurrent(old_dir);
}

TForm_ZelmarGAS& Main_Window_Test::Start(const Link_Timing& timing)
{
    Finish();
    window = std::make_unique<TForm_ZelmarGAS>(work.path() + QStringLiteral("/ZelmarGAS"), timing);
    return *window;
}

void Main_Window_Test::Show(TForm_ZelmarGAS& w)
{
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // After a start-up warning that came up in front of it once it was exposed.
    w.activateWindow();
    test_support::Wait_Until([&] { return w.isActiveWindow(); }, 2000);
}

void Main_Window_Test::Finish()
{
    window.reset();
}

void Main_Window_Test::Write_File(const QString& name, const QByteArray& bytes) const
{
    QDir().mkpath(QFileInfo(Path(name)).absolutePath());
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString Main_Window_Test::Ini_Value(const QString& key) const
{
    if (!Key_File_Read(Path(QStringLiteral("ZelmarGAS.ini")), key))
        return {};
    return Key_Value;
}
