#pragma once
// The live data: each answer to the live-data request ('#') is decoded into
// a Live_Record (link/live_record.h) and published here, once: the live values
// below take it in (with the averages and checks that need earlier answers),
// then every subscriber hears of it. The pages, samplers, recorders and tool
// windows subscribe in each program's start-up; the decoder knows none of
// them. Written only here (and through here by the simulator). Per-cylinder
// arrays hold cylinder 1 in element 0.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

#include "link/live_averages.h"
#include "link/live_record.h"
#include "link/reply_ticks.h"

extern std::int32_t RPM_Current;                  // rpm
extern std::int32_t TempVap_Current;              // 0.1 °C, reducer
extern std::int32_t TempGas_Current;              // 0.1 °C
extern std::int32_t TempInside_Current;           // 0.1 °C, inside the ECU (shown only)
extern std::int32_t PressureVap_Current;          // 0.01 bar, reducer
extern std::int32_t PressureCollector_Current;    // 0.01 bar, manifold
extern std::int32_t PressureDifferential_Current; // reducer - manifold, never below 0
extern std::int32_t Liambda_Current;              // 0.01 V, lambda input
extern std::int32_t Liambda_Out_Current;          // 0.01 V, lambda output
extern std::int32_t Liambda_Bar;                  // the lambda bar's position for the lambda type
extern std::int32_t Power_Current;                // supply voltage, 0.01 V
extern std::int32_t Level_Code;                   // 10-bit level-sensor code of the answer
// The level-sensor code, or the software level while the Configuration page
// shows the "SOFTWARE" level type.
extern std::int32_t Level_Current;
// Software level counter as the answer sends it (read at every answer while
// the level type is "SOFTWARE"), and as the level display uses it (the
// counter's top bits in gas mode, else 0; while the Configuration page shows
// that type).
extern std::uint32_t Level_Soft_Raw;
extern std::int32_t Level_Soft_Count;

extern Cylinder_Values Petrol_Time;        // µs
extern Cylinder_Values Gas_Time;           // µs
extern Cylinder_Values Petrol_Time_Smooth; // moving averages
extern Cylinder_Values Gas_Time_Smooth;
// Means over the cylinders with a non-zero time (µs); the gas mean only in gas mode.
extern std::int32_t Petrol_Time_Avg;
extern std::int32_t Gas_Time_Avg;
extern std::int32_t Petrol_Time_Avg_10;    // 0.01 ms
extern std::int32_t Gas_Time_Avg_10;
// Cylinders on gas in the last answer.
extern std::array<bool, 8> Gas_Flags;

// Injection timing, refreshed only while the injection chart or the injector
// diagnostic is active. Diag_Timing[0] is the engine period, [1..7] the
// start offsets of cylinders 2..8 after cylinder 1, in the ECU's units.
extern Cylinder_Values Diag_Petrol_Time;
extern Cylinder_Values Diag_Gas_Time;
extern Cylinder_Values Diag_Timing;

extern std::array<Sample_Buffer, 8> Petrol_Samples;
extern std::array<Sample_Buffer, 8> Gas_Samples;
// The injector-interval diagnostic's buffers and averaged intervals.
extern std::array<Sample_Buffer, 8> PID_Average_Bufs;
extern Cylinder_Values PID_Intervals;

// Petrol times of cylinders 1-4 last seen by the frozen-data check.
extern std::array<std::int32_t, 4> Cut_Off_Petrol;
// Automatic mode with some cylinders already on gas (preheating).
extern bool Auto_Gas_Partial;

// Decodes the answer in Receiv_Buf (Receiv_Quantity bytes).
void Receiv_Work_Data();
// Decodes an answer of length bytes (class, '#', data, sum) in place, whose
// data block is block_len bytes (the ECU's Block_Len_Data): the byte order is
// put right in the buffer; nothing past the received data is read (it counts as 0).
void Receiv_Work_Data(std::uint8_t* frame, int length, int block_len);

// The last answer as decoded (an empty record before the first).
const Live_Record& Live_Last_Record();

// Who follows every answer: show runs once per decoded answer, after the live
// values took it in, in the order of subscription. A subscription ends with
// its registration (a window that closes drops it).
[[nodiscard]] Reply_Tick_List::Registration Live_Record_Subscribe(const QString& name,
                                                                  std::function<void(const Live_Record&)> show);
QStringList Live_Record_Subscribers();
// Every subscription dropped (their registrations then hold nothing).
void Live_Record_Subscribers_Reset();

// While the Configuration page shows the "SOFTWARE" level type, the level is
// the software counter's (its top bits in gas mode, else 0).
void Configuration_Page_Level();

// Auto_Gas_Partial for a cylinder count (4, 5, 6 or 8; other counts keep current).
bool Auto_Gas_Partial_Of(int work_mode, std::int32_t gas_avg, const Cylinder_Values& gas, int inject_num, bool current);
// Petrol and gas sample buffers of all cylinders start again.
void Clear_Pulse_Samples();

// Every live value above and the last record back to their start values (0,
// empty buffers), as before the first answer. The subscribers stay.
void Live_Data_Reset();
