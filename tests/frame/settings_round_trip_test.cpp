// The settings file as each start reads and writes it: whatever it holds, the
// save after a second load writes the bytes of the save after the first, so
// the file never grows from start to start.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "frame/key_file.h"
#include "frame/language.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "frame/work_paths.h"
#include "support/profile_scope.h"
#include "support/test_files.h"

namespace {

using test_support::Read_Bytes;
using test_support::Write_Bytes;

class Settings_Round_Trip : public ::testing::Test {
protected:
    QTemporaryDir dir;
    test_support::Profile_Scope profile{Program_Profile::Workshop()};

    QString Ini() const { return dir.filePath(QStringLiteral("ZelmarGAS.ini")); }

    // One start's load, then a save of everything or the write at its exit.
    QByteArray Start_And_Write(bool at_exit)
    {
        Work_Paths_Init(dir.path(), dir.filePath(QStringLiteral("ZelmarGAS")));
        Settings_Create();
        Settings_Default();
        Settings_Load();
        Settings_Read_Language_Font();
        EXPECT_TRUE(at_exit ? Settings_Exit_Write(Settings->Page_Number) : Settings_Save_All(Settings->Page_Number));
        return Read_Bytes(Ini());
    }
    QByteArray Start_And_Save() { return Start_And_Write(false); }
    QByteArray Start_And_Exit() { return Start_And_Write(true); }
};

struct Case {
    const char* what;
    QByteArray bytes;
};

// The language's font keys are named after it: a name with '=' made keys
// the reader splits. A lone line end before bytes that begin a key with the
// UTF-8 mark's three bytes made the next load read the file as UTF-8.
const Case Cases[] = {
    {"'=' in the language", "Language           en=x {}\r\n"},
    {"'=' first in the language: an empty key", "Language           =x {}\r\n"},
    {"an empty key", "  ==x {}\r\nHint_Length        33 {}\r\n"},
    {"a lone CR before the mark's bytes", "\r\xEF\xBB\xBF" "English_Menu      True {}\r\n"},
    {"a blank line before the mark's bytes", "\t\n\xEF\xBB\xBF" "English_Menu "},
};

TEST_F(Settings_Round_Trip, A_Second_Start_Writes_The_Bytes_Of_The_First)
{
    for (const Case& c : Cases) {
        Write_Bytes(Ini(), c.bytes);
        const QByteArray first = Start_And_Save();
        const QByteArray second = Start_And_Save();
        const QByteArray third = Start_And_Save();
        EXPECT_EQ(second, first) << c.what;
        EXPECT_EQ(third, first) << c.what;

        Write_Bytes(Ini(), c.bytes);
        const QByteArray exit_first = Start_And_Exit();
        const QByteArray exit_second = Start_And_Exit();
        EXPECT_EQ(exit_second, exit_first) << c.what;
    }
}

// What the reader cannot take back is never written; the language itself stays.
TEST_F(Settings_Round_Trip, A_Language_With_Equals_Keeps_Its_Name_And_Writes_No_Split_Font_Keys)
{
    Write_Bytes(Ini(), "Language           en=x {}\r\n");
    const QByteArray saved = Start_And_Save();
    EXPECT_EQ(Settings->Language, QStringLiteral("en=x"));
    EXPECT_FALSE(saved.contains("en=x_N"));
    EXPECT_FALSE(saved.contains("en=x_C"));
    Start_And_Save();
    EXPECT_EQ(Settings->Language, QStringLiteral("en=x"));
}

TEST(Key_File_Store_Keys, A_Key_Is_Readable_Only_When_The_Reader_Takes_It_Back_As_It_Is)
{
    for (const char* key : {"", "en=x_N", "two words", " lead", "trail\t", "{remark", "[section", "a\rb", "a\tb"})
        EXPECT_FALSE(Key_Readable(QString::fromLatin1(key))) << key;
    for (const char* key : {"English_N", "Deutsch_C", "x"})
        EXPECT_TRUE(Key_Readable(QString::fromLatin1(key))) << key;
}

}  // namespace
