#pragma once
// A car at the workbench behind the fake ECU, for the installer's
// installation check: an idling engine with a gas system that an automatic
// check can switch between petrol and gas and test.
//
// Built on the engine model (support/fake_engine_model.h): the model follows
// the mode frames the ECU answers (petrol, gas forcing) and commands the
// petrol times; the car adds what a check reads:
//   - manifold pressure: 0.377 bar at idle, the atmosphere (1.0 bar) with the
//     engine stopped;
//   - reducer pressure: regulated 1.0 bar over the manifold while the gas
//     valves are open (gas forced, engine running), reached with a time
//     constant of 0.3 s; held while they are closed (petrol), as a tight
//     system does; it starts at the regulated pressure (the last drive's gas);
//   - reducer temperature: from the ambient 15 °C towards 85 °C with a time
//     constant of 150 s while the engine runs (21 °C after 13 s, 50 °C after
//     104 s); the gas temperature halfway between the ambient and the reducer;
//   - petrol injector pulses per cylinder (the model's, with their jitter);
//   - the pressure-normal status bit: the ECU's factory low-pressure limit,
//     0.5 bar of reducer over manifold;
//   - the data-saved status bit: the ECU saves as a write transfer ends and
//     reports it on the next live answer, always after one without it, so
//     the program sees each report rise (an installation check polls for it
//     only a few replies long: at a hundredth of its waits, six replies that
//     the transfer's own take part of);
//   - the injection-type detection: the flag word with bit 0 starts it; after
//     3 s of an engine idling at 600..950 rpm the ECU puts the type it found
//     into its configuration (bits 0x04 single-point, 0x20 not sequential of
//     the 'R' pair) and reports its data saved. A write transfer still waiting
//     for its save when the detection starts is saved with its result.
// Every value is in physical units in Car_Setup; the car encodes them as the
// ECU does (support/fake_engine.h). Pressures follow the sensor scale the ECU
// holds (parameter 'Z', mV at 1 bar), so a factory-settings write keeps them
// right; the PMC option's input divider is the car's own (Car_Has_PMC).
//
// Time. The car never sleeps: each live answer computes the state at the car
// clock's time now. The clock is real time times Car_Setup::time_scale (a
// whole check's two minutes of car time take seconds at 20), or any clock a
// test hands it (Set_Clock; Manual_Car_Clock for a car that moves only when
// told). A check run against the car must scale its own waits by the same
// factor, so that its 10-second leakage test is ten seconds of car time.
// Keep the check's shortest wait (300 ms, its polls for the data-saved
// report) longer than one exchange (about 7 ms in the window tests): at a
// hundredth each poll is one reply, and the factory settings' six polls are
// used up by the calibration transfer's own replies before the report comes.
// At a twentieth a whole healthy check runs in about 6 s.
// A check's wait ends at the first answer after its time; on a loaded machine
// a shortened wait can pass before the ECU answered what its step asked for,
// so the window tests also hold each wait until the ECU has answered as often
// as a quiet machine lets it in that time (Live_Answers counts the car's).
//
// Use, in a test of Drova's window (Drova_Link_Test):
//     Make_ECU(family);                      // the memory, attached to the fake
//     Car_Setup setup;
//     setup.time_scale = 20;                 // and the check's Wait_Divisor 20
//     Simulated_Car car(fake, *memory, setup);
//     car.Leak();                            // faults, before or during the run
//     car.Stall_When(Nth_Gas_Forcing(2));
//     Start_Connected(); ... the check runs ...
//     EXPECT_TRUE(car.Ends_On_Petrol());
//
// Faults on demand, what the live data then show, and the step of the
// installation check each one trips: the check's limit the live value
// crosses, and the check's message.
//
// | Fault (call)                     | Step it trips    | Limit crossed            | Message                      |
// |----------------------------------|------------------|--------------------------|------------------------------|
// | Leak(bar_per_s), 0.05 by default | leakage test     | change > 0.10 bar (10),  | "Leakage system is damaged." |
// |                                  |                  | either way               |                              |
// | No_Heating()                     | reducer heating  | never 21.0 °C (210); a   | the wait's bound (the        |
// |                                  | wait             | car started warmer: 50.0 | check's own)                 |
// |                                  |                  | °C (500)                 |                              |
// | Dead_Sensor(Reducer_Temperature) | temperature      | below -50.0 °C (-500)    | "Sensor of reducer           |
// |                                  | sensors          |                          | temperature is defective."   |
// | Dead_Sensor(Gas_Temperature)     | temperature      | below -50.0 °C (-500)    | "Sensor of gas temperature   |
// |                                  | sensors          |                          | is defective."               |
// | Dead_Sensor(Reducer_Pressure)    | pressure sensors | below 0.10 bar (10)      | "Sensor of reducer pressure  |
// |                                  |                  |                          | is defective."               |
// | Dead_Sensor(Manifold_Pressure)   | pressure sensors | below 0.10 bar (10)      | "Sensor of manifold pressure |
// |                                  |                  |                          | is defective."               |
// | ... and the engine off at Start  | the step list    | engine off and manifold  | the engine-and-manifold-off  |
// |                                  | itself           | 0                        | failure                      |
// | No_Petrol_Pulse(cylinders)       | petrol nozzle    | a time of 0              | "No impulses from the petrol |
// |                                  | test             |                          | nozzle: N2 N3" (those, in    |
// |                                  |                  |                          | order)                       |
// | Refuse_Gas()                     | leakage test     | the switch to gas did    | "Leakage system is damaged." |
// |                                  |                  | not happen: never passes |                              |
// |                                  |                  | on petrol                |                              |
// | Stall_Now / _At / _When          | the step then    | engine-running bit clear | "Engine off."                |
// |                                  | running (where   |                          |                              |
// |                                  | not allowed)     |                          |                              |
// | Pull_Cable_Now / _When           | any: the link is | no answer                | "Auto setup interrupted. No  |
// |                                  | lost             |                          | connection with device."     |
// | Never_Save()                     | factory settings | no data-saved report in  | "Configuration data is not   |
// |                                  |                  | the six polls            | transferred."                |
// | No_Detection()                   | injection type   | the script's bounded     | the manual choice is offered |
// |                                  |                  | wait ends without a      |                              |
// |                                  |                  | result                   |                              |
//
// The live data under each fault: Leak: the reducer pressure falls while the
// gas valves are closed (on petrol), down to the manifold at most, 0.5 bar in
// ten seconds by default. No_Heating: the reducer stays where it started.
// A dead temperature sensor reads the open circuit's code 1023 (-873.0 °C
// with the test table); a dead pressure sensor reads 0 (a dead reducer sensor
// also clears pressure-normal). Refuse_Gas: gas forcing is answered, the work
// mode stays petrol and the pressures are held, so the pressure tests still
// pass. A stall: rpm 0, the engine-running bit clear, no pulses, the manifold
// at the atmosphere, the ECU back on petrol by itself (and gas refused until
// the engine runs again). A pulled cable: the frame that pulls it is answered,
// nothing after it, then the program's side hangs up.
//
// Values out of the pressure tests' ranges are set-up, not faults: reducer
// 1.20..1.60 bar, manifold 0.20..0.60, differential 0.80..1.20 (e.g.
// regulated_bar = 1.3 trips the reducer and differential tests).
//
// Moments. A Car_Trigger is asked about every request the ECU answered (on
// the fake's thread, in order); the helpers below count frames, so a test can
// stall the engine or pull the cable at a phase of the check ("the second
// gas forcing") whatever the timing.
//
// The car owns the fake's single answered-observer (through the model): put
// nothing else on On_Answered. The car goes before the fake (or after it once
// the fake stopped answering).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "support/fake_ecu.h"
#include "support/fake_ecu_memory.h"
#include "support/fake_engine.h"
#include "support/fake_engine_model.h"
#include "support/fake_rpm_signal.h"

