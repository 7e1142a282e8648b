/*
 * Keeps the correction table over engine speed and petrol time, checks edits to it and follows the
 * live operating point across its cells. Headers and cells are stored as texts and parsed back to
 * scaled integers whenever a number is needed. The size is held twice, in RPM_Grid and in
 * RPM_Depend_Cols and RPM_Depend_Rows, so whatever replaces the grid must update both. The ECU's
 * own grid lives in the ECU image; an unsent edit can be set aside while RPM_Grid carries the
 * ECU's version, and brought back afterwards.
 */
#include "config/rpm_depend.h"

#include <optional>

#include <QLocale>
#include <algorithm>

#include "link/link_state.h"
#include "platform/state_reset.h"
#include "record/ecu_image.h"

std::uint8_t RPM_Depend_Cols = RPM_Depend_Cols_Max;
std::uint8_t RPM_Depend_Rows = RPM_Depend_Rows_Max;
RPM_Depend_Grid RPM_Grid;
// Columns and rows count from 1 here; 0 means below the first header.
RPM_Depend_Cell_Ref RPM_Depend_Live;
std::array<RPM_Depend_Cell_Ref, RPM_Depend_Trail_Max> RPM_Depend_Trail{};
// Starts at 1 because entry 0 counts as a blank newest entry, so that the first work point has
// something to be compared with.
int RPM_Depend_Trail_Count = 1;

namespace {

// Not owned. While it is null, RPM_Depend_View_Get hands out a default view, so callers need no
// null test.
RPM_Depend_View* Bound_View = nullptr;

constexpr int Small_Cols = 8;
constexpr int Small_Rows = 12;
// Longest text the edit keeps.
constexpr int Edit_Text_Max = 6;
// Entries the fading looks at: the newest is the live cell's.
constexpr int Fade_Entries = RPM_Depend_Trail_Max - 1;

// The end is included: 0 to 2500 by 500 gives six values, and one joined value makes the seven
// columns of case 7.
std::vector<int> Steps(int from, int to, int step)
{
    std::vector<int> v;
    for (int x = from; x <= to; x += step)
        v.push_back(x);
    return v;
}

std::vector<int> Joined(std::vector<int> head, std::initializer_list<int> tail)
{
    head.insert(head.end(), tail);
    return head;
}

int Pow10(int decimals)
{
    int p = 1;
    for (int i = 0; i < decimals; ++i)
        p *= 10;
    return p;
}

}  // namespace

void Set_RPM_Depend_View(RPM_Depend_View* view)
{
    Bound_View = view;
}

RPM_Depend_View& RPM_Depend_View_Get()
{
    static RPM_Depend_View none;
    return Bound_View ? *Bound_View : none;
}

bool RPM_Depend_Size_Valid(int cols, int rows)
{
    return cols >= RPM_Depend_Cols_Min && cols <= RPM_Depend_Cols_Max && rows >= RPM_Depend_Rows_Min
           && rows <= RPM_Depend_Rows_Max && rows % 2 == 0;
}

// Each list must hold exactly as many values as its case says, in rising order, since
// RPM_Depend_Build takes the headers straight from it.
std::vector<int> RPM_Depend_Default_Cols(int cols)
{
    switch (cols) {
    case 2: return {500, 1500};
    case 3: return {0, 1500, 3000};
    case 4: return {0, 1000, 2500, 4000};
    case 5: return {0, 1000, 2000, 3000, 4000};
    case 6: return {0, 500, 1000, 1500, 3000, 4000};
    case 7: return Joined(Steps(0, 2500, 500), {4000});
    case 8: return Joined(Steps(0, 3000, 500), {4000});
    case 9: return Joined(Steps(0, 3500, 500), {5000});
    case 10: return Joined(Steps(0, 4000, 500), {5500});
    case 11: return Joined(Steps(0, 4500, 500), {5500});
    case 12: return Joined(Steps(0, 5000, 500), {6000});
    case 13: return Steps(0, 6000, 500);
    default: return {};
    }
}

