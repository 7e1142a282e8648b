/*
 * Holds the built-in scripts of two programs as constant tables, which differ in the scripts they
 * offer and in their order. Each row joins a name, one group string per cylinder count, and two
 * grids of three cylinder classes by six steps. Rows share the constants above them, so changing
 * one constant changes each script that names it. All values are constant expressions, so the
 * tables are ready before any dynamic initialisation runs.
 */
#include "config/acb_script_records.h"

namespace {

// A plus sign separates groups: "14+25+36" is three groups of two cylinders, "1+2+3+4" four groups
// of one.
constexpr const char* Grouped_4 = "1+2+3+4";
constexpr const char* Grouped_5 = "1+2+3+4+5";
constexpr const char* Grouped_6 = "14+25+36";
constexpr const char* Grouped_8 = "15+26+37+48";

constexpr ACB_Script_Row Default_Script{
    "Default", Grouped_4, Grouped_5, Grouped_6, Grouped_8,
    {{{5, 5, 5, 10, 0, 0}, {5, 5, 5, 5, 10, 0}, {5, 5, 10, 10, 10, 10}}},
    {{{100, 100, 50, 50, 0, 0}, {100, 100, 100, 50, 50, 0}, {100, 50, 50, 50, 50, 50}}},
};

// One group of all cylinders, one step.
constexpr ACB_Script_Row High_RPM_Script{
    "High R.P.M. calibration", "1234", "12345", "142536", "12345678",
    {{{10, 0, 0, 0, 0, 0}, {10, 0, 0, 0, 0, 0}, {10, 0, 0, 0, 0, 0}}},
    {{{50, 0, 0, 0, 0, 0}, {50, 0, 0, 0, 0, 0}, {50, 0, 0, 0, 0, 0}}},
};

// The workshop's quick scripts wait longer on their last steps.
constexpr std::array<std::array<std::int32_t, 6>, 3> Workshop_Quick_Seconds{
    {{2, 2, 2, 10, 0, 0}, {2, 2, 2, 2, 10, 0}, {2, 2, 5, 5, 5, 10}}};
// Shared by scripts of both programs. Zeros fill the steps a class does not use: row 0 uses four,
// row 1 five, row 2 all six.
constexpr std::array<std::array<std::int32_t, 6>, 3> Quick_Compare{
    {{100, 100, 100, 50, 0, 0}, {100, 100, 100, 100, 50, 0}, {100, 100, 50, 50, 50, 50}}};

constexpr std::array<std::array<std::int32_t, 6>, 3> Installer_Fast_Seconds{
    {{2, 2, 2, 5, 0, 0}, {2, 2, 2, 2, 5, 0}, {2, 2, 5, 5, 5, 5}}};
// Differs from the fast times only in the last class, where step 3 takes 2 s instead of 5 s; its
// compare range is likewise 100 there, not 50.
constexpr std::array<std::array<std::int32_t, 6>, 3> Installer_Offset_Seconds{
    {{2, 2, 2, 5, 0, 0}, {2, 2, 2, 2, 5, 0}, {2, 2, 2, 5, 5, 5}}};
constexpr std::array<std::array<std::int32_t, 6>, 3> Installer_Offset_Compare{
    {{100, 100, 100, 50, 0, 0}, {100, 100, 100, 100, 50, 0}, {100, 100, 100, 50, 50, 50}}};

}  // namespace

const std::array<ACB_Script_Row, 4> Workshop_ACB_Scripts{{
    Default_Script,
    {"Only OFFSET calibration", Grouped_4, Grouped_5, Grouped_6, Grouped_8, Workshop_Quick_Seconds, Quick_Compare},
    {"Fast calibration", Grouped_4, Grouped_5, Grouped_6, Grouped_8, Workshop_Quick_Seconds, Quick_Compare},
    High_RPM_Script,
}};

// The second fast script differs only in what choosing it does: it tells the
// run that the lambda sensor cannot be trusted.
const std::array<ACB_Script_Row, 5> Installer_ACB_Scripts{{
    Default_Script,
    {"Fast calibration", Grouped_4, Grouped_5, Grouped_6, Grouped_8, Installer_Fast_Seconds, Quick_Compare},
    {"Fast calibration with bad lambda", Grouped_4, Grouped_5, Grouped_6, Grouped_8, Installer_Fast_Seconds,
     Quick_Compare},
    High_RPM_Script,
    {"Only OFFSET calibration", Grouped_4, Grouped_5, Grouped_6, Grouped_8, Installer_Offset_Seconds,
     Installer_Offset_Compare},
}};
