#pragma once
// Which transfer the watchdog names when a request went unanswered for its
// whole interval: the language key of the OK pop-up by the class and command
// of the frame last written.

#include <QString>
#include <cstdint>

// Empty for a request that is no transfer (probe, live data, loader frames).
QString Watchdog_Message_Key(std::uint8_t cls, std::uint8_t cmd);