// Values are tenths of a millisecond: 30 becomes the header 3.0.
std::vector<int> RPM_Depend_Default_Rows(int rows)
{
    switch (rows) {
    case 2: return {30, 50};
    case 4: return {30, 50, 70, 100};
    case 6: return {20, 30, 50, 70, 100, 150};
    case 8: return {10, 20, 30, 50, 70, 90, 120, 150};
    case 10: return {0, 10, 20, 30, 40, 50, 70, 100, 150, 200};
    case 12: return {0, 10, 20, 30, 40, 50, 70, 90, 120, 150, 180, 220};
    case 14: return Joined(Steps(0, 100, 10), {140, 180, 220});
    case 16: return Joined(Steps(0, 100, 10), {120, 140, 160, 180, 200});
    case 18: return Joined(Steps(0, 140, 10), {160, 180, 200});
    case 20: return Joined(Steps(0, 140, 10), {160, 180, 200, 220, 240});
    case 22: return Steps(0, 210, 10);
    case 24: return Steps(0, 230, 10);
    default: return {};
    }
}

QString RPM_Depend_Fixed_Text(int value, int decimals)
{
    if (decimals <= 0)
        return QString::number(value);
    const int p = Pow10(decimals);
    const int a = value < 0 ? -value : value;
    // The sign is written separately, since the whole part of a small negative value is 0 and
    // would lose it: -5 with two decimals gives -0.05.
    return (value < 0 ? QStringLiteral("-") : QString()) + QString::number(a / p) + QLocale().decimalPoint()
           + QStringLiteral("%1").arg(a % p, decimals, 10, QLatin1Char('0'));
}

// Returns the number as an integer scaled by ten to the power of decimals, or nothing for text
// that is not such a number. Digits beyond the decimals are refused, not rounded: with one
// decimal, "1.25" fails while ".5" gives 5.
std::optional<int> RPM_Depend_Parse(const QString& text, int decimals)
{
    QString t = text.trimmed();
    // Both signs are accepted, so a text written under a comma locale still reads under a point
    // locale.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // The length limit also keeps the 64-bit arithmetic below from overflowing.
    if (t.isEmpty() || t.size() > 12)
        return std::nullopt;
    bool negative = false;
    if (t.startsWith(QLatin1Char('-'))) {
        negative = true;
        t.remove(0, 1);
    }
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? t : t.left(dot);
    const QString frac = dot < 0 ? QString() : t.mid(dot + 1);
    if (frac.size() > decimals || (whole.isEmpty() && frac.isEmpty()))
        return std::nullopt;
    // isDigit accepts digits of other scripts, which the second test shuts out; a second sign or
    // point fails here too.
    for (const QChar ch : whole + frac)
        if (!ch.isDigit() || ch.unicode() > '9')
            return std::nullopt;
    const long long w = whole.isEmpty() ? 0 : whole.toLongLong();
    long long f = frac.isEmpty() ? 0 : frac.toLongLong();
    // Missing decimals are filled up: "1.5" with two decimals turns 5 into 50, and the result is
    // 150.
    for (qsizetype i = frac.size(); i < decimals; ++i)
        f *= 10;
    const long long v = w * Pow10(decimals) + f;
    // Keeps the result within an int before the cast.
    if (v > 1000000000LL)
        return std::nullopt;
    return static_cast<int>(negative ? -v : v);
}

// Changes only the two size variables; the grid keeps its old size until a build follows.
void RPM_Depend_Default_Size()
{
    RPM_Depend_Cols = RPM_Depend_Small ? Small_Cols : RPM_Depend_Cols_Max;
    RPM_Depend_Rows = RPM_Depend_Small ? Small_Rows : RPM_Depend_Rows_Max;
}

