// The receive path's checks on what the ECU sends: the reply check on raw
// bytes, and the identification decoders on answers that start well formed and
// are then patched, cut or lengthened by the input. Frames are allocated at
// their exact length, so a read past a frame's end is caught.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <QString>

#include "fuzz_target.h"
#include "link/identification.h"
#include "link/reply_check.h"

namespace fuzz_link {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Fixed-width field without a terminator: short text is padded with spaces, longer text is cut at
// width.
void Put_Text(Bytes& out, const char* text, std::size_t width)
{
    const std::size_t n = std::strlen(text);
    for (std::size_t i = 0; i < width; ++i)
        out.push_back(i < n ? static_cast<std::uint8_t>(text[i]) : ' ');
}

// Sums modulo 256 what is in the frame so far, so it must come after the last field.
void Add_Sum(Bytes& frame)
{
    std::uint8_t sum = 0;
    for (auto b : frame)
        sum = static_cast<std::uint8_t>(sum + b);
    frame.push_back(sum);
}

// 43 bytes: 12 + 15 + 1 + 10 + 4, then the sum.
Bytes Chain_Answer()
{
    Bytes f{0x35, '!', 50, 120, 60, 32, 0, 1, 2, 0, 3, 4};
    Put_Text(f, "ZArivozo6", 15);
    f.push_back(1);
    Put_Text(f, "2014.03.21", 10);
    Put_Text(f, "2.54", 4);
    Add_Sum(f);
    return f;
}

// 47 bytes: 3 + 16 + 10 + 4 + 13, then the sum.
Bytes Script_Answer()
{
    Bytes f{0x17, '0', 3};
    Put_Text(f, "Kestra 6", 16);
    Put_Text(f, "2014.03.21", 10);
    Put_Text(f, "6.10", 4);
    f.insert(f.end(), {0, 1, 2, 0, 3, 4, 50, 120, 60, 8, 32, 7, 1});
    Add_Sum(f);
    return f;
}

const std::array<QString, 5> Names{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                   QStringLiteral("d"), QStringLiteral("e")};

void Decode_Variant(const Bytes& base, const std::uint8_t* data, std::size_t size, bool chain)
{
    std::size_t len = base.size();
    // Six bytes shorter to six longer: 6 keeps the length, 20 gives 20 % 13 = 7, one byte more.
    // Empty input leaves the base as it is.
    if (size > 0)
        len = base.size() - 6 + data[0] % 13;
    Bytes frame(len);
    for (std::size_t i = 0; i < len; ++i)
        frame[i] = i < base.size() ? base[i] : static_cast<std::uint8_t>(i);
    // Byte 0 went on the length; the rest are position and value pairs, and an odd last byte is
    // ignored. The modulo keeps each position inside the frame, whose length is at least 37.
    for (std::size_t i = 1; i + 1 < size; i += 2)
        frame[data[i] % len] = data[i + 1];
    const auto id = chain ? Decode_Chain_Probe_Answer(frame.data(), int(frame.size()))
                          : Decode_Script_ID_Block(frame.data(), int(frame.size()));
    if (id) {
        (void)Parse_Version_Text(id->Version);
        (void)ECU_Model_Name_Of(id->Name, Names);
    }
    // Taken after the patches, so these two bytes match the frame's start whatever the input
    // changed.
    const std::uint8_t sent[2] = {frame[0], frame[1]};
    (void)Check_Reply(frame.data(), int(frame.size()), int(base.size()), sent, false);
}

}  // namespace

ZELMAR_FUZZ_TARGET(link)(const std::uint8_t* data, std::size_t size)
{
    // Built once; Decode_Variant patches its own copy, so no edit carries over to the next input.
    static const Bytes chain = Chain_Answer();
    static const Bytes script = Script_Answer();
    if (size > 0) {
        const Bytes reply(data, data + size);
        // The first byte also gives the length and the flag below: 0x85 means 5 and true.
        const std::uint8_t sent[2] = {data[0], size > 1 ? data[1] : std::uint8_t(0)};
        (void)Check_Reply(reply.data(), int(reply.size()), data[0] % 64, sent, (data[0] & 0x80) != 0);
        (void)Reply_Sum_OK(reply.data(), int(reply.size()));
        (void)Script_ID_Len_Valid(data[0]);
    }
    Decode_Variant(chain, data, size, true);
    Decode_Variant(script, data, size, false);
    (void)Parse_Version_Text(QString::fromLatin1(reinterpret_cast<const char*>(data), int(size)));
    return 0;
}

}  // namespace fuzz_link
