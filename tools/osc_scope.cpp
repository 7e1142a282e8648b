/*
 * Turns engine values into pixel positions for the oscilloscope plot, both for live samples and
 * for up to two record files. OSC_Set_Geometry fixes the plot size, OSC_Set_Time_Base derives the
 * horizontal spacing from it, and OSC_Create_Sets derives the vertical scales and empties the
 * traces, so they run in that order before points are stored. Live samples then go through
 * OSC_Add_Sample into set 1, while OSC_Read_Files refills the sets from the files. The state is
 * held in globals, with slot 1's visible channels in Settings and slot 2's in memory.
 */
#include "tools/osc_scope.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "record/configuration_record.h"
#include "frame/key_file.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "link/live_data.h"
#include "platform/state_reset.h"

OSC_Set OSC_Set_1;
OSC_Set OSC_Set_2;
int OSC_Plot_Width = 642;
int OSC_Plot_Height = 270;
int OSC_Rows = 18;
std::array<std::int32_t, OSC_Grid_Columns - 1> OSC_Grid_X{};
std::array<std::int32_t, OSC_Max_Points> OSC_Sample_X{};
int OSC_Capacity = 10;
double OSC_Px_Per_Sample = 0;
// -1 means no point yet; otherwise it is the index of the newest point.
int OSC_Last_Index = -1;
double OSC_Row_ms = 0, OSC_Row_RPM = 0, OSC_Row_Bar = 0, OSC_Row_Deg = 0;
int OSC_File_Slot = 0;
bool OSC_File_1_Loaded = false;
bool OSC_File_2_Loaded = false;
bool OSC_Boxes_Updating = false;
std::array<bool, OSC_Channels> OSC_View_2{};
bool OSC_Start_Down = false;
bool OSC_Record_Down = false;
OSC_Record_Events OSC_Record_Page;
std::array<OSC_Slot_File, 2> OSC_Slot_Files;

namespace {

constexpr int Grid_Step_Ms[] = {100, 200, 500, 1000, 2000, 5000, 10000};
constexpr int Temperature_Shift = 550;  // tenths: the plot's bottom is -55.0 °C
constexpr int Lambda_Low_Type_Offset = 80;  // "0,8 - 1,6 V" starts at 0.80 V
const QString Lambda_Low_Type = QStringLiteral("0,8 - 1,6 V");

// The full-scale divisor of a channel; lambda has its band instead (0).
double Divisor(int channel)
{
    const Settings_Class& s = *Settings;
    // Settings from a file or a control are held at 1 or more, so no scale divides by zero.
    const auto at_least_1 = [](int v) { return double(std::max(v, 1)); };
    switch (channel) {
    case OSC_RPM: return at_least_1(s.OSC_Max_RPM);
    case OSC_Gas:
    // The limit is in ms and the values in 0.01 ms: 20 ms is 2000 units.
    case OSC_Petrol: return at_least_1(s.OSC_Max_mls) * 100;
    case OSC_TempVap:
    case OSC_TempGas: return std::max(s.OSC_Max_Deg, 1) + double(Temperature_Shift);
    case OSC_Differential:
    case OSC_Collector: return at_least_1(s.OSC_Max_Bar);
    default: return 0;
    }
}

void Create_Set(OSC_Set& set)
{
    // Drops the old points along with the scales. With a plot of 270 pixels and a limit of 5400
    // rpm the new scale is 270 / 5400 = 0.05 pixels per rpm.
    set = OSC_Set{};
    for (int n = 0; n < OSC_Channels; ++n) {
        const double d = Divisor(n);
        set[static_cast<std::size_t>(n)].Scale = d > 0 ? OSC_Plot_Height / d : 0;
    }
    // Both slots' lambda traces take the band (slot 2's replay scaled like slot 1's).
    set[OSC_Liambda].Scale = double(OSC_Row_Height * OSC_Lambda_Band_Row()) / OSC_Lambda_Band_Units;
}

void Store_Point(OSC_Set& set, int index, const std::array<std::int32_t, OSC_Channels>& values, bool from_file)
{
    for (int n = 0; n < OSC_Channels; ++n) {
        OSC_Class& trace = set[static_cast<std::size_t>(n)];
        trace.Points[static_cast<std::size_t>(index)] = OSC_Point(OSC_Plotted(n, values[static_cast<std::size_t>(n)], from_file), trace.Scale);
    }
}

void Set_Sample_X(int index)
{
    OSC_Sample_X[static_cast<std::size_t>(index)] = static_cast<std::int32_t>(std::trunc(index * OSC_Px_Per_Sample));
}

bool& View_Flag(int channel)
{
    return Settings->*OSC_Channel_Table()[static_cast<std::size_t>(channel)].View_Flag;
}

}  // namespace

