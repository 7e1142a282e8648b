// The engine model behind the fake ECU, from the program's side of the line
// with plain POSIX calls: the mixture rule, the live answer's byte order of
// each family and firmware, the records of mode frames and curve writes, and
// the faults.
#include "support/fake_engine_model.h"

#include <cmath>
#include <mutex>

#include <gtest/gtest.h>

#include "support/pty_line.h"

namespace test_support {
namespace {

// Frame indexes of the live answer (class and command count).
constexpr int Period_At = 2;
// Index of the word whose high byte, once the byte order is undone, holds the work mode; the
// status word below is read the same way.
constexpr int Mode_At = 4;
constexpr int Status_At = 6;
// The first four cylinders only, one 16-bit word each.
constexpr std::array<int, 4> Petrol_At{20, 22, 24, 26};
constexpr std::array<int, 4> Gas_At{28, 30, 32, 34};
// 50 data bytes plus class, command and sum.
constexpr int Live_Len = 50 + 3;

// low_first tells in which order the two bytes of a live word arrive. It concerns the live answer
// only; the curve is written high byte first for every family.
struct Family_Case {
    std::uint8_t cls;
    const char* version;
    bool low_first;
};

// GoogleTest finds this by name and uses it to print the parameter when a case fails.
void PrintTo(const Family_Case& c, std::ostream* os)
{
    *os << (c.cls == Class_Chain ? "chain " : "script ") << c.version;
}

const Family_Case Families[] = {
    {Class_Chain, "2.30", false},
    {Class_Script, "3.10", false},
    {Class_Script, "6.10", true},
};

// Ideal curve: the engine needs 5000 µs of gas at 3000 µs of petrol.
const Curve_Points Ideal = Make_Curve({{0, 1000}, {2000, 3666}, {5000, 8666}, {10000, 17000}, {15000, 25000}, {20000, 30000}});

// Scales the gas and keeps the petrol points, so at any petrol time the result is r times the
// original, apart from rounding to whole microseconds.
Curve_Points Scaled(const Curve_Points& c, double r)
{
    Curve_Points s = c;
    for (std::int32_t& g : s.gas)
        g = static_cast<std::int32_t>(std::lround(g * r));
    return s;
}

// Puts a four-cylinder engine with a 3000 µs base time behind a pseudo-terminal, and starts with
// the ECU's curve equal to the ideal. Members are destroyed in reverse order, so the line and the
// model go before the memory and the fake.
class Engine_Model_Test : public ::testing::TestWithParam<Family_Case> {
protected:
    void SetUp() override
    {
        id.version = GetParam().version;
        memory.emplace(GetParam().cls, id);
        // The curve goes in before the model is built, as the model requires.
        Put_Curve(*memory, Ideal);
        memory->Attach(ecu);
        Engine_Model_Setup setup;
        setup.ideal = Ideal;
        model.emplace(ecu, *memory, id, setup);
        line.emplace(ecu.Port_Path());
        ASSERT_GE(line->Fd(), 0);
    }

    // Ends the fake's answering while the model and the memory still exist.
    void TearDown() override { ecu.Stop_Answering(); }

    std::uint8_t Cls() const { return GetParam().cls; }

    // Waits for the answer before returning, so requests go out one at a time.
    Bytes Ask(const Bytes& request, std::size_t answer_len)
    {
        line->Write(request);
        return line->Read(answer_len);
    }

    Bytes Live() { return Ask(Make_Frame(Cls(), '#', {'#', '#'}), Live_Len); }

    // Undoes the family's byte order: 3000 arrives as 0B B8, or as B8 0B when the low byte comes
    // first.
    int Word(const Bytes& f, int at) const
    {
        const int a = f[static_cast<std::size_t>(at)];
        const int b = f[static_cast<std::size_t>(at + 1)];
        return GetParam().low_first ? (b << 8 | a) : (a << 8 | b);
    }

    // The mean petrol time of a cylinder over four answers (one jitter cycle).
    double Petrol_Mean(int cylinder)
    {
        double sum = 0;
        // Any four answers in a row cover the whole jitter pattern, so its phase at the start does
        // not matter and the offsets cancel.
        for (int i = 0; i < 4; ++i) {
            const Bytes f = Live();
            EXPECT_EQ(f.size(), static_cast<std::size_t>(Live_Len));
            if (f.size() == static_cast<std::size_t>(Live_Len))
                sum += Word(f, Petrol_At[static_cast<std::size_t>(cylinder)]);
        }
        return sum / 4;
    }

