/*
 * Checks how a car file is copied into dated History folders, how a path inside such a folder
 * leads back to its car file, and how a journal undoes a run of file writes. The Car_Files_Test
 * cases share Settings, Configuration, CFG_Load_Path, the clock in now and the texts in messages.
 * Split_History_Path sets the load path and the current file name before Configuration_Load_File
 * reads. The journal cases write through Opening_Write, and Car_File_Journal_Begin has to come
 * first for Undo to have anything to put back.
 */
#include "car_files_fixture.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "config/car_file_journal.h"
#include "config/history_copies.h"
#include "platform/regular_file.h"
#include "support/hang_guard.h"
#include "support/test_files.h"

namespace {

using test_support::Read_Bytes;
using test_support::Write_Bytes;

// The minute is cut, not rounded: 09:03:59 gives 01_09.03. Month, day, hour and minute are padded
// to two digits, and a slash at the end of the folder must not be doubled in the path.
TEST(History_Copy_Path, NamesCarMonthDayAndTime)
{
    const struct {
        const char* folder;
        const char* file;
        QDateTime when;
        const char* path;
    } cases[] = {
        {"Config", "X1.cfg", QDateTime(QDate(2011, 1, 1), QTime(9, 3, 59)), "Config/History/X1/2011.01/01_09.03.cfg"},
        {"/w/Config/", "AB123.cfg", QDateTime(QDate(2011, 3, 7), QTime(14, 5)), "/w/Config/History/AB123/2011.03/07_14.05.cfg"},
        {"C", "Temp.cfg", QDateTime(QDate(2010, 12, 31), QTime(23, 59)), "C/History/Temp/2010.12/31_23.59.cfg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(History_Copy_Path(QString::fromLatin1(c.folder), QString::fromLatin1(c.file), c.when),
                  QString::fromLatin1(c.path));
}

// The clock stands at 09:03 on 2011-01-01 throughout, so both backups resolve to the same name and
// the second must replace the first.
TEST_F(Car_Files_Test, BackupMakesTheFoldersAndReplacesACopyOfTheSameMinute)
{
    Write_Bytes(Cfg_Path(QStringLiteral("X1.cfg")), "first\r\n");
    QString error;
    ASSERT_TRUE(Backup_Config_To_History(cfg, QStringLiteral("X1.cfg"), &error)) << error.toStdString();
    const QString copy = Cfg_Path(QStringLiteral("History/X1/2011.01/01_09.03.cfg"));
    EXPECT_EQ(Read_Bytes(copy), QByteArray("first\r\n"));
    Write_Bytes(Cfg_Path(QStringLiteral("X1.cfg")), "second\r\n");
    ASSERT_TRUE(Backup_Config_To_History(cfg, QStringLiteral("X1.cfg")));
    EXPECT_EQ(Read_Bytes(copy), QByteArray("second\r\n"));

    EXPECT_FALSE(Backup_Config_To_History(cfg, QStringLiteral("GONE.cfg"), &error));
    EXPECT_FALSE(error.isEmpty());
    // A name with a parent step fails, and no History folder may appear in work because of it.
    EXPECT_FALSE(Backup_Config_To_History(cfg, QStringLiteral("../X1.cfg"), &error));
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("History")));
}

// Each of the three sources would defeat a plain read in its own way: opening a FIFO without a
// writer blocks, /dev/zero never reaches its end, and the last file is over the size limit.
TEST_F(Car_Files_Test, TheCopyReadsOnlyARegularCarFileWithoutBlockingOrEndlessReading)
{
    const QString fifo = Cfg_Path(QStringLiteral("X1.cfg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = Cfg_Path(QStringLiteral("X2.cfg"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString large = Cfg_Path(QStringLiteral("X3.cfg"));
    // One byte over the limit is the smallest size that must be refused.
    Write_Bytes(large, QByteArray(Text_File_Max_Bytes + 1, ' '));
    for (const QString& path : {fifo, zero, large}) {
        SCOPED_TRACE(path.toStdString());
        test_support::Hang_Guard guard("the history copy's read", {fifo});
        QString error;
        EXPECT_FALSE(Backup_Config_To_History(cfg, QFileInfo(path).fileName(), &error));
        EXPECT_FALSE(guard.Fired());
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
    }
    // QDir::System makes the iterator list FIFOs and other special files too; without it a copy
    // that is not a regular file would go unnoticed.
    QDirIterator copies(Cfg_Path(QStringLiteral("History")), QDir::Files | QDir::System, QDirIterator::Subdirectories);
    // The message is evaluated only when the check fails, so next() runs only if there is an entry
    // to name.
    EXPECT_FALSE(copies.hasNext()) << copies.next().toStdString();
}

TEST_F(Car_Files_Test, ASaveNeverWritesThroughALinkWhereItsHistoryCopyGoes)
{
    // A link where this minute's copy of X1 goes, to a file of the user's.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString outside = home.filePath(QStringLiteral(".bashrc"));
    Write_Bytes(outside, "alias ll='ls -l'\n");
    const QString copy = Cfg_Path(QStringLiteral("History/X1/2011.01/01_09.03.cfg"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).path()));
    // The link has the exact name that a save at 09:03 gives its copy, so the save is bound to
    // meet it.
    ASSERT_TRUE(QFile::link(outside, copy));

    Settings->CFG_File_Name = QStringLiteral("X1.cfg");
    // A history copy that cannot be made does not fail the save; it shows up only as the one
    // message checked below.
    EXPECT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved) << "the car file itself is saved";
    EXPECT_FALSE(Read_Bytes(Cfg_Path(QStringLiteral("X1.cfg"))).isEmpty());
    EXPECT_EQ(Read_Bytes(outside), QByteArray("alias ll='ls -l'\n"));
    EXPECT_TRUE(QFileInfo(copy).isSymLink());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(copy)) << messages[0].toStdString();
}

