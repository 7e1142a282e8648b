/*
 * Writes the configuration keys of the wizard's steps into a car's file, and can put settings
 * found earlier back into the ECU. Wizard_Save_Steps turns the car number into a file name, opens
 * that file, passes each step's key list through Write_Step_Keys and saves. The key calls take no
 * path, so the file has to be opened before them. Wizard_Give_Back_Sent touches no file: it works
 * on Configuration and the command queue.
 */
#include "config/wizard_save.h"

#include <QFileInfo>

#include "config/car_file_journal.h"
#include "config/car_name.h"
#include "config/config_file.h"
#include "config/config_file_hooks.h"
#include "config/config_file_keys.h"
#include "config/config_file_store.h"
#include "config/param_change.h"
#include "config/remark_language.h"
#include "config/temporary_runs.h"
#include "link/link_state.h"
#include "link/request_codes.h"
#include "record/configuration_record.h"
#include "record/ecu_image.h"
#include "frame/key_file.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "frame/work_paths.h"
#include "platform/state_reset.h"

int IN_Step = 1;

namespace {

void Write_Step_Keys(int step)
{
    // A key the base writer does not take falls through to the LPG_on test; any other such key
    // would be skipped without a message.
    for (const QString& key : Wizard_Step_Keys(step)) {
        if (Configuration_Write_Base_Key(key))
            continue;
        // The gas type is an extended key, written here alone.
        if (key == QLatin1String("LPG_on"))
            Key_Set(key, Bool_Text(Configuration.LPG_on), Lang_Lookup(QStringLiteral("LPG_on_Rem")));
    }
}

}  // namespace

// Steps without keys, such as 1 and 4, give an empty list, so the save loop can run over every
// number.
QStringList Wizard_Step_Keys(int step)
{
    switch (step) {
    case 2:
        return {"Car_Model", "Car_Engine", "Car_Jet", "Date_Mounting"};
    case 3:
        return {"User_Name", "User_Phone", "User_Address", "Car_Comments"};
    case 5:
        return {"RPM_Source"};
    case 6:
        return {"LPG_on"};
    case 7:
        return {"Inject_Type"};
    case 8:
        return {"Polarity_Pulse", "MonoInject", "NoSequentInject"};
    case 9:
        return {"PG_Temper", "PG_Pressure", "PG_RPM", "PG_Time", "PG_Delay", "PG_Preheating"};
    case 10:
        return {"GP_Buzzer", "GP_Pressure", "GP_Time", "GP_RPM_Temp", "GP_RPM_Petrol", "GP_RPM_Gas"};
    case 11:
        return {"Liambda_Type", "Liambda_Sensor"};
    case 12:
        return {"Pressure_1_Bar"};
    default:
        return {};
    }
}

bool Wizard_Writes_Refused()
{
    if (!Temporary_Run_Holds())
        return false;
    Car_File_Tell(Lang_Text(QStringLiteral("Msg_Wizard_Run_Holds")));
    return true;
}

bool Wizard_Car_File_Exists(const QString& car_number)
{
    if (Settings == nullptr)
        return false;
    const QString name = Car_Number_File_Name(car_number);
    if (name.isEmpty())
        return false;
    // The lookup ignores letter case, and a folder of that name does not count.
    return QFileInfo(Find_File_Any_Case(Join_Path(Settings->CFG_File_Path, name))).isFile();
}

Wizard_Save_Result Wizard_Save_Steps(int last, const QString& car_number)
{
    if (Settings == nullptr || car_number.isEmpty())
        return Wizard_Save_Result::No_Car_Number;
    QString message;
    const QString name = Car_Number_File_Name(car_number, &message);
    if (name.isEmpty()) {
        Car_File_Tell(message);
        return Wizard_Save_Result::Refused;
    }
    if (Car_File_Save_Refused())
        return Wizard_Save_Result::Refused;
    if (!Ensure_CFG_Folder())
        return Wizard_Save_Result::Failed;

    const QString path = Car_File_Open(Join_Path(Settings->CFG_File_Path, name));
    // The name is taken from the path Car_File_Open returned, which may differ from the one asked
    // for.
    Settings->CFG_File_Name = QFileInfo(path).fileName();
    bool saved = false;
    {
        const Remark_Language remarks;
        // Saving up to step 6 writes the keys of steps 2, 3, 5 and 6.
        for (int step = 1; step <= last; ++step)
            Write_Step_Keys(step);
        // The journal is told before the file changes, and again only if the save succeeded.
        Car_File_Journal_Before_Write(path);
        saved = Key_File_Save(path);
        if (saved)
            Car_File_Journal_Written(path);
    }
    if (!saved) {
        Key_File_Close();
        Car_File_Tell(Key_File_Error);
        return Wizard_Save_Result::Failed;
    }
    return Wizard_Save_Result::Saved;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("config/wizard_save", Unit,
    IN_Step);

bool Wizard_Give_Back_Sent(const Configuration_Class& found)
{
    // Only these two fields decide whether to act, yet the whole of found is put back.
    const auto differs = [&found](const Configuration_Class& c) {
        return c.GP_Time != found.GP_Time || c.RPM_Source != found.RPM_Source;
    };
    // A page's edit of them that waits for Transmit is no write: nothing to
    // give back while the ECU holds what was found and no 'E' is on its way.
    const bool on_its_way = Transmit_Now_Waiting() || Pending_Command == 'E' || Next_Command == 'E';
    if (!differs(ECU_Configuration_Over(Configuration, ECU_Held()).value_or(Configuration)) &&
        !(on_its_way && differs(Configuration)))
        return false;
    Configuration = found;
    Configuration_Changed();
    // A change still waiting would take the place of the reading that follows.
    if (Transmit_Now_Waiting())
        Timer_Transmit_NowTimer();
    // If the queue refuses, the result is false although Configuration already holds found.
    if (!Queue_Pending_Command('E'))
        return false;
    // The ECU and the car files are as found again: nothing is left to save.
    Give_Back_Param_Code = 'E';
    return true;
}
