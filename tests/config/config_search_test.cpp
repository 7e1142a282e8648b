#include "car_files_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <sys/stat.h>

#include "config/car_file_index.h"
#include "config/car_name.h"
#include "config/config_file_keys.h"
#include "config/config_search.h"
#include "frame/language.h"
#include "frame/view_steps.h"
#include "platform/regular_file.h"
#include "support/qt_wait.h"
#include "support/test_files.h"
#include "support/test_hosts.h"

namespace {

using test_support::Write_Bytes;

class Car_Search_Test : public Car_Files_Test {
protected:
    void SetUp() override
    {
        Car_Files_Test::SetUp();
        Write_Bytes(Cfg_Path(QStringLiteral("AB123.cfg")), "Car_Model          Opel {Car model}\r\n");
        Write_Bytes(Cfg_Path(QStringLiteral("B2.cfg")), "User_Name          abba {Owner name}\r\n");
        Write_Bytes(Cfg_Path(QStringLiteral("C3.cfg")), "Car_Jet            2,0 {Car jet}\r\n");
        Write_Bytes(Cfg_Path(QStringLiteral("D4.cfg")),
                    "Car_Model          ABC {Car model}\r\nUser_Address       Abbey Road {Owner address}\r\n");
        Write_Bytes(Cfg_Path(QStringLiteral("E5.txt")), "Car_Model          ABBA {Car model}\r\n");
        Car_File_Set_View(&view);
        Configuration_Set_View(&page);
    }
    void TearDown() override
    {
        Find_Search_Rec = {};
        Find_Found = false;
        Car_Files_Test::TearDown();
    }

