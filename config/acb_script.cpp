// Calibration scripts: the built-in records, the program builders, the
// interpreter and the prompt texts.
#include "config/acb_script.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <span>

#include "config/acb_actions.h"
#include "config/acb_script_records.h"
#include "record/configuration_record.h"
#include "frame/language.h"
#include "frame/program_profile.h"
#include "frame/run_hook.h"
#include "frame/settings.h"
#include "frame/user_message.h"
#include "frame/view_steps.h"
#include "link/live_data.h"
#include "platform/state_reset.h"

// Builds calibration programs as rows of integer cells and runs them a slice at a time. A builder
// writes its cells through ACB_Script_Add and rewinds ACB_Script_Pos, which is the write position
// first and the read position afterwards. ACB_Timer_Tick calls ACB_Script_Run when the countdown
// reaches 0, and the slice goes on until an action waits, the run ends or the flow goes wrong.
// Actions and conditions are looked up by code, so Register_ACB_Script must come before the run.
// The cylinder groups come from ACB_Run_String, which ACB_Next_Group walks through with
// ACB_Str_Pos.
std::array<ACB_SCR_Class, ACB_SCR_Max> ACB_SCR_List{};
std::uint8_t ACB_SCR_Count = 0;

namespace {

constexpr int Max_Groups = 6;
constexpr int Max_Cylinders = 8;
constexpr int RPM_Raised = 2000;

// Opcodes read as the first cell of a step.
constexpr std::int32_t Op_End_Slice = 0;
constexpr std::int32_t Op_Jump = 2;
constexpr std::int32_t Op_Loop = 3;
constexpr std::int32_t Op_Set_Var = 4;
constexpr std::int32_t First_Action = 20;
constexpr std::int32_t Last_Action = 199;
constexpr std::int32_t First_Condition = 200;
constexpr std::int32_t Last_Condition = 254;
// The releases: after them the run is over and nothing more runs.
constexpr std::int32_t Action_End_Run = 199;
constexpr std::int32_t Action_Release = 99;
constexpr std::int32_t Action_Release_Adjustment = 149;

// Set while a slice runs when its run was stopped for a fault: the slice ends.
bool Slice_Aborted = false;

ACB_SCR_Class Record_Of(const ACB_Script_Row& row)
{
    ACB_SCR_Class r;
    r.Name = QLatin1String(row.Name);
    r.Script_4 = QLatin1String(row.Script_4);
    r.Script_5 = QLatin1String(row.Script_5);
    r.Script_6 = QLatin1String(row.Script_6);
    r.Script_8 = QLatin1String(row.Script_8);
    // A row has one table of seconds, and pause and stabilisation both start from it.
    r.Pause = row.Seconds;
    r.Stabil = row.Seconds;
    r.Compar = row.Compare;
    return r;
}

void Build_Begin()
{
    ACB_Script_Pos = 0;
    ACB_Program_Begins();
}

// A calibration program's end: its result shown with the end of the run and
// the release 2 s later; or, where the program has no such step, a release
// that ends the run itself.
void Add_End()
{
    if (Current_Profile().ACB_Programs_End_With_End_Run)
        ACB_Script_Add(Action_End_Run);
    ACB_Script_Add(Action_Release);
}

void Add_All(std::initializer_list<std::int32_t> cells)
{
    for (const std::int32_t cell : cells)
        ACB_Script_Add(cell);
}

void Build_End()
{
    // Rewinds from writing to reading: without it the first slice would start behind the program's
    // last cell.
    ACB_Script_Pos = 0;
    ACB_Run_String = Settings ? Settings->ACB_Script : QString();
    ACB_Str_Pos = 0;
}

bool In_Program(std::int64_t index) { return index >= 0 && index < ACB_Script_Cells; }

std::int32_t Cell(std::int64_t index) { return ACB_Script_Code[static_cast<std::size_t>(index)]; }

// A fault of the program's flow: the message once, then the run stops.
void Flow_Fault(std::int32_t cell)
{
    // The message comes before the abort because it shows ACB_Script_Pos, which the stop program
    // sets back to 0.
    ACB_Script_Error(cell);
    Slice_Aborted = true;
    ACB_Abort_Run();
}

// The condition of `code`, maybe as the negation of its pair's entry.
bool Evaluate(std::int32_t code, bool& value)
{
    if (const ACB_Condition direct = ACB_Condition_Of(code)) {
        value = direct();
        return true;
    }
    // Codes 200..209 pair as even and odd neighbours, 213 with 214. So 203 runs the entry of 202
    // and negates it, side effects included: asking 203 also moves on to the next group.
    std::int32_t pair = 0;
    if (code >= 200 && code <= 209)
        pair = code % 2 != 0 ? code - 1 : code + 1;
    else if (code == 213 || code == 214)
        pair = code == 213 ? 214 : 213;
    if (const ACB_Condition other = pair != 0 ? ACB_Condition_Of(pair) : nullptr) {
        value = !other();
        return true;
    }
    return false;
}

// Runs the cell at `index` (ACB_Script_Pos already after it).
void Execute(std::int64_t index, std::int32_t cell)
{
    if (cell == Op_End_Slice) {
        ACB_Yield = 1;
    } else if (cell >= First_Action && cell <= Last_Action) {
        if (const ACB_Action action = ACB_Action_Of(cell))
            action();
        else
            ACB_Script_Error(cell);
    } else if (cell >= First_Condition && cell <= Last_Condition) {
        if (!In_Program(index + 1)) {
            Flow_Fault(cell);
            return;
        }
        const std::int32_t skip = Cell(index + 1);
        bool value = false;
        // True goes on behind the skip cell. False counts from the skip cell itself: in the
        // default program 203 at cell 3 with skip 17 leads to 3 + 1 + 17 = 21, the closing steps.
        // An unknown condition is reported and then goes on as if true.
        std::int64_t next = index + 2;
        if (!Evaluate(cell, value))
            ACB_Script_Error(cell);
        else if (!value)
            next = index + 1 + skip;
        if (!In_Program(next)) {
            Flow_Fault(cell);
            return;
        }
        ACB_Script_Pos = static_cast<std::int32_t>(next);
    } else {
        ACB_Script_Error(cell);
    }
}

bool Condition_Next_Group() { return ACB_Next_Group(); }
// Exactly 2000 counts as idle, so 210 and 211 are never both true or both false for one reading.
bool Condition_RPM_Raised() { return RPM_Current > RPM_Raised; }
bool Condition_RPM_Idle() { return RPM_Current <= RPM_Raised; }
bool Condition_Var_Zero() { return ACB_Var == 0; }

// The order is the numbering: ACB_Prompt_Text(1) takes the first key, so a key put in between
// renumbers all behind it.
const char* const Prompt_Keys[] = {
    "ACB_Prompt_Run_AutoCalibration", "ACB_Prompt_Start", "ACB_Prompt_Sec", "ACB_Prompt_Wait",
    "ACB_Prompt_Petrol_Pause", "ACB_Prompt_Petrol_Sample", "ACB_Prompt_Petrol_Stabil", "ACB_Prompt_Gas_Pause",
    "ACB_Prompt_Gas_Sample", "ACB_Prompt_Gas_Stabil", "ACB_Prompt_CLB_Transmitt", "ACB_Prompt_CLB_Idling",
    "ACB_Prompt_CFG_Transmitt", "ACB_Prompt_Clear_Influence", "ACB_Prompt_Restore_Influence",
    "ACB_Prompt_Restore_CLB", "ACB_Prompt_Support_Sample", "ACB_Prompt_Support_Transmitt", "ACB_Prompt_Stoped",
    "ACB_Prompt_Failed", "ACB_Prompt_Min_Range", "ACB_Prompt_Max_Range", "ACB_Prompt_Stage_1",
    "ACB_Prompt_Stage_2", "ACB_Prompt_Stage_3", "ACB_Prompt_Point5", "ACB_Prompt_Point5_Max",
    "ACB_Prompt_Point5_Min", "ACB_Prompt_Point5_Current", "ACB_Prompt_Point5_Optimal", "ACB_Prompt_Connect",
    "ACB_Prompt_Completion", "ACB_Prompt_Finish", "ACB_Prompt_Recommend_Min", "ACB_Prompt_Recommend_Max",
    "ACB_Prompt_Not_Petrol", "ACB_Prompt_set_RPM", "ACB_Prompt_raised_RPM", "ACB_Prompt_set_RPM_xx",
    "ACB_Prompt_ACB_Continue",
};
constexpr int Prompt_Count = static_cast<int>(std::size(Prompt_Keys));

}  // namespace

