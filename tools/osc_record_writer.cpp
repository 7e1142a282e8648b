/*
 * Collects live values into a block of 800 words and appends each full block to the record file
 * named in the settings. OSC_Record_Sample is the way in, and does nothing unless the host says it
 * is recording. The buffer and its count are globals that OSC_Record_Reset clears; the words of an
 * unfinished block exist only there. A separate function picks the folder for the file dialogs.
 */
#include "tools/osc_record_writer.h"

#include <QDir>
#include <QFileInfo>

#include "frame/language.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "frame/user_dialogs.h"
#include "frame/user_message.h"
#include "frame/work_paths.h"
#include "link/live_data.h"
#include "link/live_data_host.h"
#include "platform/state_reset.h"

std::array<std::int16_t, OSC_Record_Block> OSC_Record_Buf{};
// Counts words, not samples: a sample moves it by 8.
int OSC_Record_Count = 0;

namespace {

bool write_error_shown = false;

void Tell_File_Full()
{
    switch (Current_Profile().OSC_Full_File_Notice) {
    case Notice_Kind::Popup:
        Show_Msg_OK(true, QStringLiteral("Text_Full_File"), 2);
        break;
    case Notice_Kind::Information_Box:
        // Asked without waiting: the answer is only the OK.
        Dialogs().Inform(Exe_Name, Lang_Text_Menu(QStringLiteral("Text_Full_File")), nullptr);
        break;
    }
}

}  // namespace

void OSC_Record_Sample()
{
    Live_Data_Host& host = Live_Host();
    if (!host.OSC_Recording())
        return;
    // 800 is a multiple of 8, so samples counted from 0 fill a block exactly; a count out of range
    // starts the block anew.
    if (OSC_Record_Count < 0 || OSC_Record_Count + OSC_Sample_Words > OSC_Record_Block)
        OSC_Record_Count = 0;
    // File word order, with lambda ahead of the collector pressure; OSC_File_Word names the same
    // positions.
    for (const std::int32_t v : {RPM_Current, Gas_Time_Avg_10, Petrol_Time_Avg_10, TempVap_Current, TempGas_Current,
                                 PressureDifferential_Current, Liambda_Current, PressureCollector_Current})
        OSC_Record_Buf[static_cast<std::size_t>(OSC_Record_Count++)] = OSC_Low_16(v);
    if (OSC_Record_Count < OSC_Record_Block)
        return;

    host.OSC_Record_Block_Done();
    const QString path = Settings->OSC_File_Path + QLatin1Char('/') + Settings->OSC_File_Name;
    QString error;
    switch (OSC_Record_Append(path, OSC_Record_Buf.data(), OSC_Record_Block, error)) {
    case OSC_Append_Result::Written:
        write_error_shown = false;
        break;
    case OSC_Append_Result::Full:
        // The block that meets a full file is dropped with the recording.
        Tell_File_Full();
        host.OSC_Record_Stop();
        break;
    case OSC_Append_Result::Failed:
        if (!write_error_shown) {
            write_error_shown = true;
            Show_Msg_OK(false, path + QStringLiteral(": ") + error, 1);
        }
        break;
    }
    // Reached after a failure too, so a block that could not be written is dropped and not tried
    // again.
    OSC_Record_Count = 0;
}

QString OSC_Dialog_Folder()
{
    if (!Settings)
        return Work_Dir;
    const QString chosen = Settings->OSC_File_Path;
    if (!chosen.isEmpty() && QFileInfo(chosen).isDir())
        return chosen;
    // A dialog given a folder that is not there opens wherever it likes.
    const QString folder = Work_Dir + QStringLiteral("Oscilloscope");
    if (!QDir().mkpath(folder))
        Show_Msg_OK(false, Lang_Text(QStringLiteral("Msg_Folder_Not_Made")).arg(folder), 1);
    // Returned even when it could not be made.
    return folder;
}

void OSC_Record_Reset()
{
    OSC_Record_Buf = {};
    OSC_Record_Count = 0;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("tools/osc_record_writer", Unit,
    OSC_Record_Buf, OSC_Record_Count, write_error_shown);
