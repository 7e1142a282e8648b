#pragma once
// The firmwares a window test on the fake ECU runs with, one of the chain
// family and an early and a late one of the script family, and the names
// its cases take from them (Chain_220).

#include <gtest/gtest.h>

#include <string>

#include "support/ecu_families.h"

namespace test_support {

inline auto Both_Families()
{
    return ::testing::Values(Family{Class_Chain, "2.20"}, Family{Class_Script, "2.58"}, Family{Class_Script, "4.52"});
}

inline std::string Family_Name(const ::testing::TestParamInfo<Family>& info)
{
    return std::string(info.param.cls == Class_Chain ? "Chain_" : "Script_") + info.param.version.substr(0, 1) +
           info.param.version.substr(2);
}

}  // namespace test_support
