// The RPM-dependence grid on a window of the shared pages, without an ECU:
// shown with its help topic, header edits held between the neighbours, the
// size up-downs rebuilding it and the Default buttons restoring its size,
// cell edits refusing what does not parse, values read from the ECU kept by
// an edit that changes nothing, the cell colours of the live point and its
// trail, its own way back to the section list, and the page keys it leaves
// to a main window that takes them or asks the program for.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include "config/config_file.h"
#include "record/config_file_state.h"
#include "config/rpm_depend.h"
#include "config/rpm_depend_image.h"
#include "frame/frame_state.h"
#include "frame/key_file.h"
#include "frame/settings.h"
#include "config/views/cfg_help_panel.h"
#include "config/views/rpm_depend_grid.h"
#include "frame/views/pages/cfg_page.h"
#include "link/link_state.h"
#include "config/views/firmware_gates_view.h"
#include "platform/views/vcl_controls.h"
#include "support/message_capture.h"
#include "support/neutral_host_window.h"
#include "support/profile_scope.h"
#include "support/qt_wait.h"
#include "support/rpm_grid_probe.h"
#include "support/test_hosts.h"

namespace {

using test_support::Grid_Header;
using test_support::Neutral_Host_Window;
using test_support::Shown_View;
using test_support::Visible_On_Top;
using test_support::Wait_Until;

class RPM_Grid_Page : public test_support::Neutral_Window_Test {
protected:
    void TearDown() override
    {
        RPM_Depend_Small = false;
        Work_Mode = 0;
        Neutral_Window_Test::TearDown();
    }

    Cfg_View& Grid_Shown(bool small = false)
    {
        Neutral_Host_Window& w = Start();
        Show(w);
        w.Show_Sheet(Shown_View::Configuration);
        test_support::Show_RPM_Grid(small);
        return w.CFG;
    }
};

// A grid as the ECU may hold it, values the display cannot show exactly among
// them: column 6 at period 12001 (2499 rpm, "2499" would pack to 12004), the
// last column at 8000 rpm, the last row at 25.5 ms, cells of byte 255 (2.00),
// 0 and 4 (between two hundredths).
std::vector<std::uint8_t> ECU_Grid_Image()
{
    RPM_Depend_Build(13, 24);
    std::vector<std::uint8_t> image = RPM_Depend_Pack_Image(RPM_Grid, false);
    image.erase(image.begin(), image.begin() + 2);
    auto word = [&](int i, int code) {
        image[static_cast<std::size_t>(2 * i)] = static_cast<std::uint8_t>(code & 0xFF);
        image[static_cast<std::size_t>(2 * i + 1)] = static_cast<std::uint8_t>(code >> 8);
    };
    word(5, 12001);
    word(12, 3750);
    image[2 * 13 + 23] = 255;
    const std::size_t cells = 2 * 13 + 24;
    image[cells + 0] = 255;
    image[cells + 1] = 0;
    image[cells + 2] = 4;
    return image;
}

TEST_F(RPM_Grid_Page, TheCollectorTopicShowsTheGridWithItsHeadersAndSizeControls)
{
    Cfg_View& v = Grid_Shown();
    EXPECT_TRUE(v.Panel_CFG_Depend->isVisible());
    EXPECT_TRUE(v.UpDown_CFG_Grid_RPM_Cols->isVisible());
    EXPECT_EQ(v.Grid_RPM->columnCount(), 13);
    EXPECT_EQ(v.Grid_RPM->rowCount(), 24);
    ASSERT_NE(Grid_Header(v, QStringLiteral("RPM_Col_13")), nullptr);
    EXPECT_EQ(Grid_Header(v, QStringLiteral("RPM_Col_13"))->text(), QStringLiteral("6000"));
    ASSERT_NE(Grid_Header(v, QStringLiteral("RPM_Row_24")), nullptr);
    auto* corner = v.Panel_CFG_Depend->findChild<QLabel*>(QStringLiteral("Panel_CFG_Grid_RPM"));
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->text(), QStringLiteral("ms\\RPM"));
    // Column buttons sit on the grid's column borders, left to right.
    EXPECT_LT(Grid_Header(v, QStringLiteral("RPM_Col_1"))->x(), Grid_Header(v, QStringLiteral("RPM_Col_2"))->x());
    EXPECT_TRUE(v.Edit_CFG_Depend->isReadOnly());

