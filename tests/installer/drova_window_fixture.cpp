#include "drova_window_fixture.h"

#include <QTest>

#include "config/param_change.h"
#include "installer/drova_link_state.h"
#include "installer/views/drova_main_window.h"
#include "installer/views/drova_program.h"
#include "link/views/port_search.h"
#include "platform/serial_port_list.h"
#include "support/program_state.h"
#include "support/qt_wait.h"

namespace {

// Each test starts as the program does: what an earlier window left in the
// shared units and the installer's own flags gone, no parameter waiting.
void Drova_State_Reset()
{
    test_support::Program_State_Reset();
    drova::Link_State_Reset();
    Param_Change_Reset();
}

}  // namespace

void Drova_Window_Test::SetUp()
{
    ASSERT_TRUE(work.isValid());
    old_dir = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    Drova_State_Reset();
    // A port search lists only the test's ports: no port of the machine is touched.
    const QString no_sysfs = work.path() + QStringLiteral("/no-sysfs");
    Port_Search_Lister = [no_sysfs] { return Serial_Port_List(no_sysfs, no_sysfs); };
}

void Drova_Window_Test::TearDown()
{
    Finish();
    Drova_State_Reset();
    Port_Search_Lister = nullptr;
    QDir::setCurrent(old_dir);
}

TForm_DrovaGAS& Drova_Window_Test::Start(const QString& name)
{
    Finish();
    window = Create_Drova_Windows(Path(name));
    return *window;
}

void Drova_Window_Test::Show(TForm_DrovaGAS& w)
{
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    test_support::Wait_Until([&] { return w.isActiveWindow(); }, 2000);
}

void Drova_Window_Test::Finish()
{
    if (window)
        Destroy_Drova_Windows(window);
}
