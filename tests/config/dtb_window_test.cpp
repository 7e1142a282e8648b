/*
 * Tests the window that lists the car files of a folder, one row per file, and loads the chosen
 * one as the current configuration. Small files are written to a test folder, the window is filled
 * by activating or showing it, and then its list, memo, buttons and the global settings are
 * checked. Filling may finish later through the event loop, so tests that show the window wait for
 * the row count before they touch a row. The last test needs no folder and checks only the names
 * and classes of the window's controls.
 */
#include "car_files_fixture.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include "config/car_file_index.h"
#include "config/config_file.h"
#include "config/views/dtb_window.h"
#include "platform/regular_file.h"
#include "support/qt_wait.h"
#include "support/test_files.h"

namespace {

using test_support::Write_Bytes;

// The three car files differ on purpose: their models and owners mix letter case, one has
// comments, one has no owner, and one ends in .CFG. PG_Temper is 31 in BB2 and 32 in AA1, so its
// value tells which of the two was loaded. notes.txt has a valid line but must not be listed.
class Clients_Database_Test : public Car_Files_Test {
protected:
    void SetUp() override
    {
        Car_Files_Test::SetUp();
        Write_Bytes(Cfg_Path(QStringLiteral("BB2.cfg")),
                    "Car_Model          opel {Car model}\r\nUser_Name          Zoe {Owner name}\r\n"
                    "PG_Temper          31 {}\r\n");
        Write_Bytes(Cfg_Path(QStringLiteral("AA1.cfg")),
                    "Car_Model          Audi {Car model}\r\nUser_Name          bob {Owner name}\r\n"
                    "Car_Comments       two\x1D\x1Alines {Comments}\r\nPG_Temper          32 {}\r\n");
        Write_Bytes(Cfg_Path(QStringLiteral("cc3.CFG")),
                    "Car_Model          MAZDA {Car model}\r\nUser_Phone         123 {Owner telephone}\r\n");
        Write_Bytes(Cfg_Path(QStringLiteral("notes.txt")), "Car_Model          Skip {Car model}\r\n");
    }

    // Reads one column from top to bottom in the order shown, so a single comparison checks both
    // the texts and the sorting.
    QStringList Column(const TForm_DTB& form, int column) const
    {
        QStringList out;
        for (int i = 0; i < form.ListView_DTB->topLevelItemCount(); ++i)
            out << form.ListView_DTB->topLevelItem(i)->text(column);
        return out;
    }

