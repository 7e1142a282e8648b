// The port setup dialog, driven without a modal loop.
#include <QComboBox>
#include <QPushButton>

#include "com_port_test_fixture.h"
#include "platform/views/com_setup_dialog.h"
#include "support/refusing_port.h"

using namespace test_support;

namespace {

// Drives the setup dialog against a port on a fake ECU: filling it, applying it, leaving it by OK
// or Cancel, and a device that refuses the settings. A second fake gives the port somewhere to
// move to, and ECU_EXTRA_PORTS names both so that the dialog can list them. The tests pick entries
// with Choose, then call Apply_To_Port or click a button. Port_Setup_Dialog returns with the
// dialog still open and reports the outcome through a callback, so a test must click first and
// then pump events to let the dialog delete itself.
class Com_Setup_Dialog_Test : public Com_Port_Test {
protected:
    void SetUp() override
    {
        Com_Port_Test::SetUp();
        old_extra_ = qgetenv("ECU_EXTRA_PORTS");
        qputenv("ECU_EXTRA_PORTS", QByteArray::fromStdString(fake.Port_Path() + ":" + other.Port_Path()));
    }
    void TearDown() override
    {
        qputenv("ECU_EXTRA_PORTS", old_extra_);
        Com_Port_Test::TearDown();
    }

    // Returns void because ASSERT_GE needs it. A missing text ends only this helper and the
    // calling test runs on, but it is already marked as failed.
    static void Choose(QComboBox* combo, const QString& text)
    {
        const int i = combo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setCurrentIndex(i);
    }

    QString Other_Path() const { return QString::fromStdString(other.Port_Path()); }

    // Outlives the open port: the base TearDown resets the port before the members are destroyed.
    Fake_ECU other;
    QByteArray old_extra_;
};

TEST_F(Com_Setup_Dialog_Test, Is_Filled_From_The_Port)
{
    port->Set_BaudRate(TBaudRate::br19200);
    port->Parity().Set_Bits(TParityBits::prEven);
    port->FlowControl().Set_FlowControl(TFlowControl::fcSoftware);
    // The constructor fills the boxes, so the port's settings have to be made before it; a later
    // change needs Fill_From_Port.
    TComSetupFrm dialog(*port);
    EXPECT_EQ(dialog.findChildren<QComboBox*>().size(), 6);
    EXPECT_EQ(dialog.findChild<QComboBox*>("ComboBox_Port"), dialog.ComboBox_Port);
    EXPECT_GE(dialog.ComboBox_Port->findText(Other_Path()), 0);
    EXPECT_EQ(dialog.ComboBox_Port->currentText(), port->Port());
    EXPECT_EQ(dialog.ComboBox_BaudRate->count(), 16);
    EXPECT_EQ(dialog.ComboBox_BaudRate->currentText(), "19200");
    EXPECT_EQ(dialog.ComboBox_DataBits->currentText(), "8");
    EXPECT_EQ(dialog.ComboBox_StopBits->currentText(), "1");
    EXPECT_EQ(dialog.ComboBox_Parity->currentText(), "Even");
    EXPECT_EQ(dialog.ComboBox_FlowControl->currentText(), "Software");

    // A port that is not listed stays the choice, so OK never changes it unasked.
    port->Port_Set_Name("/dev/ttyUSB77");
    dialog.Fill_From_Port();
    EXPECT_EQ(dialog.ComboBox_Port->currentText(), "/dev/ttyUSB77");
}

TEST_F(Com_Setup_Dialog_Test, Applying_Writes_Every_Choice_To_An_Open_Port)
{
    port->Port_Open();
    TComSetupFrm dialog(*port);
    Choose(dialog.ComboBox_BaudRate, "19200");
    Choose(dialog.ComboBox_DataBits, "7");
    Choose(dialog.ComboBox_StopBits, "2");
    Choose(dialog.ComboBox_Parity, "Odd");
    Choose(dialog.ComboBox_FlowControl, "Hardware");
    dialog.Apply_To_Port();

    EXPECT_EQ(port->BaudRate(), TBaudRate::br19200);
    EXPECT_EQ(port->FlowControl().FlowControl(), TFlowControl::fcHardware);
    // Read from the fake's side of the line, which shows that the settings reached the open device
    // and not just the port's fields.
    const termios t = fake.Line_Settings();
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B19200));
    // A pseudo-terminal holds no data bits or parity of its own; those are in the port.
    EXPECT_EQ(t.c_cflag & (CSTOPB | CRTSCTS), static_cast<tcflag_t>(CSTOPB | CRTSCTS));
    EXPECT_EQ(port->DataBits(), TDataBits::dbSeven);
    EXPECT_EQ(port->StopBits(), TStopBits::sbTwoStopBits);
    EXPECT_EQ(port->Parity().Bits(), TParityBits::prOdd);
}

TEST_F(Com_Setup_Dialog_Test, OK_Moves_An_Open_Port_And_Cancel_Changes_Nothing)
{
    port->Port_Open();
    struct Case {
        bool ok;
        bool moved;
    };
    // Cancel has to come first. After OK the port is already on the other device, and a Cancel
    // round would then find it moved.
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        int done = 0;
        // Starts as the opposite of what is expected, so a callback that never ran cannot pass:
        // for OK it begins false and must become true.
        bool accepted = !c.ok;
        TComSetupFrm* dialog = port->Port_Setup_Dialog([&](bool a) {
            ++done;
            accepted = a;
        });
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        Choose(dialog->ComboBox_Port, Other_Path());
        (c.ok ? dialog->Button_OK : dialog->Button_Cancel)->click();
        // Checked right after the click without pumping events, so the callback has to run within
        // the click itself.
        EXPECT_EQ(done, 1);
        EXPECT_EQ(accepted, c.ok);
        EXPECT_EQ(port->Port() == Other_Path(), c.moved);
        EXPECT_TRUE(port->Connected());
        Pump_Events(10);  // lets the dialog delete itself
    }
    // Proves that the open connection moved and not only the name: the frame must arrive at the
    // second fake.
    Write(Make_Frame(Class_Chain, '!', {0, 0}));
    EXPECT_TRUE(other.Wait_For_Frames(1, 5000));
    port->Port_Close();
}

TEST_F(Com_Setup_Dialog_Test, Settings_The_Device_Refuses_Go_To_The_Caller_And_The_Port_Stays_Open)
{
    Refusing_Port refusing(false);
    refusing.Port_Set_Name(QString::fromStdString(fake.Port_Path()));
    refusing.Port_Open();
    ASSERT_TRUE(refusing.Connected());
    // Set only after the open, so that the refusal meets the dialog's settings and not the opening
    // of the port.
    refusing.Refuse = true;

    int done = 0;
    QStringList told;
    TComSetupFrm* dialog = refusing.Port_Setup_Dialog([&](bool accepted) {
        ++done;
        // OK counts as accepted even when the device refuses; the refusal arrives separately
        // through On_Apply_Error.
        EXPECT_TRUE(accepted);
    });
    // Can still be set here, because the dialog is open but nothing has been clicked yet.
    dialog->On_Apply_Error = [&](const QString& why) { told << why; };
    Choose(dialog->ComboBox_BaudRate, QStringLiteral("19200"));
    dialog->Button_OK->click();
    EXPECT_EQ(done, 1);
    // Comparing with a list of one entry also checks that the refusal is reported exactly once.
    EXPECT_EQ(told, QStringList{Refusing_Port::Refusal().Message()});
    EXPECT_TRUE(refusing.Connected());
    Pump_Events(10);
    refusing.Port_Close();
}

}  // namespace
