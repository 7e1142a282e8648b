// Files copied between machines may arrive as FIFOs, links to devices or files
// far too large: every reader of the work folder must refuse them with a
// message, without hanging, and a save must not replace what it could not read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <array>
#include <functional>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/config_file_store.h"
#include "frame/english_text.h"
#include "frame/key_file.h"
#include "frame/language.h"
#include "platform/regular_file.h"
#include "frame/settings.h"
#include "frame/views/history_window.h"
#include "frame/work_paths.h"
#include "link/temperature_table.h"
#include "support/hang_guard.h"
#include "support/test_files.h"

namespace {

// Each value would trip a reader in its own way: opening a FIFO waits for a writer, /dev/zero
// never reaches an end, and the oversized file is an ordinary one that differs only in its size.
enum class Bad { Fifo, Zero_Link, Too_Large };

// Gives the text for SCOPED_TRACE, so a failure tells which of the combinations it came from.
const char* Bad_Name(Bad bad)
{
    switch (bad) {
    case Bad::Fifo: return "FIFO";
    case Bad::Zero_Link: return "link to /dev/zero";
    case Bad::Too_Large: return "too large";
    }
    return "";
}

// Puts the bad thing at path; a too-large file is `large` (bound + 1 bytes of
// content the reader would otherwise accept).
void Place(Bad bad, const QString& path, const QByteArray& large)
{
    // The ASSERT macros return only from this helper. A caller goes on after a failed placement,
    // though the test is already marked as failed.
    switch (bad) {
    case Bad::Fifo:
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    case Bad::Zero_Link:
        // QFile::link takes the target first and the name of the new link second.
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
        break;
    case Bad::Too_Large:
        test_support::Write_Bytes(path, large);
        break;
    }
}

// Lines that parse, repeated to just over the bound.
QByteArray Padded(const QByteArray& head, const QByteArray& line, qint64 bound)
{
    // Whole lines are added until the size passes the bound, then the end is cut. With an empty
    // head, a 4-byte line and a bound of 10 the size grows 4, 8, 12 and is cut to 11. The last
    // line may therefore be partial, and an empty line would make the loop endless.
    QByteArray bytes = head;
    while (bytes.size() <= bound)
        bytes += line;
    return bytes.left(bound + 1);
}

// One row of the reader table. The lambda hides how each reader reports failure (a bool, an empty
// optional, a fallback text), so the test loop can treat them all alike.
struct Kind {
    const char* name;
    QString file;  // relative to the work folder
    // Exactly one byte over the reader's bound: used whole it must be refused, and without its
    // last byte it is the largest content that must be accepted.
    QByteArray large;
    // Reads the file as the program does; true when its content was taken.
    std::function<bool(const QString& path)> read;
};

// Points the program's global settings and paths at a temporary folder for one test and puts them
// back afterwards. The readers take no folder argument, so they find the test's files only through
// these globals.
class Refused_Files : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkdir("Language"));
        // The old values are taken before anything below changes them, as TearDown has no other
        // source for them.
        saved_settings = Settings;
        // TearDown restores by index, so the order here and there must stay the same.
        saved_paths = {Work_Dir, Language_Dir, Ini_File_Name, Table_File_Name};
        // The global now points into the fixture object, which gtest destroys after the test;
        // TearDown must put the old pointer back before that.
        Settings = &settings;
        Work_Paths_Init(root.path(), root.filePath(QStringLiteral("ZelmarGAS")));
        Table_File_OK = true;
    }
    void TearDown() override
    {
        // The window and the key file go first, while Settings and the paths still belong to this
        // test.
        History_Window_Destroy();
        Key_File_Close();
        Settings = saved_settings;
        Work_Dir = saved_paths[0];
        Language_Dir = saved_paths[1];
        Ini_File_Name = saved_paths[2];
        Table_File_Name = saved_paths[3];
        // Set to a fixed true, not to a saved value, so a refused table in one test does not carry
        // over to the next.
        Table_File_OK = true;
    }

    QTemporaryDir root;
    Settings_Class settings;
    Settings_Class* saved_settings = nullptr;
    // Work_Dir, Language_Dir, Ini_File_Name and Table_File_Name, in that order.
    std::array<QString, 4> saved_paths;
};

