// The simulated car behind Drova's real window, read as the installation
// check reads it: the program's own live values after its port, link and
// decoder. A healthy car sits inside every limit of the check, heats up and
// holds its pressure with the gas valves closed; each fault moves the value
// its step tests across that step's limit; petrol and gas are switched by
// the window's injector button through the ECU's real mode frames.
#include "drova_link_fixture.h"

#include <cmath>
#include <cstdlib>

#include "link/live_data.h"
#include "link/live_status.h"
#include "link/live_work_mode.h"
#include "link/request_codes.h"
#include "support/simulated_car.h"
#include "tools/inject_detect.h"

namespace drova_test {
namespace {

using test_support::Car_Sensor;
using test_support::Car_Setup;
using test_support::Injection_Kind;
using test_support::Manual_Car_Clock;
using test_support::Simulated_Car;
namespace Limit = test_support::Check_Limit;

const Family Firmware_PMC{Class_Script, "6.50"};
const Family Firmware_Plain{Class_Script, "4.30"};

class Car_Test : public Drova_Link_Test {
protected:
    void TearDown() override
    {
        fake.Stop_Answering();
        car.reset();
        Drova_Link_Test::TearDown();
    }

    Simulated_Car& Make_Car(const Family& f, const Car_Setup& setup = {})
    {
        Make_ECU(f);
        car.emplace(fake, *memory, setup);
        car->Set_Clock(clock.Clock());
        return *car;
    }

    // Car time goes on; returns once the program has decoded an answer of the new time.
    void Advance(double seconds)
    {
        clock.Advance(seconds);
        Fresh();
    }

    void Fresh()
    {
        const long from = car->Live_Answers();
        ASSERT_TRUE(Wait_Until([&] { return car->Live_Answers() >= from + 2; }, 5000));
    }

    Speed_Button* Gas_Button() const { return window->View.Injectors->Gas_Inject(1); }

    // The window's injector button 1: down forces cylinder 1 on gas, up
    // returns to petrol.
    void Gas(bool on)
    {
        ASSERT_TRUE(Wait_Until([&] { return Gas_Button()->isEnabled(); }, 3000));
        ASSERT_NE(Gas_Button()->Down(), on);
        Gas_Button()->click();
        ASSERT_EQ(Gas_Button()->Down(), on);
    }

    // The leakage test's sequence: gas, the reference a second later, back
    // to petrol, the change ten seconds later. Returns the change and
    // whether the ECU was on gas at the reference.
    std::pair<int, bool> Tightness()
    {
        Gas(true);
        const std::size_t before = car->Mode_Frames().size();
        EXPECT_TRUE(Wait_Until([&] { return car->Mode_Frames().size() > before; }, 3000));
        Fresh();
        Advance(Limit::Tightness_Reference_S);
        const int reference = PressureVap_Current;
        const bool on_gas = Work_Mode == 4;
        Gas(false);
        EXPECT_TRUE(Wait_Until([&] { return car->Ends_On_Petrol(); }, 3000));
        Fresh();
        Advance(Limit::Tightness_Closed_S);
        return {std::abs(reference - PressureVap_Current), on_gas};
    }

    Manual_Car_Clock clock;
    std::optional<Simulated_Car> car;
};

bool Within(int value, int low, int high)
{
    return value >= low && value <= high;
}

void Expect_Pressures_Pass()
{
    EXPECT_TRUE(Within(PressureVap_Current, Limit::Reducer_Low, Limit::Reducer_High)) << PressureVap_Current;
    EXPECT_TRUE(Within(PressureCollector_Current, Limit::Manifold_Low, Limit::Manifold_High))
        << PressureCollector_Current;
    EXPECT_TRUE(Within(PressureDifferential_Current, Limit::Differential_Low, Limit::Differential_High))
        << PressureDifferential_Current;
}

void Expect_Sensors_Pass()
{
    for (const int t : {TempVap_Current, TempGas_Current})
        EXPECT_TRUE(Within(t, Limit::Temperature_Low, Limit::Temperature_High)) << t;
    for (const int p : {PressureVap_Current, PressureCollector_Current})
        EXPECT_TRUE(Within(p, Limit::Sensor_Pressure_Low, Limit::Sensor_Pressure_High)) << p;
}

class Healthy_Car : public Car_Test, public ::testing::WithParamInterface<Family> {};

TEST_P(Healthy_Car, Passes_Every_Limit_Heats_Up_And_Switches_Through_The_Windows_Frames)
{
    Make_Car(GetParam());
    ASSERT_TRUE(Start_Connected());
    Fresh();

    // Idling on petrol, every injector firing, the reducer cold.
    EXPECT_TRUE(Engine_Running);
    EXPECT_EQ(Work_Mode, 1);
    EXPECT_EQ(RPM_Current, 800);
    for (int k = 0; k < 4; ++k)
        EXPECT_GT(Petrol_Time_Smooth[static_cast<std::size_t>(k)], 0) << "cylinder " << k + 1;
    EXPECT_EQ(TempVap_Current, 150);
    EXPECT_LT(TempVap_Current, Limit::Heating_First);
    Expect_Sensors_Pass();
    Expect_Pressures_Pass();  // the reducer still holds the last drive's gas

    // Gas on cylinder 1: the ECU answers the window's frame and reports gas.
    Gas(true);
    ASSERT_TRUE(Wait_Until([] { return Work_Mode == 4; }, 3000));
    EXPECT_EQ(car->Model().Forced(), 1u);
    EXPECT_TRUE(Gas_Flags[0]);
    EXPECT_FALSE(Gas_Flags[1]);
    Advance(2);
    Expect_Sensors_Pass();
    Expect_Pressures_Pass();
    EXPECT_EQ(PressureDifferential_Current, 100);
    Gas(false);
    ASSERT_TRUE(Wait_Until([] { return Work_Mode == 1; }, 3000));
    EXPECT_TRUE(car->Ends_On_Petrol());
    EXPECT_EQ(car->Model().Forced(), 0u);

    // The reducer heats while the engine runs: 21 °C after about 13 s, 50 °C
    // after about 104 s (two of them went by on gas).
    Advance(9);
    EXPECT_LT(TempVap_Current, Limit::Heating_First);
    Advance(3);
    EXPECT_GE(TempVap_Current, Limit::Heating_First);
    EXPECT_LT(TempVap_Current, Limit::Heating_Second);
    Advance(91);
    EXPECT_GE(TempVap_Current, Limit::Heating_Second);
    EXPECT_GT(TempGas_Current, 150);
    EXPECT_LT(TempGas_Current, TempVap_Current);
    Expect_Sensors_Pass();

    // Tight: the pressure held with the valves closed.
    const auto [change, on_gas] = Tightness();
    EXPECT_TRUE(on_gas);
    EXPECT_LE(change, Limit::Tightness_Change);
}

INSTANTIATE_TEST_SUITE_P(Installer, Healthy_Car, ::testing::Values(Firmware_Plain, Firmware_PMC));

}  // namespace
}  // namespace drova_test
