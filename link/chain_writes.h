#pragma once
// The write chains of the chain family: after each answered parameter frame
// the next frame of the running write follows, in a fixed order. A busy write
// (configuration, calibration, injection factors) walks its whole order; a
// single changed value takes along the values that travel with it and the
// configuration identifier '_', then polling resumes.

#include <cstdint>
#include <vector>

// What follows an answered parameter frame.
enum class Chain_Write_Step {
    Send,       // the frame of Code
    Work_Data,  // back to polling
    End,        // the busy write is through
};

struct Chain_Next {
    Chain_Write_Step Step = Chain_Write_Step::Work_Data;
    std::uint8_t Code = 0;
    bool operator==(const Chain_Next&) const = default;
};

// The configuration write's order: 'A'..'M', 'O' before 'N' (the
// gas-temperature influence is encoded against its support), 'P'..'[', from
// firmware 2.05 '\', ']', '^', from 2.20 '_'.
std::vector<std::uint8_t> Chain_CFG_Write_Order(int ecu_version);

// The step after the answer to the frame of code. busy: a whole write runs
// (Transmit_Busy); otherwise a single value was sent. A factor pair in
// left_out (bit k for 's' + k) is not sent: the write goes on after it.
Chain_Next Chain_Write_Next(std::uint8_t answered, bool busy, int ecu_version, int inject_num,
                            std::uint8_t left_out = 0);

// Parameter codes whose answer continues a write chain ('A'..'_', 'a'..'u').
bool Is_Chain_Write_Code(std::uint8_t code);

// The answered frame of a write chain: counts the step while busy, then
// sends the next frame, polls again or ends the write.
void Chain_Write_Answered(std::uint8_t answered);
// The first car-name frame; the write that follows it is the Transmit_Kind
// of now (a write queued meanwhile sets its own kind, and runs after).
void Chain_Car_Name_Start();
// The car name alone: the nine frames, then the configuration read that
// follows a name without a write of its own.
void Chain_Car_Name_Only_Start();
// The answered car-name frame '-': the next position, then the write of the
// kind taken at the start (configuration 'A', calibration 'a', factors 's')
// or, for any other kind, the configuration read.
void Chain_Car_Name_Answered();
// The factor write (request 15): its first pair not left out
// (Inject_Factor_Pairs_Left_Out), or its end when every pair is.
void Chain_Factor_Write_Start();
// Sends the chain family's frame of code; a refused frame (no temperature
// table) is reported and polling resumes, which breaks a busy write off.
void Send_Chain_Parameter(std::uint8_t code);
