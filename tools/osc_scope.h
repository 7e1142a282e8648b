#pragma once
// The oscilloscope's traces: two sets of eight channels (live or the record
// file of slot 1, and the file of slot 2), the plot geometry taken from the
// image, the time base, live sampling with scrolling and the replay of one or
// two record files. Drawing is the view's (tools/views/osc_draw.h); this is
// the arithmetic it draws from.

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "tools/osc_record_file.h"

class Settings_Class;

inline constexpr int OSC_Channels = 8;
inline constexpr int OSC_Max_Points = 1001;  // indices 0..1000
inline constexpr int OSC_Plot_Left = 55;
inline constexpr int OSC_Plot_Top = 20;
inline constexpr int OSC_Row_Height = 15;
inline constexpr int OSC_Grid_Columns = 10;
inline constexpr int OSC_Lambda_Band_Units = 500;

// Channels in screen order (trace n of both sets).
enum OSC_Channel : int {
    OSC_RPM,
    OSC_Gas,
    OSC_Petrol,
    OSC_TempVap,
    OSC_TempGas,
    OSC_Differential,
    OSC_Collector,
    OSC_Liambda,
};

struct OSC_Channel_Row {
    const char* Name;        // the part of the page's control names: CheckBox_OSC_<Name>, Edit_OSC_<Name>
    const char* View_Key;    // settings key of slot 1's view flag
    bool Settings_Class::*View_Flag;
    int File_Word;           // word of a record sample
    QColor Colour;
};
const std::array<OSC_Channel_Row, OSC_Channels>& OSC_Channel_Table();

// One trace.
struct OSC_Class {
    double Scale = 0;  // pixels per unit of the plotted value
    std::array<std::int32_t, OSC_Max_Points> Points{};  // y inside the plot, 0 at its top
};
using OSC_Set = std::array<OSC_Class, OSC_Channels>;
extern OSC_Set OSC_Set_1;
extern OSC_Set OSC_Set_2;

// Geometry (from Image_OSC).
extern int OSC_Plot_Width;
extern int OSC_Plot_Height;
extern int OSC_Rows;
extern std::array<std::int32_t, OSC_Grid_Columns - 1> OSC_Grid_X;
extern std::array<std::int32_t, OSC_Max_Points> OSC_Sample_X;
// Sets the geometry from the image's size; returns the image height that fits the rows.
int OSC_Set_Geometry(int image_width, int image_height);
inline int OSC_Plot_Right() { return OSC_Plot_Left + OSC_Plot_Width; }
inline int OSC_Plot_Bottom() { return OSC_Plot_Height + OSC_Plot_Top; }

// Time base.
extern int OSC_Capacity;  // the screen holds indices 0..OSC_Capacity
extern double OSC_Px_Per_Sample;
extern int OSC_Last_Index;  // newest point; -1 when empty
// ms per grid column of a grid-step position (1..7; others are held to the table).
int OSC_Grid_Step_Ms(int position);
// Settings->OSC_Step_Grid := position (held to 1..7), capacity, pixels per sample, grid x.
void OSC_Set_Time_Base(int position);

// Axis label steps of one plot row.
extern double OSC_Row_ms, OSC_Row_RPM, OSC_Row_Bar, OSC_Row_Deg;
// The last row under 0 °C (the "Rich" row of the lambda band), 0 when there is none.
int OSC_Lambda_Band_Row();

// Slots and presets.
extern int OSC_File_Slot;  // 0 before the first choice, else 1 or 2
extern bool OSC_File_1_Loaded;
extern bool OSC_File_2_Loaded;
extern bool OSC_Boxes_Updating;
extern std::array<bool, OSC_Channels> OSC_View_2;
// The view flags of a slot (1: Settings, 2: OSC_View_2).
std::array<bool, OSC_Channels> OSC_View_Of(int slot);
void OSC_Set_View_Of(int slot, const std::array<bool, OSC_Channels>& flags);
// OSC_View_2 := the Settings flags.
void OSC_Copy_View_To_Slot_2();

// Page state the logic acts on (the view keeps them with its buttons).
extern bool OSC_Start_Down;   // Button_OSC_StartStop down
extern bool OSC_Record_Down;  // Button_OSC_Record down
// What the recording tells the page; bound by the page's handlers.
struct OSC_Record_Events {
    std::function<void()> Block_Done;  // a block went to the file
    std::function<void()> Stop;        // the file is full: the record button goes up
};
extern OSC_Record_Events OSC_Record_Page;

// Both sets anew with the current scales (divisors held at 1 or more); OSC_Last_Index := -1.
void OSC_Create_Sets();
// The point of a plotted value on a trace, held inside the plot.
std::int32_t OSC_Point(double plotted, double scale);
// The live values in channel order.
std::array<std::int32_t, OSC_Channels> OSC_Live_Values();
// A record sample in channel order.
std::array<std::int32_t, OSC_Channels> OSC_Sample_Values(const OSC_Sample& sample);
// The value a channel plots: temperatures shifted by 550 tenths, lambda scaled by
// the configuration's lambda type (live values of the "0,8 - 1,6 V" type from 0.80 V up).
double OSC_Plotted(int channel, std::int32_t value, bool from_file);
// Appends the live values to set 1, scrolling one place left once the screen is full.
void OSC_Add_Sample();

// Record files of the two slots.
struct OSC_Slot_File {
    QString Dir;
    QString Name;
    std::int64_t Position = 0;  // first sample on the screen (the slot's track bar)
};
extern std::array<OSC_Slot_File, 2> OSC_Slot_Files;
// A record file is attached to a slot and shown (from "From file" until
// Clear or Start): the screen and the value edits are the file's, not the
// live values.
bool OSC_Replaying();
// Fills both sets from the files of the slots in use at their positions; gives
// the sample shown in the value edits (the chosen slot's first), if any.
std::optional<OSC_Sample> OSC_Read_Files();

// The eight value edits' texts of values in channel order.
std::array<QString, OSC_Channels> OSC_Value_Texts(const std::array<std::int32_t, OSC_Channels>& values);
// VCL's fixed float format: precision significant digits, then digits decimals.
QString OSC_Fixed(double value, int precision, int digits);

// Writes the oscilloscope's keys into the settings file opened for writing.
void OSC_Save_Settings();

// Everything back to the start-up state.
void OSC_Reset();