// Runs five readers against three bad things, 15 rounds in all. Each round also reads a good file
// of the greatest allowed size, which shows that the refusal came from the bad thing and not from
// a reader that fails on everything.
TEST_F(Refused_Files, EveryReaderRefusesFifosDevicesAndOversizedFiles)
{
    const QByteArray key_line = "Reply_Delay        80 {Reply Delay (ms)}\r\n";
    const Kind kinds[] = {
        {"settings", "ZelmarGAS.ini", Padded({}, key_line, Text_File_Max_Bytes),
         [](const QString&) {
             // The result is kept before Key_File_Close, so each round starts without the key file
             // of the round before.
             const bool loaded = Settings_Load();
             Key_File_Close();
             return loaded;
         }},
        {"car file", "Config/AB123.cfg", Padded({}, key_line, Text_File_Max_Bytes),
         [](const QString& path) {
             const bool loaded = Car_File_Load(path);
             Key_File_Close();
             return loaded;
         }},
        {"language", "Language/Russian.lng", Padded("Russian\r\n", "Label_GEN_PETROL Benzin\r\n", Text_File_Max_Bytes),
         [this](const QString&) {
             // Listed as if it had been a good file when the folder was read.
             settings.Language_Names[1] = QStringLiteral("Russian");
             // Selecting the language is what makes Lang_Text need the file. Afterwards it goes
             // back to English, so the next round selects Russian afresh and the history row
             // compares its message in English.
             settings.Language = QStringLiteral("Russian");
             const QString text = Lang_Text(QStringLiteral("Label_GEN_PETROL"));
             settings.Language = QStringLiteral("English");
             // A refused language file shows as the English text coming back; any other text means
             // that the file's own line was used.
             return text != English_Text(QStringLiteral("Label_GEN_PETROL"));
         }},
        {"temperature table", "ZelmarGAS.dat", QByteArray(Temperature_Table_Max_Bytes + 1, '\x01'),
         [](const QString&) {
             // Set before each read, so the flag left by an earlier refusal cannot decide this
             // round.
             Table_File_OK = true;
             return Temperature_Table_Read().has_value();
         }},
        {"history", "History.ver", Padded({}, QByteArray(1000, 'x') + "\r\n", Text_File_Max_Bytes),
         [](const QString&) {
             Show_History();
             // The window has no return value to test: a refusal is recognised by the error
             // message standing in the memo instead of the file's text.
             return Form_History->Memo_History->toPlainText() != Lang_Text(QStringLiteral("Error_History_File"));
         }},
    };
    // The car file lies in this folder, and neither mkfifo nor a link creates missing parents; the
    // Language folder comes from SetUp.
    ASSERT_TRUE(QDir(root.path()).mkdir("Config"));
    for (const Kind& kind : kinds) {
        for (const Bad bad : {Bad::Fifo, Bad::Zero_Link, Bad::Too_Large}) {
            SCOPED_TRACE(std::string(kind.name) + ", " + Bad_Name(bad));
            const QString path = root.filePath(kind.file);
            // mkfifo and link both fail when the name is already taken, so the path is cleared
            // first.
            QFile::remove(path);
            Place(bad, path, kind.large);
            EXPECT_FALSE(kind.read(path));
            // This removes the link itself, not the device it points at. Were it left out, the
            // write below would meet the FIFO or the device instead of making a new file.
            QFile::remove(path);
            // The same kind of file, a regular one within the bound, is read.
            test_support::Write_Bytes(path, kind.large.left(kind.large.size() - 1));
            EXPECT_TRUE(kind.read(path));
            QFile::remove(path);
        }
    }
}