namespace test_support {

// Car time, seconds.
using Car_Clock = std::function<double()>;
// Real time since the call, times scale.
Car_Clock Scaled_Car_Clock(double scale);

// A clock that moves only when told; copies share the time. Thread-safe.
class Manual_Car_Clock {
public:
    Manual_Car_Clock();
    void Advance(double seconds);
    double Now() const;
    Car_Clock Clock() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// The installation check's limits, in the program's units (hundredths of a
// bar, tenths of a degree), for tests that put the car's values beside them.
namespace Check_Limit {
inline constexpr int Temperature_Low = -500;  // both ends good
inline constexpr int Temperature_High = 1500;
inline constexpr int Sensor_Pressure_Low = 10;  // both ends good
inline constexpr int Sensor_Pressure_High = 300;
inline constexpr int Reducer_Low = 120;
inline constexpr int Reducer_High = 160;
inline constexpr int Manifold_Low = 20;
inline constexpr int Manifold_High = 60;
inline constexpr int Differential_Low = 80;
inline constexpr int Differential_High = 120;
inline constexpr int Tightness_Change = 10;  // more fails
inline constexpr double Tightness_Reference_S = 1.0;  // after the switch to gas
inline constexpr double Tightness_Closed_S = 10.0;    // on petrol before the comparison
inline constexpr int Heating_First = 210;
inline constexpr int Heating_Second = 500;
}  // namespace Check_Limit

enum class Car_Sensor { Reducer_Temperature, Gas_Temperature, Reducer_Pressure, Manifold_Pressure };
enum class Injection_Kind { Sequential, Not_Sequential, Single_Point };

struct Car_Setup {
    int cylinders = 4;
    int idle_rpm = 800;
    int petrol_us = 3000;  // commanded on petrol at idle
    bool engine_running = true;  // at the start