    void Mode(std::uint8_t b2, std::uint8_t b3) { Ask(Make_Frame(Cls(), 0x22, {b2, b3}), 3); }

    // Sends all 18 codes of six points, with 128 in each slope. The script family needs those
    // slopes: without them the model would not take the block for a whole write.
    void Write_Curve(const Curve_Points& c)
    {
        const auto word = [](std::int32_t v) { return std::pair<std::uint8_t, std::uint8_t>(v >> 8, v & 0xFF); };
        if (Cls() == Class_Chain) {
            // One frame a code; the last, petrol of point 5, is the one that completes the write
            // in the model.
            for (int point = 0; point < 6; ++point)
                for (int which = 0; which < 3; ++which) {
                    const std::int32_t v = which == 0 ? 128 : which == 1 ? c.gas[point] : c.petrol[point];
                    const auto [hi, lo] = word(v);
                    Ask(Make_Frame(Cls(), Point_Code(point, which), {hi, lo}), 3);
                }
            return;
        }
        Bytes data;
        for (int point = 0; point < 6; ++point)
            for (int which = 0; which < 3; ++which) {
                const std::int32_t v = which == 0 ? 128 : which == 1 ? c.gas[point] : c.petrol[point];
                const auto [hi, lo] = word(v);
                data.insert(data.end(), {Point_Code(point, which), hi, lo});
            }
        const Bytes block = Make_Frame(Cls(), '3', data);
        // The block's length is announced first: 18 triples and three framing bytes make 57, which
        // fits the low byte.
        Ask(Make_Frame(Cls(), '1', {0, static_cast<std::uint8_t>(block.size())}), 3);
        Ask(block, 3);
    }

