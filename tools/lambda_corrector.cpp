/*
 * Packs the window's settings into three 16-bit words and reads them back, with the top two bits
 * of U deciding what the rest means. Emulation keeps its high and low times in H and L; correction
 * keeps a signed factor in the low bits of each word and the zone boundaries above the factors of
 * H and L. Packing and unpacking mirror each other, so a change of layout must reach both. The
 * wave, the traces and the period meter work on plain numbers and do not touch the words.
 */
#include "tools/lambda_corrector.h"

#include <algorithm>
#include <cstdlib>

#include "record/configuration_record.h"
#include "frame/key_file.h"
#include "frame/language.h"

namespace {

constexpr int Factor_Magnitude = 0x01FF;
constexpr int Factor_Positive = 0x0200;
constexpr int Factor_Field = 0x03FF;
constexpr int Boundary_Shift = 10;
constexpr int One_Factor_Sign = 0x0800;
// One-factor mode: bit 14 (three zones) and bits 10, 11 go.
constexpr int One_Factor_Keep = 0xB3FF;

// Magnitude and sign of a factor position into bits 0..9 of word; bits 10..15 stay.
int Put_Factor(int word, int position)
{
    // Division truncates to steps of 32: 64 becomes 2, stored as 0x202, and -64 is stored as
    // 0x002. The limit 16000 gives 500, which fits the nine magnitude bits.
    word = (word & ~Factor_Field) | (std::abs(position / Lambda_Factor_Unit) & Factor_Magnitude);
    if (position > 0)
        word |= Factor_Positive;
    return word;
}

}  // namespace

Lambda_Words Lambda_Pack(const Lambda_Controls& c)
{
    Lambda_Words w;
    if (c.Mode == Lambda_Mode::Emulation) {
        w.U = Lambda_Mode_Emulation;
        w.H = c.Period * c.Duty / 100;
        // The low time is the remainder, so that H + L is exactly the period despite the
        // truncation: 15 ms at 50 % gives 7 and 8.
        w.L = c.Period - w.H;
    } else if (c.Mode == Lambda_Mode::Correction) {
        w.U = Put_Factor(Lambda_Mode_Three_Zones, c.Factor[0]);
        w.H = Put_Factor(c.Range_1 << Boundary_Shift, c.Factor[1]);
        w.L = Put_Factor(c.Range_2 << Boundary_Shift, c.Factor[2]);
        if (c.Same_Factors) {
            w.H = 0;
            w.L = 0;
            // Clearing bit 14 turns the mode 0xC000 into 0x8000; bit 11 then repeats the sign held
            // in bit 9.
            w.U &= One_Factor_Keep;
            if (w.U & Factor_Positive)
                w.U |= One_Factor_Sign;
        }
    }
    if (c.Mode == Lambda_Mode::Translation) {
        w.U = 0;
    } else {
        w.U = (w.U & ~Lambda_Work_Gas) | (c.Gas ? Lambda_Work_Gas : 0);
        w.U = (w.U & ~Lambda_Work_Petrol) | (c.Petrol ? Lambda_Work_Petrol : 0);
    }
    w.U &= 0xFFFF;
    w.H &= 0xFFFF;
    w.L &= 0xFFFF;
    return w;
}

int Lambda_Factor_Position(int field)
{
    const int magnitude = field & Factor_Magnitude;
    const int position = (field & Factor_Positive) ? magnitude * Lambda_Factor_Unit : -magnitude * Lambda_Factor_Unit;
    return std::clamp(position, -Lambda_Factor_Limit, Lambda_Factor_Limit);
}

