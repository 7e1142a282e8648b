/*
 * Pins the built-in English texts: the common table's size, ends and character set, the exact
 * wording of sample keys, and the order of the lookup. English_Text answers from the common table
 * first and from the window tables after it, and a key found in none gives an empty text. New rows
 * in a window table are covered without a change here, while a new row in the common table changes
 * the counts.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <QString>

#include "frame/dtb_default_text.h"
#include "frame/psw_default_text.h"
#include "frame/english_text.h"
#include "platform/code_page.h"
#include "frame/drive_default_text.h"
#include "frame/lambda_default_text.h"
#include "frame/loader_default_text.h"
#include "frame/rpm_scaler_default_text.h"

namespace {

// Made from the code point, so the expected texts do not depend on the encoding of this source
// file.
const QString Degree_C = QString(QChar(0x00B0)) + QLatin1Char('C');

TEST(English_Table, HoldsEveryKeyOnceInLookupOrder)
{
    const auto& table = English_Table();
    // Ends the test on a wrong size, so front() and back() are not reached with an empty table.
    ASSERT_EQ(table.size(), 1170u);
    EXPECT_EQ(table.front().key, "Version");
    EXPECT_EQ(table.back().key, "Button_IN_Start_ACB");

    QSet<QString> keys;
    int remarks = 0;
    int hints = 0;
    for (const English_Entry& row : table) {
        EXPECT_FALSE(keys.contains(row.key)) << row.key.toStdString();
        keys.insert(row.key);
        EXPECT_FALSE(row.text.isEmpty()) << row.key.toStdString();
        // The range leaves out the space too: keys are compared exactly, and a stray blank would
        // make a row impossible to find by its proper key.
        for (const QChar c : row.key)
            EXPECT_TRUE(c.unicode() > 0x20 && c.unicode() < 0x7F) << row.key.toStdString();
        // The degree sign is the only character outside ASCII.
        for (const QChar c : row.text)
            EXPECT_TRUE(c.unicode() < 0x7F || c.unicode() == 0xB0) << row.key.toStdString();
        // The comparison adds 1 for a match and 0 otherwise.
        remarks += row.key.endsWith("_Rem");
        hints += row.key.endsWith("_Hint");
    }
    EXPECT_EQ(remarks, 167);
    EXPECT_EQ(hints, 266);
}

TEST(English_Text, GivesTheExactTexts)
{
    const struct {
        const char* key;
        // A QString rather than a literal, because some rows join Degree_C into the text at run
        // time.
        QString text;
    } cases[] = {
        {"Error_CFG_Receiv", "Configuration data not received"},
        {"Text_Degree", Degree_C},
        {"Dim_Degree_Short", Degree_C},
        {"Panel_ConnectStatus_Not_Connect", "Disconnect"},
        {"ACB_Prompt_Start", "To run autocalibration press \"START\"."},
        {"PG_Preheating_Rem",
         "Injectors pre-heating (\"AUTOMAT\" mode  (True - ON, False - OFF)), if temp. gas (" + Degree_C + ")"},
        {"Auto_Position_Rem", "Autoposition  (True - ON, False - OFF)"},
        // Remarks joined from a beginning, 100 and an ending.
        {"Supp_CollPress_Rem", "Support manifold pressure (/100 = bar)"},
        {"Infl_Lambda_Rem", "Influence factor lambda sensor (100)"},
        {"Supp_TempGas_Rem", "Support gas temperature (/100 = " + Degree_C + ")"},
        {"URL_Msg_Loader_Close", "The window will close after"},
        {"Car_Comments_Rem", "Comments"},
        {"Label_GEN_RPM", "R.P.M."},
        {"Button_OSC_Test_Drive", "Test drive"},
        {"Button_OSC_Test_Drive_Hint", "Definition of dynamics of dispersal"},
        {"Level_Monitor_Hint", "Monitor. Give sensor data from Kestra "},
        // Held by the prescaler window too; the common table answers first.
        {"Label_RPM_RPM", "R.P.M."},
        {"Label_RPM_Sensitiv", "Sensitivity level (V)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(English_Text(c.key), c.text) << c.key;
}

TEST(English_Text, ComparesKeysExactly)
{
    // Letter case and blanks at either end count, so near misses of an existing key find nothing.
    for (const char* key : {"error_cfg_receiv", "ERROR_CFG_RECEIV", " Error_CFG_Receiv", "Error_CFG_Receiv ", ""})
        EXPECT_EQ(English_Text(key), QString()) << '"' << key << '"';
}

TEST(English_Text, KeysThatNoTableHoldsGiveTheEmptyText)
{
    for (const char* key : {"GP_Link_Rem", "ACB_SCR_Default", "ACB_SCR_ANOTHER", "Label_PSW_Cnt", "RPM_Virtual_Rem"})
        EXPECT_EQ(English_Text(key), QString()) << key;
}

TEST(English_Text, DegreeSignIsByteB0InTheSingleBytePages)
{
    // The expected literal is in two pieces because a hex escape takes in every hex digit after
    // it, and C is one.
    for (const Code_Page page : {Code_Page::Windows_1251, Code_Page::Windows_1252})
        EXPECT_EQ(Encode_Text(English_Text("Text_Degree"), page), QByteArray("\xB0" "C"));
}

TEST(Window_Text_Tables, AreAskedInOrderAfterTheCommonTable)
{
    const auto tables = Window_Text_Tables();
    // The loop indexes six expected rows by the table's size, so a different size must stop the
    // test here.
    ASSERT_EQ(tables.size(), 6u);
    const struct {
        const char* name;
        void (*lookup)(const QString&, QString&);
    } expected[] = {
        {"DTB", &DTB_Default_Text},       {"Drive", &Drive_Default_Text},   {"RPM_Scaler", &RPM_Scaler_Default_Text},
        {"Loader", &Loader_Default_Text}, {"PSW", &PSW_Default_Text},       {"Lambda", &Lambda_Default_Text},
    };
    for (std::size_t i = 0; i < tables.size(); ++i) {
        EXPECT_STREQ(tables[i].name, expected[i].name);
        // Comparing function addresses shows that each name is paired with its own window's
        // lookup.
        EXPECT_EQ(tables[i].lookup, expected[i].lookup) << expected[i].name;
    }
}

// Holds for whatever rows the windows' tables carry: no key in two of them, and
// English_Text gives a window's text unless the common table holds the key.
TEST(Window_Text_Tables, AnswerTheirOwnKeysOnly)
{
    QSet<QString> common;
    for (const English_Entry& row : English_Table())
        common.insert(row.key);
    // Filled across all window tables, so a key given twice within one table fails just like a key
    // shared by two.
    QSet<QString> seen;
    for (const Window_Text_Table& table : Window_Text_Tables()) {
        for (const Default_Text_Pair& pair : table.pairs()) {
            // Keys are read as Latin-1 and texts as UTF-8, so a text can hold characters beyond
            // ASCII.
            const QString key = QString::fromLatin1(pair.key);
            EXPECT_FALSE(seen.contains(key)) << table.name << ' ' << pair.key;
            seen.insert(key);
            if (!common.contains(key)) {
                EXPECT_EQ(English_Text(key), QString::fromUtf8(pair.text)) << table.name << ' ' << pair.key;
            }
        }
    }
}

TEST(Find_Default_Text, SetsOnAnExactHitAndLeavesTheResultOtherwise)
{
    // Form_X stands here twice with different texts, so a search that ran on past the first hit
    // would give "Second".
    const Default_Text_Pair pairs[] = {{"Form_X", "Window X"}, {"Label_X", "Caption"}, {"Form_X", "Second"}};
    const struct {
        const char* key;
        const char* result;
    } cases[] = {
        {"Form_X", "Window X"},  // first row of a key
        {"Label_X", "Caption"},
        {"form_x", "kept"},
        {"Missing", "kept"},
    };
    for (const auto& c : cases) {
        // Set afresh for each case, so a result left alone can be told from one that was cleared
        // or carried over.
        QString result = "kept";
        Find_Default_Text(pairs, c.key, result);
        EXPECT_EQ(result, c.result) << c.key;
    }
}

}  // namespace
