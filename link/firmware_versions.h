#pragma once
// The firmware from which the ECU has what the program tests for, as
// ECU_Version numbers (x * 100 + yy: 4.52 is 452). One name per thing the
// firmware gained; several came with one version. The gates of the lines from
// 2.40 on, whose bands repeat in every line, stay tables of their own
// (link/firmware_gates.cpp, link/param_codes.cpp).

// 1.60: the live data carry the gas flags in bytes of their own (8 and 16);
// before, in bit 7 of the gas times' high bytes.
inline constexpr int Firmware_Gas_Flag_Bytes = 160;

// 1.80: the per-cylinder block, read with everything after a connection.
inline constexpr int Firmware_Cyl_Block = 180;
// 1.80: the AutoCalibration page's adjustment sheet.
inline constexpr int Firmware_ACB_Adjustment = 180;

// 1.90: a mono injection reports every cylinder; before, cylinder 1 stood for all.
inline constexpr int Firmware_Mono_Per_Cylinder = 190;

// 2.00: the polarity option of non-sequential injection.
inline constexpr int Firmware_NoSequent_Polarity = 200;
// 2.00 .. 8.99: the configuration travels by parameter code lists.
inline constexpr int Firmware_Param_Lists_First = 200;
inline constexpr int Firmware_Param_Lists_Last = 899;

// 2.02: the manifold-pressure influence may be negative (down to -95).
inline constexpr int Firmware_Signed_Coll_Press = 202;

// 2.05: the configuration codes '\\' (PG delay), ']' (the collector-pressure
// support as a word) and '^' (the big collector-pressure influence); the chain
// family's configuration block reaches byte 61.
inline constexpr int Firmware_Big_Coll_Press = 205;
// 2.05: the PG delay's big range.
inline constexpr int Firmware_PG_Delay_Big = 205;
// 2.05: a time of 0 travels as 128 and an influence of 0 as Influence_Off.
inline constexpr int Firmware_Zero_Markers = 205;
// Above 2.05: a chain-family ECU names a protocol level that is checked
// (earlier names may end in a blank that reads as a level).
inline constexpr int Firmware_Protocol_Level_Above = 205;
// 2.05: the curve's gas times need not rise; only the petrol times bound a
// point, and the curve's bounds are its lowest and highest gas times.
inline constexpr int Firmware_Free_Curve = 205;

// 2.10: the chain family's configuration block comes in range; an older one
// is checked and repaired here.
inline constexpr int Firmware_CFG_Block_In_Range = 210;

// 2.20: the ECU keeps the car: its name and the car identifier '_'.
inline constexpr int Firmware_Car_Name = 220;

// 2.24: the PG preheating box.
inline constexpr int Firmware_PG_Preheating_Box = 224;

// Up to 2.30 (the chain family's last) the early control set; above it every
// gate by its band.
inline constexpr int Firmware_Early_Set_Last = 230;
// From 2.30 the firmware loader may be started from the About page.
inline constexpr int Firmware_Loader_First = 230;
// The chain family's 2.30 names itself 3.00.
inline constexpr int Firmware_Chain_Named_300 = 300;

// 4.00, the new hardware: words travel low byte first, and the live data
// have the new layout (the 64 MHz processor).
inline constexpr int Firmware_Low_Byte_First = 400;
// 4.00: injector timing counts a 16 MHz tick instead of 2 MHz.
inline constexpr int Firmware_Fast_Tick = 400;
// 4.00: the per-cylinder block is the ECU's own length (the early set takes 6
// and the calibration block 6 shorter); before, 4.
inline constexpr int Firmware_Long_Cyl_Block = 400;
// Above 4.00: the PMC injector option.
inline constexpr int Firmware_Inject_PMC_Above = 400;

// 8.00 .. 9.00: the lambda corrector button stays off although the firmware
// corrects injection.
inline constexpr int Firmware_Lambda_Off_First = 800;
inline constexpr int Firmware_Lambda_Off_Last = 900;
