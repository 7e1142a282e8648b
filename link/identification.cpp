#include "link/identification.h"

#include "record/configuration_record.h"
#include "frame/user_message.h"
#include "frame/settings.h"
#include "link/firmware_gates.h"
#include "link/firmware_versions.h"
#include "link/frame_buffers.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "link/value_codecs.h"
#include "frame/run_hook.h"
#include "link/config_steps.h"
#include "link/param_neighbours.h"
#include "record/config_file_state.h"
#include "record/ecu_image.h"
#include "record/read_bytes.h"

namespace {

std::array<QString, 5> Display_Names()
{
    const Settings_Class defaults;
    const Settings_Class& s = Settings ? *Settings : defaults;
    return {s.Name_Block_PIC_1, s.Name_Block_PIC_2, s.Name_Block_PIC_3, s.Name_Block_PIC_4, s.Name_Block_PIC_5};
}

// Another ECU than the one the program knows: nothing it knew of that one
// is this one's.
void Identified(const ECU_Identification& id)
{
    if (!ECU_Image_Identified(ECU_Image_Identity{id.Name, id.Date, id.Version, id.Work_Gas, id.Work_Petrol}))
        return;
    // The last ECU's factors are not this one's, and a firmware without a
    // factor read never replaces them: shown and sent as theirs they would
    // reach this car. They start as at a program's start.
    Inject_Factor.fill(Inject_Factor_100);
    Run_Hook(Config_Steps.Show_Factors);
    // A save owed to the last car's file would write this ECU's values into it.
    CFG_Unsaved = false;
    Car_Num_Set = false;
}

}  // namespace

QString Get_ECU_Model_Name()
{
    Configuration.Program_Name = Configuration.Program_Name.trimmed();
    return ECU_Model_Name_Of(Configuration.Program_Name, Display_Names());
}

QString ECU_Display_Name(const QString& program_name)
{
    return program_name.isEmpty() ? QString() : ECU_Model_Name_Of(program_name.trimmed(), Display_Names());
}

void Parse_ECU_Version()
{
    // Another ECU (or a file's): bytes kept from the last one's answers go.
    Forget_Read_Bytes();
    ECU_Version = 0;
    ECU_Model_Text.clear();
    if (!Configuration.Program_Name.isEmpty()) {
        Configuration.Program_Name = Get_ECU_Model_Name();
        ECU_Model_Text = QLatin1Char('"') + Configuration.Program_Name + QLatin1Char('"');
    }
    if (!Configuration.Program_Version.isEmpty())
        ECU_Version = Parse_Version_Text(Configuration.Program_Version);
}

void Show_Work_Hours()
{
    Link_Host_Get().Show_ECU_Identity();
}

bool Check_Protocol_Level()
{
    if (ECU_Protocol_Level <= Protocol_Level_Max)
        return false;
    Show_Msg_OK(QStringLiteral("Error_Version"), 0);
    return true;
}

bool Receiv_Probe_Answer()
{
    const auto id = Decode_Chain_Probe_Answer(Receiv_Buf, Receiv_Quantity);
    if (!id)
        return false;
    Identified(*id);
    Block_Len_Data = id->Block_Len_Data;
    Block_Len_CFG = id->Block_Len_CFG;
    Block_Len_CLB = id->Block_Len_CLB;
    Block_Len_MAP = id->Block_Len_MAP;
    Configuration.Work_Gas = id->Work_Gas;
    Configuration.Work_Petrol = id->Work_Petrol;
    Configuration.Program_Name = id->Name;
    Configuration.Program_Date = id->Date;
    Configuration.Program_Version = id->Version;
    ECU_Protocol_Level = id->Protocol_Level;
    Parse_ECU_Version();
    // Firmware 3.00 of the chain family is 2.30.
    if (ECU_Version == Firmware_Chain_Named_300) {
        ECU_Version = Firmware_Early_Set_Last;
        Configuration.Program_Version = QStringLiteral("2.30");
    }
    Apply_Early_Firmware_Set(true);
    if (Wizard_Open)
        Link_Host_Get().Wizard_Event(Wizard_Link_Event::Copy_Enabled);
    Show_Work_Hours();
    return true;
}

void Take_Script_Identity(const ECU_Identification& id)
{
    Identified(id);
    ECU_Protocol_Level = id.Protocol_Level;
    Configuration.Program_Name = id.Name;
    Configuration.Program_Date = id.Date;
    Configuration.Program_Version = id.Version;
    Parse_ECU_Version();
    Configuration.Work_Gas = id.Work_Gas;
    Configuration.Work_Petrol = id.Work_Petrol;
    Block_Len_Data = id.Block_Len_Data;
    Block_Len_CFG = id.Block_Len_CFG;
    Block_Len_CLB = id.Block_Len_CLB;
    Block_Len_Cyl = ECU_Version < Firmware_Long_Cyl_Block ? 4 : id.Block_Len_Cyl.value_or(Block_Len_Cyl);
    Block_Len_MAP = id.Block_Len_MAP;
    Gas_Accident_Count = id.Gas_Accidents.value_or(0);
}

bool Receiv_ID_Block()
{
    const auto id = Decode_Script_ID_Block(Receiv_Buf, Receiv_Quantity);
    if (!id)
        return false;
    Take_Script_Identity(*id);
    Firmware_Gates gates = Gates_By_Version(ECU_Version);
    gates.Inject_Num_Max = Inject_Num_Max_For(ECU_Version);
    Apply_Firmware_Gates(gates);
    if (Wizard_Open)
        Link_Host_Get().Wizard_Event(Wizard_Link_Event::Copy_Enabled);
    Show_Work_Hours();
    return true;
}
