/*
 * Checks how car configuration files are saved and loaded: which parts go in or out for a given
 * page and program profile, in which order, and what becomes of CFG_Unsaved and Car_Num_Changed.
 * The usual path is to fill the global record and settings, call Configuration_Save_File or
 * Configuration_Load_File, and compare the result code, the bytes on disk, the record and the
 * messages. Step_Recorder hooks into steps that run during a save or load, so that their order can
 * be compared as a list of names. Record, settings, profile and views are shared globals, so a
 * test has to set the ones it relies on before it makes the call.
 */
#include "car_files_fixture.h"

#include "config/acb_page_view.h"
#include "config/calibration_curve_rules.h"
#include "config/car_name.h"
#include "config/history_copies.h"
#include "config/rpm_depend.h"
#include "config/temporary_runs.h"
#include "config/wizard_save.h"
#include "link/param_neighbours.h"
#include "record/ecu_image.h"
#include "frame/english_text.h"
#include "frame/language.h"
#include "frame/view_steps.h"
#include "frame/work_paths.h"
#include "link/live_status.h"
#include "support/test_files.h"
#include "support/test_hosts.h"
#include "support/chart_view_recorder.h"

namespace {

using test_support::Read_Bytes;
using test_support::Write_Bytes;
using View = test_support::Shown_View;

// The factors shown on the adjustment page: "ADJ_Show" once per showing.
struct Factor_Show_Recorder : ACB_Page_View {
    // This is the owner's list and not a copy, so showings of the factors fall into place among
    // the other recorded steps. The list must outlive this object.
    QStringList& steps;
    explicit Factor_Show_Recorder(QStringList& s) : steps(s) { Set_ACB_View(this); }
    ~Factor_Show_Recorder() override { Set_ACB_View(nullptr); }
    void Set_Factor_Position(int n, int) override
    {
        // Only factor 1 leaves an entry; otherwise a showing that positions several factors would
        // be recorded several times.
        if (n == 1)
            steps << QStringLiteral("ADJ_Show");
    }
};

// Binds every waiting step so that it records its name and, for the writers,
// leaves a key of its own in the file; the identity and gate steps are recorded
// by the link's host.
struct Step_Recorder : RPM_Depend_View {
    // Must stay above link and factors: members are initialised in the order of declaration, and
    // both take a reference to this list.
    QStringList steps;
    test_support::Recording_Link_Host link{steps};
    Factor_Show_Recorder factors{steps};

    // Reading the grid's keys builds it twice: the reset, then the file's texts.
    void Grid_Built() override
    {
        // Only neighbouring repeats are merged, so a second reading of the grid after some other
        // step would still appear in the list.
        if (steps.isEmpty() || steps.last() != QLatin1String("GRID_Read"))
            steps << QStringLiteral("GRID_Read");
    }
    // The body of a destructor runs before the members are destroyed, so the grid's view is
    // unhooked while steps still exists.
    ~Step_Recorder() override { Set_RPM_Depend_View(nullptr); }

    explicit Step_Recorder()
    {
        auto note = [this](const char* name) { return [this, name] { steps << QString::fromLatin1(name); }; };
        // The returned lambda takes any arguments, so it fits a writing step whatever that step is
        // passed. Its key, such as Mark_LAMBDA, enters the key store at the moment the step runs,
        // and so its place in the file shows when that was.
        auto write = [this](const char* name) {
            return [this, name](const auto&...) {
                steps << QString::fromLatin1(name);
                Key_Set(QStringLiteral("Mark_%1").arg(QLatin1String(name)), QStringLiteral("1"), QString());
            };
        };
        View_Step_Table& n = View_Steps;
        n.Lambda_Read_Keys = note("LAMBDA_Read");
        n.Lambda_Write_Keys = write("LAMBDA");
        chart.On_Axes = note("CLB_Redraw");
        page.On_Show = note("Show");
        Configuration_Set_View(&page);
        Set_RPM_Depend_View(this);
    }

