// The two programs' profiles: what each program does differently, as data.
#include "frame/program_profile.h"

#include "config/acb_script_records.h"
#include "link/script_library.h"

namespace {

// Each product's name, and the program file names that use its built-in
// branding (made on first use: a profile may be asked for before main()).
QString Workshop_Product_Name()
{
    // The workshop's name reaches more than its own profile. Maker_Label_Names puts it into the
    // installer's label list too, so a change here alters Firm_Label_Names in both profiles.
    return QStringLiteral("ZelmarGAS");
}

QString Installer_Product_Name()
{
    // This text is the installer's Product_Name and the second of its Standard_Names, and it
    // stands in the label list of both programs.
    return QStringLiteral("DrovaGAS");
}

QStringList Workshop_Program_Names()
{
    // One entry, already among the two fixed names of Maker_Label_Names, so the workshop's label
    // list gains nothing from it.
    return {Workshop_Product_Name()};
}

QStringList Installer_Program_Names()
{
    // Two entries in this order: the short name, then the product name. The short one is not among
    // the fixed names of Maker_Label_Names, so the label list has to pick it up from here.
    return {QStringLiteral("Drova"), Installer_Product_Name()};
}

// The names under which the configuration's label shows the maker: both
// products' names, and the program's own standard names.
QStringList Maker_Label_Names(const QStringList& own_names)
{
    // Both product names come first, whichever program asks. The workshop ends with {ZelmarGAS,
    // DrovaGAS}. The installer passes {Drova, DrovaGAS} and ends with {ZelmarGAS, DrovaGAS,
    // Drova}.
    QStringList names{Workshop_Product_Name(), Installer_Product_Name()};
    // The test compares whole entries with regard to case, so "Drova" is not taken for a duplicate
    // of "DrovaGAS" and is added, while the second "DrovaGAS" is dropped. Names keep the order in
    // which they arrive.
    for (const QString& name : own_names)
        if (!names.contains(name))
            names << name;
    return names;
}

// Firmware files the installer never loads.
constexpr int Installer_Refused_Firmware[] = {439, 539, 639};

// Both programs drive what the firmware drives (the installer's live rows
// stop at six, its count does not).
constexpr Inject_Num_Step Inject_Num_Steps[] = {{400, 8}, {500, 4}, {600, 6}, {800, 8}};

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference. The
// object is const: a difference between the programs is set here once and cannot be switched while
// running.
const Program_Profile& Program_Profile::Workshop()
{
    // Designated initialisers must follow the order in which the struct declares its fields. A
    // field left out is not an error: it silently takes its default, so a new field needs a
    // deliberate value in both profiles.
    static const Program_Profile profile{
        .Product_Name = Workshop_Product_Name(),
        .Standard_Names = Workshop_Program_Names(),
        .Firm_Label_Names = Maker_Label_Names(Workshop_Program_Names()),
        .Reads_Command_Line = true,
        .Writes_Settings_At_Every_Exit = false,
        .Load_Reads_Whole_File = false,
        .Uses_Injection_Factors = true,
        .Save_Writes_Whole_File = false,
        .Writes_Inject_Accelerator = true,
        .DTB_Load_Splits_History = true,
        .Window_Holds_Loaded_File = false,
        .Automatic_Save_Stores_ECU_Values = false,
        .Petrol_Filter_Default_By_Injection = false,
        .RPM_Filter_Follows_Signal = false,
        .Check_Old_Chain_Block = true,
        .Decode_Cyl_Block = true,
        .Factors_From_Adjustment = true,
        .Lost_Transfer_Severity = 1,
        .Grid_Keys_Reach_Main_Window = true,
        .Main_Window_Takes_Function_Keys = true,
        .Version_Text = QStringLiteral("3.00"),
        .English_Table = QStringLiteral(":/zelmar/english_text.txt"),
        .RPM_Short_Wait_Ms = 4000,
        .Prescaler_Search_Disables_Main_Window = true,
        .Chart_Release_Sends_Curve = true,
        .CLB_Write_Names_Car = true,
        .CLB_Transfer_Follows_Save_Load_Data = true,
        .PG_Delay_Min = 5,
        .CFG_Transmit_Sends_All = false,
        .CFG_Sections_At_Top = false,
        .OSC_Full_File_Notice = Notice_Kind::Popup,
        .Loader_Refused_Versions = {},
        .Has_Firing_Order_Diagnostic = true,
        .Inject_Num_Max_Steps = Inject_Num_Steps,
        .ACB_Programs_End_With_End_Run = true,
        .ACB_Scripts = Workshop_ACB_Scripts,
        .ACB_Default_Script = QStringLiteral("Default"),
        .Lambda_Trace_Samples = 400,
        .ACB_Narrow_Idle_Ranges = false,
        .Has_Name_Pult = false,
        .Settings_Writes = {.Page_Number = true, .PID_Averaging_Num = true, .ACB_SCR_Type = false},
        .Page_Count = 8,
        .Own_Exchange_Scripts = {},
    };
    return profile;
}

const Program_Profile& Program_Profile::Installer()
{
    // Built separately from the workshop's profile, with no values inherited from it. A setting
    // meant for both programs has to be changed in both places, except Inject_Num_Steps, which the
    // two share. The arrays named here have static storage, so they outlive any use of the
    // profile.
    static const Program_Profile profile{
        .Product_Name = Installer_Product_Name(),
        .Standard_Names = Installer_Program_Names(),
        .Firm_Label_Names = Maker_Label_Names(Installer_Program_Names()),
        .Reads_Command_Line = false,
        .Writes_Settings_At_Every_Exit = true,
        .Load_Reads_Whole_File = true,
        .Uses_Injection_Factors = true,
        .Save_Writes_Whole_File = true,
        .Writes_Inject_Accelerator = true,
        .DTB_Load_Splits_History = false,
        .Window_Holds_Loaded_File = true,
        .Automatic_Save_Stores_ECU_Values = true,
        .Petrol_Filter_Default_By_Injection = true,
        .RPM_Filter_Follows_Signal = true,
        .Check_Old_Chain_Block = false,
        .Decode_Cyl_Block = true,
        .Factors_From_Adjustment = false,
        .Lost_Transfer_Severity = 0,
        .Grid_Keys_Reach_Main_Window = false,
        .Main_Window_Takes_Function_Keys = false,
        .Version_Text = QStringLiteral("2.00"),
        .English_Table = QStringLiteral(":/drova/english_text.txt"),
        .RPM_Short_Wait_Ms = 5000,
        .Prescaler_Search_Disables_Main_Window = false,
        .Chart_Release_Sends_Curve = false,
        .CLB_Write_Names_Car = false,
        .CLB_Transfer_Follows_Save_Load_Data = false,
        .PG_Delay_Min = 0,
        .CFG_Transmit_Sends_All = true,
        .CFG_Sections_At_Top = true,
        .OSC_Full_File_Notice = Notice_Kind::Information_Box,
        .Loader_Refused_Versions = Installer_Refused_Firmware,
        .Has_Firing_Order_Diagnostic = false,
        .Inject_Num_Max_Steps = Inject_Num_Steps,
        .ACB_Programs_End_With_End_Run = false,
        .ACB_Scripts = Installer_ACB_Scripts,
        .ACB_Default_Script = QStringLiteral("Fast calibration"),
        .Lambda_Trace_Samples = 300,
        .ACB_Narrow_Idle_Ranges = true,
        .Has_Name_Pult = true,
        .Settings_Writes = {.Page_Number = false, .PID_Averaging_Num = false, .ACB_SCR_Type = true},
        .Page_Count = 1,  // one main window without pages
        .Own_Exchange_Scripts = Installer_Exchange_Scripts,
    };
    return profile;
}