void ACB_SCR_Create_List()
{
    const std::span<const ACB_Script_Row> rows = Current_Profile().ACB_Scripts;
    // Cleared first, so that a profile with fewer scripts leaves no rows of an earlier list
    // behind.
    ACB_SCR_List = {};
    ACB_SCR_Count = static_cast<std::uint8_t>(std::min<std::size_t>(rows.size(), ACB_SCR_Max));
    for (std::size_t row = 0; row < ACB_SCR_Count; ++row)
        ACB_SCR_List[row] = Record_Of(rows[row]);
    // The script list is filled from these records when it is set up.
}

// Groups add up. With "1+23" the first call leaves "1" and position 2, the second "123" and
// position 4, and the third returns true because position 4 is the string's length.
bool ACB_Next_Group()
{
    const QString& s = ACB_Run_String;
    const int n = static_cast<int>(s.size());
    if (ACB_Str_Pos >= n)
        return true;
    ACB_Step = static_cast<std::uint8_t>(std::min<int>(ACB_Step + 1, 255));
    // Steps past the sixth keep the times of the sixth; the tick tables have no entry beyond it.
    const std::size_t step = static_cast<std::size_t>(std::min<int>(ACB_Step, Max_Groups));
    ACB_Step_Pause_Ticks = ACB_Step_Pause_Ticks_Of[step];
    ACB_Step_Stabil_Ticks = ACB_Step_Stabil_Ticks_Of[step];
    ACB_Str_Pos += 1;
    // The string is read again from its start on each call, which is what makes the earlier groups
    // part of the new one.
    ACB_Group_Cylinders.clear();
    // Positions count from 1 as in the string's own numbering; `at` is 0-based.
    int at = 0;
    const auto scan = [&] {
        while (at < n && s[at] != QLatin1Char('+'))
            ACB_Group_Cylinders += s[at++];
        return at < n ? at + 1 : n;
    };
    int reached = scan();
    while (reached < ACB_Str_Pos) {
        ++at;  // past the '+'
        reached = scan();
    }
    ACB_Str_Pos = reached;
    return false;
}

