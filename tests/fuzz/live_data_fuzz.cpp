// Live-data answers come from the ECU and the simulator: any bytes, any
// length, under any firmware version, block length and cylinder count, must
// decode without a read outside the answer or a fault, and the conversions
// the decoder uses must end for any sensor scale.
//
// The whole logic library links in; the fixture sets up what the program's
// start-up would (settings, work folder, type lists, the live-data host).
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <unistd.h>

#include "fuzz_target.h"
#include "fuzz_work_folder.h"
#include "record/configuration_record.h"
#include "record/type_tables.h"
#include "config/acb_adjust.h"
#include "frame/settings.h"
#include "frame/work_paths.h"
#include "link/calc_unit.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/live_data_host.h"
#include "link/live_status.h"
#include "link/live_work_mode.h"
#include "tools/osc_record_writer.h"
#include "link/status_messages.h"
#include "link/value_codecs.h"
#include "platform/vcl_timer.h"

namespace fuzz_live_data {

namespace {

// Answers taken from the input, so that every branch of the decoder is reached.
struct Fuzz_Host : Live_Data_Host {
    TTimer error_timer, pulse_timer, cut_off_timer;
    std::uint8_t answers = 0;
    bool Bit(int n) const { return (answers >> n) & 1; }

    TTimer* Timer_Error() override { return &error_timer; }
    TTimer* Timer_Short_Pulse() override { return &pulse_timer; }
    TTimer* Timer_Cut_Off() override { return Bit(0) ? &cut_off_timer : nullptr; }
    bool Sim_Checked() override { return Bit(1); }
    bool General_Shown() override { return Bit(2) && (answers >> 5) == 0; }
    bool Configuration_Shown() override { return Bit(2) && (answers >> 5) == 1; }
    bool Inject_Windows_Active() override { return Bit(3); }
    bool PID_Collecting() override { return Bit(4); }
    int PID_Interval_In_Order(int n) override { return n * 37 - answers; }
    bool ACB_Running() override { return Bit(5); }
    bool OSC_Recording() override { return Bit(7); }
};

// The timers need an application object for their countdowns.
struct Fixture : Fuzz_Work_Folder {
    Settings_Class settings;
    Fuzz_Host host;

    Fixture() : Fuzz_Work_Folder("live_data", 7)
    {
        settings.OSC_File_Path = folder;
        settings.OSC_File_Name = QStringLiteral("fuzz.osc");
        Settings = &settings;
        Type_Lists_Fill();
        Set_Live_Data_Host(&host);
        // The samplers and recorders of the logic follow every answer, as in the programs.
        recorders.push_back(Live_Record_Subscribe(QStringLiteral("Adjustment"), [](const Live_Record&) { ADJ_Live_Sample(); }));
        recorders.push_back(
            Live_Record_Subscribe(QStringLiteral("Oscilloscope record"), [](const Live_Record&) { OSC_Record_Sample(); }));
        recorders.push_back(Live_Record_Subscribe(QStringLiteral("Configuration level"), [this](const Live_Record& r) {
            if (host.Configuration_Shown())
                Configuration_Page_Level();
            // The calibration trace's step stays in the learnt range.
            const int step = Live_Trace_Step(r, host.answers % 10, host.answers);
            if (step < 0 || step > host.answers)
                std::abort();
        }));
    }
    std::vector<Reply_Tick_List::Registration> recorders;
};

std::int16_t Int16_At(const std::uint8_t* d)
{
    return static_cast<std::int16_t>(d[0] | d[1] << 8);
}

}  // namespace

ZELMAR_FUZZ_TARGET(live_data)(const std::uint8_t* input, std::size_t size)
{
    static Fixture fixture;
    // Random inputs are often shorter than the head: the head is then padded
    // with zeros and the answer is made of what there is.
    constexpr std::size_t Head = 12;
    std::uint8_t head[Head] = {};
    if (size > 0)
        std::memcpy(head, input, std::min(size, Head));
    const std::uint8_t* data = head;

    // The decoder's surroundings from the head of the input.
    ECU_Version = data[0] * 4;             // 0 .. 1020: both byte orders and every gate
    Block_Len_Data = data[1];
    Configuration.Inject_Num = data[2] % 12;  // damaged counts too
    ECU_Connected = data[3] & 1;
    Read_All_Data = data[3] & 2;
    ERR_KS_On = data[3] & 4;
    Configuration.MonoInject = data[3] & 8;
    Configuration.Petrol_Filter_ON = data[3] & 16;
    Configuration.Liambda_Type = Liambda_Type_List[1 + data[3] % 3];
    Configuration.Level_Type = (data[3] & 32) ? Level_Type_Software : QString();
    fixture.settings.GEN_Averaging = data[3] & 64;
    Work_Mode_Shown = (data[3] & 128) ? 0 : Work_Mode_Shown;
    fixture.host.answers = data[4];
    GP_Link_Enabled = (data[4] >> 6) & 1;
    Configuration.Pressure_1_Bar = Int16_At(data + 5);
    Press_Factor = (data[7] & 1) ? Press_Factor_PMC : 1.0;
    fixture.settings.GEN_Averaging_Num = static_cast<std::int8_t>(data[8]);
    fixture.settings.PID_Averaging_Num = static_cast<std::int8_t>(data[9]);
    Configuration.Petrol_Filter = Int16_At(data + 10);
    Configuration.Liambda_Scale = Int16_At(data + 6) * 65535;  // from a damaged file too

    // The answer: its length from the head (random inputs are short, answers
    // are not), its bytes the rest of the input over and over, each pass
    // changed a little. Exactly its own bytes on the heap, so any read past
    // them is caught.
    const std::uint8_t* rest = size > Head ? input + Head : input;
    const std::size_t body = size > Head ? size - Head : size;
    const std::size_t length = (data[11] & 0x80) ? std::min<std::size_t>(body, Receiv_Buf_Size)
                                                 : (data[11] * 2u + data[1] + size * 13u) % 260u;
    std::unique_ptr<std::uint8_t[]> frame(new std::uint8_t[length ? length : 1]);
    for (std::size_t i = 0; i < length; ++i)
        frame[i] = body ? static_cast<std::uint8_t>(rest[i % body] + i / body * 31) : 0;
    std::memcpy(Receiv_Buf, frame.get(), length);
    Receiv_Work_Data(frame.get(), static_cast<int>(length), Block_Len_Data);

    // And through Receiv_Buf, as the link hands it over.
    Receiv_Quantity = static_cast<int>(length);
    Receiv_Work_Data();
    if (Msg_Queue.Count > Msg_Queue_Capacity)
        std::abort();

    // The conversions the encoders use end for any sensor scale and setting.
    Pressure_To_Raw(1 + data[2] % 20, Int16_At(data + 10));
    Configuration.RPM_Sensitiv = Int16_At(data + 8) * 3;
    std::uint8_t hi = 0, lo = 0;
    Encode_RPM_Sensitiv(hi, lo);
    Encode_Influence(static_cast<std::int8_t>(data[4]), Int16_At(data + 5), 32768, hi, lo);
    Configuration.Inject_Period = Int16_At(data + 5);
    Decode_Period_Percent(data[6], data[7]);
    PWM_Freq_Text();

    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(rest), static_cast<qsizetype>(body));
    int error = 0;
    Str_To_Real(text, error);
    Str_To_Fixed(text, data[2] % 6, error);
    Edit_Digits_To_Int(text);
    Wrap_Text_Width(20 + data[0] % 60, text, [](const QString& s) { return static_cast<int>(s.size()); });
    return 0;
}

}  // namespace fuzz_live_data
