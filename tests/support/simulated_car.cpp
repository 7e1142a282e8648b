/*
 * Puts a car around the fake ECU: reducer heat and pressure, a stalling engine, delayed saves,
 * injection detection and faults. No thread ticks the physics; they are worked out from the clock
 * whenever something looks. The engine model calls Live to finish a live state and Request after a
 * request is taken, and both catch up to now under the mutex before they act. The public methods
 * set faults under that same mutex, catching up first where the change would alter time already
 * past. Only the cable pull needs a thread, which must be joined before the state goes.
 */
#include "support/simulated_car.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace test_support {

namespace {

// The ECU's own numbers (not the program's): its factory low-pressure limit,
// the idle band in which its injection-type detection works, the flag word's
// detection bit and where the found type goes.
constexpr double Car_Low_Pressure_Bar = 0.5;
// Both ends count as idle. With the idle speed outside the band a detection stays pending instead
// of failing.
constexpr int Car_Detect_Idle_Min = 600;
constexpr int Car_Detect_Idle_Max = 950;
constexpr std::uint8_t Car_Flag_Word = '5';
constexpr std::uint8_t Car_Detect_Bit = 0x01;
constexpr std::uint8_t Car_Type_Code = 'R';
// At most one of these two bits is set by a detection; both clear stands for the remaining kinds.
constexpr std::uint8_t Car_Single_Point_Bit = 0x04;
constexpr std::uint8_t Car_Not_Sequential_Bit = 0x20;
constexpr std::uint8_t Car_Pressure_Scale_Code = 'Z';
// An open temperature sensor pulls its input to the top of the converter.
constexpr int Car_Open_Sensor_Code = 1023;
constexpr double Car_Default_MV_Per_Bar = 1315;
// A pull waits this long at most for the last answer to start, then this
// long for it to cross.
constexpr auto Car_Pull_Wait = std::chrono::milliseconds(200);
constexpr auto Car_Pull_Crossing = std::chrono::milliseconds(15);
// The RPM signal's settings before the memory holds any.
constexpr std::uint8_t Car_RPM_Source_Code = 'E';
constexpr std::uint8_t Car_RPM_Threshold_Code = 0x80;
constexpr int Car_RPM_Source_Default = 3;
constexpr int Car_RPM_Threshold_Default = 250;

// A plain injector needs 1.3 times the petrol time and 0.7 ms more.
Curve_Points Car_Plain_Injector()
{
    // In microseconds: 2000 of petrol gives 1.3 * 2000 + 700 = 3300.
    return Make_Curve({{0, 700}, {2000, 3300}, {5000, 7200}, {10000, 13700}, {15000, 20200}, {20000, 26700}});
}

bool Car_Is_Parameter(std::uint8_t code)
{
    // The digits lie outside these ranges, so the flag word '5' does not by itself schedule a
    // save.
    return (code >= 'A' && code <= '_') || (code >= 'a' && code <= '~') || (code >= 0x80 && code <= 0xA7);
}

// Frames that write what the ECU keeps, after which it saves.
bool Car_Is_Write(std::uint8_t cls, std::uint8_t cmd)
{
    // For this class the parameter letters do not count as writes.
    if (cls == Class_Script)
        return cmd == '2' || cmd == '3' || cmd == '4' || cmd == '-';
    return cmd == '-' || Car_Is_Parameter(cmd);
}

// The table holds tenths of a degree, so an entry of 200 reads as 20.0. A code outside the table
// gives 0.
double Car_Temperature_Of(const std::vector<std::int16_t>& table, int code)
{
    if (code < 0 || static_cast<std::size_t>(code) >= table.size())
        return 0;
    return table[static_cast<std::size_t>(code)] / 10.0;
}

}  // namespace

Car_Clock Scaled_Car_Clock(double scale)
{
    // Taken once, when the clock is made, so it starts near zero. With scale 10, half a real
    // second reads as 5.
    const auto start = std::chrono::steady_clock::now();
    return [start, scale] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * scale;
    };
}

struct Manual_Car_Clock::State {
    std::atomic<double> now{0};
};

