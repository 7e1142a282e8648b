#include "link/frame_buffers.h"

#include <algorithm>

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
    for (int i = 0; i < count; ++i)
        sum = static_cast<std::uint8_t>(sum + bytes[i]);
    return sum;
}

int Block_Reply_Len(int block_len)
{
    return std::clamp(block_len, 0, Receiv_Buf_Size - 3) + 3;
}
