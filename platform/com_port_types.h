#pragma once
// Enumerations and small sets of the serial port component, with the value
// names and ordinal order of the classic Windows component the program was
// written against (stored settings and the setup dialog rely on that order).

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>

class QObject;

// A set of enumeration values, like a Pascal set; values must be below 32.
template <typename E>
class Enum_Set {
public:
    constexpr Enum_Set() = default;
    constexpr Enum_Set(std::initializer_list<E> values)
    {
        for (E v : values)
            Include(v);
    }

    constexpr bool Contains(E v) const { return (bits_ & Bit(v)) != 0; }
    constexpr void Include(E v) { bits_ |= Bit(v); }
    constexpr void Exclude(E v) { bits_ &= ~Bit(v); }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr std::uint32_t Bits() const { return bits_; }
    constexpr bool operator==(const Enum_Set&) const = default;
    constexpr Enum_Set operator&(Enum_Set other) const { return From_Bits(bits_ & other.bits_); }
    constexpr Enum_Set operator|(Enum_Set other) const { return From_Bits(bits_ | other.bits_); }

    static constexpr Enum_Set From_Bits(std::uint32_t bits)
    {
        Enum_Set s;
        s.bits_ = bits;
        return s;
    }

private:
    static constexpr std::uint32_t Bit(E v) { return std::uint32_t{1} << static_cast<unsigned>(v); }
    std::uint32_t bits_ = 0;
};

enum class TBaudRate {
    brCustom, br110, br300, br600, br1200, br2400, br4800, br9600, br14400,
    br19200, br38400, br56000, br57600, br115200, br128000, br256000,
};
constexpr int Baud_Rate_Count = 16;

enum class TStopBits { sbOneStopBit, sbOne5StopBits, sbTwoStopBits };
enum class TDataBits { dbFive, dbSix, dbSeven, dbEight };
enum class TParityBits { prNone, prOdd, prEven, prMark, prSpace };
enum class TDTRFlowControl { dtrDisable, dtrEnable, dtrHandshake };
enum class TRTSFlowControl { rtsDisable, rtsEnable, rtsHandshake, rtsToggle };
enum class TFlowControl { fcHardware, fcSoftware, fcNone, fcCustom };
enum class TSyncMethod { smThreadSync, smWindowSync, smNone };

enum class TComEvent {
    evRxChar, evTxEmpty, evRxFlag, evRing, evBreak, evCTS, evDSR, evError, evRLSD, evRx80Full,
};
using TComEvents = Enum_Set<TComEvent>;

constexpr TComEvents All_Com_Events()
{
    return TComEvents::From_Bits((1u << 10) - 1);
}

// The order in which the steps of one wake-up run.
constexpr std::array<TComEvent, 10> Event_Step_Order = {
    TComEvent::evError, TComEvent::evRxChar, TComEvent::evTxEmpty, TComEvent::evBreak, TComEvent::evRing,
    TComEvent::evCTS, TComEvent::evDSR, TComEvent::evRxFlag, TComEvent::evRLSD, TComEvent::evRx80Full,
};

enum class TComError { ceFrame, ceRxParity, ceOverrun, ceBreak, ceIO, ceMode, ceRxOver, ceTxFull };
using TComErrors = Enum_Set<TComError>;

enum class TComSignal { csCTS, csDSR, csRing, csRLSD };
using TComSignals = Enum_Set<TComSignal>;

// The device value of each setting (rate in bits per second, bit counts).
int Baud_Rate_Value(TBaudRate rate);  // 0 for brCustom
int Data_Bits_Value(TDataBits bits);

// Why an open failed. The program reports it to the user; the component only
// sets ComPort_Error as before.
enum class Port_Open_Error {
    None,
    Missing,         // no such device (unplugged, wrong name)
    No_Permission,   // typically: the user is not in the dialout group
    Busy,            // another program (or port object) holds it
    Not_A_Terminal,  // a file or device that is no serial line
    Other,
};

// Event handlers, as the component's published events.
using TComNotifyEvent = std::function<void(QObject* Sender)>;
using TRxCharEvent = std::function<void(QObject* Sender, int Count)>;
using TRxBufEvent = std::function<void(QObject* Sender, const void* Buffer, int Count)>;
using TComSignalEvent = std::function<void(QObject* Sender, bool OnOff)>;
using TComErrorEvent = std::function<void(QObject* Sender, TComErrors Errors)>;
