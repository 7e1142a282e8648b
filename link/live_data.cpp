#include "link/live_data.h"

#include <algorithm>
#include <cstdint>

#include "config/acb_adjust.h"
#include "config/configuration_record.h"
#include "config/type_tables.h"
#include "frame/settings.h"
#include "link/firmware_versions.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/live_data_host.h"
#include "link/live_frame.h"
#include "link/live_status.h"
#include "link/live_work_mode.h"
#include "link/osc_record_writer.h"
#include "link/temperature_table.h"
#include "link/value_codecs.h"
#include "platform/state_reset.h"
#include "platform/vcl_timer.h"

std::int32_t RPM_Current = 0;
std::int32_t TempVap_Current = 0;
std::int32_t TempGas_Current = 0;
std::int32_t TempInside_Current = 0;
std::int32_t PressureVap_Current = 0;
std::int32_t PressureCollector_Current = 0;
std::int32_t PressureDifferential_Current = 0;
std::int32_t Liambda_Current = 0;
std::int32_t Liambda_Out_Current = 0;
std::int32_t Liambda_Bar = 0;
std::int32_t Power_Current = 0;
std::int32_t Level_Code = 0;
std::int32_t Level_Current = 0;
std::uint32_t Level_Soft_Raw = 0;
std::int32_t Level_Soft_Count = 0;

Cylinder_Values Petrol_Time{};
Cylinder_Values Gas_Time{};
Cylinder_Values Petrol_Time_Smooth{};
Cylinder_Values Gas_Time_Smooth{};
std::int32_t Petrol_Time_Avg = 0;
std::int32_t Gas_Time_Avg = 0;
std::int32_t Petrol_Time_Avg_10 = 0;
std::int32_t Gas_Time_Avg_10 = 0;
std::array<bool, 8> Gas_Flags{};

Cylinder_Values Diag_Petrol_Time{};
Cylinder_Values Diag_Gas_Time{};
Cylinder_Values Diag_Timing{};

std::array<Sample_Buffer, 8> Petrol_Samples{};
std::array<Sample_Buffer, 8> Gas_Samples{};
std::array<Sample_Buffer, 8> PID_Average_Bufs{};
Cylinder_Values PID_Intervals{};

std::array<std::int32_t, 4> Cut_Off_Petrol{};
bool Auto_Gas_Partial = false;

namespace {

constexpr int Page_Configuration = 1;
constexpr int Last_Page_With_Values = 4;
// The software level's display scale: the counter's top 11 bits.
constexpr int Level_Soft_Shift = 21;

struct Frame_Reader {
    Work_Frame_Bytes& b;

