#pragma once
// What the link asks of the configuration units above it: the Configuration
// page and the per-cylinder factors when a block comes, the influence
// limiters before a code is encoded, and the car files, transfers and search
// that the request chain and the exchange scripts drive. Config binds them
// once at start-up (Bind_Config_Steps, config/config_steps.h), in both
// programs and in every test binary; an unbound step is skipped, an unbound
// question gets the fallback answer.

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <utility>

#include "link/param_codes.h"

struct Config_Steps_Table {
    // The cylinder count was taken: its control is off while the firmware has
    // four cylinders only.
    std::function<void(bool four_only)> Inject_Num_Gate;
    // An old chain-family configuration block is checked and repaired.
    std::function<void()> Check_Configuration;
    // A calibration block was taken: the idle box ticked, the chart's
    // selection dropped.
    std::function<void()> After_CLB_Block;
    // A per-cylinder block was taken: the factors shown.
    std::function<void()> Show_Factors;
    // A per-cylinder write starts: the factors from the adjustment's up-downs.
    std::function<void()> Collect_Factors;
    // The page's states that decide what travels with a changed code.
    std::function<Change_List_Gates()> Change_Gates;
    // Before an influence code (0x8A..0x99) is encoded: its group limited.
    std::function<void(std::uint8_t code)> Limit_Influences;
    // After a work-data answer while CFG_Corrected.
    std::function<void()> Resend_Corrected;
    // The ECU's car-name answer.
    std::function<void(const QByteArray& answer)> Take_Car_Name;
    // Requests and script steps that load or save the car file.
    std::function<void()> Load_File;
    std::function<void()> Save_File;
    // A parameter change waits for its timer before it is sent.
    std::function<bool()> Transmit_Now_Waiting;
    // A diagram step waits for its timer before the curve is written.
    std::function<bool()> Curve_Transmit_Waiting;
    // The curve's write starts.
    std::function<void()> CLB_Transmit;
    // A car file's live request step (after a load, queued).
    std::function<void()> Live_Request_Step;
    // A write ended, written or not: what a main window's write put aside
    // of a window's unsent edits comes back.
    std::function<void()> Write_Ended;
};

extern Config_Steps_Table Config_Steps;

// A step with arguments; nothing while unbound.
template <class... Params, class... Args>
void Run_Config_Step(const std::function<void(Params...)>& step, Args&&... args)
{
    if (step)
        step(std::forward<Args>(args)...);
}
