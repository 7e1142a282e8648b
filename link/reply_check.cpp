/*
 * Compares a received frame with its request by length, then header, then sum; the first test that
 * fails names the verdict.
 */
#include "link/reply_check.h"

#include "link/frame_buffers.h"

namespace {

// Class, command and sum: nothing shorter is a frame.
constexpr int Min_Frame_Len = 3;

}  // namespace

bool Reply_Sum_OK(const std::uint8_t* reply, int count)
{
    return count >= 2 && reply[count - 1] == Frame_Sum(reply, count - 1);
}

Reply_Verdict Check_Reply(const std::uint8_t* reply, int count, int expected, const std::uint8_t* sent,
                          bool trailing)
{
    // Goes first because the tests below index into reply: a count outside 3..Receiv_Buf_Size
    // never reaches them, even when expected equals it.
    if (count != expected || trailing || count < Min_Frame_Len || count > Receiv_Buf_Size)
        return Reply_Verdict::Wrong_Length;
    if (reply[0] != sent[0] || reply[1] != sent[1])
        return Reply_Verdict::Wrong_Header;
    if (!Reply_Sum_OK(reply, count))
        return Reply_Verdict::Wrong_Sum;
    return Reply_Verdict::Good;
}

int Answer_Start(const std::uint8_t* bytes, int count, int from, const std::uint8_t* sent)
{
    // With sent 0x35 0x21 and bytes 0x35 0x00 0x35, position 0 fails on its second byte and 2 is
    // returned.
    for (int i = from < 0 ? 0 : from; i < count; ++i)
        if (bytes[i] == sent[0] && (i + 1 == count || bytes[i + 1] == sent[1]))
            return i;
    return count;
}
