/*
 * Holds the buffers, lengths and flags shared by the exchange with the ECU, and computes frame
 * sums and reply lengths.
 */
#include "link/frame_buffers.h"

#include <algorithm>
#include <iterator>

#include "platform/state_reset.h"

std::uint8_t Sending_Buf[Sending_Buf_Size] = {};
std::uint8_t Sending_Quantity = Short_Frame_Len;
std::uint8_t Sent_Buf[Sending_Buf_Size] = {};
std::uint8_t Receiv_Buf[Receiv_Buf_Size] = {};
int Receiv_Quantity = 0;
std::uint8_t Sending_Ready = 0;
std::uint16_t Command_Flags = 0;

std::uint8_t Frame_Sum(const std::uint8_t* bytes, int count)
{
    std::uint8_t sum = 0;
    // Wraps at 256: 0x17 and 0xF0 add up to 263 and give 7.
    for (int i = 0; i < count; ++i)
        sum = static_cast<std::uint8_t>(sum + bytes[i]);
    return sum;
}

int Block_Reply_Len(int block_len)
{
    // A length of 255 gives 258; 600 is cut to 509 and gives 512, and a negative one counts as
    // empty and gives 3.
    return std::clamp(block_len, 0, Receiv_Buf_Size - 3) + 3;
}

void Command_Flags_Answered()
{
    // Clears this bit alone; a detection request in bit 0 stays set.
    Command_Flags &= static_cast<std::uint16_t>(~Flag_Gas_Accident_Clear);
}

void Frame_Buffers_Reset()
{
    std::fill(std::begin(Sending_Buf), std::end(Sending_Buf), 0);
    Sending_Quantity = Short_Frame_Len;
    std::fill(std::begin(Sent_Buf), std::end(Sent_Buf), 0);
    std::fill(std::begin(Receiv_Buf), std::end(Receiv_Buf), 0);
    Receiv_Quantity = 0;
    Sending_Ready = 0;
    Command_Flags = 0;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/frame_buffers", Unit,
    Sending_Buf, Sending_Quantity, Sent_Buf, Receiv_Buf, Receiv_Quantity, Sending_Ready, Command_Flags);
