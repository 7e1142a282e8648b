#pragma once
// The default curve of each injector offset (2.0, 1.0, 1.5 and 1.8 ms) for
// nine and six points, with and without PMC: the product's table, for the
// curve model's tests and the Calibration page's Default button.

#include <cstdint>
#include <vector>

namespace test_support {

struct Default_Curve_Case {
    bool nine;
    const char* inject_type;
    bool pmc;
    std::vector<std::int32_t> gas;
};

inline const std::vector<Default_Curve_Case>& Default_Curve_Cases()
{
    static const std::vector<Default_Curve_Case> cases{
        {true, "VALTEK 3 Om", false, {2000, 3840, 5680, 7520, 10280, 13040, 16720, 20400, 25000}},
        {true, "KEIHIN", false, {1000, 2840, 4680, 6520, 9280, 12040, 15720, 19400, 24000}},
        {true, "RAIL IG3 2.8 Om", false, {1500, 3340, 5180, 7020, 9780, 12540, 16220, 19900, 24500}},
        {true, "OMVL 3 Om", false, {1800, 3640, 5480, 7320, 10080, 12840, 16520, 20200, 24800}},
        {true, "no such type", false, {2000, 3840, 5680, 7520, 10280, 13040, 16720, 20400, 25000}},
        {true, "VALTEK 3 Om", true, {1000, 2840, 4680, 6520, 9280, 12040, 15720, 19400, 24000}},
        {true, "OMVL 3 Om", true, {800, 2640, 4480, 6320, 9080, 11840, 15520, 19200, 23800}},
        {false, "VALTEK 3 Om", false, {2000, 4300, 7750, 13500, 19250, 25000}},
        {false, "KEIHIN", false, {1000, 3300, 6750, 12500, 18250, 24000}},
        {false, "RAIL IG3 2.8 Om", false, {1500, 3800, 7250, 13000, 18750, 24500}},
        {false, "OMVL 3 Om", false, {1800, 4100, 7550, 13300, 19050, 24800}},
        {false, "VALTEK 3 Om", true, {1000, 3300, 6750, 12500, 18250, 24000}},
        {false, "OMVL 3 Om", true, {800, 3100, 6550, 12300, 18050, 23800}},
    };
    return cases;
}

// The petrol times of the default points (ms x 1000).
inline std::vector<std::int32_t> Default_Petrol(bool nine)
{
    return nine ? std::vector<std::int32_t>{0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000}
                : std::vector<std::int32_t>{0, 2000, 5000, 10000, 15000, 20000};
}

}  // namespace test_support
