// A port that cannot be used, on the workshop's own paths through the real
// window: the configured port at start with the recovery tick after it, and
// the port set-up dialog. The user is told why once, the port stays closed
// and the program goes on.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include <cerrno>

#include "frame/language.h"
#include "frame/settings.h"
#include "frame/views/main_controls.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "main_window_fixture.h"
#include "link/port_opening.h"
#include "platform/com_port.h"
#include "platform/serial_port_list.h"
#include "platform/views/com_setup_dialog.h"
#include "platform/views/vcl_controls.h"
#include "support/link_test_timing.h"
#include "support/fake_ecu.h"
#include "support/message_capture.h"
#include "support/open_watch.h"
#include "support/qt_wait.h"
#include "workshop/main_window.h"

// Readable failures for texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using test_support::Wait_Until;

// A listed port that is a plain file, not a serial line.
class Workshop_Port_Errors : public Main_Window_Test {
protected:
    void SetUp() override
    {
        Main_Window_Test::SetUp();
        ComPort_Error = 0;
        Port_Opened = false;
        Write_File(QStringLiteral("not-a-port"), "text");
        qputenv("ECU_EXTRA_PORTS", Not_A_Port().toUtf8());
    }

    void TearDown() override
    {
        Main_Window_Test::TearDown();
        qunsetenv("ECU_EXTRA_PORTS");
        Port_Opened = false;
        ComPort_Error = 0;
    }

    QString Not_A_Port() const { return Path(QStringLiteral("not-a-port")); }
    QString Why() const { return Open_Error_Text(Open_Error_Kind(ENOTTY), Not_A_Port(), ENOTTY); }
};

TEST_F(Workshop_Port_Errors, TheConfiguredPortAtStartIsReportedOnceWhileTheRecoveryTriesIt)
{
    Write_File(QStringLiteral("ZelmarGAS.ini"), "Port_Name          " + Not_A_Port().toUtf8() + " {}\r\n");
    TForm_ZelmarGAS& w = Start(test_support::Short_Link_Timing());
    test_support::Message_Capture messages;
    w.Start_Up();

    EXPECT_FALSE(w.ComPort->Connected());
    EXPECT_FALSE(Port_Opened);
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_EQ(messages.Texts[0], Why());
    ASSERT_TRUE(Wait_Until([&] { return w.Link->Counters.Port_Reopens >= 3; }, 3000));
    EXPECT_EQ(messages.Texts.size(), 1);
    EXPECT_FALSE(w.ComPort->Connected());
}

TEST_F(Workshop_Port_Errors, ThePortChosenInTheSetUpDialogIsReportedWhenItCannotBeOpened)
{
    TForm_ZelmarGAS& w = Start(test_support::Short_Link_Timing());
    w.Start_Up();  // COM1: no port of this machine
    test_support::Message_Capture messages;

    auto* setup = Main_Control_As<QPushButton>(QStringLiteral("Button_Setup_Port"));
    ASSERT_NE(setup, nullptr);
    setup->click();
    auto* dialog = w.findChild<TComSetupFrm*>();
    ASSERT_NE(dialog, nullptr);
    const int index = dialog->ComboBox_Port->findText(Not_A_Port());
    ASSERT_GE(index, 0);
    dialog->ComboBox_Port->setCurrentIndex(index);
    dialog->accept();

    ASSERT_TRUE(Wait_Until([&] { return !messages.Texts.isEmpty(); }, 2000));
    EXPECT_EQ(messages.Texts.last(), Why());
    EXPECT_EQ(w.ComPort->Port(), Not_A_Port());
    EXPECT_FALSE(w.ComPort->Connected());
    // Asked again by the user: told again.
    setup->click();
    dialog = nullptr;
    ASSERT_TRUE(Wait_Until([&] {
        for (TComSetupFrm* d : w.findChildren<TComSetupFrm*>())
            if (d->isVisible())
                dialog = d;
        return dialog != nullptr;
    }, 2000));
    const qsizetype told = messages.Texts.size();
    dialog->accept();
    ASSERT_TRUE(Wait_Until([&] { return messages.Texts.size() > told; }, 2000));
    EXPECT_EQ(messages.Texts.last(), Why());
}