    // Selects the one row whose first column is the number. A failed ASSERT leaves only this
    // helper, and the calling test goes on with its old selection.
    void Select(TForm_DTB& form, const QString& number)
    {
        const auto items = form.ListView_DTB->findItems(number, Qt::MatchExactly, 0);
        ASSERT_EQ(items.size(), 1);
        form.ListView_DTB->setCurrentItem(items[0]);
    }
};

TEST_F(Clients_Database_Test, ListsEveryCarFileWithItsCarAndOwner)
{
    TForm_DTB form;
    EXPECT_EQ(form.parentWidget(), nullptr);
    form.FormActivate();
    EXPECT_TRUE(form.DTB_Found);
    EXPECT_TRUE(form.Button_DTB_Load->isEnabled());
    EXPECT_EQ(Column(form, 0), (QStringList{"AA1", "BB2", "cc3"}));
    // Rows follow the file number, not the model: opel stays before MAZDA because BB2 comes before
    // cc3.
    EXPECT_EQ(Column(form, 1), (QStringList{"Audi", "opel", "MAZDA"}));
    EXPECT_EQ(Column(form, 6), (QStringList{"bob", "Zoe", ""}));
    EXPECT_EQ(Column(form, 7), (QStringList{"", "", "123"}));
    EXPECT_TRUE(form.ListView_DTB->isColumnHidden(DTB_Comments_Column));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Clients database"));
    EXPECT_EQ(form.ListView_DTB->headerItem()->text(4), QStringLiteral("Save date"));
    EXPECT_EQ(form.Button_DTB_Load->text(), QStringLiteral("Load"));

    // Each activation lists the folder again.
    Write_Bytes(Cfg_Path(QStringLiteral("DD4.cfg")), "Car_Model          Niva {Car model}\r\n");
    form.FormActivate();
    EXPECT_EQ(Column(form, 0), (QStringList{"AA1", "BB2", "cc3", "DD4"}));

    // The four rows of the previous activation must go when the new path yields no car files, and
    // Load must be switched off again.
    Settings->CFG_File_Path = work + QStringLiteral("Empty");
    form.FormActivate();
    EXPECT_FALSE(form.DTB_Found);
    EXPECT_FALSE(form.Button_DTB_Load->isEnabled());
    EXPECT_EQ(form.ListView_DTB->topLevelItemCount(), 0);
}

// At a large font, with the list sorted, every heading and entry is whole:
// columns take their width from what the style draws, not from a guess.
TEST_F(Clients_Database_Test, Columns_Hold_Their_Headings_And_Entries_At_A_Large_Font)
{
    // A fourth file with long dates and a long address, so that entries as well as headings press
    // on the column widths.
    Write_Bytes(Cfg_Path(QStringLiteral("EE5.cfg")),
                "Date_Save          2011.01.01 09:03:56 {}\r\nDate_Mounting      2010.12.31 23:59:59 {}\r\n"
                "User_Address       Nowhere Street 1234 {}\r\n");
    for (const int pixels : {13, 22}) {
        SCOPED_TRACE(pixels);
        TForm_DTB form;
        QFont font = form.font();
        font.setPixelSize(pixels);
        form.setFont(font);
        form.show();
        form.FormActivate();
        ASSERT_TRUE(test_support::Wait_Until([&] { return form.ListView_DTB->topLevelItemCount() == 4; }));
        QHeaderView* header = form.ListView_DTB->header();
        header->setSortIndicatorShown(true);
        form.ListView_DTBColumnClick(4);  // sorted by the save date: its heading carries the mark
        const QStyle* style = header->style();
        const int margins = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        // The sort mark takes its own size and one more margin to part it from the text.
        const int mark = style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header)
                         + style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const QFontMetrics heading(header->font());
        const QFontMetrics entry(form.ListView_DTB->font());
        for (int i = 0; i < DTB_Column_Count; ++i) {
            if (form.ListView_DTB->isColumnHidden(i))
                continue;
            const QString text = form.ListView_DTB->headerItem()->text(i);
            // For example, with a heading 60 pixels wide, a margin of 4 and a mark of 12, the
            // sorted column needs 60 + 8 + 16 = 84 pixels and any other column 68.
            EXPECT_GE(header->sectionSize(i), heading.horizontalAdvance(text) + margins + (i == 4 ? mark : 0))
                << text.toStdString();
            for (int row = 0; row < form.ListView_DTB->topLevelItemCount(); ++row) {
                const QString cell = form.ListView_DTB->topLevelItem(row)->text(i);
                EXPECT_GE(header->sectionSize(i), entry.horizontalAdvance(cell)) << cell.toStdString();
            }
        }
    }
}

