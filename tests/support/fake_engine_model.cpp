/*
 * Plays an engine whose controller reacts to what the program writes into the fake ECU. Every
 * answered request of the ECU's class goes to Take_Write, which sorts it into mode frames, curve
 * words and factor words, records them and updates which cylinders are forced on gas. A live
 * request takes the other path: Live_State computes an Engine_State from the setup, the forced
 * cylinders and the curve and factors read back from the memory, and the inner Fake_Engine encodes
 * it. Both paths and the public methods share one State under its mutex, which is released before
 * an observer or overlay is called. The curve must be in the memory before the first live request,
 * because codes that were not written read as zero.
 */
#include "support/fake_engine_model.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <sstream>

namespace test_support {

namespace {

// Bits of a mode frame's B3. The two flags below share their places with the cylinder bits of a
// forcing frame, so they mean something only when Force_Bit is clear.
constexpr std::uint8_t Force_Bit = 0x04;
constexpr std::uint8_t Calibration_Bit = 0x40;
constexpr std::uint8_t Injector_Test_Bit = 0x80;
// Top bit of a petrol word's high byte. Petrol points end at 25000, below 0x8000, so the bit is
// free to carry the mark.
constexpr std::uint8_t Idle_Mark = 0x80;
// A factor byte of 128 leaves the gas time as it is: 64 halves it, 96 gives 75 %.
constexpr int Factor_One = 128;
constexpr int Last_Point_Six = 5;
constexpr int Last_Point_Nine = 8;
constexpr std::int32_t Petrol_Axis_Six = 20000;
constexpr std::int32_t Petrol_Axis_Nine = 25000;
// The controller's trim stays within these bounds of its base time.
constexpr double Trim_Min = 0.25;
// Also taken as the relative gas when the ideal curve gives no positive time to divide by.
constexpr double Trim_Max = 4.0;
// Offsets of the jitter pattern, times jitter_us / 2; the pattern's sum is 0.
constexpr std::array<int, 4> Jitter_Pattern{2, -1, 1, -2};

// Both fields stay -1 for a code that belongs to no curve point; callers test point for that.
struct Point_Of_Code {
    int point = -1;
    int which = -1;  // 0 slope, 1 gas, 2 petrol
};

// Three codes a point, in the order slope, gas, petrol. 'a'..'r' hold points 0 to 5 and 'v'..'~'
// points 6 to 8, with the factor codes 's', 't', 'u' in the gap between. So 'e' is 4 past 'a':
// point 4 / 3 = 1, which 4 % 3 = 1, the gas word of point 1.
Point_Of_Code Decode_Point_Code(std::uint8_t code)
{
    if (code >= 'a' && code <= 'r')
        return {(code - 'a') / 3, (code - 'a') % 3};
    if (code >= 'v' && code <= '~')
        return {6 + (code - 'v') / 3, (code - 'v') % 3};
    return {};
}

bool Is_Factor_Code(std::uint8_t code)
{
    return code == 's' || code == 't' || code == 'u';
}

std::uint16_t Word_Of(const Fake_ECU_Memory::Pair& p)
{
    return static_cast<std::uint16_t>(p.B2 << 8 | p.B3);
}

}  // namespace

// Finds the segment whose right end is the first point not below p, then interpolates. The search
// starts at segment 0-1 and stops at the last one, so a p outside the points uses the nearest end
// segment. With points (3000, 6000) and (5000, 7000), p = 4000 gives 6000 + 1000 * 1000 / 2000 =
// 6500.
double Curve_Gas_At(const Curve_Points& c, double p)
{
    const std::size_t n = std::min(c.petrol.size(), c.gas.size());
    if (n < 2)
        return 0;
    std::size_t i = 1;
    while (i + 1 < n && p > c.petrol[i])
        ++i;
    const double p0 = c.petrol[i - 1];
    const double p1 = c.petrol[i];
    const double g0 = c.gas[i - 1];
    const double g1 = c.gas[i];
    // Two points at the same petrol time would divide by zero; the right one's gas is taken
    // instead.
    if (p1 == p0)
        return g1;
    return g0 + (p - p0) * (g1 - g0) / (p1 - p0);
}

// Gathers every fault into one text instead of stopping at the first, so a failed check shows the
// whole picture. Points without a partner in the other list are not looked at.
std::string Curve_Fault(const Curve_Points& c)
{
    std::ostringstream out;
    const std::size_t n = std::min(c.petrol.size(), c.gas.size());
    // More than six points selects the 25000 axis; shorter curves, even of two points, are held to
    // 20000.
    const std::int32_t axis = n > Last_Point_Six + 1 ? Petrol_Axis_Nine : Petrol_Axis_Six;
    for (std::size_t i = 0; i < n; ++i) {
        if (c.gas[i] < 0 || c.gas[i] > Gas_Point_Max)
            out << "gas point " << i << " is " << c.gas[i] << "; ";
        if (c.petrol[i] < 0 || c.petrol[i] > axis)
            out << "petrol point " << i << " is " << c.petrol[i] << "; ";
        if (i > 0 && c.petrol[i] <= c.petrol[i - 1])
            out << "petrol point " << i << " (" << c.petrol[i] << ") not above point " << i - 1 << " ("
                << c.petrol[i - 1] << "); ";
    }
    return out.str();
}

// A frame that is too short or has another command keeps kind Other, with its bytes still
// attached. The curve and held fields are not filled here; Take_Mode adds them.
Mode_Frame Decode_Mode_Frame(const Bytes& f)
{
    Mode_Frame m;
    m.bytes = f;
    if (f.size() < 5 || f[1] != Cmd_Mode)
        return m;
    const std::uint8_t b2 = f[2];
    const std::uint8_t b3 = f[3];
    // Forcing is tested before the low two bits, because the upper half of B3 then holds cylinders
    // 1 to 4 and the upper half of B2 cylinders 5 to 8. B2 = 0x24 with B3 = 0x54 gives 0x5 | 0x2
    // << 4 = 0x25: cylinders 1, 3 and 6.
    if (b3 & Force_Bit) {
        m.kind = Mode_Kind::Gas_Forcing;
        m.cylinders = static_cast<unsigned>(b3 >> 4) | static_cast<unsigned>(b2 >> 4) << 4;
        return m;
    }
    switch (b3 & 0x03) {
    case 1:
        m.kind = Mode_Kind::Petrol;
        m.calibration_flag = (b3 & Calibration_Bit) != 0;
        m.injector_test = (b3 & Injector_Test_Bit) != 0;
        break;
    case 2:
        m.kind = Mode_Kind::Automatic;
        break;
    default:
        break;
    }
    return m;
}

Curve_Points Make_Curve(const std::vector<std::pair<std::int32_t, std::int32_t>>& points)
{
    Curve_Points c;
    for (const auto& [petrol, gas] : points) {
        c.petrol.push_back(petrol);
        c.gas.push_back(gas);
    }
    return c;
}

void Put_Curve(Fake_ECU_Memory& memory, const Curve_Points& c)
{
    const auto word = [](std::int32_t v) {
        const auto w = static_cast<std::uint16_t>(std::clamp(v, 0, 0xFFFF));
        return Fake_ECU_Memory::Pair{static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w)};
    };
    for (std::size_t i = 0; i < c.petrol.size() && i < c.gas.size(); ++i) {
        const int point = static_cast<int>(i);
        memory.Set(Point_Code(point, 1), word(c.gas[i]));
        auto petrol = word(c.petrol[i]);
        if (point == c.idle_point)
            petrol.B2 |= Idle_Mark;
        memory.Set(Point_Code(point, 2), petrol);
    }
}

