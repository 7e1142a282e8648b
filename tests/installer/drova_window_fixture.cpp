/*
 * Gives each test a set of Drova windows in a temporary work folder, with the shared state reset
 * before and after. SetUp makes that folder the current directory and replaces the port lister;
 * TearDown undoes both once the windows are gone. The fixture holds one set of windows at a time,
 * so a reference from an earlier Start is dead after the next.
 */
#include "drova_window_fixture.h"

#include <QFile>
#include <QTest>

#include "config/param_change.h"
#include "frame/settings.h"
#include "installer/drova_link_state.h"
#include "installer/views/drova_main_window.h"
#include "installer/views/drova_program.h"
#include "link/views/port_search.h"
#include "platform/serial_port_list.h"
#include "support/program_state.h"
#include "support/qt_wait.h"
#include "platform/views/vcl_controls.h"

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
    // The path is captured by value because the lister is called after SetUp has returned.
    Port_Search_Lister = [no_sysfs] { return Serial_Port_List(no_sysfs, no_sysfs); };
}

void Drova_Window_Test::TearDown()
{
    // The windows go while the state and folder they were made with still stand.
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
    // The wait is not asserted: a window still inactive after 2 s fails nothing here.
    test_support::Wait_Until([&] { return w.isActiveWindow(); }, 2000);
}

void Drova_Window_Test::Finish()
{
    if (window)
        Destroy_Drova_Windows(window);
}

TForm_DrovaGAS* Drova_Window_Test::Start_Shown_In(const QString& language)
{
    if (language != QLatin1String("English")) {
        QDir(work.path()).mkpath(QStringLiteral("Language"));
        // QFile::copy never overwrites, and Finish_Language leaves this file behind.
        QFile::remove(Path(QStringLiteral("Language/German.lng")));
        QFile ini(Path(QStringLiteral("Drova.ini")));
        if (!QFile::copy(QStringLiteral(DROVA_FIXTURE_DIR "German.lng"), Path(QStringLiteral("Language/German.lng")))
            || !ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return nullptr;
        // The file is flushed and closed at the end of this block, before Start.
        ini.write("Language           German {Language}\n");
    }
    TForm_DrovaGAS& w = Start();
    Settings->Full_Screen = false;
    w.Set_Window_Position();
    Show(w);
    w.Lang_Main_Captions();
    if (!test_support::Wait_Until([&] { return !w.View.Panel_PortStatus->text().isEmpty(); }, 5000))
        return nullptr;
    return &w;
}

void Drova_Window_Test::Finish_Language()
{
    Finish();
    QFile::remove(Path(QStringLiteral("Drova.ini")));
}
