// A value read from the ECU and sent back unchanged gives the ECU its own
// bytes, for every parameter code of both families, on firmware below and
// from 4.00, over every value the ECU can hold (16-bit words: every value up
// to 2047, a dense sample above it and every boundary; two bytes of their
// own: each of their 256 values beside many of the other). The decoders and
// encoders are driven directly, a whole block at a time, so every code is read
// beside values of the others it depends on (the sensor scale, a support).
// An edit still sends its new value. The fake ECU's read-then-Transmit over
// the pseudo-terminal is in chain_round_trip_test.cpp.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "config/configuration_defaults.h"
#include "record/calibration_curve.h"
#include "record/type_tables.h"
#include "link/block_decoders.h"
#include "link/chain_writes.h"
#include "link/firmware_gates.h"
#include "link/firmware_versions.h"
#include "link/param_codes.h"
#include "link/param_encoders.h"
#include "link/value_codecs.h"
#include "record/read_bytes.h"
#include "param_test_fixture.h"

namespace {

using C = Configuration_Class;

struct Firmware_Case {
    const char* Name;
    std::uint8_t Family;
    int Version;
};

const Firmware_Case Firmware_Cases[] = {
    {"chain 2.00", Class_Chain, 200},   {"chain 2.05", Class_Chain, 205},   {"chain 2.20", Class_Chain, 220},
    {"script 2.38", Class_Script, 238}, {"script 2.58", Class_Script, 258}, {"script 4.00", Class_Script, 400},
    {"script 4.40", Class_Script, 440}, {"script 4.52", Class_Script, 452}, {"script 6.50", Class_Script, 650},
};

// How the ECU holds a code's two bytes, whatever the program makes of them:
// a word (high byte first in a write; in a block by the firmware's order, or
// low byte first always), or two bytes of their own.
enum class Held { Word, Word_Low_First, Bytes };

Held Held_As(std::uint8_t code, std::uint8_t family)
{
    if ((code >= 0xA0 && code <= 0xA2) || code == 0xA5 || code == 0xA6)
        return Held::Word_Low_First;
    if (code == 'K')
        return family == Class_Chain ? Held::Bytes : Held::Word;
    if (std::string_view("EFLMNOPQRS\\^stu").find(static_cast<char>(code)) != std::string_view::npos)
        return Held::Bytes;
    if ((code >= 0x8A && code <= 0x91) || code == 0x93 || code == 0x94 || code == 0x96 || code == 0x97 ||
        code == 0x99 || code == 0x9F || code == 0xA3 || code == 0xA4 || code == 0xA7)
        return Held::Bytes;
    return Held::Word;
}

// Every word up to 2047 (every 10-bit code, with and without the bit above),
// then every 37th, and the boundaries of the 16 bits, of the bytes and of the
// engine period (3750 is 8000 rpm).
std::vector<int> Word_Sample()
{
    std::set<int> words;
    for (int w = 0; w < 2048; ++w)
        words.insert(w);
    for (int w = 2048; w <= 0xFFFF; w += 37)
        words.insert(w);
    for (const int w : {0x00FF, 0x0100, 0x03FF, 0x0400, 0x0FFF, 0x1000, 3749, 3750, 3751, 5477, 5478, 30000, 30001,
                        0x7FFE, 0x7FFF, 0x8000, 0x8001, 0xC3FF, 0xFC00, 0xFC51, 0xFEFF, 0xFF00, 0xFFFE, 0xFFFF})
        words.insert(w);
    return {words.begin(), words.end()};
}

struct Pair_Bytes {
    std::uint8_t B2 = 0;
    std::uint8_t B3 = 0;
    bool operator==(const Pair_Bytes&) const = default;
};

std::string Hex(Pair_Bytes p)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X %02X", p.B2, p.B3);
    return buf;
}

std::string Code_Name(std::uint8_t code)
{
    char buf[16];
    if (code >= 0x20 && code < 0x7F)
        std::snprintf(buf, sizeof buf, "'%c'", code);
    else
        std::snprintf(buf, sizeof buf, "0x%02X", code);
    return buf;
}

