// Storing and loading the basic settings, and the list of port names.
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/com_port.h"

namespace {

// Sets an environment variable for one test and puts the old value back.
class Scoped_Env {
public:
    // had_ is needed besides old_, because qgetenv returns an empty array both for an unset
    // variable and for one set to nothing. Both are taken before qputenv replaces the value.
    Scoped_Env(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name))
    {
        old_ = qgetenv(name);
        qputenv(name, value);
    }
    ~Scoped_Env()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    bool had_;
    QByteArray old_;
};

// Each value differs from the default of a new port, for example 57600 against 9600 baud.
// Expect_Configured therefore fails on a port whose load did nothing.
void Configure(TCustomComPort& port)
{
    port.Port_Set_Name("/dev/ttyUSB3");
    port.Set_BaudRate(TBaudRate::br57600);
    port.Set_StopBits(TStopBits::sbTwoStopBits);
    port.Set_DataBits(TDataBits::dbSeven);
    port.Parity().Set_Bits(TParityBits::prOdd);
    port.FlowControl().Set_FlowControl(TFlowControl::fcHardware);
}

void Expect_Configured(const TCustomComPort& port)
{
    EXPECT_EQ(port.Port(), "/dev/ttyUSB3");
    EXPECT_EQ(port.BaudRate(), TBaudRate::br57600);
    EXPECT_EQ(port.StopBits(), TStopBits::sbTwoStopBits);
    EXPECT_EQ(port.DataBits(), TDataBits::dbSeven);
    EXPECT_EQ(port.Parity().Bits(), TParityBits::prOdd);
    EXPECT_EQ(port.FlowControl().FlowControl(), TFlowControl::fcHardware);
}

TEST(Com_Port_Store, Ini_Keeps_The_Basic_Settings_As_Text_Under_The_Port_Name)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("port.ini");
    TComPort saved;
    // The object name becomes the section name in the file, so the loading port below needs the
    // same one.
    saved.setObjectName("ComPort");
    Configure(saved);
    saved.Port_Save_Ini(file);

    // Reading the file with plain QSettings pins the stored texts. A save followed by a load would
    // also pass if both sides agreed on some other form.
    QSettings raw(file, QSettings::IniFormat);
    raw.beginGroup("ComPort");
    EXPECT_EQ(raw.value("Port").toString(), "/dev/ttyUSB3");
    EXPECT_EQ(raw.value("BaudRate").toString(), "57600");
    EXPECT_EQ(raw.value("StopBits").toString(), "2");
    EXPECT_EQ(raw.value("DataBits").toString(), "7");
    EXPECT_EQ(raw.value("Parity").toString(), "Odd");
    EXPECT_EQ(raw.value("FlowControl").toString(), "Hardware");
    // The custom rate is left out here because the chosen rate is a listed one; the next test
    // stores it together with brCustom.
    EXPECT_FALSE(raw.contains("CustomBaudRate"));

    TComPort loaded;
    loaded.setObjectName("ComPort");
    loaded.Port_Load_Ini(file);
    Expect_Configured(loaded);
}

TEST(Com_Port_Store, Custom_Rates_And_Missing_Keys)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("port.ini");
    TComPort saved;
    saved.setObjectName("ComPort");
    saved.Set_BaudRate(TBaudRate::brCustom);
    saved.Set_CustomBaudRate(31250);
    saved.Port_Save_Ini(file);

    TComPort loaded;
    loaded.setObjectName("ComPort");
    loaded.Port_Load_Ini(file);
    EXPECT_EQ(loaded.BaudRate(), TBaudRate::brCustom);
    EXPECT_EQ(loaded.CustomBaudRate(), 31250);

    // A section the file does not have leaves every value as it was.
    TComPort other;
    other.setObjectName("OtherPort");
    // Configured before the load, so that a load falling back to defaults for missing keys would
    // be noticed.
    Configure(other);
    other.Port_Load_Ini(file);
    Expect_Configured(other);
}

TEST(Com_Port_Store, Registry_Forms_Use_The_Users_Config_Folder)
{
    QTemporaryDir dir;
    // Must be set before the file name is asked for. It is declared after dir, so the variable is
    // restored before the folder is removed.
    Scoped_Env home("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    // Stops the test before anything is saved if the file would lie outside the temporary folder,
    // which keeps the user's own settings untouched.
    ASSERT_TRUE(TCustomComPort::Registry_File_Name().startsWith(dir.path()));
    TComPort saved;
    Configure(saved);
    saved.Port_Save_Registry("Software\\Zelmar\\Port");
    ASSERT_TRUE(QFile::exists(TCustomComPort::Registry_File_Name()));

    TComPort loaded;
    // Neither port has an object name here; the key path alone has to lead the load to what was
    // saved.
    loaded.Port_Load_Registry("Software\\Zelmar\\Port");
    Expect_Configured(loaded);
}

TEST(Com_Port_Store, Port_Names_Come_From_The_Machine_List)
{
    Scoped_Env extra("ECU_EXTRA_PORTS", "/tmp/ecu-a:/tmp/ecu-b");
    TComPort port;
    // The old entry shows that the list is replaced and not appended to.
    QStringList names{"stale"};
    port.Port_Name_List(names);
    ASSERT_GE(names.size(), 2);
    EXPECT_FALSE(names.contains("stale"));
    // The machine's own ports may come first, so only the tail is compared: with five names,
    // mid(3) gives the last two.
    EXPECT_EQ(names.mid(names.size() - 2), (QStringList{"/tmp/ecu-a", "/tmp/ecu-b"}));
}

}  // namespace
