#include "platform/serial_port_list.h"

#include <optional>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sets ECU_EXTRA_PORTS for one test and puts the old value back.
class Extra_Ports {
public:
    explicit Extra_Ports(const QByteArray& value)
    {
        if (qEnvironmentVariableIsSet("ECU_EXTRA_PORTS"))
            old_ = qgetenv("ECU_EXTRA_PORTS");
        qputenv("ECU_EXTRA_PORTS", value);
    }
    ~Extra_Ports()
    {
        if (old_)
            qputenv("ECU_EXTRA_PORTS", *old_);
        else
            qunsetenv("ECU_EXTRA_PORTS");
    }

private:
    std::optional<QByteArray> old_;
};

struct Tty {
    Tty(const char* name_, bool device_ = true, const char* type_ = "", const char* driver_ = "")
        : name(name_), device(device_), type(type_), driver(driver_)
    {
    }
    QString name;
    bool device;
    QString type;    // content of the type file; none when empty
    QString driver;  // driver link of the device; none when empty
};

// A sysfs tree as the kernel lays it out: class/tty/<name> links to a device
// folder; a real device has a `device` link, which may have a `driver` link.
class Fake_Sysfs {
public:
    Fake_Sysfs() { EXPECT_TRUE(dir_.isValid()); }

    QString Tty_Dir() const { return dir_.filePath(QStringLiteral("class/tty")); }

    void Add(const Tty& tty)
    {
        const QDir root(dir_.path());
        const QString device_dir = root.filePath(QStringLiteral("devices/") + tty.name);
        ASSERT_TRUE(root.mkpath(device_dir));
        ASSERT_TRUE(root.mkpath(Tty_Dir()));
        ASSERT_TRUE(QFile::link(device_dir, QDir(Tty_Dir()).filePath(tty.name)));
        if (tty.device) {
            const QString hardware = root.filePath(QStringLiteral("hardware/") + tty.name);
            ASSERT_TRUE(root.mkpath(hardware));
            ASSERT_TRUE(QFile::link(hardware, device_dir + QStringLiteral("/device")));
            if (!tty.driver.isEmpty()) {
                const QString driver = root.filePath(QStringLiteral("drivers/") + tty.driver);
                ASSERT_TRUE(root.mkpath(driver));
                QFile::link(driver, hardware + QStringLiteral("/driver"));
            }
        }
        if (!tty.type.isEmpty()) {
            QFile type(device_dir + QStringLiteral("/type"));
            ASSERT_TRUE(type.open(QIODevice::WriteOnly));
            type.write(tty.type.toLatin1() + '\n');
        }
    }

private:
    QTemporaryDir dir_;
};

TEST(Serial_Port_List, ListsSerialDevicesInNaturalOrder)
{
    Extra_Ports no_extras("");
    Fake_Sysfs sysfs;
    const Tty ttys[] = {
        {"ttyUSB10"},
        {"ttyUSB2"},
        {"ttyACM0"},
        {"ttyAMA0"},
        {"rfcomm1"},
        {"ttyS0", true, "4", "serial8250"},  // a UART chip answered
        {"ttyS1", true, "0", "serial8250"},  // placeholder without a chip
        {"ttyS2", true, "", "serial8250"},   // no type file, placeholder driver
        {"ttyS3", true, "", "pxa2xx-uart"},  // no type file, a real driver
        {"ttyS4", true, "junk", ""},         // unreadable type
        {"ttyS5", true, "", ""},             // neither type nor driver
        {"ttyUSB3", false},                  // no device link
        {"tty0", false},
        {"ttyUSBx", true},  // not a number
        {"ttyprintk", true},
        {"ttyS", true, "4"},
    };
    for (const Tty& tty : ttys)
        sysfs.Add(tty);

    const QStringList expected = {"/devx/rfcomm1", "/devx/ttyACM0", "/devx/ttyAMA0", "/devx/ttyS0",
                                  "/devx/ttyS3",   "/devx/ttyS5",   "/devx/ttyUSB2", "/devx/ttyUSB10"};
    EXPECT_EQ(Serial_Port_List(sysfs.Tty_Dir(), "/devx"), expected);
}

TEST(Serial_Port_List, AppendsExtraPortsInTheirOrderWithoutRepeats)
{
    Fake_Sysfs sysfs;
    sysfs.Add({"ttyUSB0"});
    Extra_Ports extras(":/tmp/pty b::/dev/ttyUSB0:/tmp/a:/tmp/pty b:");
    const QStringList expected = {"/dev/ttyUSB0", "/tmp/pty b", "/tmp/a"};
    EXPECT_EQ(Serial_Port_List(sysfs.Tty_Dir(), "/dev"), expected);
}

TEST(Serial_Port_List, MachineWithoutPortsGivesEmptyList)
{
    Extra_Ports no_extras("");
    Fake_Sysfs sysfs;
    EXPECT_TRUE(Serial_Port_List(sysfs.Tty_Dir() + "/missing").isEmpty());
    sysfs.Add({"tty1", false});
    EXPECT_TRUE(Serial_Port_List(sysfs.Tty_Dir()).isEmpty());
}

TEST(Port_Exists, MatchesListedNamesExactly)
{
    Extra_Ports extras("/nonexistent/fake-port-7");
    EXPECT_TRUE(Port_Exists("/nonexistent/fake-port-7"));
    EXPECT_FALSE(Port_Exists("/nonexistent/fake-port"));
    EXPECT_FALSE(Port_Exists("/nonexistent/fake-port-7 "));
    EXPECT_FALSE(Port_Exists(""));
}

}  // namespace