Manual_Car_Clock::Manual_Car_Clock() : state_(std::make_shared<State>()) {}

void Manual_Car_Clock::Advance(double seconds)
{
    double now = state_->now.load();
    // A failed exchange reloads now, so the sum is formed again from the current value and two
    // threads advancing at once both count.
    while (!state_->now.compare_exchange_weak(now, now + seconds)) {
    }
}

double Manual_Car_Clock::Now() const
{
    return state_->now.load();
}

Car_Clock Manual_Car_Clock::Clock() const
{
    std::shared_ptr<State> state = state_;
    // The closure shares ownership of the state, so it stays valid after the Manual_Car_Clock is
    // gone and still sees later advances made through a copy.
    return [state] { return state->now.load(); };
}

std::vector<std::int16_t> Car_Test_Temperature_Table()
{
    std::vector<std::int16_t> table(1024);
    // One degree per code, falling: code 0 is 150.0 and code 130 is 20.0. The last entry, -8730,
    // still fits 16 bits.
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<std::int16_t>(1500 - 10 * static_cast<int>(i));
    return table;
}

bool Car_Has_PMC(int version)
{
    // Both ends of a band belong to it: 300 and 303 have it, 301 and 302 do not.
    static constexpr std::array<std::pair<int, int>, 6> Bands{
        {{257, 300}, {303, 399}, {447, 499}, {547, 599}, {647, 799}, {847, 899}}};
    return std::any_of(Bands.begin(), Bands.end(),
                       [version](const auto& b) { return version >= b.first && version <= b.second; });
}

Car_Trigger Nth_Frame(std::uint8_t cmd, int nth)
{
    // The count lives on the heap because a std::function may be copied, and the copies must go on
    // counting together.
    auto seen = std::make_shared<int>(0);
    // Counts from 1 and is true once, when the count reaches nth; other commands leave the count
    // alone. The request must have at least two bytes.
    return [cmd, nth, seen](const Bytes& request) { return request[1] == cmd && ++*seen == nth; };
}

Car_Trigger Nth_Gas_Forcing(int nth)
{
    auto seen = std::make_shared<int>(0);
    return [nth, seen](const Bytes& request) {
        return Decode_Mode_Frame(request).kind == Mode_Kind::Gas_Forcing && ++*seen == nth;
    };
}

Car_Trigger Nth_Petrol_Mode(int nth)
{
    auto seen = std::make_shared<int>(0);
    return [nth, seen](const Bytes& request) {
        return Decode_Mode_Frame(request).kind == Mode_Kind::Petrol && ++*seen == nth;
    };
}

// Held by shared_ptr so that the model's callbacks can refer to it weakly. Methods here expect the
// mutex to be held, except Live and Request, which take it themselves.
struct Simulated_Car::State {
    State(Fake_ECU& e, const Fake_ECU_Memory& m, const Car_Setup& s)
        : ecu(e), memory(m), cls(m.Class()), setup(s), clock(Scaled_Car_Clock(s.time_scale))
    {
        // The defaults and the PMC ratio go in before the set-up is copied into the engine
        // model's, so both sides work with the same table and curve.
        if (setup.sensors.temperature_table.empty())
            setup.sensors.temperature_table = Car_Test_Temperature_Table();
        if (setup.ideal.petrol.empty())
            setup.ideal = Car_Plain_Injector();
        if (Car_Has_PMC(m.Version()))
            setup.sensors.pressure_input_ratio = PMC_Input_Ratio;
        Engine_Model_Setup engine;
        engine.cylinders = setup.cylinders;
        engine.rpm = setup.idle_rpm;
        engine.petrol_us = setup.petrol_us;
        engine.ideal = setup.ideal;
        engine.inside_c = setup.inside_c;
        engine.sensors = setup.sensors;
        model = std::make_unique<Fake_Engine_Model>(ecu, memory, m.Identity(), engine);
        stalled = !setup.engine_running;
        if (stalled)
            model->Stop_Engine();
        reducer_c = setup.reducer_start_c;
        reducer_bar = setup.reducer_start_bar;
        // Marks where the physics begin, so that the first catch-up covers only time after the
        // set-up.
        last_time = clock();
    }