    // Although declared below the constructor, page and chart are built before its body runs,
    // which is why the body can already hook them up.
    test_support::Recording_Configuration_View page;
    test_support::Chart_View_Recorder chart;
};

TEST_F(Car_Files_Test, SaveWritesEachPartWhereItBelongs)
{
    // A set car number, Save_Load_Data or the installer profile each lead to a whole save, which
    // clears CFG_Unsaved. Otherwise the page shown decides: the configuration page adds the
    // configuration keys, the calibration page adds the curve, and another page leaves just the
    // factors. Such a partial save keeps CFG_Unsaved true, because part of the record is still not
    // on disk.
    const struct {
        const char* name;
        bool installer;
        bool car_num_set;
        bool save_load_data;
        test_support::Shown_View shown;
        bool configuration;  // the configuration keys with the extended ones and the errors
        QStringList steps;
        bool unsaved_after;
    } cases[] = {
        {"car number", false, true, false, View::General, true, {"ADJ", "CLB"}, false},
        {"save and load together", false, false, true, View::None, true, {"ADJ", "CLB"}, false},
        {"configuration page", false, false, false, View::Configuration, true, {"ADJ"}, true},
        {"calibration page", false, false, false, View::Calibration, false, {"ADJ", "CLB"}, true},
        {"other page", false, false, false, View::General, false, {"ADJ"}, true},
        {"installer", true, false, false, View::General, true, {"ADJ", "CLB"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set_Current_Profile(c.installer ? Program_Profile::Installer() : Program_Profile::Workshop());
        Step_Recorder recorder;
        test_support::Test_Frame_Host frame;
        frame.shown = c.shown;
        Defaults();
        ErrPress_Flags = 0x01;  // one error entry goes with the configuration
        Car_Num_Set = c.car_num_set;
        Settings->Save_Load_Data = c.save_load_data;
        CFG_Unsaved = true;
        // The pointer difference is the row's index, so the rows write P0.cfg to P5.cfg. With one
        // shared file, keys left by an earlier row could pass for keys of this one.
        const QString name = QStringLiteral("P%1.cfg").arg(&c - cases);
        Settings->CFG_File_Name = name;
        ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
        const QByteArray bytes = Read_Bytes(Cfg_Path(name));
        // Saving the factors and the curve records no step, so ADJ and CLB are derived from keys
        // found in the file. The comparison below also proves that no hooked step ran, since any
        // other name in the list would make it fail.
        QStringList steps = recorder.steps;
        if (bytes.contains("ACB_Inject_Factor1 "))  // the factors' keys: written first
            steps.prepend(QStringLiteral("ADJ"));
        if (bytes.contains("Gas_Point_0 "))  // the curve's own keys: it was written last
            steps << QStringLiteral("CLB");
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(CFG_Unsaved, c.unsaved_after);
        // The space after the name ends the key, so a longer key that begins the same way does not
        // match. The four keys checked here must be present together or absent together.
        EXPECT_EQ(bytes.contains("PG_Temper "), c.configuration);
        EXPECT_EQ(bytes.contains("Inject_Accelerator "), c.configuration);
        EXPECT_EQ(bytes.contains("Petrol_Filter_Factor "), c.configuration);
        EXPECT_EQ(bytes.contains("Total error 1 "), c.configuration);
    }
}

TEST_F(Car_Files_Test, NeighbourKeysFollowInFileOrder)
{
    Step_Recorder recorder;
    Recording_View page;
    page.lambda_button = true;
    // Takes the place of the recorder's own page, because this one reports a lambda button, and
    // the lambda keys are written only with it.
    Configuration_Set_View(&page);
    RPM_Depend_On = true;
    Defaults();
    Car_Num_Set = true;
    Settings->CFG_File_Name = QStringLiteral("ORDER.cfg");
    ErrPress_Flags = 0x01;
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    ASSERT_TRUE(Key_File_Load(Cfg_Path(QStringLiteral("ORDER.cfg"))));
    QStringList order;
    // Key_List holds the names in upper case and in file order, so a few marker keys are enough to
    // show how the parts follow each other. Mark_LAMBDA, for instance, is found here as
    // MARK_LAMBDA.
    for (const QString& key : Key_List)
        if (key.startsWith(QLatin1String("MARK_")) || key == QLatin1String("ACB_INJECT_FACTOR1") ||
            key == QLatin1String("PROGRAM_NAME") ||
            key == QLatin1String("DATE_SAVE") || key == QLatin1String("PETROL_FILTER_FACTOR") ||
            key == QLatin1String("TOTAL") || key == QLatin1String("GAS_POINT_0") ||
            key == QLatin1String("COLS_NUMBER"))
            order << key;
    Key_File_Close();
    // A key's name ends at the first space, which is why the error entry is listed as TOTAL. The
    // grid's keys and the lambda keys must come after the configuration and before the errors, and
    // the curve's keys come last.
    EXPECT_EQ(order, (QStringList{"ACB_INJECT_FACTOR1", "PROGRAM_NAME", "DATE_SAVE", "PETROL_FILTER_FACTOR", "COLS_NUMBER",
                                  "MARK_LAMBDA", "TOTAL", "GAS_POINT_0"}));  // "Total error 1"

    // Without the grid and the lambda corrector their keys are not written.
    recorder.steps.clear();
    RPM_Depend_On = false;
    page.lambda_button = false;
    Settings->CFG_File_Name = QStringLiteral("PLAIN.cfg");
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    // The list was cleared after the first save, which had recorded LAMBDA, so an empty list means
    // that the lambda writer was not called this time.
    EXPECT_TRUE(recorder.steps.isEmpty());
    const QByteArray plain = Read_Bytes(Cfg_Path(QStringLiteral("PLAIN.cfg")));
    EXPECT_TRUE(plain.contains("ACB_Inject_Factor1 "));
    EXPECT_TRUE(plain.contains("Gas_Point_0 "));
    EXPECT_FALSE(plain.contains("Cols_Number "));
}

TEST_F(Car_Files_Test, LoadReadsEachPartWhereItBelongs)
{
    Defaults();
    CLB_Set_Points_Count(true);
    CLB_Default_Points();  // a curve a load takes
    Settings->CFG_File_Name = QStringLiteral("L.cfg");
    // Six different values, so a byte that ended up at the wrong cylinder could be noticed. The
    // last one, 135, is the one followed through the loads below.
    Inject_Factor = {130, 131, 132, 133, 134, 135};
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    CFG_Load_Path = Cfg_Path(QStringLiteral("L.cfg"));

    const QStringList configuration{"Hours", "GRID_Read", "Gates", "Show"};
    const QStringList calibration{"CLB_Redraw"};  // after the curve's keys were read
    // In the workshop the factors are shown whichever page is open. The calibration page also
    // takes the hours and the gates but neither reads the grid nor shows the configuration, while
    // the oscilloscope page takes nothing beyond the factors.
    const struct {
        const char* name;
        bool installer;
        bool save_load_data;
        test_support::Shown_View shown;
        QStringList steps;
    } cases[] = {
        {"save and load together", false, true, View::General, QStringList{"ADJ_Show"} + configuration + calibration},
        {"configuration page", false, false, View::Configuration, QStringList{"ADJ_Show"} + configuration},
        {"calibration page", false, false, View::Calibration, QStringList{"ADJ_Show", "Hours", "Gates"} + calibration},
        {"other page", false, false, View::Oscilloscope, {"ADJ_Show"}},
        // The installer's factors are the loading window's: none is shown.
        {"installer", true, false, View::Oscilloscope, configuration + calibration},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Set_Current_Profile(c.installer ? Program_Profile::Installer() : Program_Profile::Workshop());
        Step_Recorder recorder;
        test_support::Test_Frame_Host frame;
        frame.shown = c.shown;
        Settings->Save_Load_Data = c.save_load_data;
        Car_Num_Changed = true;
        // Zeroed before each load, so that 135 in the last place can only have come from the file.
        Inject_Factor.fill(0);
        ASSERT_TRUE(Configuration_Load_File());
        EXPECT_EQ(recorder.steps, c.steps);
        // An installer's load keeps the factors apart from the record: Inject_Factor[5] is still 0
        // after the load and becomes 135 only through Car_File_Held_Take. In the workshop the load
        // itself fills the record.
        if (c.installer) {
            EXPECT_EQ(Inject_Factor[5], 0) << "the window's until its Transmit";
            Car_File_Held_Take();  // the window's Transmit starts its write
        }
        EXPECT_EQ(Inject_Factor[5], 135);  // the byte as saved
        EXPECT_FALSE(Car_Num_Changed);
    }

    // A missing file changes nothing, and says so.
    Step_Recorder recorder;
    // Set again because the loads above cleared it; only a flag that is true can show that the
    // refused load left it alone.
    Car_Num_Changed = true;
    CFG_Load_Path = Cfg_Path(QStringLiteral("NONE.cfg"));
    EXPECT_FALSE(Configuration_Load_File());
    EXPECT_TRUE(recorder.steps.isEmpty());
    EXPECT_TRUE(Car_Num_Changed);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("NONE.cfg"))) << messages[0].toStdString();
}

// With a language chosen whose file holds the message, the user reads it in
// that language, the path in its place; a message the file lacks is English.
TEST_F(Car_Files_Test, A_Load_Refused_Is_Told_In_The_Chosen_Language)
{
    ASSERT_TRUE(QDir().mkpath(Language_Dir));
    // The first line names the language, and the next holds a message key followed by its text,
    // with %1 where the path goes. The file must be on disk before Lang_Find_Files looks for
    // languages.
    test_support::Write_Bytes(Language_Dir + QStringLiteral("Deutsch.lng"),
                              "Deutsch\r\nMsg_Car_File_Gone %1 ist nicht (mehr) da: nichts wurde geladen.\r\n");
    Lang_Find_Files();
    Settings->Language = QStringLiteral("Deutsch");
    CFG_Load_Path = Cfg_Path(QStringLiteral("NONE.cfg"));
    EXPECT_FALSE(Configuration_Load_File());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], CFG_Load_Path + QStringLiteral(" ist nicht (mehr) da: nichts wurde geladen."));

    // The language file has no line for this key, so the English text is expected although Deutsch
    // is chosen.
    EXPECT_EQ(Car_Name_Fault_Text(Car_Name_Fault::Empty, QString()),
              English_Text(QStringLiteral("Msg_Car_Num_Empty")));
    // Two empty strings would also be equal, so this makes sure that the comparison above compared
    // a real text.
    EXPECT_FALSE(English_Text(QStringLiteral("Msg_Car_Num_Empty")).isEmpty());
}

