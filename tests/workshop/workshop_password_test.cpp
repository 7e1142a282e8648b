// The ECU password's lock on the workshop's own window, with a fake ECU of the
// script family: a locked ECU turns off the page tabs and the step-by-step
// button and names the owner in the title until its password is given; the
// password window closed while locked shows the General page.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "config/ecu_password.h"
#include "config/views/psw_window.h"
#include "frame/views/main_controls.h"
#include "support/fake_ecu_password.h"
#include "workshop/main_pages.h"
#include "workshop_ecu_fixture.h"

namespace {

using namespace workshop_test;
using test_support::Class_Script;
using test_support::Fake_ECU_Password;
using test_support::Make_Frame;

class Workshop_Password : public Workshop_ECU_Test {
protected:
    QTabWidget* Pages() const { return Main_Control_As<QTabWidget>(QStringLiteral("PageControl_ZelmarGAS")); }

    // The record was read (a '9' request went out) and the connect went on to polling.
    bool Record_Read(std::size_t from) const
    {
        return Received_Since(from, [](const Bytes& f) { return f == Make_Frame(Class_Script, '9', {64, 64}); });
    }

    bool Locked() const { return !Pages()->isEnabled() && !window->Frame.Button_Input->isEnabled(); }
};

TEST_P(Workshop_Password, A_Locked_ECU_Turns_Off_The_Pages_And_Names_The_Owner_Until_Its_Password_Is_Given)
{
    memory.Password().Set_Record(Fake_ECU_Password::Record_Of("1234", "14.12.2026/Ivan//555"));
    TForm_ZelmarGAS& w = Start_Connected();
    Show(w);
    ASSERT_TRUE(Record_Read(0));
    ASSERT_TRUE(Wait_Until([] { return Form_PSW && Form_PSW->isVisible(); }, 3000));
    EXPECT_TRUE(Locked());
    EXPECT_TRUE(w.windowTitle().endsWith(QString(15, QLatin1Char(' ')) + QStringLiteral("By setting - Ivan")))
        << w.windowTitle().toStdString();

    Form_PSW->Edit_PSW_Input->setText(QStringLiteral("1234"));
    QTest::keyClick(Form_PSW->Edit_PSW_Input, Qt::Key_Return);
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(Pages()->isEnabled());
    EXPECT_TRUE(w.Frame.Button_Input->isEnabled());
}

TEST_P(Workshop_Password, Closing_The_Password_Window_Locked_Shows_The_General_Page)
{
    memory.Password().Set_Record(Fake_ECU_Password::Record_Of("1234", "14.12.2026/Ivan"));
    TForm_ZelmarGAS& w = Start_Connected();
    Show(w);
    ASSERT_TRUE(Wait_Until([] { return Form_PSW && Form_PSW->isVisible(); }, 3000));
    ASSERT_TRUE(Locked());
    w.PageControl_ZelmarGAS->setCurrentIndex(Main_Page::Calibration);
    Form_PSW->close();
    EXPECT_EQ(w.PageControl_ZelmarGAS->currentIndex(), Main_Page::General);
    EXPECT_TRUE(Locked());
    EXPECT_FALSE(PSW_Access);
}

INSTANTIATE_TEST_SUITE_P(Script, Workshop_Password, ::testing::Values(Family{Class_Script, "4.52"}),
                         [](const auto&) { return "Script"; });

}  // namespace
