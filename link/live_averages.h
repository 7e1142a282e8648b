#pragma once
// Moving averages of the live data and the means over the cylinders.

#include <array>
#include <cstdint>

inline constexpr int Sample_Buffer_Size = 100;

// A fill count and up to 100 samples.
struct Sample_Buffer {
    std::int32_t Count = 0;
    std::array<std::int32_t, Sample_Buffer_Size> Samples{};
};

// A window from the settings file, kept to what a buffer holds (1..100).
int Average_Window(int setting);

// Appends a non-zero sample (while the buffer has room) and returns it; 0 is
// returned but not stored.
std::int32_t Add_Sample(Sample_Buffer& buffer, std::int32_t sample);
// The mean of the first `window` samples, then the oldest dropped and the
// sample stored last in the window.
std::int32_t Average_Value(Sample_Buffer& buffer, int window, std::int32_t sample);
// Add_Sample while the buffer fills to the window, Average_Value after.
std::int32_t Smooth_Sample(Sample_Buffer& buffer, int window, std::int32_t sample);

// Cylinders that take part for a configured count: 4 below 5, 7 counts as 6.
int Counted_Cylinders(int inject_num);
// Zeroes the times of cylinders beyond the count and returns the mean of the
// non-zero ones (0 when none).
std::int32_t Cylinder_Mean(std::array<std::int32_t, 8>& times, int inject_num);