bool RPM_Depend_Build(int cols, int rows)
{
    if (!RPM_Depend_Size_Valid(cols, rows))
        return false;
    // Built aside and moved in whole; a refused size has already returned, leaving grid and size
    // untouched. The view is told last, when both agree.
    RPM_Depend_Grid g;
    g.Cols = cols;
    g.Rows = rows;
    for (const int rpm : RPM_Depend_Default_Cols(cols))
        g.Col_Headers.push_back(RPM_Depend_Fixed_Text(rpm, 0));
    for (const int tenths : RPM_Depend_Default_Rows(rows))
        g.Row_Headers.push_back(RPM_Depend_Fixed_Text(tenths, 1));
    g.Cells.assign(static_cast<std::size_t>(cols * rows), RPM_Depend_Fixed_Text(RPM_Depend_Cell_One, 2));
    RPM_Grid = std::move(g);
    RPM_Depend_Cols = static_cast<std::uint8_t>(cols);
    RPM_Depend_Rows = static_cast<std::uint8_t>(rows);
    RPM_Depend_View_Get().Grid_Built();
    return true;
}

void RPM_Depend_Reset()
{
    // A size variable holding an invalid size makes the first build fail; the default size then
    // replaces it.
    if (!RPM_Depend_Build(RPM_Depend_Cols, RPM_Depend_Rows)) {
        RPM_Depend_Default_Size();
        RPM_Depend_Build(RPM_Depend_Cols, RPM_Depend_Rows);
    }
}

void RPM_Depend_Default()
{
    RPM_Depend_Default_Size();
    RPM_Depend_Reset();
}

void RPM_Depend_Clear_Cells()
{
    // Only the factors return to one; headers and size stay.
    std::fill(RPM_Grid.Cells.begin(), RPM_Grid.Cells.end(), RPM_Depend_Fixed_Text(RPM_Depend_Cell_One, 2));
    RPM_Depend_View_Get().Grid_Repaint();
}

void RPM_Depend_Init()
{
    RPM_Depend_Build(RPM_Depend_Cols_Max, RPM_Depend_Rows_Max);
    RPM_Depend_Clear_Trail();
    // Must follow RPM_Depend_Clear_Trail, which sets the live cell to blank.
    RPM_Depend_Live = {1, 1};
}

// ---- editing ----

int RPM_Depend_Decimals(RPM_Depend_Edit_Kind kind)
{
    return kind == RPM_Depend_Edit_Kind::Row_Header ? 1 : kind == RPM_Depend_Edit_Kind::Cells ? 2 : 0;
}

int RPM_Depend_Step(RPM_Depend_Edit_Kind kind)
{
    // Counted in the kind's own unit: 100 rpm for a column header, 0.1 for a row header, 0.01 for
    // a cell.
    return kind == RPM_Depend_Edit_Kind::Col_Header ? 100 : 1;
}

// Keeps headers rising by holding each one a step away from its neighbours; index counts from 1.
// With columns 0, 1000 and 2500, the second may run from 100 to 2400, and the third from 1100 to
// RPM_Depend_Col_Max.
RPM_Depend_Range RPM_Depend_Edit_Range(RPM_Depend_Edit_Kind kind, int index)
{
    if (kind == RPM_Depend_Edit_Kind::Cells || kind == RPM_Depend_Edit_Kind::None)
        return {RPM_Depend_Cell_Min, RPM_Depend_Cell_Max};
    const bool col = kind == RPM_Depend_Edit_Kind::Col_Header;
    const std::vector<QString>& headers = col ? RPM_Grid.Col_Headers : RPM_Grid.Row_Headers;
    const int n = static_cast<int>(headers.size());
    const int decimals = RPM_Depend_Decimals(kind);
    const int step = RPM_Depend_Step(kind);
    // A neighbour's value one step away, when that stays above 0; else the neighbour's own.
    auto bound = [&](int neighbour, int sign) {
        const int v = RPM_Depend_Parse(headers[static_cast<std::size_t>(neighbour - 1)], decimals).value_or(0);
        const int moved = v + sign * step;
        return moved >= 1 ? moved : v;
    };
    RPM_Depend_Range r;
    r.Low = index <= 1 ? 0 : bound(index - 1, +1);
    r.High = index >= n ? (col ? RPM_Depend_Col_Max : RPM_Depend_Row_Max) : bound(index + 1, -1);
    return r;
}

