#pragma once
// A fuzz input as a head that sets the surroundings (padded with zeros when
// the input is shorter) and the rest that is parsed (the whole input when it
// is not longer than the head).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

template <std::size_t Head_Size>
struct Fuzz_Input {
    std::uint8_t Head[Head_Size] = {};
    const std::uint8_t* Rest;
    std::size_t Rest_Size;

    Fuzz_Input(const std::uint8_t* input, std::size_t size)
        : Rest(size > Head_Size ? input + Head_Size : input), Rest_Size(size > Head_Size ? size - Head_Size : size)
    {
        if (size > 0)
            std::memcpy(Head, input, std::min(size, Head_Size));
    }
};