// The installer saves the injector accelerator and the per-cylinder factors
// it holds, over a workshop's file or into a new one: the workshop, loading
// the file after another car, gets this car's values, not the other's.
TEST_F(Car_Files_Test, An_Installer_File_Carries_Its_Accelerator_And_Factors_To_The_Workshop)
{
    // The two sets share only the second value, 0x77. In the other five places a factor left over
    // from the other car would show.
    const std::array<std::uint8_t, 6> drova_factors{0x83, 0x77, 0x8C, 0x7D, 0x85, 0x75};
    const std::array<std::uint8_t, 6> other_factors{0x96, 0x77, 0x80, 0x80, 0x80, 0x80};
    // Makes the workshop's saves and loads cover the whole file, whichever page is shown.
    Settings->Save_Load_Data = true;
    for (const bool over_a_workshop_file : {false, true}) {
        SCOPED_TRACE(over_a_workshop_file ? "over a workshop file" : "a new file");
        const QString name = over_a_workshop_file ? QStringLiteral("OVER.cfg") : QStringLiteral("NEW.cfg");
        Settings->CFG_File_Name = name;
        // Puts the other car's values, accelerator 33 and other_factors, into the file first. The
        // installer's save must then replace keys that already exist, where the other round adds
        // them to a new file.
        if (over_a_workshop_file) {
            Set_Current_Profile(Program_Profile::Workshop());
            Defaults();
            Configuration.Inject_Accelerator = 33;
            Inject_Factor = other_factors;
            ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
        }
        Set_Current_Profile(Program_Profile::Installer());
        Defaults();
        Configuration.Inject_Accelerator = 27;
        Inject_Factor = drova_factors;
        ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
        const QByteArray bytes = Read_Bytes(Cfg_Path(name));
        EXPECT_TRUE(bytes.contains("Inject_Accelerator "));
        EXPECT_TRUE(bytes.contains("ACB_Inject_Factor1 "));

        // Another car in the workshop, then this car's file.
        Set_Current_Profile(Program_Profile::Workshop());
        Defaults();
        // The record holds the other car just before the load, so a key missing from the file
        // would leave 33 here instead of 27.
        Configuration.Inject_Accelerator = 33;
        Inject_Factor = other_factors;
        CFG_Load_Path = Cfg_Path(name);
        ASSERT_TRUE(Configuration_Load_File());
        EXPECT_EQ(Configuration.Inject_Accelerator, 27);
        EXPECT_EQ(Inject_Factor, drova_factors);
    }
}

