#include "support/ecu_swap.h"

#include "support/fake_ecu_grid.h"
#include "support/fake_engine.h"
#include "support/record_encoding.h"

namespace test_support {

namespace {

// Frames that change what the ECU keeps: the script family's blocks, car
// name, password and grid chunks; the chain family's parameters, car-name
// characters and password.
bool Writes_Kept(std::uint8_t cls, std::uint8_t cmd)
{
    if (cmd == '-' || cmd == '8')
        return true;
    if (cls == Class_Script)
        return cmd == '2' || cmd == '3' || cmd == '4' || Fake_ECU_Grid::Is_Chunk(cmd);
    return (cmd >= 'A' && cmd <= '_') || (cmd >= 'a' && cmd <= 'u') || (cmd >= 0x80 && cmd <= 0xA7);
}

}  // namespace

ECU_Identity Other_ECU_Identity(const Family& family)
{
    ECU_Identity id = Identity_Of(family);
    id.name = "ZOtherCar";
    id.date = "2019.11.05";
    id.work_gas = 4321;
    id.work_petrol = 8765;
    return id;
}

Other_ECU::Other_ECU(Fake_ECU& fake, const Family& family) : Other_ECU(fake, family, Other_ECU_Identity(family), {})
{
}

Other_ECU::Other_ECU(Fake_ECU& fake, const Family& family, const ECU_Identity& id, const std::string& car_name)
    : fake_(fake), memory_(family.cls, id)
{
    Seed_Off_Grid(memory_, memory_.Version());
    if (!car_name.empty())
        memory_.Set_Car_Name(car_name);
    memory_.Set_Live(static_cast<std::uint8_t>(Engine_Mode::Petrol), 0xC0);
    at_start_ = memory_.Pairs();
    from_ = fake.Received_Count();
    memory_.Attach(fake);
    // Its live data, also where a car in front of the first ECU answered them.
    Engine_State idle;
    idle.rpm = 800;
    idle.petrol_us.fill(3000);
    idle.vaporiser_c = 60;
    idle.gas_c = 30;
    idle.inside_c = 30;
    idle.vaporiser_bar = 1.4;
    idle.collector_bar = 0.4;
    idle.supply_v = 13.8;
    idle.engine_running = true;
    idle.pressure_normal = true;
    Add_Engine(fake, family.cls, memory_.Identity(), {}, idle);
}

std::string Other_ECU::Writes() const
{
    std::string writes;
    const std::uint8_t cls = memory_.Class();
    const auto frames = fake_.Received();
    for (std::size_t i = from_; i < frames.size(); ++i) {
        const Bytes& b = frames[i].bytes;
        if (b.size() >= 2 && b[0] == cls && Writes_Kept(cls, b[1]))
            writes += static_cast<char>(b[1]);
    }
    return writes;
}

}  // namespace test_support
