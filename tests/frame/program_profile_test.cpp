#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "frame/program_profile.h"
#include "frame/settings.h"
#include "frame/views/text_apply.h"
#include "frame/work_paths.h"
#include "support/profile_scope.h"

using test_support::Both_Programs;
using test_support::Profile_Scope;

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

// Each program brands itself under its own names in any letter case; a copy
// under another name takes the workshop's branding (its icon, its maker
// texts from the settings file) and keeps files of its own name.
TEST(Program_Profile, Standard_Names_By_Program)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* file;
        bool workshop_standard;
        bool installer_standard;
    } cases[] = {
        {"ZelmarGAS", true, false}, {"zelmargas", true, false}, {"Drova", false, true},
        {"DROVA", false, true},     {"drovagas", false, true},  {"DrovaGas", false, true},
        {"DrovaGAS2", false, false}, {"Workshop7", false, false},
    };
    for (const auto& program : Both_Programs()) {
        const Profile_Scope scope(program.Profile);
        for (const auto& c : cases) {
            Work_Paths_Init(dir.path(), dir.filePath(c.file));
            const bool standard = &program.Profile == &Program_Profile::Workshop() ? c.workshop_standard
                                                                                    : c.installer_standard;
            EXPECT_EQ(Is_Standard_Program_Name(Exe_Name), standard) << program.Name << ' ' << c.file;
            EXPECT_EQ(Ini_File_Name, dir.path() + '/' + c.file + ".ini") << program.Name << ' ' << c.file;
            EXPECT_EQ(Table_File_Name, dir.path() + '/' + c.file + ".dat") << program.Name << ' ' << c.file;

            Settings_Create();
            Settings_Default();
            if (Is_Standard_Program_Name(Exe_Name))
                Settings_Maker_Texts();
            EXPECT_EQ(Settings->Firm_Box_Show, standard) << program.Name << ' ' << c.file;
        }
    }
}

TEST(Program_Profile, Version_Text_In_The_Title)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const Program_Profile& profile;
        const char* file;
        const char* title;
    } cases[] = {
        {Program_Profile::Workshop(), "ZelmarGAS", "ZelmarGAS  Version 3.00  Date 2011.04.26"},
        {Program_Profile::Installer(), "Drova", "Drova  Version 2.00  Date 2011.04.26"},
    };
    for (const auto& c : cases) {
        const Profile_Scope scope(c.profile);
        Work_Paths_Init(dir.path(), dir.filePath(c.file));
        Settings_Create();
        Settings_Default();
        EXPECT_EQ(Main_Window_Caption(), c.title);
    }
}
