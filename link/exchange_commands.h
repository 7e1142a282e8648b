#pragma once
// Which request codes the chain family serves. The codes themselves have
// their names in frame/pending_commands.h.

#include <cstdint>

#include "frame/pending_commands.h"

// Single parameters the chain family serves: 'A'..'I' and 'K'..'^'.
inline constexpr bool Chain_Serves_Parameter(std::uint8_t code)
{
    return (code >= 'A' && code <= 'I') || (code >= 'K' && code <= '^');
}
