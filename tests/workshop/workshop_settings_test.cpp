// The workshop's own side of its settings: the tabs' captions by language and
// the English menu, the settings its shut-down writes, its H key's help file
// of the page in front, and its service indicators' timer.
#include "main_window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "frame/english_text.h"
#include "frame/settings.h"
#include "platform/vcl_timer.h"
#include "support/qt_wait.h"
#include "support/scripted_dialogs.h"
#include "support/settings_file_probe.h"
#include "workshop/main_window.h"

namespace {

using test_support::Opened_Documents;
using test_support::Scripted_Dialogs;
using test_support::Wait_Until;

class Workshop_Settings : public Main_Window_Test {
protected:
    TForm_ZelmarGAS& Start_With(const QByteArray& ini)
    {
        if (!ini.isEmpty())
            Write_File(QStringLiteral("ZelmarGAS.ini"), ini);
        return Start();
    }
};

TEST_F(Workshop_Settings, A_Language_Whose_File_Is_Missing_Stays_Chosen_With_English_Texts)
{
    TForm_ZelmarGAS& w = Start_With("Language           Deutsch {}\r\n");
    EXPECT_EQ(Settings->Language, QStringLiteral("Deutsch"));
    EXPECT_EQ(w.STG.ComboBox_Language->currentText(), QStringLiteral("Deutsch"));
    EXPECT_EQ(w.PageControl_ZelmarGAS->tabText(0), QStringLiteral("F1 ") + English_Text(QStringLiteral("TabSheet_General")));
    Finish();
    EXPECT_EQ(Ini_Value(QStringLiteral("Language")), QStringLiteral("Deutsch"));
}

TEST_F(Workshop_Settings, With_The_English_Menu_The_Font_Is_Saved_Under_The_Chosen_Language)
{
    Write_File(QStringLiteral("Language/Deutsch.lng"), "ZelmarGAS: Deutsch\r\n");
    Start_With("Language           Deutsch {}\r\nEnglish_Menu       True {}\r\nDeutsch_N          Arial {}\r\n"
               "Deutsch_C          204 {}\r\n");
    EXPECT_EQ(Settings->Font_Name, QStringLiteral("Arial"));
    Finish();  // saves everything: Save_by_Closed is on by default
    test_support::Expect_Font_Saved_Under_Deutsch(Path(QStringLiteral("ZelmarGAS.ini")));
}

// Every save of the settings file (the Save button, a key written at once,
// the exit) keeps each key as it is spelled: the program's own keys as the
// program writes them, a key the user added as the user wrote it.
TEST_F(Workshop_Settings, Saves_Keep_The_Spelling_Of_Every_Key)
{
    TForm_ZelmarGAS& w = Start_With(test_support::Mixed_Spelling_Settings(Path(QStringLiteral("Config"))));
    w.STG.Button_INI_Save->click();
    w.Frame.CheckBox_Show_New_Car->setChecked(!w.Frame.CheckBox_Show_New_Car->isChecked());
    Finish();
    test_support::Expect_Every_Key_Keeps_Its_Spelling(Path(QStringLiteral("ZelmarGAS.ini")));
}

TEST_F(Workshop_Settings, A_Listed_Language_Changes_Tab_Captions_And_Fonts_At_Once)
{
    Write_File(QStringLiteral("Language/Deutsch.lng"), "ZelmarGAS: Deutsch\r\nTabSheet_General      Allgemein\r\n");
    TForm_ZelmarGAS& w = Start_With("English_Menu       True {}\r\nDeutsch_N          DejaVu Serif {}\r\n");
    const Stg_View& v = w.STG;
    const QString english = QStringLiteral("F1 ") + English_Text(QStringLiteral("TabSheet_General"));
    ASSERT_EQ(w.PageControl_ZelmarGAS->tabText(0), english);

    v.ComboBox_Language->setCurrentIndex(1);
    emit v.ComboBox_Language->textActivated(QStringLiteral("Deutsch"));
    EXPECT_EQ(Settings->Language, QStringLiteral("Deutsch"));
    EXPECT_FALSE(Settings->English_Menu) << "a chosen language turns the English menu off";
    EXPECT_FALSE(v.CheckBox_English_Menu->isChecked());
    EXPECT_EQ(w.PageControl_ZelmarGAS->tabText(0), QStringLiteral("F1 Allgemein"));
    EXPECT_EQ(Settings->Font_Name, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(w.font().family(), QStringLiteral("DejaVu Serif"));

    // The English menu puts the captions back in English at once.
    v.CheckBox_English_Menu->click();
    EXPECT_EQ(w.PageControl_ZelmarGAS->tabText(0), english);
    v.CheckBox_English_Menu->click();

    // A name that is no listed language keeps the current one.
    v.ComboBox_Language->setEditText(QStringLiteral("../Klingon"));
    emit v.ComboBox_Language->lineEdit()->returnPressed();
    EXPECT_EQ(Settings->Language, QStringLiteral("Deutsch"));
    EXPECT_EQ(v.ComboBox_Language->currentText(), QStringLiteral("Deutsch"));
    EXPECT_EQ(w.PageControl_ZelmarGAS->tabText(0), QStringLiteral("F1 Allgemein"));
}

TEST_F(Workshop_Settings, The_H_Key_Without_The_Pages_Help_File_Says_Where_It_Belongs_Then_Opens_It)
{
    TForm_ZelmarGAS& w = Start_With({});
    Show(w);
    Scripted_Dialogs dialogs;
    Opened_Documents opened;
    // H names the page's own file.
    Write_File(QStringLiteral("Help/notes.txt"), "x");
    w.Show_Page(1);
    w.TabSheet_Configuration->setFocus();
    ASSERT_TRUE(Wait_Until([&] { return w.focusWidget() == w.TabSheet_Configuration; }));
    test_support::Expect_Page_Help_Told_Then_Opened(opened, Path(QStringLiteral("Help")),
                                                     [&] { QTest::keyClick(w.windowHandle(), Qt::Key_H); });
    EXPECT_TRUE(dialogs.Questions.empty());
}

TEST_F(Workshop_Settings, The_Indicator_Timer_Follows_The_Service_Display)
{
    for (const bool service : {false, true}) {
        TForm_ZelmarGAS& w =
            Start_With(service ? "Secret_Key         Bmcool6713 {}\r\n" : "Reply_Delay        60 {}\r\n");
        ASSERT_EQ(Settings->Service_Display, service);
        EXPECT_EQ(w.Timer_TT->Enabled(), service);
        // The settings shown again (Default) follow the display as it is then.
        Settings->Service_Display = !service;
        w.STG.Button_INI_Default->click();
        EXPECT_EQ(w.Timer_TT->Enabled(), !service);
        Finish();
    }
}

}  // namespace
