#include "frame/program_profile.h"

#include <QFileInfo>

const Program_Profile& Program_Profile::Workshop()
{
    static const Program_Profile profile{
        .Product_Name = QStringLiteral("ZelmarGAS"),
        .Standard_Names = {QStringLiteral("ZelmarGAS")},
        .Reads_Command_Line = true,
        .Writes_Settings_At_Every_Exit = false,
        .Load_Reads_Whole_File = false,
        .Uses_Injection_Factors = true,
        .Save_Writes_Whole_File = false,
        .Writes_Inject_Accelerator = true,
        .DTB_Load_Splits_History = true,
        .Petrol_Filter_Default_By_Injection = false,
        .RPM_Filter_Follows_Signal = false,
        .Check_Old_Chain_Block = true,
        .Decode_Cyl_Block = true,
        .Factors_From_Adjustment = true,
        .Grid_Keys_Reach_Main_Window = true,
        .Main_Window_Takes_Function_Keys = true,
        .Script_Book = Exchange_Script_Book::Workshop,
    };
    return profile;
}

const Program_Profile& Program_Profile::Installer()
{
    static const Program_Profile profile{
        .Product_Name = QStringLiteral("DrovaGAS"),
        .Standard_Names = {},
        .Reads_Command_Line = false,
        .Writes_Settings_At_Every_Exit = true,
        .Load_Reads_Whole_File = true,
        .Uses_Injection_Factors = false,
        .Save_Writes_Whole_File = true,
        .Writes_Inject_Accelerator = false,
        .DTB_Load_Splits_History = false,
        .Petrol_Filter_Default_By_Injection = true,
        .RPM_Filter_Follows_Signal = true,
        .Check_Old_Chain_Block = false,
        .Decode_Cyl_Block = false,
        .Factors_From_Adjustment = false,
        .Grid_Keys_Reach_Main_Window = false,
        .Main_Window_Takes_Function_Keys = false,
        .Script_Book = Exchange_Script_Book::Installer,
    };
    return profile;
}

namespace {
const Program_Profile* current = nullptr;
}

const Program_Profile& Current_Profile()
{
    return current ? *current : Program_Profile::Workshop();
}

void Set_Current_Profile(const Program_Profile& profile)
{
    current = &profile;
}

QString Program_Start_Path(const QString& argv0, const QString& program_file)
{
    const QString name = QFileInfo(argv0).fileName();
    if (name.isEmpty())
        return program_file;
    return QFileInfo(program_file).absolutePath() + QLatin1Char('/') + name;
}
