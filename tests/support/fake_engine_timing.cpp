/*
 * Overlays injection timing on the fake engine's '#' answers. The handler gets the engine's frame,
 * writes the current timing into a copy in the layout the version selects, and builds a new frame
 * from the payload. The caller keeps the returned object and changes later answers through Set; a
 * mutex guards the values it shares with the handler.
 */
#include "support/fake_engine_timing.h"

#include <utility>

namespace test_support {

namespace {

constexpr int Low_Byte_First_From = 400;
constexpr std::array<int, 8> Long_At{52, 56, 60, 64, 68, 72, 86, 90};
constexpr std::array<int, 4> Old_At{44, 47, 50, 53};

void Put(Bytes& frame, int at, std::uint8_t value)
{
    if (static_cast<std::size_t>(at) + 1 < frame.size())  // never over the sum byte
        frame[static_cast<std::size_t>(at)] = value;
}

}  // namespace

void Fake_Injection_Timing::Set(const std::array<std::int32_t, 8>& timing)
{
    std::lock_guard lock(mutex_);
    timing_ = timing;
}

std::array<std::int32_t, 8> Fake_Injection_Timing::Get() const
{
    std::lock_guard lock(mutex_);
    return timing_;
}

std::shared_ptr<Fake_Injection_Timing> Add_Injection_Timing(Fake_ECU& ecu, std::uint8_t cls, int version,
                                                            std::shared_ptr<Fake_Engine> engine)
{
    auto timing = std::make_shared<Fake_Injection_Timing>();
    ecu.On(cls, '#', [cls, version, engine, timing](const Bytes& request) -> std::optional<Bytes> {
        std::optional<Bytes> answer = engine->Respond(request);
        // Passed on unchanged: cutting two bytes off the front and one off the end below needs at
        // least three.
        if (!answer || answer->size() < 3)
            return answer;
        Bytes frame = *answer;
        const auto values = timing->Get();
        if (version >= Low_Byte_First_From) {
            for (std::size_t k = 0; k < Long_At.size(); ++k) {
                const auto v = static_cast<std::uint32_t>(values[k]);
                const int at = Long_At[k];
                // High word first, low byte first within each word: 0x11223344 goes out as 22 11
                // 44 33.
                Put(frame, at, static_cast<std::uint8_t>(v >> 16));
                Put(frame, at + 1, static_cast<std::uint8_t>(v >> 24));
                Put(frame, at + 2, static_cast<std::uint8_t>(v));
                Put(frame, at + 3, static_cast<std::uint8_t>(v >> 8));
            }
        } else {
            // Only the first four values fit this layout, and each loses its top byte: 0x00012345
            // goes out as 01 23 45.
            for (std::size_t k = 0; k < Old_At.size(); ++k) {
                const auto v = static_cast<std::uint32_t>(values[k]);
                Put(frame, Old_At[k], static_cast<std::uint8_t>(v >> 16));
                Put(frame, Old_At[k] + 1, static_cast<std::uint8_t>(v >> 8));
                Put(frame, Old_At[k] + 2, static_cast<std::uint8_t>(v));
            }
        }
        return Make_Frame(cls, '#', Bytes(frame.begin() + 2, frame.end() - 1));
    });
    return timing;
}

}  // namespace test_support