    double ambient_c = 15;
    double reducer_hot_c = 85;   // where the coolant takes the reducer
    double heating_tau_s = 150;
    double reducer_start_c = 15;
    double inside_c = 30;        // the ECU's board

    double manifold_idle_bar = 0.377;
    double atmosphere_bar = 1.0;
    double regulated_bar = 1.0;  // reducer over manifold, valves open
    double reducer_start_bar = 1.377;
    double gas_rise_tau_s = 0.3;

    double supply_running_v = 13.8;
    double supply_stopped_v = 12.4;

    Injection_Kind injection = Injection_Kind::Sequential;
    // Car seconds the detection takes. The program's script waits for it in
    // real time (the link timing's Inject_Detect_Wait, 1 s in window tests):
    // keep detect_s / time_scale well inside that.
    double detect_s = 3.0;
    double save_delay_s = 0;  // from a write transfer's last frame
    int saved_answers = 1;    // live answers that carry one report

    // Real seconds times this are car seconds (Scaled_Car_Clock).
    double time_scale = 1.0;

    // The speed the ECU reads for the RPM source ('E') and threshold (0x80)
    // its memory holds, for the prescaler search; empty: idle_rpm.
    RPM_Signal rpm_signal;

    // The gas each petrol time needs (the model's mixture rule); empty: a
    // plain injector's 1.3 times the petrol time plus 700 µs.
    Curve_Points ideal;
    Engine_Sensors sensors;  // empty table: the tests' (150.0 °C less 1 °C a code)
};

// Entry i is 150.0 °C less one degree per code: the table file tests give
// the program (support/ecu_families.h).
std::vector<std::int16_t> Car_Test_Temperature_Table();
// The firmware with the PMC option reads its pressure sensors through a divider.
bool Car_Has_PMC(int version);

using Car_Trigger = std::function<bool(const Bytes& request)>;
// The nth answered request with this command (1 = the first from now).
Car_Trigger Nth_Frame(std::uint8_t cmd, int nth = 1);
// The nth mode frame that forces gas / that asks for petrol.
Car_Trigger Nth_Gas_Forcing(int nth = 1);
Car_Trigger Nth_Petrol_Mode(int nth = 1);

// What the car sent in its last live answer, in physical units.
struct Car_Reading {
    double time = 0;  // car clock
    bool engine_running = false;
    int rpm = 0;
    Engine_Mode mode = Engine_Mode::Petrol;
    unsigned on_gas = 0;  // cylinders, bit k = cylinder k + 1
    std::array<int, 8> petrol_us{};
    double reducer_c = 0;  // as the sensors see them (a dead one: its code's reading)
    double gas_c = 0;
    double reducer_bar = 0;
    double manifold_bar = 0;
    bool pressure_normal = false;
    bool data_saved = false;
};

class Simulated_Car {
public:
    // memory is the ECU (attached to ecu) whose live data the car answers.
    Simulated_Car(Fake_ECU& ecu, const Fake_ECU_Memory& memory, const Car_Setup& setup = {});
    ~Simulated_Car();
    Simulated_Car(const Simulated_Car&) = delete;
    Simulated_Car& operator=(const Simulated_Car&) = delete;

    void Set_Clock(Car_Clock clock);
    double Now() const;

    // Faults; each may be set and cleared at any moment.
    void Leak(double bar_per_s = 0.05);  // 0: tight
    void No_Heating(bool on = true);
    void Dead_Sensor(Car_Sensor sensor, bool dead = true);
    void No_Petrol_Pulse(unsigned cylinders);  // bit k = cylinder k + 1; 0: all fire
    void Refuse_Gas(bool refuse = true);
    void Never_Save(bool on = true);
    void No_Detection(bool on = true);
    void Set_Injection(Injection_Kind kind);

    // The engine stalls now, at a car time, or at a frame; Start_Engine
    // starts it again (on petrol).
    void Stall_Now();
    void Stall_At(double car_time);
    void Stall_When(Car_Trigger trigger);
    void Start_Engine();

    // The cable comes out now or right after the frame the trigger picks
    // (that frame is answered, nothing after it). Plug_Cable puts it back
    // (the ECU kept its state).
    void Pull_Cable_Now();
    void Pull_Cable_When(Car_Trigger trigger);
    bool Cable_Pulled() const;
    void Plug_Cable();

    Car_Reading Last_Reading() const;
    // Live answers so far; data-saved reports; detections the ECU finished.
    long Live_Answers() const;
    int Saves() const;
    int Detections() const;
    bool Engine_Running() const;

    Fake_Engine_Model& Model();
    std::vector<Mode_Frame> Mode_Frames() const;
    // No mode frame forced gas after the last one that asked for petrol (or
    // none ever forced gas): the program left the ECU on petrol.
    bool Ends_On_Petrol() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace test_support
