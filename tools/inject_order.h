#pragma once
// The injectors' firing order, found from the cylinders' start offsets after
// cylinder 1, and the time from each injector's start to the one before it in
// that order (the firing-order diagnostic).

#include <QString>
#include <array>
#include <cstdint>

// Position 1 (element 0) is always cylinder 1; positions without a cylinder hold 0.
using Injector_Order_Table = std::array<int, 8>;
// [0] the engine period, [1..7] the start offsets of cylinders 2..8 (µs).
using Injection_Timing = std::array<std::int32_t, 8>;

// The diagnostic runs (its window is open).
extern bool PID_Running;
// It is still finding the order (its 2 s timer runs): nothing is averaged yet.
extern bool PID_Detecting_Order;
extern Injector_Order_Table Injector_Order;

// Each next position takes the cylinder with the smallest offset after the
// previous one's and below the period (the first offset must not be 0); ties
// go to the lower cylinder, which places the other never.
Injector_Order_Table Detect_Injector_Order(const Injection_Timing& timing);
// "Injectors order : 1 3 4 2 0 0 0 0".
QString Injector_Order_Text(const Injector_Order_Table& order);

// Cylinder c's timing value: 1 the engine period, 2..8 its offset, else 0.
std::int32_t PID_Timing(const Injection_Timing& timing, int c);
// The time from the start of the cylinder before c in the order to c's start;
// for a cylinder not in the first inject_num positions (and for cylinder 1),
// the time from the last position's start to the next cycle's cylinder 1.
std::int32_t PID_Interval_In_Order(const Injector_Order_Table& order, const Injection_Timing& timing,
                                   int inject_num, int c);
// A panel's text: " 3  5.00 ms  25.00 %" (percent of the period; 0 without one).
QString PID_Interval_Text(int panel, std::int32_t interval, std::int32_t period);

// Back to the state before the diagnostic ran.
void Inject_Order_Reset();