// Held by shared_ptr both in the model and in the callbacks given to the fake, so a request that
// arrives after the model is gone still finds it. The fields below the mutex are guarded by it. It
// is not recursive: a method that locks must not be called with it held.
struct Fake_Engine_Model::State {
    State(const Fake_ECU_Memory& m, const ECU_Identity& id, const Engine_Model_Setup& s)
        : memory(m),
          cls(m.Class()),
          engine(std::make_shared<Fake_Engine>(m.Class(), Version_Number(id.version), id.block_len_data, s.sensors)),
          setup(s),
          last_point(m.Class() == Class_Chain ? Last_Point_Six : s.last_point)
    {
    }

    Fake_ECU_Memory memory;
    const std::uint8_t cls;
    const std::shared_ptr<Fake_Engine> engine;

    mutable std::mutex mutex;
    Engine_Model_Setup setup;
    int last_point;
    bool stopped = false;
    bool pulses_dropped = false;
    bool refuse_gas = false;
    int garble = 0;
    unsigned forced = 0;
    Engine_Mode mode = Engine_Mode::Petrol;
    // Counts live states and also drives the jitter and the lambda swing.
    long answers = 0;

    std::vector<Mode_Frame> modes;
    std::vector<Curve_Write> curve_writes;
    std::vector<std::pair<std::uint8_t, Fake_ECU_Memory::Pair>> factor_writes;
    std::function<void(const Curve_Write&)> curve_observer;
    std::function<void(Engine_State&)> live_overlay;
    std::function<void(const Bytes&)> request_observer;
    // The chain family writes the curve one point code a frame.
    std::vector<std::pair<std::uint8_t, std::uint16_t>> chain_words;