// The installer's save after a write stores what the ECU holds: the parts its
// image knows as it knows them, and for a part it does not know (factors 5
// and 6 never read, the curve and the grid of an ECU not read yet) the file
// keeps what it held, never the record's value that was not sent. The record
// keeps its unsent values.
TEST_F(Car_Files_Test, The_Installers_Save_After_A_Write_Keeps_What_The_ECU_Image_Does_Not_Know)
{
    Set_Current_Profile(Program_Profile::Installer());
    Defaults();
    RPM_Depend_On = true;
    RPM_Depend_Default();
    Car_Num_Set = true;
    Car_Num_Changed = false;
    Settings->CFG_File_Name = QStringLiteral("AB123.cfg");
    const QString path = Cfg_Path(QStringLiteral("AB123.cfg"));
    // Each source has values of its own, so a value read back tells where it came from: the file
    // starts with 41 and factors from 0x70, the ECU image gets 33 and factors from 0x81, and the
    // record ends with 50 and factors from 0x90.
    Inject_Factor = {0x70, 0x71, 0x72, 0x73, 0x74, 0x75};
    Configuration.PG_Temper = 41;
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    // Reads the file afresh at each call, so the same lambda serves before and after the second
    // save. A missing key gives "(none)", which cannot be mistaken for an empty value.
    const auto key = [&](const QString& name) {
        return Key_File_Read(path, name) ? Key_Value : QStringLiteral("(none)");
    };
    const QString gas_2 = key(QStringLiteral("Gas_Point_2"));
    const QString cell = key(QStringLiteral("Cell_0_0"));

    // What this ECU holds: its configuration and factors 1 to 4.
    Configuration.PG_Temper = 33;
    ECU_Image_Take_Configuration(Configuration);
    // Six values are passed, but the range 0, 4 marks only the first four as known. 0x85 and 0x86
    // must therefore not turn up in the file.
    ECU_Image_Take_Factors({0x81, 0x82, 0x83, 0x84, 0x85, 0x86}, 0, 4);
    // The record's unsent values.
    Configuration.PG_Temper = 50;
    Inject_Factor = {0x90, 0x91, 0x92, 0x93, 0x94, 0x95};
    // The curve and the grid are changed in the record only, and the image is given neither. Both
    // changes must stay out of the file.
    CLB_Gas_Point[2] += 700;
    RPM_Grid.Cell(0, 0) = QStringLiteral("1,99");
    CFG_Unsaved = true;
    // Here the save is not called directly: this step makes it once the image knows the ECU's
    // configuration, and the cleared CFG_Unsaved shows that it took place.
    Configuration_Live_Request_Step();
    ASSERT_FALSE(CFG_Unsaved) << "the save after the write";

    EXPECT_EQ(key(QStringLiteral("PG_Temper")), QStringLiteral("33"));
    // The known factors are written from the image, 0x81 to 0x84 as 129 to 132. Cylinders 5 and 6
    // keep the file's 0x74 and 0x75, that is 116 and 117, and not the record's 0x94 and 0x95.
    const QStringList factors{"129", "130", "131", "132", "116", "117"};  // 0x81..0x84, then the file's 0x74, 0x75
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(key(QStringLiteral("ACB_Inject_Factor%1").arg(n)), factors[n - 1]) << "cylinder " << n;
    EXPECT_EQ(key(QStringLiteral("Gas_Point_2")), gas_2) << "no curve known: the file's";
    EXPECT_EQ(key(QStringLiteral("Cell_0_0")), cell) << "no grid known: the file's";
    EXPECT_EQ(Configuration.PG_Temper, 50) << "the record keeps its unsent values";
    EXPECT_EQ(Inject_Factor[4], 0x94);
    EXPECT_EQ(RPM_Grid.Cell(0, 0), QStringLiteral("1,99"));
}