// Rows are indexed by channel number, so their order must match the channel constants. File_Word
// bridges to the record file, where lambda comes before the collector pressure and not after it as
// here.
const std::array<OSC_Channel_Row, OSC_Channels>& OSC_Channel_Table()
{
    // The two temperature keys name each other's channel; stored settings rely on it.
    static const std::array<OSC_Channel_Row, OSC_Channels> table{{
        {"RPM", "OSC_View_RPM", &Settings_Class::OSC_View_RPM, OSC_Word_RPM, QColor(0x00, 0x00, 0xFF)},
        {"Gas", "OSC_View_Gas", &Settings_Class::OSC_View_Gas, OSC_Word_Gas, QColor(0x00, 0x80, 0x00)},
        {"Petrol", "OSC_View_Petrol", &Settings_Class::OSC_View_Petrol, OSC_Word_Petrol, QColor(0x80, 0x80, 0x00)},
        {"TempVap", "OSC_View_DegGas", &Settings_Class::OSC_View_DegGas, OSC_Word_TempVap, QColor(0xA6, 0x36, 0x00)},
        {"TempGas", "OSC_View_DegVap", &Settings_Class::OSC_View_DegVap, OSC_Word_TempGas, QColor(0xFF, 0x80, 0x00)},
        {"Differential", "OSC_View_PressDiff", &Settings_Class::OSC_View_PressDiff, OSC_Word_Differential,
         QColor(0x00, 0x59, 0x3A)},
        {"Collector", "OSC_View_PressColl", &Settings_Class::OSC_View_PressColl, OSC_Word_Collector,
         QColor(0x00, 0x59, 0x80)},
        {"Liambda", "OSC_View_Liamb", &Settings_Class::OSC_View_Liamb, OSC_Word_Liambda, QColor(0x80, 0x00, 0x80)},
    }};
    return table;
}

// The plot takes whole rows only, so the returned image height may differ from the one given. The
// lower bounds keep at least one row and one pixel per grid column for a very small image.
int OSC_Set_Geometry(int image_width, int image_height)
{
    OSC_Plot_Width = std::max(image_width - 125, OSC_Grid_Columns);
    OSC_Rows = std::max((image_height - 33) / OSC_Row_Height, 1);
    OSC_Plot_Height = OSC_Rows * OSC_Row_Height;
    return OSC_Plot_Height + 33;
}

int OSC_Grid_Step_Ms(int position)
{
    return Grid_Step_Ms[std::clamp(position, 1, 7) - 1];
}

// Points already stored keep the old spacing, so OSC_Create_Sets has to follow a change.
void OSC_Set_Time_Base(int position)
{
    position = std::clamp(position, 1, 7);
    Settings->OSC_Step_Grid = position;
    const int g = OSC_Grid_Step_Ms(position);
    // Samples are taken as 100 ms apart. At position 3 the step is 500 ms, so a grid column spans
    // 5 samples and the capacity is 500 * 10 / 100 = 50.
    OSC_Px_Per_Sample = OSC_Plot_Width * 100.0 / OSC_Grid_Columns / g;
    OSC_Capacity = g * 10 / 100;
    for (int i = 1; i < OSC_Grid_Columns; ++i)
        OSC_Grid_X[static_cast<std::size_t>(i - 1)] =
            static_cast<std::int32_t>(std::trunc(double(OSC_Plot_Width) / OSC_Grid_Columns * i));
}

// Finds the last row boundary below 0 °C on the temperature scale; lambda gets that many rows.
// With 18 rows and OSC_Max_Deg 1250 a row is (1250 + 550) / 180 = 10 °C: 5 rows reach 50 and 6
// reach 60, past the 55 needed, so the answer is 5. When one row already covers 55 °C the result
// is 0, and the lambda scale with it.
int OSC_Lambda_Band_Row()
{
    const double deg = (std::max(Settings->OSC_Max_Deg, 1) + double(Temperature_Shift)) / (OSC_Rows * 10.0);
    for (int i = 1; i <= OSC_Rows; ++i)
        if (i * deg < Temperature_Shift / 10.0 && (i + 1) * deg >= Temperature_Shift / 10.0)
            return i;
    return 0;
}

