/*
 * Gives each chart test the same global calibration state: SetUp clears the globals, loads a
 * nine-point curve and then builds the recorder, and TearDown undoes this in reverse.
 */
#pragma once
// The 9-point default curve (offset 2.0 ms) on a chart of its design size,
// firmware 4.50, no live values; everything back to its start afterwards.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "config/calibration_chart.h"
#include "record/calibration_curve.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/param_neighbours.h"
#include "support/chart_view_recorder.h"

using Curve_Points = std::array<std::int32_t, CLB_Points_Max>;

inline constexpr Curve_Points Petrol_Default{0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};
// Each value is 2000 + 0.92 × the petrol time, in µs: 4000 gives 3680 + 2000 = 5680.
inline constexpr Curve_Points Gas_Default{2000, 3840, 5680, 7520, 10280, 13040, 16720, 20400, 25000};

class Calibration_Chart_Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clear();
        CLB_Set_Points_Count(true);
        CLB_Petrol_Point = Petrol_Default;
        CLB_Gas_Point = Gas_Default;
        ECU_Version = 450;
        chart = std::make_unique<test_support::Chart_View_Recorder>();
    }
    void TearDown() override
    {
        // Released before Clear, so no recorder exists while the globals are being reset.
        chart.reset();
        Clear();
    }

    std::unique_ptr<test_support::Chart_View_Recorder> chart;

private:
    // Run before and after each test, so values left by tests outside this fixture can't leak in.
    static void Clear()
    {
        CLB_Chart_Reset();
        CLB_Curve_Reset();
        ECU_Version = 0;
        CLB_Idle_Point = 0;
        Idle_Point_Supported = false;
        Petrol_Time_Avg = 0;
        Gas_Time_Avg = 0;
        Work_Mode = 2;
    }
};
