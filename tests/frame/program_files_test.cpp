/*
 * Exercises the helpers for the files beside the program on real files in a temporary folder: the
 * loader swap, the branding icon lookup, and the updater lookup with its arguments. The fixture
 * gives each case a folder of its own; the case writes small marker files there, calls the helper
 * and checks the names or contents that result. The icon case also sets the current profile and
 * the updater case the work paths, both shared by the whole process.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "frame/program_profile.h"
#include "frame/work_paths.h"
#include "frame/program_files.h"

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed ASSERT returns from this helper alone, which is why the helper must be void; the
    // calling test goes on with the failure recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so comparing with "new" fails for a missing
    // file too.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Program_Files : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        work = dir.path() + QLatin1Char('/');
    }
    QTemporaryDir dir;
    QString work;
};

TEST_F(Program_Files, Loader_Replacement_Takes_The_Old_Name_In_One_Step)
{
    Write(work + QStringLiteral("Flashrex.exe"), "old");
    Write(work + QStringLiteral("Flashrex_tmp.exe"), "new");
    EXPECT_TRUE(Replace_Loader_Program(work));
    EXPECT_EQ(Read(work + QStringLiteral("Flashrex.exe")), QByteArray("new"));
    EXPECT_FALSE(QFile::exists(work + QStringLiteral("Flashrex_tmp.exe")));
    EXPECT_FALSE(Replace_Loader_Program(work));  // nothing left to replace
}

TEST_F(Program_Files, Loader_Replacement_Without_An_Old_Loader_And_In_Any_Letter_Case)
{
    Write(work + QStringLiteral("FLASHREX_TMP.EXE"), "new");
    EXPECT_TRUE(Replace_Loader_Program(work));
    EXPECT_EQ(Read(work + QStringLiteral("Flashrex.exe")), QByteArray("new"));

    // A loader copied from Windows in capitals keeps its name; no second copy appears.
    Write(work + QStringLiteral("flashrex_tmp.exe"), "newer");
    // Capitals on disk make the swap find the old loader by a name that differs in case.
    QFile::rename(work + QStringLiteral("Flashrex.exe"), work + QStringLiteral("FLASHREX.EXE"));
    EXPECT_TRUE(Replace_Loader_Program(work));
    EXPECT_EQ(Read(work + QStringLiteral("FLASHREX.EXE")), QByteArray("newer"));
    EXPECT_EQ(QDir(work).entryList(QDir::Files).size(), 1);
}

TEST_F(Program_Files, Branding_Icon_Only_Under_Another_Name)
{
    Set_Current_Profile(Program_Profile::Workshop());
    Write(work + QStringLiteral("MyShop.ico"), "icon");
    Write(work + QStringLiteral("ZelmarGAS.ico"), "icon");
    EXPECT_EQ(Branding_Icon_File(work, QStringLiteral("MyShop")), work + QStringLiteral("MyShop.ico"));
    // The icon file exists, yet the program's standard name gets none, even in small letters.
    EXPECT_TRUE(Branding_Icon_File(work, QStringLiteral("zelmargas")).isEmpty());
    EXPECT_TRUE(Branding_Icon_File(work, QStringLiteral("Other")).isEmpty());
}

TEST_F(Program_Files, Updater_Only_Beside_The_Program_With_Its_Arguments)
{
    // The work folder is the user's: an updater put there is never the one run.
    const QString program = work + QStringLiteral("bin/");
    QDir().mkpath(program);
    Write(work + QStringLiteral("Updarex.exe"), "planted");
    Work_Paths_Init(work, program + QStringLiteral("ZelmarGAS"));
    EXPECT_EQ(Program_Dir, program);
    EXPECT_TRUE(Updater_File(Program_Dir).isEmpty());
    Write(program + QStringLiteral("updarex.EXE"), "x");
    EXPECT_EQ(Updater_File(Program_Dir), program + QStringLiteral("updarex.EXE"));
    EXPECT_EQ(Updater_Arguments(QStringLiteral("My Shop"), QStringLiteral("ZelmarGAS")),
              (QStringList{QStringLiteral("My Shop"), QStringLiteral("ZelmarGAS")}));
}

}  // namespace