TEST_F(Clients_Database_Test, SortsAscendingByAnyColumnIgnoringCase)
{
    TForm_DTB form;
    form.FormActivate();
    // Emitting the header's signal also proves that it is connected to the sorting; further down
    // the handler is called directly.
    form.ListView_DTB->header()->sectionClicked(1);
    EXPECT_EQ(Column(form, 1), (QStringList{"Audi", "MAZDA", "opel"}));
    form.ListView_DTB->header()->sectionClicked(6);
    // This column shows that case is ignored: by plain character codes "Zoe" (Z is 90) would come
    // before "bob" (b is 98).
    EXPECT_EQ(Column(form, 6), (QStringList{"", "bob", "Zoe"}));
    form.ListView_DTBColumnClick(0);
    // A second click on the same column must not turn the order round.
    form.ListView_DTBColumnClick(0);
    EXPECT_EQ(Column(form, 0), (QStringList{"AA1", "BB2", "cc3"}));
    EXPECT_EQ(form.DTB_Sort_Column, 0);

    EXPECT_LT(DTB_Compare_Text(QStringLiteral("abc"), QStringLiteral("ABD")), 0);
    EXPECT_EQ(DTB_Compare_Text(QStringLiteral("abc"), QStringLiteral("ABC")), 0);
    // Where one text is the beginning of the other, the shorter comes first.
    EXPECT_LT(DTB_Compare_Text(QStringLiteral("AB"), QStringLiteral("abc")), 0);
    // Z is 90 and the underscore 95; comparing in lower case would give z, 122, and the opposite
    // order.
    EXPECT_LT(DTB_Compare_Text(QStringLiteral("Z"), QStringLiteral("_")), 0);  // by code after upper-casing
}

TEST_F(Clients_Database_Test, SelectingARowShowsItsComments)
{
    TForm_DTB form;
    form.FormActivate();
    Select(form, QStringLiteral("AA1"));
    // The byte pair 1D 1A in the file stands for one line break in the memo.
    EXPECT_EQ(form.Memo_DTB_Comments->toPlainText(), QStringLiteral("two\nlines"));
    Select(form, QStringLiteral("BB2"));
    // BB2 has no comments, so the text left by AA1 must be cleared.
    EXPECT_EQ(form.Memo_DTB_Comments->toPlainText(), QString());
}

TEST_F(Clients_Database_Test, LoadMakesTheRowsFileCurrentAndCloses)
{
    TForm_DTB form;
    form.show();
    ASSERT_TRUE(test_support::Wait_Until([&] { return form.ListView_DTB->topLevelItemCount() == 3; }));

    // Nothing chosen: nothing happens.
    form.ListView_DTB->setCurrentItem(nullptr);
    form.Button_DTB_Load->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("Default"));

    Select(form, QStringLiteral("AA1"));
    form.Button_DTB_Load->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("AA1.cfg"));
    EXPECT_EQ(CFG_Load_Path, Cfg_Path(QStringLiteral("AA1.cfg")));
    EXPECT_EQ(Configuration.PG_Temper, 32);
    EXPECT_EQ(Configuration.User_Name, QStringLiteral("bob"));

    // A file listed in another letter case loads all the same.
    form.show();
    ASSERT_TRUE(test_support::Wait_Until([&] { return form.ListView_DTB->topLevelItemCount() == 3; }));
    Select(form, QStringLiteral("cc3"));
    // The double click must load the selected row just as the button does.
    form.ListView_DTBDblClick();
    EXPECT_EQ(Configuration.Car_Model, QStringLiteral("MAZDA"));

    // While connected the load waits for the next answer, and so does the
    // change of the current file: a save owed meanwhile goes into the car's own.
    ECU_Connected = true;
    form.show();
    ASSERT_TRUE(test_support::Wait_Until([&] { return form.ListView_DTB->topLevelItemCount() == 3; }));
    // Taken from the settings rather than written out, as the check below only needs the name to
    // stay unchanged.
    const QString current = Settings->CFG_File_Name;
    Select(form, QStringLiteral("BB2"));
    form.Button_DTB_Load->click();
    EXPECT_EQ(Pending_Command, 9);
    // cc3 has no PG_Temper line, so 32 is still the value from AA1; 31 would mean that BB2 was
    // read before its turn.
    EXPECT_EQ(Configuration.PG_Temper, 32);
    EXPECT_EQ(Settings->CFG_File_Name, current);
    Configuration_Load_Queued();  // the dispatcher's step
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("BB2.cfg"));
    EXPECT_EQ(CFG_Load_Path, Cfg_Path(QStringLiteral("BB2.cfg")));
}

