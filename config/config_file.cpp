#include "config/config_file.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QScopedValueRollback>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "config/acb_adjust.h"
#include "config/acb_script.h"
#include "config/calibration_keys.h"
#include "config/calibration_transmit.h"
#include "config/car_file_journal.h"
#include "config/car_name.h"
#include "config/config_file_hooks.h"
#include "frame/frame_host.h"
#include "frame/program_profile.h"
#include "config/config_file_keys.h"
#include "record/config_file_state.h"
#include "config/config_file_store.h"
#include "config/config_file_transmit.h"
#include "record/configuration_record.h"
#include "config/configuration_view.h"
#include "config/history_copies.h"
#include "config/remark_language.h"
#include "config/temporary_runs.h"
#include "frame/key_file.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "frame/work_paths.h"
#include "link/firmware_gates.h"
#include "link/link_state.h"
#include "link/request_codes.h"
#include "config/calibration_chart.h"
#include "config/rpm_depend.h"
#include "config/rpm_depend_keys.h"
#include "link/firmware_versions.h"
#include "record/calibration_curve.h"
#include "record/ecu_image.h"
#include "link/param_neighbours.h"
#include "platform/state_reset.h"

namespace {

bool question_open = false;
// What names the file of the load, and of the save, waiting at the dispatcher.
std::function<bool()> load_names_file;
std::function<bool()> save_names_file;

// A file loaded in a window and not sent yet, the name it replaced, and the
// car's own strings it replaced (only those fields of Own count).
struct Held_File {
    QString Folder, Name;
    QString Before_Folder, Before_Name;
    Configuration_Class Own;
    // The file's own identifier, which its Save writes back.
    decltype(Configuration_Class::Car_ID) File_ID{};
    bool File_ID_Given = false;
};
std::optional<Held_File> held;
bool window_transmit = false;
// While a held load names its file: the settings file is not told.
bool naming_held = false;
// While a save writes what the ECU holds: an open window keeps its edits.
bool saving_ecu_values = false;

// The car file the program saves nothing into by itself: it could not be read
// or written (every save after a write would fail, and be told, again at every
// poll), or no key of a car file was found in it (a save would put the defaults
// over the user's own file). Told once; a save the user asks for still goes.
struct Save_Hold {
    QString Path;  // absolute
    // What was there when the save failed; a change (the file can be read
    // now, the link or the FIFO is gone) lets the saves go again. Empty for a
    // file without known keys, which only the user's own save releases.
    QString Found;
};
std::optional<Save_Hold> save_hold;

// The car and owner strings, with the configuration's identifier.
template <typename C>
auto Car_Strings(C& c)
{
    return std::tie(c.Car_ID, c.Car_ID_Given, c.Car_Model, c.Car_Engine, c.Car_Jet, c.Date_Save, c.Date_Mounting,
                    c.User_Name, c.User_Phone, c.User_Address, c.Car_Comments);
}

void Take_Car_Strings(Configuration_Class& to, const Configuration_Class& from)
{
    Car_Strings(to) = Car_Strings(from);
}

// The car's own strings: a held file's stay its window's.
Configuration_Class& Own_Car_Strings()
{
    return held ? held->Own : Configuration;
}

// The injection factors a car file loaded in a window brought, where the
// profile keeps a loaded file its window's: none of the windows shows them,
// and they stay out of the record until the window's Transmit, so that no
// other write (a diagram step's factor block) or save carries them.
std::optional<std::array<std::uint8_t, Inject_Factor_Count>> window_factors;

// The factors, configuration with its grid, and curve keys as the window shows
// them: the record itself, so that an open lambda window's corrector joins it.
void Write_Keys_As_Shown(bool configuration, bool curve)
{
    if (Current_Profile().Uses_Injection_Factors) {
        if (window_factors) {
            std::array<bool, Inject_Factor_Count> all;
            all.fill(true);
            ADJ_Write_Factors(*window_factors, all);
        } else {
            ADJ_Write_Factors();
        }
    }
    if (configuration)
        Configuration_Write_Keys(Configuration, &RPM_Grid);
    if (curve)
        CLB_Write_Keys(CLB_Petrol_Point, CLB_Gas_Point);
}

// The same keys as the ECU holds them (a copy of its image), with the car's
// own strings, never a held file's; no window's edit, no held file's value.
// A factor, the grid, the curve or the configuration the image does not know
// is not written: the file keeps what it holds for it (a factor this ECU never
// gave, a grid or curve not read, a part a broken write left unknown), never
// the record's value that was not sent. A new file takes the record's
// configuration where the image knows none, which every connection reads at once.
void Write_Keys_ECU_Holds(const ECU_Image& ecu, bool configuration, bool curve, bool file_existed)
{
    if (Current_Profile().Uses_Injection_Factors)
        ADJ_Write_Factors(ecu.Factors, ecu.Factor_Known);
    if (configuration) {
        Configuration_Class record = Configuration;
        if (held)
            Take_Car_Strings(record, held->Own);
        if (const std::optional<Configuration_Class> ecus = ECU_Configuration_Over(record, ecu)) {
            Configuration_Write_Keys(*ecus, RPM_Depend_Grid_Of(ecu));
        } else if (!file_existed) {
            Configuration_Write_Keys(record, RPM_Depend_Grid_Of(ecu));
        } else {
            // The car's own strings, and the identifier where the ECU's is known.
            const QScopedValueRollback<Configuration_Class> strings(Configuration, record);
            if (ecu.Car_ID_Known && ecu.Car_ID != 0 && ECU_Version >= Firmware_Car_Name && Car_Num_Set) {
                Configuration.Car_ID = ecu.Car_ID;
                Configuration_Write_Base_Key(QStringLiteral("Car_ID"));
            }
            for (const char* key : {"Car_Model", "Car_Engine", "Car_Jet", "Date_Save", "Date_Mounting", "User_Name",
                                    "User_Phone", "User_Address", "Car_Comments"})
                Configuration_Write_Base_Key(QString::fromLatin1(key));
            if (RPM_Depend_On)
                if (const RPM_Depend_Grid* grid = RPM_Depend_Grid_Of(ecu))
                    RPM_Depend_Write_Keys(*grid);
        }
    }
    if (!curve)
        return;
    if (ecu.Curve_Known)
        CLB_Write_Keys(ecu.Petrol, ecu.Gas);
    else
        CLB_Write_MAP_Keys();
}

// The save after a write carries the write's date, as a transfer's stamp does.
void Stamp_Write_Date()
{
    Own_Car_Strings().Date_Save = QLocale::system().toString(Car_File_Now().date(), QLocale::ShortFormat);
    if (held)
        return;
    if (Car_File_View* view = CAR_View())
        view->Show_Date_Save(Configuration.Date_Save);
}

void Show_Configuration()
{
    Check_Version_Gates();
    CFG_View_Show_Record();
}

// Reads the calibration keys from a fresh load, as the calibration readers
// expect the file to themselves. held_last: the curve's count before the load.
void Load_Calibration(const QString& path, std::uint8_t held_last)
{
    if (!Car_File_Load(path))
        return;
    CLB_Read_Keys(held_last);
    Key_File_Close();
    CLB_Redraw();
}

QString Current_File_Path()
{
    return QFileInfo(Find_File_Any_Case(Join_Path(Settings->CFG_File_Path, Settings->CFG_File_Name))).absoluteFilePath();
}

// What is at path, the link itself and what it leads to: kind, size and time.
QString Found_At(const QString& path)
{
    QFileInfo info(path);
    info.setCaching(false);
    if (!info.exists() && !info.isSymLink())
        return QStringLiteral("none");
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(info.symLinkTarget())
        .arg(info.isDir())
        .arg(info.isFile())
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch());
}

