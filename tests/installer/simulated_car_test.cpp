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
#include "config/config_file_transmit.h"
#include "record/configuration_record.h"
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
        ASSERT_TRUE(Wait_Until([&] { return car->Live_Answers() >= from + 2; }, 15000));
    }

    Speed_Button* Gas_Button() const { return window->View.Injectors->Gas_Inject(1); }

    // With the pressure low the window disables the buttons: the button
    // down and the request queued, as the check's switch to gas does it.
    void Force_Gas()
    {
        ASSERT_FALSE(Gas_Button()->isEnabled());
        Gas_Button()->Set_Down(true);
        ASSERT_TRUE(Queue_Pending_Command(Cmd_Gas_Fors));
    }

    // The window's injector button 1: down forces cylinder 1 on gas, up
    // returns to petrol.
    void Gas(bool on)
    {
        ASSERT_TRUE(Wait_Until([&] { return Gas_Button()->isEnabled(); }, 15000));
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
        EXPECT_TRUE(Wait_Until([&] { return car->Mode_Frames().size() > before; }, 15000));
        Fresh();
        Advance(Limit::Tightness_Reference_S);
        const int reference = PressureVap_Current;
        const bool on_gas = Work_Mode == 4;
        Gas(false);
        EXPECT_TRUE(Wait_Until([&] { return car->Ends_On_Petrol(); }, 15000));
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
    ASSERT_TRUE(Wait_Until([] { return Work_Mode == 4; }, 15000));
    EXPECT_EQ(car->Model().Forced(), 1u);
    EXPECT_TRUE(Gas_Flags[0]);
    EXPECT_FALSE(Gas_Flags[1]);
    Advance(2);
    Expect_Sensors_Pass();
    Expect_Pressures_Pass();
    EXPECT_EQ(PressureDifferential_Current, 100);
    Gas(false);
    ASSERT_TRUE(Wait_Until([] { return Work_Mode == 1; }, 15000));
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

// On its own clock at a hundred times real time, the car is warm within
// seconds, as a whole check run against it needs.
TEST_F(Car_Test, At_A_Hundred_Times_Real_Time_The_Reducer_Is_Warm_Within_Seconds)
{
    Car_Setup fast;
    fast.time_scale = 100;
    Make_ECU(Firmware_PMC);
    car.emplace(fake, *memory, fast);
    ASSERT_TRUE(Start_Connected());
    EXPECT_TRUE(Wait_Until([] { return TempVap_Current >= Limit::Heating_Second; }, 15000)) << TempVap_Current;
    EXPECT_LT(car->Now(), 500);
}

// A dead sensor moves its own reading out of the sensor tests' range (the
// temperatures on petrol, the pressures on gas, as the check reads them);
// the other readings still pass.
class Dead_Sensor_Car : public Car_Test, public ::testing::WithParamInterface<Car_Sensor> {};

TEST_P(Dead_Sensor_Car, Reads_Outside_The_Sensor_Test_Alone)
{
    const Car_Sensor dead = GetParam();
    Make_Car(Firmware_PMC).Dead_Sensor(dead);
    ASSERT_TRUE(Start_Connected());
    Fresh();
    if (dead == Car_Sensor::Reducer_Pressure)
        Force_Gas();  // no pressure, as far as the ECU can tell
    if (dead == Car_Sensor::Manifold_Pressure)
        Gas(true);
    if (dead == Car_Sensor::Reducer_Pressure || dead == Car_Sensor::Manifold_Pressure) {
        ASSERT_TRUE(Wait_Until([] { return Work_Mode == 4; }, 15000));
        Advance(2);
    }
    const std::array<std::pair<Car_Sensor, int>, 4> readings{{{Car_Sensor::Reducer_Temperature, TempVap_Current},
                                                              {Car_Sensor::Gas_Temperature, TempGas_Current},
                                                              {Car_Sensor::Reducer_Pressure, PressureVap_Current},
                                                              {Car_Sensor::Manifold_Pressure, PressureCollector_Current}}};
    for (const auto& [sensor, value] : readings) {
        const bool temperature = sensor == Car_Sensor::Reducer_Temperature || sensor == Car_Sensor::Gas_Temperature;
        const bool passes = temperature ? Within(value, Limit::Temperature_Low, Limit::Temperature_High)
                                        : Within(value, Limit::Sensor_Pressure_Low, Limit::Sensor_Pressure_High);
        EXPECT_EQ(passes, sensor != dead) << "sensor " << static_cast<int>(sensor) << " reads " << value;
    }
}

INSTANTIATE_TEST_SUITE_P(Installer, Dead_Sensor_Car,
                         ::testing::Values(Car_Sensor::Reducer_Temperature, Car_Sensor::Gas_Temperature,
                                           Car_Sensor::Reducer_Pressure, Car_Sensor::Manifold_Pressure),
                         [](const auto& info) {
                             switch (info.param) {
                             case Car_Sensor::Reducer_Temperature: return "Reducer_Temperature";
                             case Car_Sensor::Gas_Temperature: return "Gas_Temperature";
                             case Car_Sensor::Reducer_Pressure: return "Reducer_Pressure";
                             case Car_Sensor::Manifold_Pressure: return "Manifold_Pressure";
                             }
                             return "";
                         });

TEST_F(Car_Test, Silent_Petrol_Injectors_Read_Zero_And_The_Others_Fire)
{
    Make_Car(Firmware_PMC).No_Petrol_Pulse(0b0110);
    ASSERT_TRUE(Start_Connected());
    Advance(1);
    Fresh();
    EXPECT_GT(Petrol_Time_Smooth[0], 0);
    EXPECT_EQ(Petrol_Time_Smooth[1], 0);
    EXPECT_EQ(Petrol_Time_Smooth[2], 0);
    EXPECT_GT(Petrol_Time_Smooth[3], 0);
}

TEST_F(Car_Test, Without_Heating_The_Reducer_Never_Reaches_Either_Heating_Temperature)
{
    Car_Setup warm;
    warm.reducer_start_c = 30;
    Make_Car(Firmware_Plain, warm).No_Heating();
    ASSERT_TRUE(Start_Connected());
    Fresh();
    EXPECT_EQ(TempVap_Current, 300);
    Advance(600);
    EXPECT_EQ(TempVap_Current, 300);
    EXPECT_GE(TempVap_Current, Limit::Heating_First);
    EXPECT_LT(TempVap_Current, Limit::Heating_Second);
}

// The leakage test's sequence on a tight car, a leaking one and one whose
// ECU will not switch to gas.
enum class Gas_System { Tight, Leaking, Refusing };

class Leakage : public Car_Test, public ::testing::WithParamInterface<Gas_System> {};

TEST_P(Leakage, The_Closed_Reducer_Holds_Or_Loses_Its_Pressure)
{
    Simulated_Car& c = Make_Car(Firmware_PMC);
    if (GetParam() == Gas_System::Leaking)
        c.Leak();
    if (GetParam() == Gas_System::Refusing)
        c.Refuse_Gas();
    ASSERT_TRUE(Start_Connected());
    Fresh();
    const auto [change, on_gas] = Tightness();
    EXPECT_EQ(on_gas, GetParam() != Gas_System::Refusing);
    EXPECT_EQ(change > Limit::Tightness_Change, GetParam() == Gas_System::Leaking) << change;
    // The forcing frame was answered either way; petrol was asked for last.
    const auto frames = c.Mode_Frames();
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(),
                            [](const auto& m) { return m.kind == test_support::Mode_Kind::Gas_Forcing; }));
    EXPECT_TRUE(c.Ends_On_Petrol());
    if (GetParam() == Gas_System::Refusing) {
        // Pressures held, so only the leakage test can tell.
        EXPECT_EQ(Work_Mode, 1);
        Expect_Pressures_Pass();
    }
    if (GetParam() == Gas_System::Leaking) {
        EXPECT_GE(change, 40);  // 0.05 bar a second
    }
}