Lambda_Controls Lambda_Unpack(const Lambda_Words& w, const Lambda_Controls& before)
{
    Lambda_Controls c = before;
    const int mode = w.U & Lambda_Mode_Mask;
    c.Mode = mode == Lambda_Mode_Translation ? Lambda_Mode::Translation
             : mode == Lambda_Mode_Emulation ? Lambda_Mode::Emulation
                                             : Lambda_Mode::Correction;
    if (c.Mode == Lambda_Mode::Emulation) {
        // Clamped before it becomes the divisor below, so two zero words give 10 ms and not a
        // division by zero.
        c.Period = std::clamp((w.H + w.L) & 0xFFFF, Lambda_Period_Min, Lambda_Period_Max);
        c.Duty = std::clamp((w.H & 0xFFFF) * 100 / c.Period, Lambda_Duty_Min, Lambda_Duty_Max);
    }
    if (mode == Lambda_Mode_Three_Zones) {
        c.Same_Factors = false;
        c.Range_1 = std::clamp((w.H >> Boundary_Shift) & 0x3F, Lambda_Range_1_Min, Lambda_Range_1_Max);
        c.Range_2 = std::clamp((w.L >> Boundary_Shift) & 0x3F, Lambda_Range_2_Min, Lambda_Range_2_Max);
        c.Factor[0] = Lambda_Factor_Position(w.U);
        c.Factor[1] = Lambda_Factor_Position(w.H);
        c.Factor[2] = Lambda_Factor_Position(w.L);
    } else if (mode == Lambda_Mode_One_Factor) {
        // The ranges and the other two factors stay as in before, since these words do not carry
        // them.
        c.Factor[0] = Lambda_Factor_Position(w.U);
        c.Same_Factors = true;
    }
    // The work-on boxes follow only while their group is enabled (not in translation).
    if (c.Mode != Lambda_Mode::Translation) {
        if (w.U & Lambda_Work_Gas) {
            c.Gas = true;
            c.Petrol = (w.U & Lambda_Work_Petrol) != 0;
        } else {
            // With the gas bit clear petrol is shown on whatever its own bit says, so one box is
            // on.
            c.Petrol = true;
            c.Gas = false;
        }
    }
    return c;
}

Lambda_Words Lambda_Default_Words(int u)
{
    switch (u & Lambda_Mode_Mask) {
    case Lambda_Mode_Emulation:
        return {Lambda_Mode_Emulation | Lambda_Work_Gas, 250, 250};
    case Lambda_Mode_One_Factor:
        return {Lambda_Mode_One_Factor | Lambda_Work_Gas, 0, 0};
    case Lambda_Mode_Three_Zones:
        return {Lambda_Mode_Three_Zones | Lambda_Work_Gas, 40 << Boundary_Shift, 8 << Boundary_Shift};
    default:
        return {};
    }
}

QString Lambda_Factor_Text(int position)
{
    if (position == 0)
        return QStringLiteral("0");
    return position > 0 ? QLatin1Char('+') + QString::number(position) : QString::number(position);
}

int Lambda_Factor_Step(int position)
{
    return std::abs(position) < 100 ? Lambda_Factor_Unit : 3 * Lambda_Factor_Unit;
}