// Follows one key file through a failed open, a change in memory and a save. The save has to be
// refused because the content on disk was never taken in, and writing the few keys in memory would
// lose it.
TEST_F(Refused_Files, KeyFileLoadSaysWhyAndASaveLeavesTheThingInPlace)
{
    const QString fifo = root.filePath("ZelmarGAS.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = root.filePath("AB123.cfg");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    // A regular file, so its type gives no reason to refuse the save; what counts is that it could
    // not be read.
    const QString large = root.filePath("Big.cfg");
    test_support::Write_Bytes(large, QByteArray(Text_File_Max_Bytes + 1, ' '));

    for (const QString& path : {fifo, zero, large}) {
        SCOPED_TRACE(path.toStdString());
        // Cleared so that the message checked below must come from this open and not from the path
        // before it.
        Key_File_Error.clear();
        EXPECT_FALSE(Key_File_Open(path));
        EXPECT_TRUE(Key_File_Error.contains(path)) << Key_File_Error.toStdString();
        // Gives the save something to write even though the open failed.
        Key_Set("Reply_Delay", "80", "x");
        EXPECT_FALSE(Key_File_Save(path));
        EXPECT_TRUE(Key_File_Error.contains("not overwritten")) << Key_File_Error.toStdString();
        // Ends the state of the failed open, so Key_File_Write has to find out by itself that the
        // file cannot be read.
        Key_File_Close();
        // Key_File_Write opens and saves in one: it must refuse the same way.
        EXPECT_FALSE(Key_File_Write(path, "Reply_Delay", "80", "x"));
    }
    // isFile is false for a FIFO and would become true if a save had put a regular file in its
    // place.
    EXPECT_FALSE(QFileInfo(fifo).isFile());
    EXPECT_TRUE(QFileInfo(zero).isSymLink());
    EXPECT_EQ(QFileInfo(large).size(), Text_File_Max_Bytes + 1);
}

// The bound is inclusive: five bytes pass with a bound of 5 and are refused with 4. A refused file
// is refused whole, not cut to the bound.
TEST(Read_Regular_File, StatusAndBound)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    test_support::Write_Bytes(path, "12345");

    EXPECT_EQ(Read_Regular_File(path, 5).bytes, "12345");
    EXPECT_EQ(Read_Regular_File(path, 4).status, File_Read_Status::Refused);
    // Missing is kept apart from Refused: an absent name and a link to nothing are Missing, while
    // a folder is there but Refused.
    EXPECT_EQ(Read_Regular_File(dir.filePath("none"), 5).status, File_Read_Status::Missing);
    EXPECT_EQ(Read_Regular_File(dir.path(), 5).status, File_Read_Status::Refused);
    ASSERT_TRUE(QFile::link(dir.filePath("none"), dir.filePath("dangling")));
    EXPECT_EQ(Read_Regular_File(dir.filePath("dangling"), 5).status, File_Read_Status::Missing);
    ASSERT_TRUE(QFile::link(path, dir.filePath("link")));
    EXPECT_EQ(Read_Regular_File(dir.filePath("link"), 5).bytes, "12345");

    // For an empty path only the failure is fixed, not which of the statuses it has.
    const File_Read empty = Read_Regular_File(QString(), 5);
    EXPECT_FALSE(empty.Ok());
}

// ---- writing ----

// What a write may find at its path, made in dir; "outside" is a regular file
// elsewhere that a link may point at.
enum class Found { Link_To_File, Dangling_Link, Fifo, Fifo_With_Reader, Device_Link, Folder };

const char* Found_Name(Found found)
{
    switch (found) {
    case Found::Link_To_File: return "link to a regular file elsewhere";
    case Found::Dangling_Link: return "link to nothing";
    case Found::Fifo: return "FIFO";
    case Found::Fifo_With_Reader: return "FIFO with a reader";
    case Found::Device_Link: return "link to /dev/null";
    case Found::Folder: return "folder";
    }
    return "";
}