INSTANTIATE_TEST_SUITE_P(Installer, Leakage,
                         ::testing::Values(Gas_System::Tight, Gas_System::Leaking, Gas_System::Refusing),
                         [](const auto& info) {
                             switch (info.param) {
                             case Gas_System::Tight: return "Tight";
                             case Gas_System::Leaking: return "Leaking";
                             case Gas_System::Refusing: return "Refusing";
                             }
                             return "";
                         });

// The engine stalls at the frame the test picks (here the first gas
// forcing), and at a car time: the program reads it stopped, the ECU back on
// petrol, the manifold at the atmosphere; started again it idles on petrol.
TEST_F(Car_Test, Stalls_At_A_Frame_And_At_A_Time)
{
    Simulated_Car& c = Make_Car(Firmware_PMC);
    c.Stall_When(test_support::Nth_Gas_Forcing(1));
    ASSERT_TRUE(Start_Connected());
    Fresh();
    ASSERT_TRUE(Engine_Running);
    Gas(true);
    ASSERT_TRUE(Wait_Until([] { return !Engine_Running; }, 15000));
    Fresh();
    EXPECT_EQ(RPM_Current, 0);
    EXPECT_EQ(Work_Mode, 1);
    EXPECT_EQ(PressureCollector_Current, 100);
    EXPECT_EQ(Petrol_Time[0], 0);
    EXPECT_EQ(c.Model().Forced(), 0u);

    c.Start_Engine();
    ASSERT_TRUE(Wait_Until([] { return Engine_Running; }, 15000));
    Fresh();
    EXPECT_EQ(RPM_Current, 800);
    EXPECT_EQ(Work_Mode, 1);
    Expect_Pressures_Pass();

    c.Stall_At(c.Now() + 5);
    Advance(4.9);
    EXPECT_TRUE(Engine_Running);
    Advance(0.2);
    EXPECT_FALSE(Engine_Running);
}

