#pragma once
// A change that moves the whole calibration curve (the installer's diagram
// offset and angle): the curve is written once, 700 ms after the last change
// of a series, as the calibration write (Cmd_Transmit_CLB). Such a change
// never passes through the single-parameter codes, whose 129 and 130 are the
// ECU's RPM filter and gas-to-petrol speeds.

#include "config/calibration_transmit.h"  // the check its write passes

class TTimer;

inline constexpr int Curve_Transmit_Interval = 700;  // ms from the last change to the write

// A child of the application object, made at the first change.
extern TTimer* Timer_Transmit_Curve;

// The curve was moved by the user: acts only while Controls_Ready and
// ECU_Connected; restarts the wait.
void Curve_Changed();
// The tick; tests call it instead of waiting. Starts the calibration write
// when the ECU is still connected and the slot for requests is free (else it
// waits for a later tick); the write refuses a curve the ECU cannot take.
void Timer_Transmit_CurveTimer();

// A moved curve waits for its write.
bool Curve_Transmit_Waiting();
// Nothing waiting.
void Curve_Transmit_Reset();
