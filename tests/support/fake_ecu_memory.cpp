/*
 * Models the memory behind the fake ECU: parameter pairs, car name, maps, live data, grid and
 * password. Attach hooks one shared State into a Fake_ECU twice: Length_Of tells the fake where a
 * request ends, then Respond changes the state and returns the answer. The two are tied by the
 * length that command '1' announces for the next block. Tests reach the same state through the
 * public methods, which lock the State's mutex where they touch data that Respond changes.
 */
#include "support/fake_ecu_memory.h"

#include <algorithm>
#include <mutex>

#include "link/param_codes.h"
#include "support/fake_engine.h"

namespace test_support {

namespace {

constexpr int Car_Name_Len = 8;
constexpr int Map_Cells = 32;
constexpr std::size_t Short_Request = 5;
constexpr std::size_t Car_Name_Block = 11;

// Codes whose two data bytes are two separate values (indexes, counts,
// switch bytes, influence bytes, cylinder factors): the ECU never swaps them.
bool Is_Byte_Pair(std::uint8_t code, std::uint8_t cls)
{
    switch (code) {
    case 'E': case 'F': case 'L': case 'M': case 'N': case 'O': case 'P': case 'Q':
    case 'R': case 'S': case '\\': case '^': case 's': case 't': case 'u':
    case 0x93: case 0x94: case 0x96: case 0x97: case 0x99: case 0x9F:
    case 0xA3: case 0xA4: case 0xA7:
        return true;
    case 'K':  // the chain family's two supports; the script family's accelerator word
        return cls == Class_Chain;
    default:
        return code >= 0x8A && code <= 0x91;
    }
}

// Words the ECU sends low byte first whatever its firmware.
bool Is_Low_First_Word(std::uint8_t code)
{
    return (code >= 0xA0 && code <= 0xA2) || code == 0xA5 || code == 0xA6;
}

// Leaves out '`' and 0x7F, which lie between the ranges; a write to either gets no answer.
bool Is_Parameter(std::uint8_t code)
{
    return (code >= 'A' && code <= '_') || (code >= 'a' && code <= '~') || (code >= 0x80 && code <= 0xA7);
}

}  // namespace

// Three codes a point, for points 0 to 8. Points 0 to 5 take 'a' to 'r'; 's', 't' and 'u' belong
// to the cylinder block, so point 6 starts again at 'v' and point 8 ends at '~'.
std::uint8_t Point_Code(int point, int which)
{
    const int base = point < 6 ? 'a' + 3 * point : 'v' + 3 * (point - 6);
    return static_cast<std::uint8_t>(base + which);
}

// Shared by the memory object and the callbacks given to the fake. The block builders below do not
// lock: Respond calls them with the mutex held, and std::mutex cannot be locked twice by one
// thread.
struct Fake_ECU_Memory::State {
    std::uint8_t cls = Class_Chain;
    ECU_Identity id;
    int version = 0;

    mutable std::mutex mutex;
    std::map<std::uint8_t, Pair> pairs;
    Bytes car_name = Bytes(Car_Name_Len, 0xFF);
    Bytes map_gas = Bytes(Map_Cells, 0);
    Bytes map_petrol = Bytes(Map_Cells, 0);
    // The live data: an engine that stands still, in petrol mode.
    std::unique_ptr<Fake_Engine> engine;
    std::uint16_t flags = 0;
    std::size_t announced = 0;  // length of the next block frame; 0: none announced
    // Requests still to be left unanswered, by command; a negative count never runs out.
    std::map<std::uint8_t, int> drops;
    std::vector<Bytes> blocks;
    std::unique_ptr<Fake_ECU_Grid> grid;
    Fake_ECU_Password password;

    Pair Pair_Of(std::uint8_t code) const
    {
        const auto it = pairs.find(code);
        return it != pairs.end() ? it->second : Pair{};
    }

    // Data bytes of a block, cut or padded to the length the ECU reported.
    Bytes Answer(std::uint8_t cmd, Bytes data, std::size_t len) const
    {
        data.resize(len, 0);
        return Make_Frame(cls, cmd, data);
    }

