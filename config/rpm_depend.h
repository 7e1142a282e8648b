#pragma once
// The RPM-dependence grid: factors 0.00..2.00 by engine speed (columns) and
// petrol injection time (rows). This unit owns the grid's texts, its default
// axes, the edit ranges and rules, the live operating point with its fading
// trail. The page shows it through RPM_Depend_View; the transfer image and
// the car-file keys are in rpm_depend_image.h and rpm_depend_keys.h.
//
// Values are held as texts, as the page shows them, and as fixed-point
// integers wherever they are computed: column headers in rpm, row headers in
// tenths of a millisecond, cells in hundredths.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct ECU_Image;

inline constexpr int RPM_Depend_Cols_Min = 2;
inline constexpr int RPM_Depend_Cols_Max = 13;
inline constexpr int RPM_Depend_Rows_Min = 2;
inline constexpr int RPM_Depend_Rows_Max = 24;
inline constexpr int RPM_Depend_Trail_Max = 15;
// What the ECU holds. Cells in hundredths: a byte of factor x 128, whose top
// (0xFF) 2.00 packs to; column headers in rpm: the fastest period the ECU
// measures stands for 8000; row headers in tenths of a ms: one byte.
inline constexpr int RPM_Depend_Cell_Min = 0;
inline constexpr int RPM_Depend_Cell_Max = 200;
inline constexpr int RPM_Depend_Cell_One = 100;
inline constexpr int RPM_Depend_Col_Max = 8000;
inline constexpr int RPM_Depend_Row_Max = 255;

// The size the grid is built with (the size controls show it).
extern std::uint8_t RPM_Depend_Cols;
extern std::uint8_t RPM_Depend_Rows;

// A size the grid can be built with and has default axes for: 2..13 columns,
// an even count of 2..24 rows.
bool RPM_Depend_Size_Valid(int cols, int rows);

// Default axes: column headers in rpm, row headers in tenths of a ms. Empty
// for a count without an axis.
std::vector<int> RPM_Depend_Default_Cols(int cols);
std::vector<int> RPM_Depend_Default_Rows(int rows);

// Texts: the locale's decimal separator; "," and "." both parse.
QString RPM_Depend_Fixed_Text(int value, int decimals);
// A decimal text with at most `decimals` decimals as an integer scaled by
// 10^decimals; nothing for a text that is no such number.
std::optional<int> RPM_Depend_Parse(const QString& text, int decimals);

// A value as it was read from the ECU, kept so that a write with the text
// unchanged sends the same bytes (not every byte has a text of its own).
struct RPM_Depend_Read_Value {
    QString Text;
    int Raw = 0;
    bool operator==(const RPM_Depend_Read_Value&) const = default;
};

struct RPM_Depend_Grid {
    int Cols = 0;
    int Rows = 0;
    std::vector<QString> Col_Headers;  // rpm
    std::vector<QString> Row_Headers;  // ms, one decimal
    std::vector<QString> Cells;        // column by column: index c * Rows + r
    // Same layout; empty without a read.
    std::vector<std::optional<RPM_Depend_Read_Value>> Col_Read, Row_Read, Cell_Read;

    QString& Cell(int c, int r) { return Cells[static_cast<std::size_t>(c * Rows + r)]; }
    const QString& Cell(int c, int r) const { return Cells[static_cast<std::size_t>(c * Rows + r)]; }
    bool Inside(int c, int r) const { return c >= 0 && r >= 0 && c < Cols && r < Rows; }
    bool operator==(const RPM_Depend_Grid&) const = default;
};

extern RPM_Depend_Grid RPM_Grid;

// What the ECU holds, as the record's (record/configuration_record.h): the
// grid taken at every read and every write of it; a window closed unsent
// gives its edit back (rebuilt on the page) and true, when there was one.
void RPM_Depend_Hold();
bool RPM_Depend_Give_Back();
// The grid differs from what the ECU holds: an edit not sent, or one put
// aside for a main window's write.
bool RPM_Depend_Edit_Unsent();
// A main window's write of everything (Configuration_Main_Change) carries the
// grid the ECU holds: the window's unsent edit is put aside for the write
// and back at its end, unless the ECU took another grid meanwhile.
bool RPM_Depend_Set_Aside();
bool RPM_Depend_Edit_Back();
// A grid read: an edit put aside is gone with the grid it was made on.
void RPM_Depend_Drop_Aside();
// The grid a copy of the ECU's image holds (record/ecu_image.h); null while
// it does not know one.
const RPM_Depend_Grid* RPM_Depend_Grid_Of(const ECU_Image& image);

