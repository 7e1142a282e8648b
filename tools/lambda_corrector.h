#pragma once
// The lambda corrector's three configuration words (U, H, L) and the window
// state they are packed from and shown in. Pure: the window keeps a
// Lambda_Controls in step with its controls and asks these functions.

#include <QString>

class Configuration_Class;

enum class Lambda_Mode { Translation, Emulation, Correction };

// Mode field of U (bits 14..15).
inline constexpr int Lambda_Mode_Mask = 0xC000;
inline constexpr int Lambda_Mode_Translation = 0x0000;
inline constexpr int Lambda_Mode_Emulation = 0x4000;
inline constexpr int Lambda_Mode_One_Factor = 0x8000;
inline constexpr int Lambda_Mode_Three_Zones = 0xC000;
inline constexpr int Lambda_Work_Gas = 0x1000;
inline constexpr int Lambda_Work_Petrol = 0x2000;

// Ranges of the window's controls.
inline constexpr int Lambda_Period_Min = 10;
inline constexpr int Lambda_Period_Max = 4000;
inline constexpr int Lambda_Duty_Min = 5;
inline constexpr int Lambda_Duty_Max = 95;
inline constexpr int Lambda_Range_1_Min = 10;  // tenths of a millisecond
inline constexpr int Lambda_Range_1_Max = 63;
inline constexpr int Lambda_Range_2_Min = 2;  // whole milliseconds
inline constexpr int Lambda_Range_2_Max = 24;
inline constexpr int Lambda_Factor_Limit = 16000;
inline constexpr int Lambda_Factor_Unit = 32;  // display units per magnitude step

struct Lambda_Words {
    int U = 0;
    int H = 0;
    int L = 0;
    bool operator==(const Lambda_Words&) const = default;
};

// What the window's controls hold, as data.
struct Lambda_Controls {
    Lambda_Mode Mode = Lambda_Mode::Translation;
    int Period = 500;  // ms
    int Duty = 50;     // %
    int Range_1 = 40;  // boundary 1, tenths of a millisecond
    int Range_2 = 8;   // boundary 2, ms
    int Factor[3] = {0, 0, 0};  // -16000..16000
    bool Same_Factors = false;
    bool Gas = true;
    bool Petrol = false;
    bool operator==(const Lambda_Controls&) const = default;
};

// The window's controls packed into the three words.
Lambda_Words Lambda_Pack(const Lambda_Controls& controls);
// The words shown in the controls: what they do not set stays as in before;
// values beyond a control's range show at its nearest limit.
Lambda_Controls Lambda_Unpack(const Lambda_Words& words, const Lambda_Controls& before);
// The defaults of the mode that u holds.
Lambda_Words Lambda_Default_Words(int u);

// The factor position of a 10-bit factor field (magnitude, bit 9 the sign).
int Lambda_Factor_Position(int field);
// The factor's text: "0", "+64", "-64".
QString Lambda_Factor_Text(int position);
// The step of a factor up-down at position: fine below 100, coarse above.
int Lambda_Factor_Step(int position);
// A word as four upper-case hexadecimal digits.
QString Lambda_Hex(int word);
// The language key that names the mode of u on the Configuration page's button.
QString Lambda_Mode_Key(int u);

// Zone boundaries kept apart: the whole milliseconds of boundary 1 stay below boundary 2.
// After boundary 1 moved: the boundary 2 to take.
int Lambda_Range_2_After_Range_1(int range_1, int range_2);
// After boundary 2 moved: the boundary 1 to take.
int Lambda_Range_1_After_Range_2(int range_1, int range_2);

// The corrector words of Configuration and their car-file keys.
Lambda_Words Lambda_Current_Words();
void Lambda_Set_Words(const Lambda_Words& words);
// Each key present and a number replaces its word; a missing one leaves it.
void Lambda_Read_Keys_From_File();
// The three keys of c, with the remark of "Lambda_Corr_Rem", into the open file.
void Lambda_Write_Keys_To_File(const Configuration_Class& c);

// The emulation preview: how many periods of what high and low width fit an
// image width. Never divides by zero, whatever the width, period or duty.
struct Lambda_Wave {
    int Periods = 0;
    int High = 0;  // pixels
    int Low = 0;
};
Lambda_Wave Lambda_Emulation_Wave(int image_width, int period, int duty);

// The two scrolling traces: y pixels of the newest Points samples.
struct Lambda_Traces {
    static constexpr int Capacity = 501;
    int Points = 300;  // 10..500
    int Last = -1;     // index of the newest sample, -1 when empty
    int In[Capacity] = {};
    int Out[Capacity] = {};
    // Empties both traces for a new length.
    void Reset(int points);
    // One sample; when full, the older ones move one to the left.
    void Add(int y_in, int y_out);
};

// The input period, counted in ticks of a 100 ms timer between rises above 0.40 V.
struct Lambda_Period_Meter {
    int Ticks = 1;
    bool High = false;
    // A sample in hundredths of a volt: true on a rise, when the period
    // (Ticks before the reset, in tenths of a second) is to be shown.
    bool Sample(int input, int& shown_ticks);
};