void Hold_Saves(const QString& path, bool until_asked)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    save_hold = Save_Hold{absolute, until_asked ? QString() : Found_At(absolute)};
}


CFG_Save_Result Save_Now(bool ecu_values = false)
{
    const Program_Profile& profile = Current_Profile();
    bool existed = false;
    const QString path = Car_File_Open(Join_Path(Settings->CFG_File_Path, Settings->CFG_File_Name), &existed);
    // Refused below, for this reason: no save after a write tries it again until it can be read.
    const QString unreadable = Key_File_Unreadable ? Key_File_Error : QString();
    const bool whole = Car_Num_Set || Settings->Save_Load_Data || profile.Save_Writes_Whole_File;
    // Without the whole file, the part the user is looking at.
    const Frame_Host& program = Frame_Host_Get();
    bool saved = false;
    const bool curve = whole || program.Calibration_Shown();
    {
        const Remark_Language remarks;
        const bool configuration = whole || program.Configuration_Shown();
        if (ecu_values) {
            const QScopedValueRollback<bool> saving(saving_ecu_values, true);
            Write_Keys_ECU_Holds(ECU_Image_Confirmed_Only(ECU_Image_Copy()), configuration, curve, existed);
        } else {
            Write_Keys_As_Shown(configuration, curve);
        }
        Car_File_Journal_Before_Write(path);
        saved = Key_File_Save(path);
    }
    if (!saved) {
        Key_File_Close();
        Hold_Saves(path, false);
        if (unreadable.isEmpty())
            Car_File_Tell(Key_File_Error + QLatin1Char(' ') + Lang_Text(QStringLiteral("CFG_Saves_Held_Write")));
        else
            Car_File_Tell(unreadable + QLatin1Char(' ') + Lang_Text(QStringLiteral("CFG_Not_Saved_Unreadable")));
        return CFG_Save_Result::Failed;
    }
    // The user's own save into a held file: the program's from now on.
    if (save_hold && save_hold->Path == QFileInfo(path).absoluteFilePath())
        save_hold.reset();
    Car_File_Journal_Written(path);
    // The record's curve went into the file: one the ECU cannot take is
    // told as saved and not sent. A save of what the ECU holds wrote the ECU's.
    if (curve && !ecu_values)
        Tell_Curve_Saved_Not_Sent();
    // Only a save of configuration and calibration together catches up with
    // every parameter sent since the last one.
    if (whole)
        CFG_Unsaved = false;
    Car_Num_Changed = false;
    QString error;
    if (!Backup_Config_To_History(Settings->CFG_File_Path, QFileInfo(path).fileName(), &error))
        Car_File_Tell(error);
    return CFG_Save_Result::Saved;
}

}  // namespace