// A car stopped at Start: the manifold at the atmosphere, or at 0 when its
// sensor is dead (the check's own case of a stopped engine without manifold
// pressure).
TEST_F(Car_Test, Stopped_At_Start_The_Manifold_Reads_The_Atmosphere_Unless_Its_Sensor_Is_Dead)
{
    Car_Setup stopped;
    stopped.engine_running = false;
    Make_Car(Firmware_PMC, stopped).Dead_Sensor(Car_Sensor::Manifold_Pressure);
    ASSERT_TRUE(Start_Connected());
    Fresh();
    EXPECT_FALSE(Engine_Running);
    EXPECT_EQ(RPM_Current, 0);
    EXPECT_EQ(PressureCollector_Current, 0);
    car->Dead_Sensor(Car_Sensor::Manifold_Pressure, false);
    Fresh();
    EXPECT_EQ(PressureCollector_Current, 100);
    // Not heating while stopped.
    Advance(60);
    EXPECT_EQ(TempVap_Current, 150);
}

// The cable comes out right after the frame the test picks: that frame is
// answered, nothing after it; the ECU keeps what it took, and the program
// finds it again once the cable is back.
TEST_F(Car_Test, The_Cable_Comes_Out_After_The_Chosen_Frame)
{
    Simulated_Car& c = Make_Car(Firmware_PMC);
    c.Pull_Cable_When(test_support::Nth_Gas_Forcing(1));
    ASSERT_TRUE(Start_Connected());
    Fresh();
    Gas(true);
    ASSERT_TRUE(Wait_Until([&] { return c.Cable_Pulled(); }, 15000));
    const auto sent = fake.Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().bytes[1], test_support::Cmd_Mode);
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 15000));
    EXPECT_EQ(c.Model().Forced(), 1u);

    c.Plug_Cable();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 8000));
    Fresh();
    EXPECT_TRUE(Engine_Running);
}

