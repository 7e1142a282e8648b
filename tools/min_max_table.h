#pragma once
// The current/min/max table of the live values: 82 characters a line in a
// fixed-width font, one row per value with its current reading, the smallest
// and largest non-zero reading since the last reset, and their difference.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

inline constexpr int Min_Max_Line_Width = 82;
inline constexpr int Min_Max_Name_Width = 24;
inline constexpr int Min_Max_Number_Width = 11;
// The seconds counter stops here.
inline constexpr int Min_Max_Seconds_Limit = 32000;

// text left-aligned in width characters; a longer text is cut to the width
// and followed by one blank (which shifts the rest of its line).
QString Min_Max_Field(int width, const QString& text);

QString Min_Max_Separator();
QString Min_Max_Header();

// Smallest and largest reading of a row. A reading of 0 is not counted; the
// reset state has no reading.
struct Min_Max_Extremes {
    bool Counted = false;
    std::int32_t Min = 0;
    std::int32_t Max = 0;

    void Count(std::int32_t reading);
};

// How a row prints its numbers: the reading divided by Divisor with Decimals
// decimals (5 significant digits), or as an integer when Divisor is 1.
struct Min_Max_Scale {
    int Divisor = 1;
    int Decimals = 0;
};

// One line of the table. Before the row's first counted reading the minimum,
// maximum and range fields stay empty.
QString Min_Max_Row(const QString& name, const Min_Max_Scale& scale, std::int32_t current,
                    const Min_Max_Extremes& extremes);

// The readings of one live answer (units as the live data holds them).
struct Min_Max_Readings {
    std::int32_t RPM = 0;
    std::int32_t Gas_Avg = 0;     // µs
    std::int32_t Petrol_Avg = 0;  // µs
    std::int32_t Power = 0;       // 0.01 V
    std::int32_t Lambda = 0;      // 0.01 V
    std::int32_t Pressure_Vap = 0;  // 0.01 bar
    std::int32_t Pressure_Collector = 0;
    std::int32_t Pressure_Differential = 0;
    std::int32_t Temp_Vap = 0;  // 0.1 °C
    std::int32_t Temp_Gas = 0;
    std::array<std::int32_t, 8> Gas_Time{};     // µs, cylinder 1 first
    std::array<std::int32_t, 8> Petrol_Time{};
};

// The live data's readings now.
Min_Max_Readings Min_Max_Live_Readings();

// What the window's controls choose.
struct Min_Max_Options {
    bool Another = true;    // the row of one cylinder's injection time
    bool Another_Gas = false;  // gas time (else petrol)
    int Cylinder = 1;       // 1..8
    bool External = false;  // the external row
};

inline constexpr int Min_Max_Fixed_Rows = 10;

// Row text of the chosen cylinder: "Gas 3 (ms)", "Petrol 7 (ms)".
QString Min_Max_Cylinder_Row_Name(bool gas, int cylinder);

// The table and its extremes.
class Min_Max_Table {
public:
    // All minima and maxima back to the reset state.
    void Reset();
    // Counts the readings and returns the table's lines.
    QStringList Update(const Min_Max_Options& options, const Min_Max_Readings& readings);

    const Min_Max_Extremes& Fixed(int row) const { return fixed_[static_cast<std::size_t>(row)]; }
    const Min_Max_Extremes& Another() const { return another_; }

    // The external row: a value set from outside the window (nothing sets it yet).
    QString External_Name;
    std::int32_t External_Reading = 0;

private:
    std::array<Min_Max_Extremes, Min_Max_Fixed_Rows> fixed_{};
    Min_Max_Extremes another_;
    Min_Max_Extremes external_;
};

// One second of the window's counter: returns whether the timer keeps
// running. With stop_after ticked the counter stops once it reaches limit
// (the table freezes showing it); it never passes Min_Max_Seconds_Limit.
bool Min_Max_Second_Tick(int& seconds, int limit, bool stop_after);
