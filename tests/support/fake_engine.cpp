/*
 * Answers '#' requests with a live data block computed from an Engine_State. Respond first lets
 * the optional callback change the state, then Answer copies the state and lays it out as words in
 * a frame image, cuts that to the configured block length and frames it. The firmware version
 * picks the byte order, the positions and the place of the gas flags. State, callback and answer
 * count are guarded by one mutex, while the values given to the constructor are read without it.
 */
#include "support/fake_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace test_support {

namespace {

// Firmware from 4.00 sends every word of the block low byte first and has
// room for eight cylinders, the lambda output and the level mode at 50.
constexpr int Low_Byte_First_From = 400;
// Firmware from 1.60 sends the gas flags beside the level and inside-
// temperature codes; older firmware in bit 15 of each gas time.
constexpr int Flag_Bits_From = 160;

constexpr int Frame_Image = 96;  // the largest block with class and command
constexpr int Code_Max = 1023;   // 10-bit converter
constexpr double Converter_Volts = 5.0;
constexpr double Supply_Volts_Per_Code = 0.02;
constexpr double Half_Revolutions_Per_Minute_In_Us = 30'000'000.0;

// Rounds to the nearest code and holds it within 0..1023, so a value beyond the converter's range
// sticks at its end.
int Code_Of(double value)
{
    return std::clamp(static_cast<int>(std::lround(value)), 0, Code_Max);
}

// The code whose table entry is nearest to the temperature (the lowest of equals).
int Temperature_Code(const std::vector<std::int16_t>& table, double celsius)
{
    // The table is indexed by code and holds tenths of a degree, so 25.0 is looked up as 250. It
    // need not be sorted; an empty one gives code 0.
    const double tenths = celsius * 10.0;
    int best = 0;
    for (int code = 1; code < static_cast<int>(table.size()) && code <= Code_Max; ++code) {
        if (std::abs(table[static_cast<std::size_t>(code)] - tenths) < std::abs(table[static_cast<std::size_t>(best)] - tenths))
            best = code;
    }
    return best;
}

// Bits of a cylinder's gas flag in the word at 8 (cylinders 1-6) and the word
// at 16 (cylinders 7-8).
constexpr std::array<unsigned, 6> Flag_Bits_8{0x1000, 0x2000, 0x4000, 0x8000, 0x0400, 0x0800};
// The flags in both words lie above 0x03FF, so they can be joined with a 10-bit code without
// touching it.
constexpr std::array<unsigned, 2> Flag_Bits_16{0x4000, 0x8000};

// Where each cylinder's times sit (cylinders 5-8 only from 4.00).
constexpr std::array<int, 8> Petrol_At{20, 22, 24, 26, 38, 40, 78, 80};
constexpr std::array<int, 8> Gas_At{28, 30, 32, 34, 42, 44, 82, 84};

// Positions count from the class byte of the frame, so data starts at 2. Word doesn't check its
// position, which must leave room for two bytes.
class Block {
public:
    explicit Block(bool low_byte_first) : low_first_(low_byte_first) {}

    void Word(int at, unsigned value)
    {
        const auto hi = static_cast<std::uint8_t>(value >> 8);
        const auto lo = static_cast<std::uint8_t>(value);
        bytes_[static_cast<std::size_t>(at)] = low_first_ ? lo : hi;
        bytes_[static_cast<std::size_t>(at + 1)] = low_first_ ? hi : lo;
    }
    const std::array<std::uint8_t, Frame_Image>& Bytes_Of() const { return bytes_; }

private:
    bool low_first_;
    std::array<std::uint8_t, Frame_Image> bytes_{};
};

}  // namespace

Fake_Engine::Fake_Engine(std::uint8_t cls, int version, int block_len, Engine_Sensors sensors)
    : cls_(cls), version_(version), block_len_(block_len), sensors_(std::move(sensors))
{
}

void Fake_Engine::Set(const Engine_State& state)
{
    std::lock_guard lock(mutex_);
    state_ = state;
}

void Fake_Engine::Change(const std::function<void(Engine_State&)>& change)
{
    std::lock_guard lock(mutex_);
    change(state_);
}

Engine_State Fake_Engine::State() const
{
    std::lock_guard lock(mutex_);
    return state_;
}

long Fake_Engine::Answers() const
{
    std::lock_guard lock(mutex_);
    return answers_;
}