bool Ensure_CFG_Folder()
{
    if (!Settings->CFG_File_Path.isEmpty() && QFileInfo(Settings->CFG_File_Path).isDir())
        return true;
    Settings->CFG_File_Path = Work_Dir + QStringLiteral("Config");
    Car_File_Journal_Before_Folder(Settings->CFG_File_Path);
    if (QDir().mkpath(Settings->CFG_File_Path))
        return true;
    Car_File_Tell(Lang_Text(QStringLiteral("Msg_Config_Folder_Not_Made")).arg(Settings->CFG_File_Path));
    return false;
}

bool Car_File_Load_Refused()
{
    if (!ACB_Holds_Car_File_Saves() && !Temporary_Run_Holds())
        return false;
    Car_File_Tell(Lang_Text(QStringLiteral("Msg_Car_File_Load_Refused")));
    return true;
}

bool Car_File_Save_Refused()
{
    if (!Temporary_Runs_Hold_Car_File_Saves())
        return false;
    // A close that waits for the give-back saves nothing, and asks nothing.
    if (Temporary_Run_Keeps_Car_File_Saves())
        Car_File_Tell(Lang_Text(QStringLiteral("Msg_Car_File_Save_Refused")));
    return true;
}

bool Configuration_Load_File()
{
    if (Settings == nullptr || CFG_Load_Path.isEmpty() || Car_File_Load_Refused())
        return false;
    if (!Car_File_Load(CFG_Load_Path)) {
        // The load says why (not a regular file, too large, no permission).
        if (QFileInfo::exists(Find_File_Any_Case(CFG_Load_Path)))
            Car_File_Tell(Key_File_Error);
        else
            Car_File_Tell(Lang_Text(QStringLiteral("Msg_Car_File_Gone")).arg(CFG_Load_Path));
        return false;
    }
    // Text, yet nothing of a car file in it: taken, it would name a file the
    // next save puts the record over.
    if (!Key_List.isEmpty() && !Configuration_Store_Has_Known_Key()) {
        Key_File_Close();
        Car_File_Tell(Lang_Text(QStringLiteral("Error_CFG_Load_No_Known_Key")).arg(CFG_Load_Path));
        return false;
    }
    // The file's firmware may change the count while its configuration is
    // read: a point the file lacks keeps what it held only in the same count.
    const std::uint8_t held_last = CLB_Last_Point;
    const Program_Profile& profile = Current_Profile();
    if (profile.Uses_Injection_Factors && profile.Window_Holds_Loaded_File) {
        // The window's until its Transmit; a key the file lacks keeps what
        // the window had.
        std::array<std::uint8_t, Inject_Factor_Count> factors = window_factors.value_or(Inject_Factor);
        ADJ_Read_Factors(factors);
        window_factors = factors;
    } else if (profile.Uses_Injection_Factors) {
        ADJ_Read_Factors();
        ADJ_Show_Factors();
    }
    const bool whole = Settings->Save_Load_Data || profile.Load_Reads_Whole_File;
    const Frame_Host& program = Frame_Host_Get();
    const bool calibration = program.Calibration_Shown();
    if (whole || program.Configuration_Shown()) {
        Configuration_Read_Keys();
        Car_Data_Clear();
        Configuration_Read_Car_Keys();
        Key_File_Close();
        Show_Configuration();
    } else if (calibration) {
        Configuration_Read_Program_Keys();
        Key_File_Close();
        Check_Version_Gates();
    } else {
        Key_File_Close();
    }
    if (whole || calibration)
        Load_Calibration(CFG_Load_Path, held_last);
    Car_Num_Changed = false;
    // The page showed the record above, before the number's edit is settled.
    Configuration_Changed_Page_As_Is();
    CLB_Curve_Changed();
    return true;
}

