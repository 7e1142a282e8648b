// Firmware files come from anywhere: any bytes give a verdict, a file that is
// not malformed is cut into records that cover it exactly, and every record's
// frame fits the send buffer.
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

#include "fuzz_target.h"
#include "fuzz_input.h"
#include "link/frame_buffers.h"
#include "tools/loader_file.h"

namespace fuzz_loader_file {

ZELMAR_FUZZ_TARGET(loader_file)(const std::uint8_t* data, std::size_t size)
{
    // The first byte is the boot loader's device letter, mostly one it knows.
    const Fuzz_Input<1> input(data, size);
    const std::uint8_t letters[] = {'P', 'T', input.Head[0]};
    const std::uint8_t device = letters[input.Head[0] % 3];
    const QByteArray file(reinterpret_cast<const char*>(input.Rest), static_cast<qsizetype>(input.Rest_Size));
    const Firmware_Check c = Check_Firmware_Bytes(file, device);

    if (c.Verdict == Firmware_Verdict::Malformed) {
        if (!c.Records.empty() || c.File_Version != 0)
            std::abort();
        return 0;
    }
    if (c.Records.empty() || c.Type_Match != (c.Device_Type == device))
        std::abort();
    if ((c.Verdict == Firmware_Verdict::Good) == c.Sum_Error && c.Verdict != Firmware_Verdict::Type_Mismatch)
        std::abort();
    int pos = 1;
    for (const Firmware_Record& r : c.Records) {
        if (r.Pos != pos || r.Shape.Frame_Len > Sending_Buf_Size || r.Shape.Frame_Len < 3)
            std::abort();
        const auto again = Record_Shape_Of(static_cast<std::uint8_t>(file[pos]), c.Device_Type);
        if (!again || again->Frame_Len != r.Shape.Frame_Len)
            std::abort();
        pos += 1 + r.Shape.File_Bytes;
    }
    if (pos != file.size())
        std::abort();
    if (c.File_Version < 0 || c.File_Version > 999)
        std::abort();
    return 0;
}

}  // namespace fuzz_loader_file
