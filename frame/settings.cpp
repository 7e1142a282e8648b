/*
 * Keeps the program's settings in one object and moves them between memory and a key/value file.
 * Settings_Init creates the object, fills in defaults and lets Settings_Load overwrite the fields
 * whose keys the file holds, so a missing or bad entry keeps its default. The readers share the
 * key file's current result (Key_Value, Key_Int, Key_Bool), which the next lookup replaces.
 * Writing is a sequence: open the key file, switch the remarks' language, set keys, switch back,
 * save once. When the file could not be read at start-up, settings_held keeps the unasked writes
 * away from it until a save the user asks for succeeds.
 */
#include "frame/settings.h"

#include <QList>
#include <QtDebug>

#include <algorithm>
#include <limits>
#include <memory>

#include "frame/key_file.h"
#include "frame/language.h"
#include "frame/program_profile.h"
#include "frame/user_message.h"
#include "frame/work_paths.h"
#include "platform/shell.h"
#include "platform/state_reset.h"

// Points at the object settings_object owns and is null until Settings_Create has run. Only
// Wrap_Text and Settings_Opens_Error_Log_Window test it for null; the other users need the object
// to exist.
Settings_Class* Settings = nullptr;
// Settings_Load sets this from the result of the load; the writing sequences set it to true before
// the file is saved.
bool Ini_File_Found = false;
// The position in this list is the number exchanged with Set_Process_Priority and
// Process_Priority_Now, so the order is part of that contract. The names themselves are stored in
// the settings file and must not be translated.
const QStringList Priority_List{QStringLiteral("RealTime"), QStringLiteral("High"), QStringLiteral("Normal"),
                                QStringLiteral("Idle")};

