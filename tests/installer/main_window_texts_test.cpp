// What the installer's main window reads in English: its captions, hints and
// status bar from the installer's own table.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QString>
#include <QTemporaryDir>

#include <optional>

#include "frame/language.h"
#include "frame/settings.h"
#include "frame/work_paths.h"
#include "installer/main_window_texts.h"
#include "support/profile_scope.h"

namespace {

using test_support::Profile_Scope;

// Gives each test its own temporary folder and default settings under the installer profile. The
// members are built before SetUp runs, so the profile is already in force when the settings are
// created.
class Installer_Main_Texts : public ::testing::Test {
protected:
    // The folder is removed when the fixture is destroyed. Members go in reverse order, so the
    // profile scope ends while the folder still exists.
    QTemporaryDir dir;
    Profile_Scope profile{Program_Profile::Installer()};

    // The paths come first, then the settings object, then its defaults. The tests dereference
    // Settings directly, so it has to exist before their bodies start.
    void SetUp() override
    {
        Work_Paths_Init(dir.path(), dir.filePath("Drova"));
        Settings_Create();
        Settings_Default();
    }
};

TEST_F(Installer_Main_Texts, Captions_In_English)
{
    // The degree sign is built from its code point, so the expected text doesn't depend on how the
    // compiler reads this source's encoding.
    const QString degree_c = QString(QChar(0x00B0)) + QLatin1Char('C');
    // The rows stand in the order of the caption table. The loop below compares by index, so
    // moving a row there means moving it here too.
    const struct {
        const char* control;
        QString caption;
    } expected[] = {
        {"Label_RPM", "R.P.M. (r.p.m.)"},
        {"Label_PressVap", "Pressure vaporizer (bar)"},
        {"Label_PressColl", "Pressure collector (bar)"},
        {"Label_PressDiff", "Differential pressure (bar)"},
        {"Label_TempVap", "Temperature vaporizer (" + degree_c + ")"},
        {"Label_TempGas", "Temperature gas (" + degree_c + ")"},
        {"Label_Power", "Power (v)"},
        {"Label_Lambda", "Lambda sensor (v)"},
        {"Label_Gas", "Gas (ms)"},
        {"Label_Petrol", "Petrol (ms)"},
        {"Label_Diagram", "Transitive characteristic (ms)"},
        {"Label_D_Offset", "Offset"},
        {"Label_D_Angl", "Angl"},
        {"Label_Btn_CLB_Default", "Default"},
        {"Label_Config", "Minimal configuration"},
        {"Label_Inject_Type", "Injector"},
        {"Label_Inject_Num", "Quantity of cylinders"},
        {"Label_Level_Type", "Level sensor"},
        {"Label_Virtual_RPM", "Virtual R.P.M."},
        {"Label_ACB_Script_Mode", "AutoCalibration script"},
        {"Label_Btn_OSC", "Oscilloscope"},
        {"Label_Btn_Injection", "Injection"},
        {"Label_Btn_Loader", "Loader"},
        {"Label_Btn_Setting", "Setting"},
        {"Label_Btn_Scheme", "Scheme"},
        {"Label_Btn_About", "About"},
        {"Label_Btn_Errors", "Errors"},
        {"Label_Btn_Password", "Password"},
    };
    const auto rows = drova::Main_Caption_Rows();
    // Must be an ASSERT: a longer table would otherwise make the loop read past the end of
    // expected.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_STREQ(rows[i].Control, expected[i].control);
        EXPECT_EQ(drova::Caption_Text(rows[i]), expected[i].caption) << expected[i].control;
    }
    EXPECT_EQ(drova::Start_Caption(false), "START");
    EXPECT_EQ(drova::Start_Caption(true), "STOP");
}