TEST_F(Car_Files_Test, FailedSaveIsReportedAndStaysUnsaved)
{
    // A folder that already bears the file's name makes the write fail without any change to
    // access rights.
    ASSERT_TRUE(QDir().mkpath(Cfg_Path(QStringLiteral("BUSY.cfg"))));  // a folder where the file should go
    Defaults();
    Car_Num_Set = true;
    CFG_Unsaved = true;
    Settings->CFG_File_Name = QStringLiteral("BUSY.cfg");
    EXPECT_EQ(Configuration_Save_File(), CFG_Save_Result::Failed);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("BUSY.cfg"))) << messages[0].toStdString();
    EXPECT_TRUE(CFG_Unsaved);
    // A history copy belongs to a save that succeeded, so a failed one must not even create the
    // folder.
    EXPECT_FALSE(QFileInfo::exists(Cfg_Path(QStringLiteral("History"))));
    EXPECT_TRUE(Key_List.isEmpty());  // the store is released
}

TEST_F(Car_Files_Test, EverySaveLeavesAHistoryCopyOfThatMinute)
{
    Defaults();
    Settings->CFG_File_Name = QStringLiteral("X1.cfg");
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    // The copy's path comes from the file's base name and the test's clock: a folder for year and
    // month, then day, hour and minute as the name. Seconds are not part of it, so saves within
    // one minute share a copy.
    const QString copy = Cfg_Path(QStringLiteral("History/X1/2011.01/01_09.03.cfg"));
    EXPECT_EQ(Read_Bytes(copy), Read_Bytes(Cfg_Path(QStringLiteral("X1.cfg"))));

    // Changes the content, so that the copy can match the file again only if the second save
    // replaced it.
    Configuration.PG_Temper = 55;
    now = now.addSecs(3);  // same minute
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    EXPECT_EQ(Read_Bytes(copy), Read_Bytes(Cfg_Path(QStringLiteral("X1.cfg"))));
    // The search text has to carry the file's exact padding: PG_Temper is 9 characters and 10
    // spaces follow, so the value starts after 19.
    EXPECT_TRUE(Read_Bytes(copy).contains("PG_Temper          55 "));
    EXPECT_EQ(QDir(QFileInfo(copy).path()).entryList(QDir::Files).size(), 1);
}