namespace {

// Owns the object; everything else reaches it through Settings.
std::unique_ptr<Settings_Class> settings_object;

const QString English = QStringLiteral("English");

// The settings file was there at start-up but could not be read: the run is on
// defaults, and writing them into it would throw away what the user has. Only
// a save the user asks for (the Settings page's, the calibration page's)
// writes it; nothing else does.
bool settings_held = false;

// The ranges of the numbers in the settings file: those of the page controls
// that set them, or what the program can work with where no control does.
struct Int_Range {
    int min;
    int max;
};
constexpr Int_Range Delay_Ms{1, 999};           // UpDown_Reply_Delay, UpDown_INI_Delay_Compensation
constexpr Int_Range Hint_Chars{1, 1000};
constexpr Int_Range Averaging_Samples{1, 100};  // UpDown_GEN_Averaging
constexpr Int_Range RPM_Change_Ms{300, 10000};  // the RPM window's UpDown_RPM_Timer
constexpr Int_Range Charset{0, 255};            // a font character set is one byte
constexpr Int_Range Step_Grid{1, 7};            // TrackBar_OSC_Step_Grid
constexpr Int_Range Step_Seconds{1, 100};       // UpDown_ACB_Pause, UpDown_ACB_Stabil_Time
constexpr Int_Range Compare_Us{5, 1000};        // UpDown_ACB_Compar_Range
constexpr Int_Range Window_Position{-32768, 32767};
// Any 32-bit number; the oscilloscope's scales are checked against their own ranges.
constexpr Int_Range Any_Int{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};

// A missing key leaves the default in the field. A found value is taken as it stands, with no
// check.
void Read_Text(const QString& key, QString& field)
{
    if (Key_Find(key))
        field = Key_Value;
}

// An optional sign and decimal digits, nothing else.
bool Is_Decimal_Number(const QString& text)
{
    const qsizetype first = text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')) ? 1 : 0;
    // True for an empty text and for a sign alone, neither of which is a number.
    if (first == text.size())
        return false;
    for (qsizetype i = first; i < text.size(); ++i) {
        // The plain range check is narrower than QChar::isDigit, which also accepts the digits of
        // other scripts.
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return false;
    }
    return true;
}

// A decimal number held within [min, max]: a hand-edited file may hold any
// number, even one beyond 32 bits, and the program counts and waits with it.
// Anything else leaves the field as it is (false).
bool Read_Int(const QString& key, int& field, Int_Range range)
{
    const auto [min, max] = range;
    long long value = 0;
    if (Key_Read_Int(key)) {
        value = Key_Int;
    } else if (Key_Find(key) && Is_Decimal_Number(Key_Value)) {
        // Key_Read_Int has refused the text although it is all digits, so only its sign is used:
        // the extreme value makes the clamp below pick the nearer end. For Reply_Delay (1 .. 999)
        // a 30-digit number gives 999, and the same with a minus gives 1.
        value = Key_Value.startsWith(QLatin1Char('-')) ? std::numeric_limits<long long>::min()
                                                        : std::numeric_limits<long long>::max();
    } else {
        return false;
    }
    field = static_cast<int>(std::clamp<long long>(value, min, max));
    // Differs only when the clamp changed the number, so a value within the range is taken
    // silently.
    if (field != value)
        qWarning().noquote() << QStringLiteral("Settings: %1 %2 is outside %3 .. %4; %5 is used")
                                    .arg(key, Key_Value)
                                    .arg(min)
                                    .arg(max)
                                    .arg(field);
    return true;
}

void Read_Bool(const QString& key, bool& field)
{
    if (Key_Read_Bool(key))
        field = Key_Bool;
}

// Seconds in the file, milliseconds in memory.
void Read_Seconds(const QString& key, int& field)
{
    int seconds = 0;
    // The range applies to the seconds, before the conversion: 250 in the file is held to 100 and
    // stored as 100000. An entry that is no number leaves the field's milliseconds alone.
    if (Read_Int(key, seconds, Step_Seconds))
        field = seconds * 1000;
}

// A stored window position is used only when it is a number.
void Read_Position(const QString& key, QString& field)
{
    int position = 0;
    // Going through a number leaves plain decimal text within the range in the field: 40000
    // becomes 32767, and a word keeps the old position.
    if (Read_Int(key, position, Window_Position))
        field = QString::number(position);
}

// An access code replaced in the settings file; a blank value keeps the built-in one.
void Read_Access_Code(const QString& key, QString& field)
{
    // Only the test trims; the code is stored exactly as the file has it.
    if (Key_Find(key) && !Key_Value.trimmed().isEmpty())
        field = Key_Value;
}

// Switches service displays on and never off, so calling it for the file's word and then the
// command line's adds up what the two grant. The first code turns on both displays, the other two
// only the error log, and an unknown word changes nothing.
void Apply_Access_Code(const QString& word)
{
    Settings_Class& s = *Settings;
    if (word.isEmpty())
        return;
    if (word == s.Access_Code_1) {
        s.Service_Display = true;
        s.Service_Error_Log = true;
    } else if (word == s.Access_Code_2 || word == s.Access_Code_3) {
        s.Service_Error_Log = true;
    }
}

// An oscilloscope scale outside its up-down's range takes the scale's default.
void Read_Scale(const QString& key, int& field, Int_Range range, int fallback)
{
    int value = 0;
    // Any_Int keeps Read_Int from clamping to the scale's own range, which would hide that the
    // value was outside it. With 1 .. 1540 and a fallback of 1000, a stored 2000 gives 1000, not
    // 1540.
    if (Read_Int(key, value, Any_Int))
        field = value >= range.min && value <= range.max ? value : fallback;
}

// The language chosen while a writing sequence takes its remarks in English.
QString writing_language;

// Remarks follow the English menu; the chosen language is kept meanwhile.
void Remarks_Begin()
{
    Saved_Language = Settings->Language;
    // Must be taken before the switch to English below. While it is not empty, Settings->Language
    // may be only the language of the remarks, and Settings_Save takes the user's choice from
    // here. Each call needs a Remarks_End, or the run stays in English.
    writing_language = Settings->Language;
    if (Settings->English_Menu)
        Settings->Language = English;
}

void Remarks_End()
{
    // Empty means there is nothing to give back, so a call without Remarks_Begin leaves the
    // language alone.
    if (!writing_language.isEmpty())
        Settings->Language = writing_language;
    writing_language.clear();
}

QString Remark(const QString& key)
{
    // The remark for Search_Port, for example, is looked up as Search_Port_Rem. The writing
    // sequences call Lang_Load first and Lang_Release after the last such lookup.
    return Lang_Lookup(key + QStringLiteral("_Rem"));
}

void Set_Key(const QString& key, const QString& value)
{
    Key_Set(key, value, Remark(key));
}

// Pass text as a QString: a bare string literal would choose this overload, because C++ prefers
// turning a pointer into bool over building a QString.
void Set_Key(const QString& key, bool value)
{
    Key_Set(key, Bool_Text(value), Remark(key));
}

void Set_Key(const QString& key, int value)
{
    Key_Set(key, QString::number(value), Remark(key));
}

}  // namespace

QString Listed_Language(const QString& name)
{
    // Slot 0 is not looked at here, nor in Settings_Language_Choices.
    for (std::size_t i = 1; i < Settings->Language_Names.size(); ++i) {
        const QString& listed = Settings->Language_Names[i];
        // Returns the list's spelling, not the caller's. The font keys are built from the language
        // name, so one language must not appear under two spellings.
        if (!listed.isEmpty() && listed.compare(name, Qt::CaseInsensitive) == 0)
            return listed;
    }
    // English is accepted even when no file for it is listed. An empty result means the name is
    // unknown.
    return name.compare(English, Qt::CaseInsensitive) == 0 ? English : QString();
}

// Looked up afresh on each call, in any letter case, so a file whose name differs only in case is
// found.
QString Settings_File_Name()
{
    return Find_File_Any_Case(Ini_File_Name);
}

