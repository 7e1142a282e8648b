// Keys aimed at the main window, sent through its native window as the
// platform delivers them: they act once, before the focused control, which
// still gets them.
#include "main_window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include "config/views/cfg_help_panel.h"
#include "frame/views/pages/cfg_page.h"
#include "link/request_codes.h"
#include "frame/settings.h"
#include "support/test_hosts.h"
#include "workshop/main_window.h"
#include "platform/views/vcl_controls.h"
#include "support/qt_wait.h"

namespace {

using test_support::Wait_Until;

void Key(TForm_ZelmarGAS& w, Qt::Key key)
{
    QTest::keyClick(w.windowHandle(), key);
}

TEST_F(Main_Window_Test, F1_To_F8_Switch_Pages)
{
    TForm_ZelmarGAS& w = Start();
    Show(w);
    test_support::Test_Frame_Host window;  // counts the page change handler's simulator refreshes
    const int& page_changes = window.refreshes;
    const Qt::Key keys[Main_Page::Count] = {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4,
                                      Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8};
    for (int page = Main_Page::Count - 1; page >= 0; --page) {
        Key(w, keys[page]);
        EXPECT_EQ(w.PageControl_ZelmarGAS->currentIndex(), page);
    }
    EXPECT_EQ(page_changes, Main_Page::Count);
}

TEST_F(Main_Window_Test, A_Letter_Typed_Into_An_Edit_Is_Text_Not_A_Hot_Key)
{
    TForm_ZelmarGAS& w = Start();
    auto* edit = new QLineEdit(w.TabSheet_General);
    edit->setObjectName(QStringLiteral("Edit_Test_Text"));
    edit->setGeometry(10, 10, 100, 20);
    Show(w);
    ECU_Connected = true;

    edit->setFocus();
    ASSERT_TRUE(Wait_Until([&] { return w.focusWidget() == edit; }));
    Key(w, Qt::Key_M);
    Key(w, Qt::Key_Z);
    EXPECT_EQ(edit->text(), QStringLiteral("mz"));
    EXPECT_EQ(Pending_Command, 0);
    Key(w, Qt::Key_F3);  // function keys still work
    EXPECT_EQ(w.PageControl_ZelmarGAS->currentIndex(), 2);

    // The same key elsewhere is the work-mode button (enabled by the
    // connection or the simulator), and acts once.
    w.Show_Page(0);
    w.Frame.Button_WorkMode->setEnabled(true);
    w.Frame.Button_Input->setFocus();
    ASSERT_TRUE(Wait_Until([&] { return w.focusWidget() == w.Frame.Button_Input; }));
    test_support::Test_Frame_Host window;
    window.simulator = true;
    const int& refreshes = window.refreshes;
    Key(w, Qt::Key_M);
    EXPECT_EQ(Pending_Command, Cmd_Next_Work_Mode);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(Main_Window_Test, A_Key_Does_Nothing_Through_A_Disabled_Control)
{
    TForm_ZelmarGAS& w = Start();
    Show(w);
    ECU_Connected = true;
    w.Show_Page(0);
    w.Frame.Button_Input->setFocus();
    ASSERT_TRUE(Wait_Until([&] { return w.focusWidget() == w.Frame.Button_Input; }));
    test_support::Test_Frame_Host window;
    window.simulator = true;
    // The injector test mode (or no ECU) disables the work-mode button: M
    // must not change the mode behind it, as a click on the button cannot.
    w.Frame.Button_WorkMode->setEnabled(false);
    Key(w, Qt::Key_M);
    EXPECT_EQ(Pending_Command, 0);
    EXPECT_EQ(window.refreshes, 0);
    // A disabled page button ignores its key too.
    w.Show_Page(1);
    w.CFG.Button_CFG_Receiv->setEnabled(false);
    Key(w, Qt::Key_R);
    EXPECT_EQ(Pending_Command, 0);
}

TEST_F(Main_Window_Test, A_Letter_In_A_List_Or_Combo_Box_Chooses_An_Entry_Not_A_Hot_Key)
{
    TForm_ZelmarGAS& w = Start();
    auto* combo = new QComboBox(w.TabSheet_General);
    combo->addItems({QStringLiteral("alpha"), QStringLiteral("mike")});
    combo->setGeometry(10, 10, 100, 20);
    auto* list = new QListWidget(w.TabSheet_General);
    list->addItems({QStringLiteral("alpha"), QStringLiteral("mike")});
    list->setGeometry(10, 40, 100, 60);
    Show(w);
    ECU_Connected = true;
    for (QWidget* control : {static_cast<QWidget*>(combo), static_cast<QWidget*>(list)}) {
        control->setFocus();
        ASSERT_TRUE(Wait_Until([&] { return w.focusWidget() == control; }));
        Key(w, Qt::Key_M);  // elsewhere: the work-mode button
        EXPECT_EQ(Pending_Command, 0) << control->metaObject()->className();
    }
    EXPECT_EQ(combo->currentText(), QStringLiteral("mike"));
}

// The car and owner edits of the Configuration page keep the letters,
// digits and arrows they type with, but the function keys work there as
// everywhere else on the page.
TEST_F(Main_Window_Test, Function_Keys_Work_In_The_Car_And_Owner_Edits)
{
    constexpr int Car_And_Owner_Section = 16;
    TForm_ZelmarGAS& w = Start();
    Show(w);
    ECU_Connected = true;
    const Cfg_View& v = w.CFG;
    const auto open_section = [&] {
        w.Show_Page(Main_Page::Configuration);
        CFG_Help_Select_Topic(Car_And_Owner_Section);
    };
    const auto focus = [&](QWidget* edit) {
        open_section();
        edit->setFocus();
        return Wait_Until([&] { return w.focusWidget() == edit; });
    };

    // Typing still goes into the edits: a car number makes the others usable.
    ASSERT_TRUE(focus(v.Edit_Car_Num));
    v.Edit_Car_Num->clear();
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_M, Qt::Key_7})
        Key(w, key);
    EXPECT_EQ(v.Edit_Car_Num->text().toUpper(), QStringLiteral("AM7"));
    EXPECT_EQ(Pending_Command, 0) << "a typed letter is text, not the work-mode key";
    EXPECT_EQ(w.PageControl_ZelmarGAS->currentIndex(), Main_Page::Configuration);