    // Four cylinders give (1 << 4) - 1 = 0xF. The clamp keeps the mask within the eight places of
    // the per-cylinder arrays.
    unsigned All() const { return (1u << std::clamp(setup.cylinders, 0, 8)) - 1; }

    // Called with the mutex held.
    Curve_Points Curve() const
    {
        Curve_Points c;
        for (int point = 0; point <= last_point; ++point) {
            const auto gas = memory.Get(Point_Code(point, 1)).value_or(Fake_ECU_Memory::Pair{});
            const auto petrol = memory.Get(Point_Code(point, 2)).value_or(Fake_ECU_Memory::Pair{});
            c.gas.push_back(Word_Of(gas));
            // The mark is masked off the time for every point, but reported as idle_point only
            // from point 1 on. If several points carry it, the last one wins.
            c.petrol.push_back(Word_Of(petrol) & 0x7FFF);
            if (point > 0 && (petrol.B2 & Idle_Mark))
                c.idle_point = point;
        }
        return c;
    }

    // Each code holds two cylinders, high byte first: 's' cylinders 1 and 2, 't' 3 and 4, 'u' 5
    // and 6. A zero byte counts as not written and reads as 128.
    std::array<std::uint8_t, 6> Factors() const
    {
        std::array<std::uint8_t, 6> f{};
        f.fill(Factor_One);
        const std::array<std::uint8_t, 3> codes{'s', 't', 'u'};
        for (std::size_t k = 0; k < codes.size(); ++k) {
            const auto p = memory.Get(codes[k]);
            if (!p)
                continue;
            f[2 * k] = p->B2 ? p->B2 : Factor_One;
            f[2 * k + 1] = p->B3 ? p->B3 : Factor_One;
        }
        return f;
    }

    // Called with the mutex held.
    double Petrol_On_Gas(unsigned cylinders) const { return Petrol_On_Gas(cylinders, Curve()); }

    // Adds up the gas or petrol each cylinder gets, in units of what it needs, and scales the base
    // time by cylinders / sum. With 2 of 4 on gas and the ECU's curve at 80 % of the ideal, the
    // sum is 2 * 0.8 + 2 = 3.6, the trim 1.111 and a base of 3000 becomes 3333. Does not lock; the
    // caller must hold the mutex.
    double Petrol_On_Gas(unsigned cylinders, const Curve_Points& curve) const
    {
        const double base = setup.petrol_us;
        // Bits of cylinders the setup does not have are dropped, so forcing only those leaves the
        // base time.
        cylinders &= All();
        if (cylinders == 0 || setup.cylinders <= 0)
            return base;
        const double ecu = Curve_Gas_At(curve, base);
        const double ideal = Curve_Gas_At(setup.ideal, base);
        const double relative = ideal > 0 ? std::max(ecu, 0.0) / ideal : Trim_Max;
        const auto factors = Factors();
        double fuel = 0;
        for (int k = 0; k < setup.cylinders; ++k) {
            const auto c = static_cast<std::size_t>(k);
            if (cylinders & (1u << k)) {
                // The factor codes cover six cylinders; the seventh and eighth run at 1.0.
                const double factor = k < 6 ? factors[c] / double(Factor_One) : 1.0;
                fuel += relative * setup.injector_ratio[c] * factor;
            } else {
                fuel += 1;
            }
        }
        const double trim = fuel > 0 ? setup.cylinders / fuel : Trim_Max;
        return base * std::clamp(trim, Trim_Min, Trim_Max);
    }