// The access codes are set here and not in Settings_Default, so a return to the defaults keeps
// codes that the settings file replaced.
void Settings_Create()
{
    settings_object = std::make_unique<Settings_Class>();
    Settings = settings_object.get();
    Settings_Class& s = *Settings;
    s.Access_Code_1 = QStringLiteral("Bmcool6713");
    s.Access_Code_2 = QStringLiteral("Kuzngo5286_Xwhvab");
    s.Access_Code_3 = QStringLiteral("Uyqdzh7227_Xqlclb_Wckl");
    Lang_Find_Files();
}

void Settings_Init()
{
    Settings_Create();
    // Has to come before the load, which only overwrites the fields it finds keys for.
    Settings_Default();
    // A file that is simply missing does not set the hold, so later writes can create it. Only one
    // that is there and unreadable does.
    if (!Settings_Load() && Key_File_Unreadable) {
        settings_held = true;
        Tell_User_At_Show(Lang_Text(QStringLiteral("Error_Settings_Unreadable")).arg(Key_File_Error));
    }
    // The chosen language's file is there but is no text the program can read.
    if (const QString reason = Lang_File_Unreadable(Settings->Language); !reason.isEmpty())
        Tell_User_At_Show(Lang_Text(QStringLiteral("Error_Language_Unreadable")).arg(reason));
    // Settings_Load skips these texts under a standard program name, so they are filled in here,
    // whatever the file says.
    if (Is_Standard_Program_Name(Exe_Name))
        Settings_Maker_Texts();
}

// Leaves alone the port name, the language and its font, the access codes, CheckPassword and the
// per-step ACB values, so calling it again does not reset them.
void Settings_Default()
{
    Settings_Class& s = *Settings;
    s.Search_Port = false;
    // Reply_Delay_Marked compares with this same 60; change both together.
    s.Reply_Delay = 60;
    s.Delay_Compensation = 100;
    s.Save_Dir = true;
    s.Show_Dialogs = true;
    s.Save_Load_Data = true;
    s.CFG_File_Path = Work_Dir + QStringLiteral("Config");
    s.CFG_File_Name = Exe_Name + QStringLiteral(".cfg");
    s.OSC_File_Path = Work_Dir + QStringLiteral("Oscilloscope");
    s.OSC_File_Name = Exe_Name + QStringLiteral(".osc");
    s.Auto_Position = false;
    s.Position_Top = QStringLiteral("0");
    s.Position_Left = QStringLiteral("0");
    s.Full_Screen = true;
    s.Transmit_Now = false;
    s.Select_Page = true;
    s.Page_Number = 0;
    s.Form_Style = false;
    s.Save_by_Closed = true;
    s.Show_Hint = true;
    s.UpDate = true;
    s.Show_New_Car = true;
    s.Hint_Length = 30;
    s.English_Menu = false;
    // Priority_Marked compares with this same name; change both together.
    s.Priority = QStringLiteral("High");
    s.GEN_Averaging = true;
    s.GEN_Averaging_Num = 20;
    s.PID_Averaging_Num = 20;
    s.Inject_Gas_Line = false;
    s.Inject_Petrol_Line = false;
    s.RPM_Change_Time = 1000;
    s.CLB_View_Grid = true;
    s.OSC_Max_mls = 32;
    s.OSC_Max_RPM = 8000;
    s.OSC_Max_Deg = 1000;
    s.OSC_Max_Bar = 200;
    s.OSC_View_RPM = false;
    s.OSC_View_Gas = true;
    s.OSC_View_Petrol = true;
    s.OSC_View_DegVap = false;
    s.OSC_View_DegGas = false;
    s.OSC_View_PressDiff = true;
    s.OSC_View_PressColl = true;
    s.OSC_View_Liamb = true;
    s.OSC_View_Grid = true;
    s.OSC_Step_Grid = 4;
    s.ACB_SCR_Type = Current_Profile().ACB_Default_Script;
    s.ACB_Cylinders = 4;
    // Needs ACB_Cylinders, set just above, because the script is chosen from it.
    Settings_Default_ACB_Script();
    s.ACB_Animate = true;
    s.ACB_Lambda = true;
    s.ACB_Default_CLB = true;
    // Milliseconds, like the field after it; the file holds this as 10 seconds.
    s.ADJ_Pause = 10000;
    s.ADJ_Stabil_Time = 10000;
}

void Settings_Default_ACB_Script()
{
    Settings_Class& s = *Settings;
    switch (ACB_Group_Count(s.ACB_Cylinders)) {
    case 4: s.ACB_Script = QStringLiteral("1+2+3+4"); break;
    case 5: s.ACB_Script = QStringLiteral("1+2+3+4+5"); break;
    case 6: s.ACB_Script = QStringLiteral("14+25+36"); break;
    case 8: s.ACB_Script = QStringLiteral("15+26+37+48"); break;
    // A count without a case keeps the script already in the field.
    default: break;
    }
}