    CFG_Help_Select_Topic(13);
    EXPECT_FALSE(v.Panel_CFG_Depend->isVisible());

    // The fixed small grid: no size controls, and 8 x 12.
    Cfg_View& s = Grid_Shown(true);
    EXPECT_TRUE(s.Panel_CFG_Depend->isVisible());
    EXPECT_FALSE(s.UpDown_CFG_Grid_RPM_Cols->isVisible());
    EXPECT_EQ(s.Grid_RPM->columnCount(), 8);
    EXPECT_EQ(s.Grid_RPM->rowCount(), 12);
}

TEST_F(RPM_Grid_Page, AHeaderEditStaysBetweenItsNeighbours)
{
    Cfg_View& v = Grid_Shown();
    Speed_Button* col3 = Grid_Header(v, QStringLiteral("RPM_Col_3"));  // 1000, between 500 and 1500
    ASSERT_NE(col3, nullptr);
    col3->click();
    ASSERT_TRUE(col3->Down());
    QLineEdit* edit = v.Edit_CFG_Depend;
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_EQ(edit->text(), QStringLiteral("1000"));
    EXPECT_EQ(v.Label_CFG_Depend->text(), QStringLiteral("600 .. 1400"));

    // Inside the range a column takes whole hundreds; outside it nothing is
    // stored and the user is told.
    struct Case {
        const char* typed;
        const char* stored;
        bool told;
    };
    for (const Case c : {Case{"1450", "1000", true}, Case{"950", "900", false}, Case{"100", "900", true},
                         Case{"600", "600", false}}) {
        test_support::Message_Capture told;
        if (!col3->Down())
            col3->click();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(RPM_Grid.Col_Headers[2], QString::fromLatin1(c.stored)) << c.typed;
        EXPECT_EQ(col3->text(), QString::fromLatin1(c.stored));
        EXPECT_FALSE(col3->Down());  // Enter ends the header edit
        ASSERT_EQ(told.Texts.size(), c.told ? 1 : 0) << c.typed;
        if (c.told) {
            EXPECT_TRUE(told.Texts[0].contains(QStringLiteral("600 .. 1400"))) << told.Texts[0].toStdString();
        }
    }

    // Up and Down step by 100 and apply at once, stopping at the range's ends.
    col3->click();
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(RPM_Grid.Col_Headers[2], QStringLiteral("700"));
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(RPM_Grid.Col_Headers[2], QStringLiteral("600"));

    // A row header: tenths, with its own range.
    Speed_Button* row2 = Grid_Header(v, QStringLiteral("RPM_Row_2"));  // 1.0 between 0.0 and 2.0
    ASSERT_NE(row2, nullptr);
    row2->click();
    EXPECT_FALSE(col3->Down());  // one header of either axis down at a time
    EXPECT_EQ(RPM_Depend_Parse(v.Label_CFG_Depend->text().section(QStringLiteral(" .. "), 1), 1), 19);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(RPM_Depend_Parse(RPM_Grid.Row_Headers[1], 1), 11);
}

TEST_F(RPM_Grid_Page, KeysInTheEditRecordThePageTheyWereTypedOn)
{
    Cfg_View& v = Grid_Shown();
    Last_Page_Index = 0;
    Speed_Button* col3 = Grid_Header(v, QStringLiteral("RPM_Col_3"));
    ASSERT_NE(col3, nullptr);
    col3->click();
    QTest::keyClick(v.Edit_CFG_Depend, Qt::Key_Up);
    EXPECT_EQ(Last_Page_Index, 1);
}