// The k-th value a code holds in the sweep. Codes are shifted against each
// other so that one block holds unlike values; byte pairs take every first
// byte beside many second bytes.
Pair_Bytes Held_Value(std::uint8_t code, std::uint8_t family, const std::vector<int>& words, std::size_t k)
{
    const std::size_t i = (k + 97u * code) % words.size();
    if (Held_As(code, family) == Held::Bytes)
        return {static_cast<std::uint8_t>(i & 0xFF), static_cast<std::uint8_t>((i * 37 + i / 256) & 0xFF)};
    const int w = words[i];
    return {static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w & 0xFF)};
}

// The two bytes as a block carries them.
Pair_Bytes On_The_Wire(Pair_Bytes p, std::uint8_t code, std::uint8_t family, int version)
{
    const Held held = Held_As(code, family);
    const bool swap = held == Held::Word_Low_First || (held == Held::Word && version >= Firmware_Low_Byte_First);
    return swap ? Pair_Bytes{p.B3, p.B2} : p;
}

// What a write of the value read must send: the bytes the ECU holds. The
// measuring bit of 0x80 is the program's request, never sent back as held.
Pair_Bytes Expected_Back(std::uint8_t code, Pair_Bytes held)
{
    if (code == 0x80)
        held.B2 &= 0x7F;
    return held;
}

// Values that came back changed, per code.
struct Changed {
    int Count = 0;
    int Total = 0;
    std::vector<std::string> Examples;
};