// Both write tests loop over this list, so a new enumerator is tested only once it is added here
// as well.
constexpr Found All_Found[] = {Found::Link_To_File, Found::Dangling_Link, Found::Fifo,
                               Found::Fifo_With_Reader, Found::Device_Link, Found::Folder};

// Writes happen in dir, while link targets lie in elsewhere. That way whatever extra entry appears
// in dir is something the write left behind, and a write that went through a link shows up in the
// other folder.
class Written_Files : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(elsewhere.isValid());
        outside = elsewhere.filePath(QStringLiteral("bashrc"));
        test_support::Write_Bytes(outside, "export KEEP=1\n");
    }
    void TearDown() override
    {
        // Needed when a test ends early at an ASSERT; the loops otherwise close the reader
        // themselves.
        if (reader >= 0)
            ::close(reader);
    }

    // Puts the thing at path; a FIFO with a reader keeps its reader open.
    void Place(Found found, const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        switch (found) {
        case Found::Link_To_File: ASSERT_TRUE(QFile::link(outside, path)); break;
        // The target is never created, so its appearance would show that a write had followed the
        // link.
        case Found::Dangling_Link: ASSERT_TRUE(QFile::link(elsewhere.filePath("none"), path)); break;
        case Found::Fifo: ASSERT_EQ(::mkfifo(name.constData(), 0600), 0); break;
        case Found::Fifo_With_Reader:
            ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
            // With O_NONBLOCK the open returns at once although there is no writer. Holding this
            // end open matters: a non-blocking open for writing fails on a FIFO without a reader
            // but succeeds on one that has it, so only here must the file's type be what stops the
            // write.
            reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
            ASSERT_GE(reader, 0);
            break;
        case Found::Device_Link: ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path)); break;
        // The subfolder keeps the folder from being empty, so a plain rmdir could not clear it
        // away either.
        case Found::Folder: ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside"))); break;
        }
    }

    // The thing is still there as it was, the outside file unchanged, nothing left beside it.
    void Expect_Untouched(Found found, const QString& path)
    {
        const QFileInfo info(path);
        switch (found) {
        case Found::Link_To_File:
        case Found::Dangling_Link:
        case Found::Device_Link: EXPECT_TRUE(info.isSymLink()); break;
        case Found::Fifo:
        case Found::Fifo_With_Reader: {
            // lstat looks at the entry itself and does not open it, so the check cannot block on
            // the FIFO.
            struct stat st {};
            ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
            EXPECT_TRUE(S_ISFIFO(st.st_mode));
            break;
        }
        case Found::Folder: EXPECT_TRUE(info.isDir()); break;
        }
        EXPECT_EQ(test_support::Read_Bytes(outside), QByteArray("export KEEP=1\n"));
        EXPECT_FALSE(QFileInfo::exists(elsewhere.filePath("none")));
        if (reader >= 0) {
            char byte = 0;
            // On an empty FIFO the non-blocking read gives 0 when there is no writer and -1 when
            // one is open; a result of 1 would mean that a byte had been written.
            EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing went into the FIFO";
        }
        // QDir::System is needed for FIFOs and broken links to be listed at all, and QDir::Hidden
        // for temporaries whose name starts with a dot.
        const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_EQ(left, QStringList{QFileInfo(path).fileName()}) << left.join(QLatin1Char(' ')).toStdString();
    }

    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    QString outside;
    // -1 means that no reader is open. It must be set back after each close, or TearDown would
    // close the same number again.
    int reader = -1;
};