bool Settings_Load()
{
    Settings_Class& s = *Settings;
    Ini_File_Found = Key_File_Load(Settings_File_Name());
    // The fields are still untouched here, so the caller's defaults stand. Key_File_Unreadable
    // tells it whether the file was missing or could not be read.
    if (!Ini_File_Found)
        return false;

    // The codes must be read before Secret_Key is compared, or a word would be matched against
    // codes the file has replaced.
    Read_Access_Code(QStringLiteral("Access_Code_1"), s.Access_Code_1);
    Read_Access_Code(QStringLiteral("Access_Code_2"), s.Access_Code_2);
    Read_Access_Code(QStringLiteral("Access_Code_3"), s.Access_Code_3);
    if (Key_Find(QStringLiteral("Secret_Key")))
        Apply_Access_Code(Key_Value);
    if (Current_Profile().Reads_Command_Line)
        Apply_Access_Code(Command_Word);

    // Under a standard program name the names and firm texts are fixed ones, set by
    // Settings_Maker_Texts, so the file's are ignored.
    if (!Is_Standard_Program_Name(Exe_Name)) {
        Read_Text(QStringLiteral("Name_Block_PIC_1"), s.Name_Block_PIC_1);
        Read_Text(QStringLiteral("Name_Block_PIC_2"), s.Name_Block_PIC_2);
        Read_Text(QStringLiteral("Name_Block_PIC_3"), s.Name_Block_PIC_3);
        Read_Text(QStringLiteral("Name_Block_PIC_4"), s.Name_Block_PIC_4);
        Read_Text(QStringLiteral("Name_Block_PIC_5"), s.Name_Block_PIC_5);
        Read_Bool(QStringLiteral("Tech_Box_Show"), s.Tech_Box_Show);
        Read_Text(QStringLiteral("Tech_Box_Name"), s.Tech_Box_Name);
        Read_Bool(QStringLiteral("Firm_Box_Show"), s.Firm_Box_Show);
        Read_Text(QStringLiteral("Firm_Box_Name"), s.Firm_Box_Name);
        Read_Text(QStringLiteral("Firm_Address"), s.Firm_Address);
        Read_Text(QStringLiteral("Firm_Phone"), s.Firm_Phone);
        Read_Text(QStringLiteral("Firm_eMail"), s.Firm_eMail);
        Read_Text(QStringLiteral("Firm_Site"), s.Firm_Site);
        if (Current_Profile().Has_Name_Pult)
            Read_Text(QStringLiteral("Name_Pult"), s.Name_Pult);
    }

    Read_Text(QStringLiteral("Port_Name"), s.Port_Name);
    Read_Bool(QStringLiteral("Search_Port"), s.Search_Port);

    Read_Int(QStringLiteral("Reply_Delay"), s.Reply_Delay, Delay_Ms);
    Read_Int(QStringLiteral("Delay_Compensation"), s.Delay_Compensation, Delay_Ms);
    Read_Bool(QStringLiteral("Save_Dir"), s.Save_Dir);
    Read_Bool(QStringLiteral("Show_Dialogs"), s.Show_Dialogs);
    Read_Bool(QStringLiteral("Save_Load_Data"), s.Save_Load_Data);
    Read_Text(QStringLiteral("CFG_File_Path"), s.CFG_File_Path);
    Read_Text(QStringLiteral("CFG_File_Name"), s.CFG_File_Name);
    Read_Text(QStringLiteral("OSC_File_Path"), s.OSC_File_Path);
    Read_Text(QStringLiteral("OSC_File_Name"), s.OSC_File_Name);
    Read_Bool(QStringLiteral("Auto_Position"), s.Auto_Position);
    Read_Position(QStringLiteral("Position_Top"), s.Position_Top);
    Read_Position(QStringLiteral("Position_Left"), s.Position_Left);
    Read_Bool(QStringLiteral("Full_Screen"), s.Full_Screen);
    Read_Bool(QStringLiteral("Transmit_Now"), s.Transmit_Now);
    Read_Bool(QStringLiteral("Select_Page"), s.Select_Page);
    // With 8 pages the range is 0 .. 7, and a stored 12 opens page 7. The std::max keeps the upper
    // end from falling to -1 for a profile without pages, since std::clamp needs min <= max.
    Read_Int(QStringLiteral("Page_Number"), s.Page_Number, {0, std::max(0, Current_Profile().Page_Count - 1)});
    Read_Bool(QStringLiteral("Form_Style"), s.Form_Style);
    Read_Bool(QStringLiteral("Save_by_Closed"), s.Save_by_Closed);
    Read_Bool(QStringLiteral("Show_Hint"), s.Show_Hint);
    Read_Bool(QStringLiteral("UpDate"), s.UpDate);
    Read_Bool(QStringLiteral("CheckPassword"), s.CheckPassword);
    Read_Bool(QStringLiteral("Show_New_Car"), s.Show_New_Car);
    Read_Int(QStringLiteral("Hint_Length"), s.Hint_Length, Hint_Chars);
    // Read into a copy, so that a name refused below leaves the present language in place.
    QString language = s.Language;
    Read_Text(QStringLiteral("Language"), language);
    Read_Bool(QStringLiteral("English_Menu"), s.English_Menu);
    Read_Text(QStringLiteral("Priority"), s.Priority);

    // Refreshes the list of language files that Listed_Language searches next.
    Lang_Find_Files();
    // A language whose file is missing stays chosen, its texts English until
    // the file is back; only a name that could be no file's name is refused.
    if (const QString listed = Listed_Language(language); !listed.isEmpty())
        s.Language = listed;
    else if (Is_Usable_Language_Name(language))
        s.Language = language;
    // The key names contain the language, as in English_N and English_C, so the language must be
    // settled before this point.
    Read_Text(s.Language + QStringLiteral("_N"), s.Font_Name);
    Read_Int(s.Language + QStringLiteral("_C"), s.Font_Charset, Charset);

    Read_Bool(QStringLiteral("GEN_Averaging"), s.GEN_Averaging);
    Read_Int(QStringLiteral("GEN_Averaging_Num"), s.GEN_Averaging_Num, Averaging_Samples);
    Read_Int(QStringLiteral("PID_Averaging_Num"), s.PID_Averaging_Num, Averaging_Samples);
    Read_Bool(QStringLiteral("Inject_Gas_Line"), s.Inject_Gas_Line);
    Read_Bool(QStringLiteral("Inject_Petrol_Line"), s.Inject_Petrol_Line);
    Read_Int(QStringLiteral("RPM_Change_Time"), s.RPM_Change_Time, RPM_Change_Ms);
    Read_Bool(QStringLiteral("CLB_View_Grid"), s.CLB_View_Grid);
    Read_Scale(QStringLiteral("OSC_Max_mls"), s.OSC_Max_mls, {1, 32}, 32);
    Read_Scale(QStringLiteral("OSC_Max_RPM"), s.OSC_Max_RPM, {500, 8000}, 8000);
    Read_Scale(QStringLiteral("OSC_Max_Deg"), s.OSC_Max_Deg, {1, 1540}, 1000);
    Read_Scale(QStringLiteral("OSC_Max_Bar"), s.OSC_Max_Bar, {1, 255}, 200);
    Read_Bool(QStringLiteral("OSC_View_RPM"), s.OSC_View_RPM);
    Read_Bool(QStringLiteral("OSC_View_Gas"), s.OSC_View_Gas);
    Read_Bool(QStringLiteral("OSC_View_Petrol"), s.OSC_View_Petrol);
    Read_Bool(QStringLiteral("OSC_View_DegVap"), s.OSC_View_DegVap);
    Read_Bool(QStringLiteral("OSC_View_DegGas"), s.OSC_View_DegGas);
    Read_Bool(QStringLiteral("OSC_View_PressDiff"), s.OSC_View_PressDiff);
    Read_Bool(QStringLiteral("OSC_View_PressColl"), s.OSC_View_PressColl);
    Read_Bool(QStringLiteral("OSC_View_Liamb"), s.OSC_View_Liamb);
    Read_Bool(QStringLiteral("OSC_View_Grid"), s.OSC_View_Grid);
    Read_Int(QStringLiteral("OSC_Step_Grid"), s.OSC_Step_Grid, Step_Grid);
    Settings_Load_ACB();
    Settings_Load_ADJ();
    // Comes last: the ACB and ADJ readers above still look keys up in the loaded file.
    Key_File_Close();
    return true;
}

