/*
 * Turns the prepared bytes of one live-data answer into a record of plain values. Decoding edits
 * the record's own copy of the bytes on the way: the work-mode bits and, on older firmware, the
 * gas flags are cleared before the values sharing those bytes are read, so the order of steps
 * matters. A separate lookup turns a petrol time of a finished record into a step number.
 */
#include "link/live_record.h"

#include <algorithm>
#include <climits>

#include "link/firmware_versions.h"
#include "link/live_averages.h"
#include "link/temperature_table.h"
#include "link/value_codecs.h"

namespace {

// Holds a reference, not a copy, so reads see the bytes as already masked in the record. The index
// is not checked: positions must stay inside the frame.
struct Frame_Reader {
    const Work_Frame_Bytes& b;

    std::uint8_t operator[](int i) const { return b[static_cast<std::size_t>(i)]; }
    int Word(int i) const { return Make_Word((*this)[i], (*this)[i + 1]); }
    std::int32_t Long(int i) const { return Make_Long((*this)[i], (*this)[i + 1], (*this)[i + 2], (*this)[i + 3]); }
    std::int32_t Word_24(int i) const { return Make_Word_24((*this)[i], (*this)[i + 1], (*this)[i + 2]); }
};

// Positions of cylinders 5..8 (index 4..7).
constexpr std::array<int, 4> Petrol_5_8{Work_Pos::Petrol_5_6, Work_Pos::Petrol_5_6 + 2, Work_Pos::Petrol_7_8,
                                        Work_Pos::Petrol_7_8 + 2};
constexpr std::array<int, 4> Gas_5_8{Work_Pos::Gas_5_6, Work_Pos::Gas_5_6 + 2, Work_Pos::Gas_7_8, Work_Pos::Gas_7_8 + 2};
constexpr std::array<int, 4> Timing_5_8{Work_Pos::Timing_5_6, Work_Pos::Timing_5_6 + 4, Work_Pos::Timing_7_8,
                                        Work_Pos::Timing_7_8 + 4};

// Exactly one of the three mode bits must be set: 0x20 gives 2, while 0x30, with two set, gives 0
// just as no bit does.
int Work_Mode_Of(std::uint8_t mode_byte)
{
    switch (mode_byte & 0x70) {
    case 0x10:
        return 1;
    case 0x20:
        return 2;
    case 0x40:
        return 4;
    default:
        return 0;
    }
}

// On older firmware this also strips the flags from the gas times, so it has to run before those
// are read. Simulating selects the newer flag form whatever the ECU version.
void Read_Gas_Flags(Live_Record& r, const Live_Decode_Args& args)
{
    const Frame_Reader f{r.Bytes};
    const int version = args.Simulating ? Firmware_Gas_Flag_Bytes : args.ECU_Version;
    if (version >= Firmware_Gas_Flag_Bytes) {
        // Cylinders 1 to 4 use bits 4 to 7, cylinders 5 and 6 bits 2 and 3. A byte of 0x36 marks
        // 1, 2 and, if counted, 5.
        for (int k = 0; k < 4; ++k)
            r.Gas_Flags[static_cast<std::size_t>(k)] = (f[Work_Pos::Level] & (0x10 << k)) != 0;
        if (r.Counted >= 5)
            r.Gas_Flags[4] = (f[Work_Pos::Level] & 0x04) != 0;
        if (r.Counted >= 6)
            r.Gas_Flags[5] = (f[Work_Pos::Level] & 0x08) != 0;
        if (r.Counted >= 8) {
            r.Gas_Flags[6] = (f[Work_Pos::TempInside] & 0x40) != 0;
            r.Gas_Flags[7] = (f[Work_Pos::TempInside] & 0x80) != 0;
        }
        return;
    }
    // Older firmware marks a cylinder on gas in the top bit of its gas time.
    for (int k = 0; k < 4; ++k) {
        const auto i = static_cast<std::size_t>(Work_Pos::Gas_1_4 + 2 * k);
        r.Gas_Flags[static_cast<std::size_t>(k)] = (r.Bytes[i] & 0x80) != 0;
        // Bytes 0x8B 0xB8 mean on gas with a time of 0x0BB8, which is 3000.
        r.Bytes[i] = static_cast<std::uint8_t>(r.Bytes[i] & 0x7F);
    }
}

void Read_Injection_Windows(Live_Record& r, bool new_layout)
{
    const Frame_Reader f{r.Bytes};
    for (int k = 0; k < 4; ++k) {
        const auto c = static_cast<std::size_t>(k);
        r.Diag_Petrol_Time[c] = f.Word(Work_Pos::Petrol_1_4 + 2 * k);
        r.Diag_Gas_Time[c] = f.Word(Work_Pos::Gas_1_4 + 2 * k);
        r.Diag_Timing[c] = new_layout ? f.Long(Work_Pos::Timing_1_4 + 4 * k) : f.Word_24(Work_Pos::Old_Timing + 3 * k);
    }
    r.Diag_Gas_Count = 4;
    if (!new_layout)
        return;
    for (int k = 4; k < r.Counted; ++k) {
        const auto c = static_cast<std::size_t>(k);
        r.Diag_Petrol_Time[c] = f.Word(Petrol_5_8[c - 4]);
        r.Diag_Timing[c] = f.Long(Timing_5_8[c - 4]);
        r.Diag_Gas_Time[c] = f.Word(Gas_5_8[c - 4]);
    }
    // Stays at 4 for smaller counts, because the first four gas times are read regardless.
    r.Diag_Gas_Count = std::max(4, r.Counted);
}

}  // namespace