// A folder counts as history only when it ends in History, a car name and a yyyy.mm month, spelled
// exactly so. Then the car file's name comes from the car folder, not from the chosen file:
// 01_09.03.cfg under History/X1/2011.01 gives X1.cfg in the folder above History. Any other shape
// in the table, such as 2011.1 or a further subfolder, is taken as an ordinary folder and still
// succeeds.
TEST_F(Car_Files_Test, OnlyARealHistoryFolderMapsBackToTheCarFile)
{
    const QString w = QStringLiteral("/w");
    const struct {
        const char* folder;
        const char* file;
        const char* cfg_path;
        const char* cfg_name;
    } cases[] = {
        {"/w/Config/History/X1/2011.01", "01_09.03.cfg", "/w/Config", "X1.cfg"},
        {"/w/Config/History/X1/2011.01/", "01_09.03.cfg", "/w/Config", "X1.cfg"},
        {"/w/Config", "X1.cfg", "/w/Config", "X1.cfg"},
        {"/w/HistoryOld/X1/2011.01", "01_09.03.cfg", "/w/HistoryOld/X1/2011.01", "01_09.03.cfg"},
        {"/w/Config/History/X1", "01_09.03.cfg", "/w/Config/History/X1", "01_09.03.cfg"},
        {"/w/Config/History/X1/2011.1", "a.cfg", "/w/Config/History/X1/2011.1", "a.cfg"},
        {"/w/Config/History/X1/2011.01/more", "a.cfg", "/w/Config/History/X1/2011.01/more", "a.cfg"},
        {"/w/Config/history/X1/2011.01", "a.cfg", "/w/Config/history/X1/2011.01", "a.cfg"},
    };
    for (const auto& c : cases) {
        const QString folder = QString::fromLatin1(c.folder);
        ASSERT_TRUE(Split_History_Path(folder, QString::fromLatin1(c.file))) << c.folder;
        EXPECT_EQ(Settings->CFG_File_Path, QString::fromLatin1(c.cfg_path)) << c.folder;
        EXPECT_EQ(Settings->CFG_File_Name, QString::fromLatin1(c.cfg_name)) << c.folder;
        // The chosen file itself is what the next load reads.
        EXPECT_EQ(CFG_Load_Path, Join_Path(folder, QString::fromLatin1(c.file))) << c.folder;
    }
    EXPECT_TRUE(messages.isEmpty());

    // A whole path splits the same way.
    ASSERT_TRUE(Split_History_Path(w + QStringLiteral("/Config/History/X1/2011.01/01_09.03.cfg")));
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("X1.cfg"));

    // A refused name changes nothing.
    for (const char* bad : {"../x.cfg", "CON.cfg", ""}) {
        messages.clear();
        // The folder differs from the current one, so a path that still reads /w/Config shows that
        // the name is checked before either setting is stored.
        EXPECT_FALSE(Split_History_Path(QStringLiteral("/w/Other"), QString::fromLatin1(bad))) << bad;
        EXPECT_EQ(messages.size(), 1) << bad;
        EXPECT_EQ(Settings->CFG_File_Path, w + QStringLiteral("/Config")) << bad;
        EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("X1.cfg")) << bad;
    }
}