// The page over the grid; do-nothing defaults.
class RPM_Depend_View {
public:
    virtual ~RPM_Depend_View() = default;
    // Built anew with another size or other texts: headers, layout, cells.
    virtual void Grid_Built() {}
    // Texts or marks (live cell, trail) changed.
    virtual void Grid_Repaint() {}
    // The header buttons and the corner panel go (a firmware without the grid).
    virtual void Free_Headers() {}
};
void Set_RPM_Depend_View(RPM_Depend_View* view);
RPM_Depend_View& RPM_Depend_View_Get();

// 8 x 12 on the small grid, else 13 x 24, into RPM_Depend_Cols/Rows.
void RPM_Depend_Default_Size();
// Builds the grid with this size (refused outside RPM_Depend_Size_Valid),
// default headers, every cell "1,00"; RPM_Depend_Cols/Rows follow.
bool RPM_Depend_Build(int cols, int rows);
// Built anew with the size in RPM_Depend_Cols/Rows.
void RPM_Depend_Reset();
// The default size, then RPM_Depend_Reset.
void RPM_Depend_Default();
// Every cell "1,00".
void RPM_Depend_Clear_Cells();
// Start-up state: 13 x 24, live cell (1, 1), one trail entry.
void RPM_Depend_Init();

// ---- editing ----

enum class RPM_Depend_Edit_Kind { None, Col_Header, Row_Header, Cells };

struct RPM_Depend_Range {
    int Low = 0;
    int High = 0;
};
// Decimals of a kind's texts: 0, 1, 2.
int RPM_Depend_Decimals(RPM_Depend_Edit_Kind kind);
// One up/down step of a kind: 100 rpm, 0.1 ms, 0.01.
int RPM_Depend_Step(RPM_Depend_Edit_Kind kind);
// The range header `index` (1-based) may take between its neighbours, and at
// the grid's ends what the ECU holds (0 .. 8000 rpm, 0.0 .. 25.5 ms); the
// cells' 0.00 .. 2.00, so every cell byte shows inside its range.
RPM_Depend_Range RPM_Depend_Edit_Range(RPM_Depend_Edit_Kind kind, int index);
// What an applied edit stores: clamped, column headers rounded down to 100.
int RPM_Depend_Apply_Value(RPM_Depend_Edit_Kind kind, int value, RPM_Depend_Range range);
// A text the edit keeps: parses with the kind's decimals and has at most 6 characters.
bool RPM_Depend_Text_Acceptable(const QString& text, RPM_Depend_Edit_Kind kind);

// ---- the live operating point ----

struct RPM_Depend_Cell_Ref {
    std::uint8_t Col = 0;  // 1-based; 0 outside
    std::uint8_t Row = 0;
    bool operator==(const RPM_Depend_Cell_Ref&) const = default;
};

extern RPM_Depend_Cell_Ref RPM_Depend_Live;
extern std::array<RPM_Depend_Cell_Ref, RPM_Depend_Trail_Max> RPM_Depend_Trail;  // oldest first
extern int RPM_Depend_Trail_Count;

// The 1-based header whose span holds value: the highest header below it,
// else 1 when the first equals it, else 0. Headers that do not parse count as 0.
int RPM_Depend_Span_Of(const std::vector<QString>& headers, int decimals, long long value, int scale);
// The live cell for this speed (rpm) and petrol time (µs), the trail pushed.
void RPM_Depend_Work_Point(int rpm, int petrol_time_us);
// The oldest marked entry of the first 14 goes; false when none was marked.
bool RPM_Depend_Fade_Trail();
// The trail forgotten, the live cell outside.
void RPM_Depend_Clear_Trail();
// Whether cell (c, r) (0-based) is a marked trail entry.
bool RPM_Depend_In_Trail(int c, int r);
