// A port that cannot be used, on the workshop's own paths through the real
// window: the configured port at start with the recovery tick after it, and
// the port set-up dialog. The user is told why once, the port stays closed
// and the program goes on.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include <cerrno>

#include "frame/language.h"
#include "frame/views/main_controls.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "main_window_fixture.h"
#include "platform/com_port.h"
#include "platform/views/com_setup_dialog.h"
#include "platform/views/vcl_controls.h"
#include "support/link_test_timing.h"
#include "support/message_capture.h"
#include "support/qt_wait.h"
#include "workshop/main_window.h"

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

}  // namespace