// Tries a save on every kind in All_Found. Links are refused even when they lead to a regular
// file, since a save must neither write through the link nor replace it.
TEST_F(Written_Files, A_Save_Replaces_Only_A_Regular_File_At_Its_Own_Path)
{
    for (const Found found : All_Found) {
        SCOPED_TRACE(Found_Name(found));
        const QString path = dir.filePath(QStringLiteral("AB123.cfg"));
        Place(found, path);
        // Made just before the call that could block: a plain open of a FIFO for writing waits
        // until a reader comes.
        test_support::Hang_Guard guard("Save_Regular_File", {path});
        QString error;
        EXPECT_FALSE(Save_Regular_File(path, "Car_Num            AB123 {}\r\n", &error));
        EXPECT_FALSE(guard.Fired());
        EXPECT_TRUE(error.contains(path) && error.contains(QStringLiteral("only a regular file"))) << error.toStdString();
        // The check on its own must agree with the save, so a caller can ask before it has content
        // to write.
        EXPECT_FALSE(Writable_Regular_Path(path));
        Expect_Untouched(found, path);
        if (reader >= 0)
            ::close(reader), reader = -1;
        // removeRecursively clears the folder case, which QFile::remove cannot delete; the remove
        // after it takes the links and FIFOs.
        QDir(path).removeRecursively();
        QFile::remove(path);
    }
}