    ~State()
    {
        // Destroying a std::thread that is still joinable ends the program.
        if (puller.joinable())
            puller.join();
    }

    // Kept by reference: the ECU must outlive the car.
    Fake_ECU& ecu;
    Fake_ECU_Memory memory;
    const std::uint8_t cls;
    std::unique_ptr<Fake_Engine_Model> model;

    // Guards the set-up, clock, physics, faults and bookkeeping below, which the test's thread and
    // the fake's both use. It is not recursive.
    mutable std::mutex mutex;
    Car_Setup setup;
    Car_Clock clock;

    // Physics at last_time.
    double last_time = 0;
    double reducer_c = 0;
    double reducer_bar = 0;
    bool stalled = false;
    // Derived by Follow_Valves from the stall and the model's forcing; not set directly.
    bool valves_open = false;

    // Faults.
    double leak_bar_per_s = 0;
    bool no_heating = false;
    // Indexed by Car_Sensor.
    std::array<bool, 4> dead{};
    // Bit k silences cylinder k, counted from 0.
    unsigned no_pulse = 0;
    bool refuse_gas = false;
    bool never_save = false;
    bool no_detection = false;
    std::optional<double> stall_at;
    Car_Trigger stall_when;
    Car_Trigger pull_when;

    // The ECU's bookkeeping.
    std::optional<double> save_due;
    // How many more answers will carry the saved flag after the one that began the save.
    int saved_left = 0;
    // What the last answer said, so that two saves are parted by at least one answer without the
    // flag.
    bool saved_bit = false;
    std::optional<double> detect_due;
    // The detection bit as last written; only its change from off to on starts a detection.
    bool detect_flag = false;
    int saves = 0;
    int detections = 0;
    long answers = 0;
    Car_Reading reading;

    std::thread puller;
    std::atomic<bool> cable_pulled{false};

    bool Dead(Car_Sensor s) const { return dead[static_cast<std::size_t>(s)]; }

    double Manifold() const { return stalled ? setup.atmosphere_bar : setup.manifold_idle_bar; }

    // Moves the physics on to t under the state as it is (with the mutex held).
    void Advance_To(double t)
    {
        // A clock that stands still or runs backwards changes nothing.
        const double dt = t - last_time;
        if (dt <= 0)
            return;
        if (!stalled && !no_heating) {
            // The exact exponential approach, so one long step and many short ones agree. From 20
            // towards 80 degrees, one time constant leaves 80 - 60 * 0.368, about 58. The lower
            // bound avoids dividing by zero; a zero constant then means an immediate jump.
            const double k = std::exp(-dt / std::max(setup.heating_tau_s, 1e-9));
            reducer_c = setup.reducer_hot_c + (reducer_c - setup.reducer_hot_c) * k;
        }
        if (valves_open) {
            // Open valves take precedence over a leak. With the valves shut and no leak, the
            // pressure holds.
            const double target = Manifold() + setup.regulated_bar;
            const double k = std::exp(-dt / std::max(setup.gas_rise_tau_s, 1e-9));
            reducer_bar = target + (reducer_bar - target) * k;
        } else if (leak_bar_per_s > 0 && reducer_bar > Manifold()) {
            // A leak is linear and stops at manifold pressure: 2.0 bar losing 0.1 per second is
            // 1.5 after five seconds.
            reducer_bar = std::max(Manifold(), reducer_bar - leak_bar_per_s * dt);
        }
        last_time = t;
    }

    // Brings the physics to now, through a stall due on the way.
    double Catch_Up()
    {
        const double now = clock();
        if (stall_at && *stall_at <= now) {
            // The time is split at the stall. With the physics at 10, a stall due at 12 and now
            // 15, two seconds pass with the engine running and three with it stopped. A stall time
            // already behind the physics takes effect at once.
            Advance_To(*stall_at);
            stall_at.reset();
            Stall();
        }
        Advance_To(now);
        return now;
    }