    // Fills the state in layers and returns early: sensors and mode first, then speed and lambda,
    // then pulses. A stopped engine therefore still reports its temperatures, pressures and mode,
    // and one with lost pulses still turns.
    Engine_State Live_State()
    {
        std::lock_guard lock(mutex);
        const long n = answers++;
        Engine_State s;
        s.vaporiser_c = setup.vaporiser_c;
        s.gas_c = setup.gas_c;
        s.inside_c = setup.inside_c;
        s.vaporiser_bar = setup.vaporiser_bar;
        s.collector_bar = setup.collector_bar;
        s.supply_v = setup.supply_v;
        s.pressure_normal = true;
        s.mode = forced ? Engine_Mode::Gas : mode;
        if (stopped)
            return s;
        s.engine_running = true;
        s.rpm = setup.rpm;
        s.lambda_v = setup.lambda_v * (n % 2 ? 0.5 : 1.5);  // the probe swings
        if (pulses_dropped)
            return s;
        const double petrol = Petrol_On_Gas(forced);
        const Curve_Points curve = Curve();
        const auto factors = Factors();
        for (int k = 0; k < setup.cylinders && k < 8; ++k) {
            const auto c = static_cast<std::size_t>(k);
            // The cylinder number shifts the phase, so neighbours differ within one answer.
            // Multiplying before the division keeps the pattern: jitter_us = 2 gives +2, -1, +1,
            // -2 µs, which cancel over four answers.
            const int jitter =
                Jitter_Pattern[static_cast<std::size_t>(n + k) % Jitter_Pattern.size()] * setup.jitter_us / 2;
            const int p = static_cast<int>(std::lround(petrol)) + jitter;
            // At least 1, so that a running cylinder is not mistaken for one with lost pulses.
            s.petrol_us[c] = std::max(p, 1);
            if (forced & (1u << k)) {
                s.on_gas[c] = true;
                const double factor = k < 6 ? factors[c] / double(Factor_One) : 1.0;
                // Worked out from the jittered petrol time, so the two times in one answer agree
                // with the curve.
                s.gas_us[c] = std::max(0, static_cast<int>(std::lround(Curve_Gas_At(curve, p) * factor)));
            }
        }
        return s;
    }

    // The overlay is copied under the lock and called without it, since it may call the model's
    // own locking methods, which would deadlock.
    std::optional<Bytes> Live_Answer(const Bytes& request)
    {
        Engine_State live = Live_State();
        std::function<void(Engine_State&)> overlay;
        {
            std::lock_guard lock(mutex);
            overlay = live_overlay;
        }
        if (overlay)
            overlay(live);
        engine->Set(live);
        std::optional<Bytes> answer = engine->Respond(request);
        std::lock_guard lock(mutex);
        if (answer && !answer->empty() && garble != 0) {
            // The last byte is the sum; adding one makes it wrong and leaves the length and data
            // intact. A negative count is not run down, so it lasts until it is set again.
            answer->back() = static_cast<std::uint8_t>(answer->back() + 1);
            if (garble > 0)
                --garble;
        }
        return answer;
    }

    // The frame is recorded with the curve and pairs held at that moment, even when the forcing is
    // then refused.
    void Take_Mode(const Bytes& frame)
    {
        Mode_Frame m = Decode_Mode_Frame(frame);
        m.held = memory.Pairs();
        std::lock_guard lock(mutex);
        m.curve = Curve();
        modes.push_back(m);
        switch (m.kind) {
        case Mode_Kind::Petrol:
            forced = 0;
            mode = Engine_Mode::Petrol;
            break;
        case Mode_Kind::Automatic:
            forced = 0;
            mode = Engine_Mode::Automatic;
            break;
        case Mode_Kind::Gas_Forcing:
            if (!refuse_gas)
                forced = (m.cylinders ? m.cylinders : All()) & All();
            break;
        case Mode_Kind::Other:
            break;
        }
    }

