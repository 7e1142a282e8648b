#pragma once
// Request codes that the request chain and the exchange scripts serve besides
// those of frame/pending_commands.h.

#include <cstdint>

#include "frame/pending_commands.h"

inline constexpr std::uint8_t Cmd_Automat_Mode = 8;         // the ECU to automatic mode
inline constexpr std::uint8_t Cmd_Receive_Car_Name = 18;    // the ECU's car name, then everything
inline constexpr std::uint8_t Cmd_RPM_Sensitiv = 20;        // parameter 0x80 (script family only)
inline constexpr std::uint8_t Cmd_Inject_Detect = 24;       // the ECU's injection-type detection
inline constexpr std::uint8_t Cmd_RPM_Depend_Write = 25;    // the RPM-dependence grid

// Single parameters the chain family serves: 'A'..'I' and 'K'..'^'.
inline constexpr bool Chain_Serves_Parameter(std::uint8_t code)
{
    return (code >= 'A' && code <= 'I') || (code >= 'K' && code <= '^');
}