    // Must follow each change of the stall, the refusal or the forced mode, or the pressure goes
    // on under the old valve position.
    void Follow_Valves()
    {
        model->Refuse_Gas(refuse_gas || stalled);
        valves_open = !stalled && model->Forced() != 0;
    }

    void Stall()
    {
        if (stalled)
            return;
        // Set before Follow_Valves, which reads it to refuse gas and shut the valves.
        stalled = true;
        model->Stop_Engine();
        model->Back_To_Petrol();
        Follow_Valves();
    }

    void Start()
    {
        stalled = false;
        model->Start_Engine();
        Follow_Valves();
    }

    void Put_Detected_Type()
    {
        Fake_ECU_Memory::Pair p = memory.Get(Car_Type_Code).value_or(Fake_ECU_Memory::Pair{});
        // Both type bits are cleared before one is set, and the other bits stay: 0x25 becomes 0x05
        // for single-point. A missing pair starts from an empty one.
        p.B3 = static_cast<std::uint8_t>(p.B3 & ~(Car_Single_Point_Bit | Car_Not_Sequential_Bit));
        if (setup.injection == Injection_Kind::Single_Point)
            p.B3 |= Car_Single_Point_Bit;
        else if (setup.injection == Injection_Kind::Not_Sequential)
            p.B3 |= Car_Not_Sequential_Bit;
        memory.Set(Car_Type_Code, p);
    }

    // On the fake's thread: the state the model built, made the car's.
    void Live(Engine_State& s)
    {
        std::lock_guard lock(mutex);
        const double now = Catch_Up();
        ++answers;

        // If the time has come but the engine is stopped or off idle, detect_due stays set and a
        // later answer can complete the detection.
        if (detect_due && *detect_due <= now && !stalled && !no_detection && setup.idle_rpm >= Car_Detect_Idle_Min &&
            setup.idle_rpm <= Car_Detect_Idle_Max) {
            detect_due.reset();
            Put_Detected_Type();
            ++detections;
            // Due at once, so the save check below can report it in this same answer.
            save_due = now;
        }

        if (stalled) {  // it may have stalled since the model built the state
            s.engine_running = false;
            s.rpm = 0;
            s.mode = Engine_Mode::Petrol;
            s.petrol_us.fill(0);
            s.gas_us.fill(0);
            s.on_gas.fill(false);
        }

        // The signal's RPM depends on the source and threshold now in memory, so a settings write
        // shows in the next answer.
        if (!stalled && setup.rpm_signal) {
            const auto source = memory.Get(Car_RPM_Source_Code);
            const auto threshold = memory.Get(Car_RPM_Threshold_Code);
            s.rpm = setup.rpm_signal(source ? source->B3 : Car_RPM_Source_Default,
                                     threshold ? Fake_Threshold(*threshold) : Car_RPM_Threshold_Default);
        }

        bool saved = false;
        // A save under way is finished before another begins. With saved_answers at 2, two answers
        // carry the flag, the third does not, and the fourth may start a new save.
        if (saved_left > 0) {
            saved = true;
            --saved_left;
        } else if (save_due && *save_due <= now && !never_save && !saved_bit) {
            save_due.reset();
            saved = true;
            saved_left = std::max(setup.saved_answers, 1) - 1;
            ++saves;
        }
        saved_bit = saved;

        const double manifold = Manifold();
        // The sensor scale is the one the ECU holds ('Z'); the encoder has the set-up's.
        const auto z = memory.Get(Car_Pressure_Scale_Code);
        // High byte first: 0x05 and 0x23 make 1315. A missing or zero value falls back to the
        // default.
        const int held_mv = z ? (z->B2 << 8 | z->B3) : 0;
        // With 2630 held and 1315 in the set-up the factor is 2, so a true 1.0 bar is handed to
        // the encoder as 2.0.
        const double scale = (held_mv > 0 ? held_mv : Car_Default_MV_Per_Bar) / setup.sensors.pressure_mv_per_bar;
        const double vap_seen = Dead(Car_Sensor::Reducer_Pressure) ? 0 : reducer_bar;
        const double coll_seen = Dead(Car_Sensor::Manifold_Pressure) ? 0 : manifold;
        s.vaporiser_bar = vap_seen * scale;
        s.collector_bar = coll_seen * scale;
        // Compares the unscaled pressures, so a wrong scale in memory does not move the limit. A
        // dead reducer sensor fails this test, while a dead manifold sensor makes the difference
        // look larger.
        s.pressure_normal = vap_seen - coll_seen >= Car_Low_Pressure_Bar;

        // Halfway between ambient and the reducer: 20 and 80 give 50.
        const double gas_c = setup.ambient_c + (reducer_c - setup.ambient_c) / 2;
        s.vaporiser_c = reducer_c;
        s.gas_c = gas_c;
        s.vaporiser_code = Dead(Car_Sensor::Reducer_Temperature) ? Car_Open_Sensor_Code : -1;
        s.gas_code = Dead(Car_Sensor::Gas_Temperature) ? Car_Open_Sensor_Code : -1;
        s.supply_v = stalled ? setup.supply_stopped_v : setup.supply_running_v;
        s.data_saved = saved;
        for (std::size_t k = 0; k < s.petrol_us.size(); ++k)
            if (no_pulse & (1u << k))
                s.petrol_us[k] = 0;

        // Filled last, after stall, signal and faults have had their say. Its pressures are the
        // unscaled ones.
        Car_Reading& r = reading;
        r.time = now;
        r.engine_running = s.engine_running;
        r.rpm = s.rpm;
        r.mode = s.mode;
        r.on_gas = 0;
        // Cylinder k becomes bit k, so the first and third on gas give 5.
        for (std::size_t k = 0; k < s.on_gas.size(); ++k)
            r.on_gas |= s.on_gas[k] ? 1u << k : 0;
        r.petrol_us = s.petrol_us;
        const auto& table = setup.sensors.temperature_table;
        // With a dead sensor the reading is what the table gives for the open-sensor code, not the
        // real temperature.
        r.reducer_c = s.vaporiser_code >= 0 ? Car_Temperature_Of(table, s.vaporiser_code) : reducer_c;
        r.gas_c = s.gas_code >= 0 ? Car_Temperature_Of(table, s.gas_code) : gas_c;
        r.reducer_bar = vap_seen;
        r.manifold_bar = coll_seen;
        r.pressure_normal = s.pressure_normal;
        r.data_saved = saved;
    }

