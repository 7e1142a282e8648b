/*
 * Converts port settings to display and storage text and back. One table per enum serves three
 * directions: value to text, text to value, and the list of choices, with the enumerator's numeric
 * value as the index throughout. The public overloads and specializations only pick the table and
 * the fallback for unknown text. Flags and single characters have no table and follow their own
 * rules. Since com_port_store.cpp writes these texts to files, changing one makes values saved
 * earlier unreadable.
 */
#include "platform/com_port_text.h"

#include <array>
#include <cstddef>

namespace {

// The order must match TBaudRate and the rate table in com_port_line.cpp: index 7 is "9600" here
// and 9600 there.
constexpr std::array<const char*, 16> Baud_Texts = {
    "Custom", "110", "300", "600", "1200", "2400", "4800", "9600",
    "14400", "19200", "38400", "56000", "57600", "115200", "128000", "256000",
};
constexpr std::array<const char*, 3> Stop_Texts = {"1", "1.5", "2"};
constexpr std::array<const char*, 4> Data_Texts = {"5", "6", "7", "8"};
constexpr std::array<const char*, 5> Parity_Texts = {"None", "Odd", "Even", "Mark", "Space"};
constexpr std::array<const char*, 4> Flow_Texts = {"Hardware", "Software", "None", "Custom"};
constexpr std::array<const char*, 3> Dtr_Texts = {"Disable", "Enable", "Handshake"};
constexpr std::array<const char*, 4> Rts_Texts = {"Disable", "Enable", "Handshake", "Toggle"};

template <typename E, std::size_t N>
QString Text_Of(const std::array<const char*, N>& texts, E value)
{
    // A value outside the enum, even a negative one, becomes a large unsigned index and gives a
    // null string instead of reading past the table.
    const auto i = static_cast<std::size_t>(value);
    return i < N ? QString::fromLatin1(texts[i]) : QString();
}

template <typename E, std::size_t N>
E Value_Of(const std::array<const char*, N>& texts, const QString& text, E fallback)
{
    // The whole text must match apart from case; blanks are not trimmed, so " 8" is unknown and
    // gives the fallback.
    for (std::size_t i = 0; i < N; ++i)
        if (text.compare(QLatin1String(texts[i]), Qt::CaseInsensitive) == 0)
            return static_cast<E>(i);
    return fallback;
}

template <std::size_t N>
QStringList List_Of(const std::array<const char*, N>& texts)
{
    // A text's position in the list equals its enum value, so an index chosen from the list can be
    // cast back.
    QStringList list;
    for (const char* t : texts)
        list << QString::fromLatin1(t);
    return list;
}

}  // namespace

QString Port_Setting_Text(TBaudRate value) { return Text_Of(Baud_Texts, value); }
QString Port_Setting_Text(TStopBits value) { return Text_Of(Stop_Texts, value); }
QString Port_Setting_Text(TDataBits value) { return Text_Of(Data_Texts, value); }
QString Port_Setting_Text(TParityBits value) { return Text_Of(Parity_Texts, value); }
QString Port_Setting_Text(TFlowControl value) { return Text_Of(Flow_Texts, value); }
QString Port_Setting_Text(TDTRFlowControl value) { return Text_Of(Dtr_Texts, value); }
QString Port_Setting_Text(TRTSFlowControl value) { return Text_Of(Rts_Texts, value); }

QString Port_Setting_Text(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString Port_Setting_Text(unsigned char value)
{
    // Control characters and the space would be invisible, so they are written as a number: 17
    // gives "#17", while 65 gives "A".
    if (value >= 33 && value <= 127)
        return QString(QChar(value));
    return QStringLiteral("#%1").arg(value);
}

template <>
TBaudRate Port_Setting_Value<TBaudRate>(const QString& text)
{
    // A rate that is not in the table, such as "250000", becomes 9600; a custom rate is stored as
    // "Custom" with its number under a separate key.
    return Value_Of(Baud_Texts, text, TBaudRate::br9600);
}

template <>
TStopBits Port_Setting_Value<TStopBits>(const QString& text)
{
    return Value_Of(Stop_Texts, text, TStopBits::sbOneStopBit);
}

template <>
TDataBits Port_Setting_Value<TDataBits>(const QString& text)
{
    return Value_Of(Data_Texts, text, TDataBits::dbEight);
}

template <>
TParityBits Port_Setting_Value<TParityBits>(const QString& text)
{
    return Value_Of(Parity_Texts, text, TParityBits::prNone);
}

template <>
TFlowControl Port_Setting_Value<TFlowControl>(const QString& text)
{
    // Unknown text becomes fcCustom here, not "None" as the parity fallback might suggest.
    return Value_Of(Flow_Texts, text, TFlowControl::fcCustom);
}

template <>
TDTRFlowControl Port_Setting_Value<TDTRFlowControl>(const QString& text)
{
    return Value_Of(Dtr_Texts, text, TDTRFlowControl::dtrDisable);
}

template <>
TRTSFlowControl Port_Setting_Value<TRTSFlowControl>(const QString& text)
{
    return Value_Of(Rts_Texts, text, TRTSFlowControl::rtsDisable);
}

template <>
bool Port_Setting_Value<bool>(const QString& text)
{
    // Whatever is not "Yes" counts as false, including empty text, "1" and "true".
    return text.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
}

template <>
unsigned char Port_Setting_Value<unsigned char>(const QString& text)
{
    if (text.isEmpty())
        return 0;
    // The length test keeps a lone "#" as the character itself, which is how Port_Setting_Text
    // writes code 35.
    if (text.size() > 1 && text[0] == QLatin1Char('#')) {
        bool ok = false;
        // "#17" gives 17 and "#300" gives 300 - 256 = 44; "#x" is no number and gives 0.
        const int code = text.mid(1).toInt(&ok);
        // A number that does not fit a byte keeps its low byte, as a char cast would.
        return ok ? static_cast<unsigned char>(code) : 0;
    }
    // Characters beyond Latin-1 have no byte of their own.
    const char16_t c = text[0].unicode();
    // Only the first character counts. A digit without "#" is a character too, so "1" gives code
    // 49, not 1.
    return c <= 0xFF ? static_cast<unsigned char>(c) : static_cast<unsigned char>('?');
}

template <> QStringList Port_Setting_Texts<TBaudRate>() { return List_Of(Baud_Texts); }
template <> QStringList Port_Setting_Texts<TStopBits>() { return List_Of(Stop_Texts); }
template <> QStringList Port_Setting_Texts<TDataBits>() { return List_Of(Data_Texts); }
template <> QStringList Port_Setting_Texts<TParityBits>() { return List_Of(Parity_Texts); }
template <> QStringList Port_Setting_Texts<TFlowControl>() { return List_Of(Flow_Texts); }
template <> QStringList Port_Setting_Texts<TDTRFlowControl>() { return List_Of(Dtr_Texts); }
template <> QStringList Port_Setting_Texts<TRTSFlowControl>() { return List_Of(Rts_Texts); }