// The port set-up dialog offers the port the settings name, whatever the
// component was last given, and never opens a port that is not listed.
class Workshop_Port_Set_Up : public Workshop_Port_Errors {
protected:
    // The dialog of Button_Setup_Port, as shown.
    TComSetupFrm* Open_Dialog(TForm_ZelmarGAS& w)
    {
        auto* setup = Main_Control_As<QPushButton>(QStringLiteral("Button_Setup_Port"));
        EXPECT_NE(setup, nullptr);
        if (!setup)
            return nullptr;
        setup->setEnabled(true);
        setup->click();
        TComSetupFrm* shown = nullptr;
        Wait_Until([&] {
            for (TComSetupFrm* d : w.findChildren<TComSetupFrm*>())
                if (d->isVisible())
                    shown = d;
            return shown != nullptr;
        });
        return shown;
    }

    void Save_Port(const QString& name)
    {
        Write_File(QStringLiteral("ZelmarGAS.ini"), "Port_Name          " + name.toUtf8() + " {}\r\n");
    }
};

TEST_F(Workshop_Port_Set_Up, The_Saved_Port_Is_Chosen_Not_COM1)
{
    Write_File(QStringLiteral("other-port"), "text");
    const QString other = Path(QStringLiteral("other-port"));
    qputenv("ECU_EXTRA_PORTS", (Not_A_Port() + QLatin1Char(':') + other).toUtf8());
    Save_Port(other);
    TForm_ZelmarGAS& w = Start(test_support::Short_Link_Timing());
    TComSetupFrm* dialog = Open_Dialog(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->ComboBox_Port->currentText(), other);
    EXPECT_LT(dialog->ComboBox_Port->findText(QStringLiteral("COM1")), 0);
    dialog->reject();
}

TEST_F(Workshop_Port_Set_Up, Without_A_Saved_Port_A_Listed_One_Is_Chosen)
{
    // The settings' default names no device here.
    TForm_ZelmarGAS& w = Start(test_support::Short_Link_Timing());
    ASSERT_EQ(Settings->Port_Name, QStringLiteral("COM1"));
    TComSetupFrm* dialog = Open_Dialog(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_LT(dialog->ComboBox_Port->findText(QStringLiteral("COM1")), 0);
    EXPECT_EQ(dialog->ComboBox_Port->currentText(), Serial_Port_List().value(0));
    EXPECT_TRUE(Serial_Port_List().contains(Not_A_Port()));
    dialog->reject();
}

TEST_F(Workshop_Port_Set_Up, A_Saved_Port_That_Is_Not_Listed_Is_Offered_But_Never_Opened)
{
    // The port in use is listed; the saved one is an ECU's line that is not.
    test_support::Fake_ECU listed;
    test_support::Fake_ECU unlisted;
    const QString in_use = QString::fromStdString(listed.Port_Path());
    const QString saved = QString::fromStdString(unlisted.Port_Path());
    qputenv("ECU_EXTRA_PORTS", in_use.toUtf8());
    Save_Port(saved);
    test_support::Open_Watch opens(saved);
    ASSERT_TRUE(opens.Valid());
    TForm_ZelmarGAS& w = Start(test_support::Short_Link_Timing());
    w.Start_Up();
    QString reason;
    ASSERT_TRUE(Open_Port_Named(*w.ComPort, in_use, reason)) << reason.toStdString();

    TComSetupFrm* dialog = Open_Dialog(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->ComboBox_Port->currentText(), saved);
    EXPECT_GE(dialog->ComboBox_Port->findText(in_use), 0);
    dialog->accept();
    test_support::Pump_Events(300);

    EXPECT_EQ(opens.Opens(), 0);
    EXPECT_EQ(unlisted.Received_Count(), 0u);
    EXPECT_FALSE(w.ComPort->Connected());
    EXPECT_EQ(w.ComPort->Port(), saved);
    EXPECT_EQ(Settings->Port_Name, saved);

    // Plugged in: the link's recovery opens it.
    qputenv("ECU_EXTRA_PORTS", (in_use + QLatin1Char(':') + saved).toUtf8());
    EXPECT_TRUE(Wait_Until([&] { return w.ComPort->Connected() && unlisted.Received_Count() > 0; }, 5000));
    EXPECT_EQ(w.ComPort->Port(), saved);
}

}  // namespace