// Looks keys up in the file that is loaded at the time and neither opens nor closes it.
// Settings_Load_ADJ works the same way.
void Settings_Load_ACB()
{
    Settings_Class& s = *Settings;
    Read_Bool(QStringLiteral("ACB_Lambda"), s.ACB_Lambda);
    Read_Bool(QStringLiteral("ACB_Animate"), s.ACB_Animate);
    Read_Bool(QStringLiteral("ACB_Default_CLB"), s.ACB_Default_CLB);
    Read_Text(QStringLiteral("ACB_SCR_Type"), s.ACB_SCR_Type);
    // The key is named after the group count, for instance ACB_Script_6. Other counts have no key
    // of their own here and keep the present script.
    if (const int n = ACB_Group_Count(s.ACB_Cylinders); n == 4 || n == 5 || n == 6 || n == 8)
        Read_Text(QStringLiteral("ACB_Script_%1").arg(n), s.ACB_Script);
    // Steps count from 1 in the key names and in the arrays alike, so element 0 is not filled.
    for (int step = 1; step <= 6; ++step) {
        Read_Seconds(QStringLiteral("ACB_Pause_Step_%1").arg(step), s.ACB_Pause_Step[step]);
        Read_Seconds(QStringLiteral("ACB_Stabil_Step_%1").arg(step), s.ACB_Stabil_Step[step]);
        Read_Int(QStringLiteral("ACB_Compar_Step_%1").arg(step), s.ACB_Compar_Step[step], Compare_Us);
    }
}

