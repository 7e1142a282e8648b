#pragma once
// State of the car files and of a configuration transfer, shared with the
// link's reply dispatcher, the new-car wizard and the pages.

#include <QString>
#include <cstdint>

// Full path that the next Configuration_Load_File opens (set by Split_History_Path).
extern QString CFG_Load_Path;

// A car number / file name is set (new-car wizard, car-number edit).
extern bool Car_Num_Set;
// The car number was edited since the last load or save: saving and sending ask first.
extern bool Car_Num_Changed;
// A parameter was written to the ECU since the last full save.
extern bool CFG_Unsaved;

// Transfer state, read and stepped by the reply dispatcher.
extern std::uint8_t Transmit_Kind;   // request of the running transfer: 2, 4 or 15
extern int Transmit_Step;            // progress counter, 1 at start
extern bool Transmit_Busy;           // a configuration or calibration transfer runs
extern bool Transmit_CLB_After_CFG;  // send the calibration when the configuration is through
// Position of the car-name character last written; 0 before request 17.
extern int Car_Name_Pos;
// Whether Panel_ErrorStatus was visible when the transfer started.
extern bool ErrorStatus_Was_Visible;
// Counted as each starts: the writes of the whole configuration and the
// injection-type detections (the ECU changes its own setting). A session that
// must give the ECU back what it found compares the count with its own.
extern int ECU_Configuration_Writes;
// The car name the ECU holds as far as the program knows: read from it, or
// queued to be written; empty when not known or none. The image's
// (record/ecu_image.h), forgotten with it when another ECU answers.
extern const QString& ECU_Car_Name;

// The folder's file "Default" stands for "no file chosen".
inline const QString No_CFG_File_Name = QStringLiteral("Default");
// No file is chosen: an empty name (no car number) or "Default".
inline bool No_CFG_File_Chosen(const QString& name)
{
    return name.isEmpty() || name == No_CFG_File_Name;
}

// Every value above back to its start value: no file, no car number, no transfer.
void Config_File_State_Reset();