TEST_F(Car_Files_Test, ADatedCopyLoadsWhileTheCarFileStaysCurrent)
{
    Defaults();
    Configuration.PG_Temper = 33;
    Settings->CFG_File_Name = QStringLiteral("X1.cfg");
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    Configuration.PG_Temper = 44;
    // Two minutes on, the second save's copy becomes 01_09.05. Within the same minute it would
    // overwrite the copy that holds 33.
    now = now.addSecs(120);
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);

    ASSERT_TRUE(Split_History_Path(Cfg_Path(QStringLiteral("History/X1/2011.01")), QStringLiteral("01_09.03.cfg")));
    ASSERT_TRUE(Configuration_Load_File());
    // X1.cfg itself holds 44 by now, so 33 can only have come from the dated copy.
    EXPECT_EQ(Configuration.PG_Temper, 33);
    EXPECT_EQ(Settings->CFG_File_Path, cfg);
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("X1.cfg"));
}

// The journal of the car-file saves of one opening of the new-car wizard (its
// Cancel): what it puts back, what it removes and what it leaves to another writer.
// A write of the opening, as the savers make it: noted before, then written, then noted again.
void Opening_Write(const QString& path, const QByteArray& bytes)
{
    // This has to precede mkpath: once the folder exists, the journal could not tell that the
    // opening made it, and Undo removes only such folders.
    Car_File_Journal_Before_Folder(QFileInfo(path).absolutePath());
    QDir().mkpath(QFileInfo(path).absolutePath());
    Car_File_Journal_Before_Write(path);
    Write_Bytes(path, bytes);
    // Noting the bytes after the write lets Undo recognise a file that someone else has changed
    // since.
    Car_File_Journal_Written(path);
}

TEST(Car_File_Journal, Undo_Puts_Back_Each_File_As_The_Opening_Found_It)
{
    QTemporaryDir dir;
    const QString old_file = dir.filePath(QStringLiteral("Config/OLD.cfg"));
    const QString new_file = dir.filePath(QStringLiteral("Config/NEW.cfg"));
    const QString copy = dir.filePath(QStringLiteral("Config/History/NEW/2024.05/01_10.00.cfg"));
    const QString other = dir.filePath(QStringLiteral("Config/OTHER.cfg"));
    const QString elsewhere = dir.filePath(QStringLiteral("Config/History/KEEP/x.cfg"));
    // Config and the two files in it exist before the journal begins, so they count as found, not
    // as made by the opening.
    QDir().mkpath(dir.filePath(QStringLiteral("Config")));
    Write_Bytes(old_file, "a 1\n");
    Write_Bytes(other, "o 1\n");
    Car_File_Journal_Begin();
    Opening_Write(old_file, "a 2\r\n");
    Opening_Write(old_file, "a 3\r\n");  // twice: the first state counts
    Opening_Write(new_file, "n 1\r\n");
    Opening_Write(copy, "n 1\r\n");
    Opening_Write(other, "o 2\r\n");
    // This write bypasses the journal, whose last note for the file is "o 2". The contents no
    // longer match, so Undo leaves the file alone and lists it in Kept.
    Write_Bytes(other, "o 3 by someone else\r\n");
    // Something outside the wizard puts a file into a folder the opening made.
    Opening_Write(dir.filePath(QStringLiteral("Config/History/KEEP/y.cfg")), "y\r\n");
    Write_Bytes(elsewhere, "kept\r\n");

    const Car_File_Undo undone = Car_File_Journal_Undo();
    EXPECT_FALSE(Car_File_Journal_Open());
    EXPECT_EQ(Read_Bytes(old_file), QByteArray("a 1\n"));
    EXPECT_FALSE(QFileInfo::exists(new_file));
    // The whole branch goes, month folder included, because the opening made it and nothing is
    // left in it.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Config/History/NEW"))));
    EXPECT_EQ(Read_Bytes(other), QByteArray("o 3 by someone else\r\n"));
    EXPECT_EQ(undone.Kept, QStringList{QFileInfo(other).absoluteFilePath()});
    // Undo must not delete a folder that still has a foreign file in it, so x.cfg keeps KEEP and
    // its parent History in place although the opening made both.
    EXPECT_EQ(Read_Bytes(elsewhere), QByteArray("kept\r\n"));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("Config/History"))).isDir());
    EXPECT_TRUE(undone.Failed.isEmpty());
}

TEST(Car_File_Journal, Without_An_Open_Journal_Nothing_Is_Noted_Or_Undone)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("A.cfg"));
    // Savers call the journal whether or not one is open, so the notes must do nothing here while
    // the write goes through.
    Opening_Write(file, "a\r\n");
    Car_File_Journal_Begin();
    // End drops the notes and keeps the files as written, so the Undo below finds nothing to
    // restore or remove.
    Car_File_Journal_End();
    Opening_Write(file, "b\r\n");
    const Car_File_Undo undone = Car_File_Journal_Undo();
    EXPECT_EQ(Read_Bytes(file), QByteArray("b\r\n"));
    EXPECT_TRUE(undone.Removed.isEmpty() && undone.Restored.isEmpty());
}

}  // namespace