// The first save makes the file and the second replaces it. The mode is changed between the two,
// so it survives only if the save carries it over to the new content.
TEST_F(Written_Files, A_Save_Makes_Or_Replaces_A_Regular_File_And_Keeps_Its_Permissions)
{
    const QString path = dir.filePath(QStringLiteral("ZelmarGAS.ini"));
    QString error;
    ASSERT_TRUE(Save_Regular_File(path, "first", &error)) << error.toStdString();
    EXPECT_EQ(test_support::Read_Bytes(path), QByteArray("first"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(Save_Regular_File(path, "second", &error)) << error.toStdString();
    EXPECT_EQ(test_support::Read_Bytes(path), QByteArray("second"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type bits and keeps the permission bits, including set-id and
    // sticky.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ZelmarGAS.ini")});
    // Every temporary a save makes has the form the start-up's sweep knows.
    for (int i = 0; i < 200; ++i) {
        QString name;
        // The name is made and parsed back to the file it belongs to. Many rounds are run because
        // a name that varies from call to call could miss the form only now and then.
        ASSERT_TRUE(Is_Save_Temporary_Name(QFileInfo(Save_Temporary_Name(path)).fileName(), &name));
        EXPECT_EQ(name, QStringLiteral("ZelmarGAS.ini"));
    }
    // A folder that cannot be written: the old file stays, no temporary is left.
    EXPECT_FALSE(Save_Regular_File(dir.filePath(QStringLiteral("none/x.cfg")), "x", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("none/x.cfg"))) << error.toStdString();
}

// Append_Regular_File only opens the file; the caller does the writing. After a refusal the QFile
// must still be closed, so that nothing can be written through it.
TEST_F(Written_Files, An_Append_Writes_Only_A_Regular_File_At_Its_Own_Path_Without_Blocking)
{
    // A reader that comes and goes would end the program with SIGPIPE were the
    // FIFO written; with SIGPIPE at its default the test would die of it.
    std::signal(SIGPIPE, SIG_DFL);
    for (const Found found : All_Found) {
        SCOPED_TRACE(Found_Name(found));
        const QString path = dir.filePath(QStringLiteral("drive.osc"));
        Place(found, path);
        test_support::Hang_Guard guard("Append_Regular_File", {path});
        QFile file;
        QString error;
        EXPECT_FALSE(Append_Regular_File(path, file, &error));
        EXPECT_FALSE(guard.Fired());
        EXPECT_FALSE(file.isOpen());
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        Expect_Untouched(found, path);
        if (reader >= 0)
            ::close(reader), reader = -1;
        QDir(path).removeRecursively();
        QFile::remove(path);
    }
    const QString path = dir.filePath(QStringLiteral("drive.osc"));
    // The first round creates the file and the second adds to it, giving "ab" and then "abcd".
    // Each QFile is closed at the end of its round, which brings its bytes to disk before the next
    // open.
    for (const char* part : {"ab", "cd"}) {
        QFile file;
        QString error;
        ASSERT_TRUE(Append_Regular_File(path, file, &error)) << error.toStdString();
        EXPECT_EQ(file.write(part), 2);
    }
    EXPECT_EQ(test_support::Read_Bytes(path), QByteArray("abcd"));
}

// Reading is less strict than saving: a link is followed, and what counts is the type and size of
// the thing at its end.
TEST_F(Written_Files, Open_For_Reading_Follows_Links_To_Regular_Files_Only)
{
    const QString fifo = dir.filePath(QStringLiteral("fifo.osc"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("zero.osc"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString link = dir.filePath(QStringLiteral("link.osc"));
    ASSERT_TRUE(QFile::link(outside, link));
    test_support::Hang_Guard guard("Open_Regular_File", {fifo});
    QFile file;
    EXPECT_EQ(Open_Regular_File(fifo, 100, file).status, File_Read_Status::Refused);
    EXPECT_EQ(Open_Regular_File(zero, 100, file).status, File_Read_Status::Refused);
    // The file holds 14 bytes, well above the bound of 5 given here.
    EXPECT_EQ(Open_Regular_File(outside, 5, file).status, File_Read_Status::Refused) << "larger than the bound";
    EXPECT_FALSE(file.isOpen());
    ASSERT_TRUE(Open_Regular_File(link, 100, file).Ok());
    EXPECT_EQ(file.readAll(), QByteArray("export KEEP=1\n"));
    EXPECT_FALSE(guard.Fired());
}

TEST(Save_Temporaries, Only_Stale_Ones_Of_Our_Own_Naming_Go)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Our temporaries, and those Qt's saves left (QSaveFile's "<name>.XXXXXX").
    const QStringList ours{QStringLiteral("AB123.cfg.XaBcDe"), QStringLiteral("ab123.CFG.zZyYxX"),
                           QStringLiteral("AB123.cfg.fmzQTj")};
    // A user's copies and other files: never taken for a temporary.
    const QStringList others{QStringLiteral("AB123.cfg"),        QStringLiteral("notes.txt.AbCdEf"),
                             QStringLiteral("AB123.cfg.backup"), QStringLiteral("AB123.cfg.Backup"),
                             QStringLiteral("AB123.cfg.BACKUP"), QStringLiteral("AB123.cfg.old123"),
                             QStringLiteral("AB123.cfg.tmp"),    QStringLiteral("AB123.cfg.AbCdEfG"),
                             QStringLiteral("AB123.cfg.Ab-dEf")};
    // The refused names each differ from a temporary in one point: notes.txt.AbCdEf has the right
    // ending but the filter rejects notes.txt, while others have an ending of the wrong length, a
    // digit or a dash. Six letters alone are not enough either, as backup, Backup and BACKUP must
    // stay.
    for (const QString& name : ours + others)
        test_support::Write_Bytes(dir.filePath(name), "x");
    // A link of our naming is removed by nobody: it may point anywhere.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("AB123.cfg")), dir.filePath(QStringLiteral("CD.cfg.AbCdEf"))));
    // A save still running in another instance holds the lock on its temporary.
    const QString running = dir.filePath(QStringLiteral("EF.cfg.RuNnIn"));
    test_support::Write_Bytes(running, "half");
    const int held = ::open(QFile::encodeName(running).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    // A flock belongs to the open file description, so an open made by the sweep meets this lock
    // even though both are in one process.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    const auto cfg = [](const QString& name) { return name.endsWith(QLatin1String(".cfg"), Qt::CaseInsensitive); };
    // Three is the size of ours; neither the link nor the locked temporary is counted. Closing the
    // descriptor afterwards releases the lock, which lets the second sweep take that one file.
    EXPECT_EQ(Remove_Stale_Temporaries(dir.path(), cfg), 3);
    ::close(held);
    for (const QString& name : ours)
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();
    for (const QString& name : others)
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("CD.cfg.AbCdEf"))).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(running));
    // Once its save has ended, it is stale too.
    EXPECT_EQ(Remove_Stale_Temporaries(dir.path(), cfg), 1);
}

}  // namespace
