// The simulated car from the program's side of the line with plain POSIX
// calls, on a clock moved by hand: the data-saved bit after writes in either
// family, the RPM signal's settings, and the two clocks. What the program
// reads from the car is tested through Drova's window
// (tests/installer/simulated_car_test.cpp).
#include "support/simulated_car.h"

#include <thread>

#include <gtest/gtest.h>
#include <cmath>

#include "support/pty_line.h"

namespace test_support {
namespace {

constexpr int Car_Status_At = 6;
constexpr int Car_Period_At = 2;
constexpr std::uint8_t Saved_Bit = 0x10;
constexpr std::uint8_t Running_Bit = 0x80;

struct Car_Family {
    std::uint8_t cls;
    const char* version;
    bool low_first;
};

void PrintTo(const Car_Family& c, std::ostream* os)
{
    *os << (c.cls == Class_Chain ? "chain " : "script ") << c.version;
}

class Car_Line_Test : public ::testing::TestWithParam<Car_Family> {
protected:
    void Make(const Car_Setup& setup = {})
    {
        id.version = GetParam().version;
        memory.emplace(GetParam().cls, id);
        memory->Attach(ecu);
        car.emplace(ecu, *memory, setup);
        car->Set_Clock(clock.Clock());
        line.emplace(ecu.Port_Path());
        ASSERT_GE(line->Fd(), 0);
    }

    void TearDown() override
    {
        ecu.Stop_Answering();
        car.reset();
    }

    std::uint8_t Cls() const { return GetParam().cls; }

    Bytes Ask(const Bytes& request, std::size_t answer_len)
    {
        line->Write(request);
        return line->Read(answer_len);
    }

    int Word(const Bytes& f, int at) const
    {
        const int a = f[static_cast<std::size_t>(at)];
        const int b = f[static_cast<std::size_t>(at + 1)];
        return GetParam().low_first ? (b << 8 | a) : (a << 8 | b);
    }

    int Status()
    {
        const Bytes f = Ask(Make_Frame(Cls(), '#', {'#', '#'}), id.block_len_data + 3u);
        EXPECT_EQ(f.size(), id.block_len_data + 3u);
        return f.size() > Car_Status_At + 1 ? Word(f, Car_Status_At) >> 8 : -1;
    }

    bool Saved() { return (Status() & Saved_Bit) != 0; }

    // A write the ECU keeps: one parameter frame of the chain family, an
    // announced block of the script family.
    void Write()
    {
        if (Cls() == Class_Chain) {
            Ask(Make_Frame(Cls(), 'A', {0x00, 0x79}), 3);
            return;
        }
        const Bytes block = Make_Frame(Cls(), '2', {'A', 0x00, 0x79});
        Ask(Make_Frame(Cls(), '1', {0, static_cast<std::uint8_t>(block.size())}), 3);
        Ask(block, 3);
    }

    ECU_Identity id;
    Fake_ECU ecu;
    Manual_Car_Clock clock;
    std::optional<Fake_ECU_Memory> memory;
    std::optional<Simulated_Car> car;
    std::optional<Line> line;
};

// Up on the next answers (two here); a second write while it is up gets its
// own rise after one answer without it, so each save is seen.
TEST_P(Car_Line_Test, Data_Saved_Rises_After_Each_Write_For_Two_Answers)
{
    Car_Setup held;
    held.saved_answers = 2;
    Make(held);
    EXPECT_TRUE(Status() & Running_Bit);
    EXPECT_FALSE(Saved());
    Write();
    EXPECT_TRUE(Saved());
    Write();
    EXPECT_TRUE(Saved());
    EXPECT_FALSE(Saved());
    EXPECT_TRUE(Saved());
    EXPECT_TRUE(Saved());
    EXPECT_FALSE(Saved());
    clock.Advance(5);
    EXPECT_FALSE(Saved());
    EXPECT_EQ(car->Saves(), 2);
}

TEST_P(Car_Line_Test, Data_Saved_Waits_For_The_ECUs_Time_To_Save)
{
    Car_Setup later;
    later.save_delay_s = 0.1;
    Make(later);
    Write();
    EXPECT_FALSE(Saved());
    clock.Advance(0.2);
    EXPECT_TRUE(Saved());
    EXPECT_FALSE(Saved());
    EXPECT_EQ(car->Saves(), 1);
}

TEST_P(Car_Line_Test, The_Speed_Follows_The_RPM_Settings_The_ECU_Holds)
{
    Car_Setup setup;
    setup.rpm_signal = [](int source, int threshold) { return source == 2 && threshold <= 300 ? 750 : 1500; };
    Make(setup);
    const auto rpm = [&] {
        const Bytes f = Ask(Make_Frame(Cls(), '#', {'#', '#'}), id.block_len_data + 3u);
        const int period = f.size() > Car_Period_At + 1 ? Word(f, Car_Period_At) : 0;
        return period > 0 ? static_cast<int>(std::lround(30'000'000.0 / period)) : 0;
    };
    EXPECT_EQ(rpm(), 1500);
    memory->Set('E', {0, 2});
    memory->Set(0x80, {0, 100});
    EXPECT_EQ(rpm(), 750);
    car->Stall_Now();
    EXPECT_EQ(rpm(), 0);
}

// Pulled now, the port is gone; plugged back, the same path reaches the
// same car, which kept its gas.
TEST_P(Car_Line_Test, The_Cable_Pulled_Now_And_Plugged_Back)
{
    Make();
    EXPECT_TRUE(car->Ends_On_Petrol());  // never forced
    Ask(Make_Frame(Cls(), Cmd_Mode, {0x00, 0x14}), 3);
    ASSERT_EQ(car->Model().Forced(), 1u);
    EXPECT_FALSE(car->Ends_On_Petrol());
    car->Pull_Cable_Now();
    EXPECT_TRUE(car->Cable_Pulled());
    EXPECT_LT(Line(ecu.Port_Path()).Fd(), 0);
    car->Plug_Cable();
    EXPECT_FALSE(car->Cable_Pulled());
    line.emplace(ecu.Port_Path());
    ASSERT_GE(line->Fd(), 0);
    EXPECT_TRUE(Status() & Running_Bit);
    EXPECT_EQ(car->Model().Forced(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Car, Car_Line_Test,
                         ::testing::Values(Car_Family{Class_Chain, "2.30", false},
                                           Car_Family{Class_Script, "3.10", false},
                                           Car_Family{Class_Script, "6.10", true}));

TEST(Car_Clock, Scaled_Runs_Faster_And_Manual_Copies_Share_Their_Time)
{
    const Car_Clock fast = Scaled_Car_Clock(1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(fast(), 20.0);

    Manual_Car_Clock hand;
    const Car_Clock copy = hand.Clock();
    EXPECT_EQ(copy(), 0.0);
    hand.Advance(2.5);
    EXPECT_EQ(copy(), 2.5);
    EXPECT_EQ(hand.Now(), 2.5);
}

}  // namespace
}  // namespace test_support