    QWidget* const edits[] = {v.Edit_Car_Num,   v.Edit_Car_Model, v.Edit_Car_Engine, v.Edit_Car_Jet,
                              v.Edit_Date_Mounting_set, v.Edit_User_Name, v.Edit_User_Phone, v.Edit_User_Address,
                              v.Memo_Car_Comments};
    const Qt::Key pages[] = {Qt::Key_F1, Qt::Key_F3, Qt::Key_F8};
    int n = 0;
    for (QWidget* edit : edits) {
        const Qt::Key key = pages[n++ % 3];
        ASSERT_TRUE(focus(edit)) << edit->objectName().toStdString();
        Key(w, key);
        EXPECT_EQ(w.PageControl_ZelmarGAS->currentIndex(), key - Qt::Key_F1) << edit->objectName().toStdString();
    }

    // The find edit too, while Find is down.
    open_section();
    v.Button_CFG_User_Find->click();
    ASSERT_TRUE(Wait_Until([&] { return w.focusWidget() == v.Edit_CFG_User_Find; }));
    Key(w, Qt::Key_F1);
    EXPECT_EQ(w.PageControl_ZelmarGAS->currentIndex(), 0);
    open_section();
    v.Button_CFG_User_Find->click();

    // F10 closes from there as from anywhere.
    ASSERT_TRUE(focus(v.Edit_User_Name));
    QSignalSpy closed(&w, &TForm_ZelmarGAS::Closed);
    Key(w, Qt::Key_F10);
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(Main_Window_Test, No_Hot_Key_Acts_While_The_Window_Is_Disabled)
{
    TForm_ZelmarGAS& w = Start();
    Show(w);
    ECU_Connected = true;
    w.Show_Page(0);
    w.setEnabled(false);  // the wizard, the loader or a tool search holds it
    Key(w, Qt::Key_F3);
    Key(w, Qt::Key_M);
    EXPECT_EQ(w.PageControl_ZelmarGAS->currentIndex(), 0);
    EXPECT_EQ(Pending_Command, 0);
    w.setEnabled(true);
    Key(w, Qt::Key_F3);
    EXPECT_EQ(w.PageControl_ZelmarGAS->currentIndex(), 2);
}

TEST_F(Main_Window_Test, Start_Panel_Continues_With_T_And_Remembers_No_More_Show_At_Once)
{
    Write_File(QStringLiteral("ZelmarGAS.ini"), "Show_New_Car       False {}\r\n");
    TForm_ZelmarGAS& w = Start();
    ASSERT_FALSE(w.Frame.Panel_New_Car->isHidden());
    Show(w);
    Key(w, Qt::Key_L);  // Load does nothing while the panel is shown
    EXPECT_FALSE(w.Frame.Panel_New_Car->isHidden());

    w.Frame.CheckBox_Show_New_Car->click();
    EXPECT_EQ(Ini_Value(QStringLiteral("Show_New_Car")), QStringLiteral("True"));
    Key(w, Qt::Key_T);
    EXPECT_TRUE(w.Frame.Panel_New_Car->isHidden());
}

TEST_F(Main_Window_Test, F10_Closes_Once_And_Writes_The_Settings)
{
    TForm_ZelmarGAS& w = Start();
    Show(w);
    Key(w, Qt::Key_F4);
    QSignalSpy closed(&w, &TForm_ZelmarGAS::Closed);
    Key(w, Qt::Key_F10);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(w.isHidden());
    EXPECT_EQ(Ini_Value(QStringLiteral("Page_Number")), QStringLiteral("3"));
}

}  // namespace
