/*
 * Computes the engine's speed anew for each '#' request, from the settings the memory holds then,
 * so a changed setting shows in the next answer.
 */
#include "support/fake_rpm_signal.h"

namespace test_support {

int Fake_Threshold(Fake_ECU_Memory::Pair pair)
{
    // The code's top two bits come from B2: 0x01 and 0x00 give 256, which integer division turns
    // into 625.
    const int code = ((pair.B2 & 0x03) << 8) | pair.B3;
    return code * 2500 / 1023;
}

std::shared_ptr<Fake_Engine> Add_RPM_Signal_Engine(Fake_ECU& ecu, const Fake_ECU_Memory& memory,
                                                   const ECU_Identity& id, RPM_Signal signal)
{
    Engine_State idle;
    idle.engine_running = true;
    idle.pressure_normal = true;
    idle.mode = Engine_Mode::Petrol;
    auto engine = Add_Engine(ecu, memory.Class(), id, {}, idle);
    ecu.On(memory.Class(), '#', [engine, memory, signal](const Bytes& request) {
        const auto source = memory.Get('E');
        const auto threshold = memory.Get(0x80);
        // Source 3 and threshold 250 stand in for settings the memory doesn't hold.
        const int rpm = signal(source ? source->B3 : 3, threshold ? Fake_Threshold(*threshold) : 250);
        engine->Change([rpm](Engine_State& s) { s.rpm = rpm; });
        return engine->Respond(request);
    });
    return engine;
}

}  // namespace test_support
