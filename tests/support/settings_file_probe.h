#pragma once
// The settings file and the documents as a test of the Settings and About
// pages sees them on any window: the documents handed to the desktop, the
// message that says where missing files belong, and the keys a save writes.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

#include "frame/key_file.h"
#include "frame/work_paths.h"
#include "shell/views/settings_page_handlers.h"
#include "support/message_capture.h"

namespace test_support {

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

// The one message that says where files of a kind belong.
inline void Expect_Told_Folder(const Message_Capture& messages, const QString& dir, const char* kind)
{
    ASSERT_EQ(messages.Texts.size(), 1) << messages.Texts.join('|').toStdString();
    const QString text = messages.Texts[0];
    EXPECT_TRUE(text.contains(QLatin1String(kind))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("belong in the folder ") + QDir::cleanPath(dir))) << text.toStdString();
}

// A page's help asked for (ask) while the help folder holds only notes.txt:
// the message says where F2_Eng.pdf belongs; then, with the file there in the
// letter case a copy from Windows gave it, the same ask opens it.
inline void Expect_Page_Help_Told_Then_Opened(const Opened_Documents& opened, const QString& help_folder,
                                              const std::function<void()>& ask)
{
    {
        Message_Capture messages;
        ask();
        Expect_Told_Folder(messages, Help_Dir, "F2_Eng.pdf file not found. Help files");
        EXPECT_TRUE(opened.Paths.isEmpty());
    }
    {
        ASSERT_TRUE(QDir(help_folder).rename(QStringLiteral("notes.txt"), QStringLiteral("F2_ENG.PDF")));
        Message_Capture messages;
        ask();
        EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join('|').toStdString();
        EXPECT_EQ(opened.Paths, QStringList{Help_Dir + QStringLiteral("F2_ENG.PDF")});
    }
}

// The value of key in the settings file at path, or a null string.
inline QString Settings_File_Value(const QString& path, const QString& key)
{
    if (!Key_File_Read(path, key))
        return {};
    return Key_Value;
}

// A settings file with program keys of mixed letter case, a key the user
// added, and the car files' folder at config_folder.
inline QByteArray Mixed_Spelling_Settings(const QString& config_folder)
{
    return "CFG_File_Path      " + config_folder.toUtf8() + " {}\r\n"
           "CFG_File_Name      AB1.cfg {}\r\nReply_Delay        40 {}\r\n"
           "My_Own_Note        kept {mine}\r\nOSC_File_Name      a.osc {}\r\n";
}

// The settings file at path, saved after Mixed_Spelling_Settings was read,
// holds each key once, spelled as the program or the user wrote it.
inline void Expect_Every_Key_Keeps_Its_Spelling(const QString& path)
{
    QFile file(path);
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
    EXPECT_EQ(Settings_File_Value(path, QStringLiteral("CFG_File_Name")), QStringLiteral("AB1.cfg"));
    EXPECT_EQ(Settings_File_Value(path, QStringLiteral("My_Own_Note")), QStringLiteral("kept"));
}

// Deutsch chosen with the English menu and the Arial font of code page 204:
// the settings file at path keeps the font under Deutsch, none under English.
inline void Expect_Font_Saved_Under_Deutsch(const QString& path)
{
    EXPECT_EQ(Settings_File_Value(path, QStringLiteral("Deutsch_N")), QStringLiteral("Arial"));
    EXPECT_EQ(Settings_File_Value(path, QStringLiteral("Deutsch_C")), QStringLiteral("204"));
    EXPECT_TRUE(Settings_File_Value(path, QStringLiteral("English_N")).isNull());
    EXPECT_EQ(Settings_File_Value(path, QStringLiteral("Language")), QStringLiteral("Deutsch"));
}

}  // namespace test_support