    // On the fake's thread: a request the ECU answered (the model took it).
    void Request(const Bytes& f)
    {
        std::lock_guard lock(mutex);
        const double now = Catch_Up();
        const std::uint8_t cmd = f[1];
        // The model has already taken the request, so its forcing is the new one.
        if (cmd == Cmd_Mode)
            Follow_Valves();
        // Each write restarts the delay: with a delay of 2, writes at 10 and 11 are saved at 13.
        if (Car_Is_Write(cls, cmd))
            save_due = now + setup.save_delay_s;

        // The length is checked before the flag byte is read.
        if (cmd == Car_Flag_Word && f.size() >= 5) {
            const bool on = (f[3] & Car_Detect_Bit) != 0;
            // Writing the bit again while it is on does not restart the wait. Another detection
            // needs the bit written off and then on.
            if (on && !detect_flag) {
                detect_due = now + setup.detect_s;
                save_due.reset();  // saved with the result
            } else if (!on) {
                detect_due.reset();
            }
            detect_flag = on;
        }
        // Cleared once it matches, so a trigger fires once. It is called with the mutex held and
        // must not call back into the car.
        if (stall_when && stall_when(f)) {
            stall_when = nullptr;
            Stall();
        }
        if (pull_when && pull_when(f)) {
            pull_when = nullptr;
            Start_Pull(true);
        }
    }