int RPM_Depend_Apply_Value(RPM_Depend_Edit_Kind kind, int value, RPM_Depend_Range range)
{
    // Neighbours less than two steps apart turn the range round: between 1000 and 1100, Low is
    // 1100 and High 1000. std::clamp requires ordered bounds, hence the min and max.
    int v = std::clamp(value, std::min(range.Low, range.High), std::max(range.Low, range.High));
    if (kind == RPM_Depend_Edit_Kind::Col_Header)
        v -= v % 100;
    return v;
}

bool RPM_Depend_Text_Acceptable(const QString& text, RPM_Depend_Edit_Kind kind)
{
    // The length is taken before trimming, so blanks, sign and decimal sign all count.
    return text.size() <= Edit_Text_Max && RPM_Depend_Parse(text, RPM_Depend_Decimals(kind)).has_value();
}

// ---- the live operating point ----

int RPM_Depend_Span_Of(const std::vector<QString>& headers, int decimals, long long value, int scale)
{
    auto at = [&](std::size_t i) { return static_cast<long long>(RPM_Depend_Parse(headers[i], decimals).value_or(0)) * scale; };
    // Searches from the last header down for one strictly below the value. With 0, 1000 and 2500,
    // a value of 1000 still belongs to span 1, and 1001 to span 2.
    for (std::size_t i = headers.size(); i-- > 0;)
        if (at(i) < value)
            return static_cast<int>(i + 1);
    // The first header has no span below it, so a value equal to it counts as span 1; anything
    // lower gives 0.
    return !headers.empty() && at(0) == value ? 1 : 0;
}

void RPM_Depend_Work_Point(int rpm, int petrol_time_us)
{
    const int col = RPM_Depend_Span_Of(RPM_Grid.Col_Headers, 0, rpm, 1);
    // Row headers parse to tenths of a millisecond, and the scale of 100 turns them into
    // microseconds: 3.0 is 30, then 3000.
    const int row = RPM_Depend_Span_Of(RPM_Grid.Row_Headers, 1, petrol_time_us, 100);
    RPM_Depend_Live = {static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row)};
    const int newest = std::clamp(RPM_Depend_Trail_Count, 1, RPM_Depend_Trail_Max) - 1;
    // Staying in one cell adds nothing, so the trail records moves and not samples.
    if (RPM_Depend_Trail[static_cast<std::size_t>(newest)] == RPM_Depend_Live)
        return;
    if (RPM_Depend_Trail_Count >= RPM_Depend_Trail_Max) {
        // When full, the rotation brings the oldest entry to the end, where the live cell
        // overwrites it.
        std::rotate(RPM_Depend_Trail.begin(), RPM_Depend_Trail.begin() + 1, RPM_Depend_Trail.end());
        RPM_Depend_Trail.back() = RPM_Depend_Live;
    } else {
        RPM_Depend_Trail[static_cast<std::size_t>(RPM_Depend_Trail_Count++)] = RPM_Depend_Live;
    }
}

// Blanks at most one entry a call, the earliest still lit, and tells whether anything changed. The
// count stays, so blanked entries keep their places in the trail.
bool RPM_Depend_Fade_Trail()
{
    for (int i = 0; i < Fade_Entries; ++i) {
        RPM_Depend_Cell_Ref& e = RPM_Depend_Trail[static_cast<std::size_t>(i)];
        if (e.Col != 0 && e.Row != 0) {
            e = {};
            return true;
        }
    }
    return false;
}

void RPM_Depend_Clear_Trail()
{
    RPM_Depend_Trail.fill({});
    RPM_Depend_Trail_Count = 1;
    RPM_Depend_Live = {};
}