std::array<bool, OSC_Channels> OSC_View_Of(int slot)
{
    if (slot == 2)
        return OSC_View_2;
    std::array<bool, OSC_Channels> flags{};
    for (int n = 0; n < OSC_Channels; ++n)
        flags[static_cast<std::size_t>(n)] = View_Flag(n);
    return flags;
}

void OSC_Set_View_Of(int slot, const std::array<bool, OSC_Channels>& flags)
{
    if (slot == 2) {
        OSC_View_2 = flags;
        return;
    }
    for (int n = 0; n < OSC_Channels; ++n)
        View_Flag(n) = flags[static_cast<std::size_t>(n)];
}

void OSC_Copy_View_To_Slot_2()
{
    OSC_View_2 = OSC_View_Of(1);
}

// Row sizes are in display units: OSC_Row_Bar turns hundredths into bar and OSC_Row_Deg tenths
// into degrees. Both sets lose their points, so OSC_Last_Index must go back to -1 with them.
void OSC_Create_Sets()
{
    const Settings_Class& s = *Settings;
    OSC_Row_ms = std::max(s.OSC_Max_mls, 1) / double(OSC_Rows);
    OSC_Row_RPM = std::max(s.OSC_Max_RPM, 1) / double(OSC_Rows);
    OSC_Row_Bar = std::max(s.OSC_Max_Bar, 1) / (OSC_Rows * 100.0);
    OSC_Row_Deg = (std::max(s.OSC_Max_Deg, 1) + double(Temperature_Shift)) / (OSC_Rows * 10.0);
    Create_Set(OSC_Set_1);
    Create_Set(OSC_Set_2);
    OSC_Last_Index = -1;
}

// Pixel rows count downwards, so a larger value gives a smaller result: 3000 at scale 0.05 is 150
// up, and in a 270-pixel plot that is 270 - 150 = 120. Values below 0 rest on the bottom edge.
std::int32_t OSC_Point(double plotted, double scale)
{
    // Held inside the plot before it becomes a pixel: a wild value never overflows.
    const double up = std::clamp(std::trunc(plotted * scale), 0.0, double(OSC_Plot_Height));
    return OSC_Plot_Height - static_cast<std::int32_t>(up);
}

std::array<std::int32_t, OSC_Channels> OSC_Live_Values()
{
    return {RPM_Current,     Gas_Time_Avg_10,
            Petrol_Time_Avg_10, TempVap_Current,
            TempGas_Current,  PressureDifferential_Current,
            PressureCollector_Current, Liambda_Current};
}

std::array<std::int32_t, OSC_Channels> OSC_Sample_Values(const OSC_Sample& sample)
{
    std::array<std::int32_t, OSC_Channels> values{};
    for (int n = 0; n < OSC_Channels; ++n)
        values[static_cast<std::size_t>(n)] = sample[static_cast<std::size_t>(OSC_Channel_Table()[static_cast<std::size_t>(n)].File_Word)];
    return values;
}

double OSC_Plotted(int channel, std::int32_t value, bool from_file)
{
    switch (channel) {
    case OSC_TempVap:
    // -55.0 °C arrives as -550 and is plotted at 0.
    case OSC_TempGas: return double(value) + Temperature_Shift;
    case OSC_Liambda:
        // Readings of this type begin at 80: 80 plots at 0, and 160 gives 80 * 2 = 160 times the
        // scale, so 0.80 to 1.60 V fills the height that 0 to 1.60 V takes otherwise. Replayed
        // values skip this branch.
        if (!from_file && Configuration.Liambda_Type == Lambda_Low_Type)
            return (double(value) - Lambda_Low_Type_Offset) * Configuration.Liambda_Scale * 2;
        return double(value) * Configuration.Liambda_Scale;
    default: return value;
    }
}