void Configuration_Queue_Load(std::function<bool()> name_the_file)
{
    // A load already waiting reads the file chosen last.
    if (Queue_Pending_Command(Cmd_Load_CFG_File))
        load_names_file = std::move(name_the_file);
}

bool Configuration_Load_Chosen(const std::function<bool()>& name_the_file)
{
    // A run begun meanwhile keeps the file it started with.
    if (Settings == nullptr || Car_File_Load_Refused())
        return false;
    const QString folder = Settings->CFG_File_Path;
    const QString name = Settings->CFG_File_Name;
    const QString load_path = CFG_Load_Path;
    const bool car_num_set = Car_Num_Set;
    const bool hold = name_the_file && Current_Profile().Window_Holds_Loaded_File;
    // A second file held replaces the first; the car's strings stay its own.
    const Configuration_Class own = Own_Car_Strings();
    {
        const QScopedValueRollback<bool> quiet(naming_held, hold);
        if (name_the_file && !name_the_file())
            return false;
    }
    if (Configuration_Load_File()) {
        if (hold) {
            // The window shows the file; the car's current file stays as it was.
            held = Held_File{Settings->CFG_File_Path, Settings->CFG_File_Name, folder, name, own,
                             Configuration.Car_ID, Configuration.Car_ID_Given};
            // Every change frame carries the identifier, and the ECU matches it
            // with the car's file: the file's stays out. Its window's Transmit
            // stamps one of its own.
            Configuration.Car_ID = own.Car_ID;
            Configuration.Car_ID_Given = own.Car_ID_Given;
            Settings->CFG_File_Path = folder;
            Settings->CFG_File_Name = name;
            Car_Num_Set = car_num_set;
        }
        return true;
    }
    // Nothing was read: the record is still the previous car's, and so is its file.
    const bool named = Settings->CFG_File_Path != folder || Settings->CFG_File_Name != name;
    Settings->CFG_File_Path = folder;
    Settings->CFG_File_Name = name;
    CFG_Load_Path = load_path;
    if (named)
        Remember_CFG_File();
    return false;
}

bool Car_File_Held(QString* folder, QString* name)
{
    if (!held)
        return false;
    if (folder)
        *folder = held->Folder;
    if (name)
        *name = held->Name;
    return true;
}

void Car_File_Held_Drop()
{
    // The factors a load brought never left the window: they go with it.
    window_factors.reset();
    const std::optional<Held_File> file = std::exchange(held, std::nullopt);
    // The file's car and owner strings go with it: the car's own are back.
    if (!file || Car_Strings(Configuration) == Car_Strings(file->Own))
        return;
    Take_Car_Strings(Configuration, file->Own);
    CFG_View_Show_Car_Data();
    Configuration_Changed();
}

Configuration_Class* Car_File_Held_Own_Strings()
{
    return held ? &held->Own : nullptr;
}

bool Car_File_Saving_ECU_Values()
{
    return saving_ecu_values;
}

bool Car_File_Held_Is(const QString& path)
{
    return held && QFileInfo(path).absoluteFilePath().compare(
                       QFileInfo(Join_Path(held->Folder, held->Name)).absoluteFilePath(), Qt::CaseInsensitive) == 0;
}