    int Word(int i) const { return Make_Word(b[static_cast<std::size_t>(i)], b[static_cast<std::size_t>(i + 1)]); }
    std::int32_t Long(int i) const
    {
        return Make_Long(b[static_cast<std::size_t>(i)], b[static_cast<std::size_t>(i + 1)],
                         b[static_cast<std::size_t>(i + 2)], b[static_cast<std::size_t>(i + 3)]);
    }
    std::int32_t Word_24(int i) const
    {
        return Make_Word_24(b[static_cast<std::size_t>(i)], b[static_cast<std::size_t>(i + 1)],
                            b[static_cast<std::size_t>(i + 2)]);
    }
    std::uint8_t operator[](int i) const { return b[static_cast<std::size_t>(i)]; }
};

bool Averaging_On()
{
    return Settings && Settings->GEN_Averaging;
}

int Averaging_Num()
{
    return Settings ? Settings->GEN_Averaging_Num : 1;
}

int PID_Averaging_Num()
{
    return Settings ? Settings->PID_Averaging_Num : 1;
}

// Positions of cylinders 5..8 (index 4..7) by the configured count.
constexpr std::array<int, 4> Petrol_5_8{Work_Pos::Petrol_5_6, Work_Pos::Petrol_5_6 + 2, Work_Pos::Petrol_7_8,
                                        Work_Pos::Petrol_7_8 + 2};
constexpr std::array<int, 4> Gas_5_8{Work_Pos::Gas_5_6, Work_Pos::Gas_5_6 + 2, Work_Pos::Gas_7_8, Work_Pos::Gas_7_8 + 2};
constexpr std::array<int, 4> Timing_5_8{Work_Pos::Timing_5_6, Work_Pos::Timing_5_6 + 4, Work_Pos::Timing_7_8,
                                        Work_Pos::Timing_7_8 + 4};

void Read_Injection_Windows(const Frame_Reader& f, bool new_layout, int counted)
{
    for (int k = 4; k < 8; ++k) {
        Diag_Petrol_Time[static_cast<std::size_t>(k)] = 0;
        Diag_Timing[static_cast<std::size_t>(k)] = 0;
    }
    for (int k = 0; k < 4; ++k) {
        const auto c = static_cast<std::size_t>(k);
        Diag_Petrol_Time[c] = f.Word(Work_Pos::Petrol_1_4 + 2 * k);
        Diag_Gas_Time[c] = f.Word(Work_Pos::Gas_1_4 + 2 * k);
        Diag_Timing[c] = new_layout ? f.Long(Work_Pos::Timing_1_4 + 4 * k) : f.Word_24(Work_Pos::Old_Timing + 3 * k);
    }
    if (!new_layout)
        return;
    for (int k = 4; k < counted; ++k) {
        const auto c = static_cast<std::size_t>(k);
        Diag_Petrol_Time[c] = f.Word(Petrol_5_8[c - 4]);
        Diag_Timing[c] = f.Long(Timing_5_8[c - 4]);
        Diag_Gas_Time[c] = f.Word(Gas_5_8[c - 4]);
    }
}

void Smooth_Injection_Times()
{
    if (!Averaging_On()) {
        Petrol_Time_Smooth = Petrol_Time;
        Gas_Time_Smooth = Gas_Time;
        return;
    }
    const int window = Averaging_Num();
    for (std::size_t k = 0; k < 8; ++k) {
        if (!Gas_Flags[k])
            Gas_Samples[k].Count = 0;
        Petrol_Time_Smooth[k] = Smooth_Sample(Petrol_Samples[k], window, Petrol_Time[k]);
    }
    if (Work_Mode == 4) {
        for (std::size_t k = 0; k < 8; ++k)
            Gas_Time_Smooth[k] = Smooth_Sample(Gas_Samples[k], window, Gas_Time[k]);
    } else {
        Gas_Time_Smooth = Gas_Time;
        for (Sample_Buffer& buffer : Gas_Samples)
            buffer.Count = 0;
    }
}

// Values that stop changing mean the ECU repeats a stale answer (or the
// engine stopped between two injections): after 2 s the times read 0.
void Frozen_Data_Check(Live_Data_Host& host)
{
    TTimer* timer = host.Timer_Cut_Off();
    if (timer == nullptr)
        return;
    if (timer->Enabled()) {
        if (!std::equal(Cut_Off_Petrol.begin(), Cut_Off_Petrol.end(), Petrol_Time.begin())) {
            timer->Set_Enabled(false);
            timer->Set_Enabled(true);
            std::copy_n(Petrol_Time.begin(), 4, Cut_Off_Petrol.begin());
        }
        return;
    }
    if (Petrol_Time[0] != Cut_Off_Petrol[0] || host.Sim_Checked()) {
        Cut_Off_Petrol[0] = Petrol_Time[0];
        timer->Set_Enabled(true);
        return;
    }
    Petrol_Time_Smooth.fill(0);
    Gas_Time_Smooth.fill(0);
    Petrol_Time.fill(0);
    Gas_Time.fill(0);
    Clear_Pulse_Samples();
    if (host.PID_Collecting()) {
        for (Sample_Buffer& buffer : PID_Average_Bufs)
            buffer.Count = 0;
    }
}

void Configuration_Page_Level()
{
    if (Configuration.Level_Type != Level_Type_Software)
        return;
    Level_Soft_Count = Work_Mode == 4 ? static_cast<std::int32_t>(Level_Soft_Raw >> Level_Soft_Shift) : 0;
    Level_Current = Level_Soft_Count;
}

}  // namespace

