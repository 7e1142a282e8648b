// A program's main window as the shared pieces make it, without either
// program: its one shut-down, whatever asks for it, and its keys, which act
// through a control only while that control is enabled.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "frame/english_text.h"
#include "frame/views/key_preview.h"
#include "frame/views/program_shut_down.h"
#include "frame/views/text_apply.h"
#include "shell/views/language_apply.h"
#include "frame/views/window_controls.h"
#include "platform/exit_signals.h"
#include "platform/vcl_timer.h"
#include "support/qt_wait.h"
#include "support/test_hosts.h"

namespace {

using test_support::Pump_Events;
using test_support::Wait_Until;

class Test_Window : public QWidget {
public:
    Test_Window() : shut_down(*this)
    {
        resize(300, 200);
        shut_down.Steps = [this] {
            ++steps;
            // What a closing port does to the link's send timer.
            timer->Set_Enabled(true);
        };
        panel = new QWidget(this);
        button = new QPushButton(panel);
        button->setObjectName(QStringLiteral("Button_Start"));
        QObject::connect(button, &QPushButton::clicked, button, [this] { ++clicks; });
        edit = new QLineEdit(this);
        edit->move(0, 100);
        edit->setFocusPolicy(Qt::ClickFocus);  // it has the focus only where a case gives it
        timer = new TTimer(this);
        timer->Set_Interval(10);
        timer->OnTimer = [this] { ++ticks; };
        new Key_Preview(*this, [this](const Key_Event& key) -> Key_Act {
            seen.push_back(key);
            if (!key.Pressed)
                return {};
            switch (key.Key.Key) {
            case Qt::Key_F10:
                return Key_Act::Window([this] { close(); });
            case Qt::Key_S:
                return key.Text_Focus ? Key_Act{} : Key_Act::Click(button);
            case Qt::Key_M:
                return Key_Act::Through(button, [this] { ++handled; });
            case Qt::Key_Left:
                return Key_Act::Window([this] { ++arrows; });
            default:
                return {};
            }
        });
    }

    Program_Shut_Down shut_down;
    QWidget* panel = nullptr;
    QPushButton* button = nullptr;
    QLineEdit* edit = nullptr;
    TTimer* timer = nullptr;
    std::vector<Key_Event> seen;
    int steps = 0, clicks = 0, handled = 0, arrows = 0, ticks = 0, closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (shut_down.Close_Event(event))
            ++closes;
    }
};

class Program_Window : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = std::make_unique<Test_Window>();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->activateWindow();
    }
    void TearDown() override { Exit_Signals_Remove(); }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(w->windowHandle(), key, modifiers);
    }
    void Signal(int number)
    {
        Exit_Signal_Handler(number);  // as the kernel would call it
        // The handler only wakes the event loop; the close follows there.
        test_support::Wait_Until([&] { return w->shut_down.Done(); }, 5000);
    }

    std::unique_ptr<Test_Window> w;
};

TEST_F(Program_Window, Shut_Down_Runs_Once_Whatever_Asks_And_In_Any_Order)
{
    struct Case {
        const char* Name;
        std::vector<std::string> Triggers;
    };
    const Case cases[] = {
        {"F10 then SIGTERM", {"F10", "SIGTERM"}},
        {"SIGTERM then F10", {"SIGTERM", "F10"}},
        {"SIGINT then SIGTERM then the window going", {"SIGINT", "SIGTERM", "run"}},
        {"the close button twice", {"close", "close"}},
    };
    for (const Case& c : cases) {
        SetUp();
        ASSERT_TRUE(Close_On_Exit_Signals(*w)) << c.Name;
        w->timer->Set_Enabled(true);
        for (const std::string& trigger : c.Triggers) {
            if (trigger == "F10")
                Key(Qt::Key_F10);
            else if (trigger == "SIGTERM")
                Signal(SIGTERM);
            else if (trigger == "SIGINT")
                Signal(SIGINT);
            else if (trigger == "close")
                w->close();
            else
                w->shut_down.Run();
        }
        EXPECT_EQ(w->steps, 1) << c.Name;
        EXPECT_TRUE(w->isHidden()) << c.Name;
        EXPECT_TRUE(w->shut_down.Done()) << c.Name;
        // No timer runs again, not even one the steps re-armed.
        const int ticks = w->ticks;
        w->timer->Set_Enabled(true);
        Pump_Events(60);
        EXPECT_FALSE(w->timer->Enabled()) << c.Name;
        EXPECT_EQ(w->ticks, ticks) << c.Name;
        TearDown();
    }
}

TEST_F(Program_Window, A_Close_That_Waits_Is_Refused_Until_It_Is_Over)
{
    bool waits = true;
    int asked = 0;
    w->shut_down.Close_Waits = [&] {
        ++asked;
        return waits;
    };
    Key(Qt::Key_F10);
    w->close();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(w->steps, 0);
    EXPECT_FALSE(w->isHidden());
    waits = false;
    w->close();
    EXPECT_EQ(w->steps, 1);
    EXPECT_TRUE(w->isHidden());
    // Once shut down, nothing more is asked.
    w->close();
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(w->steps, 1);
}

