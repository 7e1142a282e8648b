#pragma once
// What the live data tells the user through the status messages and the
// Errors page: the status byte, the ECU's error bytes and short petrol pulses.

#include <QString>
#include <QStringList>
#include <cstdint>

// Status byte 6 bits.
namespace Status_Bit {
inline constexpr std::uint8_t Engine_Running = 0x80;
inline constexpr std::uint8_t Pressure_Normal = 0x40;
inline constexpr std::uint8_t Wait_Idle_To_Save = 0x20;
inline constexpr std::uint8_t Data_Saved = 0x10;
inline constexpr std::uint8_t Mazda_Mode = 0x08;
}  // namespace Status_Bit

// Bit 7 of the last status byte: the engine runs.
extern bool Engine_Running;
// The ECU reported its data saved (script condition 207; cleared by the
// injection-type detection).
extern bool ECU_Data_Saved;
// The same, read and cleared by script condition 206.
extern bool Saved_Data_Latch;

// The ECU's error bytes as last listed.
extern std::uint8_t ErrTemp_Flags;
extern std::uint8_t ErrPress_Flags;
// The next Check_ECU_Errors writes the list again.
extern bool Err_Refresh;

// Text of the short-pulse message in the queue; the largest short pulse seen
// in this run, in 0.1 ms.
extern QString Short_Pulse_Msg;
extern int Short_Pulse_Max;

// The status byte of an answer against the last one (Msg_Queue.Flags):
// engine, pressure, data-saving and MAZDA messages; the flags then follow it.
void Live_Status_Byte(std::uint8_t status);

// Language keys of the error list for these error bytes, in display order.
QStringList ECU_Error_Keys(std::uint8_t err_temp, std::uint8_t err_press, bool gp_link, bool ks_on);
// Lists the errors again when the answer's error bytes changed (in the bits
// that are listed), or while a full read runs or a refresh is asked for.
void Check_ECU_Errors(std::uint8_t err_temp, std::uint8_t err_press);
// Memo_ERR_Current from ErrTemp_Flags and ErrPress_Flags.
void Show_ECU_Errors();

// A petrol time (µs) of cylinders 1-4: a pulse below 1.2 ms raises or keeps
// the short-pulse warning, which ends 10 s after the last one.
void Short_Pulse_Check(int petrol_time);
// Timer_Short_Pulse: no short pulse for 10 s.
void Timer_Short_PulseTimer();

// Script action 150: the ECU finished its injection-type detection and the
// configuration was read back; the detection window shows the type found.
void Start_Inject_Detect();

// Every value above back to its start value.
void Live_Status_Reset();
