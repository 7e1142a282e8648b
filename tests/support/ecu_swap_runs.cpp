/*
 * Puts a different ECU behind the fake port in mid-session and tells from the received frames what
 * the program then wrote. An ECU's memory is seeded from the global Configuration, altered for the
 * moment, and then shifted so that its values differ from the first car's. The swap pulls the
 * cable, lets the caller attach that memory and waits for the program to settle on it. The two
 * scans take a frame index, so a test notes the received count first and passes it in.
 */
#include "support/ecu_swap_runs.h"

#include "link/link_state.h"
#include "record/configuration_record.h"
#include "record/ecu_image.h"
#include "support/qt_wait.h"
#include "support/record_encoding.h"

namespace test_support {

namespace {

// A block length of 0 keeps the one Identity_Of gives the family.
ECU_Identity Other_Identity(const Family& family, std::uint8_t block_len_cyl, std::uint8_t block_len_clb)
{
    ECU_Identity id = Identity_Of(family);
    id.name = "ZBother";
    id.date = "2009.11.02";
    if (block_len_cyl != 0)
        id.block_len_cyl = block_len_cyl;
    if (block_len_clb != 0)
        id.block_len_clb = block_len_clb;
    return id;
}

}  // namespace

Other_ECU::Other_ECU(Family f, const std::function<void(Configuration_Class&)>& change, std::uint8_t block_len_cyl,
                     std::uint8_t block_len_clb)
    : Other_ECU(f, Other_Identity(f, block_len_cyl, block_len_clb), change)
{
}

// The name, date and version stay the first's; only the work counters, the car name and the
// record's Car_ID tell the two apart. The mask keeps the identifier in 15 bits: 0x7FFF becomes
// 0x0110.
Other_ECU Twin_ECU(const Fake_ECU_Memory& first, Family family, std::uint32_t extra)
{
    ECU_Identity id = first.Identity();
    id.work_gas += extra;
    id.work_petrol += extra;
    // The record holds the first ECU's identifier, as read.
    Other_ECU twin(family, id, [](Configuration_Class& c) { c.Car_ID = (c.Car_ID + 0x111) & 0x7FFF; });
    twin.memory.Set_Car_Name("CC333");
    return twin;
}

Other_ECU::Other_ECU(Family f, const ECU_Identity& id, const std::function<void(Configuration_Class&)>& change)
    : family(f), memory(f.cls, id)
{
    // The global record is only borrowed: it must be put back once the memory is seeded, or the
    // program under test would keep the other car's values. The caller's change runs last and can
    // override the fixed ones.
    const Configuration_Class record = Configuration;
    Configuration.PG_Temper += 7;
    Configuration.GP_Time += 3;
    Configuration.RPM_Sensitiv = 420;
    Configuration.RPM_Source = QStringLiteral("1:2");
    if (change)
        change(Configuration);
    Seed_From_Record(memory, memory.Version());
    Configuration = record;
    // The bytes are joined high first so that the sum carries: 0x07D0 (2000) becomes 0x08FC
    // (2300). Points the memory does not hold are skipped.
    for (int point = 0; point < 9; ++point)
        if (const auto gas = memory.Get(Point_Code(point, 1))) {
            const int word = (gas->B2 << 8 | gas->B3) + 300;
            memory.Set(Point_Code(point, 1),
                       {static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word & 0xFF)});
        }
    memory.Set('s', {Factors[0], Factors[1]});
    memory.Set('t', {Factors[2], Factors[3]});
}

// The time-out applies to each of the two waits. If the disconnection is not seen, attach is not
// called and the cable stays out.
bool Swap_To_Another_ECU(Fake_ECU& fake, const std::function<void()>& attach, int timeout_ms)
{
    const std::uint64_t before = ECU_Held().ECU;
    fake.Pull_Cable();
    if (!Wait_Until([] { return !ECU_Connected; }, timeout_ms))
        return false;
    attach();
    // Counted before the cable goes in, so polls of the earlier connection do not count.
    const std::size_t from = fake.Received_Count();
    fake.Plug_Cable();
    const auto polls = [&fake, from] {
        int n = 0;
        const auto frames = fake.Received();
        for (std::size_t i = from; i < frames.size(); ++i)
            if (frames[i].bytes.size() >= 2 && frames[i].bytes[1] == '#')
                ++n;
        return n;
    };
    return Wait_Until([&] { return ECU_Connected && ECU_Held().ECU != before && !Read_All_Data && polls() >= 3; },
                      timeout_ms);
}

// Repeated writes of one code are all kept, grouped by code.
std::multimap<std::uint8_t, Fake_ECU_Memory::Pair> Factor_Writes_Since(const Fake_ECU& fake, std::size_t from)
{
    std::multimap<std::uint8_t, Fake_ECU_Memory::Pair> out;
    const auto frames = fake.Received();
    const auto factor = [](std::uint8_t code) { return code == 's' || code == 't' || code == 'u'; };
    for (std::size_t i = from; i < frames.size(); ++i) {
        const Bytes& f = frames[i].bytes;
        if (f.size() == 5 && f[0] == Class_Chain && factor(f[1]))
            out.insert({f[1], {f[2], f[3]}});
        // Triples of code and two value bytes start at byte 2; the bound leaves out the frame's
        // last byte, so 9 bytes give two triples.
        if (f.size() >= 6 && f[0] == Class_Script && f[1] == '4')
            for (std::size_t k = 2; k + 3 < f.size(); k += 3)
                if (factor(f[k]))
                    out.insert({f[k], {f[k + 1], f[k + 2]}});
    }
    return out;
}

// Unlike the factor scan, this keeps the writes in order of arrival across all codes.
std::vector<std::pair<std::uint8_t, Fake_ECU_Memory::Pair>> Parameter_Writes_Since(const Fake_ECU& fake,
                                                                                   std::size_t from)
{
    // The codes the fake takes as a parameter's write.
    const auto parameter = [](std::uint8_t c) {
        return (c >= 'A' && c <= '_') || (c >= 'a' && c <= '~') || (c >= 0x80 && c <= 0xA7);
    };
    std::vector<std::pair<std::uint8_t, Fake_ECU_Memory::Pair>> out;
    const auto frames = fake.Received();
    for (std::size_t i = from; i < frames.size(); ++i) {
        const Bytes& f = frames[i].bytes;
        if (f.size() == 5 && parameter(f[1]))
            out.push_back({f[1], {f[2], f[3]}});
        if (f.size() >= 6 && f[0] == Class_Script && (f[1] == '2' || f[1] == '3' || f[1] == '4'))
            for (std::size_t k = 2; k + 3 < f.size(); k += 3)
                out.push_back({f[k], {f[k + 1], f[k + 2]}});
    }
    return out;
}

}  // namespace test_support