bool Auto_Gas_Partial_Of(int work_mode, std::int32_t gas_avg, const Cylinder_Values& gas, int inject_num, bool current)
{
    if (inject_num != 4 && inject_num != 5 && inject_num != 6 && inject_num != 8)
        return current;
    const bool some_gas = std::any_of(gas.begin(), gas.begin() + inject_num, [](std::int32_t t) { return t != 0; });
    return work_mode == 2 && gas_avg == 0 && some_gas;
}

void Clear_Pulse_Samples()
{
    for (Sample_Buffer& buffer : Petrol_Samples)
        buffer.Count = 0;
    for (Sample_Buffer& buffer : Gas_Samples)
        buffer.Count = 0;
}

void Receiv_Work_Data()
{
    Receiv_Work_Data(Receiv_Buf, Receiv_Quantity, Block_Len_Data);
}

void Receiv_Work_Data(std::uint8_t* frame, int length, int block_len)
{
    Live_Data_Host& host = Live_Host();
    const bool new_layout = ECU_Version >= Firmware_Low_Byte_First;
    Work_Frame_Bytes bytes = Work_Frame_Prepare(frame, length, block_len, ECU_Version);
    const int data_end = Work_Frame_Data_End(length, block_len);
    const Frame_Reader f{bytes};
    // Bytes the decoder changes are changed in the answer too, as far as it reaches.
    auto set_byte = [&](int i, std::uint8_t v) {
        bytes[static_cast<std::size_t>(i)] = v;
        if (frame && i < data_end)
            frame[i] = v;
    };

    Level_Mode[0] = f[new_layout ? Work_Pos::Level_Mode : Work_Pos::Old_Level_Mode];

    switch (f[Work_Pos::Mode] & 0x70) {
    case 0x10:
        Work_Mode = 1;
        break;
    case 0x20:
        Work_Mode = 2;
        break;
    case 0x40:
        Work_Mode = 4;
        break;
    default:
        break;  // no single mode bit: keep the mode
    }
    Show_Work_Mode();
    host.Inject_Set_Box((f[Work_Pos::Mode] & 0x08) != 0);
    if (f[Work_Pos::Mode] & 0x80)
        host.Show_CPU_Freq(QStringLiteral("8"), true);
    else
        host.Show_CPU_Freq(new_layout ? QStringLiteral("64") : QStringLiteral("32"), false);
    set_byte(Work_Pos::Mode, f[Work_Pos::Mode] & 0x03);

    RPM_Current = Decode_RPM(f[Work_Pos::Period], f[Work_Pos::Period + 1]);
    host.RPM_Decoded();

    if (ECU_Connected || host.Sim_Checked())
        Live_Status_Byte(f[Work_Pos::Status]);

    const bool simulating = host.Sim_Checked();
    if (simulating)
        ECU_Version = Firmware_Gas_Flag_Bytes;
    const int inject_num = Configuration.Inject_Num;
    const int counted = Counted_Cylinders(inject_num);
    Gas_Flags.fill(false);
    if (ECU_Version >= Firmware_Gas_Flag_Bytes) {
        for (int k = 0; k < 4; ++k)
            Gas_Flags[static_cast<std::size_t>(k)] = (f[Work_Pos::Level] & (0x10 << k)) != 0;
        if (counted >= 5)
            Gas_Flags[4] = (f[Work_Pos::Level] & 0x04) != 0;
        if (counted >= 6)
            Gas_Flags[5] = (f[Work_Pos::Level] & 0x08) != 0;
        if (counted >= 8) {
            Gas_Flags[6] = (f[Work_Pos::TempInside] & 0x40) != 0;
            Gas_Flags[7] = (f[Work_Pos::TempInside] & 0x80) != 0;
        }
    } else {
        for (int k = 0; k < 4; ++k) {
            const int i = Work_Pos::Gas_1_4 + 2 * k;
            Gas_Flags[static_cast<std::size_t>(k)] = (f[i] & 0x80) != 0;
            set_byte(i, f[i] & 0x7F);
        }
    }

    // One reading of the table file serves all three temperatures.
    if (const auto table = Temperature_Table_Read()) {
        TempVap_Current = Temperature_Of_Code(*table, f[Work_Pos::TempVap], f[Work_Pos::TempVap + 1]);
        TempGas_Current = Temperature_Of_Code(*table, f[Work_Pos::TempGas], f[Work_Pos::TempGas + 1]);
        TempInside_Current = Temperature_Of_Code(*table, f[Work_Pos::TempInside], f[Work_Pos::TempInside + 1]);
    } else {
        TempVap_Current = TempGas_Current = TempInside_Current = 0;
    }

    if (host.Inject_Windows_Active())
        Read_Injection_Windows(f, new_layout, counted);

    for (int k = 0; k < 4; ++k) {
        Petrol_Time[static_cast<std::size_t>(k)] = f.Word(Work_Pos::Petrol_1_4 + 2 * k);
        Short_Pulse_Check(Petrol_Time[static_cast<std::size_t>(k)]);
    }
    for (int k = 0; k < 4; ++k)
        Gas_Time[static_cast<std::size_t>(k)] = f.Word(Work_Pos::Gas_1_4 + 2 * k);
    for (int k = 4; k < counted; ++k) {
        Petrol_Time[static_cast<std::size_t>(k)] = f.Word(Petrol_5_8[static_cast<std::size_t>(k - 4)]);
        Gas_Time[static_cast<std::size_t>(k)] = f.Word(Gas_5_8[static_cast<std::size_t>(k - 4)]);
    }

    if (const int k = host.Trace_Cylinder(); k >= 1 && k <= 8) {
        const int step = Petrol_Time[static_cast<std::size_t>(k - 1)] / 10;
        if (step >= 1 && step <= host.Trace_Learn_Count())
            host.Trace_Store(step, Gas_Time[static_cast<std::size_t>(k - 1)]);
    }

    Level_Code = Make_Word(f[Work_Pos::Level] & 0x03, f[Work_Pos::Level + 1]);
    Level_Current = Level_Code;
    PressureVap_Current = Decode_Pressure(f[Work_Pos::PressureVap], f[Work_Pos::PressureVap + 1]);
    PressureCollector_Current = Decode_Pressure(f[Work_Pos::PressureCollector], f[Work_Pos::PressureCollector + 1]);
    PressureDifferential_Current = std::max(0, PressureVap_Current - PressureCollector_Current);
    Liambda_Current = Decode_Voltage(f[Work_Pos::Liambda], f[Work_Pos::Liambda + 1]);
    Liambda_Out_Current = Decode_Voltage(f[Work_Pos::Liambda_Out], f[Work_Pos::Liambda_Out + 1]);
    // The "0,8 - 1,6 V" sensor swings around 0.8 V instead of from 0. The
    // scale may come from a file: the product is kept within an int.
    const std::int64_t scale = Configuration.Liambda_Scale;
    const std::int64_t bar = (Liambda_Type_List.size() > 3 && Configuration.Liambda_Type == Liambda_Type_List[3])
                                 ? (Liambda_Current - 80) * scale * 2
                                 : scale * Liambda_Current;
    Liambda_Bar = static_cast<std::int32_t>(std::clamp<std::int64_t>(bar, INT32_MIN, INT32_MAX));
    Power_Current = Decode_Power(f[Work_Pos::Power], f[Work_Pos::Power + 1]);

    Smooth_Injection_Times();

    if (host.PID_Collecting()) {
        for (int j = 0; j < 8; ++j) {
            const auto c = static_cast<std::size_t>(j);
            PID_Intervals[c] = Smooth_Sample(PID_Average_Bufs[c], PID_Averaging_Num(), host.PID_Interval_In_Order(j + 2));
        }
        host.PID_Show_Intervals();
    }

    if (ECU_Version < Firmware_Mono_Per_Cylinder && Configuration.MonoInject) {
        std::fill(Petrol_Time_Smooth.begin() + 1, Petrol_Time_Smooth.begin() + 6, Petrol_Time_Smooth[0]);
        std::fill(Gas_Time_Smooth.begin() + 1, Gas_Time_Smooth.begin() + 6, Gas_Time_Smooth[0]);
    }

    Frozen_Data_Check(host);

    Petrol_Time_Avg = Cylinder_Mean(Petrol_Time, inject_num);
    Petrol_Time_Avg_10 = Petrol_Time_Avg / 10;
    if (Work_Mode == 4) {
        host.Gas_Fors_Buttons(Gas_Flags, counted);
        host.Gas_Fors_Any_Down();
        Gas_Time_Avg = Cylinder_Mean(Gas_Time, inject_num);
        Gas_Time_Avg_10 = Gas_Time_Avg / 10;
    } else {
        if (!Auto_Gas_Partial)
            Gas_Time_Smooth.fill(0);
        Gas_Time_Avg = 0;
        Gas_Time_Avg_10 = 0;
    }
    if (host.Inject_Set_Checked())
        host.Gas_Fors_Buttons(Gas_Flags, 8);

    Check_ECU_Errors(f[Work_Pos::ErrTemp], f[Work_Pos::ErrPress]);
    host.ACB_Petrol_Mean(Petrol_Time_Avg);
    ADJ_Live_Sample();
    OSC_Record_Sample();

    // The software sensor's counter, for whichever window shows the level.
    if (Configuration.Level_Type == Level_Type_Software)
        Level_Soft_Raw =
            static_cast<std::uint32_t>(f.Long(new_layout ? Work_Pos::Level_Count : Work_Pos::Old_Level_Count));
    const int page = host.Page_Shown();
    if (page == Page_Configuration)
        Configuration_Page_Level();
    // The software sensor's LEDs follow its mode and, while it works, its
    // count against the reference (the page's values): not the track bars.
    if (Configuration.Level_Type != Level_Type_Software)
        host.Level_Leds_Show();
    if (page >= 0 && page <= Last_Page_With_Values)
        host.Show_Page_Values(page);
    if (page == 0) {
        Auto_Gas_Partial = Auto_Gas_Partial_Of(Work_Mode, Gas_Time_Avg, Gas_Time, inject_num, Auto_Gas_Partial);
        host.GEN_Cylinders_Show(Auto_Gas_Partial);
    }
    host.Show_Live_Data();
    host.Tool_Windows_Update();
}

