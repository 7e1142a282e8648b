// Firmware files come from anywhere, and the loader takes them from the disk:
// any bytes in a file read back as exactly those bytes and give a verdict; an
// image that passes is armed and goes out as frames that fit the send buffer,
// carry exactly the file's records in order and end where the file ends.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_target.h"
#include "fuzz_input.h"
#include "fuzz_work_folder.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "tools/loader_exchange.h"
#include "tools/loader_file.h"

namespace fuzz_firmware_file {

namespace {

// The frame's last byte is the sum of the others.
bool Sum_Ok(const std::uint8_t* frame, int count)
{
    std::uint8_t sum = 0;
    for (int i = 0; i < count - 1; ++i)
        sum = static_cast<std::uint8_t>(sum + frame[i]);
    return frame[count - 1] == sum;
}

// The loader's frames for an armed image, checked against the file.
void Walk_Frames(const QByteArray& file, const Firmware_Check& check)
{
    Loader_State_Reset();
    Loader_Arm_Image(file, check);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.constData());
    std::size_t sent = 0;
    for (;;) {
        Loader_Send_Record_Header();
        if (!Loader_Image.Held())
            break;  // the poll after the last record: the image is dropped
        if (sent >= check.Records.size() || Sending_Quantity != 5 || Sending_Buf[0] != Class_Loader ||
            !Sum_Ok(Sending_Buf, Sending_Quantity))
            std::abort();
        const Firmware_Record& r = check.Records[sent];
        if (Sending_Buf[3] != r.Shape.Frame_Len || (Sending_Buf[2] & 0xC0) != r.Shape.Class)
            std::abort();
        Loader_Send_Record_Data();
        if (Sending_Quantity != r.Shape.Frame_Len || Sending_Quantity > Sending_Buf_Size ||
            !Sum_Ok(Sending_Buf, Sending_Quantity))
            std::abort();
        const std::uint8_t* body = bytes + r.Pos + 1;
        const bool scrambled = r.Shape.Class == Record_Class_Scrambled;
        const std::uint8_t* data = scrambled ? body + 1 : body;
        if (std::memcmp(Sending_Buf + 2, data, static_cast<std::size_t>(r.Shape.Sent_Bytes)) != 0)
            std::abort();
        if (scrambled && Sending_Buf[2 + r.Shape.Sent_Bytes] != body[0])
            std::abort();
        ++sent;
    }
    if (sent != check.Records.size() || Loader_Progress != file.size())
        std::abort();
    Loader_State_Reset();
}

}  // namespace

ZELMAR_FUZZ_TARGET(firmware_file)(const std::uint8_t* data, std::size_t size)
{
    static Fuzz_Work_Folder fixture("firmware_file", 1);
    // The first byte is the boot loader's device letter, mostly one it knows.
    const Fuzz_Input<1> input(data, size);
    const std::uint8_t letters[] = {'P', 'T', input.Head[0]};
    const std::uint8_t device = letters[input.Head[0] % 3];
    const QByteArray bytes(reinterpret_cast<const char*>(input.Rest), static_cast<qsizetype>(input.Rest_Size));

    const QString path = fixture.folder + QStringLiteral("/fuzz_.hex");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
    }
    const File_Read read = Read_Firmware_File(path);
    if (!read.Ok() || read.bytes != bytes)
        std::abort();
    const Firmware_Check c = Check_Firmware_Bytes(read.bytes, device);
    if (c.Verdict == Firmware_Verdict::Malformed) {
        if (!c.Records.empty() || c.File_Version != 0)
            std::abort();
        return 0;
    }
    if (c.Records.empty() || c.Type_Match != (c.Device_Type == device))
        std::abort();
    if (c.Verdict == Firmware_Verdict::Good)
        Walk_Frames(read.bytes, c);
    return 0;
}

}  // namespace fuzz_firmware_file