    Recording_Car_View view;
    test_support::Recording_Configuration_View page;
};

TEST_F(Car_Search_Test, AgainWrapsRoundTheMatchingFiles)
{
    const struct {
        const char* text;
        QStringList found;  // the first search, then each "Again"
    } cases[] = {
        {"ab", {"AB123.cfg", "B2.cfg", "D4.cfg", "AB123.cfg"}},  // a number begins with it too
        {"ABBEY", {"D4.cfg", "D4.cfg"}},
        {"AB123", {"AB123.cfg", "AB123.cfg"}},  // the whole number
        {"ab1", {"AB123.cfg", "AB123.cfg"}},    // the start of a number, in any letter case
        {"2,", {"C3.cfg", "C3.cfg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        view.find_text = QString::fromLatin1(c.text);
        Find_First_Car_File();
        QStringList found{Settings->CFG_File_Name};
        for (int i = 1; i < c.found.size(); ++i) {
            Find_Next_Car_File();
            found << Settings->CFG_File_Name;
        }
        EXPECT_EQ(found, c.found);
        EXPECT_TRUE(Find_Found);
    }
}

TEST_F(Car_Search_Test, AMatchReadsItsCarDataAndHighlightsTheMatchingLabels)
{
    view.find_text = QStringLiteral("ab");
    Configuration.Car_Comments = QStringLiteral("stale");
    Find_First_Car_File();
    // The number begins with the text: its label is the hit.
    ASSERT_EQ(Settings->CFG_File_Name, QStringLiteral("AB123.cfg"));
    EXPECT_EQ(Configuration.Car_Model, QStringLiteral("Opel"));
    EXPECT_EQ(view.label_colours.value(QStringLiteral("Label_Car_Num")), QColor(0, 0, 255));
    EXPECT_EQ(view.label_colours.value(QStringLiteral("Label_Car_Model")), QColor(0, 0, 0));

    Find_Next_Car_File();
    ASSERT_EQ(Settings->CFG_File_Name, QStringLiteral("B2.cfg"));
    EXPECT_EQ(Configuration.User_Name, QStringLiteral("abba"));
    EXPECT_EQ(Configuration.Car_Comments, QString());
    EXPECT_EQ(page.Car_Data_Shows, 2);
    EXPECT_EQ(view.label_colours.value(QStringLiteral("Label_User_Name")), QColor(0, 0, 255));
    EXPECT_EQ(view.label_colours.value(QStringLiteral("Label_Car_Model")), QColor(0, 0, 0));
    EXPECT_EQ(view.label_colours.value(QStringLiteral("Label_Car_Num")), QColor(255, 0, 0));

    Find_Next_Car_File();
    ASSERT_EQ(Settings->CFG_File_Name, QStringLiteral("D4.cfg"));
    EXPECT_EQ(view.label_colours.value(QStringLiteral("Label_Car_Model")), QColor(0, 0, 255));
    EXPECT_EQ(view.label_colours.value(QStringLiteral("Label_User_Address")), QColor(0, 0, 255));
    EXPECT_EQ(view.label_colours.value(QStringLiteral("Label_User_Name")), QColor(0, 0, 0));

    view.find_text = QStringLiteral("AB123");
    Find_First_Car_File();
    EXPECT_EQ(view.label_colours.value(QStringLiteral("Label_Car_Num")), QColor(0, 0, 255));
}

TEST_F(Car_Search_Test, NoMatchClearsTheCarAndTheFile)
{
    Settings->CFG_File_Name = QStringLiteral("B2.cfg");
    Configuration.Car_Model = QStringLiteral("stale");
    for (const char* text : {"zz", "ab1234"}) {  // a text longer than the number is no start of it
        view.label_colours.clear();
        view.find_text = QString::fromLatin1(text);
        Find_First_Car_File();
        EXPECT_EQ(Settings->CFG_File_Name, QString()) << text;
        EXPECT_EQ(Configuration.Car_Model, QString()) << text;
        EXPECT_FALSE(Find_Found) << text;
        // Said beside the number, and no label looks like a hit or a fault.
        EXPECT_TRUE(view.state_visible) << text;
        EXPECT_EQ(view.state_text, Lang_Text(QStringLiteral("Find_Not_Found")) + QLatin1Char(' ') + text);
        EXPECT_EQ(view.state_colour, QColor(255, 0, 0));
        EXPECT_EQ(view.label_colours.value(QStringLiteral("Label_Car_Num")), QColor(0, 0, 0)) << text;
        EXPECT_EQ(view.label_colours.value(QStringLiteral("Label_Car_Model")), QColor(0, 0, 0)) << text;
    }
    EXPECT_EQ(page.Car_Data_Shows, 2);
    // An empty folder finds nothing either.
    Settings->CFG_File_Path = work + QStringLiteral("Empty");
    view.find_text = QStringLiteral("ab");
    Find_First_Car_File();
    EXPECT_FALSE(Find_Found);
}

// Car files as an editor may leave them: a tab after a key, a key twice, a
// CR inside a value, UTF-16. The load, the clients database's index, the
// search and the search's fixed-width reader take the same value from each,
// the first line of a key that is there twice.
TEST_F(Car_Search_Test, Every_Reader_Takes_The_Same_Value_From_A_File_An_Editor_Left)
{
    QByteArray utf16;
    for (const char c : QByteArray("Car_Model          Volga {}\r\n"))
        utf16.append(c).append('\0');
    const struct {
        const char* name;
        QByteArray bytes;
        QString model;
    } cases[] = {
        {"T1.cfg", "Car_Model\tNiva {}\r\nUser_Name\t\tIvan {}\r\n", QStringLiteral("Niva")},
        {"T2.cfg", "Car_Model          Lada {}\r\nCar_Model          Zaz {}\r\n", QStringLiteral("Lada")},
        {"T3.cfg", "\xFF\xFE" + utf16, QStringLiteral("Volga")},
        {"T4.cfg", "Car_Model          Gaz\r66 {}\r\nUser_Name          Olga {}\r\n", QStringLiteral("Gaz\r66")},
    };
    for (const auto& c : cases)
        Write_Bytes(Cfg_Path(QString::fromLatin1(c.name)), c.bytes);
    const auto* files = Car_Files_Indexed(cfg, QStringLiteral("probe"), {});
    ASSERT_NE(files, nullptr);
    const int model_field = Car_Index_Field(QStringLiteral("Car_Model"));
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Car_Data_Load_File(name));
        EXPECT_EQ(Configuration.Car_Model, c.model);

        const Car_File_Entry* entry = Car_File_Indexed(name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Values[std::size_t(model_field)], c.model);

        ASSERT_TRUE(Key_File_Load_Fixed(Cfg_Path(name), 3));
        ASSERT_TRUE(Key_Find(QStringLiteral("Car_Model")));
        EXPECT_EQ(Key_Value, c.model.left(3));
        Key_File_Close();

        view.find_text = c.model;
        Find_First_Car_File();
        EXPECT_EQ(Settings->CFG_File_Name, name);
    }
    // What the second line of a key says is found by none.
    view.find_text = QStringLiteral("Zaz");
    Find_First_Car_File();
    EXPECT_FALSE(Find_Found);
}

TEST_F(Car_Search_Test, CarNameFromTheECUSelectsItsFile)
{
    const struct {
        QByteArray answer;
        const char* car_num;
        const char* file;
        const char* model;
    } cases[] = {
        {QByteArray("\x35,AB123\xFF\xFF\xFFs", 11), "AB123", "AB123.cfg", "Opel"},
        {QByteArray("\x35,NEW9\x00\x00\x00\x00s", 11), "NEW9", "NEW9.cfg", ""},
        {QByteArray("\x35,\x00" "B123\xFF\xFF\xFFs", 11), "", "", "stale"},
    };
    for (const auto& c : cases) {
        Configuration.Car_Model = QStringLiteral("stale");
        Settings->CFG_File_Name = QStringLiteral("before.cfg");
        Take_Car_Name(c.answer);
        EXPECT_EQ(Configuration.Car_Num, QString::fromLatin1(c.car_num)) << c.car_num;
        EXPECT_EQ(Settings->CFG_File_Name, QString::fromLatin1(c.file)) << c.car_num;
        EXPECT_EQ(Configuration.Car_Model, QString::fromLatin1(c.model)) << c.car_num;
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Car_Search_Test, CarEditsAndFieldsGoByTheirNames)
{
    EXPECT_FALSE(Car_Edit_Focused());
    view.focused = QStringLiteral("Memo_Car_Comments");
    EXPECT_TRUE(Car_Edit_Focused());
    view.focused = QStringLiteral("Edit_CFG_PG_Temper");
    EXPECT_FALSE(Car_Edit_Focused());

    Enable_Car_Fields(false);
    EXPECT_EQ(view.enabled.size(), 17);
    EXPECT_FALSE(view.enabled.value(QStringLiteral("Label_Date_Save_set"), true));
    EXPECT_FALSE(view.enabled.contains(QStringLiteral("Edit_Car_Num")));
}

// ---- the search through the car-file index ----

// A folder as workshops have them: names in both cases, names no car number
// can have, links, things that are no file, and car files in both code pages.
class Car_Search_Index_Test : public Car_Search_Test {
protected:
    void SetUp() override
    {
        Car_Search_Test::SetUp();
        const auto file = [this](const char* name, const QByteArray& bytes) {
            Write_Bytes(Cfg_Path(QString::fromUtf8(name)), bytes);
        };
        file("ab123.CFG", "User_Name          Abel {Owner name}\r\n");  // AB123.cfg's twin in other letters
        file("CON.cfg", "Car_Model          Abarth {Car model}\r\n");    // a device name: never a car file
        file("with blank.cfg", "Car_Model          Golf {Abc}\r\nUser_Name          Ann\r\nUser_Name          Bob\r\n");
        file("lower.cfg", "user_phone         0123 {Owner telephone}\r\ncar_comments       Abbey {}\r\n");
        file("\xD0\x9A\xD0\xB8\xD1\x80.cfg", "Car_Model          \xCB\xE0\xE4\xE0 {}\r\n");  // Cyrillic name, 1251 value
        file("utf8.cfg", "\xEF\xBB\xBFUser_Address       \xD0\x9B\xD1\x83\xD0\xB3 stra\xC3\x9F""e {}\r\n");
        file("empty.cfg", "");
        file("big.cfg", QByteArray(int(Text_File_Max_Bytes) + 1, 'a'));
        ASSERT_TRUE(QDir().mkpath(Cfg_Path(QStringLiteral("folder.cfg"))));
        ASSERT_TRUE(QDir().mkpath(work + QStringLiteral("Else")));
        Write_Bytes(work + QStringLiteral("Else/target"), "Car_Engine         abc {}\r\n");
        ASSERT_TRUE(QFile::link(work + QStringLiteral("Else/target"), Cfg_Path(QStringLiteral("link.cfg"))));
        ASSERT_TRUE(QFile::link(work + QStringLiteral("Else/none"), Cfg_Path(QStringLiteral("dangling.cfg"))));
        ASSERT_EQ(::mkfifo(QFile::encodeName(Cfg_Path(QStringLiteral("pipe.cfg"))).constData(), 0600), 0);
    }

    // What the search finds when it reads and tests every file of the folder.
    QStringList Plain_Matches(const QString& text) const
    {
        QStringList found;
        const QStringList names =
            QDir(cfg).entryList({QStringLiteral("*.cfg")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QString& name : names) {
            if (!Car_File_Name_Valid(name) || !Car_File_Load(Cfg_Path(name)))
                continue;
            if (Configuration_Find_Text(text) || Strip_Ext(name).startsWith(text, Qt::CaseInsensitive))
                found << name;
            Key_File_Close();
        }
        return found;
    }

    // Runs step, waiting for files read in the background.
    static void Step(void (*step)())
    {
        step();
        ASSERT_TRUE(test_support::Wait_Until([] { return Find_Search_Rec.Waiting == Find_Waiting::Nothing; }, 20000));
    }

    // The first search, then "Again" as often as there are matches: the files
    // shown in turn, back to the first.
    QStringList Search_Round(const QString& text, qsizetype matches)
    {
        view.find_text = text;
        Step(Find_First_Car_File);
        if (!Find_Found)
            return {};
        QStringList shown{Settings->CFG_File_Name};
        for (qsizetype i = 0; i < matches; ++i) {
            Step(Find_Next_Car_File);
            shown << Settings->CFG_File_Name;
        }
        return shown;
    }

    void Expect_Plain_Results()
    {
        const char* texts[] = {"a", "AB", "ab123", "AB123", "ab123.CFG", "CON", "Abarth", "Golf {", "Golf", "bo",
                               "ann", "0123", "abbey", "2,", "\xD0\xBB\xD0\xB0\xD0\xB4",  // "лад"
                               "\xD0\x9A\xD0\xB8\xD1\x80", "\xD0\x9B\xD0\xA3\xD0\x93 STRASS", "\xD0\xBB\xD1\x83\xD0\xB3 stra\xC3\x9F",
                               "abc", "aaa", "zz", " "};
        for (const char* t : texts) {
            const QString text = QString::fromUtf8(t);
            SCOPED_TRACE(text.toStdString());
            const QStringList plain = Plain_Matches(text);
            QStringList expected = plain;
            if (!plain.isEmpty())
                expected << plain.front();
            EXPECT_EQ(Search_Round(text, plain.size()), expected);
            if (plain.isEmpty()) {
                EXPECT_FALSE(Find_Found);
                EXPECT_EQ(Settings->CFG_File_Name, QString());
            }
        }
    }
};

TEST_F(Car_Search_Index_Test, Finds_What_Reading_Every_File_Finds)
{
    ASSERT_FALSE(Plain_Matches(QStringLiteral("Ab")).isEmpty());  // the table finds something
    Expect_Plain_Results();
    // Files written since, one in place, the same again.
    Write_Bytes(Cfg_Path(QStringLiteral("C3.cfg")), "Car_Jet            abc {Car jet}\r\n");
    Write_Bytes(Cfg_Path(QStringLiteral("new.cfg")), "User_Name          Golfer {}\r\n");
    QFile::remove(Cfg_Path(QStringLiteral("D4.cfg")));
    Expect_Plain_Results();
}

TEST_F(Car_Search_Index_Test, Finds_The_Same_When_The_Files_Are_Read_In_The_Background)
{
    Car_File_Index_Tune.Read_On_Spot_Max = 0;
    Car_File_Index_Tune.Files_Per_Job = 3;
    Expect_Plain_Results();
}

TEST_F(Car_Search_Index_Test, A_Search_Waiting_For_The_Files_Shows_Nothing_Until_They_Are_Read)
{
    Car_File_Index_Tune.Read_On_Spot_Max = 0;
    Settings->CFG_File_Name = QStringLiteral("before.cfg");
    view.find_text = QStringLiteral("a");
    Find_First_Car_File();
    EXPECT_EQ(Find_Search_Rec.Waiting, Find_Waiting::First);
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("before.cfg"));
    // The text changed meanwhile: the search runs with the text of then.
    view.find_text = QStringLiteral("abbey");
    ASSERT_TRUE(test_support::Wait_Until([] { return Find_Found; }, 20000));
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("D4.cfg"));

    // Given up while waiting (Find released): nothing is shown later.
    Write_Bytes(Cfg_Path(QStringLiteral("AAA.cfg")), "User_Name          Abbey {}\r\n");
    Find_First_Car_File();
    ASSERT_EQ(Find_Search_Rec.Waiting, Find_Waiting::First);
    Find_Search_Rec = {};
    Find_Found = false;
    bool read = false;
    ASSERT_EQ(Car_Files_Indexed(cfg, QStringLiteral("probe"), [&read] { read = true; }), nullptr);
    ASSERT_TRUE(test_support::Wait_Until([&read] { return read; }, 20000));
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("D4.cfg"));
    EXPECT_FALSE(Find_Found);
}

