#pragma once
// The program settings: one Settings object for the whole run, filled from
// defaults and the settings file (the program's name with ".ini" in the work
// folder), written back at exit or on request.
//
// A writing sequence is always Settings_Open, Key_Set calls (ours or of the
// oscilloscope and automatic-calibration units), Settings_Close.

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <utility>

class Settings_Class {
public:
    // Set only by the service-mode access codes; cleared at exit.
    bool Service_Display = false;
    bool Service_Error_Log = false;

    // The three service-mode access codes. Kept as settings so that a workshop
    // can change them in the settings file (keys of the same names); they are
    // read there but never written, logged or shown.
    QString Access_Code_1;  // both service flags
    QString Access_Code_2;  // exchange-error log
    QString Access_Code_3;  // exchange-error log; as first command-line word also opens its window

    // Display names of the five ECU models.
    QString Name_Block_PIC_1 = QStringLiteral("KV4");
    QString Name_Block_PIC_2 = QStringLiteral("KV6");
    QString Name_Block_PIC_3 = QStringLiteral("ZKs4");
    QString Name_Block_PIC_4 = QStringLiteral("ZKs6");
    QString Name_Block_PIC_5 = QStringLiteral("ZKs8");
    bool Tech_Box_Show = false;
    QString Tech_Box_Name;
    bool Firm_Box_Show = false;
    QString Firm_Box_Name;
    QString Firm_Address;
    QString Firm_Phone;
    QString Firm_eMail;
    QString Firm_Site;
    // The switch-panel label of a program that has one (Has_Name_Pult).
    QString Name_Pult;

    QString Port_Name = QStringLiteral("COM1");
    bool Search_Port = false;
    int Reply_Delay = 60;           // ms between a reply and the next request
    int Delay_Compensation = 100;   // ms added to Reply_Delay when waits are counted in answers
    bool Save_Dir = true;
    bool Show_Dialogs = true;
    bool Save_Load_Data = true;
    QString CFG_File_Path;          // Work_Dir + "Config"
    QString CFG_File_Name;          // Exe_Name + ".cfg"; "Default" means no file
    QString OSC_File_Path;          // Work_Dir + "Oscilloscope"
    QString OSC_File_Name;          // Exe_Name + ".osc"
    bool Auto_Position = false;
    QString Position_Top = QStringLiteral("0");   // pixels, decimal text
    QString Position_Left = QStringLiteral("0");
    bool Full_Screen = true;
    bool Transmit_Now = false;
    bool Select_Page = true;
    int Page_Number = 0;            // 0 .. the profile's Page_Count - 1
    bool Form_Style = false;
    bool Save_by_Closed = true;
    bool Show_Hint = true;
    bool UpDate = true;
    bool Show_New_Car = true;       // true: the "Step-by-step" start panel is not shown
    int Hint_Length = 30;           // characters per hint line
    QString Language = QStringLiteral("English");
    // Languages offered, numbered 1 .. 20 (element 0 unused); 1 is "English".
    std::array<QString, 21> Language_Names{{QString(), QStringLiteral("English")}};
    QString Font_Name = QStringLiteral("Tahoma");  // key: language name + "_N"
    int Font_Charset = 1;                          // key: language name + "_C"
    bool English_Menu = false;
    QString Priority = QStringLiteral("High");
    bool CheckPassword = false;
    bool GEN_Averaging = true;
    int GEN_Averaging_Num = 20;
    int PID_Averaging_Num = 20;
    bool Inject_Gas_Line = false;
    bool Inject_Petrol_Line = false;
    int RPM_Change_Time = 1000;     // ms
    bool CLB_View_Grid = true;
    int OSC_Max_mls = 32;
    int OSC_Max_RPM = 8000;
    int OSC_Max_Deg = 1000;
    int OSC_Max_Bar = 200;
    bool OSC_View_RPM = false;
    bool OSC_View_Gas = true;
    bool OSC_View_Petrol = true;
    bool OSC_View_DegVap = false;
    bool OSC_View_DegGas = false;
    bool OSC_View_PressDiff = true;
    bool OSC_View_PressColl = true;
    bool OSC_View_Liamb = true;
    bool OSC_View_Grid = true;
    int OSC_Step_Grid = 4;
    QString ACB_SCR_Type = QStringLiteral("Default");
    int ACB_Cylinders = 4;          // no key: follows the configuration's injector count
    QString ACB_Script = QStringLiteral("1+2+3+4");  // key "ACB_Script_" + cylinder count
    bool ACB_Animate = true;
    bool ACB_Lambda = true;
    bool ACB_Default_CLB = true;
    // Per step 1 .. 6 (element 0 unused): pause and stabilisation in ms
    // (seconds in the file), compare range in microseconds.
    std::array<int, 7> ACB_Pause_Step{};
    std::array<int, 7> ACB_Stabil_Step{};
    std::array<int, 7> ACB_Compar_Step{};
    int ADJ_Pause = 10000;          // ms (seconds in the file)
    int ADJ_Stabil_Time = 10000;    // ms (seconds in the file)
};