// A configuration write is followed by one data-saved report, which the
// program's decoder takes as it rises; an ECU that never saves never reports.
class Data_Saved : public Car_Test, public ::testing::WithParamInterface<bool> {};

TEST_P(Data_Saved, Rises_Once_After_A_Write_Unless_The_ECU_Never_Saves)
{
    const bool saves = GetParam();
    Simulated_Car& c = Make_Car(Firmware_PMC);
    c.Never_Save(!saves);
    ASSERT_TRUE(Start_Connected());
    Fresh();
    Advance(1);  // the read's own frames are no write
    EXPECT_EQ(c.Saves(), 0);
    ECU_Data_Saved = false;

    const std::size_t from = fake.Received_Count();
    Configuration_Transmit();
    ASSERT_TRUE(Wait_Until([&] { return Commands_Since(from).find('2') != std::string::npos; }, 15000));
    Fresh();
    EXPECT_EQ(ECU_Data_Saved, saves);
    EXPECT_EQ(c.Saves(), saves ? 1 : 0);
    Advance(1);
    EXPECT_EQ(c.Saves(), saves ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Installer, Data_Saved, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Saves" : "Never_Saves"; });

// Asked to detect the injection type, the idling car's ECU puts what it
// found into its configuration and reports its data saved; the program's
// exchange script reads it back. One that never reports leaves the script's
// bounded wait to end without a result.
struct Detect_Case {
    const char* name;
    Injection_Kind kind;
    bool detects;
};

class Injection_Detection : public Car_Test, public ::testing::WithParamInterface<Detect_Case> {};

TEST_P(Injection_Detection, The_Found_Type_Is_Read_Back)
{
    const Detect_Case& d = GetParam();
    Simulated_Car& c = Make_Car(Firmware_PMC);
    c.Set_Injection(d.kind);
    c.No_Detection(!d.detects);
    // A car that detects does so at its first answer after the clock moved:
    // the script's wait in real time outlasts what a loaded machine holds it.
    Link_Timing timing = test_support::Window_Test_Timing();
    if (d.detects)
        timing.Inject_Detect_Wait = 20000;
    Make_Windows(timing);
    ASSERT_TRUE(Start_Connected());
    Fresh();
    // The program holds the opposite of what the car will report.
    Configuration.NoSequentInject = d.kind != Injection_Kind::Not_Sequential;
    Configuration.MonoInject = false;

    ASSERT_TRUE(Inject_Detect_Send_Request());
    ASSERT_TRUE(Wait_Until([&] { return memory->Command_Flags() & 1; }, 15000));
    clock.Advance(3.5);
    ASSERT_TRUE(Wait_Until([&] { return (memory->Command_Flags() & 1) == 0 && Pending_Command == 0; }, 15000));
    EXPECT_EQ(c.Detections(), d.detects ? 1 : 0);
    if (d.detects) {
        ASSERT_TRUE(Wait_Until([&] { return Configuration.NoSequentInject == (d.kind == Injection_Kind::Not_Sequential); },
                               3000));
        EXPECT_EQ(Configuration.MonoInject, d.kind == Injection_Kind::Single_Point);
        EXPECT_EQ(c.Saves(), 1);  // the script's own configuration write was saved with the result
    } else {
        EXPECT_EQ(c.Saves(), 0);
        EXPECT_NE(Configuration.NoSequentInject, d.kind == Injection_Kind::Not_Sequential);
    }
}

INSTANTIATE_TEST_SUITE_P(Installer, Injection_Detection,
                         ::testing::Values(Detect_Case{"Sequential", Injection_Kind::Sequential, true},
                                           Detect_Case{"Not_Sequential", Injection_Kind::Not_Sequential, true},
                                           Detect_Case{"Single_Point", Injection_Kind::Single_Point, true},
                                           Detect_Case{"Never_Reported", Injection_Kind::Not_Sequential, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace drova_test
