#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "frame/program_profile.h"
#include "frame/settings.h"
#include "frame/work_paths.h"

TEST(Program_Profile, WorkshopIsTheDefault)
{
    EXPECT_EQ(Current_Profile().Product_Name, "ZelmarGAS");
    EXPECT_TRUE(Current_Profile().Reads_Command_Line);
}

// A workshop starts the program through a link of its own name: the name
// brands the program and names its settings file; the updater is looked for
// beside the real file.
TEST(Program_Profile, A_Link_Keeps_The_Name_It_Was_Started_By)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("opt"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("bin"));
    const QString real = dir.filePath("opt/ZelmarGAS");
    QFile file(real);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString real_dir = QFileInfo(real).canonicalPath() + '/';

    struct Case {
        const char* link;       // in bin/, to the real file
        const char* argv0;      // as the shell passes it; empty: the link's path
        const char* exe_name;
        bool standard;
    };
    const Case cases[] = {
        {"GasShop", "", "GasShop", false},
        {"zelmargas", "", "zelmargas", true},
        {"Shop2", "Shop2", "Shop2", false},  // found through PATH: argv[0] is the bare name
    };
    for (const Case& c : cases) {
        const QString link = dir.filePath(QString("bin/") + c.link);
        ASSERT_TRUE(QFile::link(real, link)) << c.link;
        const QString argv0 = *c.argv0 ? QString(c.argv0) : link;
        const QString resolved = QFileInfo(link).canonicalFilePath();
        ASSERT_EQ(resolved, real_dir + "ZelmarGAS");

        Work_Paths_Init(dir.path(), Program_Start_Path(argv0, resolved));
        EXPECT_EQ(Exe_Name, c.exe_name) << c.link;
        EXPECT_EQ(Ini_File_Name, dir.path() + '/' + c.exe_name + ".ini") << c.link;
        EXPECT_EQ(Program_Dir, real_dir) << c.link;
        EXPECT_EQ(Is_Standard_Program_Name(Exe_Name), c.standard) << c.link;
    }

    // Without argv[0] the program file names itself.
    EXPECT_EQ(Program_Start_Path(QString(), real), real);
}