Bytes Fake_Engine::Answer() const
{
    // Works on a copy, so one answer never mixes two states. State takes the mutex, so the caller
    // must not hold it.
    const Engine_State s = State();
    const bool new_layout = version_ >= Low_Byte_First_From;
    const bool flag_bits = version_ >= Flag_Bits_From;
    const int cylinders = new_layout ? 8 : 4;
    Block b(new_layout);

    // The engine period: the time of a revolution in 2 µs ticks.
    unsigned period = 0;
    // At 3000 rpm this gives 10000 ticks, or 20 ms. Below about 458 rpm the period sticks at
    // 0xFFFE; 0 is kept for a stopped engine.
    if (s.rpm > 0)
        period = static_cast<unsigned>(std::clamp(std::lround(Half_Revolutions_Per_Minute_In_Us / s.rpm), 1L, 0xFFFEL));
    b.Word(2, period);

    const auto& table = sensors_.temperature_table;
    unsigned mode = static_cast<unsigned>(s.mode);
    if (s.injector_test)
        mode |= 0x08;
    if (s.quartz_error)
        mode |= 0x80;
    const auto temperature = [&](int code, double celsius) {
        // A code of 0 or more is sent as given, whatever the temperature; a negative one means
        // look the temperature up.
        return static_cast<unsigned>(code >= 0 ? std::min(code, Code_Max) : Temperature_Code(table, celsius));
    };
    b.Word(4, mode << 8 | temperature(s.vaporiser_code, s.vaporiser_c));

    unsigned status = 0;
    status |= s.engine_running ? 0x80 : 0;
    status |= s.pressure_normal ? 0x40 : 0;
    status |= s.wait_idle_to_save ? 0x20 : 0;
    status |= s.data_saved ? 0x10 : 0;
    status |= s.mazda_mode ? 0x08 : 0;
    // The lowest status bit in use, 0x08, lands on bit 11, clear of the 10-bit code.
    b.Word(6, status << 8 | temperature(s.gas_code, s.gas_c));

    unsigned flags_8 = 0;
    unsigned flags_16 = 0;
    if (flag_bits) {
        for (std::size_t k = 0; k < Flag_Bits_8.size(); ++k)
            flags_8 |= s.on_gas[k] ? Flag_Bits_8[k] : 0;
        for (std::size_t k = 0; k < Flag_Bits_16.size(); ++k)
            flags_16 |= s.on_gas[6 + k] ? Flag_Bits_16[k] : 0;
    }
    b.Word(8, flags_8 | static_cast<unsigned>(std::clamp(s.level_code, 0, Code_Max)));

    // Pressure sensors: millivolts on the 5 V converter.
    const double codes_per_bar =
        sensors_.pressure_mv_per_bar * sensors_.pressure_input_ratio * Code_Max / (Converter_Volts * 1000.0);
    // With 1000 mV per bar and an input ratio of 1, a bar is 204.6 codes, so 1.5 bar is sent as
    // 307.
    b.Word(10, static_cast<unsigned>(Code_Of(s.vaporiser_bar * codes_per_bar)));
    b.Word(12, static_cast<unsigned>(Code_Of(s.collector_bar * codes_per_bar)));
    b.Word(14, static_cast<unsigned>(Code_Of(s.lambda_v * Code_Max / Converter_Volts)));
    b.Word(16, flags_16 | static_cast<unsigned>(Temperature_Code(table, s.inside_c)));
    b.Word(18, static_cast<unsigned>(Code_Of(s.supply_v / Supply_Volts_Per_Code)));

    // Older firmware stops at four cylinders because positions 38 to 43 hold its level mode and
    // level count.
    for (int k = 0; k < cylinders; ++k) {
        const auto c = static_cast<std::size_t>(k);
        b.Word(Petrol_At[c], static_cast<unsigned>(std::clamp(s.petrol_us[c], 0, 0xFFFF)));
        if (flag_bits || k >= 4) {
            b.Word(Gas_At[c], static_cast<unsigned>(std::clamp(s.gas_us[c], 0, 0xFFFF)));
        } else {
            const unsigned flag = s.on_gas[c] ? 0x8000 : 0;
            // The time is limited to 15 bits to keep the flag readable: 5000 on gas becomes
            // 0x9388.
            b.Word(Gas_At[c], flag | static_cast<unsigned>(std::clamp(s.gas_us[c], 0, 0x7FFF)));
        }
    }
    b.Word(36, static_cast<unsigned>(s.err_temp) << 8 | s.err_press);

    if (new_layout) {
        // The high word comes first even where each word is sent low byte first: 0x00012345 goes
        // out as 01 00 45 23.
        b.Word(46, s.level_count >> 16);
        b.Word(48, s.level_count & 0xFFFF);
        b.Word(50, static_cast<unsigned>(s.level_mode) << 8);
        b.Word(76, static_cast<unsigned>(Code_Of(s.lambda_out_v * Code_Max / Converter_Volts)));
    } else {
        b.Word(38, s.level_mode);
        b.Word(40, s.level_count >> 16);
        b.Word(42, s.level_count & 0xFFFF);
    }

    const auto& image = b.Bytes_Of();
    Bytes data(static_cast<std::size_t>(std::max(block_len_, 0)), 0);
    // Leaves out the first two positions, as Make_Frame adds class and command itself. A block
    // length of 40 takes positions 2 to 41; beyond the image the data stays zero.
    for (std::size_t i = 0; i < data.size() && i + 2 < image.size(); ++i)
        data[i] = image[i + 2];
    return Make_Frame(cls_, '#', data);
}

void Fake_Engine::Change_Each_Answer(std::function<void(Engine_State&, long answers)> change)
{
    // The callback later runs with the mutex held, so it must work on the state it is handed and
    // not call back into the engine.
    std::lock_guard lock(mutex_);
    each_answer_ = std::move(change);
}

std::optional<Bytes> Fake_Engine::Respond(const Bytes&)
{
    {
        std::lock_guard lock(mutex_);
        if (each_answer_)
            each_answer_(state_, answers_);
    }
    // Called between the two locks because Answer takes the mutex itself. The count rises
    // afterwards, so the callback sees 0 for the first answer.
    Bytes answer = Answer();
    std::lock_guard lock(mutex_);
    ++answers_;
    return answer;
}

std::shared_ptr<Fake_Engine> Add_Engine(Fake_ECU& ecu, std::uint8_t cls, const ECU_Identity& id,
                                        const Engine_Sensors& sensors, const Engine_State& start)
{
    auto engine = std::make_shared<Fake_Engine>(cls, Version_Number(id.version), id.block_len_data, sensors);
    // Set before the responder is registered, so no request is answered from the default state.
    engine->Set(start);
    // The responder shares ownership, so the engine stays alive even if the caller drops the
    // returned pointer.
    ecu.On(cls, '#', [engine](const Bytes& request) { return engine->Respond(request); });
    return engine;
}

}  // namespace test_support