void Settings_Load_ADJ()
{
    Read_Seconds(QStringLiteral("ADJ_Pause"), Settings->ADJ_Pause);
    Read_Seconds(QStringLiteral("ADJ_Stabil_Time"), Settings->ADJ_Stabil_Time);
}

// Chooses the script again from ACB_Cylinders. With cng_variator set, the script is a fixed one
// without groups and the file is not asked; otherwise the stored script replaces the present one
// if its key is there, which needs the key file to be loaded.
void Settings_Load_ACB_Script(bool cng_variator)
{
    Settings_Class& s = *Settings;
    if (cng_variator) {
        switch (s.ACB_Cylinders) {
        case 4: s.ACB_Script = QStringLiteral("1234"); break;
        case 5: s.ACB_Script = QStringLiteral("12345"); break;
        case 6: s.ACB_Script = QStringLiteral("123456"); break;
        case 8: s.ACB_Script = QStringLiteral("12345678"); break;
        default: break;
        }
        return;
    }
    Read_Text(QStringLiteral("ACB_Script_%1").arg(s.ACB_Cylinders), s.ACB_Script);
}

// Starts a writing sequence that Settings_Close must end, since that is what restores the chosen
// language and saves the file. The language is switched before Lang_Load, so that the remarks are
// loaded in the language they are to be written in.
void Settings_Open()
{
    Ini_File_Found = true;
    Key_File_Open(Settings_File_Name());
    Remarks_Begin();
    Lang_Load();
}

// Only sets keys; the file is written by the Key_File_Save of Settings_Close or
// Settings_Exit_Write. It must run after the key file is opened and the language texts are loaded.
// The window position, the priority and the configuration file's path and name are left to their
// own writers.
void Settings_Save(int page_shown)
{
    const Settings_Class& s = *Settings;
    // Some keys are written only for profiles that use them; for the others a value already in the
    // file is not updated.
    const Settings_Save_Keys& writes = Current_Profile().Settings_Writes;
    Set_Key(QStringLiteral("Port_Name"), s.Port_Name);
    Set_Key(QStringLiteral("Search_Port"), s.Search_Port);
    Set_Key(QStringLiteral("Reply_Delay"), s.Reply_Delay);
    // This remark's name is shortened and does not follow the key, so Set_Key would look for the
    // wrong one.
    Key_Set(QStringLiteral("Delay_Compensation"), QString::number(s.Delay_Compensation),
            Lang_Lookup(QStringLiteral("Delay_Compens_Rem")));
    Set_Key(QStringLiteral("Save_Dir"), s.Save_Dir);
    Set_Key(QStringLiteral("Show_Dialogs"), s.Show_Dialogs);
    Set_Key(QStringLiteral("Save_Load_Data"), s.Save_Load_Data);
    Set_Key(QStringLiteral("Auto_Position"), s.Auto_Position);
    Set_Key(QStringLiteral("Full_Screen"), s.Full_Screen);
    Set_Key(QStringLiteral("Transmit_Now"), s.Transmit_Now);
    Set_Key(QStringLiteral("Select_Page"), s.Select_Page);
    Set_Key(QStringLiteral("Form_Style"), s.Form_Style);
    Set_Key(QStringLiteral("Save_by_Closed"), s.Save_by_Closed);
    Set_Key(QStringLiteral("Show_Hint"), s.Show_Hint);
    Set_Key(QStringLiteral("UpDate"), s.UpDate);
    Set_Key(QStringLiteral("Show_New_Car"), s.Show_New_Car);
    Set_Key(QStringLiteral("Hint_Length"), s.Hint_Length);
    // The chosen language, not the English of the remarks: the font is that language's.
    const QString language = writing_language.isEmpty() ? s.Language : writing_language;
    Set_Key(QStringLiteral("Language"), language);
    Set_Key(QStringLiteral("English_Menu"), s.English_Menu);
    // The font keys are named after the language: a name the reader would
    // split ("en=x") would add them again at every start.
    if (Key_Readable(language + QStringLiteral("_N"))) {
        Key_Set(language + QStringLiteral("_N"), s.Font_Name, Lang_Lookup(QStringLiteral("Language_FontName_Rem")));
        Key_Set(language + QStringLiteral("_C"), QString::number(s.Font_Charset),
                Lang_Lookup(QStringLiteral("Language_FontChar_Rem")));
    }
    // Takes the page on screen as the caller gives it, not the Page_Number field read at start-up.
    if (writes.Page_Number)
        Set_Key(QStringLiteral("Page_Number"), page_shown);
    Set_Key(QStringLiteral("CheckPassword"), s.CheckPassword);
    Set_Key(QStringLiteral("GEN_Averaging"), s.GEN_Averaging);
    Set_Key(QStringLiteral("GEN_Averaging_Num"), s.GEN_Averaging_Num);
    if (writes.PID_Averaging_Num)
        Set_Key(QStringLiteral("PID_Averaging_Num"), s.PID_Averaging_Num);
    Set_Key(QStringLiteral("Inject_Gas_Line"), s.Inject_Gas_Line);
    Set_Key(QStringLiteral("Inject_Petrol_Line"), s.Inject_Petrol_Line);
    Set_Key(QStringLiteral("RPM_Change_Time"), s.RPM_Change_Time);
    Set_Key(QStringLiteral("CLB_View_Grid"), s.CLB_View_Grid);
    if (writes.ACB_SCR_Type)
        Set_Key(QStringLiteral("ACB_SCR_Type"), s.ACB_SCR_Type);
}