extern Settings_Class* Settings;

// The settings file could be read at the last load, or was opened for writing.
extern bool Ini_File_Found;

// The four priority names, in the order of the priority setting.
extern const QStringList Priority_List;

// Light red of a value that differs from the recommended one (red, green, blue).
inline constexpr int Non_Default_Red = 255, Non_Default_Green = 176, Non_Default_Blue = 176;

// The settings file as it is on disk (its name may differ in letter case), or
// Ini_File_Name when there is none yet.
QString Settings_File_Name();

// Creates Settings with the values that Settings_Default leaves alone; lists the languages.
void Settings_Create();
// Start-up without the page: create, defaults, load, branding.
void Settings_Init();
void Settings_Default();
void Settings_Default_ACB_Script();
// The cylinder groups of the automatic calibration know no 7: a count of 7
// runs, is stored and is read as 6.
inline int ACB_Group_Count(int cylinders) { return cylinders == 7 ? 6 : cylinders; }
// Reads the settings file into Settings; false when it cannot be read (nothing changes then).
bool Settings_Load();
// On the open file (Settings_Load, or a caller's Key_File_Load of the settings file).
void Settings_Load_ACB();
void Settings_Load_ADJ();
void Settings_Load_ACB_Script(bool cng_variator);

void Settings_Open();
// The settings keys; page_shown is the main page shown now, written as
// Page_Number where the program keeps it (Program_Profile::Settings_Writes).
void Settings_Save(int page_shown);
// The Language key with its remark, then the file in one write. False when
// it failed (Key_File_Error says why); Settings are kept.
bool Settings_Close();

// Standard program name (any letter case): built-in ECU names and contact texts.
bool Is_Standard_Program_Name(const QString& exe_name);
void Settings_Maker_Texts();

// Page-facing operations, one per handler of the Settings page.
// Units with keys of their own (oscilloscope, automatic calibration) write them
// through unit_keys while the file is open.
using Settings_Unit_Keys = std::function<void()>;
// Button_INI_SaveClick: the file names, the settings keys and the unit keys.
bool Settings_Save_All(int page_shown, const Settings_Unit_Keys& unit_keys = {});
// Shut-down: everything when Save_by_Closed or the program writes at every
// exit, else Page_Number when Select_Page; always Language; the service flags
// cleared and Secret_Key emptied. All of it is one write of the file.
bool Settings_Exit_Write(int page_shown, const Settings_Unit_Keys& unit_keys = {});
// The settings file could not be read at start-up (a folder, a FIFO, a link to
// a device, an oversized file): the run is on defaults, the user was told on
// the shown window, and nothing but a save the user asks for (Settings_Close)
// writes the file; the exit write and the keys written at once leave it alone.
bool Settings_File_Held();
// Keys written at once (positions, file names, Priority), each with its "_Rem" remark.
bool Settings_Write_Keys(const QList<std::pair<QString, QString>>& keys);
bool Settings_Write_Position(int top, int left);
bool Settings_Write_CFG_File();
// Applies a priority by name, stores and writes the one now in force, returns its name.
QString Set_Priority(const QString& name, QString* error = nullptr);
// The name of the priority now in force, or `current` when it is none of the four.
QString Get_Priority(const QString& current);
// Settings_Mark_Non_Default: which controls get the light red background.
bool Reply_Delay_Marked();
bool Priority_Marked(const QString& priority_text);
// The names for ComboBox_Language: from element 1 up to the first empty one.
QStringList Settings_Language_Choices();
// The font keys of the current language, read again from the settings file.
void Settings_Read_Language_Font();
// The first command-line word that opens the exchange-error log window at start.
bool Settings_Opens_Error_Log_Window(const QString& command_word);

// Wrap_Text at the Hint_Length setting.
QString Wrap_Text(const QString& text);

// The listed spelling of a language name (Language_Names, any letter case),
// or empty when it is not listed: only a listed name may become part of a path.
QString Listed_Language(const QString& name);
