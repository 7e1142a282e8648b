#pragma once
// Starting a configuration transfer to the ECU: the overwrite question, the
// transfer state the reply dispatcher steps, the date and identifier stamp and
// the car name that goes first when it changed.

#include <QString>
#include <cstdint>
#include <functional>

// The Transmit button (and key T, the RPM window, the wizard, the automatic
// runs): nothing while not connected; otherwise the transfer start, then the
// car-name check.
void Configuration_Transmit();

// Queues the configuration block (Pending_Command 2) with its transfer state
// and stamp; then runs afterwards. Asks the overwrite question first when the
// car number changed and its file exists; the transfer then starts when the
// user answers, and not at all when the user keeps the file and chooses no
// other. False when nothing was started now.
bool Configuration_Send_Start(std::function<void()> then = {});
// The same for any write: request kind (2 configuration, 4 calibration, 30
// everything) with its gauge maximum in the chain family. A write that carries
// the curve (4, 30, or 2 with Transmit_CLB_After_CFG) starts only when
// Curve_Refused lets it; refused, nothing is sent and the calibration no
// longer follows.
bool Transfer_Send_Start(std::uint8_t kind, int gauge_maximum, std::function<void()> then = {});

// A write started inside a Configuration_Main_Change (record/
// configuration_record.h) sends what the ECU holds plus the main window's
// change: a window's unsent edits of the record and the grid are put aside
// from its start to its end (written or not), then come back with the
// change notice.
void Configuration_Main_Write_Ended();

// The record as it stands, neither stamped nor asked about nor named: a run
// gives the ECU back the configuration it found. False while not connected.
bool Configuration_Send_As_Found();

// The record as it stands goes back to the ECU that held it, with the car
// name the ECU held (none: its name is left alone): unstamped, unasked, and
// marking nothing unsaved. False while not connected.
bool Configuration_Give_Back_As_Found(const QString& ecu_car_name);

// Everything in one transfer (Cmd_Transmit_All): the configuration, the grid
// when it changed, the calibration with its slopes from the points and the
// per-cylinder block; the car name first when it changed, after which the
// same transfer goes on. Nothing while not connected.
void Configuration_Transmit_All();

// From firmware 2.20, when the ECU's car name differs from the current file's
// name: that name is written first (Pending_Command 17). A name the validator
// refuses is reported and not written; with no file chosen nothing is written.
void Configuration_Queue_Car_Name();
// The same name as a write of its own (Pending_Command 19) that no
// configuration write follows: after a single value was sent and saved.
// Nothing is queued while another request waits or a write runs.
void Configuration_Queue_Car_Name_Only();

// Date_Save and Car_ID before a transfer. Car_ID is 0xFFFF below firmware 2.20
// or without a car number; otherwise drawn from the clock and the random
// source, never 0 or 0xFFFF.
void Configuration_Stamp();

// After a work-data answer while CFG_Corrected: shows the repaired
// configuration and sends it back, starting with parameter 'A' at once.
void Configuration_Resend_Corrected();