    // A pair as it travels in a received block. The memory keeps pairs as they
    // were written (words high byte first); from firmware 4.00 the ECU sends
    // its words low byte first.
    void Put_Pair(Bytes& data, std::uint8_t code) const
    {
        const Pair p = Pair_Of(code);
        // With firmware 6.10 a word kept as 0x12, 0x34 goes out as 0x34, 0x12, while 's', a byte
        // pair, keeps its order. Code 0xA0 is swapped below 4.00 too.
        const bool swap = !Is_Byte_Pair(code, cls) && (version >= 400 || Is_Low_First_Word(code));
        data.push_back(swap ? p.B3 : p.B2);
        data.push_back(swap ? p.B2 : p.B3);
    }

    Bytes Pairs_Of(const std::vector<std::uint8_t>& codes) const
    {
        Bytes data;
        for (const std::uint8_t code : codes)
            Put_Pair(data, code);
        return data;
    }

    Bytes CFG_Block() const
    {
        std::vector<std::uint8_t> codes;
        // 'A' to '_' are 31 codes, so 62 bytes; Answer fills the rest of the reported length with
        // zeros.
        if (cls == Class_Chain)
            for (std::uint8_t c = 'A'; c <= '_'; ++c)
                codes.push_back(c);
        else
            codes = CFG_Param_Codes(version);
        return Answer('$', Pairs_Of(codes), id.block_len_cfg);
    }

    Bytes CLB_Block() const
    {
        Bytes data;
        for (int point = 0; point < 9; ++point)
            for (int which = 0; which < 3; ++which)
                Put_Pair(data, Point_Code(point, which));
        // The 27 pairs make 54 bytes. With the default length of 60, a chain ECU from 4.00 sends
        // just these, the others 6 zeros more. The max below keeps a reported length under 6 from
        // turning into a huge size_t.
        const int len = cls == Class_Chain && version >= 400 ? id.block_len_clb - 6 : id.block_len_clb;
        return Answer('%', data, static_cast<std::size_t>(std::max(len, 0)));
    }

    Bytes Cyl_Block() const
    {
        const Bytes data = Pairs_Of({'s', 't', 'u'});
        // The lengths the program takes for this firmware and family.
        const std::size_t len = version < 400 ? 4 : cls == Class_Chain ? 6 : id.block_len_cyl;
        return Answer('+', data, len);
    }

    void Take_Triples(const Bytes& frame)
    {
        // Triples of code and two data bytes start after class and command. The bound keeps the
        // sum out: in a 9-byte frame i is 2 and 5, and 8 ends the loop. A code that comes twice
        // keeps its last value.
        for (std::size_t i = 2; i + 3 < frame.size(); i += 3)
            pairs[frame[i]] = Pair{frame[i + 1], frame[i + 2]};
    }