bool Settings_Close()
{
    // The remarks' texts are released and the user's language restored before the save, so a
    // failed write does not leave the run in English.
    Lang_Release();
    Remarks_End();
    // The chosen language with its remark in that language, in the same one write.
    Key_Set(QStringLiteral("Language"), Settings->Language, Lang_Text(QStringLiteral("Language_Rem")));
    if (!Key_File_Save(Settings_File_Name()))
        return false;
    // Reached only after a successful save: the file now holds this run's settings, so the unasked
    // writes may resume. A failure keeps the hold.
    settings_held = false;
    return true;
}

bool Settings_File_Held()
{
    return settings_held;
}

bool Is_Standard_Program_Name(const QString& exe_name)
{
    return Current_Profile().Standard_Names.contains(exe_name, Qt::CaseInsensitive);
}

void Settings_Maker_Texts()
{
    Settings_Class& s = *Settings;
    s.Name_Block_PIC_1 = QStringLiteral("Kestra 4");
    s.Name_Block_PIC_2 = QStringLiteral("Kestra 6");
    s.Name_Block_PIC_3 = QStringLiteral("ZA rivozo 4");
    s.Name_Block_PIC_4 = QStringLiteral("ZA rivozo 6");
    s.Name_Block_PIC_5 = QStringLiteral("ZA rivozo 8");
    s.Tech_Box_Show = true;
    s.Tech_Box_Name = QStringLiteral("support@zelmar.example");
    s.Firm_Box_Show = true;
    s.Firm_Box_Name = QStringLiteral("Zelmar");
    s.Firm_Address = QStringLiteral("Gas injection systems");
    s.Firm_Phone = QStringLiteral("Phone: see the web site");
    s.Firm_eMail = QStringLiteral("E-mail: info@zelmar.example");
    s.Firm_Site = QStringLiteral("www.zelmar.example");
    if (Current_Profile().Has_Name_Pult)
        s.Name_Pult = QStringLiteral("Zelmar");
}

// Does not look at settings_held, because this is the save the user asks for; success ends the
// hold through Settings_Close.
bool Settings_Save_All(int page_shown, const Settings_Unit_Keys& unit_keys)
{
    Settings_Open();
    Set_Key(QStringLiteral("CFG_File_Path"), Settings->CFG_File_Path);
    Set_Key(QStringLiteral("CFG_File_Name"), Settings->CFG_File_Name);
    Settings_Save(page_shown);
    // The optional callback adds its keys while the file is open and the remarks are loaded, so
    // they go out in the same write.
    if (unit_keys)
        unit_keys();
    return Settings_Close();
}

// Ends the run with at most one write, by one of three ways: nothing at all when the file is held,
// every setting when saving at exit is on or the profile demands it, or else just the page number,
// if wanted, with the language and the emptied code. The service flags are cleared in all three.
bool Settings_Exit_Write(int page_shown, const Settings_Unit_Keys& unit_keys)
{
    Settings_Class& s = *Settings;
    const QString path = Settings_File_Name();
    if (settings_held) {
        s.Service_Display = false;
        s.Service_Error_Log = false;
        qWarning().noquote() << QStringLiteral("%1 was not read at start-up: it is left as it is.").arg(path);
        // Leaving a held file alone counts as success, so the caller has no write error to report.
        return true;
    }

    // One write of the whole file: a close cut short leaves the old file or
    // the new one, never a file between them.
    Key_File_Open(path);
    // Done for both branches below, so that the page number's remark also follows the English
    // menu.
    Remarks_Begin();
    if (s.Save_by_Closed || Current_Profile().Writes_Settings_At_Every_Exit) {
        Ini_File_Found = true;
        Lang_Load();
        Settings_Save(page_shown);
        if (unit_keys)
            unit_keys();
        Lang_Release();
    } else if (s.Select_Page && Current_Profile().Settings_Writes.Page_Number) {
        // Lang_Load has not run in this branch, so the remark is fetched with Lang_Text and not
        // with Lang_Lookup.
        Key_Set(QStringLiteral("Page_Number"), QString::number(page_shown), Lang_Text(QStringLiteral("Page_Number_Rem")));
    }
    // Must come before the Language key is set, or English would be stored in place of the user's
    // choice.
    Remarks_End();
    Key_Set(QStringLiteral("Language"), s.Language, Lang_Text(QStringLiteral("Language_Rem")));

    // A code typed into the file serves one run only: the write that ends the
    // run already holds it emptied.
    s.Service_Display = false;
    s.Service_Error_Log = false;
    Key_Set(QStringLiteral("Secret_Key"), QString(), QString());
    return Key_File_Save(path);
}

