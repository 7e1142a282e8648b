#pragma once
// The engine behind the fake ECU: the handler of the live-data request '#' of
// either family. A test sets the engine in physical units (rpm, microseconds,
// degrees, bar, volts); the handler sends them as the ECU does: the engine
// period instead of the speed, sensor codes of the 10-bit converter instead of
// pressures and voltages, a table code instead of a temperature, and every
// 16-bit word of the block in the firmware's byte order.
//
// The arithmetic here is the ECU's side, written from the answer's layout and
// the sensors' scales; it shares nothing with the program's decoders, so a
// test that compares the program's live values with the state set here checks
// the decoding end to end.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "support/fake_ecu.h"
#include "support/fake_ecu_identity.h"

namespace test_support {

// The work mode as the ECU reports it (high bits of the block's fourth byte).
enum class Engine_Mode : std::uint8_t { Petrol = 0x10, Automatic = 0x20, Gas = 0x40 };

struct Engine_State {
    int rpm = 0;
    // Injection times per cylinder (cylinder 1 first), µs.
    std::array<int, 8> petrol_us{};
    std::array<int, 8> gas_us{};
    // Cylinders whose gas injectors are working.
    std::array<bool, 8> on_gas{};

    double vaporiser_c = 0;
    double gas_c = 0;
    // A broken temperature sensor's 10-bit reading in place of the
    // temperature (an open circuit reads 1023); -1: the sensor works.
    int vaporiser_code = -1;
    int gas_code = -1;
    double inside_c = 0;  // the ECU's own board
    double vaporiser_bar = 0;
    double collector_bar = 0;
    double lambda_v = 0;
    double lambda_out_v = 0;  // the lambda output; firmware from 4.00 sends it
    double supply_v = 0;
    int level_code = 0;  // the level sensor's 10-bit reading
    // Software level sensor's mode: 0 none, 1 wait, 2 etalon, 4 pause, 8 work.
    std::uint8_t level_mode = 0;
    // Software level sensor's 32-bit counter.
    std::uint32_t level_count = 0;

    Engine_Mode mode = Engine_Mode::Petrol;
    bool injector_test = false;
    bool quartz_error = false;  // running on the 8 MHz fallback clock
    // Status bits.
    bool engine_running = false;
    bool pressure_normal = false;
    bool wait_idle_to_save = false;
    bool data_saved = false;
    bool mazda_mode = false;
    // The ECU's two error bytes as it sends them (temperature and pressure
    // sensors, injector link).
    std::uint8_t err_temp = 0;
    std::uint8_t err_press = 0;
};

// What the engine's sensors are, as far as the encoding depends on them.
struct Engine_Sensors {
    // Temperature sensors: tenths of a degree by 10-bit code, the table the
    // car's table file holds; codes past its end are never sent.
    std::vector<std::int16_t> temperature_table;
    // Pressure sensors: millivolts per bar.
    double pressure_mv_per_bar = 1315;
    // Part of the sensor's voltage the converter sees: the ECUs with the PMC
    // option read it through a divider (0.8479).
    double pressure_input_ratio = 1.0;
};

inline constexpr double PMC_Input_Ratio = 0.8479;

class Fake_Engine {
public:
    // version: x * 100 + yy; block_len: data bytes of the answer.
    Fake_Engine(std::uint8_t cls, int version, int block_len, Engine_Sensors sensors = {});
    Fake_Engine(const Fake_Engine&) = delete;
    Fake_Engine& operator=(const Fake_Engine&) = delete;

    void Set(const Engine_State& state);
    // Changes part of the state in one step (the handler never sees half of it).
    void Change(const std::function<void(Engine_State&)>& change);
    Engine_State State() const;

    // The live-data answer as built from the state now.
    Bytes Answer() const;
    // Live-data requests answered so far.
    long Answers() const;

    // A change made before each answer, on the fake's own thread, given the
    // answers so far (an engine that runs on by itself); none by default.
    void Change_Each_Answer(std::function<void(Engine_State&, long answers)> change);

    // The responder the fake ECU calls for '#'.
    std::optional<Bytes> Respond(const Bytes& request);

private:
    const std::uint8_t cls_;
    const int version_;
    const int block_len_;
    const Engine_Sensors sensors_;
    mutable std::mutex mutex_;
    Engine_State state_;
    long answers_ = 0;
    std::function<void(Engine_State&, long)> each_answer_;
};

// Puts an engine behind the fake: it answers '#' of the family of cls with the
// identity's firmware and live-data block length; any other request stays with
// the fake's other handlers (identity, memory). The engine is shared with the
// fake's responder, so it may go before the fake.
std::shared_ptr<Fake_Engine> Add_Engine(Fake_ECU& ecu, std::uint8_t cls, const ECU_Identity& id,
                                        const Engine_Sensors& sensors = {}, const Engine_State& start = {});

}  // namespace test_support
