// The RPM-dependence grid's answers from the ECU, through the script steps that
// read and write it: any size answer, then chunks of any bytes. A size the
// grid cannot take reads no chunk and keeps the grid; a short read keeps it
// too; a complete read unpacks into a grid that packs back to the bytes read,
// and its write goes out in announced chunks of at most 64 bytes.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_target.h"
#include "fuzz_input.h"
#include "config/rpm_depend.h"
#include "config/rpm_depend_image.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/script_actions.h"

namespace fuzz_rpm_depend {

namespace {

// The link sends what was built: the request becomes the one last sent.
bool Sent()
{
    if (!Sending_Ready)
        return false;
    Sending_Ready = 0;
    if (Sending_Quantity < 3 || Sending_Quantity > RPM_Depend_Chunk_Max + 3)
        __builtin_trap();
    std::memcpy(Sent_Buf, Sending_Buf, Sending_Quantity);
    return true;
}

bool Holds(std::int32_t condition)
{
    bool known = true;
    return Script_Condition_Holds(condition, known);
}

bool Same_Grid(const RPM_Depend_Grid& a, const RPM_Depend_Grid& b)
{
    return a.Cols == b.Cols && a.Rows == b.Rows && a.Col_Headers == b.Col_Headers && a.Row_Headers == b.Row_Headers
           && a.Cells == b.Cells;
}

}  // namespace

ZELMAR_FUZZ_TARGET(rpm_depend)(const std::uint8_t* input, std::size_t size)
{
    static const bool registered = (Register_RPM_Depend_Script(), true);
    (void)registered;
    const Fuzz_Input<3> in(input, size);
    const int cols = in.Head[0];
    const int rows = in.Head[1];
    ECU_Version = (in.Head[2] & 1) ? 352 : 452;
    if (RPM_Grid.Cols == 0)
        RPM_Depend_Init();
    const RPM_Depend_Grid before = RPM_Grid;

    // Action 70 asks the size, 73 takes the answer.
    Sending_Ready = 0;
    Do_Script_Action(70);
    Sent();
    Receiv_Buf[2] = static_cast<std::uint8_t>(cols);
    Receiv_Buf[3] = static_cast<std::uint8_t>(rows);
    Do_Script_Action(73);

    // Chunks until condition 209; an answer the input cannot fill never comes.
    std::vector<std::uint8_t> read;
    std::size_t at = 0;
    for (int guard = 0; guard < 64 && !Holds(209); ++guard) {
        Do_Script_Action(72);
        if (!Sent())
            break;
        const std::size_t n = static_cast<std::size_t>(Receiv_Quantity - 3);
        if (at + n > in.Rest_Size)
            break;
        std::memcpy(Receiv_Buf + 2, in.Rest + at, n);
        read.insert(read.end(), in.Rest + at, in.Rest + at + n);
        at += n;
        Do_Script_Action(74);
    }
    Do_Script_Action(75);

    const bool valid = RPM_Depend_Size_Valid(cols, rows);
    if (!valid && !read.empty())
        __builtin_trap();
    const bool complete = valid && static_cast<int>(read.size()) == RPM_Depend_Image_Size(cols, rows);
    if (!complete) {
        if (!Same_Grid(before, RPM_Grid))
            __builtin_trap();
        return 0;
    }
    if (RPM_Grid.Cols != cols || RPM_Grid.Rows != rows)
        __builtin_trap();

    // Condition 210 packs the grid: n, m, then every byte as it was read.
    Holds(210);
    if (RPM_Depend_Block_Size != 2 + static_cast<int>(read.size()) || RPM_Depend_Block[0] != cols
        || RPM_Depend_Block[1] != rows || std::memcmp(RPM_Depend_Block.data() + 2, read.data(), read.size()) != 0)
        __builtin_trap();

    // The write: the size (69), then announced chunks (68, 71) until 209.
    Do_Script_Action(69);
    Sent();
    for (int guard = 0; guard < 64 && !Holds(209); ++guard) {
        Do_Script_Action(68);
        Do_Script_Action(71);
        if (!Sent())
            __builtin_trap();
    }
    if (RPM_Depend_Block_Pos != RPM_Depend_Block_Size)
        __builtin_trap();
    return 0;
}

}  // namespace fuzz_rpm_depend