// A keystroke reads no file it read before unless the file changed; one
// changed by hand (its size and modification time kept) is read again.
TEST_F(Car_Search_Test, A_Keystroke_Reads_Only_Files_Changed_Since)
{
    for (int i = 0; i < 20; ++i)
        Write_Bytes(Cfg_Path(QStringLiteral("F%1.cfg").arg(i, 2, 10, QLatin1Char('0'))),
                    "User_Name          Fred {Owner name}\r\n");
    Car_File_Index_Tune.Settle_Ms = 0;
    view.find_text = QStringLiteral("z");
    Find_First_Car_File();
    Find_First_Car_File();  // files written in the same instant as the first read are read twice
    ASSERT_FALSE(Find_Found);

    int before = Regular_File_Opens();
    view.find_text = QStringLiteral("zz");
    Find_First_Car_File();
    EXPECT_EQ(Regular_File_Opens() - before, 0);
    before = Regular_File_Opens();
    view.find_text = QStringLiteral("ab");
    Find_First_Car_File();
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("AB123.cfg"));  // a number begins with it
    EXPECT_EQ(Regular_File_Opens() - before, 1);  // the match, read whole
    Find_Next_Car_File();
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("B2.cfg"));

    // Edited in place, same length, its time put back.
    QThread::msleep(30);  // so that the status change time moves
    const QString f07 = Cfg_Path(QStringLiteral("F07.cfg"));
    const QDateTime modified = QFileInfo(f07).lastModified();
    {
        QFile f(f07);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write("User_Name          Aber {Owner name}\r\n");
    }
    {
        QFile f(f07);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(QFileInfo(f07).lastModified(), modified);
    Find_Next_Car_File();
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("D4.cfg"));
    Find_Next_Car_File();
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("F07.cfg"));
    EXPECT_EQ(Configuration.User_Name, QStringLiteral("Aber"));

    // A file removed and one added are seen at the next keystroke.
    ASSERT_TRUE(QFile::remove(Cfg_Path(QStringLiteral("D4.cfg"))));
    Write_Bytes(Cfg_Path(QStringLiteral("E0.cfg")), "User_Name          Abner {Owner name}\r\n");
    view.find_text = QStringLiteral("ab");
    Find_First_Car_File();
    Find_Next_Car_File();
    Find_Next_Car_File();
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("E0.cfg"));
    Find_Next_Car_File();
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("F07.cfg"));
}