TEST_F(Installer_Main_Texts, Every_Hint_Has_A_Text)
{
    // Gathers control names across the rows, so a control listed under two hints is caught even
    // when the rows are far apart.
    QSet<QString> controls;
    for (const drova::Hint_Row& row : drova::Main_Hint_Rows()) {
        EXPECT_FALSE(drova::Hint_Text(row).isEmpty()) << row.Key;
        for (const char* control : row.Controls) {
            // A row can have empty slots in its list of controls; a null one names nothing and is
            // passed over.
            if (!control)
                continue;
            EXPECT_FALSE(controls.contains(QLatin1String(control))) << control << " has one hint";
            controls.insert(QLatin1String(control));
        }
    }
    // Counts distinct names, so giving a hint to a further control means raising this number.
    EXPECT_EQ(controls.size(), 36);
    // The expected hint is one unbroken line of 37 characters, far below the length set here.
    Settings->Hint_Length = 1000;
    EXPECT_EQ(drova::Gas_Inject_All_Hint(), "\"A\" or \"*\" - All gas injectors on/off");
}

TEST_F(Installer_Main_Texts, Status_Bar)
{
    drova::Status_Input in;
    in.Port_Name = "COM1";
    drova::Status_Texts out = drova::Status_Panel_Texts(in);
    EXPECT_EQ(out.Port, "COM1 Closed");
    EXPECT_EQ(out.Connect, "Not connect");
    // Mode is an optional. Without a connection it holds an empty string, which is not the same as
    // holding no value.
    EXPECT_EQ(out.Mode, QString());
    EXPECT_TRUE(out.Version.isEmpty() && out.Date.isEmpty() && out.Work_Gas.isEmpty() && out.Work_Petrol.isEmpty());

    in.Port_Open = true;
    in.Connected = true;
    in.Program_Name = "KV4";
    in.Program_Version = "4.05";
    in.Program_Date = "2010.11.02";
    // Work times go in as minutes and are shown in hours with two decimals: 750 / 60 = 12.50, and
    // 61 / 60 = 1.0167 reads 1.02.
    in.Work_Gas = 750;
    in.Work_Petrol = 61;
    const struct {
        int mode;
        // No value for modes 0 and 3: the connected panel has no text for them, and an empty
        // string would fail the comparison.
        std::optional<QString> shown;
    } modes[] = {{1, "Petrol"}, {2, "Automatic"}, {3, std::nullopt}, {4, "Gas"}, {0, std::nullopt}};
    for (const auto& m : modes) {
        in.Work_Mode = m.mode;
        out = drova::Status_Panel_Texts(in);
        EXPECT_EQ(out.Port, "COM1 Open");
        EXPECT_EQ(out.Connect, "KV4");
        EXPECT_EQ(out.Version, "Version : 4.05");
        EXPECT_EQ(out.Date, "Date : 2010.11.02");
        EXPECT_EQ(out.Work_Gas, "Gas : 12.50 h");
        EXPECT_EQ(out.Work_Petrol, "Petrol : 1.02 h");
        EXPECT_EQ(out.Mode, m.shown) << m.mode;
    }
}

// The mode cell shown at connection reads what a later switch of mode shows,
// in the chosen language (the fitters' German file names the modes).
TEST_F(Installer_Main_Texts, Mode_Cell_Reads_The_Languages_Mode_Text_From_The_Connection_On)
{
    // The folder has to exist before the copy, because QFile::copy doesn't create it, and the file
    // has to be in place before the language files are looked for.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Language")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(DROVA_FIXTURE_DIR "German.lng"), dir.filePath("Language/German.lng")));
    Lang_Find_Files();
    Settings->Language = QStringLiteral("German");
    drova::Status_Input in;
    in.Port_Open = true;
    in.Connected = true;
    const struct {
        int mode;
        const char* key;
        const char* german;
    } modes[] = {{1, "Panel_WorkMode_Petrol", "Benzin"},
                 {2, "Panel_WorkMode_Automat", "Automatikbetrieb"},
                 {4, "Panel_WorkMode_Gas", "Gasbetrieb"}};
    for (const auto& m : modes) {
        in.Work_Mode = m.mode;
        // The literal pins the German wording itself. The comparison with Lang_Text alone would
        // also pass if both sides fell back to the same other text.
        EXPECT_EQ(drova::Status_Panel_Texts(in).Mode, QString::fromUtf8(m.german)) << m.mode;
        EXPECT_EQ(drova::Status_Panel_Texts(in).Mode, Lang_Text(QLatin1String(m.key))) << m.mode;
    }
}

}  // namespace