void Run_Window_Transmit(const std::function<void()>& transmit)
{
    const QScopedValueRollback<bool> running(window_transmit, true);
    if (transmit)
        transmit();
}

bool Window_Transmit_Running()
{
    return window_transmit;
}

void Car_File_Held_Take()
{
    // The write sends what the window shows: the loaded factors are the record's now.
    if (window_factors)
        Inject_Factor = *std::exchange(window_factors, std::nullopt);
    const std::optional<Held_File> file = std::exchange(held, std::nullopt);
    if (!file || Settings == nullptr)
        return;
    // A number typed or a file saved since the load names the file itself.
    if (Settings->CFG_File_Path != file->Before_Folder || Settings->CFG_File_Name != file->Before_Name)
        return;
    Settings->CFG_File_Path = file->Folder;
    Settings->CFG_File_Name = file->Name;
    Car_Num_Set = !No_CFG_File_Chosen(file->Name);
    Car_Num_Changed = false;
    Remember_CFG_File();
}

void Configuration_Load_Queued()
{
    Configuration_Load_Chosen(std::exchange(load_names_file, {}));
}

void Configuration_Queue_Save(std::function<bool()> name_the_file)
{
    if (Queue_Pending_Command(Cmd_Save_CFG_File))
        save_names_file = std::move(name_the_file);
}

void Configuration_Save_Queued()
{
    // A load served before it named its own file: the save's goes back.
    const std::function<bool()> name_the_file = std::exchange(save_names_file, {});
    if (name_the_file && !name_the_file())
        return;
    Configuration_Save_File();
}

namespace {

// The save with its overwrite question; before_save runs once the save goes
// on (after the answer, which may come later), just before the file is written.
// ecu_values: what the ECU holds is written, not the record as shown.
CFG_Save_Result Save_File(const std::function<void()>& before_save, bool ecu_values = false)
{
    if (Settings == nullptr)
        return CFG_Save_Result::Failed;
    if (No_CFG_File_Chosen(Settings->CFG_File_Name)) {
        Car_File_Tell(Lang_Text(QStringLiteral("Error_CFG_file_not_select")));
        return CFG_Save_Result::No_File;
    }
    QString message;
    if (!Car_File_Name_Valid(Settings->CFG_File_Name, &message)) {
        Car_File_Tell(message);
        return CFG_Save_Result::Failed;
    }
    if (Car_File_Save_Refused() || !Ensure_CFG_Folder())
        return CFG_Save_Result::Failed;
    const auto save = [before_save, ecu_values] {
        // An answer to the overwrite question may come once a run has begun.
        if (Car_File_Save_Refused())
            return CFG_Save_Result::Failed;
        if (before_save)
            before_save();
        if (ecu_values)
            Stamp_Write_Date();
        return Save_Now(ecu_values);
    };
    if (!(Car_Num_Set && Car_Num_Changed && Current_CFG_File_Exists()))
        return save();

    // The answer may come now or later; a later one saves when it comes.
    auto result = std::make_shared<std::optional<CFG_Save_Result>>();
    const bool asked = Configuration_Ask_Overwrite([result, save](bool go_on) {
        *result = go_on ? save() : CFG_Save_Result::Cancelled;
    });
    if (!asked)
        return CFG_Save_Result::Asking;
    return result->value_or(CFG_Save_Result::Asking);
}

}  // namespace

CFG_Save_Result Configuration_Save_File()
{
    return Save_File({});
}

CFG_Save_Result Car_File_Held_Save()
{
    if (!held || Settings == nullptr)
        return CFG_Save_Result::Failed;
    // The held file for the save's length, with its own identifier; the car's
    // file stays current and still owes the save of what the ECU took.
    const QScopedValueRollback<QString> folder(Settings->CFG_File_Path, held->Folder);
    const QScopedValueRollback<QString> name(Settings->CFG_File_Name, held->Name);
    const QScopedValueRollback<bool> quiet(naming_held, true);
    const QScopedValueRollback<bool> set(Car_Num_Set, true);
    const QScopedValueRollback<bool> changed(Car_Num_Changed, false);
    const QScopedValueRollback<bool> unsaved(CFG_Unsaved);
    const QScopedValueRollback id(Configuration.Car_ID, held->File_ID);
    const QScopedValueRollback<bool> given(Configuration.Car_ID_Given, held->File_ID_Given);
    return Save_File({});
}

