// Language files come from anyone's folder: the reader must take any bytes and
// keep its lists in step, with keys and texts in their trimmed forms.
#include <cstdint>
#include <cstdlib>

#include <QByteArray>

#include "fuzz_target.h"
#include "frame/language_file.h"

namespace fuzz_language {

namespace {

bool Is_White(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

bool Trimmed(const QByteArray& s)
{
    return s.isEmpty() || (!Is_White(s.front()) && !Is_White(s.back()));
}

}  // namespace

ZELMAR_FUZZ_TARGET(language)(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Language_Entries entries = Parse_Language_File(bytes);
    if (entries.keys.size() != entries.texts.size())
        std::abort();
    for (qsizetype i = 0; i < entries.keys.size(); ++i) {
        const QByteArray& key = entries.keys[i];
        if (key.isEmpty() || !Trimmed(key) || key.contains(' ') || key.startsWith('{'))
            std::abort();
        for (const char c : key) {
            if (c >= 'a' && c <= 'z')
                std::abort();
        }
        if (!Trimmed(entries.texts[i]))
            std::abort();
    }
    return 0;
}

}  // namespace fuzz_language
