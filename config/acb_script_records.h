#pragma once
// The automatic calibration's built-in scripts of each program, as data: a
// name, the cylinder groups for 4, 5, 6 and 8 cylinders, and per cylinder
// class and step the pause (which is also the stabilisation time) and the
// compare range. The program's profile names its table.

#include <array>
#include <cstdint>

struct ACB_Script_Row {
    const char* Name;
    const char* Script_4;
    const char* Script_5;
    const char* Script_6;
    const char* Script_8;
    // By cylinder class (0: 4 cylinders, 1: 5, 2: 6 and 8) and step 1..6.
    std::array<std::array<std::int32_t, 6>, 3> Seconds;  // pause and stabilisation time, s
    std::array<std::array<std::int32_t, 6>, 3> Compare;  // compare range, us
};

extern const std::array<ACB_Script_Row, 4> Workshop_ACB_Scripts;
extern const std::array<ACB_Script_Row, 5> Installer_ACB_Scripts;