    ECU_Identity id;
    Fake_ECU ecu;
    std::optional<Fake_ECU_Memory> memory;
    std::optional<Fake_Engine_Model> model;
    std::optional<Line> line;
};

// The controller's petrol time follows the gas the forced cylinders get.
TEST_P(Engine_Model_Test, Petrol_Time_On_Gas_Follows_Ideal_Over_ECU_Curve)
{
    struct Case {
        const char* name;
        double ecu_over_ideal;
        std::uint8_t b2, b3;  // the mode frame
        std::pair<std::uint8_t, Fake_ECU_Memory::Pair> factors;
        unsigned forced;
        double expected_trim;
    };
    // expected_trim is 4 / (cylinders on petrol + gas of the forced ones). Two cylinders at 0.8
    // give 4 / 3.6, so 3333 µs; one at half gives 4 / 3.5, so 3429 µs. Factors stay in the memory
    // from case to case: the last case still has cylinder 1 at 64, which does not count because
    // only cylinder 4 is forced.
    const Case cases[] = {
        {"petrol mode", 1.10, 0x00, 0x01, {'s', {128, 128}}, 0x0, 1.0},
        {"whole engine on gas, 10 % rich", 1.10, 0x00, 0x04, {'s', {128, 128}}, 0xF, 1 / 1.10},
        {"cylinders 1 and 2, 20 % lean", 0.80, 0x00, 0x34, {'s', {128, 128}}, 0x3, 4 / (2 + 1.6)},
        {"cylinder 1 at factor 50 %", 1.00, 0x00, 0x14, {'s', {64, 128}}, 0x1, 4 / (3 + 0.5)},
        {"cylinder 4 at factor 75 %", 1.00, 0x00, 0x84, {'t', {128, 96}}, 0x8, 4 / (3 + 0.75)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write_Curve(Scaled(Ideal, c.ecu_over_ideal));
        Ask(Make_Frame(Cls(), c.factors.first, {c.factors.second.B2, c.factors.second.B3}), 3);
        Mode(c.b2, c.b3);
        EXPECT_EQ(model->Forced(), c.forced);
        // The tolerance covers the scaled curve's points being rounded to whole microseconds.
        EXPECT_NEAR(model->Petrol_On_Gas(c.forced), 3000 * c.expected_trim, 2.0);
        // All four are checked, since the controller commands the same time for cylinders on
        // petrol and on gas.
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(Petrol_Mean(k), 3000 * c.expected_trim, 1.0) << "cylinder " << k + 1;

        const Bytes f = Live();
        ASSERT_EQ(f.size(), static_cast<std::size_t>(Live_Len));
        // 0x70 covers the three mode bits; any forced cylinder turns the mode to gas.
        EXPECT_EQ(Word(f, Mode_At) >> 8 & 0x70, c.forced ? 0x40 : 0x10);
        const auto factors = model->ECU_Factors();
        for (int k = 0; k < 4; ++k) {
            const bool on = (c.forced >> k) & 1;
            const int petrol = Word(f, Petrol_At[static_cast<std::size_t>(k)]);
            // Computed from the petrol time of the same answer, because the jitter moves both
            // together. The tolerance leaves room for the rounding to whole microseconds.
            const double gas = Curve_Gas_At(model->ECU_Curve(), petrol) * factors[static_cast<std::size_t>(k)] / 128.0;
            EXPECT_NEAR(Word(f, Gas_At[static_cast<std::size_t>(k)]), on ? gas : 0, 1.0) << "gas time of cylinder " << k + 1;
        }
        // Nothing is forced when the next case writes its curve.
        Mode(0x00, 0x01);
    }
}

TEST_P(Engine_Model_Test, Records_Mode_Frames_And_Whole_Curve_Writes)
{
    // The observer runs on the fake's thread, so the list needs its own lock.
    std::mutex seen_mutex;
    std::vector<Curve_Points> seen;
    model->On_Curve_Write([&](const Curve_Write& w) {
        std::lock_guard lock(seen_mutex);
        seen.push_back(w.curve);
    });
    // The last gas point becomes 37500, above Gas_Point_Max but within 16 bits: the model records
    // what it is sent and leaves judging to Curve_Fault.
    const Curve_Points richer = Scaled(Ideal, 1.25);
    // 0x41 is petrol mode (1) with the calibration flag (0x40).
    Mode(0x00, 0x41);
    Write_Curve(richer);
    Mode(0x00, 0x14);
    Mode(0x00, 0x01);

    const auto modes = model->Mode_Frames();
    ASSERT_EQ(modes.size(), 3u);
    EXPECT_EQ(modes[0].kind, Mode_Kind::Petrol);
    EXPECT_TRUE(modes[0].calibration_flag);
    EXPECT_EQ(modes[1].kind, Mode_Kind::Gas_Forcing);
    EXPECT_EQ(modes[1].cylinders, 0x1u);
    EXPECT_EQ(modes[2].kind, Mode_Kind::Petrol);
    EXPECT_FALSE(modes[2].calibration_flag);

    const auto writes = model->Curve_Writes();
    // One record for either family, though the chain sends 18 frames and the script a single
    // block.
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].words.size(), 12u);  // gas and petrol of six points
    EXPECT_EQ(writes[0].curve, richer);
    EXPECT_EQ(model->ECU_Curve(), richer);
    std::lock_guard lock(seen_mutex);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], richer);
}

TEST_P(Engine_Model_Test, Faults_Stop_The_Engine_Lose_Pulses_And_Garble_Answers)
{
    Bytes f = Live();
    ASSERT_EQ(f.size(), static_cast<std::size_t>(Live_Len));
    EXPECT_NE(Word(f, Period_At), 0);
    const int first = Word(f, Petrol_At[0]);
    // Neighbouring entries of the jitter pattern differ, so two answers in a row cannot carry the
    // same time.
    EXPECT_NE(Word(Live(), Petrol_At[0]), first) << "the petrol times move from answer to answer";

    model->Drop_Pulses(true);
    f = Live();
    EXPECT_NE(Word(f, Period_At), 0);
    for (const int at : Petrol_At)
        EXPECT_EQ(Word(f, at), 0);
    // Restored before the stop, so that the zero pulses checked next come from the stopped engine.
    model->Drop_Pulses(false);

    model->Stop_Engine();
    f = Live();
    EXPECT_EQ(Word(f, Period_At), 0);
    EXPECT_EQ(Word(f, Petrol_At[0]), 0);
    // The top bit of the status word's high byte says the engine is running.
    EXPECT_EQ(Word(f, Status_At) >> 8 & 0x80, 0) << "not running";
    model->Start_Engine();

    // One answer is garbled and the next must be sound again, which shows that the count runs
    // down. The length stays full, so only the sum gives the bad frame away.
    model->Garble_Live(1);
    f = Live();
    ASSERT_EQ(f.size(), static_cast<std::size_t>(Live_Len));
    EXPECT_NE(Sum_Of(Bytes(f.begin(), f.end() - 1)), f.back());
    f = Live();
    EXPECT_EQ(Sum_Of(Bytes(f.begin(), f.end() - 1)), f.back());
}

