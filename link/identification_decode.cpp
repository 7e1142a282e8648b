#include "link/identification.h"

#include <QByteArray>
#include <limits>

#include "link/firmware_versions.h"
#include "link/frame_buffers.h"
#include "platform/code_page.h"

namespace {

// Offsets of the chain family's probe answer.
namespace Chain_Pos {
constexpr int Block_Lens = 2;  // data, configuration, calibration, map
constexpr int Work_Gas = 6;
constexpr int Work_Petrol = 9;
constexpr int Name = 12;
constexpr int Level = 27;  // also the name's last character
constexpr int Date = 28;
constexpr int Version = 38;
}  // namespace Chain_Pos

// Offsets of the script family's identification.
namespace Script_Pos_ID {
constexpr int Level = 2;
constexpr int Name = 3;
constexpr int Date = 19;
constexpr int Version = 29;
constexpr int Work_Gas = 33;
constexpr int Work_Petrol = 36;
constexpr int Block_Lens = 39;  // data, configuration, calibration, per-cylinder, map
constexpr int Gas_Accidents = 44;
}  // namespace Script_Pos_ID

constexpr int Name_Len = 16;
constexpr int Date_Len = 10;
constexpr int Version_Len = 4;

// One character per byte, in the code page the ECU texts are written in;
// blanks and control characters trimmed at both ends.
QString Text_At(const std::uint8_t* frame, int pos, int len)
{
    const QString text = Decode_Text(QByteArray(reinterpret_cast<const char*>(frame + pos), len),
                                     Code_Page::Windows_1251);
    int first = 0;
    int last = int(text.size());
    while (first < last && text[first].unicode() <= 0x20)
        ++first;
    while (last > first && text[last - 1].unicode() <= 0x20)
        --last;
    return text.mid(first, last - first);
}

int Word_24(const std::uint8_t* frame, int pos)
{
    return (frame[pos] << 16) | (frame[pos + 1] << 8) | frame[pos + 2];
}

// Only decimal digits; at most 9 of them, so that the result fits.
std::optional<int> Digits_Value(const QString& text)
{
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

}  // namespace

std::optional<ECU_Identification> Decode_Chain_Probe_Answer(const std::uint8_t* frame, int count)
{
    if (count != Chain_Probe_Answer_Len || frame[0] != Class_Chain || frame[1] != '!')
        return std::nullopt;
    ECU_Identification id;
    id.Block_Len_Data = frame[Chain_Pos::Block_Lens];
    id.Block_Len_CFG = frame[Chain_Pos::Block_Lens + 1];
    id.Block_Len_CLB = frame[Chain_Pos::Block_Lens + 2];
    id.Block_Len_MAP = frame[Chain_Pos::Block_Lens + 3];
    id.Work_Gas = Word_24(frame, Chain_Pos::Work_Gas);
    id.Work_Petrol = Word_24(frame, Chain_Pos::Work_Petrol);
    id.Name = Text_At(frame, Chain_Pos::Name, Name_Len);
    id.Date = Text_At(frame, Chain_Pos::Date, Date_Len);
    id.Version = Text_At(frame, Chain_Pos::Version, Version_Len);
    id.Protocol_Level = frame[Chain_Pos::Level];
    return id;
}

std::optional<ECU_Identification> Decode_Script_ID_Block(const std::uint8_t* frame, int count)
{
    if (count < Script_ID_Min_Len || count > Receiv_Buf_Size || frame[0] != Class_Script || frame[1] != '0')
        return std::nullopt;
    ECU_Identification id;
    id.Protocol_Level = frame[Script_Pos_ID::Level];
    id.Name = Text_At(frame, Script_Pos_ID::Name, Name_Len);
    id.Date = Text_At(frame, Script_Pos_ID::Date, Date_Len);
    id.Version = Text_At(frame, Script_Pos_ID::Version, Version_Len);
    id.Work_Gas = Word_24(frame, Script_Pos_ID::Work_Gas);
    id.Work_Petrol = Word_24(frame, Script_Pos_ID::Work_Petrol);
    id.Block_Len_Data = frame[Script_Pos_ID::Block_Lens];
    id.Block_Len_CFG = frame[Script_Pos_ID::Block_Lens + 1];
    id.Block_Len_CLB = frame[Script_Pos_ID::Block_Lens + 2];
    id.Block_Len_Cyl = frame[Script_Pos_ID::Block_Lens + 3];
    id.Block_Len_MAP = frame[Script_Pos_ID::Block_Lens + 4];
    // The counter: one byte below firmware 4.00, from 4.00 a word low byte
    // first; the sum is the last byte and never part of it.
    const int data_end = count - 1;
    const int low = Script_Pos_ID::Gas_Accidents;
    if (data_end > low) {
        int value = frame[low];
        if (Parse_Version_Text(id.Version) >= Firmware_Low_Byte_First && data_end > low + 1)
            value |= frame[low + 1] << 8;
        id.Gas_Accidents = value;
    }
    return id;
}

bool Script_ID_Len_Valid(int n)
{
    return n + 3 >= Script_ID_Min_Len && n + 3 <= Receiv_Buf_Size;
}

int Parse_Version_Text(const QString& text)
{
    const auto point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return Digits_Value(text).value_or(0);
    const auto x = Digits_Value(text.left(point));
    const auto yy = Digits_Value(text.mid(point + 1));
    if (!x || !yy)
        return 0;
    const long long value = static_cast<long long>(*x) * 100 + *yy;
    return value > std::numeric_limits<int>::max() ? 0 : static_cast<int>(value);
}

QString ECU_Model_Name_Of(const QString& name, const std::array<QString, 5>& names)
{
    QString key = name;
    key.remove(QLatin1Char(' '));
    key = key.toUpper();
    if (key == QLatin1String("KESTRA") || key == QLatin1String("KESTRA4"))
        return names[0];
    if (key == QLatin1String("KESTRA6"))
        return names[1];
    if (key == QLatin1String("ZARIVOZO4"))
        return names[2];
    if (key == QLatin1String("ZARIVOZO6"))
        return names[3];
    if (key == QLatin1String("ZARIVOZO8"))
        return names[4];
    // A car file holds the display name the ECU's name became; loading it
    // offline must not turn it into "Unknow".
    for (const QString& display : names)
        if (!display.isEmpty() && key == QString(display).remove(QLatin1Char(' ')).toUpper())
            return display;
    return QStringLiteral("Unknow");
}