    // The curve codes of a write; the ECU's memory has already taken them.
    void Take_Curve_Words(std::uint8_t cmd, const std::vector<std::pair<std::uint8_t, std::uint16_t>>& words,
                          bool whole)
    {
        std::function<void(const Curve_Write&)> observer;
        Curve_Write write;
        {
            std::lock_guard lock(mutex);
            if (whole && cls == Class_Script) {
                const bool nine = std::any_of(words.begin(), words.end(),
                                              [](const auto& w) { return Decode_Point_Code(w.first).point > 5; });
                // Must come before Curve(), which reads up to last_point; otherwise the record of
                // a first nine-point write would hold only six points.
                last_point = nine ? Last_Point_Nine : Last_Point_Six;
            }
            write.command = cmd;
            write.words = words;
            write.curve = Curve();
            curve_writes.push_back(write);
            observer = curve_observer;
        }
        // Called after the lock is released and with a local copy, so the observer may query the
        // model.
        if (observer)
            observer(write);
    }

    // Expects at least the class and command bytes, which the caller checks. Commands it does not
    // know, the live request among them, fall through without effect.
    void Take_Write(const Bytes& f)
    {
        const std::uint8_t cmd = f[1];
        if (cmd == Cmd_Mode) {
            Take_Mode(f);
            return;
        }
        if (cls == Class_Script && (cmd == '2' || cmd == '3' || cmd == '4')) {
            std::vector<std::pair<std::uint8_t, std::uint16_t>> words;
            bool slopes = false;
            // Triples of code, high byte, low byte start after the command. The bound i + 3 < size
            // keeps the closing sum from being read as data.
            for (std::size_t i = 2; i + 3 < f.size(); i += 3) {
                const std::uint8_t code = f[i];
                const Point_Of_Code p = Decode_Point_Code(code);
                if (p.point >= 0 && p.which > 0)
                    words.emplace_back(code, static_cast<std::uint16_t>(f[i + 1] << 8 | f[i + 2]));
                slopes = slopes || (p.point >= 0 && p.which == 0);
                if (Is_Factor_Code(code)) {
                    std::lock_guard lock(mutex);
                    factor_writes.emplace_back(code, Fake_ECU_Memory::Pair{f[i + 1], f[i + 2]});
                }
            }
            // A write is whole when it carries slopes and at least 12 gas and petrol words, the
            // six points' worth. A smaller write changes points but leaves the curve's length
            // alone.
            if (!words.empty())
                Take_Curve_Words(cmd, words, slopes && words.size() >= 2 * (Last_Point_Six + 1));
            return;
        }
        if (cls != Class_Chain || f.size() < 5)
            return;
        if (Is_Factor_Code(cmd)) {
            std::lock_guard lock(mutex);
            factor_writes.emplace_back(cmd, Fake_ECU_Memory::Pair{f[2], f[3]});
            return;
        }
        const Point_Of_Code p = Decode_Point_Code(cmd);
        if (p.point < 0)
            return;
        std::vector<std::pair<std::uint8_t, std::uint16_t>> words;
        {
            std::lock_guard lock(mutex);
            if (p.which > 0)
                chain_words.emplace_back(cmd, static_cast<std::uint16_t>(f[2] << 8 | f[3]));
            // The chain's curve write runs on to the last petrol point of six.
            if (cmd != Point_Code(Last_Point_Six, 2))
                return;
            // The swap also empties the list for the next write.
            words.swap(chain_words);
        }
        Take_Curve_Words(cmd, words, false);
    }
};

Fake_Engine_Model::Fake_Engine_Model(Fake_ECU& ecu, const Fake_ECU_Memory& memory, const ECU_Identity& id,
                                     const Engine_Model_Setup& setup)
    : state_(std::make_shared<State>(memory, id, setup))
{
    // The callbacks capture the shared state, not this, because the fake keeps them after the
    // model is destroyed.
    std::shared_ptr<State> state = state_;
    ecu.On(state->cls, '#', [state](const Bytes& request) { return state->Live_Answer(request); });
    ecu.On_Answered([state](const Bytes& request, const Bytes&) {
        if (request.size() < 2 || request[0] != state->cls)
            return;
        state->Take_Write(request);
        std::function<void(const Bytes&)> observer;
        {
            std::lock_guard lock(state->mutex);
            observer = state->request_observer;
        }
        if (observer)
            observer(request);
    });
}

// Drops the callers' functions, which may refer to objects about to go. The fake goes on answering
// from the state.
Fake_Engine_Model::~Fake_Engine_Model()
{
    std::lock_guard lock(state_->mutex);
    state_->curve_observer = nullptr;
    state_->live_overlay = nullptr;
    state_->request_observer = nullptr;
}

