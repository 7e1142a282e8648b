// Bounded random-input run of one libFuzzer-style target, so that CTest runs every
// fuzz target without clang: seeds first, then random inputs and mutations of the
// seeds, from a fixed seed so that a failure repeats. Every target is linked in;
// the first argument names the one to run.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "config/config_steps.h"
#include "fuzz_target.h"
#include "frame/program_profile.h"

extern "C" void __sanitizer_set_death_callback(void (*callback)());

// A bounded run is a few thousand independent inputs, each of which frees what
// it allocates before the next starts. AddressSanitizer keeps freed memory in a
// quarantine so that a use after free is caught; with its default of 256 MB a
// run never reuses memory, and the file targets spent most of their time
// faulting in fresh pages. 32 MB still holds the frees of many inputs, so a use
// after free within one input is caught as before. ASAN_OPTIONS overrides it.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=32";
}

namespace {

std::map<std::string, Fuzz_Entry>& Targets()
{
    static std::map<std::string, Fuzz_Entry> targets;
    return targets;
}

// The input being run, written to crash-input.bin when the run dies on it, so
// that it can be run again alone and kept as a seed.
const std::vector<std::uint8_t>* current_input = nullptr;

void Save_Current_Input()
{
    if (!current_input)
        return;
    const int fd = ::open("crash-input.bin", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    if (::write(fd, current_input->data(), current_input->size()) >= 0)
        ::write(STDERR_FILENO, "input written to crash-input.bin\n", 33);
    ::close(fd);
}

extern "C" void On_Abort(int)
{
    Save_Current_Input();
    std::signal(SIGABRT, SIG_DFL);
    std::raise(SIGABRT);
}

// Bytes that the text parsers care about, mixed into random input.
const char* const tokens[] = {"{", "}", "[", "=", " ", "\r\n", "\n", "\r", "\t", "#", "0", "-1",
                              "99999999999", "\xEF\xBB\xBF", "\xC3", "\xD0\xB0", "\xFF", "\x00"};

std::vector<std::uint8_t> Random_Input(std::mt19937& rng, const std::vector<std::vector<std::uint8_t>>& seeds)
{
    std::vector<std::uint8_t> out;
    if (!seeds.empty() && rng() % 2 == 0)
        out = seeds[rng() % seeds.size()];
    const int edits = 1 + static_cast<int>(rng() % 16);
    for (int i = 0; i < edits; ++i) {
        const std::size_t pos = out.empty() ? 0 : rng() % (out.size() + 1);
        switch (rng() % 4) {
        case 0:
            out.insert(out.begin() + static_cast<long>(pos), static_cast<std::uint8_t>(rng()));
            break;
        case 1: {
            const char* t = tokens[rng() % std::size(tokens)];
            const std::size_t n = (*t == '\0') ? 1 : std::strlen(t);
            out.insert(out.begin() + static_cast<long>(pos), t, t + n);
            break;
        }
        case 2:
            if (!out.empty())
                out.erase(out.begin() + static_cast<long>(pos == out.size() ? pos - 1 : pos));
            break;
        default:
            if (!out.empty())
                out[rng() % out.size()] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
            break;
        }
    }
    if (out.size() > 4096)
        out.resize(4096);
    return out;
}

}  // namespace

bool Register_Fuzz_Target(const char* name, Fuzz_Entry entry)
{
    return Targets().emplace(name, entry).second;
}

int main(int argc, char** argv)
{
    Set_Current_Profile(Program_Profile::Workshop());
    const auto target = argc > 1 ? Targets().find(argv[1]) : Targets().end();
    if (target == Targets().end()) {
        std::fprintf(stderr, "usage: %s <target> [--iterations n] [--seed n] [seed files...]\ntargets:", argv[0]);
        for (const auto& [name, entry] : Targets())
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    const Fuzz_Entry run = target->second;
    Bind_Config_Steps();  // as the programs bind them at start-up
    long iterations = 10000;
    unsigned seed = 1;
    std::vector<std::vector<std::uint8_t>> seeds;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--iterations") == 0 && i + 1 < argc) {
            iterations = std::atol(argv[++i]);
        } else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            seed = static_cast<unsigned>(std::atol(argv[++i]));
        } else {
            std::ifstream in(argv[i], std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    __sanitizer_set_death_callback(Save_Current_Input);
    std::signal(SIGABRT, On_Abort);
    for (const auto& s : seeds) {
        current_input = &s;
        run(s.data(), s.size());
    }
    std::mt19937 rng(seed);
    for (long i = 0; i < iterations; ++i) {
        const auto input = Random_Input(rng, seeds);
        current_input = &input;
        run(input.data(), input.size());
    }
    current_input = nullptr;
    std::printf("%ld passed, 0 failed\n", iterations + static_cast<long>(seeds.size()));
    return 0;
}