TEST_F(Car_Files_Test, MissingFolderFallsBackToTheWorkFoldersConfig)
{
    Defaults();
    Settings->CFG_File_Path = work + QStringLiteral("Gone/Deeper");
    Settings->CFG_File_Name = QStringLiteral("X2.cfg");
    // The usual folder goes as well as the chosen one, so the save has to create a folder before
    // it can write.
    ASSERT_TRUE(QDir(cfg).removeRecursively());
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    // The setting follows the fallback, so it names the folder that really holds the file.
    EXPECT_EQ(Settings->CFG_File_Path, work + QStringLiteral("Config"));
    EXPECT_TRUE(QFileInfo::exists(Cfg_Path(QStringLiteral("X2.cfg"))));
}

TEST_F(Car_Files_Test, OverwriteQuestionDecidesWhereTheSaveGoes)
{
    // Each row is one way to answer the question. Yes saves over AB1.cfg, No with a path saves
    // there, and No without a path cancels. A name that is too long also ends as Cancelled, but
    // with a message to tell the user why.
    const struct {
        const char* name;
        Overwrite_Answer answer;
        CFG_Save_Result result;
        const char* saved_as;  // nullptr: nothing saved
        bool message;
    } cases[] = {
        {"yes", {true, {}}, CFG_Save_Result::Saved, "AB1.cfg", false},
        {"no, other file", {false, QStringLiteral("%1/NEW1.cfg")}, CFG_Save_Result::Saved, "NEW1.cfg", false},
        {"no, then cancel", {false, {}}, CFG_Save_Result::Cancelled, nullptr, false},
        {"no, name too long", {false, QStringLiteral("%1/TOOLONGNAME.cfg")}, CFG_Save_Result::Cancelled, nullptr, true},
    };
    const QByteArray original("PG_Temper          11 {}\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row starts from the same disk state, with AB1.cfg holding 11 and no NEW1.cfg,
        // because the rows before may have changed both.
        Write_Bytes(Cfg_Path(QStringLiteral("AB1.cfg")), original);
        QFile::remove(Cfg_Path(QStringLiteral("NEW1.cfg")));
        Recording_Car_View view;
        view.answer = c.answer;
        // The table cannot hold the temporary folder's path as a literal, so %1 in the chosen path
        // is replaced by it here.
        view.answer.Chosen_Path.replace(QStringLiteral("%1"), cfg);
        Car_File_Set_View(&view);
        Defaults();
        messages.clear();
        Settings->CFG_File_Path = cfg;
        Settings->CFG_File_Name = QStringLiteral("AB1.cfg");
        Car_Num_Set = true;
        Car_Num_Changed = true;
        CFG_Unsaved = true;

        EXPECT_EQ(Configuration_Save_File(), c.result);
        ASSERT_EQ(view.questions.size(), 1);
        EXPECT_TRUE(view.questions[0].startsWith(Cfg_Path(QStringLiteral("AB1.cfg")) + QLatin1Char(' ')));
        EXPECT_TRUE(view.questions[0].endsWith(QStringLiteral("Overwrite?")));
        EXPECT_EQ(!messages.isEmpty(), c.message);
        const bool saved = c.saved_as != nullptr;
        EXPECT_EQ(CFG_Unsaved, !saved);
        EXPECT_EQ(Car_Num_Changed, !saved);
        // AB1.cfg may change only if the save went there. For "yes" both halves are false, so the
        // bytes must differ from the original; for NEW1.cfg the second half is true, and for a
        // cancel the first, so they must be equal.
        EXPECT_EQ(Read_Bytes(Cfg_Path(QStringLiteral("AB1.cfg"))) == original, !saved || QString(c.saved_as) != "AB1.cfg");
        if (saved) {
            EXPECT_EQ(Settings->CFG_File_Name, QString::fromLatin1(c.saved_as));
            // 40 is the value Defaults put into the record, as opposed to the 11 of the original
            // file.
            EXPECT_TRUE(Read_Bytes(Cfg_Path(QString::fromLatin1(c.saved_as))).contains("PG_Temper          40 "));
            // The choice is kept in the settings file at once.
            EXPECT_TRUE(Read_Bytes(Settings_File_Name()).toUpper().contains(QByteArray("CFG_FILE_NAME      ") +
                                                                            QByteArray(c.saved_as).toUpper()));
            EXPECT_EQ(view.shown_name, QString::fromLatin1(c.saved_as));
        }
        if (QString(c.saved_as) == "NEW1.cfg") {
            // Saving under another name also changes the car number shown, to the new file's name
            // without its extension.
            EXPECT_EQ(view.car_num_text, QStringLiteral("NEW1"));
        }
        EXPECT_FALSE(QFileInfo::exists(Cfg_Path(QStringLiteral("TOOLONGNAME.cfg"))));
        // The view is local to this round of the loop, so it must be detached before it is
        // destroyed.
        Car_File_Set_View(nullptr);
    }
}

