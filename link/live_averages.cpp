/*
 * Smooths live samples over a sliding window and averages times over the cylinders. The caller
 * owns the buffers and hands in the same one for each record; no state is kept here.
 */
#include "link/live_averages.h"

#include <algorithm>

int Average_Window(int setting)
{
    return std::clamp(setting, 1, Sample_Buffer_Size);
}

std::int32_t Add_Sample(Sample_Buffer& buffer, std::int32_t sample)
{
    if (sample != 0 && buffer.Count >= 0 && buffer.Count < Sample_Buffer_Size) {
        buffer.Samples[static_cast<std::size_t>(buffer.Count)] = sample;
        ++buffer.Count;
    }
    return sample;
}

// The new sample counts only from the next call: with window 3 and 10, 20, 30 stored, 40 returns
// 20 and leaves 20, 30, 40.
std::int32_t Average_Value(Sample_Buffer& buffer, int window, std::int32_t sample)
{
    const int n = Average_Window(window);
    std::int64_t sum = 0;
    for (int i = 0; i < n; ++i)
        sum += buffer.Samples[static_cast<std::size_t>(i)];
    std::copy(buffer.Samples.begin() + 1, buffer.Samples.begin() + n, buffer.Samples.begin());
    buffer.Samples[static_cast<std::size_t>(n - 1)] = sample;
    return static_cast<std::int32_t>(sum / n);
}

std::int32_t Smooth_Sample(Sample_Buffer& buffer, int window, std::int32_t sample)
{
    // Zeros do not advance the filling, but once the window is full they enter the mean.
    if (buffer.Count < Average_Window(window))
        return Add_Sample(buffer, sample);
    return Average_Value(buffer, window, sample);
}

int Counted_Cylinders(int inject_num)
{
    if (inject_num < 5)
        return 4;
    if (inject_num >= 8)
        return 8;
    return std::min(inject_num, 6);
}

std::int32_t Cylinder_Mean(std::array<std::int32_t, 8>& times, int inject_num)
{
    const int counted = Counted_Cylinders(inject_num);
    std::fill(times.begin() + counted, times.end(), 0);
    std::int64_t sum = 0;
    int n = 0;
    for (const std::int32_t t : times) {
        sum += t;
        // Times 40, 0, 60, 50 give 150 / 3 = 50.
        n += t != 0;
    }
    return n == 0 ? 0 : static_cast<std::int32_t>(sum / n);
}