void Configuration_Live_Request_Step()
{
    if (!Car_Num_Set || !CFG_Unsaved || Settings == nullptr)
        return;
    // No file chosen: nothing to save into, and nothing to tell at every
    // poll. What was sent stays unsaved until a file is chosen.
    if (No_CFG_File_Chosen(Settings->CFG_File_Name))
        return;
    // A run changes the curve and influences as it goes: the file takes them after its release.
    if (ACB_Holds_Car_File_Saves())
        return;
    // A sweep or search tries values the car keeps only until it ends: the
    // file takes what the record holds once they are given back.
    if (Temporary_Runs_Hold_Car_File_Saves())
        return;
    // A question still open saves when it is answered.
    if (Overwrite_Question_Open())
        return;
    if (Car_File_Saves_Held())
        return;
    // The ECU takes the file's name only for a number typed anew whose file
    // exists, while each change is sent at once; the name then goes alone
    // (from 2.20), never as the start of a configuration write.
    const bool name_the_ecu = Car_Num_Changed && Settings->Transmit_Now && Current_CFG_File_Exists();
    // Where the windows own their edits, the file takes what the ECU holds
    // after the write, and the write's date.
    const bool ecu_values = Current_Profile().Automatic_Save_Stores_ECU_Values;
    if (name_the_ecu)
        Save_File([] { Configuration_Queue_Car_Name_Only(); }, ecu_values);
    else
        Save_File({}, ecu_values);
}

bool Car_Data_Load_File(const QString& name)
{
    Car_Data_Clear();
    if (Settings == nullptr)
        return false;
    QString message;
    if (!Car_File_Name_Valid(name, &message)) {
        Car_File_Tell(message);
        return false;
    }
    if (!Car_File_Load(Join_Path(Settings->CFG_File_Path, name)))
        return false;
    Configuration_Read_Car_Keys();
    Key_File_Close();
    return true;
}

bool Configuration_Load_Start_File()
{
    if (Settings == nullptr || No_CFG_File_Chosen(Settings->CFG_File_Name))
        return false;
    QString message;
    if (!Car_File_Name_Valid(Settings->CFG_File_Name, &message)) {
        Car_File_Tell(message);
        return false;
    }
    const QString path = Join_Path(Settings->CFG_File_Path, Settings->CFG_File_Name);
    if (!Car_File_Load(path)) {
        // A folder, a FIFO or an oversized file by the name: said on the window, not in the log alone.
        if (Key_File_Unreadable) {
            Hold_Saves(Find_File_Any_Case(path), false);
            Car_File_Tell_At_Show(Key_File_Error + QLatin1Char(' ') + Lang_Text(QStringLiteral("Msg_Default_Configuration_In_Use")) +
                                  QLatin1Char(' ') + Lang_Text(QStringLiteral("CFG_Saves_Held")));
        }
        return false;
    }
    // Read as text, yet nothing in it is a car file's (another kind of file by
    // the name, an encoding not taken for what it is): the defaults stay, and
    // no save the user did not ask for goes over it. An empty file holds nothing to lose.
    if (!Key_List.isEmpty() && !Configuration_Store_Has_Known_Key()) {
        Key_File_Close();
        Hold_Saves(Find_File_Any_Case(path), true);
        Car_File_Tell_At_Show(Lang_Text(QStringLiteral("Error_CFG_No_Known_Key")).arg(Find_File_Any_Case(path)));
        return false;
    }
    Configuration_Read_Keys();
    Car_Data_Clear();
    Configuration_Read_Car_Keys();
    Key_File_Close();
    return true;
}

bool Car_File_Saves_Held()
{
    if (!save_hold || Settings == nullptr)
        return false;
    const QString path = Current_File_Path();
    // Another file chosen, or something else there now: saves go as before.
    if (path != save_hold->Path || (!save_hold->Found.isEmpty() && Found_At(path) != save_hold->Found)) {
        save_hold.reset();
        return false;
    }
    return true;
}

QString Car_Num_Of_File_Name(const QString& file_name)
{
    return No_CFG_File_Chosen(file_name) ? QString() : Strip_Ext(file_name);
}

void Remember_CFG_File()
{
    if (Settings == nullptr || !Settings->Save_Dir || naming_held)
        return;
    if (Car_File_View* view = CAR_View())
        view->Show_CFG_File(Settings->CFG_File_Path, Settings->CFG_File_Name);
    Car_File_Journal_Before_Write(Settings_File_Name());
    if (!Settings_Write_CFG_File()) {
        Car_File_Tell(Key_File_Error);
        return;
    }
    Car_File_Journal_Written(Settings_File_Name());
}