int ACB_Script_Cylinders()
{
    return ACB_Group_Count(Settings ? Settings->ACB_Cylinders : 4);
}

QString ACB_SCR_Record_Name(int row)
{
    return row >= 0 && row < ACB_SCR_Count && row < ACB_SCR_Max ? ACB_SCR_List[static_cast<std::size_t>(row)].Name
                                                                  : QString();
}

void ACB_Copy_Script_Steps(int row)
{
    if (!Settings || row < 0 || row >= ACB_SCR_Count || row >= ACB_SCR_Max)
        return;
    const ACB_SCR_Class& r = ACB_SCR_List[static_cast<std::size_t>(row)];
    // Records hold 4, 5, 6 and 8 cylinders; 7 runs as 6 and fewer than 4 as 4.
    const int n = Configuration.Inject_Num;
    Settings->ACB_Script = n >= 8 ? r.Script_8 : n >= 6 ? r.Script_6 : n == 5 ? r.Script_5 : r.Script_4;
    // The eight-cylinder string has no times of its own: 6, 7 and 8 share class 2. Settings count
    // the steps from 1 and hold milliseconds, the record counts from 0 and holds seconds; the
    // compare values are copied unscaled.
    const std::size_t cls = n >= 6 ? 2 : n == 5 ? 1 : 0;
    for (std::size_t step = 1; step <= 6; ++step) {
        Settings->ACB_Pause_Step[step] = r.Pause[cls][step - 1] * 1000;
        Settings->ACB_Stabil_Step[step] = r.Stabil[cls][step - 1] * 1000;
        Settings->ACB_Compar_Step[step] = r.Compar[cls][step - 1];
    }
}

