// Configuration, calibration, map and per-cylinder blocks come from the ECU:
// any bytes of any length, under any firmware, curve size and cylinder count,
// must decode without a read outside the answer, and a block shorter than its
// decoder reads must change nothing.
//
// The whole logic library links in; the fixture sets up what the program's
// start-up would (settings, work folder, type lists). No page is placed, so
// the decoders' calls into the configuration view are skipped.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <unistd.h>

#include "fuzz_target.h"
#include "fuzz_input.h"
#include "fuzz_work_folder.h"
#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "record/type_tables.h"
#include "frame/settings.h"
#include "frame/work_paths.h"
#include "link/block_decoders.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/param_codes.h"
#include "link/param_neighbours.h"
#include "link/value_codecs.h"

namespace fuzz_block_decoders {

namespace {

struct Fixture : Fuzz_Work_Folder {
    Settings_Class settings;

    Fixture() : Fuzz_Work_Folder("block", 13)
    {
        settings.CFG_File_Path = folder;
        Settings = &settings;
        Type_Lists_Fill();
    }
};

// The answer as its own heap bytes, so that any read past it is caught.
struct Answer {
    std::unique_ptr<std::uint8_t[]> Bytes;
    int Length;
};

Answer Make_Answer(const std::uint8_t* body, std::size_t size, int length)
{
    Answer a{std::unique_ptr<std::uint8_t[]>(new std::uint8_t[length > 0 ? length : 1]), length};
    for (int i = 0; i < length; ++i)
        a.Bytes[i] = size ? static_cast<std::uint8_t>(body[static_cast<std::size_t>(i) % size] + i / size * 29) : 0;
    return a;
}

// Every field the decoders write, to tell a refused block that changed something.
bool Same(const Configuration_Class& a, const Configuration_Class& b)
{
    return a.PG_Temper == b.PG_Temper && a.PG_Pressure == b.PG_Pressure && a.PG_RPM == b.PG_RPM &&
           a.Inject_Num == b.Inject_Num && a.Level1 == b.Level1 && a.Lambda_Corr_U == b.Lambda_Corr_U &&
           a.Infl_Lambda == b.Infl_Lambda && a.Inf_Coll_Press == b.Inf_Coll_Press && a.RPM_Source == b.RPM_Source &&
           a.Petrol_Filter_Factor == b.Petrol_Filter_Factor;
}

}  // namespace

ZELMAR_FUZZ_TARGET(block_decoders)(const std::uint8_t* input, std::size_t size)
{
    static Fixture fixture;
    const Fuzz_Input<8> in(input, size);
    const std::uint8_t* head = in.Head;
    const std::uint8_t* rest = in.Rest;
    const std::size_t body = in.Rest_Size;

    // The surroundings from the head of the input.
    ECU_Version = head[0] * 4;  // 0 .. 1020: both byte orders, every list and byte map
    CNG_On = head[1] & 1;
    Configuration.Inject_Num = static_cast<std::int8_t>(head[1]) >> 2;  // damaged counts too
    CLB_Last_Point = head[2];  // damaged point counts too
    Work_Mode = head[3] & 7;
    Configuration.Pressure_1_Bar = static_cast<std::int16_t>(head[4] | head[5] << 8);
    Configuration.Inject_Period = static_cast<std::int16_t>(head[5] | head[4] << 8);
    Press_Factor = (head[6] & 1) ? Press_Factor_PMC : 1.0;
    Configuration.Car_ID = head[6];
    Car_Num_Set = head[6] & 2;
    const int length = (head[7] & 0x80) ? static_cast<int>(std::min<std::size_t>(body, 300))
                                        : static_cast<int>((head[7] * 3u + size * 7u) % 300u);
    const Answer answer = Make_Answer(rest, body, length);
    const Temperature_Table table(static_cast<std::size_t>(head[2]) * 4, static_cast<std::int16_t>(head[3] * 100));

    // The pure decoders on the answer's own bytes.
    const std::vector<std::uint8_t> codes = CFG_Param_Codes(ECU_Version);
    Configuration_Class before = Configuration;
    if (Decode_Script_CFG_Block(answer.Bytes.get(), length, codes, &table) == Block_Decode::Short &&
        !Same(before, Configuration))
        std::abort();
    // Any codes at all, as a damaged list would hold.
    std::vector<std::uint8_t> random_codes(rest, rest + std::min<std::size_t>(body, 40));
    Decode_Script_CFG_Block(answer.Bytes.get(), length, random_codes, nullptr);
    before = Configuration;
    if (Decode_Chain_CFG_Block(answer.Bytes.get(), length, &table) == Block_Decode::Short &&
        !Same(before, Configuration))
        std::abort();
    const auto gas = CLB_Gas_Point;
    if (Decode_CLB_Block(answer.Bytes.get(), length, static_cast<std::int8_t>(head[2])) == Block_Decode::Short &&
        gas != CLB_Gas_Point)
        std::abort();
    Decode_MAP_Answer(answer.Bytes.get(), length, MAP_Points_Gas);
    const auto factors = Inject_Factor;
    if (Decode_Cyl_Block(answer.Bytes.get(), length, Configuration.Inject_Num) == Block_Decode::Short &&
        factors != Inject_Factor)
        std::abort();
    for (std::size_t i = 0; i + 2 < body && i < 64; i += 3)
        Decode_Param_Pair(rest[i], rest[i + 1], rest[i + 2], (rest[i] & 1) ? &table : nullptr);
    Calc_CLB_Slopes();

    // And through Receiv_Buf, as the link hands them over, with any length it may claim.
    std::memset(Receiv_Buf, head[3], sizeof Receiv_Buf);
    std::memcpy(Receiv_Buf, answer.Bytes.get(), static_cast<std::size_t>(std::min(length, Receiv_Buf_Size)));
    Receiv_Quantity = (head[7] & 0x40) ? length : head[7] * 5 - 100;
    Receiv_CFG_Block();
    Receiv_CFG_Fixed();
    Receiv_CLB_Block();
    Receiv_MAP_By_Mode();
    Receiv_MAP_Petrol();
    Receiv_Cyl_Block();
    Receiv_Pos = head[4];
    Receiv_Parameter(head[5]);
    return 0;
}

}  // namespace fuzz_block_decoders
