/*
 * Collects the configuration, the calibration points and, for profiles that use them, the
 * injection factors into the shared key file, then saves it under the backup name. The order
 * matters: the folder is settled first, the old store is closed before the writers fill a new one,
 * and the history copy is asked for only once the save has succeeded.
 */
#include "tools/loader_backup.h"

#include <QDir>
#include <QFileInfo>

#include "config/acb_adjust.h"
#include "config/calibration_keys.h"
#include "config/config_file_keys.h"
#include "config/config_file_store.h"
#include "config/history_copies.h"
#include "config/remark_language.h"
#include "config/rpm_depend.h"
#include "frame/key_file.h"
#include "frame/language.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "frame/work_paths.h"
#include "record/calibration_curve.h"
#include "record/configuration_record.h"

bool Loader_Save_Backup(QString* error)
{
    if (Settings == nullptr) {
        *error = Lang_Text(QStringLiteral("Msg_No_Settings"));
        return false;
    }
    // A path that is set but no longer names a folder is replaced too, and the new path stays in
    // Settings even when mkpath fails.
    if (Settings->CFG_File_Path.isEmpty() || !QFileInfo(Settings->CFG_File_Path).isDir()) {
        Settings->CFG_File_Path = Work_Dir + QStringLiteral("Config");
        if (!QDir().mkpath(Settings->CFG_File_Path)) {
            *error = Lang_Text(QStringLiteral("Msg_Config_Folder_Not_Made")).arg(Settings->CFG_File_Path);
            return false;
        }
    }
    const QString name = QString::fromLatin1(Loader_Backup_Name);
    // A new store: the backup holds what is in memory, nothing of an old file.
    Key_File_Close();
    {
        // Lives for the key writers only: its scope ends before the save.
        const Remark_Language remarks;
        if (Current_Profile().Uses_Injection_Factors)
            ADJ_Write_Factors();
        Configuration_Write_Keys(Configuration, &RPM_Grid);
        CLB_Write_Keys(CLB_Petrol_Point, CLB_Gas_Point);
    }
    if (!Key_File_Save(Join_Path(Settings->CFG_File_Path, name))) {
        *error = Key_File_Error;
        Key_File_Close();
        return false;
    }
    return Backup_Config_To_History(Settings->CFG_File_Path, name, error);
}