void OSC_Add_Sample()
{
    ++OSC_Last_Index;
    // Indexes 0..OSC_Capacity are used, one more point than the capacity, so the move starts with
    // the sample after that.
    if (OSC_Last_Index > OSC_Capacity) {
        // The screen is full: everything one place left. The newest place is
        // written below, so the move never reads past the last point.
        const std::int32_t first = OSC_Sample_X[1];
        // first was taken before the loop because the pass with k = 1 overwrites OSC_Sample_X[1].
        // Subtracting it puts the new leftmost point at 0.
        for (int k = 0; k < OSC_Capacity; ++k) {
            const auto i = static_cast<std::size_t>(k);
            OSC_Sample_X[i] = OSC_Sample_X[i + 1] - first;
            for (OSC_Class& trace : OSC_Set_1)
                trace.Points[i] = trace.Points[i + 1];
        }
        OSC_Last_Index = OSC_Capacity;
    }
    Store_Point(OSC_Set_1, OSC_Last_Index, OSC_Live_Values(), false);
    Set_Sample_X(OSC_Last_Index);
}

bool OSC_Replaying()
{
    if (OSC_Start_Down)
        return false;
    return (OSC_File_1_Loaded && !OSC_Slot_Files[0].Name.isEmpty())
           || (OSC_File_2_Loaded && !OSC_Slot_Files[1].Name.isEmpty());
}

// Opens the files afresh on each call and starts at the stored Position, which stays unchanged
// here.
std::optional<OSC_Sample> OSC_Read_Files()
{
    const std::array<bool, 2> in_use{OSC_File_1_Loaded, OSC_File_2_Loaded};
    std::array<OSC_Record_Reader, 2> readers;
    std::array<OSC_Set*, 2> sets{&OSC_Set_1, &OSC_Set_2};
    bool ended = false;
    for (std::size_t s = 0; s < 2; ++s) {
        if (!in_use[s])
            continue;
        const OSC_Slot_File& f = OSC_Slot_Files[s];
        // A file that went away since it was chosen ends its slot.
        if (!readers[s].Open(f.Dir + QLatin1Char('/') + f.Name) || !readers[s].Seek(f.Position))
            ended = true;
    }
    OSC_Create_Sets();

    std::optional<OSC_Sample> shown;
    if ((OSC_File_Slot == 1 || OSC_File_Slot == 2) && in_use[static_cast<std::size_t>(OSC_File_Slot - 1)]) {
        shown = readers[static_cast<std::size_t>(OSC_File_Slot - 1)].Read();
        if (!shown)
            ended = true;
    }
    // With no slot in use the loop below would meet no end of file and count OSC_Last_Index up to
    // the capacity without storing a point.
    if (!in_use[0] && !in_use[1])
        return shown;

    // If the shorter file yields 20 samples here, the 21st pass raises the index to 20, finds
    // nothing and puts it back to 19.
    while (OSC_Last_Index < OSC_Capacity && !ended) {
        ++OSC_Last_Index;
        for (std::size_t s = 0; s < 2; ++s) {
            if (!in_use[s])
                continue;
            const std::optional<OSC_Sample> sample = readers[s].Read();
            if (!sample) {
                ended = true;
                continue;
            }
            Store_Point(*sets[s], OSC_Last_Index, OSC_Sample_Values(*sample), true);
        }
        Set_Sample_X(OSC_Last_Index);
        if (ended)
            --OSC_Last_Index;  // both sets end where every file gave a whole sample
    }
    return shown;
}