using Car_Files_Dated_Ahead = Car_Search_Test;

// Files copied with their times from a machine whose clock ran an hour ahead,
// more of them than are read on the spot, under the real settle time: the
// search answers from one reading of each, and a step after their stamps
// were first seen they settle and no look reads them again.
TEST_F(Car_Files_Dated_Ahead, Are_Read_Once_For_A_Search_And_Settle)
{
    const QDateTime ahead = QDateTime::currentDateTime().addSecs(3600);
    for (int i = 0; i < 30; ++i) {
        const QString path = Cfg_Path(QStringLiteral("G%1.cfg").arg(i, 2, 10, QLatin1Char('0')));
        Write_Bytes(path, "User_Name          Golfer {Owner name}\r\n");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(ahead, QFileDevice::FileModificationTime));
    }
    const int files = static_cast<int>(QDir(cfg).entryList({QStringLiteral("*.cfg")}, QDir::Files).size());
    ASSERT_EQ(Car_File_Index_Tune.Settle_Ms, Car_File_Index_Tuning{}.Settle_Ms);
    Car_File_Index_Tune.Read_On_Spot_Max = 5;

    const int before = Car_File_Index_Reads();
    view.find_text = QStringLiteral("golf");
    Find_First_Car_File();
    ASSERT_TRUE(test_support::Wait_Until([] { return Find_Found; }));
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("G00.cfg"));
    EXPECT_EQ(Car_File_Index_Reads() - before, files);

    // Looks go on until one reads nothing: the stamps have settled.
    ASSERT_TRUE(test_support::Wait_Until(
        [this] {
            const int at = Car_File_Index_Reads();
            return Car_Files_Indexed(cfg, QStringLiteral("probe"), {}) != nullptr && Car_File_Index_Reads() == at;
        },
        4 * Car_File_Index_Tune.Settle_Ms));
}

}  // namespace