TEST_F(RPM_Grid_Page, AFirmwareWithoutTheGridFreesItsHeadersAndTheGridBringsThemBack)
{
    Cfg_View& v = Grid_Shown();
    ASSERT_NE(Grid_Header(v, QStringLiteral("RPM_Col_1")), nullptr);
    RPM_Depend_Work_Point(750, 2500);
    Enable_RPM_Depend(false);
    EXPECT_FALSE(v.Panel_CFG_Depend->isVisible());
    EXPECT_EQ(Grid_Header(v, QStringLiteral("RPM_Col_1")), nullptr);
    EXPECT_EQ(v.Panel_CFG_Depend->findChild<QLabel*>(QStringLiteral("Panel_CFG_Grid_RPM")), nullptr);
    EXPECT_FALSE(RPM_Depend_In_Trail(1, 2));

    Enable_RPM_Depend(true);
    CFG_Help_Select_Topic(13);
    CFG_Help_Select_Topic(14);
    EXPECT_TRUE(v.Panel_CFG_Depend->isVisible());
    ASSERT_NE(Grid_Header(v, QStringLiteral("RPM_Col_13")), nullptr);
    EXPECT_EQ(Grid_Header(v, QStringLiteral("RPM_Col_13"))->text(), QStringLiteral("6000"));
}

TEST_F(RPM_Grid_Page, ACellEditAppliesToTheSelectedBlockAndRefusesWhatDoesNotParse)
{
    Cfg_View& v = Grid_Shown();
    QTableWidget* grid = v.Grid_RPM;
    grid->setRangeSelected(QTableWidgetSelectionRange(1, 2, 3, 4), true);  // rows 1..3, columns 2..4
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(3, 4)).center());
    QLineEdit* edit = v.Edit_CFG_Depend;
    ASSERT_TRUE(Wait_Until([&] { return !edit->isReadOnly(); }, 2000));
    const QString before = edit->text();
    QTest::keyClicks(edit, QStringLiteral("x"));
    EXPECT_EQ(edit->text(), before);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("0.7"));
    QTest::keyClick(edit, Qt::Key_Return);
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) {
            const bool inside = c >= 2 && c <= 4 && r >= 1 && r <= 3;
            EXPECT_EQ(RPM_Depend_Parse(RPM_Grid.Cell(c, r), 2), inside ? 70 : 100) << c << ", " << r;
            EXPECT_EQ(grid->item(r, c)->text(), RPM_Grid.Cell(c, r));
        }
    // An edited cell shows light red, an unchanged one white.
    EXPECT_EQ(RPM_Depend_Cell_Colour(2, 1, false), QColor(255, 176, 176));
    EXPECT_EQ(RPM_Depend_Cell_Colour(5, 5, false), QColor(255, 255, 255));
    EXPECT_EQ(RPM_Depend_Cell_Colour(5, 5, true), QColor(166, 202, 240));
}

// The old value can be deleted to the last character and another typed;
// what lies outside the cells' range is refused with a word, never stored
// as the range's end.
TEST_F(RPM_Grid_Page, ACellEditCanBeEmptiedAndRetypedAndRefusesAValueOutsideItsRange)
{
    Cfg_View& v = Grid_Shown();
    QTableWidget* grid = v.Grid_RPM;
    QLineEdit* edit = v.Edit_CFG_Depend;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(2, 3)).center());
    ASSERT_TRUE(Wait_Until([&] { return !edit->isReadOnly(); }, 2000));
    ASSERT_EQ(RPM_Depend_Parse(edit->text(), 2), 100);
    edit->end(false);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QString());
    QTest::keyClicks(edit, QStringLiteral("1.5"));
    EXPECT_EQ(edit->text(), QStringLiteral("1.5"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(RPM_Depend_Parse(RPM_Grid.Cell(3, 2), 2), 150);

    // Enter on an emptied edit stores nothing.
    ASSERT_FALSE(edit->isReadOnly());
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), QString());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(RPM_Depend_Parse(RPM_Grid.Cell(3, 2), 2), 150);

    for (const char* typed : {"11.5", "2.01"}) {
        test_support::Message_Capture told;
        ASSERT_FALSE(edit->isReadOnly());
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(typed));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(RPM_Depend_Parse(RPM_Grid.Cell(3, 2), 2), 150) << typed;
        ASSERT_EQ(told.Texts.size(), 1) << typed;
        EXPECT_TRUE(told.Texts[0].startsWith(QString::fromLatin1(typed))) << told.Texts[0].toStdString();
        EXPECT_TRUE(told.Texts[0].contains(RPM_Depend_Fixed_Text(200, 2))) << told.Texts[0].toStdString();
    }
}