    // Goes from the special to the general: drops, grid, password, fixed commands, blocks, then
    // single parameters. The order decides who gets a command that more than one step could take,
    // such as '-', which differs by family.
    std::optional<Bytes> Respond(const Bytes& f)
    {
        std::lock_guard lock(mutex);
        const std::uint8_t cmd = f[1];
        // Comes before any change of state, so a dropped write is not stored. The probe, and the
        // script family's '0', have responders of their own in the fake and never get here.
        if (auto it = drops.find(cmd); it != drops.end() && it->second != 0) {
            if (it->second > 0)
                --it->second;
            return std::nullopt;
        }
        const Bytes ack = Make_Frame(cls, cmd);
        if (cls == Class_Script)
            if (auto answer = grid->Respond(cls, f)) {
                // The announced length holds for one block. Left standing, it would cut the next
                // block at the wrong place.
                if (Fake_ECU_Grid::Is_Chunk(cmd))
                    announced = 0;
                return answer;
            }
        if (Fake_ECU_Password::Handles(cmd)) {
            announced = 0;
            return password.Respond(cls, f);
        }
        switch (cmd) {
        case '#':
            return engine->Answer();
        case '$':
            return CFG_Block();
        case '%':
            return CLB_Block();
        case '+':
            return Cyl_Block();
        case '\'':
            return Answer(cmd, map_gas, id.block_len_map);
        case '(':
            return Answer(cmd, map_petrol, id.block_len_map);
        case ')':
            // Clearing answers with the map as it is afterwards, so the program gets zeros back.
            map_gas.assign(Map_Cells, 0);
            return Answer(cmd, map_gas, id.block_len_map);
        case '*':
            map_petrol.assign(Map_Cells, 0);
            return Answer(cmd, map_petrol, id.block_len_map);
        case ',':
            return Make_Frame(cls, cmd, car_name);
        case '&':
        case Cmd_Mode:
            return ack;
        case '5':
            flags = static_cast<std::uint16_t>(f[2] << 8 | f[3]);
            return ack;
        case '1':
            // Total length of the next block frame, class and sum included, as Length_Of hands it
            // to the fake unchanged.
            announced = f[3];
            return ack;
        default:
            break;
        }
        if (cls == Class_Script && (cmd == '2' || cmd == '3' || cmd == '4' || cmd == '-')) {
            announced = 0;
            blocks.push_back(f);
            if (cmd == '-')
                std::copy(f.begin() + 2, f.begin() + 2 + Car_Name_Len, car_name.begin());
            else
                Take_Triples(f);
            return ack;
        }
        if (cls == Class_Chain && cmd == '-') {
            // The chain family writes the name one character at a time, with positions from 1.
            // Other positions are acknowledged and ignored.
            const int pos = f[2];
            if (pos >= 1 && pos <= Car_Name_Len)
                car_name[static_cast<std::size_t>(pos - 1)] = f[3];
            return ack;
        }
        if (Is_Parameter(cmd)) {
            pairs[cmd] = Pair{f[2], f[3]};
            return ack;
        }
        return std::nullopt;
    }

