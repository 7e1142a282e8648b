#pragma once
// What differs between the workshop and the installer build of the shared code.
// Each main() picks one profile; shared logic reads the named field instead of
// asking which program it is in.

#include <QString>
#include <QStringList>

#include <span>

struct ACB_Script_Row;   // config/acb_script_records.h
struct Exchange_Script;  // link/script_library.h

// From firmware From on, at most Max injectors.
struct Inject_Num_Step {
    int From;
    int Max;
};

// How a message that asks nothing is shown.
enum class Notice_Kind {
    Popup,            // the OK pop-up
    Information_Box,  // an information box with an OK button
};

// Keys a settings save writes that only one of the programs keeps.
struct Settings_Save_Keys {
    bool Page_Number;        // the main page shown
    bool PID_Averaging_Num;
    bool ACB_SCR_Type;       // with its remark; else the calibration page writes it with its own keys
};

struct Program_Profile {
    QString Product_Name;          // passed to the updater after the program's base name
    QStringList Standard_Names;    // program file names that use the built-in branding
    // Program file names under which the configuration's switch-panel label
    // shows the maker ("ZELMAR"): both products' names, and the program's own.
    QStringList Firm_Label_Names;
    bool Reads_Command_Line;       // service-mode access codes from the first word
    bool Writes_Settings_At_Every_Exit;

    // Car files
    bool Load_Reads_Whole_File;      // every load reads configuration and calibration
    bool Uses_Injection_Factors;     // factor keys read on load and written on save
    bool Save_Writes_Whole_File;     // every save writes configuration and calibration
    bool Writes_Inject_Accelerator;  // the injector accelerator key is written
    bool DTB_Load_Splits_History;    // the clients database's Load goes through Split_History_Path
    // A car file chosen in a window of its own (not the main window) is that
    // window's until its Transmit: only then does it become the current file.
    // The injection factors a load there brings (no window shows them) stay
    // out of the record until that Transmit too, and go when the windows
    // close unsent.
    bool Window_Holds_Loaded_File;
    // The save after a write stores what the ECU holds after it (configuration,
    // grid, curve, factors, the car's own strings) and the write's date, never
    // a window's unsent edits nor a held file's; a part the ECU's image does not
    // know keeps what the file holds. Off, it stores the record as shown: there
    // the Configuration page is the program's configuration.
    bool Automatic_Save_Stores_ECU_Values;

    // Extended parameters
    bool Petrol_Filter_Default_By_Injection;  // Petrol_Filter_ON off for mono and not-sequential injection
    bool RPM_Filter_Follows_Signal;           // the RPM filter takes the RPM signal's state, not the opposite

    // Parameter blocks
    bool Check_Old_Chain_Block;    // Configuration_Check repairs a chain-family block below firmware 2.10
    bool Decode_Cyl_Block;         // the per-cylinder block is decoded into Inject_Factor
    // The '4' block sends the adjustment page's factors; else the record's (as
    // read, or as a window's Transmit took a car file's).
    bool Factors_From_Adjustment;
    // The pop-up that names a transfer the link lost to its time-out: its
    // severity (0 information in blue, 1 warning in red).
    int Lost_Transfer_Severity;

    // The RPM-dependence grid's F key maximises the main window, and its edit's
    // keys record Last_Page_Index.
    bool Grid_Keys_Reach_Main_Window;
    // The main window acts on F1..F8 and F10 wherever the focus is; the grid
    // leaves them to it instead of acting a second time.
    bool Main_Window_Takes_Function_Keys;

    QString Version_Text;          // in the title and the About texts
    // The built-in English table: a resource file of "key<TAB>text" lines,
    // compiled into the program that takes this profile.
    QString English_Table;

    // RPM tools
    int RPM_Short_Wait_Ms;         // the sweep's short wait, and its step time while its window is closed
    bool Prescaler_Search_Disables_Main_Window;  // while the search's window is shown

    // Calibration chart and Configuration page
    bool Chart_Release_Sends_Curve;  // with Transmit_Now, a mouse release that moved the curve transmits it
    // The calibration write names the ECU after the current file first (from
    // 2.20, when the names differ); else only configuration writes do.
    bool CLB_Write_Names_Car;
    // With Save_Load_Data the calibration's Transmit and Receive take the whole
    // configuration too; else Transmit sends the curve alone and Receive reads
    // what the program's request 5 reads.
    bool CLB_Transfer_Follows_Save_Load_Data;
    int PG_Delay_Min;              // s; the page's up-down (a car file holds what the ECU holds)
    // The Configuration page's Transmit writes everything in one transfer
    // (configuration, grid, calibration, per-cylinder block); else the
    // configuration, with the calibration after it by Save_Load_Data.
    bool CFG_Transmit_Sends_All;
    // A section's group starts at the top of the work area, its title right
    // under the window's edge; else each group is centred in it.
    bool CFG_Sections_At_Top;

    // Oscilloscope
    Notice_Kind OSC_Full_File_Notice;  // a record file that has reached its size

    // Firmware loader
    // Firmware versions (x*100 + yy) no file may load, whatever the version
    // rules say: refused as a faulty file.
    std::span<const int> Loader_Refused_Versions;

    // Diagnostic windows
    // The injection window offers the firing-order diagnostic ("Injectors order").
    bool Has_Firing_Order_Diagnostic;

    // Injectors
    // The injector count's maximum by firmware: each step holds from its
    // version on (x*100 + yy), in rising order; below the first, 4.
    std::span<const Inject_Num_Step> Inject_Num_Max_Steps;

    // Automatic calibration
    // The calibration programs show their result with action 199 and release
    // 2 s later (99); without it the release ends the run itself.
    bool ACB_Programs_End_With_End_Run;
    std::span<const ACB_Script_Row> ACB_Scripts;  // built-in scripts in list order
    QString ACB_Default_Script;    // the script type until the settings file names one
    int Lambda_Trace_Samples;      // intervals of the lambda trace across its picture
    // The idle gas time a calibration accepts: the narrower ranges of some
    // injector types (record/type_tables.h, Idle_Range_Set::Narrow).
    bool ACB_Narrow_Idle_Ranges;

    // Settings
    // A switch-panel label (Name_Pult): "Zelmar" under a standard name, else
    // from the settings file.
    bool Has_Name_Pult;
    Settings_Save_Keys Settings_Writes;
    // The main window's pages, one per function key from F1: the settings'
    // Page_Number names one of them, a larger number the last.
    int Page_Count;

    // The exchange scripts of the script family this program runs in place of
    // the shared ones of the same number: the installer writes less with some requests.
    std::span<const Exchange_Script> Own_Exchange_Scripts;

    static const Program_Profile& Workshop();
    static const Program_Profile& Installer();
};

// The profile chosen in main(); the workshop's until a program says otherwise.
const Program_Profile& Current_Profile();
void Set_Current_Profile(const Program_Profile& profile);
// The profile a run starts with, and which a reset of the program's state
// puts back (the test main's: each test starts as the workshop does).
void Set_Start_Profile(const Program_Profile& profile);

// The program file as the user started it: the name from argv[0], so that a
// link named for a workshop keeps that name for the branding and the settings
// file, in the folder of the real file (program_file, links resolved), where
// the updater lies beside it.
QString Program_Start_Path(const QString& argv0, const QString& program_file);
