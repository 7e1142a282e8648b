#include "car_files_fixture.h"

#include "config/config_search.h"
#include "frame/language.h"
#include "frame/view_steps.h"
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

}  // namespace