    // Runs before Respond for the same request, while the frame is still coming in, and takes the
    // mutex only for announced; cls does not change after construction.
    std::size_t Length_Of(const Bytes& prefix) const
    {
        if (cls != Class_Script)
            return Short_Request;
        const std::uint8_t cmd = prefix[1];
        if (cmd != '2' && cmd != '3' && cmd != '4' && cmd != '-' && cmd != '8' && !Fake_ECU_Grid::Is_Chunk(cmd))
            return Short_Request;
        std::lock_guard lock(mutex);
        if (announced > 0)
            return announced;
        // An unannounced car name still has a known length: 2 + 8 characters + sum = 11.
        return cmd == '-' ? Car_Name_Block : Short_Request;
    }
};

Fake_ECU_Memory::Fake_ECU_Memory(std::uint8_t cls, const ECU_Identity& id) : state_(std::make_shared<State>())
{
    state_->cls = cls;
    state_->id = id;
    state_->version = Version_Number(id.version);
    state_->engine = std::make_unique<Fake_Engine>(cls, state_->version, id.block_len_data);
    state_->grid = std::make_unique<Fake_ECU_Grid>(state_->version);
}

void Fake_ECU_Memory::Attach(Fake_ECU& ecu) const
{
    Identify_As(ecu, state_->cls, state_->id);
    // The callbacks hold the State by shared_ptr, so the fake can go on answering after this
    // object is gone.
    std::shared_ptr<State> state = state_;
    ecu.On_Any([state](const Bytes& frame) { return state->Respond(frame); });
    ecu.Set_Length_Rule([state](const Bytes& prefix) { return state->Length_Of(prefix); });
}

std::uint8_t Fake_ECU_Memory::Class() const
{
    return state_->cls;
}

int Fake_ECU_Memory::Version() const
{
    return state_->version;
}

const ECU_Identity& Fake_ECU_Memory::Identity() const
{
    return state_->id;
}

void Fake_ECU_Memory::Set(std::uint8_t code, Pair value)
{
    std::lock_guard lock(state_->mutex);
    state_->pairs[code] = value;
}

// Tells a code never written (nothing) from one that was; the blocks send a default Pair for the
// former. Bytes come back as written, without the swap of Put_Pair.
std::optional<Fake_ECU_Memory::Pair> Fake_ECU_Memory::Get(std::uint8_t code) const
{
    std::lock_guard lock(state_->mutex);
    const auto it = state_->pairs.find(code);
    if (it == state_->pairs.end())
        return std::nullopt;
    return it->second;
}

std::map<std::uint8_t, Fake_ECU_Memory::Pair> Fake_ECU_Memory::Pairs() const
{
    std::lock_guard lock(state_->mutex);
    return state_->pairs;
}

void Fake_ECU_Memory::Set_Car_Name(const std::string& name)
{
    std::lock_guard lock(state_->mutex);
    // Unused places hold 0xFF: "AB" is stored as 'A', 'B' and six times 0xFF. Longer names are cut
    // at 8.
    state_->car_name.assign(Car_Name_Len, 0xFF);
    for (std::size_t i = 0; i < name.size() && i < Car_Name_Len; ++i)
        state_->car_name[i] = static_cast<std::uint8_t>(name[i]);
}

Bytes Fake_ECU_Memory::Car_Name() const
{
    std::lock_guard lock(state_->mutex);
    return state_->car_name;
}

void Fake_ECU_Memory::Set_Map(bool gas, const Bytes& cells)
{
    std::lock_guard lock(state_->mutex);
    Bytes& map = gas ? state_->map_gas : state_->map_petrol;
    map = cells;
    map.resize(Map_Cells, 0);
}

Bytes Fake_ECU_Memory::Map(bool gas) const
{
    std::lock_guard lock(state_->mutex);
    return gas ? state_->map_gas : state_->map_petrol;
}

// Spreads the two raw bytes over the engine's fields. With mode_bits 0x98 the mode is 0x10 and
// both injector_test and quartz_error are set; the low three bits of either byte are ignored. Goes
// through the engine's Change, not the State's mutex.
void Fake_ECU_Memory::Set_Live(std::uint8_t mode_bits, std::uint8_t status)
{
    state_->engine->Change([&](Engine_State& s) {
        s.mode = static_cast<Engine_Mode>(mode_bits & 0x70);
        s.injector_test = (mode_bits & 0x08) != 0;
        s.quartz_error = (mode_bits & 0x80) != 0;
        s.engine_running = (status & 0x80) != 0;
        s.pressure_normal = (status & 0x40) != 0;
        s.wait_idle_to_save = (status & 0x20) != 0;
        s.data_saved = (status & 0x10) != 0;
        s.mazda_mode = (status & 0x08) != 0;
    });
}

std::uint16_t Fake_ECU_Memory::Command_Flags() const
{
    std::lock_guard lock(state_->mutex);
    return state_->flags;
}

// Replaces the count left from an earlier call: 2 swallows the next two requests, a negative count
// goes on until a new call, 0 ends it.
void Fake_ECU_Memory::Drop_Next(std::uint8_t cmd, int count)
{
    std::lock_guard lock(state_->mutex);
    state_->drops[cmd] = count;
}

// Whole frames with header and sum, in order of arrival: the script family's '2', '3', '4' and
// '-'. Grid chunks are not among them.
std::vector<Bytes> Fake_ECU_Memory::Blocks() const
{
    std::lock_guard lock(state_->mutex);
    return state_->blocks;
}

// Returned without the State's mutex, since the grid locks itself. The reference is good as long
// as the State lives.
Fake_ECU_Grid& Fake_ECU_Memory::Grid() const
{
    return *state_->grid;
}

Fake_ECU_Password& Fake_ECU_Memory::Password() const
{
    return state_->password;
}

// The full answer frame as the program would get it now, for comparison in tests; unlike a request
// it is not subject to Drop_Next.
Bytes Fake_ECU_Memory::CFG_Block() const
{
    std::lock_guard lock(state_->mutex);
    return state_->CFG_Block();
}

Bytes Fake_ECU_Memory::CLB_Block() const
{
    std::lock_guard lock(state_->mutex);
    return state_->CLB_Block();
}

Bytes Fake_ECU_Memory::Cyl_Block() const
{
    std::lock_guard lock(state_->mutex);
    return state_->Cyl_Block();
}

}  // namespace test_support
