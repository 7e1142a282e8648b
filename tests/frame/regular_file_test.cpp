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

#include <sys/stat.h>

#include "config/config_file_store.h"
#include "frame/english_text.h"
#include "frame/key_file.h"
#include "frame/language.h"
#include "frame/regular_file.h"
#include "frame/settings.h"
#include "frame/views/history_window.h"
#include "frame/work_paths.h"
#include "link/temperature_table.h"
#include "support/test_files.h"

namespace {

enum class Bad { Fifo, Zero_Link, Too_Large };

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
    switch (bad) {
    case Bad::Fifo:
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    case Bad::Zero_Link:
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
    QByteArray bytes = head;
    while (bytes.size() <= bound)
        bytes += line;
    return bytes.left(bound + 1);
}

struct Kind {
    const char* name;
    QString file;  // relative to the work folder
    QByteArray large;
    // Reads the file as the program does; true when its content was taken.
    std::function<bool(const QString& path)> read;
};

class Refused_Files : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkdir("Language"));
        saved_settings = Settings;
        saved_paths = {Work_Dir, Language_Dir, Ini_File_Name, Table_File_Name};
        Settings = &settings;
        Work_Paths_Init(root.path(), root.filePath(QStringLiteral("ZelmarGAS")));
        Table_File_OK = true;
    }
    void TearDown() override
    {
        History_Window_Destroy();
        Key_File_Close();
        Settings = saved_settings;
        Work_Dir = saved_paths[0];
        Language_Dir = saved_paths[1];
        Ini_File_Name = saved_paths[2];
        Table_File_Name = saved_paths[3];
        Table_File_OK = true;
    }

    QTemporaryDir root;
    Settings_Class settings;
    Settings_Class* saved_settings = nullptr;
    std::array<QString, 4> saved_paths;
};

TEST_F(Refused_Files, EveryReaderRefusesFifosDevicesAndOversizedFiles)
{
    const QByteArray key_line = "Reply_Delay        80 {Reply Delay (ms)}\r\n";
    const Kind kinds[] = {
        {"settings", "ZelmarGAS.ini", Padded({}, key_line, Text_File_Max_Bytes),
         [](const QString&) {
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
             settings.Language = QStringLiteral("Russian");
             const QString text = Lang_Text(QStringLiteral("Label_GEN_PETROL"));
             settings.Language = QStringLiteral("English");
             return text != English_Text(QStringLiteral("Label_GEN_PETROL"));
         }},
        {"temperature table", "ZelmarGAS.dat", QByteArray(Temperature_Table_Max_Bytes + 1, '\x01'),
         [](const QString&) {
             Table_File_OK = true;
             return Temperature_Table_Read().has_value();
         }},
        {"history", "History.ver", Padded({}, QByteArray(1000, 'x') + "\r\n", Text_File_Max_Bytes),
         [](const QString&) {
             Show_History();
             return Form_History->Memo_History->toPlainText() != Lang_Text(QStringLiteral("Error_History_File"));
         }},
    };
    ASSERT_TRUE(QDir(root.path()).mkdir("Config"));
    for (const Kind& kind : kinds) {
        for (const Bad bad : {Bad::Fifo, Bad::Zero_Link, Bad::Too_Large}) {
            SCOPED_TRACE(std::string(kind.name) + ", " + Bad_Name(bad));
            const QString path = root.filePath(kind.file);
            QFile::remove(path);
            Place(bad, path, kind.large);
            EXPECT_FALSE(kind.read(path));
            QFile::remove(path);
            // The same kind of file, a regular one within the bound, is read.
            test_support::Write_Bytes(path, kind.large.left(kind.large.size() - 1));
            EXPECT_TRUE(kind.read(path));
            QFile::remove(path);
        }
    }
}

TEST_F(Refused_Files, KeyFileLoadSaysWhyAndASaveLeavesTheThingInPlace)
{
    const QString fifo = root.filePath("ZelmarGAS.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = root.filePath("AB123.cfg");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString large = root.filePath("Big.cfg");
    test_support::Write_Bytes(large, QByteArray(Text_File_Max_Bytes + 1, ' '));

    for (const QString& path : {fifo, zero, large}) {
        SCOPED_TRACE(path.toStdString());
        Key_File_Error.clear();
        EXPECT_FALSE(Key_File_Open(path));
        EXPECT_TRUE(Key_File_Error.contains(path)) << Key_File_Error.toStdString();
        Key_Set("Reply_Delay", "80", "x");
        EXPECT_FALSE(Key_File_Save(path));
        EXPECT_TRUE(Key_File_Error.contains("not overwritten")) << Key_File_Error.toStdString();
        Key_File_Close();
        // Key_File_Write opens and saves in one: it must refuse the same way.
        EXPECT_FALSE(Key_File_Write(path, "Reply_Delay", "80", "x"));
    }
    EXPECT_FALSE(QFileInfo(fifo).isFile());
    EXPECT_TRUE(QFileInfo(zero).isSymLink());
    EXPECT_EQ(QFileInfo(large).size(), Text_File_Max_Bytes + 1);
}

TEST(Read_Regular_File, StatusAndBound)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    test_support::Write_Bytes(path, "12345");

    EXPECT_EQ(Read_Regular_File(path, 5).bytes, "12345");
    EXPECT_EQ(Read_Regular_File(path, 4).status, File_Read_Status::Refused);
    EXPECT_EQ(Read_Regular_File(dir.filePath("none"), 5).status, File_Read_Status::Missing);
    EXPECT_EQ(Read_Regular_File(dir.path(), 5).status, File_Read_Status::Refused);
    ASSERT_TRUE(QFile::link(dir.filePath("none"), dir.filePath("dangling")));
    EXPECT_EQ(Read_Regular_File(dir.filePath("dangling"), 5).status, File_Read_Status::Missing);
    ASSERT_TRUE(QFile::link(path, dir.filePath("link")));
    EXPECT_EQ(Read_Regular_File(dir.filePath("link"), 5).bytes, "12345");

    const File_Read empty = Read_Regular_File(QString(), 5);
    EXPECT_FALSE(empty.Ok());
}

}  // namespace