TEST_F(Car_Files_Test, AnOpenQuestionIsAskedOnceAndSavesWhenAnswered)
{
    Write_Bytes(Cfg_Path(QStringLiteral("AB2.cfg")), "PG_Temper          11 {}\r\n");
    Recording_Car_View view;
    // Makes the view keep the question open instead of answering inside the save call, as real
    // dialogs do.
    view.answer_now = false;
    Car_File_Set_View(&view);
    Defaults();
    Settings->CFG_File_Name = QStringLiteral("AB2.cfg");
    Car_Num_Set = true;
    Car_Num_Changed = true;
    CFG_Unsaved = true;

    EXPECT_EQ(Configuration_Save_File(), CFG_Save_Result::Asking);
    // A save that comes while the question is open must not ask again: it returns Asking and the
    // count of questions stays at 1.
    EXPECT_EQ(Configuration_Save_File(), CFG_Save_Result::Asking);  // the next work-data request
    EXPECT_EQ(view.questions.size(), 1);
    EXPECT_TRUE(Overwrite_Question_Open());
    EXPECT_TRUE(CFG_Unsaved);

    // The answer itself completes the pending save. No further call to Configuration_Save_File is
    // made, yet the file changes from 11 to 40 and CFG_Unsaved is cleared.
    view.Answer_Later(Overwrite_Answer{true, {}});
    EXPECT_FALSE(Overwrite_Question_Open());
    EXPECT_FALSE(CFG_Unsaved);
    EXPECT_TRUE(Read_Bytes(Cfg_Path(QStringLiteral("AB2.cfg"))).contains("PG_Temper          40 "));
    Car_File_Set_View(nullptr);
}

// A sweep or search holds values of its own in the record: Save (and Save
// As, which saves the file it chose), the wizard's step save, and an answer to
// the overwrite question asked before the run began write nothing and say
// why. Once the run holds nothing, the same saves write.
TEST_F(Car_Files_Test, No_Save_Writes_The_Record_While_A_Run_Holds_Values_Of_Its_Own)
{
    Write_Bytes(Cfg_Path(QStringLiteral("ASK1.cfg")), "PG_Temper          11 {}\r\n");
    Recording_Car_View view;
    view.answer_now = false;
    Car_File_Set_View(&view);
    Defaults();
    Car_Num_Set = true;
    bool holds = false;
    // The lambda reads holds by reference, so changing the variable begins and ends the hold
    // without a new registration. The name given here is the one the refusal message must contain.
    const Temporary_Run_Registration run = Register_Temporary_Run({QStringLiteral("sweep"), [&holds] { return holds; }, {}, {}});
    Settings->CFG_File_Name = QStringLiteral("ASK1.cfg");
    Car_Num_Changed = true;
    // Opens the question while the run holds nothing; its answer is the first entry of the table
    // and arrives when the run already does.
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Asking);

    holds = true;
    const struct {
        const char* name;
        std::function<void()> save;
        const char* file;
    } saves[] = {
        {"an answer that came after the start", [&view] { view.Answer_Later(Overwrite_Answer{true, {}}); }, "ASK1.cfg"},
        {"Save",
         [] {
             Settings->CFG_File_Name = QStringLiteral("RUN1.cfg");
             EXPECT_EQ(Configuration_Save_File(), CFG_Save_Result::Failed);
         },
         "RUN1.cfg"},
        {"the wizard's step",
         [] { EXPECT_EQ(Wizard_Save_Steps(3, QStringLiteral("RUN2")), Wizard_Save_Result::Refused); }, "RUN2.cfg"},
    };
    for (const auto& s : saves) {
        SCOPED_TRACE(s.name);
        // Read before the attempt, so one comparison serves both ASK1.cfg, which has content to
        // keep, and the two names under which nothing was saved yet.
        const QByteArray before = Read_Bytes(Cfg_Path(QString::fromLatin1(s.file)));
        messages.clear();
        s.save();
        EXPECT_EQ(Read_Bytes(Cfg_Path(QString::fromLatin1(s.file))), before);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QStringLiteral("sweep"))) << messages[0].toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(Cfg_Path(QStringLiteral("History"))));

    holds = false;
    Settings->CFG_File_Name = QStringLiteral("RUN1.cfg");
    // The same two saves now succeed, which shows that the refusals came from the hold and not
    // from the names or the settings.
    EXPECT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    EXPECT_EQ(Wizard_Save_Steps(3, QStringLiteral("RUN2")), Wizard_Save_Result::Saved);
    Car_File_Set_View(nullptr);
}

