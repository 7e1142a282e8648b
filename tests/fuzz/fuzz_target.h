#pragma once
// A fuzz target's entry. Under CTest one binary holds every target and runs the
// one named on its command line, so the sanitized targets are compiled a few at
// a time and linked once. Built for libFuzzer, each target is its own binary
// and its entry is libFuzzer's.
//
//     namespace fuzz_key_file {
//     ZELMAR_FUZZ_TARGET(key_file)(const std::uint8_t* data, std::size_t size) { ... }
//     }  // namespace fuzz_key_file
//
// Each target's file is in a namespace of its own, since the runner compiles
// several of them as one unit.

#include <cstddef>
#include <cstdint>

#ifdef ZELMAR_LIBFUZZER_TARGET
#define ZELMAR_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput
#else
using Fuzz_Entry = int (*)(const std::uint8_t* data, std::size_t size);
bool Register_Fuzz_Target(const char* name, Fuzz_Entry entry);
#define ZELMAR_FUZZ_TARGET(name)                                                                           \
    static int Fuzz_Target_##name(const std::uint8_t* data, std::size_t size);                            \
    [[maybe_unused]] static const bool Fuzz_Registered_##name =                                            \
        Register_Fuzz_Target(#name, &Fuzz_Target_##name);                                                  \
    static int Fuzz_Target_##name
#endif