// The key and the close button are a user's close; a signal is a close that
// nobody watches, and so is every close after it: what such a close asks
// of the run it waits for finds nobody there to answer.
TEST_F(Program_Window, A_Signal_Is_A_Close_Nobody_Watches_From_Then_On)
{
    std::vector<bool> unattended;
    w->shut_down.Close_Waits = [&] {
        unattended.push_back(w->shut_down.Unattended());
        return true;
    };
    ASSERT_TRUE(Close_On_Exit_Signals(*w));
    Key(Qt::Key_F10);
    w->close();
    Exit_Signal_Handler(SIGTERM);  // as the kernel would call it
    ASSERT_TRUE(test_support::Wait_Until([&] { return unattended.size() == 3; }, 5000));
    w->close();
    EXPECT_EQ(unattended, (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(w->steps, 0);
}

TEST_F(Program_Window, A_Key_Acts_Through_Its_Control_Only_While_It_Is_Enabled)
{
    struct Case {
        const char* Name;
        void (*Set_Up)(Test_Window&);
        int Clicks, Handled;
    };
    const Case cases[] = {
        {"enabled", [](Test_Window&) {}, 1, 1},
        {"disabled", [](Test_Window& t) { t.button->setEnabled(false); }, 0, 0},
        {"its container disabled", [](Test_Window& t) { t.panel->setEnabled(false); }, 0, 0},
        {"hidden but enabled", [](Test_Window& t) { t.panel->hide(); }, 1, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        c.Set_Up(*w);
        Key(Qt::Key_S);
        Key(Qt::Key_M);
        EXPECT_EQ(w->clicks, c.Clicks) << c.Name;
        EXPECT_EQ(w->handled, c.Handled) << c.Name;
    }
    // A control that has gone takes its keys with it.
    SetUp();
    delete w->button;
    w->button = nullptr;
    Key(Qt::Key_M);
    EXPECT_EQ(w->handled, 0);
}

TEST_F(Program_Window, Keys_Are_Seen_Once_And_Never_While_The_Window_Is_Held)
{
    // A typed letter reaches the edit; the table is told that text has the focus.
    w->edit->setFocus();
    Key(Qt::Key_S);
    EXPECT_EQ(w->edit->text(), QStringLiteral("s"));
    EXPECT_EQ(w->clicks, 0);
    ASSERT_EQ(w->seen.size(), 2u);  // pressed and released, once each
    EXPECT_TRUE(w->seen[0].Pressed);
    EXPECT_FALSE(w->seen[1].Pressed);
    EXPECT_TRUE(w->seen[0].Text_Focus);
    EXPECT_EQ(w->seen[0].Focus, w->edit);

    // A held key acts once; the arrows repeat.
    w->seen.clear();
    QKeyEvent held(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(w->windowHandle(), &held);
    QKeyEvent arrow(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(w->windowHandle(), &arrow);
    ASSERT_EQ(w->seen.size(), 1u);
    EXPECT_EQ(w->seen[0].Key.Key, int(Qt::Key_Left));
    EXPECT_EQ(w->arrows, 1);

    // A wizard or a search holds the window: not even F10 acts.
    w->seen.clear();
    w->setEnabled(false);
    Key(Qt::Key_F10);
    EXPECT_TRUE(w->seen.empty());
    EXPECT_EQ(w->steps, 0);
    EXPECT_FALSE(w->isHidden());
}

// The page tabs a window's captions take are the ones the program's frame
// host names, in its order, each after its function key; under a program
// that names none a sheet takes its caption as any control does, no key.
TEST(Program_Window_Texts, Page_Tabs_Are_Captioned_As_The_Program_Lists_Them)
{
    QWidget window;
    auto* tabs = new QTabWidget(&window);
    for (const char* name : {"TabSheet_Errors", "TabSheet_General", "TabSheet_Test"}) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QLatin1String(name));
        tabs->addTab(sheet, QStringLiteral("as made"));
    }
    Register_Control_Window(&window);
    {
        test_support::Test_Frame_Host none;
        Lang_Window_Captions(&window);
        EXPECT_EQ(tabs->tabText(0), English_Text(QStringLiteral("TabSheet_Errors")));
        EXPECT_EQ(tabs->tabText(1), English_Text(QStringLiteral("TabSheet_General")));
        EXPECT_EQ(tabs->tabText(2), QStringLiteral("as made"));
    }
    test_support::Test_Frame_Host program;
    program.page_sheets = {QStringLiteral("TabSheet_Errors"), QStringLiteral("TabSheet_General")};
    Lang_Window_Captions(&window);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("F1 ") + English_Text(QStringLiteral("TabSheet_Errors")));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("F2 ") + English_Text(QStringLiteral("TabSheet_General")));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("as made"));
    Unregister_Control_Window(&window);
}

}  // namespace
