// Drova's start as the program makes it: what saves killed half-way left in
// the work folder and the configuration folder goes, and old clear passwords
// leave the disk before any ECU connects (the workshop's start does the same).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "config/ecu_password_remembered.h"
#include "config/ecu_password_store.h"
#include "drova_window_fixture.h"
#include "frame/settings.h"
#include "installer/views/drova_main_window.h"
#include "support/password_file.h"
#include "support/qt_wait.h"
#include "support/test_files.h"

namespace {

// Both tests plant files in the fixture's folder before Start(), because the start itself is what
// clears and rewrites them, and then judge the outcome by what is left on disk.
class Drova_Start_Up : public Drova_Window_Test {
protected:
    void Write(const QString& name, const QByteArray& bytes) const
    {
        // Some names lie several folders deep, such as Cars/History/CD456/2024.01, so the parents
        // are made first; mkpath also succeeds when they already exist.
        QDir().mkpath(QFileInfo(Path(name)).path());
        test_support::Write_Bytes(Path(name), bytes);
    }
};

TEST_F(Drova_Start_Up, Removes_What_Killed_Saves_Left_Of_Its_Own_Files_Only)
{
    // The settings' own folder for car files, beside the work folder's "Config".
    Write(QStringLiteral("Drova.ini"), "CFG_File_Path      " + Path(QStringLiteral("Cars")).toUtf8() + " {}\r\n");
    // One of the program's own file names plus a dot and six mixed-case letters, in the folders
    // the start has to search, History included.
    const QStringList stale{QStringLiteral("Drova.ini.AbCdEf"),
                            QStringLiteral("Passwords.txt.ZzYyXx"),
                            QStringLiteral("Config/AB123.cfg.qWeRtY"),
                            QStringLiteral("Cars/CD456.cfg.QwErTy"),
                            QStringLiteral("Cars/History/CD456/2024.01/01_10.00.cfg.rTyUiO")};
    // Near misses: a foreign base name, no suffix at all, or a folder that is neither Config nor
    // the configured one. "backup" has six letters too, but all in lower case.
    const QStringList kept{QStringLiteral("notes.txt.AbCdEf"), QStringLiteral("Drova.ini.backup"),
                           QStringLiteral("Cars/CD456.cfg"), QStringLiteral("Cars/readme.txt.AbCdEf"),
                           QStringLiteral("Other/AB123.cfg.qWeRtY")};
    for (const QString& name : stale + kept)
        Write(name, "half a file");

    Start();
    // Had the setting not been taken, the checks under Cars would prove nothing about the
    // configured folder.
    ASSERT_EQ(QDir::cleanPath(Settings->CFG_File_Path), QDir::cleanPath(Path(QStringLiteral("Cars"))));
    for (const QString& name : stale)
        EXPECT_FALSE(QFileInfo::exists(Path(name))) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFileInfo::exists(Path(name))) << name.toStdString();
}

TEST_F(Drova_Start_Up, Turns_Old_Clear_Passwords_Into_Keys_Before_Any_ECU_Connects)
{
    Write(QStringLiteral("Passwords.txt"), "1234               2011.01.01 10:00:00 {01.01.2011/Petr}\r\n"
                                           "ab12               2011.01.02 10:00:00 {02.01.2011}\r\n");
    TForm_DrovaGAS& w = Start();
    Show(w);
    // The conversion may still be running after the window shows; reading the file sooner could
    // find the old text.
    ASSERT_TRUE(test_support::Wait_Until([] { return !PSW_Remembered_Busy(); }, 60000));
    const QByteArray rewritten = test_support::Read_Bytes(Path(QStringLiteral("Passwords.txt")));
    EXPECT_FALSE(test_support::Holds_Clear_Password(rewritten, QStringLiteral("1234")));
    EXPECT_FALSE(test_support::Holds_Clear_Password(rewritten, QStringLiteral("ab12")));
    EXPECT_TRUE(rewritten.contains(PSW_Salt_Key));
    EXPECT_TRUE(rewritten.contains("{01.01.2011/Petr}"));
    // The clear text is gone, yet the stored key must still recognise the password.
    EXPECT_TRUE(PSW_Store_File::Read(Path(QStringLiteral("Passwords.txt"))).Remembers(QStringLiteral("ab12")));
}

}  // namespace