// Every TEST_P above runs once for each of the three families.
INSTANTIATE_TEST_SUITE_P(Families, Engine_Model_Test, ::testing::ValuesIn(Families));

TEST(Engine_Model, Mode_Frames_Decode_As_The_ECU_Reads_Them)
{
    struct Case {
        std::uint8_t b2, b3;
        Mode_Kind kind;
        unsigned cylinders;
        bool calibration, injector_test;
    };
    // 0xC1 is 0x80 | 0x40 | 0x01, so both flags are set. In 0xF4 the same two bits stand for
    // cylinders 3 and 4, so the flags must stay false. The last case ignores the low half of B2:
    // 0x24 adds only 0x20 to the 0x05 from B3.
    const Case cases[] = {
        {0x00, 0x01, Mode_Kind::Petrol, 0, false, false},
        {0x00, 0xC1, Mode_Kind::Petrol, 0, true, true},
        {0x00, 0x02, Mode_Kind::Automatic, 0, false, false},
        {0x00, 0x04, Mode_Kind::Gas_Forcing, 0, false, false},  // the whole engine
        {0x00, 0xF4, Mode_Kind::Gas_Forcing, 0x0F, false, false},
        {0x24, 0x54, Mode_Kind::Gas_Forcing, 0x25, false, false},
    };
    for (const Case& c : cases) {
        const Mode_Frame m = Decode_Mode_Frame(Make_Frame(Class_Script, 0x22, {c.b2, c.b3}));
        EXPECT_EQ(m.kind, c.kind) << int(c.b3);
        EXPECT_EQ(m.cylinders, c.cylinders) << int(c.b3);
        EXPECT_EQ(m.calibration_flag, c.calibration) << int(c.b3);
        EXPECT_EQ(m.injector_test, c.injector_test) << int(c.b3);
    }
}

TEST(Engine_Model, Curve_Fault_Names_Every_Point_Out_Of_Range)
{
    struct Case {
        const char* name;
        Curve_Points curve;
        bool fault;
    };
    // Most curves here have two or three points and so fall under the 20000 axis; the last has
    // nine, which is what lets its petrol reach 25000. Both limits are inclusive: 32000 passes and
    // 32001 does not.
    const Case cases[] = {
        {"sound six points", Ideal, false},
        {"gas at the top of the axis", Make_Curve({{0, 0}, {2000, 32000}}), false},
        {"gas above the axis", Make_Curve({{0, 1000}, {2000, 32001}}), true},
        {"negative gas", Make_Curve({{0, -1}, {2000, 3000}}), true},
        {"petrol equal to the point before", Make_Curve({{0, 1000}, {2000, 3000}, {2000, 4000}}), true},
        {"petrol falling", Make_Curve({{0, 1000}, {3000, 3000}, {2500, 4000}}), true},
        {"petrol beyond the six-point axis", Make_Curve({{0, 1000}, {20001, 3000}}), true},
        {"nine points reach 25000",
         Make_Curve({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {25000, 8}}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!Curve_Fault(c.curve).empty(), c.fault) << c.name << ": " << Curve_Fault(c.curve);
}

TEST(Engine_Model, Curve_Is_A_Polyline_Carried_On_At_Its_Ends)
{
    const Curve_Points c = Make_Curve({{1000, 2000}, {3000, 6000}, {5000, 7000}});
    EXPECT_DOUBLE_EQ(Curve_Gas_At(c, 2000), 4000);
    EXPECT_DOUBLE_EQ(Curve_Gas_At(c, 4000), 6500);
    // Below the first point the first segment's slope of 2 runs on: 2000 - 1000 * 2 = 0. Past the
    // last point the slope is 0.5, so 6000 gives 7000 + 500 = 7500.
    EXPECT_DOUBLE_EQ(Curve_Gas_At(c, 0), 0);
    EXPECT_DOUBLE_EQ(Curve_Gas_At(c, 6000), 7500);
}

}  // namespace
}  // namespace test_support
