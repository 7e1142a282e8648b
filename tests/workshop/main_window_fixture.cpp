/*
 * Gives each test fresh program globals and at most one main window at a time. SetUp enters the
 * temporary folder before it resets the globals and replaces the port lister; TearDown undoes this
 * once the window has ended.
 */
#include "main_window_fixture.h"

#include <QFile>
#include <QTest>

#include "frame/key_file.h"
#include "workshop/main_window.h"
#include "link/views/port_search.h"
#include "platform/serial_port_list.h"
#include "support/program_state.h"
#include "support/qt_wait.h"

using test_support::Program_State_Reset;

void Main_Window_Test::SetUp()
{
    ASSERT_TRUE(work.isValid());
    old_dir = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    Program_State_Reset();
    // A port search lists only the test's ports (ECU_EXTRA_PORTS): no port of
    // the machine is touched.
    const QString no_sysfs = work.path() + QStringLiteral("/no-sysfs");
    // The path is captured by value because the lister is called after SetUp has returned.
    Port_Search_Lister = [no_sysfs] { return Serial_Port_List(no_sysfs, no_sysfs); };
}

void Main_Window_Test::TearDown()
{
    // The window goes first, while the globals and folder its shut-down uses are still in place.
    Finish();
    Program_State_Reset();
    Port_Search_Lister = nullptr;
    QDir::setCurrent(old_dir);
}

TForm_ZelmarGAS& Main_Window_Test::Start(const Link_Timing& timing)
{
    // Without this, make_unique would build the new window while the old one was still alive.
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
    // Creates missing parent folders, so name may contain a subfolder.
    QDir().mkpath(QFileInfo(Path(name)).absolutePath());
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString Main_Window_Test::Ini_Value(const QString& key) const
{
    // The value found is left in the global Key_Value, so it is read only after a success.
    if (!Key_File_Read(Path(QStringLiteral("ZelmarGAS.ini")), key))
        return {};
    return Key_Value;
}