TEST_F(RPM_Grid_Page, TheSizeUpDownsRebuildTheGridWithDefaults)
{
    Cfg_View& v = Grid_Shown();
    RPM_Grid.Cell(0, 0) = QStringLiteral("1,50");
    v.UpDown_CFG_Grid_RPM_Cols->Step(Up_Down_Button::Down);
    EXPECT_EQ(v.Grid_RPM->columnCount(), 12);
    EXPECT_EQ(Grid_Header(v, QStringLiteral("RPM_Col_13")), nullptr);
    EXPECT_EQ(Grid_Header(v, QStringLiteral("RPM_Col_12"))->text(), QStringLiteral("6000"));
    EXPECT_EQ(RPM_Depend_Parse(RPM_Grid.Cell(0, 0), 2), 100);
    v.UpDown_CFG_Grid_RPM_Rows->Step(Up_Down_Button::Down);
    EXPECT_EQ(v.Grid_RPM->rowCount(), 22);
    EXPECT_EQ(RPM_Depend_Rows, 22);
}

TEST_F(RPM_Grid_Page, TheLiveCellAndItsTrailTakeTheWorkModesColours)
{
    Grid_Shown();
    RPM_Depend_Clear_Trail();
    RPM_Depend_Work_Point(750, 2500);   // (1, 2) 0-based
    RPM_Depend_Work_Point(1250, 4500);  // (2, 4)
    Work_Mode = 4;
    EXPECT_EQ(RPM_Depend_Cell_Colour(2, 4, false), QColor(0, 255, 0));
    EXPECT_EQ(RPM_Depend_Cell_Colour(1, 2, false), QColor(215, 255, 215));
    Work_Mode = 1;
    EXPECT_EQ(RPM_Depend_Cell_Colour(2, 4, false), QColor(255, 255, 0));
    EXPECT_EQ(RPM_Depend_Cell_Colour(1, 2, false), QColor(255, 255, 204));
    // The trail fades on the frame's timer.
    EXPECT_TRUE(Wait_Until([] { return !RPM_Depend_In_Trail(1, 2); }, 3000));
    EXPECT_EQ(RPM_Depend_Cell_Colour(1, 2, false), QColor(255, 255, 255));
}

TEST_F(RPM_Grid_Page, TheCarFileHoldsTheGridInOrderAndASizeItCannotTakeLoadsAsTheDefault)
{
    Cfg_View& v = Grid_Shown();
    RPM_Grid.Cell(3, 3) = QStringLiteral("0,50");
    RPM_Grid.Col_Headers[1] = QStringLiteral("700");
    Settings->CFG_File_Name = QStringLiteral("GRID.cfg");
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    const QString path = Settings->CFG_File_Path + QStringLiteral("/GRID.cfg");
    ASSERT_TRUE(Key_File_Load(path));
    const QStringList in_order{"Cols_Number", "Rows_Number", "Cols_1", "Cols_13", "Rows_1",
                               "Rows_24",     "Cell_0_0",    "Cell_0_23", "Cell_1_0", "Cell_12_23"};
    qsizetype last = -1;
    for (const QString& key : in_order) {
        const qsizetype at = Key_List.indexOf(key.toUpper());
        EXPECT_GT(at, last) << key.toStdString();
        last = at;
    }
    EXPECT_TRUE(Key_Find(QStringLiteral("Cols_2")) && Key_Value == QStringLiteral("700"));
    Key_File_Close();

    // The file claims 20 columns: the grid keeps 13 x 24 and reads what fits.
    ASSERT_TRUE(Key_File_Open(path));
    Key_Set(QStringLiteral("Cols_Number"), QStringLiteral("20"), QString());
    ASSERT_TRUE(Key_File_Save(path));
    RPM_Depend_Build(6, 8);
    CFG_Load_Path = path;
    ASSERT_TRUE(Configuration_Load_File());
    EXPECT_EQ(RPM_Grid.Cols, 13);
    EXPECT_EQ(RPM_Grid.Rows, 24);
    EXPECT_EQ(RPM_Depend_Parse(RPM_Grid.Cell(3, 3), 2), 50);
    EXPECT_EQ(RPM_Grid.Col_Headers[1], QStringLiteral("700"));
    EXPECT_EQ(v.Grid_RPM->columnCount(), 13);
}

