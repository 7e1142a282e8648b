#pragma once
// An engine at the workbench behind the fake ECU, for runs that switch
// cylinders between petrol and gas and correct the gas curve.
//
// The car's own controller keeps the mixture by its lambda control: on petrol
// it commands the base petrol time; with cylinders forced on gas it changes
// that time until the engine gets the fuel it needs. The gas a forced cylinder
// gets, relative to what it needs, is the ECU's curve over the ideal curve at
// the base petrol time, times the cylinder's injector ratio and its injection
// factor (byte / 128). With k of n cylinders on gas the controller commands
//     base × n / ((n - k) + Σ over forced cylinders of that relative gas),
// so with every cylinder on gas and no injector or factor differences the
// petrol time on gas is base × ideal / ECU curve.
//
// The ECU's curve and factors are what was last written into the fake's
// memory. The model follows the mode frames the ECU answered (petrol mode,
// automatic, gas forcing of some cylinders or of the whole engine) and
// records them, and records every curve write with the curve decoded; an
// observer sees each curve write as it is taken.
//
// Live answers come from a Fake_Engine in the firmware's layout and byte
// order; every answer moves the petrol times by a few microseconds (the mean
// of the pattern is 0), so a frozen-data check never fires. The engine can be
// stopped, its petrol pulses lost, and its answers garbled.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/fake_ecu.h"
#include "support/fake_ecu_identity.h"
#include "support/fake_ecu_memory.h"
#include "support/fake_engine.h"

namespace test_support {

// A curve as the ECU holds it, points 0..N, microseconds.
struct Curve_Points {
    std::vector<std::int32_t> petrol;  // without the idle mark
    std::vector<std::int32_t> gas;
    int idle_point = -1;  // the point whose petrol word carries the idle mark; -1 none
    bool operator==(const Curve_Points&) const = default;
};

inline constexpr std::int32_t Gas_Point_Max = 32000;

// The gas time at a petrol time on the polyline of the points, the first and
// last segments carried on beyond the ends; 0 for a curve of fewer than two points.
double Curve_Gas_At(const Curve_Points& curve, double petrol_us);
// Why the ECU must never be sent this curve (empty when it may): a gas point
// outside 0..32000, a petrol point outside 0..the axis (25000 for nine points,
// 20000 for six) or not above the one before it.
std::string Curve_Fault(const Curve_Points& curve);

struct Curve_Write {
    std::uint8_t command = 0;  // the frame that completed it
    // Point codes written, with their words as they came (high byte first).
    std::vector<std::pair<std::uint8_t, std::uint16_t>> words;
    Curve_Points curve;  // the ECU's whole curve after the write
};

enum class Mode_Kind { Petrol, Automatic, Gas_Forcing, Other };

struct Mode_Frame {
    Mode_Kind kind = Mode_Kind::Other;
    // Gas_Forcing: bit k = cylinder k + 1; 0 puts the whole engine on gas.
    unsigned cylinders = 0;
    bool calibration_flag = false;  // petrol mode: 0x40
    bool injector_test = false;     // petrol mode: 0x80
    Bytes bytes;
    // What the ECU held when it took the frame: its curve and every parameter pair.
    Curve_Points curve;
    std::map<std::uint8_t, Fake_ECU_Memory::Pair> held;
};

// A mode frame as the ECU reads it ([class, '"', B2, B3, sum]).
Mode_Frame Decode_Mode_Frame(const Bytes& frame);

struct Engine_Model_Setup {
    int cylinders = 4;
    int rpm = 800;
    int petrol_us = 3000;  // commanded on petrol
    // The gas time each petrol time needs.
    Curve_Points ideal;
    // Gas each cylinder's injector gives for the same time, relative to the rest.
    std::array<double, 8> injector_ratio{1, 1, 1, 1, 1, 1, 1, 1};
    // Last point of the ECU's curve until a whole curve write tells (5 or 8).
    int last_point = 5;
    int jitter_us = 2;  // the petrol times move by up to this much
    // Sensors for the support samples and the lambda diagram.
    double vaporiser_bar = 1.6;
    double collector_bar = 0.4;
    double vaporiser_c = 60;
    double gas_c = 30;
    double inside_c = 35;
    double lambda_v = 0.45;
    double supply_v = 13.8;
    Engine_Sensors sensors;
};

class Fake_Engine_Model {
public:
    // Answers the live-data request of the family and watches what the ECU
    // (the memory attached to ecu) answers. The memory must already hold the
    // curve; the chain family's has six points, the script family's as many as
    // its last whole write carried (before one, setup.last_point + 1).
    Fake_Engine_Model(Fake_ECU& ecu, const Fake_ECU_Memory& memory, const ECU_Identity& id,
                      const Engine_Model_Setup& setup);
    ~Fake_Engine_Model();
    Fake_Engine_Model(const Fake_Engine_Model&) = delete;
    Fake_Engine_Model& operator=(const Fake_Engine_Model&) = delete;

    void Change(const std::function<void(Engine_Model_Setup&)>& change);
    Engine_Model_Setup Setup() const;

    // The engine stops: no speed, no pulses, not running.
    void Stop_Engine();
    void Start_Engine();
    // The petrol pulses are lost (the engine still turns).
    void Drop_Pulses(bool dropped);
    // The next count live answers go out with a wrong sum (count < 0: every
    // one until Garble_Live(0)).
    void Garble_Live(int count);
    // The ECU answers gas forcing but stays where it is.
    void Refuse_Gas(bool refuse);
    // The ECU goes back to petrol by itself (its engine stopped).
    void Back_To_Petrol();

    // For a car built on the model, called on the fake's thread and never
    // with the model's lock held (they may call the model):
    // each live state just before it is encoded, to change what it likes;
    void On_Live(std::function<void(Engine_State&)> overlay);
    // each request of the ECU's class that was answered, after the model took it.
    void On_Request(std::function<void(const Bytes&)> observer);

    // Cylinders on gas now (bit k = cylinder k + 1).
    unsigned Forced() const;
    // The petrol time the controller commands with these cylinders on gas,
    // without the jitter, by the ECU's curve and factors now.
    double Petrol_On_Gas(unsigned cylinders) const;
    // The same had the ECU held this curve.
    double Petrol_On_Gas(unsigned cylinders, const Curve_Points& ecu_curve) const;
    // Bits of every configured cylinder.
    unsigned All_Cylinders() const;

    Curve_Points ECU_Curve() const;
    // The six injection factors in the ECU (128 where none was written).
    std::array<std::uint8_t, 6> ECU_Factors() const;

    std::vector<Mode_Frame> Mode_Frames() const;
    std::vector<Curve_Write> Curve_Writes() const;
    // Factor words written, in order: (code 's'/'t'/'u', pair).
    std::vector<std::pair<std::uint8_t, Fake_ECU_Memory::Pair>> Factor_Writes() const;
    void Clear_Records();
    // Called on the fake's thread after each curve write was taken.
    void On_Curve_Write(std::function<void(const Curve_Write&)> observer);

    long Live_Answers() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// A curve of points (petrol, gas) for setups and seeds.
Curve_Points Make_Curve(const std::vector<std::pair<std::int32_t, std::int32_t>>& points);
// The curve into the memory as the program writes it.
void Put_Curve(Fake_ECU_Memory& memory, const Curve_Points& curve);

}  // namespace test_support
