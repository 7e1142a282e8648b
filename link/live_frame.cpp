/*
 * Limits a live-data answer to the bytes that arrived, puts their pairs in the decoder's order and
 * copies them into a fixed, zero-filled block.
 */
#include "link/live_frame.h"

#include <algorithm>
#include <utility>

#include "link/firmware_versions.h"

int Work_Frame_Data_End(int length, int block_len_data)
{
    // length counts the sum byte; data run from index 2 to block_len_data + 1.
    return std::max(0, std::min(length - 1, block_len_data + 2));
}

Work_Frame_Bytes Work_Frame_Prepare(std::uint8_t* frame, int length, int block_len_data, int ecu_version)
{
    Work_Frame_Bytes bytes{};
    if (frame == nullptr)
        return bytes;
    const int end = Work_Frame_Data_End(length, block_len_data);
    if (ecu_version >= Firmware_Low_Byte_First) {
        // The exchange is in place, so a second call on the same answer would undo it.
        for (int i = 2; i + 1 < end; i += 2)
            std::swap(frame[i], frame[i + 1]);
    }
    std::copy(frame, frame + std::min(end, Work_Frame_Size), bytes.begin());
    return bytes;
}