Chosen_File Take_Chosen_Save_File(const QString& path)
{
    if (Settings == nullptr || !Split_Path(path))
        return Chosen_File::Not_A_Path;
    const QString chosen_folder = Split_Dir;
    const QString chosen_name = Split_Name;
    QString message;
    // The chosen name becomes the car number the ECU keeps.
    if (Car_Number_File_Name(Strip_Ext(chosen_name), &message).isEmpty() ||
        !Car_File_Name_Valid(chosen_name, &message)) {
        Car_File_Tell(message);
        return Chosen_File::Refused;
    }
    // The car-number edit names a file as it changes: show the number first,
    // then keep the chosen file's own spelling. The user has just chosen this
    // file, so it is no changed number that asks again before it is written.
    if (Car_File_View* view = CAR_View())
        view->Set_Car_Num_Text(Strip_Ext(chosen_name));
    Settings->CFG_File_Path = chosen_folder;
    Settings->CFG_File_Name = chosen_name;
    held.reset();
    Car_Num_Set = true;
    Car_Num_Changed = false;
    Car_File_State();
    Remember_CFG_File();
    return Chosen_File::Taken;
}

bool Overwrite_Question_Open()
{
    return question_open;
}

void Overwrite_Question_Drop()
{
    question_open = false;
}

bool Configuration_Ask_Overwrite(std::function<void(bool go_on)> then)
{
    if (Settings == nullptr)
        return false;
    // The exchange may ask again (every work-data request while unsaved):
    // one question at a time.
    if (question_open)
        return false;
    const QString folder = Settings->CFG_File_Path;
    const QString name = Settings->CFG_File_Name;
    const QString text = Join_Path(folder, name) + QLatin1Char(' ') + Lang_Text_Menu(QStringLiteral("Error_OverWrite"));
    auto on_answer = [then](const Overwrite_Answer& answer) {
        question_open = false;
        if (answer.Keep) {
            Remember_CFG_File();
        } else if (answer.Chosen_Path.isEmpty() || Take_Chosen_Save_File(answer.Chosen_Path) != Chosen_File::Taken) {
            // Keeping a file the user would not overwrite is no answer to "No".
            then(false);
            return;
        }
        Car_Num_Changed = false;
        then(true);
    };
    question_open = true;
    if (Car_File_View* view = CAR_View())
        view->Ask_Overwrite(text, folder, name, on_answer);
    else
        on_answer(Overwrite_Answer{});  // nobody to ask: as Yes
    return true;
}

bool Current_CFG_File_Exists()
{
    if (Settings == nullptr || !Car_File_Name_Valid(Settings->CFG_File_Name))
        return false;
    const QString path = Find_File_Any_Case(Join_Path(Settings->CFG_File_Path, Settings->CFG_File_Name));
    return QFileInfo(path).isFile();
}

Car_File_Look Car_File_State_Of(const QString& edit_text, const QString& car_num, bool file_exists)
{
    if (edit_text.isEmpty())
        return {};
    if (edit_text.toUpper() == car_num.toUpper())
        return {QStringLiteral("Error_CurrentWrite"), QColor(0, 128, 0), true};
    if (file_exists)
        return {QStringLiteral("Error_ExistWrite"), QColor(255, 0, 0), false};
    return {QStringLiteral("Error_NewWrite"), QColor(0, 0, 255), false};
}

QString Car_File_State()
{
    Car_File_View* view = CAR_View();
    const QString edit = view ? view->Car_Num_Text() : QString();
    const Car_File_Look look = Car_File_State_Of(edit, Configuration.Car_Num, !edit.isEmpty() && Current_CFG_File_Exists());
    if (look.Current)
        Car_Num_Changed = false;
    if (view)
        view->Show_Car_File_State(!look.Key.isEmpty(), look.Key.isEmpty() ? QString() : Lang_Text(look.Key), look.Colour);
    return look.Key;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("config/config_file", Unit,
    question_open, window_transmit, naming_held, saving_ecu_values);
ZELMAR_STATE_RESET("config/config_file load", Unit, [] {
    save_hold.reset();
    load_names_file = {};
    save_names_file = {};
    held.reset();
    window_factors.reset();
});
