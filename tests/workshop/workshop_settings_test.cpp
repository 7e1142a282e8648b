// The workshop's own side of its settings: the tabs' captions by language and
// the English menu, the settings its shut-down writes, its H key's help file
// of the page in front, and its service indicators' timer.
#include "main_window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "frame/english_text.h"
#include "frame/settings.h"
#include "frame/work_paths.h"
#include "platform/vcl_timer.h"
#include "shell/views/settings_page_handlers.h"
#include "support/message_capture.h"
#include "support/qt_wait.h"
#include "support/scripted_dialogs.h"
#include "workshop/main_window.h"

namespace {

using test_support::Message_Capture;
using test_support::Scripted_Dialogs;
using test_support::Wait_Until;

// Records what the About page hands to the desktop instead of opening it.
struct Opened_Documents {
    QStringList Paths;
    Document_Opener previous;
    Opened_Documents()
    {
        previous = Set_Document_Opener([this](const QString& path) {
            Paths << path;
            return true;
        });
    }
    ~Opened_Documents() { Set_Document_Opener(std::move(previous)); }
};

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
    EXPECT_EQ(Ini_Value(QStringLiteral("Deutsch_N")), QStringLiteral("Arial"));
    EXPECT_EQ(Ini_Value(QStringLiteral("Deutsch_C")), QStringLiteral("204"));
    EXPECT_TRUE(Ini_Value(QStringLiteral("English_N")).isNull());
    EXPECT_EQ(Ini_Value(QStringLiteral("Language")), QStringLiteral("Deutsch"));
}

// Every save of the settings file (the Save button, a key written at once,
// the exit) keeps each key as it is spelled: the program's own keys as the
// program writes them, a key the user added as the user wrote it.
TEST_F(Workshop_Settings, Saves_Keep_The_Spelling_Of_Every_Key)
{
    TForm_ZelmarGAS& w = Start_With("CFG_File_Path      " + Path(QStringLiteral("Config")).toUtf8() + " {}\r\n"
                                    "CFG_File_Name      AB1.cfg {}\r\nReply_Delay        40 {}\r\n"
                                    "My_Own_Note        kept {mine}\r\nOSC_File_Name      a.osc {}\r\n");
    w.STG.Button_INI_Save->click();
    w.Frame.CheckBox_Show_New_Car->setChecked(!w.Frame.CheckBox_Show_New_Car->isChecked());
    Finish();
    QFile file(Path(QStringLiteral("ZelmarGAS.ini")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList keys;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            keys << QString::fromLatin1(line.left(line.indexOf(' ')));
    for (const char* key : {"CFG_File_Path", "CFG_File_Name", "Reply_Delay", "My_Own_Note", "OSC_File_Name",
                            "Language", "Show_New_Car", "Port_Name"})
        EXPECT_EQ(keys.count(QString::fromLatin1(key)), 1) << key << "\n" << keys.join(' ').toStdString();
    for (const QString& key : keys)
        EXPECT_NE(key, key.toUpper()) << key.toStdString();
    EXPECT_EQ(Ini_Value(QStringLiteral("CFG_File_Name")), QStringLiteral("AB1.cfg"));
    EXPECT_EQ(Ini_Value(QStringLiteral("My_Own_Note")), QStringLiteral("kept"));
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

// The one message that says where files of a kind belong.
void Expect_Told_Folder(const Message_Capture& messages, const QString& dir, const char* kind)
{
    ASSERT_EQ(messages.Texts.size(), 1) << messages.Texts.join('|').toStdString();
    const QString text = messages.Texts[0];
    EXPECT_TRUE(text.contains(QLatin1String(kind))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("belong in the folder ") + QDir::cleanPath(dir))) << text.toStdString();
}

TEST_F(Workshop_Settings, Help_And_The_H_Key_Without_Their_Files_Say_Where_They_Belong)
{
    TForm_ZelmarGAS& w = Start_With({});
    Show(w);
    Scripted_Dialogs dialogs;
    Opened_Documents opened;
    {
        // No help folder at all: no empty dialog.
        Message_Capture messages;
        w.ABOUT.Button_About_Help->click();
        EXPECT_TRUE(dialogs.Questions.empty());
        Expect_Told_Folder(messages, Help_Dir, "Help files");
    }
    {
        // A folder without a PDF is no better.
        Write_File(QStringLiteral("Help/notes.txt"), "x");
        Message_Capture messages;
        w.ABOUT.Button_About_Help->click();
        EXPECT_TRUE(dialogs.Questions.empty());
        Expect_Told_Folder(messages, Help_Dir, "Help files");
    }
    {
        // H names the page's own file.
        w.Show_Page(1);
        w.TabSheet_Configuration->setFocus();
        ASSERT_TRUE(Wait_Until([&] { return w.focusWidget() == w.TabSheet_Configuration; }));
        Message_Capture messages;
        QTest::keyClick(w.windowHandle(), Qt::Key_H);
        Expect_Told_Folder(messages, Help_Dir, "F2_Eng.pdf file not found. Help files");
        EXPECT_TRUE(opened.Paths.isEmpty());
    }
    {
        // Present, in the letter case a copy from Windows gave it: H opens it.
        ASSERT_TRUE(QDir(Path(QStringLiteral("Help"))).rename(QStringLiteral("notes.txt"), QStringLiteral("F2_ENG.PDF")));
        Message_Capture messages;
        QTest::keyClick(w.windowHandle(), Qt::Key_H);
        EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join('|').toStdString();
        EXPECT_EQ(opened.Paths, QStringList{Help_Dir + QStringLiteral("F2_ENG.PDF")});
    }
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
