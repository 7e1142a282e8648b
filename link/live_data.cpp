/*
 * Turns a live-data answer into the values the pages show. Receiv_Work_Data prepares the frame,
 * decodes it into last_record, publishes the record into the globals and then raises the notice to
 * the subscribers. Publishing goes from raw values through smoothing and the frozen-data check to
 * the cylinder means, and each stage reads what the one before it left in the globals. The sample
 * buffers, Cut_Off_Petrol and Auto_Gas_Partial carry over from one record to the next, so the
 * result depends on earlier records too.
 */
#include "link/live_data.h"

#include <algorithm>
#include <cstdint>

#include "record/configuration_record.h"
#include "record/type_tables.h"
#include "frame/settings.h"
#include "link/firmware_versions.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/live_data_host.h"
#include "link/live_frame.h"
#include "link/live_status.h"
#include "link/live_work_mode.h"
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

// The petrol times of the first four cylinders when a change was last seen; Frozen_Data_Check
// compares new records with them.
std::array<std::int32_t, 4> Cut_Off_Petrol{};
bool Auto_Gas_Partial = false;

namespace {

// The software level's display scale: the counter's top 11 bits.
constexpr int Level_Soft_Shift = 21;

Live_Record last_record;

// Built on first use, so a subscription made during another unit's static initialisation already
// finds it constructed.
Change_Notice& Live_Notice()
{
    static Change_Notice notice;
    return notice;
}

bool Averaging_On()
{
    return Settings && Settings->GEN_Averaging;
}

int Averaging_Num()
{
    return Settings ? Settings->GEN_Averaging_Num : 1;
}

// Without settings the window is 1. Smooth_Sample then returns the first sample itself and after
// that the sample of the record before.
int PID_Averaging_Num()
{
    return Settings ? Settings->PID_Averaging_Num : 1;
}

// Petrol is smoothed in every work mode, gas only in mode 4. With averaging off the raw times pass
// through and the buffers stay as they are.
void Smooth_Injection_Times()
{
    if (!Averaging_On()) {
        Petrol_Time_Smooth = Petrol_Time;
        Gas_Time_Smooth = Gas_Time;
        return;
    }
    const int window = Averaging_Num();
    for (std::size_t k = 0; k < 8; ++k) {
        // A cylinder not on gas starts its gas buffer afresh, so its next gas period is not
        // averaged with times from the last one. This must come before the gas smoothing below.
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
    // While the timer runs, a change in any of the four times restarts its interval by switching
    // it off and on. Unchanged times let it run on, and the times are not zeroed before it is off.
    if (timer->Enabled()) {
        if (!std::equal(Cut_Off_Petrol.begin(), Cut_Off_Petrol.end(), Petrol_Time.begin())) {
            timer->Set_Enabled(false);
            timer->Set_Enabled(true);
            std::copy_n(Petrol_Time.begin(), 4, Cut_Off_Petrol.begin());
        }
        return;
    }
    // With the timer off, only the first cylinder's time is compared. A change arms the timer
    // again, and so does the simulator, whose values may stand still without being zeroed. The
    // other three stored times catch up at the next record, when the branch above finds them
    // different.
    if (Petrol_Time[0] != Cut_Off_Petrol[0] || host.Sim_Checked()) {
        Cut_Off_Petrol[0] = Petrol_Time[0];
        timer->Set_Enabled(true);
        return;
    }
    // Raw and smoothed times are both cleared. Publish takes the means after this check, so they
    // come out 0 as well, and the emptied buffers keep old times out of the next averages.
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

// The arguments hold only a pointer to the table, so the caller must keep the table alive until
// the decoding is done; null means there is none.
Live_Decode_Args Decode_Args(bool simulating, const std::vector<std::int16_t>* table)
{
    Live_Decode_Args args;
    args.ECU_Version = ECU_Version;
    args.Simulating = simulating;
    args.Inject_Num = Configuration.Inject_Num;
    args.Pressure_1_Bar = Configuration.Pressure_1_Bar;
    args.Press_Factor = Press_Factor;
    args.Liambda_Scale = Configuration.Liambda_Scale;
    // The size is tested first because the list may have fewer than four entries; the flag is then
    // false.
    args.Liambda_From_08 = Liambda_Type_List.size() > 3 && Configuration.Liambda_Type == Liambda_Type_List[3];
    args.Temperature_Table = table;
    return args;
}

// The live values take in one record, in the order their checks need.
void Publish(const Live_Record& r, Live_Data_Host& host)
{
    Level_Mode[0] = r.Level_Mode;
    if (r.Work_Mode != 0)
        Work_Mode = static_cast<std::uint8_t>(r.Work_Mode);  // no single mode bit: keep the mode
    Show_Work_Mode();
    host.Inject_Set_Box(r.Injector_Test);

    RPM_Current = r.RPM;
    if (ECU_Connected || host.Sim_Checked())
        Live_Status_Byte(r.Status);
    // The record in hand was decoded with the version from before. The one set here holds for the
    // checks further down and for decoding the next record.
    if (host.Sim_Checked())
        ECU_Version = Firmware_Gas_Flag_Bytes;
    Gas_Flags = r.Gas_Flags;
    TempVap_Current = r.TempVap;
    TempGas_Current = r.TempGas;
    TempInside_Current = r.TempInside;

    // Injection timing only while a window shows it.
    if (host.Inject_Windows_Active()) {
        Diag_Petrol_Time = r.Diag_Petrol_Time;
        Diag_Timing = r.Diag_Timing;
        // Only the first Diag_Gas_Count entries are taken over; the rest keep their earlier
        // values.
        std::copy_n(r.Diag_Gas_Time.begin(), r.Diag_Gas_Count, Diag_Gas_Time.begin());
    }

    Petrol_Time = r.Petrol_Time;
    Gas_Time = r.Gas_Time;
    for (int k = 0; k < 4; ++k)
        Short_Pulse_Check(Petrol_Time[static_cast<std::size_t>(k)]);

    Level_Code = r.Level_Code;
    // Start value for each record; with the software level type, Configuration_Page_Level replaces
    // it with the scaled counter.
    Level_Current = r.Level_Code;
    PressureVap_Current = r.PressureVap;
    PressureCollector_Current = r.PressureCollector;
    PressureDifferential_Current = r.PressureDifferential;
    Liambda_Current = r.Liambda;
    Liambda_Out_Current = r.Liambda_Out;
    Liambda_Bar = r.Liambda_Bar;
    Power_Current = r.Power;

    Smooth_Injection_Times();

    // These buffers fill whether or not GEN_Averaging is on, with a window setting of their own.
    if (host.PID_Collecting()) {
        for (int j = 0; j < 8; ++j) {
            const auto c = static_cast<std::size_t>(j);
            PID_Intervals[c] = Smooth_Sample(PID_Average_Bufs[c], PID_Averaging_Num(), host.PID_Interval_In_Order(j + 2));
        }
    }

    // With mono injection on such firmware, the first cylinder's smoothed times stand for
    // cylinders two to six. The raw times, from which the means are taken, are left alone.
    if (ECU_Version < Firmware_Mono_Per_Cylinder && Configuration.MonoInject) {
        std::fill(Petrol_Time_Smooth.begin() + 1, Petrol_Time_Smooth.begin() + 6, Petrol_Time_Smooth[0]);
        std::fill(Gas_Time_Smooth.begin() + 1, Gas_Time_Smooth.begin() + 6, Gas_Time_Smooth[0]);
    }

    Frozen_Data_Check(host);

    const int inject_num = Configuration.Inject_Num;
    // The mean is taken from the raw times, not the smoothed ones, and Cylinder_Mean also zeroes
    // the entries of Petrol_Time beyond the cylinder count. The tenth is cut, not rounded: 347
    // gives 34.
    Petrol_Time_Avg = Cylinder_Mean(Petrol_Time, inject_num);
    Petrol_Time_Avg_10 = Petrol_Time_Avg / 10;
    if (Work_Mode == 4) {
        Gas_Time_Avg = Cylinder_Mean(Gas_Time, inject_num);
        Gas_Time_Avg_10 = Gas_Time_Avg / 10;
    } else {
        // The flag still holds the result of an earlier record, as it is worked out at the end of
        // this function. While it is set, the smoothed gas times stay visible outside mode 4.
        if (!Auto_Gas_Partial)
            Gas_Time_Smooth.fill(0);
        Gas_Time_Avg = 0;
        Gas_Time_Avg_10 = 0;
    }

    Check_ECU_Errors(r.Err_Temp, r.Err_Press);

    // The software sensor's counter, for whichever window shows the level.
    if (Configuration.Level_Type == Level_Type_Software)
        Level_Soft_Raw = r.Level_Soft_Raw;
    // Only the General page follows the preheating.
    if (host.General_Shown())
        Auto_Gas_Partial = Auto_Gas_Partial_Of(Work_Mode, Gas_Time_Avg, Gas_Time, inject_num, Auto_Gas_Partial);
}

}  // namespace

const Live_Record& Live_Last_Record()
{
    return last_record;
}

// The notice carries no argument, so the wrapper passes last_record by reference. The next record
// overwrites it; a subscriber that needs the values longer must copy them.
Reply_Tick_List::Registration Live_Record_Subscribe(const QString& name, std::function<void(const Live_Record&)> show)
{
    return Live_Notice().Subscribe(name, [show = std::move(show)] { show(last_record); });
}

QStringList Live_Record_Subscribers()
{
    return Live_Notice().Names();
}

void Live_Record_Subscribers_Reset()
{
    Live_Notice() = Change_Notice{};
}

void Configuration_Page_Level()
{
    if (Configuration.Level_Type != Level_Type_Software)
        return;
    // The shift keeps the top 11 of 32 bits, so the count runs from 0 to 2047: a raw 6291456 gives
    // 3. Outside mode 4 the level shows 0.
    Level_Soft_Count = Work_Mode == 4 ? static_cast<std::int32_t>(Level_Soft_Raw >> Level_Soft_Shift) : 0;
    Level_Current = Level_Soft_Count;
}

bool Auto_Gas_Partial_Of(int work_mode, std::int32_t gas_avg, const Cylinder_Values& gas, int inject_num, bool current)
{
    // Other counts, 7 among them, leave the flag as it was; the test also keeps the search below
    // inside the eight entries.
    if (inject_num != 4 && inject_num != 5 && inject_num != 6 && inject_num != 8)
        return current;
    const bool some_gas = std::any_of(gas.begin(), gas.begin() + inject_num, [](std::int32_t t) { return t != 0; });
    // In mode 2 with mean 0, four cylinders and gas times 0, 0, 35, 0 the result is true. A time
    // beyond the cylinder count does not matter.
    return work_mode == 2 && gas_avg == 0 && some_gas;
}

// Setting the count to 0 is enough: the old samples stay in the array, but a window is averaged
// only after it has been refilled.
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
    const Work_Frame_Bytes bytes = Work_Frame_Prepare(frame, length, block_len, ECU_Version);
    // One reading of the table file serves all three temperatures.
    const std::optional<std::vector<std::int16_t>> table = Temperature_Table_Read();
    last_record = Live_Record_Decode(bytes, Decode_Args(host.Sim_Checked(), table ? &*table : nullptr));
    // Bytes the decoder changed are changed in the answer too, as far as it reaches.
    if (frame) {
        const int data_end = std::min(Work_Frame_Data_End(length, block_len), Work_Frame_Size);
        // A negative end copies nothing, and the limit of Work_Frame_Size keeps the copy within
        // the decoded bytes.
        std::copy_n(last_record.Bytes.begin(), std::max(0, data_end), frame);
    }
    Publish(last_record, host);
    // Raised last, so that subscribers find the globals and last_record in agreement.
    Live_Notice().Raise();
}

// Leaves Work_Mode, Level_Mode, ECU_Version and the subscribers as they are, and raises no notice,
// so windows are not told of the cleared values.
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
    last_record = Live_Record{};
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/live_data", Unit,
    RPM_Current, TempVap_Current, TempGas_Current, TempInside_Current, PressureVap_Current,
    PressureCollector_Current, PressureDifferential_Current, Liambda_Current, Liambda_Out_Current, Liambda_Bar,
    Power_Current, Level_Code, Level_Current, Level_Soft_Raw, Level_Soft_Count, Petrol_Time, Gas_Time,
    Petrol_Time_Smooth, Gas_Time_Smooth, Petrol_Time_Avg, Gas_Time_Avg, Petrol_Time_Avg_10, Gas_Time_Avg_10,
    Gas_Flags, Diag_Petrol_Time, Diag_Gas_Time, Diag_Timing, Petrol_Samples, Gas_Samples, PID_Average_Bufs,
    PID_Intervals, Cut_Off_Petrol, Auto_Gas_Partial);
ZELMAR_STATE_RESET("link/live_data record", Unit, [] { last_record = Live_Record{}; });
// Kept apart from the values: Live_Data_Reset does not drop subscribers, this does.
ZELMAR_STATE_RESET("link/live_data subscribers", Binding, Live_Record_Subscribers_Reset);