// Each opening lists the folder again, reading only the files changed since.
TEST_F(Clients_Database_Test, Opening_Again_Reads_Only_The_Files_Changed_Since)
{
    Car_File_Index_Tune.Settle_Ms = 0;
    TForm_DTB form;
    form.FormActivate();
    form.FormActivate();  // files written in the instant of the first read are read twice
    // The counter keeps running, so only the difference across one activation counts.
    int before = Regular_File_Opens();
    form.FormActivate();
    EXPECT_EQ(Regular_File_Opens() - before, 0);
    EXPECT_EQ(Column(form, 1), (QStringList{"Audi", "opel", "MAZDA"}));

    Write_Bytes(Cfg_Path(QStringLiteral("BB2.cfg")), "Car_Model          Lada {Car model}\r\n");
    before = Regular_File_Opens();
    form.FormActivate();
    // Only the rewritten BB2 is opened; the other two rows come from what was read before.
    EXPECT_EQ(Regular_File_Opens() - before, 1);
    EXPECT_EQ(Column(form, 1), (QStringList{"Audi", "Lada", "MAZDA"}));
    // The new BB2 has no owner line, so Zoe must vanish: a file read again replaces its old entry
    // and is not merged into it.
    EXPECT_EQ(Column(form, 6), (QStringList{"bob", "", ""}));
}

// Many files new to the program are read in the background: the window shows
// at once, and its list fills once they are read.
TEST_F(Clients_Database_Test, A_Large_Folder_Fills_The_List_Once_Read)
{
    // Three files exceed a limit of one, which forces the background reading even in this small
    // folder.
    Car_File_Index_Tune.Read_On_Spot_Max = 1;
    TForm_DTB form;
    form.show();
    // No events have been processed since the window was shown, so the list must still be empty
    // here.
    EXPECT_EQ(form.ListView_DTB->topLevelItemCount(), 0);
    EXPECT_FALSE(form.Button_DTB_Load->isEnabled());
    ASSERT_TRUE(test_support::Wait_Until([&] { return form.ListView_DTB->topLevelItemCount() == 3; }, 20000));
    EXPECT_TRUE(form.Button_DTB_Load->isEnabled());
    EXPECT_EQ(Column(form, 0), (QStringList{"AA1", "BB2", "cc3"}));
    // The hidden column keeps the raw 1D 1A pair; the line break appears only in the memo.
    EXPECT_EQ(Column(form, DTB_Comments_Column), (QStringList{"two\x1D\x1Alines", "", ""}));

    // Closed before the files are read: nothing is filled into it.
    form.close();
    // Forgets what was read, so that the files count as new and must be read in the background
    // again.
    Car_File_Index_Clear();
    bool read = false;
    // A null result means that the answer comes later through the callback. The callback holds a
    // reference to the flag, so the flag must live until it has run.
    ASSERT_EQ(Car_Files_Indexed(cfg, QStringLiteral("probe"), [&read] { read = true; }), nullptr);
    form.Refill();
    // The probe marks the end of the reading. Without this wait an empty list could simply mean
    // that the files were not read yet.
    ASSERT_TRUE(test_support::Wait_Until([&read] { return read; }, 20000));
    EXPECT_EQ(form.ListView_DTB->topLevelItemCount(), 0);
}

}  // namespace

namespace {

TEST(Clients_Database_Window, EveryControlCarriesItsNameOnce)
{
    TForm_DTB form;
    for (const Control_Name& control : DTB_Window_Names()) {
        const auto found = form.findChildren<QWidget*>(QString::fromLatin1(control.Name));
        // None found means a missing control and two an ambiguous name. ASSERT also stops the test
        // before the first element of an empty list is used.
        ASSERT_EQ(found.size(), 1) << control.Name;
        // Compares by class name and accepts subclasses, so a control may be of a class derived
        // from the listed one.
        EXPECT_TRUE(found[0]->inherits(control.Kind)) << control.Name;
    }
}

}  // namespace
