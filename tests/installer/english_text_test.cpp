// The installer's built-in English table, diffed against the workshop's: the
// two programs share most texts, and every difference is named here.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <span>
#include <vector>

#include "frame/english_text.h"
#include "support/profile_scope.h"

namespace {

using test_support::Profile_Scope;

struct Text_Row {
    const char* key;
    const char* text;
};

// Keys whose text differs from the workshop's, with the installer's text.
const Text_Row Differing[] = {
    {"Inject_Num_Hint", "Injector number"},
    {"Level_Type_Hint", "Gas level sensor type"},
    {"TabSheet_Configuration", "Configuration"},
    {"Label_CFG_GP_Pressure", "Differ. pressure (bar)"},
    {"Label_CFG_GP_TempVap", "Vaporizer temp. (°C)"},
    {"GP_Pressure_Hint", "Switching Gas -> Petrol : if differential pressure (bar) is less"},
    {"Label_ACB_Script", "Order on injectors"},
    {"Label_ACB_Script_Mode", "AutoCalibration script"},
    {"ACB_Prompt_Start", "For run autocalibration push button \"START\"."},
    {"Button_About_Diagram", "Installation diagram"},
};

// The installer's own keys: its main window, wizard and dialogs.
const char* const Installer_Only[] = {
    "Open", "Close", "Connect", "Not_Connect", "About", "Gas", "Petrol", "GAS", "PETROL", "Gas_Char", "Petrol_Char",
    "Automat", "RPM", "Press_Vap", "Press_Coll", "Press_Diff", "Temp_Vap", "Temp_Gas", "Lambda_Sensor", "Power",
    "Diagram", "Default", "Offset", "Angl", "Preheating", "Short_Config", "Type", "Number", "Injector",
    "Injector_Number", "Petrol_Filter", "Injection", "Level", "Loader", "Settings", "Oscilloscope", "Scheme", "Help",
    "Errors", "Password", "Start", "Stop", "Continue", "Cancel", "SequentInjection", "NoSequentInjection",
    "MonoInjection", "Pairs-Parallel", "Scaler", "Threshold", "Sensitivity", "Threshold_Sensitivity", "From", "To",
    "Virtual_RPM", "Form_CFG", "Form_CLB", "Form_OSC", "Form_SET", "Form_ERR", "Form_RPM_Set", "Form_Injection_Set",
    "Form_About", "MSG_OLD_Version", "MSG_Start", "MSG_Rep_Start", "MSG_Default", "MSG_Petrol_Inject",
    "MSG_Temp_Sensor", "MSG_Press_Sensor", "MSG_Press_Vap", "MSG_Press_Coll", "MSG_Press_Diff", "MSG_Tightness",
    "MSG_Injection", "MSG_Injection_Set", "MSG_Temp_Vap", "MSG_RPM_Scaler", "MSG_RPM_Scaler_Only", "MSG_AutoCalibr",
    "MSG_Engine_OFF", "MSG_Failed", "MSG_Stopped", "MSG_Completion", "MSG_ERR_Default", "MSG_ERR_Petrol_Inject",
    "MSG_ERR_TempVap", "MSG_ERR_TempGas", "MSG_ERR_PressVap", "MSG_ERR_PressCol", "MSG_ERR_Press_Vap",
    "MSG_ERR_Press_Vap_Recom", "MSG_ERR_Press_Coll", "MSG_ERR_Press_Coll_Recom", "MSG_ERR_Press_Diff",
    "MSG_ERR_Press_Diff_Recom", "MSG_ERR_Tightness", "MSG_ERR_RPM_Scaler", "MSG_ERR_RPM_Scaler_Only",
    "MSG_ERR_RPM_Scaler_Recom", "MSG_ERR_AutoCalibr", "MSG_ERR_Connect", "MSG_OK_Default", "MSG_OK_Petrol_Inject",
    "MSG_OK_Temp_Sensor", "MSG_OK_Press_Sensor", "MSG_OK_Press_Vap", "MSG_OK_Press_Coll", "MSG_OK_Press_Diff",
    "MSG_OK_Tightness", "MSG_OK_Injection", "MSG_OK_Temp_Vap", "MSG_OK_RPM_Scaler", "MSG_OK_RPM_Scaler_Only",
    "MSG_OK_AutoCalibr", "Diagram_Hint", "Image_Diagram_Hint", "D_Offset_Angl_Hint", "D_Offset_Hint", "D_Angl_Hint",
    "Config_Hint", "ACB_Script_Mode_Hint", "Btn_Start_Hint", "Btn_About_Hint", "Btn_Scheme_Hint", "Btn_Setting_Hint",
    "Btn_Loader_Hint", "Btn_Injection_Hint", "Btn_OSC_Hint", "Btn_Errors_Hint", "Btn_Password_Hint",
    "Btn_Pult_Petrol_Hint", "Btn_Pult_Gas_Hint", "Btn_CLB_Default_Hint", "Button_Gas_Fors_Hint",
    "Msg_Check_Close_Configuration", "Msg_Check_Close_Curve", "Msg_Check_Kept_Configuration", "Msg_Check_Kept_Curve",
    "Msg_Check_Prescaler_Close",
};

// The workshop's keys the installer has no use for: the adjustment page, the
// new-car wizard, the remarks of the car and owner keys and of the map tables,
// the checksum lines of the error list, a few level-sensor controls; and the
// loader's closing text, which the installer finds in the loader's own table.
const char* const Workshop_Only[] = {
    "ACB_Prompt_Test_Not_Start", "ACB_Prompt_Run_Adjustment", "ACB_Prompt_Test_Start", "ACB_Prompt_Test_Clear_Factor",
    "ACB_Prompt_Test_Inject_Factor", "ACB_Prompt_Test_Set_Factor", "ACB_Prompt_Test_Completion",
    "ACB_Prompt_Test_Connect", "ACB_Prompt_Test_Stoped", "ACB_Prompt_Test_Failed", "Memo_ERR_KS_Program",
    "Memo_ERR_KS_Config", "Memo_ERR_KS_Calibr", "URL_Msg_Loader_Close", "MAP_Gas_Rem", "MAP_Petrol_Rem",
    "ACB_Default_CLB_Rem", "ACB_Inject_Factor1_Rem", "ACB_Inject_Factor2_Rem", "ACB_Inject_Factor3_Rem",
    "ACB_Inject_Factor4_Rem", "ACB_Inject_Factor5_Rem", "ACB_Inject_Factor6_Rem", "Car_ID_Rem", "Car_Model_Rem",
    "Car_Engine_Rem", "Car_Jet_Rem", "Date_Save_Rem", "Date_Mounting_Rem", "User_Name_Rem", "User_Phone_Rem",
    "User_Address_Rem", "Car_Comments_Rem", "Button_StepbyStep_Hint", "ACB_Default_CLB_Hint",
    "ACB_Inject_Factor1_Hint", "ACB_Inject_Factor2_Hint", "ACB_Inject_Factor3_Hint", "ACB_Inject_Factor4_Hint",
    "ACB_Inject_Factor5_Hint", "ACB_Inject_Factor6_Hint", "ACB_Inject_Clear_1_Hint", "ACB_Inject_Clear_2_Hint",
    "ACB_Inject_Clear_3_Hint", "ACB_Inject_Clear_4_Hint", "ACB_Inject_Clear_5_Hint", "ACB_Inject_Clear_6_Hint",
    "Button_ACB_Test_Clear_Hint", "Button_ACB_Test_Receiv_Hint", "Button_ACB_Test_Transmitt_Hint",
    "Button_StepbyStep", "Label_CFG_Level_Sensor_Sensitiv", "Label_CFG_Level_Sensitiv_Low",
    "Label_CFG_Level_Sensitiv_High", "CheckBox_CFG_Level_Check", "CheckBox_CFG_Level_Monitor",
    "CheckBox_ACB_Default_CLB", "TabSheet_ACB_AutoCalibration", "TabSheet_ACB_Adjustment", "Label_ACB_Test_Petrol",
    "Label_ACB_Test_Gas", "Label_ACB_Test_Inject_Factor", "Button_ACB_Test_Clear", "Button_ACB_Test_Receiv",
    "Button_ACB_Test_Transmitt", "Form_ZK_Input", "Button_IN_Back", "Button_IN_Next", "Button_IN_Cancel",
    "Label_IN_Prompt_Connect", "Label_IN_Prompt_Engine", "Label_CFG_AutoSave", "GroupBox_IN_Information",
    "GroupBox_IN_Config", "Label_IN_CFG", "Button_IN_CFG_Load", "Label_IN_CNG_Variator", "GroupBox_IN_GasType",
    "GroupBox_IN_RPM", "RadioGroup_IN_RPM_Source", "Label_IN_RPM_Prompt", "RadioGroup_IN_Inject_Gas",
    "GroupBox_IN_Inject_Petrol", "Label_IN_Petrol_Filter_ON", "Label_IN_Petrol_Pass_ON", "GroupBox_IN_Switch_Gas",
    "GroupBox_IN_Switch_Petrol", "RadioGroup_IN_Lambda", "RadioGroup_IN_Lambda_Desconnect", "RadioGroup_IN_Level",
    "RadioGroup_IN_MAP", "GroupBox_IN_ACB", "Label_IN_ACB", "Label_IN_ACB_Wait", "Button_IN_Start_ACB",
    "Error_Wizard_Car_Kept", "Error_Wizard_Save_Not_Confirmed", "Error_Wizard_ECU_Kept", "Msg_Wizard_Other_ECU",
    "Msg_Wizard_Other_ECU_Kept", "Msg_Wizard_File_Kept", "Msg_Not_An_Integer",
    "Wizard_Link_Lost", "Wizard_Link_Lost_Files_Back", "Wizard_Give_Back_On_Return", "Wizard_Given_Back_On_Return",
    "Wizard_Give_Back_Report", "Wizard_Waits_For_Give_Back",
};

// Keys the installer's table holds beyond its own windows' keys.
const Text_Row Installer_Added[] = {
    // Its settings file and its car files are written by the shared writers,
    // which ask for the workshop's spellings: both spellings give the remark.
    {"PG_TempVap_Rem", "Switching Gas -> Petrol : temperature vaporizer (°C)"},
    {"checkPassword_Rem", "Check password (True - ON, False - OFF)"},
    // The settings window's English-menu caption, and the script type's remark.
    {"Caption_Eng", "English menu"},
    {"ACB_SCR_Type_Rem", "Autocalibration : Script"},
    // The installation check: why a stopped engine ends it, a reducer that
    // never warms up, and the hand-over to the tools that come later.
    {"MSG_Engine_PressColl_OFF", "Engine off and no manifold pressure."},
    {"MSG_Configuration_Given_Back", "The configuration found at Start goes back to the ECU."},
    // Then whether it is back, waits for the ECU, or could not go.
    {"MSG_Configuration_Back", "The configuration found at Start is back in the ECU."},
    {"MSG_Configuration_Back_Waits",
     "The configuration found at Start has not reached the ECU: it goes back when the ECU answers again."},
    {"MSG_Configuration_Not_Back",
     "The configuration found at Start could not be given back: the ECU holds the factory settings the check sent."},
    {"MSG_Configuration_Not_Back_Other_ECU",
     "Another ECU answers now: the configuration found at Start was not given back, and nothing of the checked car "
     "goes to this ECU. The checked car's ECU keeps the factory settings the check sent."},
    // A stopped calibration while it gives back, its Start control meanwhile,
    // and the panel while the RPM is set by hand.
    // Start refused while a window holds changes not sent.
    {"MSG_Check_Unsent_Edits",
     "A window holds changes not sent to the ECU: send them (Transmit) or close the window, then press Start again."},
    // Start refused while the ECU's values have not all been read.
    {"MSG_Check_ECU_Not_Read",
     "The configuration, calibration and injection factors of the ECU have not all been read yet: press Start again "
     "once they are."},
    {"MSG_ACB_Giving_Back", "Please wait: the curve and configuration found at Start go back to the ECU."},
    {"Check_Giving_Back", "WAIT"},
    {"MSG_RPM_Set_By_Hand", "Auto setup waits for the settings by hand: \"Continue\" goes on, \"Cancel\" ends it."},
    {"MSG_ERR_Temp_Vap", "Required temperature of reducer has not been reached:"},
    {"MSG_RPM_Scaler_Not_Available", "Automatic search of the RPM prescaler is not available in this version."},
    {"MSG_AutoCalibr_Not_Available", "Autocalibration is not available in this version."},
};

QHash<QString, QString> Table_Of(const Program_Profile& profile)
{
    const Profile_Scope scope(profile);
    QHash<QString, QString> texts;
    for (const English_Entry& row : English_Table())
        texts.insert(row.key, row.text);
    return texts;
}

QSet<QString> Names(std::span<const char* const> names)
{
    QSet<QString> set;
    for (const char* name : names)
        set.insert(QString::fromLatin1(name));
    return set;
}

TEST(Installer_English_Table, Holds_Every_Key_Once_With_A_Text)
{
    const Profile_Scope scope(Program_Profile::Installer());
    const auto& table = English_Table();
    ASSERT_EQ(table.size(), 1220u);
    EXPECT_EQ(table.front().key, "No_Port");
    EXPECT_EQ(table.back().key, "GroupBox_IN_Comments");
    QSet<QString> keys;
    for (const English_Entry& row : table) {
        EXPECT_FALSE(keys.contains(row.key)) << row.key.toStdString();
        keys.insert(row.key);
        EXPECT_FALSE(row.text.isEmpty()) << row.key.toStdString();
        for (const QChar c : row.key)
            EXPECT_TRUE(c.unicode() > 0x20 && c.unicode() < 0x7F) << row.key.toStdString();
        // The degree sign is the only character outside ASCII: the degree
        // unit is a Latin C, as in the workshop's table.
        for (const QChar c : row.text)
            EXPECT_TRUE(c.unicode() < 0x7F || c.unicode() == 0xB0) << row.key.toStdString();
    }
}

TEST(Installer_English_Table, Differs_From_The_Workshops_Only_Where_Named)
{
    const QHash<QString, QString> workshop = Table_Of(Program_Profile::Workshop());
    const QHash<QString, QString> installer = Table_Of(Program_Profile::Installer());
    ASSERT_FALSE(workshop.isEmpty());
    ASSERT_FALSE(installer.isEmpty());

    QHash<QString, QString> differing;
    for (const Text_Row& row : Differing)
        differing.insert(QString::fromLatin1(row.key), QString::fromUtf8(row.text));
    QSet<QString> installer_only = Names(Installer_Only);
    for (const Text_Row& row : Installer_Added)
        installer_only.insert(QString::fromLatin1(row.key));
    const QSet<QString> workshop_only = Names(Workshop_Only);
    EXPECT_EQ(differing.size(), 10);
    EXPECT_EQ(installer_only.size(), 158);
    EXPECT_EQ(workshop_only.size(), 108);

    for (auto it = installer.cbegin(); it != installer.cend(); ++it) {
        const std::string key = it.key().toStdString();
        if (!workshop.contains(it.key())) {
            EXPECT_TRUE(installer_only.contains(it.key())) << key << " is the installer's alone";
        } else if (workshop[it.key()] != it.value()) {
            EXPECT_TRUE(differing.contains(it.key())) << key << ": " << it.value().toStdString();
        }
    }
    for (auto it = workshop.cbegin(); it != workshop.cend(); ++it) {
        if (!installer.contains(it.key())) {
            EXPECT_TRUE(workshop_only.contains(it.key())) << it.key().toStdString() << " is missing";
        }
    }
    // Every name of the lists is what it says.
    for (auto it = differing.cbegin(); it != differing.cend(); ++it) {
        EXPECT_TRUE(workshop.contains(it.key())) << it.key().toStdString();
        EXPECT_EQ(installer.value(it.key()), it.value()) << it.key().toStdString();
    }
    for (const QString& key : installer_only) {
        EXPECT_TRUE(installer.contains(key) && !workshop.contains(key)) << key.toStdString();
    }
    for (const QString& key : workshop_only) {
        EXPECT_TRUE(workshop.contains(key) && !installer.contains(key)) << key.toStdString();
    }
    for (const Text_Row& row : Installer_Added)
        EXPECT_EQ(installer.value(QString::fromLatin1(row.key)), QString::fromUtf8(row.text)) << row.key;
}

TEST(Installer_English_Table, Gives_The_Exact_Texts)
{
    const Profile_Scope scope(Program_Profile::Installer());
    const QString degree_c = QString(QChar(0x00B0)) + QLatin1Char('C');
    const struct {
        const char* key;
        QString text;
    } cases[] = {
        // A key that stood twice in the installer's chain: its first text.
        {"Inject_Num_Hint", "Injector number"},
        {"Gas", "Gas"},
        {"GAS", "Gas"},
        {"gas", ""},
        {"Close", "Closed"},
        {"Dim_Degree_Short", degree_c},
        {"Label_CFG_GP_TempVap", "Vaporizer temp. (" + degree_c + ")"},
        {"Label_ACB_Script_Mode", "AutoCalibration script"},
        {"MSG_OLD_Version", "This block can be set only by the program"},
        {"Supp_CollPress_Rem", "Support manifold pressure (/100 = bar)"},
        // Not in the installer's main table: the loader window's table answers.
        {"URL_Msg_Loader_Close", "The window will close after"},
        {"Form_DTB", "Clients database"},
        // The keys the installer's windows ask for, which its chain lacked.
        {"Caption_Eng", "English menu"},
        {"Button_OSC_Test_Drive_Hint", "Definition of dynamics of dispersal"},
        {"ACB_SCR_Type_Rem", "Autocalibration : Script"},
        // Both spellings of the two remarks the shared writers ask for.
        {"GP_TempVap_Rem", "Switching Gas -> Petrol : temperature vaporizer (" + degree_c + ")"},
        {"PG_TempVap_Rem", "Switching Gas -> Petrol : temperature vaporizer (" + degree_c + ")"},
        {"CheckPassword_Rem", "Check password (True - ON, False - OFF)"},
        {"checkPassword_Rem", "Check password (True - ON, False - OFF)"},
        // Workshop keys the installer has no use for.
        {"Button_StepbyStep", ""},
        {"Car_Model_Rem", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(English_Text(c.key), c.text) << c.key;
}

// The sources of the folders whose messages the programs show, by the
// programs that build them: the installer's and the workshop's own folders
// are one program's, the shared ones both's.
struct Message_Source {
    QString path;
    QString text;
    bool workshop;
    bool installer;
};

std::vector<Message_Source> Message_Sources()
{
    std::vector<Message_Source> sources;
    for (const char* folder : {"config", "tools", "link", "shell", "frame", "workshop", "installer"}) {
        const bool workshop = qstrcmp(folder, "installer") != 0;
        const bool installer = qstrcmp(folder, "workshop") != 0;
        QDirIterator it(QStringLiteral(ZELMAR_SOURCE_DIR) + QLatin1String(folder), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                sources.push_back({file.fileName(), QString::fromUtf8(file.readAll()), workshop, installer});
        }
    }
    return sources;
}

// A message key a program's table lacks would show as an empty text; every
// message key a source names ("Msg_<what>_<which>") is in the table of each
// program that builds it.
TEST(Message_Keys, Are_In_The_English_Table_Of_Every_Program_That_Shows_Them)
{
    const QHash<QString, QString> workshop = Table_Of(Program_Profile::Workshop());
    const QHash<QString, QString> installer = Table_Of(Program_Profile::Installer());
    const QRegularExpression key(QStringLiteral("\"(Msg_[A-Za-z0-9]+_[A-Za-z0-9_]+)\""));
    const std::vector<Message_Source> sources = Message_Sources();
    ASSERT_GT(sources.size(), 100u);
    int keys = 0;
    for (const Message_Source& source : sources) {
        for (auto it = key.globalMatch(source.text); it.hasNext();) {
            const QString name = it.next().captured(1);
            ++keys;
            if (source.workshop) {
                EXPECT_TRUE(workshop.contains(name)) << name.toStdString() << " in " << source.path.toStdString();
            }
            if (source.installer) {
                EXPECT_TRUE(installer.contains(name)) << name.toStdString() << " in " << source.path.toStdString();
            }
        }
    }
    EXPECT_GT(keys, 100);
}

// A sentence handed to a message sink as it stands stays English whatever
// the language; each goes through the table. The script-error report is
// shown as it is composed, in every language.
TEST(Message_Keys, No_Message_Is_Handed_To_A_Sink_As_A_Fixed_Text)
{
    const QRegularExpression fixed(QStringLiteral(
        R"((Show_Msg_OK\(false,|Tell_User\(\{(false,|\.Translate = false,\s*\.Key_Or_Text =)|Car_File_Tell(_At_Show)?\()"
        R"(|Tell_Later\(|Report_Then_Close\(|Tell\(|Warn\([^;]*?,)\s*QStringLiteral\("(?!Error In Script)([^"]*))"));
    for (const Message_Source& source : Message_Sources())
        for (auto it = fixed.globalMatch(source.text); it.hasNext();) {
            const QRegularExpressionMatch found = it.next();
            ADD_FAILURE() << source.path.toStdString() << ": \"" << found.captured(found.lastCapturedIndex()).toStdString()
                          << "\"";
        }
}

}  // namespace