TEST_F(RPM_Grid_Page, BothDefaultButtonsRestoreTheDefaultSizeAfterAResize)
{
    Cfg_View& v = Grid_Shown();
    struct Case {
        const char* name;
        Speed_Button* button;
    };
    for (const Case& c : {Case{"Button_CFG_Default", v.Button_CFG_Default},
                          Case{"Button_CFG_Infl_Default", v.Button_CFG_Infl_Default}}) {
        CFG_Help_Select_Topic(14);  // the influence Default acts on the grid's section
        v.UpDown_CFG_Grid_RPM_Cols->Step(Up_Down_Button::Down);
        v.UpDown_CFG_Grid_RPM_Rows->Step(Up_Down_Button::Down);
        ASSERT_EQ(RPM_Grid.Cols, 12) << c.name;
        ASSERT_EQ(RPM_Grid.Rows, 22) << c.name;
        RPM_Grid.Cell(0, 0) = QStringLiteral("1,50");
        ASSERT_TRUE(c.button->isEnabled()) << c.name;
        c.button->click();
        EXPECT_EQ(RPM_Grid.Cols, 13) << c.name;
        EXPECT_EQ(RPM_Grid.Rows, 24) << c.name;
        EXPECT_EQ(RPM_Depend_Parse(RPM_Grid.Cell(0, 0), 2), 100) << c.name;
        EXPECT_EQ(v.Grid_RPM->columnCount(), 13) << c.name;
        EXPECT_EQ(v.UpDown_CFG_Grid_RPM_Cols->Position(), 13) << c.name;
        EXPECT_EQ(v.UpDown_CFG_Grid_RPM_Rows->Position(), 24) << c.name;
        ASSERT_NE(Grid_Header(v, QStringLiteral("RPM_Col_13")), nullptr) << c.name;
    }
}

TEST_F(RPM_Grid_Page, ValuesReadFromTheECUAreInsideTheirRangesAndEnterKeepsTheirBytes)
{
    Cfg_View& v = Grid_Shown();
    const std::vector<std::uint8_t> read = ECU_Grid_Image();
    RPM_Grid = RPM_Depend_Unpack_Image(read.data(), 13, 24, false);
    RPM_Depend_View_Get().Grid_Built();
    auto bytes_kept = [&] {
        const std::vector<std::uint8_t> now = RPM_Depend_Pack_Image(RPM_Grid, false);
        return std::equal(read.begin(), read.end(), now.begin() + 2);
    };
    QLineEdit* edit = v.Edit_CFG_Depend;
    auto range = [&](int decimals) {
        const QStringList ends = v.Label_CFG_Depend->text().split(QStringLiteral(" .. "));
        return std::pair{RPM_Depend_Parse(ends.value(0), decimals).value_or(-1),
                         RPM_Depend_Parse(ends.value(1), decimals).value_or(-1)};
    };

    // Cells of byte 255 and 0: shown inside the cells' range, Enter keeps them.
    QTableWidget* grid = v.Grid_RPM;
    for (const int row : {0, 1, 2}) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 0)).center());
        ASSERT_TRUE(Wait_Until([&] { return !edit->isReadOnly(); }, 2000));
        const int shown = RPM_Depend_Parse(edit->text(), 2).value_or(-1);
        const auto [low, high] = range(2);
        EXPECT_TRUE(shown >= low && shown <= high) << edit->text().toStdString() << " in "
                                                   << v.Label_CFG_Depend->text().toStdString();
        QTest::keyClick(edit, Qt::Key_Return);
    }
    EXPECT_EQ(RPM_Depend_Parse(RPM_Grid.Cell(0, 0), 2), 200);
    EXPECT_TRUE(bytes_kept());

    // 2499 rpm and 8000 rpm, 25.5 ms: Enter on the header as it stands keeps its bytes.
    for (const char* name : {"RPM_Col_6", "RPM_Col_13", "RPM_Row_24"}) {
        Speed_Button* header = Grid_Header(v, QString::fromLatin1(name));
        ASSERT_NE(header, nullptr);
        header->click();
        ASSERT_FALSE(edit->isReadOnly()) << name;
        const bool col = QString::fromLatin1(name).startsWith(QLatin1String("RPM_Col"));
        const int shown = RPM_Depend_Parse(edit->text(), col ? 0 : 1).value_or(-1);
        const auto [low, high] = range(col ? 0 : 1);
        EXPECT_TRUE(shown >= low && shown <= high) << name << ": " << edit->text().toStdString() << " in "
                                                   << v.Label_CFG_Depend->text().toStdString();
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_TRUE(bytes_kept()) << name;
    }
    EXPECT_EQ(RPM_Grid.Col_Headers[5], QStringLiteral("2499"));
    EXPECT_EQ(RPM_Grid.Col_Headers[12], QStringLiteral("8000"));
    // A step from 8000 goes down by one step, not to the default axis' 6000.
    Grid_Header(v, QStringLiteral("RPM_Col_13"))->click();
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(RPM_Grid.Col_Headers[12], QStringLiteral("7900"));
    QTest::keyClick(edit, Qt::Key_Up);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(RPM_Grid.Col_Headers[12], QStringLiteral("8000"));
}

