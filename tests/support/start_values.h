#pragma once
// The check that a reset puts globals back to their definitions' values. The
// start values are taken before main, while the globals still hold them, so a
// table of rows never states a default itself.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace test_support {

struct Global_Row {
    std::string name;
    std::function<void()> set_odd;
    std::function<bool()> at_start;
};

// set_odd gives the global a value its definition never has; at_start
// compares it with the value captured where the row is made: a table at
// namespace scope, made at static initialisation.
#define ZELMAR_START_VALUE_ROW(global, odd)                                                          \
    test_support::Global_Row                                                                        \
    {                                                                                               \
        #global, [] { global = odd; }, [start = global] { return global == start; }                 \
    }

// Each row odd (and really changed), the reset, each row back at its start.
inline void Expect_Reset_Restores(const std::vector<Global_Row>& rows, const std::function<void()>& reset)
{
    reset();
    for (const Global_Row& row : rows) {
        row.set_odd();
        EXPECT_FALSE(row.at_start()) << row.name << ": the odd value must differ from the start value";
    }
    reset();
    for (const Global_Row& row : rows)
        EXPECT_TRUE(row.at_start()) << row.name;
}

}  // namespace test_support
