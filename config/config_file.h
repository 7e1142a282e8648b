#pragma once
// Loading and saving the car's configuration file, the overwrite question and
// the car-file state beside the car number. The file is Settings->CFG_File_Path
// joined with Settings->CFG_File_Name; a load opens CFG_Load_Path.

#include <QColor>
#include <QString>
#include <functional>

class Configuration_Class;

enum class CFG_Save_Result {
    Saved,
    Failed,     // reported; the configuration stays marked unsaved
    Asking,     // the overwrite question is open; the save runs when it is answered
    Cancelled,  // the user kept the file and chose no other
    No_File,    // no file is chosen (empty name or "Default")
};

// After a live-data request while a car number is set and a parameter was
// written since the last save, with a file chosen: the file is saved (after
// the overwrite question when the number changed and its file exists). With
// Transmit_Now on and such a changed number, from firmware 2.20 the file's
// name also goes to the ECU as its car name when it differs, as a write of
// its own. Where the profile says so (Automatic_Save_Stores_ECU_Values) the
// file gets what the ECU holds and the write's date, not the record as shown.
void Configuration_Live_Request_Step();
// The current file is one the save after a write leaves alone: a save into it
// failed, or the start could not read it (until something else is there, or
// another file is chosen), or the start found no key of a car file in it (until
// the user saves into it or chooses another). The user was told why once; a
// save the user asks for still goes, and a successful one ends the hold.
bool Car_File_Saves_Held();

// While a run holds values of its own in the record (an automatic calibration
// or adjustment, a sweep, a search, a check), a car file loaded would put its
// values into what the run sends and gives back: the user is told, and true.
bool Car_File_Load_Refused();
// While a run of config/temporary_runs (the RPM sweep, a prescaler search, the
// installation check) holds values of its own in the record or may put them
// there at any moment (a running check), or a close waits for it to give them
// back, a car file saved would keep them: every save asks here. The user is
// told while a run holds them, and true. The save after a write waits instead.
bool Car_File_Save_Refused();

// Reads the file at CFG_Load_Path: injection factors, then by the settings'
// Save_Load_Data (or the page shown) the configuration, car strings and
// calibration. Where the profile keeps a loaded file its window's, the
// factors stay beside the record, the loading window's, until its Transmit
// (Car_File_Held_Take) or its close (Car_File_Held_Drop). A missing or
// unreadable file, or a run that refuses the load, changes nothing, is told
// and gives false.
bool Configuration_Load_File();
// A load the user chose: name_the_file (when given) makes the chosen file
// current, then it is read. A file that cannot be read names nothing: the
// settings (and the settings file) name the file of the car whose record
// stays, and the user is told why.
bool Configuration_Load_Chosen(const std::function<bool()>& name_the_file);

// A load asked for while connected: it runs after the next answer, between
// two requests. name_the_file, when given, makes the chosen file the current
// one (and says whether it may be read) only then: until the load runs, the
// save that a write still on its way owes goes into the file of the car the
// ECU took it for, never over the chosen file before it is read.
void Configuration_Queue_Load(std::function<bool()> name_the_file);
// Where the profile says so, a file loaded in a window stays that window's:
// the settings keep naming the file current before the load until the
// window's Transmit starts its write (Run_Window_Transmit), which makes the
// held file current; a window closed unsent drops it
// (Car_File_Held_Drop). A name typed or saved meanwhile wins over it.
// Gives the held file's folder and name when there is one.
bool Car_File_Held(QString* folder = nullptr, QString* name = nullptr);
// Dropped, the file's car and owner strings go too: the car's own, as they
// were before the load, are back in the record. So do the factors a window's
// load brought, held or not: the record never took them.
void Car_File_Held_Drop();
// While a file is held: the car's own strings it replaced (a transfer's stamp
// goes there too, since the ECU takes it for the car); else nullptr.
Configuration_Class* Car_File_Held_Own_Strings();
// While a save writes what the ECU holds (a copy of its image), not the
// record as shown: an open window's unsent edit (the lambda corrector's)
// stays out of the file and stays the window's.
bool Car_File_Saving_ECU_Values();
// path is the file a window holds.
bool Car_File_Held_Is(const QString& path);
// A window's Save of the file it holds: the file gets what the window shows,
// with the file's own identifier, and stays the window's; the car's file
// stays current and owes what it owed. Failed when no file is held.
CFG_Save_Result Car_File_Held_Save();
// transmit runs as a window's own Transmit: a write it starts makes the held
// file current just before its first frame.
void Run_Window_Transmit(const std::function<void()>& transmit);
// Inside Run_Window_Transmit; a write's start asks this once, when it goes.
bool Window_Transmit_Running();
// The window's write starts: the factors its load brought are the record's,
// for the write to send, and the held file is current.
void Car_File_Held_Take();
// The queued load's step at the dispatcher: the chosen file named, then read.
void Configuration_Load_Queued();
// A save asked for while connected, likewise: name_the_file, when given,
// makes the file chosen for it current again when it runs, since a load
// queued before it names the loaded file then.
void Configuration_Queue_Save(std::function<bool()> name_the_file);
void Configuration_Save_Queued();

// Saves the current file atomically and copies it into the history folder.
CFG_Save_Result Configuration_Save_File();

// Loads the named file of the configuration folder, clears the car strings and
// reads its car keys when it exists; true when it was read.
bool Car_Data_Load_File(const QString& name);

// Start-up: the settings' last file (unless "Default"): configuration keys and
// car strings. True when it was read.
bool Configuration_Load_Start_File();

// The overwrite question for the current file. then(true) runs when the save
// or transfer may go on (possibly under a name the user chose), then(false)
// when the user kept the file and chose no other. Returns false, without
// calling then, while an earlier question is still open.
bool Configuration_Ask_Overwrite(std::function<void(bool go_on)> then);
bool Overwrite_Question_Open();
// The window that asked went away: no answer will come, the next save asks anew.
void Overwrite_Question_Drop();

// The configuration folder exists: a missing or unset one falls back to the
// work folder's "Config", created when needed; a failure is told.
bool Ensure_CFG_Folder();

// The car number a file name stands for: the name without its extension,
// empty when no file is chosen ("Default" never becomes a car number).
QString Car_Num_Of_File_Name(const QString& file_name);

// While the settings' Save_Dir is on: the current folder and file on the
// Settings page and in the settings file at once.
void Remember_CFG_File();

// A path chosen in a save dialog (a file to write) becomes the current file:
// folder and name, the car number in Edit_Car_Num and the file state beside
// it, then Remember_CFG_File. Its name must serve as a car number; a refused
// one is told and changes nothing.
enum class Chosen_File { Taken, Not_A_Path, Refused };
Chosen_File Take_Chosen_Save_File(const QString& path);

// The current file exists (current folder and name).
bool Current_CFG_File_Exists();

// The look of Label_Car_File for an edit text, the car number in the ECU and
// whether the current file exists. An empty key hides the label.
struct Car_File_Look {
    QString Key;
    QColor Colour;
    bool Current = false;  // the edit names the car in the ECU
};
Car_File_Look Car_File_State_Of(const QString& edit_text, const QString& car_num, bool file_exists);

// Shows the state of Edit_Car_Num's file in Label_Car_File and returns its
// language key ("Error_CurrentWrite", "Error_ExistWrite", "Error_NewWrite" or empty).
QString Car_File_State();
