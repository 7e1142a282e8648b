#pragma once
// Which request codes the chain family serves. The codes themselves have
// their names in link/request_codes.h.

#include <cstdint>

#include "link/request_codes.h"

// Single parameters the chain family serves: 'A'..'I' and 'K'..'^'.
inline constexpr bool Chain_Serves_Parameter(std::uint8_t code)
{
    return (code >= 'A' && code <= 'I') || (code >= 'K' && code <= '^');
}