    // With the mutex held; may run on the fake's thread, which the pull must
    // not wait for: another thread takes the line away.
    void Start_Pull(bool after_answer)
    {
        // One pull at a time; another can start only after Plug_Cable has joined the thread and
        // cleared the flag.
        if (cable_pulled || puller.joinable())
            return;
        ecu.Set_Silent(true);
        Fake_ECU* e = &ecu;
        std::atomic<bool>* done = &cable_pulled;
        // Counted before the thread starts, so an answer that goes out in the meantime is still
        // noticed.
        const std::size_t sent = ecu.Sent().size();
        puller = std::thread([e, done, sent, after_answer] {
            // The answer already on its way crosses the line first (at 9600
            // baud a short one takes a few milliseconds).
            if (after_answer) {
                const auto until = std::chrono::steady_clock::now() + Car_Pull_Wait;
                // Bounded, since the request may get no answer at all.
                while (e->Sent().size() <= sent && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                std::this_thread::sleep_for(Car_Pull_Crossing);
            }
            // The flag follows the pull, so whoever sees it set knows that Pull_Cable has
            // returned.
            e->Pull_Cable();
            *done = true;
        });
    }
};

Simulated_Car::Simulated_Car(Fake_ECU& ecu, const Fake_ECU_Memory& memory, const Car_Setup& setup)
    : state_(std::make_shared<State>(ecu, memory, setup))
{
    // A strong pointer here would form a ring, state to model to callback to state, and the state
    // would never be freed. Locking it keeps the state alive for the length of one call.
    std::weak_ptr<State> weak = state_;
    state_->model->On_Live([weak](Engine_State& s) {
        if (auto state = weak.lock())
            state->Live(s);
    });
    state_->model->On_Request([weak](const Bytes& f) {
        if (auto state = weak.lock())
            state->Request(f);
    });
}

Simulated_Car::~Simulated_Car()
{
    // The callbacks go first, so that the model is given no further way into the state while it is
    // taken down.
    state_->model->On_Live(nullptr);
    state_->model->On_Request(nullptr);
    std::thread puller;
    {
        std::lock_guard lock(state_->mutex);
        // Moved out under the lock but joined outside it: the thread may be waiting for an answer,
        // and Live needs this mutex to finish one.
        puller = std::move(state_->puller);
    }
    if (puller.joinable())
        puller.join();
}

void Simulated_Car::Set_Clock(Car_Clock clock)
{
    std::lock_guard lock(state_->mutex);
    // The time up to now is settled under the old clock before it is replaced.
    state_->Catch_Up();
    const double before = state_->last_time;
    state_->clock = std::move(clock);
    // The physics go on from the new clock's now.
    const double now = state_->clock();
    // Pending times keep their distance from now: with the old clock at 100, a save due at 102 and
    // the new clock at 3, the shift is -97 and the save falls due at 5.
    const double shift = now - before;
    state_->last_time = now;
    if (state_->stall_at)
        *state_->stall_at += shift;
    if (state_->save_due)
        *state_->save_due += shift;
    if (state_->detect_due)
        *state_->detect_due += shift;
}

double Simulated_Car::Now() const
{
    std::lock_guard lock(state_->mutex);
    return state_->clock();
}

void Simulated_Car::Leak(double bar_per_s)
{
    std::lock_guard lock(state_->mutex);
    // The seconds already past keep the old leak; the new rate counts from now. A negative rate
    // becomes zero.
    state_->Catch_Up();
    state_->leak_bar_per_s = std::max(0.0, bar_per_s);
}

void Simulated_Car::No_Heating(bool on)
{
    std::lock_guard lock(state_->mutex);
    state_->Catch_Up();
    state_->no_heating = on;
}

void Simulated_Car::Dead_Sensor(Car_Sensor sensor, bool dead)
{
    std::lock_guard lock(state_->mutex);
    // Needs no catch-up: a dead sensor alters what Live reports, not the physics.
    state_->dead[static_cast<std::size_t>(sensor)] = dead;
}

void Simulated_Car::No_Petrol_Pulse(unsigned cylinders)
{
    std::lock_guard lock(state_->mutex);
    // Replaces the earlier mask; 0 brings every pulse back.
    state_->no_pulse = cylinders;
}

void Simulated_Car::Refuse_Gas(bool refuse)
{
    std::lock_guard lock(state_->mutex);
    state_->Catch_Up();
    state_->refuse_gas = refuse;
    // Applies the change at once instead of at the next mode request.
    state_->Follow_Valves();
}

void Simulated_Car::Never_Save(bool on)
{
    std::lock_guard lock(state_->mutex);
    // A save that falls due meanwhile stays pending and is reported once this is off again.
    state_->never_save = on;
}

void Simulated_Car::No_Detection(bool on)
{
    std::lock_guard lock(state_->mutex);
    state_->no_detection = on;
}

void Simulated_Car::Set_Injection(Injection_Kind kind)
{
    std::lock_guard lock(state_->mutex);
    // Memory keeps the old type until a detection completes.
    state_->setup.injection = kind;
}

void Simulated_Car::Stall_Now()
{
    std::lock_guard lock(state_->mutex);
    state_->Catch_Up();
    state_->Stall();
}

void Simulated_Car::Stall_At(double car_time)
{
    std::lock_guard lock(state_->mutex);
    // In the car clock's seconds. A time already past stalls the engine at the next catch-up.
    state_->stall_at = car_time;
}

void Simulated_Car::Stall_When(Car_Trigger trigger)
{
    std::lock_guard lock(state_->mutex);
    state_->stall_when = std::move(trigger);
}

void Simulated_Car::Start_Engine()
{
    std::lock_guard lock(state_->mutex);
    state_->Catch_Up();
    // Drops a stall still to come, so the restarted engine is not stopped by an old order. One
    // already due has just happened in the catch-up.
    state_->stall_at.reset();
    state_->Start();
}

void Simulated_Car::Pull_Cable_Now()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->Start_Pull(false);
    }
    // Waits without the mutex, so callbacks can go on. If a trigger has already begun a pull, this
    // waits for that one.
    while (!state_->cable_pulled)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void Simulated_Car::Pull_Cable_When(Car_Trigger trigger)
{
    std::lock_guard lock(state_->mutex);
    state_->pull_when = std::move(trigger);
}

