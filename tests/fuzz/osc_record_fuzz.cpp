// Oscilloscope record files come from other installations and from support:
// any bytes, of any length, replayed in one or both slots at any position,
// time base and scale, must fill the traces without a read or write outside
// them; live samples past a full screen at the longest time base as well.
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstring>

#include "fuzz_target.h"
#include "fuzz_input.h"
#include "fuzz_work_folder.h"
#include "record/configuration_record.h"
#include "frame/settings.h"
#include "link/live_data.h"
#include "tools/osc_record_file.h"
#include "tools/osc_scope.h"

namespace fuzz_osc_record {

namespace {

struct Fixture : Fuzz_Work_Folder {
    Settings_Class settings;
    Fixture() : Fuzz_Work_Folder("osc_record", 3) { Settings = &settings; }
};

std::int16_t Int16_At(const std::uint8_t* d)
{
    return static_cast<std::int16_t>(d[0] | d[1] << 8);
}

}  // namespace

ZELMAR_FUZZ_TARGET(osc_record)(const std::uint8_t* input, std::size_t size)
{
    static Fixture fixture;
    const Fuzz_Input<16> in(input, size);
    const std::uint8_t* h = in.Head;

    Settings_Class& s = fixture.settings;
    s.OSC_Max_mls = Int16_At(h + 0);  // damaged settings too: zero and negative
    s.OSC_Max_RPM = Int16_At(h + 2);
    s.OSC_Max_Deg = Int16_At(h + 4);
    s.OSC_Max_Bar = Int16_At(h + 6);
    Configuration.Liambda_Scale = static_cast<std::int8_t>(h[8]) * 1000;
    Configuration.Liambda_Type = (h[8] & 1) ? QStringLiteral("0,8 - 1,6 V") : QStringLiteral("0 - 1 V");
    OSC_Set_Geometry(h[9] * 8, h[10] * 4);
    OSC_Set_Time_Base(static_cast<std::int8_t>(h[11]));

    // The file: the rest of the input, in one or both slots.
    const QString name = QStringLiteral("fuzz.osc");
    {
        QFile f(fixture.folder + QLatin1Char('/') + name);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(in.Rest), static_cast<qint64>(in.Rest_Size));
    }
    OSC_File_1_Loaded = h[12] & 1;
    OSC_File_2_Loaded = h[12] & 2;
    OSC_File_Slot = h[12] >> 6;  // 0..3: a damaged slot number too
    OSC_Slot_Files[0] = {fixture.folder, name, static_cast<std::int8_t>(h[13])};
    OSC_Slot_Files[1] = {fixture.folder, name, h[14]};
    const auto shown = OSC_Read_Files();
    if (shown)
        (void)OSC_Value_Texts(OSC_Sample_Values(*shown));
    if (OSC_Last_Index > OSC_Capacity || OSC_Last_Index < -1)
        __builtin_trap();

    // The same file read directly, and appended to with one sample.
    OSC_Record_Reader reader;
    if (reader.Open(fixture.folder + QLatin1Char('/') + name) && reader.Seek(h[15] % 4))
        while (reader.Read()) {
        }
    reader.Close();
    const std::int16_t words[OSC_Sample_Words] = {1, 2, 3, 4, 5, 6, 7, 8};
    QString error;
    OSC_Record_Append(fixture.folder + QLatin1Char('/') + name, words, OSC_Sample_Words, error);
    if (QFile(fixture.folder + QLatin1Char('/') + name).size() % OSC_Sample_Bytes != 0)
        __builtin_trap();

    // Live samples past a full screen at the longest time base.
    if (h[15] & 0x80) {
        OSC_Set_Time_Base(7);
        OSC_Create_Sets();
        for (int i = 0; i < 1002; ++i) {
            RPM_Current = i * Int16_At(h + 0);
            Liambda_Current = Int16_At(h + 2) - i;
            OSC_Add_Sample();
        }
        if (OSC_Last_Index != OSC_Capacity)
            __builtin_trap();
    }
    return 0;
}

}  // namespace fuzz_osc_record