bool ACB_Group_String_Valid(const QString& groups, int cylinders)
{
    if (cylinders == 7)
        cylinders = 6;
    cylinders = std::min(cylinders, Max_Cylinders);
    if (cylinders < 1 || groups.isEmpty())
        return false;
    std::array<bool, Max_Cylinders + 1> used{};
    int group_count = 1;
    bool group_empty = true;
    for (const QChar ch : groups) {
        if (ch == QLatin1Char('+')) {
            // An empty group shows at the '+' that closes it, as in "+1" or "1++2"; one after a
            // last '+' is caught by the final return.
            if (group_empty || ++group_count > Max_Groups)
                return false;
            group_empty = true;
            continue;
        }
        const int digit = ch.digitValue();
        // digitValue also accepts digits of other scripts, hence the ASCII test. The range tests
        // must stand before the lookup in used, since a character that is no digit gives -1.
        if (ch.unicode() > 0x7F || digit < 1 || digit > cylinders || used[static_cast<std::size_t>(digit)])
            return false;
        used[static_cast<std::size_t>(digit)] = true;
        group_empty = false;
    }
    return !group_empty;
}

void ACB_Script_Add(std::int32_t value)
{
    // The builders write at most 59 cells; a cell past the end is dropped.
    if (!In_Program(ACB_Script_Pos))
        return;
    ACB_Script_Code[static_cast<std::size_t>(ACB_Script_Pos)] = value;
    ACB_Script_Pos += 1;
}

// Cell 3 asks for the next group, and the jump at cell 19 by -16 returns there. The loop 3, 1, 30,
// 0 goes back one cell to 38 thirty times, so 38 runs 31 times before 39.
void ACB_Build_Default_Script()
{
    Build_Begin();
    Add_All({21, 22, 53, 203, 17, 23, 24, 27, 28, 31, 201, -9, 208, 5, 32, 29, 2, -7, 33, 2, -16,
             34, 35, 37, 38, 3, 1, 30, 0, 39});
    Add_End();
    Build_End();
    ACB_Prepare_Run();
}

// The cell layout is that of the default program, so the same skips and jumps fit. Putting in or
// taking out a cell means working out again each distance that crosses it.
void ACB_Build_OffSet_Script()
{
    Build_Begin();
    Add_All({54, 22, 53, 203, 17, 23, 24, 27, 28, 31, 201, -9, 213, 5, 32, 29, 2, -7, 55, 2, -16,
             34, 35, 37, 38, 3, 1, 30, 0, 39});
    Add_End();
    Build_End();
    ACB_Prepare_Run();
}

// 210 with -2 repeats 47 until the speed is above 2000. Then 4, 6 sets ACB_Var to 6 and 48 repeats
// until ACB_Var is 0; a speed back at 2000 or below leads from cell 20 to cell 6, which sets
// ACB_Var to 0 and starts the wait over.
void ACB_Build_High_RPM_Script()
{
    Build_Begin();
    Add_All({21, 22, 50, 24, 27, 51, 4, 0, 45, 44, 47, 210, -2, 23, 49, 46, 44, 4, 6, 48, 210, -15,
             212, -4, 4, 0, 43, 39, 47, 211, -2, 43, 40, 52, 29, 31, 201, 10, 209, 4, 33, 2, 7, 32, 29,
             2, -10, 53, 34, 35, 37, 38, 3, 1, 30, 0, 39});
    Add_End();
    Build_End();
    ACB_Prepare_Run();
}

void ACB_Select_Script()
{
    const QString type = Settings ? Settings->ACB_SCR_Type : QString();
    if (type == QLatin1String("High R.P.M. calibration"))
        ACB_Build_High_RPM_Script();
    else if (type == QLatin1String("Only OFFSET calibration"))
        ACB_Build_OffSet_Script();
    else
        ACB_Build_Default_Script();
}

// ACB_Hurry_Stop rewrites this program by cell position: it expects 40 in cell 0, the samples from
// cell 2 and the end from cell 9. A change to the cells has to be made there too.
void ACB_Build_Stop_Script()
{
    Build_Begin();
    Add_All({40, 36, 37, 38, 3, 1, 30, 0, 39, 199, 99});
    ACB_Script_Pos = 0;
    ACB_Countdown = ACB_Ticks_2s;
}

