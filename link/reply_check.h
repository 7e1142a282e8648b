#pragma once
// Whether the bytes read answer the request written: exactly the expected
// length with nothing trailing, the class and command of the request, and the
// 8-bit sum of all bytes before the last.

#include <cstdint>

enum class Reply_Verdict {
    Good,
    Wrong_Length,  // short, long, or more bytes waiting behind it
    Wrong_Header,  // class or command differs from the request
    Wrong_Sum,
};

// count bytes of reply read for a request whose first two bytes are sent[0..1];
// trailing: further bytes that cannot begin another answer to the same
// request were already waiting after the expected ones.
Reply_Verdict Check_Reply(const std::uint8_t* reply, int count, int expected, const std::uint8_t* sent,
                          bool trailing);
// The last byte is the sum of the ones before it (false for fewer than 2 bytes).
bool Reply_Sum_OK(const std::uint8_t* reply, int count);
// The first position from `from` on where an answer to sent could begin:
// its class and command, or its class as the last byte there is; count when
// there is none. A reply that was refused is searched with it, so the answer
// behind a remainder or noise is still read whole.
int Answer_Start(const std::uint8_t* bytes, int count, int from, const std::uint8_t* sent);