void Live_Data_Reset()
{
    RPM_Current = 0;
    TempVap_Current = 0;
    TempGas_Current = 0;
    TempInside_Current = 0;
    PressureVap_Current = 0;
    PressureCollector_Current = 0;
    PressureDifferential_Current = 0;
    Liambda_Current = 0;
    Liambda_Out_Current = 0;
    Liambda_Bar = 0;
    Power_Current = 0;
    Level_Code = 0;
    Level_Current = 0;
    Level_Soft_Raw = 0;
    Level_Soft_Count = 0;

    Petrol_Time = {};
    Gas_Time = {};
    Petrol_Time_Smooth = {};
    Gas_Time_Smooth = {};
    Petrol_Time_Avg = 0;
    Gas_Time_Avg = 0;
    Petrol_Time_Avg_10 = 0;
    Gas_Time_Avg_10 = 0;
    Gas_Flags = {};

    Diag_Petrol_Time = {};
    Diag_Gas_Time = {};
    Diag_Timing = {};

    Petrol_Samples = {};
    Gas_Samples = {};
    PID_Average_Bufs = {};
    PID_Intervals = {};

    Cut_Off_Petrol = {};
    Auto_Gas_Partial = false;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/live_data", Unit,
    RPM_Current, TempVap_Current, TempGas_Current, TempInside_Current, PressureVap_Current,
    PressureCollector_Current, PressureDifferential_Current, Liambda_Current, Liambda_Out_Current, Liambda_Bar,
    Power_Current, Level_Code, Level_Current, Level_Soft_Raw, Level_Soft_Count, Petrol_Time, Gas_Time,
    Petrol_Time_Smooth, Gas_Time_Smooth, Petrol_Time_Avg, Gas_Time_Avg, Petrol_Time_Avg_10, Gas_Time_Avg_10,
    Gas_Flags, Diag_Petrol_Time, Diag_Gas_Time, Diag_Timing, Petrol_Samples, Gas_Samples, PID_Average_Bufs,
    PID_Intervals, Cut_Off_Petrol, Auto_Gas_Partial);