// Runs with the lock held, so the function must not call the model. last_point and sensors were
// taken over at construction; changing them here has no effect.
void Fake_Engine_Model::Change(const std::function<void(Engine_Model_Setup&)>& change)
{
    std::lock_guard lock(state_->mutex);
    change(state_->setup);
}

Engine_Model_Setup Fake_Engine_Model::Setup() const
{
    std::lock_guard lock(state_->mutex);
    return state_->setup;
}

void Fake_Engine_Model::Stop_Engine()
{
    std::lock_guard lock(state_->mutex);
    state_->stopped = true;
}

// Forcing and mode outlast a stop, so the engine resumes on the cylinders that were on gas.
void Fake_Engine_Model::Start_Engine()
{
    std::lock_guard lock(state_->mutex);
    state_->stopped = false;
}

void Fake_Engine_Model::Drop_Pulses(bool dropped)
{
    std::lock_guard lock(state_->mutex);
    state_->pulses_dropped = dropped;
}

// Replaces the count still outstanding rather than adding to it.
void Fake_Engine_Model::Garble_Live(int count)
{
    std::lock_guard lock(state_->mutex);
    state_->garble = count;
}

// Affects later forcing frames only; cylinders already on gas stay there.
void Fake_Engine_Model::Refuse_Gas(bool refuse)
{
    std::lock_guard lock(state_->mutex);
    state_->refuse_gas = refuse;
}

void Fake_Engine_Model::Back_To_Petrol()
{
    std::lock_guard lock(state_->mutex);
    state_->forced = 0;
    state_->mode = Engine_Mode::Petrol;
}

void Fake_Engine_Model::On_Live(std::function<void(Engine_State&)> overlay)
{
    std::lock_guard lock(state_->mutex);
    state_->live_overlay = std::move(overlay);
}

void Fake_Engine_Model::On_Request(std::function<void(const Bytes&)> observer)
{
    std::lock_guard lock(state_->mutex);
    state_->request_observer = std::move(observer);
}

unsigned Fake_Engine_Model::Forced() const
{
    std::lock_guard lock(state_->mutex);
    return state_->forced;
}

double Fake_Engine_Model::Petrol_On_Gas(unsigned cylinders) const
{
    std::lock_guard lock(state_->mutex);
    return state_->Petrol_On_Gas(cylinders);
}

double Fake_Engine_Model::Petrol_On_Gas(unsigned cylinders, const Curve_Points& ecu_curve) const
{
    std::lock_guard lock(state_->mutex);
    return state_->Petrol_On_Gas(cylinders, ecu_curve);
}

unsigned Fake_Engine_Model::All_Cylinders() const
{
    std::lock_guard lock(state_->mutex);
    return state_->All();
}

Curve_Points Fake_Engine_Model::ECU_Curve() const
{
    std::lock_guard lock(state_->mutex);
    return state_->Curve();
}

std::array<std::uint8_t, 6> Fake_Engine_Model::ECU_Factors() const
{
    std::lock_guard lock(state_->mutex);
    return state_->Factors();
}

std::vector<Mode_Frame> Fake_Engine_Model::Mode_Frames() const
{
    std::lock_guard lock(state_->mutex);
    return state_->modes;
}

std::vector<Curve_Write> Fake_Engine_Model::Curve_Writes() const
{
    std::lock_guard lock(state_->mutex);
    return state_->curve_writes;
}

std::vector<std::pair<std::uint8_t, Fake_ECU_Memory::Pair>> Fake_Engine_Model::Factor_Writes() const
{
    std::lock_guard lock(state_->mutex);
    return state_->factor_writes;
}

// The count of live answers, the forcing and the words of an unfinished chain write are kept.
void Fake_Engine_Model::Clear_Records()
{
    std::lock_guard lock(state_->mutex);
    state_->modes.clear();
    state_->curve_writes.clear();
    state_->factor_writes.clear();
}

void Fake_Engine_Model::On_Curve_Write(std::function<void(const Curve_Write&)> observer)
{
    std::lock_guard lock(state_->mutex);
    state_->curve_observer = std::move(observer);
}

long Fake_Engine_Model::Live_Answers() const
{
    std::lock_guard lock(state_->mutex);
    return state_->answers;
}

}  // namespace test_support
