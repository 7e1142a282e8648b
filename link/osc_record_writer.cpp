/*
 * Gathers live values into a block of 16-bit words and appends each full block to the record file.
 * OSC_Record_Sample adds eight words per call at OSC_Record_Count; at 800 it hands the block to
 * OSC_Record_Append and starts again at 0 whatever the result, so a block that could not be
 * written is dropped.
 */
#include "link/osc_record_writer.h"

#include <QFile>

#include "frame/settings.h"
#include "frame/user_message.h"
#include "link/live_data.h"
#include "link/live_data_host.h"

std::array<std::int16_t, OSC_Record_Block> OSC_Record_Buf{};
int OSC_Record_Count = 0;

namespace {

bool write_error_shown = false;

// Keeps the low 16 bits without clamping: 70000 is stored as 4464, 40000 as -25536.
std::int16_t Low_16(std::int32_t v)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFF));
}

}  // namespace

OSC_Append_Result OSC_Record_Append(const QString& path, const std::int16_t* words, int count, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        error = file.errorString();
        return OSC_Append_Result::Failed;
    }
    // Bytes divided by 2 give the words already stored. The test comes before the write, so the
    // last block accepted may run past the limit.
    if (file.size() / 2 >= OSC_Record_Max_Records)
        return OSC_Append_Result::Full;
    QByteArray bytes(2 * count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) {
        const auto w = static_cast<std::uint16_t>(words[i]);
        bytes[2 * i] = static_cast<char>(w & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(w >> 8);
    }
    // The flush brings buffered write errors out here, where they can still be reported.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        error = file.errorString();
        return OSC_Append_Result::Failed;
    }
    return OSC_Append_Result::Written;
}

void OSC_Record_Sample()
{
    Live_Data_Host& host = Live_Host();
    if (!host.OSC_Recording())
        return;
    // Makes sure all eight words fit: a count of 792 passes, 793 starts the block again.
    if (OSC_Record_Count < 0 || OSC_Record_Count + OSC_Sample_Words > OSC_Record_Block)
        OSC_Record_Count = 0;
    // This order is the layout of a sample in the file.
    for (const std::int32_t v : {RPM_Current, Gas_Time_Avg_10, Petrol_Time_Avg_10, TempVap_Current, TempGas_Current,
                                 PressureDifferential_Current, Liambda_Current, PressureCollector_Current})
        OSC_Record_Buf[static_cast<std::size_t>(OSC_Record_Count++)] = Low_16(v);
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
        Show_Msg_OK(true, QStringLiteral("Text_Full_File"), 2);
        host.OSC_Record_Stop();
        break;
    case OSC_Append_Result::Failed:
        if (!write_error_shown) {
            write_error_shown = true;
            Show_Msg_OK(false, path + QStringLiteral(": ") + error, 1);
        }
        break;
    }
    OSC_Record_Count = 0;
}

void OSC_Record_Reset()
{
    OSC_Record_Buf = {};
    OSC_Record_Count = 0;
}