TEST(Car_File_State_Of, NamesTheStateOfTheTypedNumber)
{
    // An empty field wins over everything, even an existing file. Next comes the current car,
    // compared without regard to case, so ab1 is AB1 whether or not its file exists. Only for a
    // different number does the existence of a file decide between red and blue.
    const struct {
        const char* edit;
        const char* car_num;
        bool exists;
        const char* key;
        QColor colour;
    } cases[] = {
        {"", "AB1", true, "", QColor()},
        {"ab1", "AB1", false, "Error_CurrentWrite", QColor(0, 128, 0)},
        {"AB2", "AB1", true, "Error_ExistWrite", QColor(255, 0, 0)},
        {"AB2", "AB1", false, "Error_NewWrite", QColor(0, 0, 255)},
    };
    for (const auto& c : cases) {
        const Car_File_Look look = Car_File_State_Of(QString::fromLatin1(c.edit), QString::fromLatin1(c.car_num), c.exists);
        EXPECT_EQ(look.Key, QString::fromLatin1(c.key)) << c.edit;
        EXPECT_EQ(look.Colour, c.colour) << c.edit;
    }
}

TEST_F(Car_Files_Test, CarFileStateShowsTheLabelAndSettlesTheCurrentCar)
{
    Recording_Car_View view;
    Car_File_Set_View(&view);
    Write_Bytes(Cfg_Path(QStringLiteral("AB7.cfg")), "PG_Temper          11 {}\r\n");
    Settings->CFG_File_Name = QStringLiteral("AB7.cfg");
    Configuration.Car_Num = QStringLiteral("AB7");

    view.car_num_text = QStringLiteral("ab7");
    Car_Num_Changed = true;
    // The caller gets the message key, while the view gets the text found for it.
    EXPECT_EQ(Car_File_State(), QStringLiteral("Error_CurrentWrite"));
    EXPECT_TRUE(view.state_visible);
    EXPECT_EQ(view.state_text, QStringLiteral("File : current"));
    // Typing the current car's own number settles the change, so the flag falls to false. The
    // number of another car with a file, as below, leaves it true.
    EXPECT_FALSE(Car_Num_Changed);

    view.car_num_text = QStringLiteral("AB8");
    Car_Num_Changed = true;
    EXPECT_EQ(Car_File_State(), QStringLiteral("Error_ExistWrite"));
    EXPECT_TRUE(Car_Num_Changed);

    view.car_num_text.clear();
    EXPECT_EQ(Car_File_State(), QString());
    // With an empty field the label is hidden, so no state of the previous number stays on screen.
    EXPECT_FALSE(view.state_visible);
    Car_File_Set_View(nullptr);
}

}  // namespace

namespace {

TEST_F(Car_Files_Test, StartFileIsReadUnlessNoneIsChosen)
{
    test_support::Write_Bytes(Cfg_Path(QStringLiteral("Last.cfg")),
                              "PG_Temper          37 {}\r\nCar_Model          Niva {}\r\n");
    Configuration.PG_Temper = 1;
    Configuration.Car_Engine = QStringLiteral("stale");
    // The name Default stands for no chosen file: nothing is read and the 1 set above survives.
    Settings->CFG_File_Name = QStringLiteral("Default");
    EXPECT_FALSE(Configuration_Load_Start_File());
    EXPECT_EQ(Configuration.PG_Temper, 1);

    Settings->CFG_File_Name = QStringLiteral("last.CFG");  // copied from Windows in another case
    EXPECT_TRUE(Configuration_Load_Start_File());
    EXPECT_EQ(Configuration.PG_Temper, 37);
    EXPECT_EQ(Configuration.Car_Model, QStringLiteral("Niva"));
    // The file has no Car_Engine key, and the start load empties the field instead of keeping
    // "stale", so nothing of an earlier car is mixed into this one.
    EXPECT_EQ(Configuration.Car_Engine, QString());
}

}  // namespace
