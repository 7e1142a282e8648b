#pragma once
// The ECU simulator's core: a fake live-data frame built from the positions
// of the simulator window's track bars. Its gas times are computed from its
// petrol times as the ECU computes them (calibration curve and four
// correction factors); the frame is then decoded by Receiv_Work_Data exactly
// as a real answer, so every page and tool window shows the simulated engine.
// The window (workshop/form_sim.h) only moves bars and shows texts.

#include <QString>
#include <array>
#include <cstdint>

// The frame: the live-data layout of firmware 1.60 to 3.99 (bytes 0 and 1 stay 0).
inline constexpr int Sim_Buf_Size = 150;
extern std::array<std::uint8_t, Sim_Buf_Size> Sim_Buf;

// Correction factors of the gas times; 1.0 after Sim_Default_Data.
extern double Sim_Factor_Temp;
extern double Sim_Factor_Press;
extern double Sim_Factor_Manifold;
extern double Sim_Factor_Lambda;
// Direction of the automatic sweep: 1 up, 0 down.
extern std::uint8_t Sim_Sweep_Up;
// Set while the common petrol bar moves the cylinder bars: they then leave
// the frame update to it.
extern std::uint8_t Sim_Batch;

// Ranges and start positions of the window's controls.
namespace Sim_Range {
inline constexpr int RPM_Min = 3750;  // 8000 rpm
inline constexpr int RPM_Max = 65535;  // engine stopped
inline constexpr int RPM_Start = 10000;
inline constexpr int Code_Max = 1023;  // 10-bit sensor codes
inline constexpr int Liambda_Start = 512;
inline constexpr int T_Inside_Start = 520;
inline constexpr int Power_Start = 600;
inline constexpr int Petrol_Max = 20000;  // µs
inline constexpr int Speed_Min = 10;      // sweep interval, ms
inline constexpr int Speed_Max = 1000;
inline constexpr int Speed_Start = 50;
inline constexpr int Step_Min = 10;       // sweep step, µs
inline constexpr int Step_Max = 1000;
inline constexpr int Step_Start = 100;
}  // namespace Sim_Range

inline constexpr int Sim_Cylinders = 6;

// Frame positions written by the simulator.
namespace Sim_Pos {
inline constexpr int Period = 2;
inline constexpr int TempVap = 4;   // byte 4 also carries the work-mode bits
inline constexpr int TempGas = 6;   // byte 6 also carries the status bits
inline constexpr int Gas_Flags = 8;
inline constexpr int PressureVap = 10;
inline constexpr int PressureCollector = 12;
inline constexpr int Liambda = 14;
inline constexpr int TempInside = 16;
inline constexpr int Power = 18;
}  // namespace Sim_Pos
// Petrol and gas words of cylinder 1..6.
int Sim_Petrol_Pos(int cylinder);
int Sim_Gas_Pos(int cylinder);

// Status bits of byte 6.
inline constexpr std::uint8_t Sim_Engine_Running = 0x80;
inline constexpr std::uint8_t Sim_Pressure_Normal = 0x40;

// The positions the bars take at switching on.
struct Sim_Default_Positions {
    int T_Vap = 0;         // 50 °C
    int T_Gas = 0;         // Sup_Temp_Gas
    int PressVap = 0;      // Sup_Coll_Press + Sup_Diff_Press
    int PressCollect = 0;  // Sup_Coll_Press
    int Petrol = 0;
};
// Sim_Default's own part: the factors 1.0, the sweep going up; returns the
// bar positions (each code as high x 256 + low, within the bar's range).
Sim_Default_Positions Sim_Default_Data();

// The track bars' effects on the frame, without the frame update.
void Sim_RPM_Write(int position);
void Sim_T_Vap_Write(int position);       // also the work-mode bits of Work_Mode
void Sim_T_Gas_Write(int position);       // also Sim_Factor_Temp and the status bits
void Sim_T_Inside_Write(int position);
void Sim_PressVap_Write(int vap, int collect);      // vap and collect: both bars' positions
void Sim_PressCollect_Write(int vap, int collect);
void Sim_Power_Write(int position);
void Sim_Liambda_Write(int position);     // also Liambda_Current and Sim_Factor_Lambda
void Sim_Fors_Write(int cylinder, int position);  // cylinder 1..6, µs

// The gas time of a petrol time (µs) on the calibration curve with the
// current factors, limited to 0 .. Inject_Range ms (and to a frame word).
int Sim_Gas_Time(int petrol_time);
// Gas words from the petrol words (0 in petrol mode), all cylinders marked
// on gas, then the frame is copied to Receiv_Buf and decoded.
void Sim_Update_Frame();

// One tick of the automatic sweep: the common petrol bar's next position.
// Turns Sim_Sweep_Up at the ends while back is set.
int Sim_Sweep_Next(int position, int step, bool back);

// A value in its shortest decimal form with at most digits significant
// digits, no trailing zeros, the locale's separator.
QString Sim_Number_Text(double value, int digits);
// What the window's read-only edits show, decoded back from Sim_Buf.
QString Sim_RPM_Text();
QString Sim_T_Vap_Text();
QString Sim_T_Gas_Text();
QString Sim_T_Inside_Text();
QString Sim_PressVap_Text();
QString Sim_PressCollect_Text();
QString Sim_PressDiff_Text();
QString Sim_Power_Text();
QString Sim_Liambda_Text();
QString Sim_Petrol_Text(int position);  // µs as ms

// Sim_Buf empty and the factors and counters above back to their start values.
void Simulator_Reset();
