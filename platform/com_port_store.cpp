// The port's basic settings as text (ini file or the user's settings store)
// and the list of the machine's ports.
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "platform/com_port.h"
#include "platform/com_port_text.h"
#include "platform/serial_port_list.h"

namespace {

// These names are what stored files contain. After renaming one, a value saved under the old name
// is no longer found and loading uses the default instead.
const QString Key_Port = QStringLiteral("Port");
const QString Key_Baud_Rate = QStringLiteral("BaudRate");
const QString Key_Custom_Baud_Rate = QStringLiteral("CustomBaudRate");
const QString Key_Stop_Bits = QStringLiteral("StopBits");
const QString Key_Data_Bits = QStringLiteral("DataBits");
const QString Key_Parity = QStringLiteral("Parity");
const QString Key_Flow_Control = QStringLiteral("FlowControl");

// QSettings nests groups at a forward slash, so a registry-style key such as A\B becomes group B
// inside A.
QString Group_Of_Key(const QString& key)
{
    QString group = key;
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return group;
}

}  // namespace

// Writes into whatever group the caller has begun, and leaves syncing and the error check to the
// caller.
void TCustomComPort::Save_Settings(QSettings& settings) const
{
    settings.setValue(Key_Port, port_);
    settings.setValue(Key_Baud_Rate, Port_Setting_Text(baud_rate_));
    // A rate stored earlier stays in the file when the port no longer uses a custom one;
    // Load_Settings ignores it then.
    if (baud_rate_ == TBaudRate::brCustom)
        settings.setValue(Key_Custom_Baud_Rate, custom_baud_rate_);
    settings.setValue(Key_Stop_Bits, Port_Setting_Text(stop_bits_));
    settings.setValue(Key_Data_Bits, Port_Setting_Text(data_bits_));
    settings.setValue(Key_Parity, Port_Setting_Text(parity_.Bits()));
    settings.setValue(Key_Flow_Control, Port_Setting_Text(flow_control_.FlowControl()));
}

// Each value goes through its setter, so an open port applies it at once.
void TCustomComPort::Load_Settings(QSettings& settings)
{
    // A missing key yields the current setting's own text, which converts back to the same value.
    // Text that is present but unknown gets the converter's fallback instead, such as 9600 for the
    // baud rate.
    const auto text = [&](const QString& key, const QString& current) {
        return settings.value(key, current).toString();
    };
    Port_Set_Name(text(Key_Port, port_));
    Set_BaudRate(Port_Setting_Value<TBaudRate>(text(Key_Baud_Rate, Port_Setting_Text(baud_rate_))));
    // Tested after the setter, so the baud rate just loaded decides whether the custom rate is
    // read.
    if (baud_rate_ == TBaudRate::brCustom) {
        bool ok = false;
        // Unlike the other keys, a missing custom rate does not keep the current one but becomes
        // 9600, as does text that is no number.
        const int rate = settings.value(Key_Custom_Baud_Rate, 9600).toInt(&ok);
        Set_CustomBaudRate(ok ? rate : 9600);
    }
    Set_StopBits(Port_Setting_Value<TStopBits>(text(Key_Stop_Bits, Port_Setting_Text(stop_bits_))));
    Set_DataBits(Port_Setting_Value<TDataBits>(text(Key_Data_Bits, Port_Setting_Text(data_bits_))));
    parity_.Set_Bits(Port_Setting_Value<TParityBits>(text(Key_Parity, Port_Setting_Text(parity_.Bits()))));
    flow_control_.Set_FlowControl(
        Port_Setting_Value<TFlowControl>(text(Key_Flow_Control, Port_Setting_Text(flow_control_.FlowControl()))));
}

void TCustomComPort::Port_Save_Ini(const QString& file_name)
{
    QSettings settings(file_name, QSettings::IniFormat);
    // The object name is the section, so two ports saved to one file need different names or the
    // later save overwrites the earlier.
    settings.beginGroup(objectName());
    Save_Settings(settings);
    settings.endGroup();
    // Writes the file now, so that status() can report a failed write; left to the destructor, the
    // failure would go unnoticed.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw EComPort(ComPort_Msg_Store);
}

void TCustomComPort::Port_Load_Ini(const QString& file_name)
{
    QSettings settings(file_name, QSettings::IniFormat);
    // A file that does not exist is no error to QSettings: the load then runs on defaults and does
    // not throw.
    if (settings.status() != QSettings::NoError)
        throw EComPort(ComPort_Msg_Load);
    settings.beginGroup(objectName());
    Load_Settings(settings);
}

QString TCustomComPort::Registry_File_Name()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // An empty result means the system offers no configuration folder; both registry methods turn
    // that into an exception.
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/com_port_registry.ini");
}

void TCustomComPort::Port_Save_Registry(const QString& key)
{
    const QString file_name = Registry_File_Name();
    // The folder may not exist before the first save. mkpath also succeeds when it is already
    // there.
    if (file_name.isEmpty() || !QDir().mkpath(QFileInfo(file_name).absolutePath()))
        throw EComPort(ComPort_Msg_Store);
    QSettings settings(file_name, QSettings::IniFormat);
    settings.beginGroup(Group_Of_Key(key));
    Save_Settings(settings);
    settings.endGroup();
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw EComPort(ComPort_Msg_Store);
}

void TCustomComPort::Port_Load_Registry(const QString& key)
{
    const QString file_name = Registry_File_Name();
    if (file_name.isEmpty())
        throw EComPort(ComPort_Msg_Load);
    QSettings settings(file_name, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        throw EComPort(ComPort_Msg_Load);
    // Must map the key exactly as Port_Save_Registry does, or the saved group is not found.
    settings.beginGroup(Group_Of_Key(key));
    Load_Settings(settings);
}

void TCustomComPort::Port_Name_List(QStringList& list) const
{
    list = Serial_Port_List();
}