Live_Record Live_Record_Decode(const Work_Frame_Bytes& bytes, const Live_Decode_Args& args)
{
    Live_Record r;
    r.Bytes = bytes;
    const Frame_Reader f{r.Bytes};
    const bool new_layout = args.ECU_Version >= Firmware_Low_Byte_First;

    r.Level_Mode = f[new_layout ? Work_Pos::Level_Mode : Work_Pos::Old_Level_Mode];
    // Kept in a local because the stored byte is cut to its low two bits below: 0x2A gives mode 2
    // and injector test on, and leaves 2 for the temperature.
    const std::uint8_t mode = f[Work_Pos::Mode];
    r.Work_Mode = Work_Mode_Of(mode);
    r.Injector_Test = (mode & 0x08) != 0;
    r.Quartz_Error = (mode & 0x80) != 0;
    r.CPU_MHz = r.Quartz_Error ? 8 : (new_layout ? 64 : 32);
    // The mode byte is also the vaporizer temperature's high byte.
    r.Bytes[static_cast<std::size_t>(Work_Pos::Mode)] = static_cast<std::uint8_t>(mode & 0x03);

    r.RPM = Decode_RPM(f[Work_Pos::Period], f[Work_Pos::Period + 1]);
    r.Status = f[Work_Pos::Status];

    r.Counted = Counted_Cylinders(args.Inject_Num);
    Read_Gas_Flags(r, args);

    // Without a table the three temperatures are not assigned here.
    if (args.Temperature_Table) {
        const std::vector<std::int16_t>& table = *args.Temperature_Table;
        r.TempVap = Temperature_Of_Code(table, f[Work_Pos::TempVap], f[Work_Pos::TempVap + 1]);
        r.TempGas = Temperature_Of_Code(table, f[Work_Pos::TempGas], f[Work_Pos::TempGas + 1]);
        r.TempInside = Temperature_Of_Code(table, f[Work_Pos::TempInside], f[Work_Pos::TempInside + 1]);
    }

    Read_Injection_Windows(r, new_layout);

    for (int k = 0; k < 4; ++k) {
        r.Petrol_Time[static_cast<std::size_t>(k)] = f.Word(Work_Pos::Petrol_1_4 + 2 * k);
        r.Gas_Time[static_cast<std::size_t>(k)] = f.Word(Work_Pos::Gas_1_4 + 2 * k);
    }
    for (int k = 4; k < r.Counted; ++k) {
        r.Petrol_Time[static_cast<std::size_t>(k)] = f.Word(Petrol_5_8[static_cast<std::size_t>(k - 4)]);
        r.Gas_Time[static_cast<std::size_t>(k)] = f.Word(Gas_5_8[static_cast<std::size_t>(k - 4)]);
    }

    // The mask drops the gas flags sharing this byte: 0x36 0x10 gives 0x210, or 528 of at most
    // 1023.
    r.Level_Code = Make_Word(f[Work_Pos::Level] & 0x03, f[Work_Pos::Level + 1]);
    r.PressureVap = Decode_Pressure(f[Work_Pos::PressureVap], f[Work_Pos::PressureVap + 1], args.Pressure_1_Bar,
                                    args.Press_Factor);
    r.PressureCollector = Decode_Pressure(f[Work_Pos::PressureCollector], f[Work_Pos::PressureCollector + 1],
                                          args.Pressure_1_Bar, args.Press_Factor);
    r.PressureDifferential = std::max(0, r.PressureVap - r.PressureCollector);
    r.Liambda = Decode_Voltage(f[Work_Pos::Liambda], f[Work_Pos::Liambda + 1]);
    r.Liambda_Out = Decode_Voltage(f[Work_Pos::Liambda_Out], f[Work_Pos::Liambda_Out + 1]);
    // The "0,8 - 1,6 V" sensor swings around 0.8 V instead of from 0. The
    // scale may come from a file: the product is kept within an int.
    const std::int64_t scale = args.Liambda_Scale;
    // With a scale of 1, a reading of 120 gives 80 for the 0.8 V type and 120 otherwise; readings
    // under 80 turn the first negative.
    const std::int64_t bar = args.Liambda_From_08 ? (r.Liambda - 80) * scale * 2 : scale * r.Liambda;
    r.Liambda_Bar = static_cast<std::int32_t>(std::clamp<std::int64_t>(bar, INT32_MIN, INT32_MAX));
    r.Power = Decode_Power(f[Work_Pos::Power], f[Work_Pos::Power + 1]);

    r.Err_Temp = f[Work_Pos::ErrTemp];
    r.Err_Press = f[Work_Pos::ErrPress];
    // The cast brings back a counter whose top bit made the signed value negative.
    r.Level_Soft_Raw =
        static_cast<std::uint32_t>(f.Long(new_layout ? Work_Pos::Level_Count : Work_Pos::Old_Level_Count));
    return r;
}

int Live_Trace_Step(const Live_Record& record, int cylinder, int learn_count)
{
    if (cylinder < 1 || cylinder > 8)
        return 0;
    // Ten units of petrol time make one step, rounded down: 4567 gives 456. A step beyond
    // learn_count is not clamped but becomes 0, the same answer as for an invalid cylinder or a
    // time under 10.
    const int step = record.Petrol_Time[static_cast<std::size_t>(cylinder - 1)] / 10;
    return step >= 1 && step <= learn_count ? step : 0;
}