bool RPM_Depend_In_Trail(int c, int r)
{
    for (int i = 0; i < RPM_Depend_Trail_Count && i < RPM_Depend_Trail_Max; ++i) {
        const RPM_Depend_Cell_Ref e = RPM_Depend_Trail[static_cast<std::size_t>(i)];
        // The arguments count from 0 and the entries from 1; blank or off-grid entries never
        // match.
        if (e.Col != 0 && e.Row != 0 && e.Col == c + 1 && e.Row == r + 1)
            return true;
    }
    return false;
}

namespace {

// The user's unsent edit while RPM_Grid carries the ECU's grid; empty at other times.
std::optional<RPM_Depend_Grid> Grid_Aside;

// The grid as the ECU holds it is the one image's (record/ecu_image.h).
const RPM_Depend_Grid* Held()
{
    return RPM_Depend_Grid_Of(ECU_Held());
}

void Grid_Size_Taken()
{
    RPM_Depend_Cols = static_cast<std::uint8_t>(RPM_Grid.Cols);
    RPM_Depend_Rows = static_cast<std::uint8_t>(RPM_Grid.Rows);
}

}  // namespace

void RPM_Depend_Hold()
{
    // The image gets a copy of its own, so later edits to RPM_Grid do not alter what the ECU is
    // taken to hold.
    ECU_Image_Take_Grid(std::make_shared<const RPM_Depend_Grid>(RPM_Grid));
}

bool RPM_Depend_Give_Back()
{
    // An edit set aside is dropped even when the function then returns false because the grid
    // already matches or none is held.
    Grid_Aside.reset();
    if (!Held() || RPM_Grid == *Held())
        return false;
    RPM_Grid = *Held();
    RPM_Depend_Cols = static_cast<std::uint8_t>(RPM_Grid.Cols);
    RPM_Depend_Rows = static_cast<std::uint8_t>(RPM_Grid.Rows);
    RPM_Depend_View_Get().Grid_Built();
    return true;
}

bool RPM_Depend_Edit_Unsent()
{
    // With an edit set aside RPM_Grid can equal the held grid, so the parked edit has to be tested
    // as well.
    return Held() && (Grid_Aside || !(RPM_Grid == *Held()));
}

bool RPM_Depend_Set_Aside()
{
    // A second call must not replace the edit already parked, or the user's changes would be lost.
    if (!Held() || Grid_Aside || RPM_Grid == *Held())
        return false;
    // The page keeps showing the edit: it comes back when the write ends.
    Grid_Aside = RPM_Grid;
    RPM_Grid = *Held();
    Grid_Size_Taken();
    return true;
}

void RPM_Depend_Drop_Aside()
{
    // The edit is given up for good; RPM_Grid stays as it is.
    Grid_Aside.reset();
}

const RPM_Depend_Grid* RPM_Depend_Grid_Of(const ECU_Image& image)
{
    // Only this unit puts a grid into the image.
    return static_cast<const RPM_Depend_Grid*>(image.Grid.get());
}

bool RPM_Depend_Edit_Back()
{
    if (!Grid_Aside)
        return false;
    const RPM_Depend_Grid edit = std::move(*Grid_Aside);
    // Moving out of an optional leaves it engaged, so it has to be emptied explicitly.
    Grid_Aside.reset();
    // The edit returns only over the ECU's unchanged grid; if RPM_Grid has become something else
    // meanwhile, that stays and the edit is discarded.
    if (!Held() || !(RPM_Grid == *Held()))
        return false;
    RPM_Grid = edit;
    Grid_Size_Taken();
    return true;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("config/rpm_depend held", Unit, Grid_Aside);
ZELMAR_STATE_START_VALUES("config/rpm_depend", Unit,
    RPM_Depend_Cols, RPM_Depend_Rows, RPM_Grid, RPM_Depend_Live, RPM_Depend_Trail, RPM_Depend_Trail_Count);
ZELMAR_STATE_START_VALUES("config/rpm_depend bindings", Binding,
    Bound_View);