bool Simulated_Car::Cable_Pulled() const
{
    return state_->cable_pulled;
}

void Simulated_Car::Plug_Cable()
{
    std::thread puller;
    {
        std::lock_guard lock(state_->mutex);
        puller = std::move(state_->puller);
    }
    // A pull still running must end before the cable goes back in, or it would take it out again
    // afterwards.
    if (puller.joinable())
        puller.join();
    state_->ecu.Plug_Cable();
    state_->ecu.Set_Silent(false);
    state_->cable_pulled = false;
}

Car_Reading Simulated_Car::Last_Reading() const
{
    std::lock_guard lock(state_->mutex);
    return state_->reading;
}

long Simulated_Car::Live_Answers() const
{
    std::lock_guard lock(state_->mutex);
    return state_->answers;
}

int Simulated_Car::Saves() const
{
    std::lock_guard lock(state_->mutex);
    return state_->saves;
}

int Simulated_Car::Detections() const
{
    std::lock_guard lock(state_->mutex);
    return state_->detections;
}

bool Simulated_Car::Engine_Running() const
{
    std::lock_guard lock(state_->mutex);
    // A stall may have fallen due since the last answer, so the physics are brought to now before
    // the engine is judged.
    state_->Catch_Up();
    return !state_->stalled;
}

Fake_Engine_Model& Simulated_Car::Model()
{
    // Handed out without the lock; the reference is good only while the car's state lives.
    return *state_->model;
}

std::vector<Mode_Frame> Simulated_Car::Mode_Frames() const
{
    return state_->model->Mode_Frames();
}

bool Simulated_Car::Ends_On_Petrol() const
{
    const std::vector<Mode_Frame> frames = Mode_Frames();
    // Read from the newest back: the first petrol, forcing or automatic frame decides, and other
    // kinds are passed over. With none of these, the car counts as on petrol.
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        if (it->kind == Mode_Kind::Petrol)
            return true;
        if (it->kind == Mode_Kind::Gas_Forcing || it->kind == Mode_Kind::Automatic)
            return false;
    }
    return true;
}

}  // namespace test_support