QString OSC_Fixed(double value, int precision, int digits)
{
    // The magnitude of an infinity or NaN could not be turned into an int below.
    if (!std::isfinite(value))
        return QString::number(value);
    // Rounds to precision significant digits before the decimals are cut: 105.4 with precision 3
    // and digits 1 has magnitude 3 and unit 1, becomes 105 and is written with one decimal, 105.0.
    if (value != 0) {
        const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
        const double unit = std::pow(10.0, magnitude - precision);
        const double rounded = std::round(value / unit) * unit;
        // 1234 with precision 3 has magnitude 4: it is rounded to 1230, written as 1.23E+03, and
        // the exponent is then widened to three digits, 1.23E+003.
        if (magnitude > precision) {
            // More whole digits than the precision: VCL writes it in exponent form.
            QString text = QString::number(rounded, 'E', precision - 1);
            const qsizetype e = text.indexOf(QLatin1Char('E'));
            const QString sign = text.mid(e + 1, 1);
            const QString exponent = text.mid(e + 2).rightJustified(3, QLatin1Char('0'));
            text = text.left(e + 1) + sign + exponent;
            return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
        }
        value = rounded;
    }
    if (std::fabs(value) < 0.5 * std::pow(10.0, -digits))
        value = 0;  // no "-0.00"
    QString text = QString::number(value, 'f', digits);
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

std::array<QString, OSC_Channels> OSC_Value_Texts(const std::array<std::int32_t, OSC_Channels>& values)
{
    std::array<QString, OSC_Channels> texts;
    for (int n = 0; n < OSC_Channels; ++n) {
        const auto i = static_cast<std::size_t>(n);
        if (n == OSC_RPM)
            texts[i] = QString::number(values[i]);
        else if (n == OSC_TempVap || n == OSC_TempGas)
            texts[i] = OSC_Fixed(values[i] / 10.0, 3, 1);
        else
            texts[i] = OSC_Fixed(values[i] / 100.0, 3, 2);
    }
    return texts;
}

void OSC_Save_Settings()
{
    const Settings_Class& s = *Settings;
    // The remark passed along with a key is the language text named after it plus _Rem, such as
    // OSC_Max_mls_Rem.
    const auto put = [](const char* key, const QString& value) {
        const QString k = QLatin1String(key);
        Key_Set(k, value, Lang_Lookup(k + QStringLiteral("_Rem")));
    };
    const auto flag = [](bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); };
    put("OSC_Max_mls", QString::number(s.OSC_Max_mls));
    put("OSC_Max_RPM", QString::number(s.OSC_Max_RPM));
    put("OSC_Max_Deg", QString::number(s.OSC_Max_Deg));
    put("OSC_Max_Bar", QString::number(s.OSC_Max_Bar));
    put("OSC_View_RPM", flag(s.OSC_View_RPM));
    put("OSC_View_Gas", flag(s.OSC_View_Gas));
    put("OSC_View_Petrol", flag(s.OSC_View_Petrol));
    put("OSC_View_DegVap", flag(s.OSC_View_DegVap));
    put("OSC_View_DegGas", flag(s.OSC_View_DegGas));
    put("OSC_View_PressDiff", flag(s.OSC_View_PressDiff));
    put("OSC_View_PressColl", flag(s.OSC_View_PressColl));
    put("OSC_View_Liamb", flag(s.OSC_View_Liamb));
    put("OSC_View_Grid", flag(s.OSC_View_Grid));
    put("OSC_Step_Grid", QString::number(s.OSC_Step_Grid));
}

// OSC_Px_Per_Sample becomes 0 here, which would put new points at X 0, so OSC_Set_Time_Base and
// then OSC_Create_Sets must run before plotting again. OSC_Grid_X, OSC_Record_Page and the sizes
// from OSC_Row_ms to OSC_Row_Deg are left alone.
void OSC_Reset()
{
    OSC_Set_Geometry(767, 305);
    OSC_Set_1 = {};
    OSC_Set_2 = {};
    OSC_Sample_X = {};
    OSC_Capacity = 10;
    OSC_Px_Per_Sample = 0;
    OSC_Last_Index = -1;
    OSC_File_Slot = 0;
    OSC_File_1_Loaded = false;
    OSC_File_2_Loaded = false;
    OSC_Boxes_Updating = false;
    OSC_View_2 = {};
    OSC_Start_Down = false;
    OSC_Record_Down = false;
    OSC_Slot_Files = {};
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("tools/osc_scope", Unit,
    OSC_Set_1, OSC_Set_2, OSC_Plot_Width, OSC_Plot_Height, OSC_Rows, OSC_Sample_X, OSC_Grid_X, OSC_Capacity, OSC_Px_Per_Sample,
    OSC_Last_Index, OSC_Row_ms, OSC_File_Slot, OSC_File_1_Loaded, OSC_File_2_Loaded, OSC_Boxes_Updating,
    OSC_View_2, OSC_Start_Down, OSC_Record_Down, OSC_Record_Page, OSC_Slot_Files);
ZELMAR_STATE_START_VALUES("tools/osc_scope rows", Unit, OSC_Row_RPM, OSC_Row_Bar, OSC_Row_Deg);