class Param_Round_Trip : public param_test::Param_Test {
protected:
    // Four tenths of a degree a code: most codes share their degree.
    Temperature_Table table = [] {
        Temperature_Table t(1024);
        for (int i = 0; i < 1024; ++i)
            t[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(1500 - 4 * i);
        return t;
    }();

    void Use_Firmware(const Firmware_Case& f)
    {
        Configuration_Default();
        Configuration_Initial_Types();
        Configuration.Pressure_1_Bar = Pressure_1_Bar_Default;
        ECU_Version = f.Version;
        Sent_Buf[0] = f.Family;
        const Firmware_Gates g =
            f.Version > Firmware_Early_Set_Last ? Gates_By_Version(f.Version) : Early_Firmware_Gates(f.Version);
        CNG_On = g.CNG;
        Press_Factor = g.PMC ? Press_Factor_PMC : 1.0;
        Idle_Point_Supported = g.Idle_Point;
        CLB_Set_Points_Count(g.CNG);
        Forget_Read_Bytes();
    }

    Encode_Inputs Inputs() const
    {
        Encode_Inputs in;
        in.Temperature_Table = &table;
        return in;
    }

    std::optional<Pair_Bytes> Sent(std::uint8_t code, std::uint8_t family) const
    {
        const std::optional<Param_Encoder_Id> id = Param_Encoder_For(code, family);
        if (!id)
            return std::nullopt;
        Param_Triple t;
        if (Param_Encode(*id, Inputs(), t) != Encode_Status::OK)
            return std::nullopt;
        return Pair_Bytes{t.B2, t.B3};
    }

    void Compare(std::map<std::uint8_t, Changed>& changed, std::uint8_t code, std::uint8_t family, Pair_Bytes held)
    {
        Changed& c = changed[code];
        ++c.Total;
        const std::optional<Pair_Bytes> sent = Sent(code, family);
        const Pair_Bytes want = Expected_Back(code, held);
        if (sent && *sent == want)
            return;
        ++c.Count;
        if (c.Examples.size() < 4)
            c.Examples.push_back(Hex(held) + " -> " + (sent ? Hex(*sent) : std::string("nothing")));
    }

    static void Report(const Firmware_Case& f, const std::map<std::uint8_t, Changed>& changed)
    {
        for (const auto& [code, c] : changed) {
            if (c.Count == 0)
                continue;
            std::ostringstream examples;
            for (const std::string& e : c.Examples)
                examples << "  " << e;
            ADD_FAILURE() << f.Name << " " << Code_Name(code) << ": " << c.Count << " of " << c.Total
                          << " values held came back changed, e.g." << examples.str();
        }
    }

    // The configuration codes a write of the family sends, but the identifier:
    // a write stamps the record's own.
    static std::vector<std::uint8_t> Written_CFG_Codes(const Firmware_Case& f)
    {
        std::vector<std::uint8_t> codes =
            f.Family == Class_Chain ? Chain_CFG_Write_Order(f.Version) : CFG_Param_Codes(f.Version);
        codes.erase(std::remove(codes.begin(), codes.end(), Code_Car_ID), codes.end());
        return codes;
    }

    // The configuration block of the case holding the k-th value of every code.
    std::vector<std::uint8_t> CFG_Block(const Firmware_Case& f, const std::vector<int>& words, std::size_t k,
                                        std::map<std::uint8_t, Pair_Bytes>& held) const
    {
        std::vector<std::uint8_t> codes;
        if (f.Family == Class_Chain)
            for (int c = 'A'; c <= '_'; ++c)
                codes.push_back(static_cast<std::uint8_t>(c));
        else
            codes = CFG_Param_Codes(f.Version);
        std::vector<std::uint8_t> block{f.Family, '$'};
        for (const std::uint8_t code : codes) {
            const Pair_Bytes p = Held_Value(code, f.Family, words, k);
            held[code] = p;
            const Pair_Bytes w = On_The_Wire(p, code, f.Family, f.Version);
            block.push_back(w.B2);
            block.push_back(w.B3);
        }
        block.push_back(0);  // the sum: the frame layer checked it
        return block;
    }
};

TEST_F(Param_Round_Trip, EveryConfigurationValueTheECUHoldsGoesBackAsItsOwnBytes)
{
    const std::vector<int> words = Word_Sample();
    for (const Firmware_Case& f : Firmware_Cases) {
        Use_Firmware(f);
        const std::vector<std::uint8_t> written = Written_CFG_Codes(f);
        std::map<std::uint8_t, Changed> changed;
        for (std::size_t k = 0; k < words.size(); ++k) {
            std::map<std::uint8_t, Pair_Bytes> held;
            const std::vector<std::uint8_t> block = CFG_Block(f, words, k, held);
            const Block_Decode done =
                f.Family == Class_Chain
                    ? Decode_Chain_CFG_Block(block.data(), int(block.size()), &table)
                    : Decode_Script_CFG_Block(block.data(), int(block.size()), CFG_Param_Codes(f.Version), &table);
            ASSERT_EQ(done, Block_Decode::Done) << f.Name;
            for (const std::uint8_t code : written)
                Compare(changed, code, f.Family, held[code]);
        }
        Report(f, changed);
    }
}

// The curve's points (gas, petrol with its idle marks) and the per-cylinder
// factors. The slopes are no value of their own: every write works them out
// anew from the points.
TEST_F(Param_Round_Trip, EveryCurvePointAndFactorTheECUHoldsGoesBackAsItsOwnBytes)
{
    const std::vector<int> words = Word_Sample();
    for (const Firmware_Case& f : Firmware_Cases) {
        Use_Firmware(f);
        Configuration.Inject_Num = 6;
        std::map<std::uint8_t, Changed> changed;
        for (std::size_t k = 0; k < words.size(); ++k) {
            std::map<std::uint8_t, Pair_Bytes> held;
            std::vector<std::uint8_t> curve{f.Family, '%'};
            for (int point = 0; point <= CLB_Last_Point; ++point)
                for (const std::uint8_t code : {CLB_Slope_Code(point), CLB_Gas_Code(point), CLB_Petrol_Code(point)}) {
                    const Pair_Bytes p = Held_Value(code, f.Family, words, k);
                    held[code] = p;
                    const Pair_Bytes w = On_The_Wire(p, code, f.Family, f.Version);
                    curve.push_back(w.B2);
                    curve.push_back(w.B3);
                }
            curve.push_back(0);
            ASSERT_EQ(Decode_CLB_Block(curve.data(), int(curve.size()), CLB_Last_Point), Block_Decode::Done);

            std::vector<std::uint8_t> factors{f.Family, '+'};
            for (const std::uint8_t code : {'s', 't', 'u'}) {
                held[code] = Held_Value(code, f.Family, words, k);
                factors.push_back(held[code].B2);
                factors.push_back(held[code].B3);
            }
            factors.push_back(0);
            ASSERT_EQ(Decode_Cyl_Block(factors.data(), int(factors.size()), 6), Block_Decode::Done);

            for (const std::uint8_t code : CLB_Param_Codes(CLB_Last_Point))
                if (code != Code_Car_ID && CLB_Code_Of(code).Value != CLB_Value::Slope)
                    Compare(changed, code, f.Family, held[code]);
            for (const std::uint8_t code : {'s', 't', 'u'})
                Compare(changed, code, f.Family, held[code]);
        }
        Report(f, changed);
    }
}

// ---- an edit sends the edited value ----

struct Edit_Case {
    const char* What;
    std::uint8_t Family;
    int Version;
    std::uint8_t Code;
    Pair_Bytes Held;             // as the ECU holds it (a word high byte first)
    std::function<void()> Edit;  // what the installer changes
    // The bytes the edit must send, from those read and those the record
    // encodes to with nothing kept.
    std::function<Pair_Bytes(Pair_Bytes held, Pair_Bytes fresh)> Want;
};

Pair_Bytes Fresh(Pair_Bytes, Pair_Bytes fresh)
{
    return fresh;
}

Pair_Bytes First_Stays(Pair_Bytes held, Pair_Bytes fresh)
{
    return {held.B2, fresh.B3};
}

Pair_Bytes Second_Stays(Pair_Bytes held, Pair_Bytes fresh)
{
    return {fresh.B2, held.B3};
}

TEST_F(Param_Round_Trip, AnEditSendsTheNewValueAndGoingBackSendsTheBytesRead)
{
    C& c = Configuration;
    const Edit_Case cases[] = {
        {"tenths of a bar", Class_Script, 440, 'B', {0x00, 0x51}, [&] { ++c.PG_Pressure; }, Fresh},
        {"hundredths of a bar", Class_Script, 440, 0x89, {0x00, 0x6C}, [&] { ++c.Supp_CollPress; }, Fresh},
        {"low byte first on every firmware", Class_Script, 452, 0xA5, {0x02, 0x1A}, [&] { ++c.GP_Pressure_High; },
         Fresh},
        {"the sensor scale under a pressure", Class_Chain, 220, 'D', {0x00, 0x87}, [&] { c.Pressure_1_Bar += 200; },
         Fresh},
        {"an engine period", Class_Chain, 220, 'C', {0x75, 0x31}, [&] { c.PG_RPM += 100; }, Fresh},
        {"a percent of the PWM period", Class_Script, 452, 'K', {0x00, 0x1F}, [&] { c.Inject_Period += 50; }, Fresh},
        // 10 is -7 %, which alone would go as 9: the slope byte follows the byte read.
        {"the support under an influence: its slope byte only", Class_Script, 452, 0x8A, {0x8A, 0x11},
         [&] { c.Supp_CollPress += 10; },
         [](Pair_Bytes held, Pair_Bytes) {
             return Pair_Bytes{held.B2, static_cast<std::uint8_t>(10 * 256 / Pressure_To_Raw(1, Configuration.Supp_CollPress))};
         }},
        {"the influence itself", Class_Script, 452, 0x8A, {0x8A, 0x11}, [&] { --c.Infl_CollPress_S0; }, Fresh},
        {"a count beside a factor", Class_Script, 452, 0xA3, {0x09, 0x7F}, [&] { ++c.Inject_Corr_Count; },
         Second_Stays},
        {"the lambda support: the slope byte only", Class_Chain, 220, 'Q', {0x7F, 0x33}, [&] { c.Sup_Lambda += 10; },
         First_Stays},
        {"a type the list lacks, then one it has", Class_Script, 440, 'E', {0x05, 0x09},
         [&] { c.RPM_Source = List_Name_Of(2, RPM_Source_List); }, First_Stays},
        {"a switch of the chain family's delay byte", Class_Chain, 220, '\\', {0x03, 0x5A},
         [&] { c.Inject_Auto = !c.Inject_Auto; }, First_Stays},
        {"the idle point moves", Class_Script, 452, 'f', {0x87, 0xD1}, [] { CLB_Idle_Point = 2; }, Fresh},
        {"a bit no field holds", Class_Script, 452, 0x9F, {0x00, 0xF0}, [&] { c.GP_Link = true; }, Second_Stays},
    };
    const std::vector<int> words = Word_Sample();
    for (const Edit_Case& k : cases) {
        SCOPED_TRACE(k.What);
        const Firmware_Case f{k.What, k.Family, k.Version};
        Use_Firmware(f);
        if (Is_CLB_Code(k.Code)) {
            std::vector<std::uint8_t> curve{k.Family, '%'};
            for (int point = 0; point <= CLB_Last_Point; ++point)
                for (const std::uint8_t code : {CLB_Slope_Code(point), CLB_Gas_Code(point), CLB_Petrol_Code(point)}) {
                    const Pair_Bytes p = code == k.Code ? k.Held : Pair_Bytes{0x03, static_cast<std::uint8_t>(point)};
                    const Pair_Bytes w = On_The_Wire(p, code, k.Family, k.Version);
                    curve.push_back(w.B2);
                    curve.push_back(w.B3);
                }
            curve.push_back(0);
            ASSERT_EQ(Decode_CLB_Block(curve.data(), int(curve.size()), CLB_Last_Point), Block_Decode::Done);
        } else {
            std::map<std::uint8_t, Pair_Bytes> held;
            std::vector<std::uint8_t> block = CFG_Block(f, words, 0, held);
            const std::vector<std::uint8_t> list = CFG_Param_Codes(k.Version);
            // The code's own pair beside a usable sensor scale and supports.
            const auto put = [&](std::uint8_t code, Pair_Bytes p) {
                std::size_t at = 2 + 2 * std::size_t(code - 'A');
                if (k.Family == Class_Script) {
                    const auto it = std::find(list.begin(), list.end(), code);
                    if (it == list.end())
                        return;
                    at = 2 + 2 * std::size_t(it - list.begin());
                }
                const Pair_Bytes w = On_The_Wire(p, code, k.Family, k.Version);
                block[at] = w.B2;
                block[at + 1] = w.B3;
            };
            put('Z', {0x05, 0x23});  // 1315 mV a bar
            put('J', {0x01, 0x00});
            if (k.Family == Class_Chain) {
                put('O', {0x28, 0x64});
                put('P', {0x01, 0x7D});
            } else {
                put(0x89, {0x01, 0x0D});  // 1.00 bar
                put(0x98, {0x00, 0x80});
            }
            put(k.Code, k.Held);
            const Block_Decode done =
                k.Family == Class_Chain ? Decode_Chain_CFG_Block(block.data(), int(block.size()), &table)
                                        : Decode_Script_CFG_Block(block.data(), int(block.size()), list, &table);
            ASSERT_EQ(done, Block_Decode::Done);
        }
        ASSERT_EQ(Sent(k.Code, k.Family), k.Held) << "read, then sent unchanged";

        const C read = Configuration;
        const std::uint8_t read_idle = CLB_Idle_Point;
        k.Edit();
        const std::optional<Pair_Bytes> edited = Sent(k.Code, k.Family);
        ASSERT_TRUE(edited);
        EXPECT_NE(*edited, k.Held) << "the edit reaches the ECU";

        // Back to the values read: the bytes read again.
        Configuration = read;
        CLB_Idle_Point = read_idle;
        EXPECT_EQ(Sent(k.Code, k.Family), k.Held) << "back to the value read";

        k.Edit();
        Forget_Read_Bytes();
        const std::optional<Pair_Bytes> fresh = Sent(k.Code, k.Family);
        ASSERT_TRUE(fresh);
        EXPECT_EQ(*edited, k.Want(k.Held, *fresh)) << Hex(*edited) << " beside " << Hex(*fresh);
    }
}

}  // namespace
