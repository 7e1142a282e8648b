/*
 * Checks which text a key gives for the chosen language, how language files are listed, and when
 * they are read again. The tests write files into a temporary folder, call Lang_Find_Files to fill
 * the name list, set settings.Language and then look keys up. Lang_Text works by itself, while
 * Lang_Lookup reads the lists held between Lang_Load and Lang_Release. The code under test works
 * through the globals Language_Dir, Settings and Saved_Language, which the fixture points at its
 * own data.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "frame/english_text.h"
#include "frame/language.h"
#include "platform/regular_file.h"
#include "frame/settings.h"
#include "frame/work_paths.h"

namespace {

const QString Lang_Fixtures = QStringLiteral(LANG_FIXTURE_DIR);

// A language folder of our own and a fresh Settings for each test.
class Language_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a usable temporary folder the test must stop here, before the globals are
        // redirected to it.
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkdir("Language"));
        saved_dir = Language_Dir;
        saved_settings = Settings;
        Language_Dir = root.path() + "/Language/";
        Settings = &settings;
        // One test stores a name here and TearDown does not put the old value back, so each test
        // starts by clearing it.
        Saved_Language.clear();
    }
    void TearDown() override
    {
        Language_Dir = saved_dir;
        // The fixture's settings object dies with the test, so the global pointer must leave it
        // first.
        Settings = saved_settings;
    }

    // WriteOnly truncates, so writing the same name again replaces the whole file; tests use this
    // to make a new version. The bytes reach the disk when the local QFile closes on return.
    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(Language_Dir + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    void Copy_Fixture(const QString& fixture, const QString& name)
    {
        ASSERT_TRUE(QFile::copy(Lang_Fixtures + fixture, Language_Dir + name));
    }
    // Lists the folder and chooses a language, as the Settings page does.
    void Choose(const QString& language)
    {
        Lang_Find_Files();
        settings.Language = language;
    }
    // Collects the names from slot 1 up to the first empty slot, or to the end of the array. Slot
    // 0 is left out.
    QStringList Names() const
    {
        QStringList names;
        for (std::size_t i = 1; i < settings.Language_Names.size() && !settings.Language_Names[i].isEmpty(); ++i)
            names.append(settings.Language_Names[i]);
        return names;
    }

    QTemporaryDir root;
    Settings_Class settings;
    QString saved_dir;
    Settings_Class* saved_settings = nullptr;
};

TEST_F(Language_Test, CyrillicFileInWindows1251FallsBackToEnglish)
{
    Copy_Fixture("russian_1251.lng", "Russian.lng");
    // Set before the first lookup, because the charset takes part in decoding a file that is not
    // UTF-8.
    settings.Font_Charset = 204;
    Choose("Russian");

    EXPECT_EQ(Lang_Text("Label_GEN_RPM"), QString::fromUtf8("Обороты"));  // first of two entries
    EXPECT_EQ(Lang_Text("LABEL_GEN_GAS"), QString::fromUtf8("Газ"));  // key case ignored both ways
    EXPECT_EQ(Lang_Text("Error_CFG_Receiv"), QString::fromUtf8("Данные конфигурации не получены"));
    EXPECT_EQ(Lang_Text("Label_GEN_PETROL"), "PETROL");  // not in the file
    EXPECT_EQ(Lang_Text("GP_Link_Rem"), QString());      // in no table
}

TEST_F(Language_Test, Utf8FileIsReadAsUtf8WhateverTheCharset)
{
    Copy_Fixture("ukrainian_utf8.lng", "Ukrainian.lng");
    settings.Font_Charset = 204;
    Choose("Ukrainian");

    EXPECT_EQ(Lang_Text("Label_GEN_RPM"), QString::fromUtf8("Оберти двигуна"));
    EXPECT_EQ(Lang_Text("Label_GEN_GAS"), QString::fromUtf8("Газ і ґніт"));
    // Compared with the built-in table instead of a literal, so the test holds whatever English
    // wording that table has.
    EXPECT_EQ(Lang_Text("Text_Degree"), English_Text("Text_Degree"));
}

TEST_F(Language_Test, EnglishNeverReadsAFile)
{
    Write("English.lng", "header\r\nLabel_GEN_RPM From a file\r\n");
    Choose("English");

    // The built-in name comes first and the file's own name second. Choosing "English" still gives
    // the built-in texts, both by Lang_Text and inside a load.
    EXPECT_EQ(Names(), QStringList({"English", "English"}));
    EXPECT_EQ(Lang_Text("Label_GEN_RPM"), "R.P.M.");
    Lang_Load();
    EXPECT_EQ(Lang_Lookup("Label_GEN_RPM"), "R.P.M.");
    Lang_Release();
}

TEST_F(Language_Test, MissingOrEmptyFileGivesEnglish)
{
    Write("Empty.lng", "");
    // The only line is the header, which is not an entry even though it looks like one.
    Write("Header.lng", "Label_GEN_RPM only a header line");
    Write("Gone.lng", "h\nLabel_GEN_RPM Gone\n");
    Lang_Find_Files();
    ASSERT_TRUE(QFile::remove(Language_Dir + "Gone.lng"));  // listed, then deleted: nothing is cached

    for (const char* language : {"Empty", "Header", "Gone"}) {
        // Set directly and not through Choose, which would list the folder again and drop the
        // deleted "Gone" from the names.
        settings.Language = language;
        EXPECT_EQ(Lang_Text("Label_GEN_RPM"), "R.P.M.") << language;
    }
}

TEST_F(Language_Test, ListsEnglishThenUsableFileNames)
{
    for (const char* name : {"Russian.lng", "deutsch.LNG", "Polski.v2.lng", "Two Words.lng", ".lng", "Notes.txt",
                             "Tab\tName.lng"})
        Write(name, "h\n");
    ASSERT_TRUE(QDir(Language_Dir).mkdir("Folder.lng"));

    Lang_Find_Files();
    // "Polski.v2.lng" is cut at its first dot, and the order ignores case: by plain character
    // codes "Polski" would come before "deutsch". Names with a blank or a tab, an empty name,
    // another extension and a folder are left out.
    EXPECT_EQ(Names(), QStringList({"English", "deutsch", "Polski", "Russian"}));
    // Four names fill slots 1 to 4, so slot 5 is the empty one that ends the list.
    EXPECT_TRUE(settings.Language_Names[5].isEmpty());
    EXPECT_EQ(Find_Language_Names(QString()), QStringList({"English"}));  // folder not set yet
}

TEST_F(Language_Test, ListHoldsRegularFilesOnly)
{
    Write("Russian.lng", "Russian\r\n");
    ASSERT_TRUE(QFile::link(Language_Dir + "Russian.lng", Language_Dir + "Linked.lng"));  // a link to a file counts
    // Opening a FIFO for reading can block until a writer appears, and /dev/zero below never ends,
    // so such names must stay out of the list.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Language_Dir + "Fifo.lng").constData(), 0600), 0);
    ASSERT_TRUE(QDir(Language_Dir).mkdir("Folder.lng"));
    ASSERT_TRUE(QFile::link("/dev/zero", Language_Dir + "Zero.lng"));
    ASSERT_TRUE(QFile::link(Language_Dir + "Gone.lng", Language_Dir + "Dangling.lng"));
    Choose("English");
    EXPECT_EQ(Names(), QStringList({"English", "Linked", "Russian"}));
}

TEST_F(Language_Test, FileIsReadOncePerVersionNotOncePerText)
{
    Write("Polski.lng", "Polski\r\nLabel_GEN_PETROL Benzyna\r\nLabel_GEN_GAS Gaz\r\n");
    Choose("Polski");
    // Taken after the folder is listed, so the differences below count only opens caused by loads
    // and lookups.
    const int before = Regular_File_Opens();
    Lang_Load();
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(Lang_Lookup("Label_GEN_PETROL"), "Benzyna");
        EXPECT_EQ(Lang_Text("Label_GEN_GAS"), "Gaz");  // a load of its own inside the outer one
    }
    Lang_Release();
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Lang_Text("Label_GEN_PETROL"), "Benzyna");
    // One load, 100 lookups inside it and 50 after its release share a single open, so the parsed
    // file outlives Lang_Release.
    EXPECT_EQ(Regular_File_Opens() - before, 1);

    // A changed file is read again and its texts take over.
    Write("Polski.lng", "Polski\r\nLabel_GEN_PETROL Benzyna 95\r\n");
    EXPECT_EQ(Lang_Text("Label_GEN_PETROL"), "Benzyna 95");
    // The new version has no entry for this key. The old "Gaz" must not linger, so the English
    // text comes back.
    EXPECT_EQ(Lang_Text("Label_GEN_GAS"), "GAS");
    EXPECT_EQ(Regular_File_Opens() - before, 2);

    // So is the same file under another charset, which may decode it differently.
    settings.Font_Charset = settings.Font_Charset == 204 ? 238 : 204;
    EXPECT_EQ(Lang_Text("Label_GEN_PETROL"), "Benzyna 95");
    EXPECT_EQ(Regular_File_Opens() - before, 3);
}

TEST_F(Language_Test, ListHoldsAtMostTwentyNames)
{
    for (int i = 0; i < 25; ++i)
        Write(QString("L%1.lng").arg(i, 2, 10, QLatin1Char('0')), "h\n");
    Lang_Find_Files();
    const QStringList names = Names();
    // Of the 25 files L00 to L24, 19 fit beside "English": L00 to L18.
    ASSERT_EQ(names.size(), 20);
    EXPECT_EQ(names.front(), "English");
    EXPECT_EQ(names.back(), "L18");
}

TEST_F(Language_Test, FileIsFoundWithoutRegardToLetterCase)
{
    Write("russian.LNG", "h\nLabel_GEN_RPM Found\n");
    Choose("Russian");
    EXPECT_EQ(Lang_Text("Label_GEN_RPM"), "Found");
}

TEST_F(Language_Test, LanguageThatIsNotListedIsNeverOpened)
{
    Write("Russian.lng", "h\nLabel_GEN_RPM Russian\n");
    QFile outside(root.path() + "/Secret.lng");
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("h\nLabel_GEN_RPM Outside\n");
    // Closing writes the buffered bytes out, so the file outside the folder really holds an entry
    // that a wrong lookup would return.
    outside.close();
    Write("Two Words.lng", "h\nLabel_GEN_RPM Blank\n");
    Lang_Find_Files();

    // "../Secret" would lead to the file just written, "Two Words" exists but its name is not
    // listable, "Polish" has no file yet, and the last name is empty.
    for (const char* language : {"../Secret", "Two Words", "Polish", ""}) {
        settings.Language = language;
        EXPECT_EQ(Lang_Text("Label_GEN_RPM"), "R.P.M.") << language;
    }
    // Added after the list was built: not offered, so not used until listed.
    Write("Polish.lng", "h\nLabel_GEN_RPM Polish\n");
    settings.Language = "Polish";
    EXPECT_EQ(Lang_Text("Label_GEN_RPM"), "R.P.M.");
    Lang_Find_Files();
    EXPECT_EQ(Lang_Text("Label_GEN_RPM"), "Polish");
}

TEST_F(Language_Test, EnglishMenuVariants)
{
    Write("Russian.lng", "h\nLabel_GEN_RPM Russian\n");
    Choose("Russian");

    const struct {
        bool english_menu;
        QString expected;
    } cases[] = {{true, "R.P.M."}, {false, "Russian"}};
    for (const auto& c : cases) {
        settings.English_Menu = c.english_menu;
        EXPECT_EQ(Lang_Text_Menu("Label_GEN_RPM"), c.expected) << c.english_menu;
        Lang_Load();
        EXPECT_EQ(Lang_Lookup_Menu("Label_GEN_RPM"), c.expected) << c.english_menu;
        // English_Menu affects only the menu variants: the plain lookup stays Russian in both
        // cases, and the chosen language name is not changed.
        EXPECT_EQ(Lang_Lookup("Label_GEN_RPM"), "Russian") << c.english_menu;
        Lang_Release();
        EXPECT_EQ(settings.Language, "Russian");
    }
}

TEST_F(Language_Test, LookupsInsideAnotherCallersLoadLeaveItsListsAlone)
{
    Write("Russian.lng", "h\nLabel_GEN_RPM Outer\n");
    Choose("Russian");

    Lang_Load();
    // "Outer" and "Inner" are equally long, so the file's size alone cannot show that it changed.
    Write("Russian.lng", "h\nLabel_GEN_RPM Inner\n");  // the file changes while the caller holds its lists
    EXPECT_EQ(Lang_Text("Label_GEN_RPM"), "Inner");    // a pop-up's own lookup
    Lang_Load();
    EXPECT_EQ(Lang_Lookup("Label_GEN_RPM"), "Inner");
    Lang_Release();
    // Loads nest: the inner release brings back the lists of the outer load, still with the text
    // read before the file changed.
    EXPECT_EQ(Lang_Lookup("Label_GEN_RPM"), "Outer");
    Lang_Release();

    // An operation keeping the chosen name while it works in English.
    settings.English_Menu = true;
    Saved_Language = settings.Language;
    settings.Language = "English";
    Lang_Load();
    EXPECT_EQ(Lang_Text_Menu("Label_GEN_RPM"), "R.P.M.");
    EXPECT_EQ(Lang_Lookup("Label_GEN_RPM"), "R.P.M.");
    Lang_Release();
    // Loads, lookups and releases must leave the saved name alone, as the operation needs it to
    // return to the user's language.
    EXPECT_EQ(Saved_Language, "Russian");
}

TEST_F(Language_Test, UnbalancedCallsAreHarmless)
{
    Write("Russian.lng", "h\nLabel_GEN_RPM Russian\n");
    Choose("Russian");
    // A release with no load before it must not upset later calls: Lang_Text still makes its own
    // load and finds the file's text.
    Lang_Release();
    EXPECT_EQ(Lang_Lookup("Label_GEN_RPM"), "R.P.M.");  // nothing loaded: English
    EXPECT_EQ(Lang_Text("Label_GEN_RPM"), "Russian");
}

}  // namespace
