/*
 * Brings the configuration to its starting state in one fixed sequence: empty record, block
 * lengths, type lists, page, defaults, start file, version gates, and finally the show. Every step
 * that needs the page tests for it, so the record is prepared without one too.
 */
#include "config/configuration_create.h"

#include "config/config_file.h"
#include "config/configuration_defaults.h"
#include "record/configuration_record.h"
#include "config/configuration_view.h"
#include "config/rpm_depend.h"
#include "frame/view_steps.h"
#include "link/firmware_gates.h"
#include "link/link_state.h"
#include "config/level_types.h"
#include "record/type_tables.h"
#include "frame/program_profile.h"
#include "frame/work_paths.h"

QString CFG_Firm_Name(const QString& exe_name, const QStringList& firm_names)
{
    return firm_names.contains(exe_name) ? QStringLiteral("ZELMAR") : exe_name;
}

void Configuration_Create()
{
    Configuration_View* view = CFG_View();
    Configuration_Reset();
    if (view)
        view->Create_Start(CFG_Firm_Name(Exe_Name, Current_Profile().Firm_Label_Names));

    // Until the identification reports the ECU's own lengths.
    Block_Len_Data = 36;
    Block_Len_CFG = 62;
    Block_Len_CLB = 36;
    Block_Len_MAP = 32;

    // The lists must be filled before the combos, which leave out entry 0, and before the defaults
    // below, which pick their type names by position.
    Type_Lists_Fill();
    MAP_Sensor_Box_Create_List();
    if (view)
        view->Fill_Type_Combos(RPM_Source_List.mid(1), Inject_Type_List.mid(1), Liambda_Type_List.mid(1),
                               MAP_Type_Names());
    Level_Sensor_Box_Create_List(7);
    if (view)
        view->Create_Finish();

    RPM_Depend_Init();
    Configuration_Default();
    Configuration_Initial_Types();
    // Comes after the defaults, which would otherwise overwrite what the file supplies.
    Configuration_Load_Start_File();
    Check_Version_Gates();
    CFG_View_Show_Record();
}