// Writes a few keys as one complete sequence; Settings_Close adds the Language key to each such
// write.
bool Settings_Write_Keys(const QList<std::pair<QString, QString>>& keys)
{
    // The value stays for the run; the file is left as the start found it.
    if (settings_held)
        return true;
    Settings_Open();
    for (const auto& [key, value] : keys)
        Set_Key(key, value);
    return Settings_Close();
}

bool Settings_Write_Position(int top, int left)
{
    // The fields are set before the write, so the position holds for the run even when the file is
    // not written.
    Settings->Position_Top = QString::number(top);
    Settings->Position_Left = QString::number(left);
    return Settings_Write_Keys({{QStringLiteral("Position_Top"), Settings->Position_Top},
                                {QStringLiteral("Position_Left"), Settings->Position_Left}});
}

bool Settings_Write_CFG_File()
{
    return Settings_Write_Keys({{QStringLiteral("CFG_File_Path"), Settings->CFG_File_Path},
                                {QStringLiteral("CFG_File_Name"), Settings->CFG_File_Name}});
}

QString Set_Priority(const QString& name, QString* error)
{
    QString reason;
    // An unknown name gives -1: the process is left as it is, but the priority in force is still
    // read back and stored.
    const auto index = Priority_List.indexOf(name);
    // Our threads follow the process's nice value; there is no separate
    // time-critical thread priority to set.
    if (index >= 0)
        Set_Process_Priority(static_cast<int>(index), &reason);
    // Asks the system instead of trusting the request. If High is refused and the process stays at
    // Normal, both the field and the file get Normal.
    Settings->Priority = Get_Priority(Settings->Priority);
    // The write stands left of the && so that it runs even when the priority change has failed.
    // That earlier reason is the one reported; the file's error is used only when there is none.
    if (!Settings_Write_Keys({{QStringLiteral("Priority"), Settings->Priority}}) && reason.isEmpty())
        reason = Key_File_Error;
    if (error)
        *error = reason;
    return Settings->Priority;
}

QString Get_Priority(const QString& current)
{
    const int now = Process_Priority_Now();
    // The number is a position in Priority_List, so 2 gives Normal. One outside the list returns
    // the caller's own text.
    return now >= 0 && now < Priority_List.size() ? Priority_List[now] : current;
}

bool Reply_Delay_Marked()
{
    return Settings->Reply_Delay != 60;
}

bool Priority_Marked(const QString& priority_text)
{
    return priority_text != QLatin1String("High");
}

QStringList Settings_Language_Choices()
{
    QStringList names;
    // Stops at the first empty slot, so the names must be stored without gaps to be offered.
    // English is not added here when it has no slot.
    for (std::size_t i = 1; i < Settings->Language_Names.size() && !Settings->Language_Names[i].isEmpty(); ++i)
        names.append(Settings->Language_Names[i]);
    return names;
}

// For use after the language has changed: the keys carry its name, and Settings_Load has closed
// the file, so it is loaded again. If that fails, or a key is missing, the present font stays.
void Settings_Read_Language_Font()
{
    if (!Key_File_Load(Settings_File_Name()))
        return;
    Read_Text(Settings->Language + QStringLiteral("_N"), Settings->Font_Name);
    Read_Int(Settings->Language + QStringLiteral("_C"), Settings->Font_Charset, Charset);
    Key_File_Close();
}

bool Settings_Opens_Error_Log_Window(const QString& command_word)
{
    // An empty word and a missing settings object are ruled out before the code is compared, so
    // this can be asked before Settings_Create.
    return !command_word.isEmpty() && Settings && command_word == Settings->Access_Code_3;
}

QString Wrap_Text(const QString& text)
{
    // The 30 equals the default Hint_Length and serves texts wrapped before the settings exist.
    return Wrap_Text(text, Settings ? Settings->Hint_Length : 30);
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("frame/settings", Start_Up,
    Ini_File_Found, writing_language, settings_held);
// Made by the program's start-up; the pointer and its object go together.
ZELMAR_STATE_RESET("frame/settings object", Start_Up, [] {
    // Cleared before the object is destroyed, so that Settings does not point at freed memory.
    Settings = nullptr;
    settings_object.reset();
});
