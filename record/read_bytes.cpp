/*
 * Keeps one map for the whole program, from a slot to a byte and the strings it was read as.
 * Encoders get the byte back while their strings still equal those, and can swap the whole map for
 * a held copy.
 */
#include "record/read_bytes.h"

#include <map>

#include "platform/state_reset.h"

struct Read_Bytes_Held {
    struct Kept_Byte {
        std::uint8_t Byte = 0;
        QStringList Read_As;
    };
    std::map<int, Kept_Byte> Bytes;
};

namespace {

using Kept_Byte = Read_Bytes_Held::Kept_Byte;
std::map<int, Kept_Byte> kept_bytes;

}  // namespace

void Keep_Read_Byte(int slot, std::uint8_t b, const QStringList& read_as)
{
    kept_bytes[slot] = Kept_Byte{b, read_as};
}

void Drop_Read_Byte(int slot)
{
    kept_bytes.erase(slot);
}

std::optional<std::uint8_t> Read_Byte_For(int slot, const QStringList& now)
{
    const auto it = kept_bytes.find(slot);
    // A mismatch leaves the entry in place, so a value edited and then set back to its old text
    // finds its byte again.
    if (it == kept_bytes.end() || it->second.Read_As != now)
        return std::nullopt;
    return it->second.Byte;
}

void Forget_Read_Bytes()
{
    kept_bytes.clear();
}

bool Read_Bytes_Kept()
{
    return !kept_bytes.empty();
}

std::shared_ptr<const Read_Bytes_Held> Read_Bytes_Hold()
{
    return std::make_shared<const Read_Bytes_Held>(Read_Bytes_Held{kept_bytes});
}

void Read_Bytes_Put_Back(const std::shared_ptr<const Read_Bytes_Held>& held)
{
    kept_bytes = held ? held->Bytes : std::map<int, Kept_Byte>{};
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("record/read_bytes", Unit, kept_bytes);
