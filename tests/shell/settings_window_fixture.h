#pragma once
// The plain window of shared pages started on a settings file the test
// writes, for the Settings, Errors and About pages' tests: the file's keys
// as a program would read them back, and a port search that lists only the
// test's ports (ECU_EXTRA_PORTS), so no port of the machine is touched.

#include <QColor>
#include <QString>

#include "frame/key_file.h"
#include "link/views/port_search.h"
#include "platform/serial_port_list.h"
#include "support/neutral_host_window.h"

namespace shell_test {

// The mark of a value that is not the recommended one.
inline const QColor Light_Red(255, 176, 176);

class Settings_Window_Test : public test_support::Neutral_Window_Test {
protected:
    void SetUp() override
    {
        Neutral_Window_Test::SetUp();
        const QString no_sysfs = work.path() + QStringLiteral("/no-sysfs");
        Port_Search_Lister = [no_sysfs] { return Serial_Port_List(no_sysfs, no_sysfs); };
    }

    void TearDown() override
    {
        Neutral_Window_Test::TearDown();
        Port_Search_Lister = nullptr;
    }

    // A new window under program, on ini as its settings file (none when empty).
    test_support::Neutral_Host_Window& Start_With(const QByteArray& ini,
                                                  const QString& program = QStringLiteral("ZelmarGAS"))
    {
        if (!ini.isEmpty())
            Write_File(program + QStringLiteral(".ini"), ini);
        Finish();
        return Start(Product_Link_Timing, program);
    }

    // The value of key in the standard name's settings file, or a null string.
    QString Ini_Value(const QString& key) const
    {
        if (!Key_File_Read(Path(QStringLiteral("ZelmarGAS.ini")), key))
            return {};
        return Key_Value;
    }
};

}  // namespace shell_test