TEST_F(RPM_Grid_Page, TheGridHasAVisibleWayBackToTheSectionList)
{
    Cfg_View& v = Grid_Shown();
    CFG_Help_Select_Topic(7);
    CFG_Help_Select_Topic(14);
    ASSERT_TRUE(v.Panel_CFG_Depend->isVisible());
    QLabel* chosen_before = Cfg_Topic_Label(v, 7);
    EXPECT_FALSE(Visible_On_Top(chosen_before));  // the grid lies over the list
    Speed_Button* back = v.Button_CFG_Depend_Back;
    ASSERT_TRUE(Visible_On_Top(back));
    EXPECT_FALSE(back->text().remove(QLatin1Char('&')).trimmed().isEmpty());
    EXPECT_TRUE(back->isEnabled());

    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_FALSE(v.Panel_CFG_Depend->isVisible());
    EXPECT_FALSE(back->isVisible());
    EXPECT_EQ(CFG_Help_Topic, 7);
    EXPECT_TRUE(Visible_On_Top(chosen_before));
    EXPECT_TRUE(Visible_On_Top(Cfg_Topic_Label(v, 14)));  // and the grid's own section to choose again
    EXPECT_TRUE(Cfg_Topic_Group(v, 7)->isVisible());
}

// Where the main window leaves the function keys to the grid, the grid asks
// the program for the page of the key; F10 is not a page key.
TEST_F(RPM_Grid_Page, APageKeyTheMainWindowLeavesToTheGridAsksTheProgramForItsPage)
{
    Cfg_View& v = Grid_Shown();
    Program_Profile profile = Program_Profile::Workshop();
    profile.Main_Window_Takes_Function_Keys = false;
    const test_support::Profile_Scope scope(profile);
    test_support::Test_Frame_Host program;
    v.Grid_RPM->setFocus();
    QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    QCoreApplication::sendEvent(v.Grid_RPM, &f3);
    QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    QCoreApplication::sendEvent(v.Grid_RPM, &f8);
    EXPECT_EQ(program.calls, (QStringList{"page key 3", "page key 8"}));
}

// Where the main window takes the function keys wherever the focus is, the
// grid leaves them to it: it turns no page and closes nothing a second time.
TEST_F(RPM_Grid_Page, APageKeyTheMainWindowTakesIsLeftToItByTheGrid)
{
    Cfg_View& v = Grid_Shown();
    Program_Profile profile = Program_Profile::Workshop();
    profile.Main_Window_Takes_Function_Keys = true;
    const test_support::Profile_Scope scope(profile);
    window->Frame_Host.calls.clear();
    v.Grid_RPM->setFocus();
    for (const Qt::Key key : {Qt::Key_F3, Qt::Key_F8, Qt::Key_F10}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(v.Grid_RPM, &press);
    }
    EXPECT_TRUE(window->Frame_Host.calls.isEmpty()) << window->Frame_Host.calls.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(window->Sheets->currentWidget(), window->Sheet_Configuration);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(v.Panel_CFG_Depend->isVisible());
}

}  // namespace