QString Lambda_Hex(int word)
{
    return QStringLiteral("%1").arg(word & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
}

QString Lambda_Mode_Key(int u)
{
    switch (u & Lambda_Mode_Mask) {
    case Lambda_Mode_Translation:
        return QStringLiteral("Button_CFG_Lambda_Translation");
    case Lambda_Mode_Emulation:
        return QStringLiteral("Button_CFG_Lambda_Emulation");
    default:
        return QStringLiteral("Button_CFG_Lambda_Correction");
    }
}

int Lambda_Range_2_After_Range_1(int range_1, int range_2)
{
    // Range_1 is in tenths: 60 against a range_2 of 6 gives 6 >= 6, so boundary 2 moves to 7. The
    // function below answers the same clash by moving boundary 1 to 50.
    return range_1 / 10 >= range_2 ? std::min(range_1 / 10 + 1, Lambda_Range_2_Max) : range_2;
}

int Lambda_Range_1_After_Range_2(int range_1, int range_2)
{
    return range_1 / 10 >= range_2 ? std::max(range_2 * 10 - 10, Lambda_Range_1_Min) : range_1;
}

Lambda_Words Lambda_Current_Words()
{
    return {Configuration.Lambda_Corr_U, Configuration.Lambda_Corr_H, Configuration.Lambda_Corr_L};
}

void Lambda_Set_Words(const Lambda_Words& w)
{
    Configuration.Lambda_Corr_U = w.U;
    Configuration.Lambda_Corr_H = w.H;
    Configuration.Lambda_Corr_L = w.L;
}

namespace {

struct Word_Key {
    const char* Key;
    int Configuration_Class::*Field;
};

// Reading and writing both walk this table, so a key and its field are paired in one place.
const Word_Key Word_Keys[] = {
    {"Lambda_Corr_U", &Configuration_Class::Lambda_Corr_U},
    {"Lambda_Corr_H", &Configuration_Class::Lambda_Corr_H},
    {"Lambda_Corr_L", &Configuration_Class::Lambda_Corr_L},
};

}  // namespace

void Lambda_Read_Keys_From_File()
{
    for (const Word_Key& k : Word_Keys)
        if (Key_Read_Int(QString::fromLatin1(k.Key)))
            Configuration.*k.Field = Key_Int;
}

void Lambda_Write_Keys_To_File(const Configuration_Class& c)
{
    const QString remark = Lang_Lookup(QStringLiteral("Lambda_Corr_Rem"));
    for (const Word_Key& k : Word_Keys)
        Key_Set(QString::fromLatin1(k.Key), QString::number(c.*k.Field), remark);
}

Lambda_Wave Lambda_Emulation_Wave(int image_width, int period, int duty)
{
    Lambda_Wave wave;
    const int room = image_width - 10;
    if (room <= 0 || period <= 0)
        return wave;
    duty = std::clamp(duty, 0, 100);
    // The longest period starts with four waves; shorter ones get proportionally more, 32 for 500
    // ms.
    int n = std::max(1, 4 * Lambda_Period_Max / period);
    auto compute = [&] {
        const int w = room / n;
        wave.High = w * duty / 100;
        wave.Low = w - wave.High;
        return w;
    };
    int w = compute();
    // Fewer, wider periods are tried until both halves have a pixel. A duty of 0 or 100 never gets
    // there and ends in the empty result.
    while ((w == 0 || wave.High == 0 || wave.Low == 0) && n > 1) {
        --n;
        w = compute();
    }
    if (w == 0 || wave.High == 0 || wave.Low == 0)
        return {};  // too narrow for one whole period
    // Whole-pixel widths can leave a gap at the right: for room 200 and n 32 a period is 6 pixels,
    // 192 in all, so n grows to 34 and covers 204.
    while ((wave.High + wave.Low) * n < room)
        ++n;
    wave.Periods = n;
    return wave;
}

void Lambda_Traces::Reset(int points)
{
    Points = std::clamp(points, 10, Capacity - 1);
    std::fill(std::begin(In), std::end(In), 0);
    std::fill(std::begin(Out), std::end(Out), 0);
    Last = -1;
}

void Lambda_Traces::Add(int y_in, int y_out)
{
    if (Last + 1 > Points - 1) {
        // std::copy allows this overlap because the destination starts before the source. Last
        // stays at Points - 1, where the new sample replaces the one just moved.
        std::copy(In + 1, In + Points, In);
        std::copy(Out + 1, Out + Points, Out);
    } else {
        ++Last;
    }
    In[Last] = y_in;
    Out[Last] = y_out;
}

bool Lambda_Period_Meter::Sample(int input, int& shown_ticks)
{
    // Falling to 40 or below rearms the meter; without High, every sample of one high phase would
    // count as a rise.
    if (input <= 40) {
        High = false;
        return false;
    }
    if (High)
        return false;
    shown_ticks = Ticks;
    Ticks = 1;
    High = true;
    return true;
}
