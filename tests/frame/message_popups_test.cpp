/*
 * Drives the two message windows through their public calls and reads the widgets back.
 * Show_Msg_OK shows a message with a button and keeps further ones waiting until it is answered;
 * Show_Timed_Message prepares a window that counts down and closes itself. Both windows are
 * reached through the globals Form_MsgOK and Form_MSG, which outlive a single message, so a test
 * that shows several must close one before it expects the next. Main_Shown, Settings and the main
 * window pointer are shared state that the fixture sets and resets.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QWindow>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include "frame/frame_state.h"
#include "frame/views/message_popups.h"
#include "frame/settings.h"
#include "frame/work_paths.h"
#include "platform/vcl_timer.h"
#include "support/qt_wait.h"

namespace {

// A key and its built-in English text: tests pass the first and expect the second on the label.
const QString Key = QStringLiteral("Error_CFG_file_not_select");
const QString Key_Text = QStringLiteral("Configuration file not selected");

// English texts from the built-in table; pop-ups allowed unless a test says otherwise.
class Popups : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_settings = Settings;
        Settings = &settings;
        // Show_Msg_OK shows nothing while this is false.
        Main_Shown = true;
    }
    void TearDown() override
    {
        // The windows go before the settings are restored, so no message, waiting text or running
        // countdown passes from one test to the next.
        Message_Popups_Destroy();
        // Tests register a widget local to their body, so the pointer must not stay behind for the
        // next test.
        Set_Popup_Main_Window(nullptr);
        Main_Shown = false;
        Settings = saved_settings;
    }
    static QColor Text_Colour(QWidget* w, QPalette::ColorRole role) { return w->palette().color(role); }

    Settings_Class settings;
    Settings_Class* saved_settings = nullptr;
};

TEST_F(Popups, OkIgnoredUntilMainWindowShown)
{
    Main_Shown = false;
    // The call returns 1 even though nothing is shown, so the result does not tell whether the
    // user saw the message.
    EXPECT_EQ(Show_Msg_OK(Key, 1), 1);
    EXPECT_TRUE(Form_MsgOK == nullptr || !Form_MsgOK->isVisible());
}

TEST_F(Popups, OkShowsKeyTextInSeverityColour)
{
    const struct {
        int severity;
        QColor colour;
    } cases[] = {{0, QColor(0, 0, 255)}, {1, QColor(255, 0, 0)}, {2, QColor(0, 0, 0)}, {255, QColor(0, 0, 0)}};
    // 0 is blue, 1 is red, and 2 and 255 are both black. The label and the button take the same
    // colour.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.severity);
        EXPECT_EQ(Show_Msg_OK(Key, c.severity), 1);
        ASSERT_NE(Form_MsgOK, nullptr);
        EXPECT_TRUE(Form_MsgOK->isVisible());
        EXPECT_EQ(Form_MsgOK->Label_MsgOK->text(), Key_Text);
        EXPECT_EQ(Text_Colour(Form_MsgOK->Label_MsgOK, QPalette::WindowText), c.colour);
        EXPECT_EQ(Text_Colour(Form_MsgOK->Button_MsgOK, QPalette::ButtonText), c.colour);
        // Answered before the next round: with the window still open, the next message would wait
        // and the label would keep the old one.
        Form_MsgOK->Button_MsgOK->click();
        EXPECT_FALSE(Form_MsgOK->isVisible());
    }
}

TEST_F(Popups, OkUsesLanguageFontAndCentresOnMainWindow)
{
    settings.Font_Name = QStringLiteral("DejaVu Serif");
    QWidget main;
    main.setGeometry(100, 100, 780, 520);
    main.show();
    Set_Popup_Main_Window(&main);
    Show_Msg_OK(Key, 0);
    EXPECT_EQ(Form_MsgOK->Label_MsgOK->font().family(), settings.Font_Name);
    const QRect outer = Form_MsgOK->frameGeometry();
    const QRect main_outer = main.frameGeometry();
    // The outer frames are centred, title bar included, with integer division: a main frame 780
    // wide and a pop-up 301 wide give an offset of 479 / 2 = 239.
    EXPECT_EQ(outer.left(), main_outer.left() + (main_outer.width() - outer.width()) / 2);
    EXPECT_EQ(outer.top(), main_outer.top() + (main_outer.height() - outer.height()) / 2);
}

// Each message with the icon of what it tells: red a warning, the others
// information.
TEST_F(Popups, OkShowsTheIconOfItsSeverity)
{
    const struct {
        int severity;
        QStyle::StandardPixmap icon;
    } cases[] = {{0, QStyle::SP_MessageBoxInformation}, {1, QStyle::SP_MessageBoxWarning},
                 {2, QStyle::SP_MessageBoxInformation}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.severity);
        Show_Msg_OK(Key, c.severity);
        ASSERT_NE(Form_MsgOK, nullptr);
        // The expected picture is made from the pop-up's own style, at the size and pixel ratio of
        // its image control, so the comparison does not depend on the desktop theme.
        const QImage expected = Form_MsgOK->style()
                                    ->standardIcon(c.icon, nullptr, Form_MsgOK)
                                    .pixmap(Form_MsgOK->Image_MsgOK->size(), Form_MsgOK->devicePixelRatioF())
                                    .toImage();
        // Two null images compare equal, so without this check a style lacking the icon would let
        // the next comparison pass for nothing.
        EXPECT_FALSE(expected.isNull());
        EXPECT_EQ(Form_MsgOK->Image_MsgOK->pixmap().toImage(), expected);
        EXPECT_FALSE(Form_MsgOK->Image_MsgOK->geometry().intersects(Form_MsgOK->Label_MsgOK->geometry()));
        Form_MsgOK->Button_MsgOK->click();
    }
}

// A message comes up over the window the user acts in, not over the main
// window behind it.
TEST_F(Popups, OkCentresOnTheActiveWindow)
{
    QWidget main;
    main.setGeometry(0, 0, 500, 300);
    main.show();
    Set_Popup_Main_Window(&main);
    QWidget tool;
    // Placed so that the two centres differ clearly: without frames, the main window's is at (249,
    // 149) and this one's at (409, 399).
    tool.setGeometry(200, 250, 420, 300);
    tool.show();
    tool.activateWindow();
    // The window system activates a window asynchronously, so the message must wait until Qt
    // reports the tool window as active.
    ASSERT_TRUE(test_support::Wait_Until([&] { return QApplication::activeWindow() == &tool; }, 5000));
    Show_Msg_OK(Key, 1);
    const QPoint centre = tool.frameGeometry().center();
    // Halving odd sizes can shift each centre by a pixel, hence the allowance of 2 for both axes
    // together.
    EXPECT_LE((Form_MsgOK->frameGeometry().center() - centre).manhattanLength(), 2)
        << Form_MsgOK->frameGeometry().center().x() << "," << Form_MsgOK->frameGeometry().center().y();
    ASSERT_TRUE(Form_MsgOK->windowHandle());
    // The pop-up has no parent widget, so its tie to the active window is made between the native
    // windows.
    EXPECT_EQ(Form_MsgOK->windowHandle()->transientParent(), tool.windowHandle());
}

TEST_F(Popups, SecondMessageWaitsBehindTheFirst)
{
    Show_Msg_OK(Key, 0);
    // With true the string is a key to look up; with false, as further down, it is shown as it
    // stands.
    Show_Msg_OK(true, QStringLiteral("Error_History_File"), 1);
    Show_Msg_OK(Key, 0);  // the same message again does not pile up
    Show_Msg_OK(true, QStringLiteral("Error_History_File"), 1);

    EXPECT_EQ(Form_MsgOK->Label_MsgOK->text(), Key_Text);
    // Of four calls the first is on screen and the second waits. The third equals the shown
    // message and the fourth the waiting one, so neither is added.
    EXPECT_EQ(Form_MsgOK->Waiting_Count(), 1);

    Form_MsgOK->Button_MsgOK->click();
    EXPECT_TRUE(Form_MsgOK->isVisible());
    EXPECT_EQ(Form_MsgOK->Label_MsgOK->text(), QStringLiteral("History file updates for it"));
    EXPECT_EQ(Text_Colour(Form_MsgOK->Label_MsgOK, QPalette::WindowText), QColor(255, 0, 0));

    Form_MsgOK->Button_MsgOK->click();
    EXPECT_FALSE(Form_MsgOK->isVisible());

    // Once closed, the next message shows at once.
    Show_Msg_OK(false, QStringLiteral("plain words"), 2);
    EXPECT_EQ(Form_MsgOK->Label_MsgOK->text(), QStringLiteral("plain words"));
    // A message shown at once is not counted as waiting.
    EXPECT_EQ(Form_MsgOK->Waiting_Count(), 0);
}

// Space, Return and Enter answer the pop-up as the button does, at the button
// that has the focus and at the window around it; each answer shows the next
// waiting message, the last closes it.
TEST_F(Popups, Ok_Pop_Up_Answers_Space_Return_And_Enter)
{
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Space", Qt::Key_Space, Qt::NoModifier},
                {"Return", Qt::Key_Return, Qt::NoModifier},
                {"Enter", Qt::Key_Enter, Qt::NoModifier},
                {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier}};
    for (const auto& k : keys) {
        for (const bool at_button : {true, false}) {
            SCOPED_TRACE(std::string(k.what) + (at_button ? " at the button" : " at the window"));
            if (!at_button && k.key == Qt::Key_Space)
                continue;  // Space is the focused button's own key
            // Every pass needs one message shown and one behind it: the first key press must bring
            // up the second message, the next must close the window, which leaves it ready for the
            // following pass.
            Show_Msg_OK(Key, 1);
            Show_Msg_OK(false, QStringLiteral("waiting behind"), 1);
            ASSERT_NE(Form_MsgOK, nullptr);
            ASSERT_EQ(Form_MsgOK->Waiting_Count(), 1);
            // Sending the key to the window itself covers the case where the button does not
            // receive it.
            QWidget* target = at_button ? static_cast<QWidget*>(Form_MsgOK->Button_MsgOK) : Form_MsgOK;
            QTest::keyClick(target, k.key, k.modifiers);
            EXPECT_EQ(Form_MsgOK->Label_MsgOK->text(), QStringLiteral("waiting behind"));
            EXPECT_TRUE(Form_MsgOK->isVisible());
            QTest::keyClick(target, k.key, k.modifiers);
            EXPECT_FALSE(Form_MsgOK->isVisible());
        }
    }
}

TEST_F(Popups, OkIsNotModalAndDoesNotKeepTheProgramRunning)
{
    Show_Msg_OK(Key, 0);
    EXPECT_FALSE(Form_MsgOK->isModal());
    EXPECT_EQ(Form_MsgOK->parentWidget(), nullptr);
    // Qt quits when the last window with this attribute closes, so a message left open must not
    // have it.
    EXPECT_FALSE(Form_MsgOK->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_TRUE(Form_MsgOK->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(Popups, TimedCountdownSteps)
{
    const struct {
        int ms, ticks;
    } cases[] = {{2000, 20}, {150, 1}, {99, 0}, {0, 0}};
    for (const auto& c : cases) {
        Show_Timed_Message(QStringLiteral("x"), c.ms);
        // One tick stands for 100 ms and the rest is dropped: 150 gives 1 and 99 gives 0. The time
        // itself is kept unrounded.
        EXPECT_EQ(Form_MSG->MSG_Ticks_Left, c.ticks) << c.ms;
        EXPECT_EQ(Form_MSG->MSG_Time_Left, c.ms);
    }

    // Step by hand: 2000 ms shows 1.9 first, 0.0 at the twentieth tick, closes at the 21st.
    Show_Timed_Message(QStringLiteral("Writing the ECU"), 2000);
    // With the real timer stopped, the ticks come only from the direct calls below and the count
    // is exact.
    Form_MSG->Timer_MSG->Set_Enabled(false);
    Form_MSG->show();
    EXPECT_EQ(Form_MSG->Label_MSG->text(), QStringLiteral("Writing the ECU"));
    const QString lead = QStringLiteral("The window will close after ");
    Form_MSG->Timer_MSGTimer();
    // The number follows the locale's decimal sign, so the expected text is built with QLocale
    // too. After the first tick 19 of 20 remain, shown as 1.9.
    EXPECT_EQ(Form_MSG->Label_MSG_Close->text(), lead + QLocale().toString(1.9, 'f', 1) + QStringLiteral(" sec"));
    for (int i = 2; i <= 20; ++i)
        Form_MSG->Timer_MSGTimer();
    EXPECT_EQ(Form_MSG->Label_MSG_Close->text(), lead + QLocale().toString(0.0, 'f', 1) + QStringLiteral(" sec"));
    // Reaching 0.0 does not close the window; it takes one more tick.
    EXPECT_TRUE(Form_MSG->isVisible());
    Form_MSG->Timer_MSGTimer();
    EXPECT_FALSE(Form_MSG->isVisible());
}

TEST_F(Popups, TimedWindowClosesItself)
{
    // Shown whatever Main_Shown says: the caller decides when.
    Main_Shown = false;
    Show_Timed_Message(QStringLiteral("Please wait"), 150);
    // Show_Timed_Message sets the text and the countdown; the test shows the window itself.
    Form_MSG->show();
    EXPECT_TRUE(Form_MSG->isVisible());
    EXPECT_EQ(Form_MSG->windowTitle(), QStringLiteral("Message"));
    // 150 ms is one tick, so the second timer call closes the window. The long limit only leaves
    // room for a slow machine.
    EXPECT_TRUE(test_support::Wait_Until([] { return !Form_MSG->isVisible(); }, 10000));
    // The timer must stop with the window, or it would go on ticking for a hidden one.
    EXPECT_FALSE(Form_MSG->Timer_MSG->Enabled());
    EXPECT_TRUE(Form_MSG->Label_MSG_Close->text().endsWith(QStringLiteral(" sec")));
}

}  // namespace