void ACB_Script_Error(std::int32_t cell)
{
    if (ACB_Script_Error_Shown)
        return;
    ACB_Script_Error_Shown = 1;
    const QString text = QStringLiteral("Error In Script\n\rScript number : %1\n\rScript : %2")
                             .arg(ACB_Script_Pos)
                             .arg(cell);
    Show_Msg_OK(false, text, 0);
}

void ACB_Script_Run()
{
    // A yield left over from before would end this slice after its first cell.
    ACB_Yield = 0;
    Slice_Aborted = false;
    for (int steps = 0;; ++steps) {
        const std::int64_t at = ACB_Script_Pos;
        if (!In_Program(at)) {
            // There is no cell to name here, so the message carries the jump code instead.
            Flow_Fault(Op_Jump);
            break;
        }
        // Stops a program that circles without ever waiting, which would otherwise hold up the
        // tick for good.
        if (steps >= ACB_Slice_Cell_Cap) {
            Flow_Fault(Cell(at));
            break;
        }
        std::int64_t where = at;
        std::int32_t cell = Cell(at);
        ACB_Script_Pos = static_cast<std::int32_t>(at + 1);
        std::int64_t target = -1;
        bool opcode = true;
        if (cell == Op_Jump && In_Program(at + 1)) {
            // A jump counts from its own cell, unlike a condition's skip: 2, -7 at cell 16 leads
            // to cell 9.
            target = at + Cell(at + 1);
        } else if (cell == Op_Loop && In_Program(at + 3)) {
            const std::size_t counter = static_cast<std::size_t>(at + 3);
            // The loop's fourth cell is its counter, kept in the program itself. It goes back to 0
            // when the loop is done, so the loop can run again in full.
            if (ACB_Script_Code[counter] < Cell(at + 2)) {
                ACB_Script_Code[counter] += 1;
                target = at - Cell(at + 1);
            } else {
                ACB_Script_Code[counter] = 0;
                target = at + 4;
            }
        } else if (cell == Op_Set_Var && In_Program(at + 1)) {
            ACB_Var = Cell(at + 1);
            ACB_Countdown = ACB_Ticks_1s;
            target = at + 2;
        } else if (cell == Op_Jump || cell == Op_Loop || cell == Op_Set_Var) {
            target = ACB_Script_Cells;  // its operands lie past the end
        } else {
            opcode = false;
        }
        if (opcode) {
            if (!In_Program(target)) {
                Flow_Fault(cell);
                break;
            }
            where = target;
            // The target runs in this same step and is not read as an opcode again. A jump, loop
            // or variable step must therefore lead to an action, a condition or 0; another opcode
            // there is reported as a bad cell.
            cell = Cell(target);
            ACB_Script_Pos = static_cast<std::int32_t>(target + 1);
        }
        Execute(where, cell);
        // The abort may have put the stop program in place at cell 0, so the slice leaves without
        // touching the position again.
        if (Slice_Aborted)
            break;
        // Tested before the yield, so that the run ends even if the release action asked to wait.
        if (cell == Action_Release || cell == Action_Release_Adjustment) {
            ACB_Running = 0;
            break;
        }
        if (ACB_Yield || !ACB_Running)
            break;
    }
    ACB_Yield = 0;
}

QString ACB_Prompt_Text(int n)
{
    if (n < 1 || n > Prompt_Count)
        return {};
    return Lang_Lookup(QLatin1String(Prompt_Keys[n - 1]));
}

// Only the direct conditions are entered; 203 follows from 202 in Evaluate. Start_Run calls this
// at each accepted Start.
void Register_ACB_Script()
{
    ACB_Register_Condition(202, Condition_Next_Group);
    ACB_Register_Condition(210, Condition_RPM_Raised);
    ACB_Register_Condition(211, Condition_RPM_Idle);
    ACB_Register_Condition(212, Condition_Var_Zero);
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("config/acb_script", Unit,
    ACB_SCR_List, ACB_SCR_Count, Slice_Aborted);
