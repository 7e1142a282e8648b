#pragma once
// The frame buffers of the exchange with the ECU and their lengths. Every frame,
// in both directions and for every family, is [class, command, data..., sum]
// where the sum is the 8-bit sum of all bytes before it.

#include <cstdint>

// Frame classes: byte 0 of every frame.
inline constexpr std::uint8_t Class_Chain = 0x35;   // one request per reply, decided by the program
inline constexpr std::uint8_t Class_Script = 0x17;  // exchange scripts
inline constexpr std::uint8_t Class_Loader = 0xF1;  // the ECU's boot loader

inline constexpr int Sending_Buf_Size = 256;
inline constexpr int Receiv_Buf_Size = 512;
// Length of every request with two data bytes (and of the probe).
inline constexpr std::uint8_t Short_Frame_Len = 5;

// The request being built.
extern std::uint8_t Sending_Buf[Sending_Buf_Size];
// Length of the request in Sending_Buf.
extern std::uint8_t Sending_Quantity;
// Copy of the frame last written: replies are checked against its bytes 0 and
// 1, its byte 0 chooses the reply handler and goes into every new request.
extern std::uint8_t Sent_Buf[Sending_Buf_Size];
// The reply (the simulator fills it too).
extern std::uint8_t Receiv_Buf[Receiv_Buf_Size];
// Expected length of the reply to the request in progress. Wider than a byte:
// a block of 253..255 bytes plus header and sum must not wrap to a tiny length.
extern int Receiv_Quantity;
// 1 from the moment a request is finished until it is written.
extern std::uint8_t Sending_Ready;
// Request bits of the flag-word command '5': bit 0 starts the ECU's
// injection-type detection, bit 1 clears its gas-accident counter.
extern std::uint16_t Command_Flags;
inline constexpr std::uint16_t Flag_Inject_Detect = 0x0001;
inline constexpr std::uint16_t Flag_Gas_Accident_Clear = 0x0002;
// The ECU answered the flag word: the counter clear it asked for is done, so
// no later flag word (the injection-type detection's) clears it again.
void Command_Flags_Answered();

// 8-bit sum of count bytes.
std::uint8_t Frame_Sum(const std::uint8_t* bytes, int count);

// Reply length for a block of block_len data bytes: class, command, block,
// sum; never more than Receiv_Buf holds.
int Block_Reply_Len(int block_len);

// The buffers emptied and every length and flag above back to its start value.
void Frame_Buffers_Reset();
