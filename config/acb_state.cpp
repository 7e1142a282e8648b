/*
 * Owns the state that the automatic calibration's script, step actions and page share, and two
 * tables that turn script codes into functions. Owners enter their functions by code, and a lookup
 * gives null for a code nobody entered. Page calls go through one replaceable view, with a
 * built-in object answering while none is bound. The variables are plain globals without locks, so
 * they depend on being used from one thread.
 */
#include "config/acb_state.h"

#include "config/acb_page_view.h"
#include "platform/state_reset.h"

std::array<std::int32_t, ACB_Script_Cells> ACB_Script_Code{};
std::int32_t ACB_Script_Pos = 0;
std::int32_t ACB_Var = 0;
std::uint8_t ACB_Yield = 0;
std::uint8_t ACB_Script_Error_Shown = 0;
QString ACB_Run_String;
std::int32_t ACB_Str_Pos = 0;

std::int32_t ACB_Ticks_500ms = 3;
std::int32_t ACB_Ticks_1s = 3;
std::int32_t ACB_Ticks_2s = 3;
std::int32_t ADJ_Pause_Ticks = 3;
std::int32_t ADJ_Stabil_Ticks = 3;
std::array<std::int32_t, 7> ACB_Step_Pause_Ticks_Of{};
std::array<std::int32_t, 7> ACB_Step_Stabil_Ticks_Of{};

std::uint8_t ACB_Running = 0;
std::int32_t ACB_Countdown = 0;
std::int32_t ACB_Transfer_Wait = 0;
std::uint8_t ACB_Step = 0;
std::uint8_t ACB_Step_Count = 0;
std::int32_t ACB_Step_Pause_Ticks = 3;
std::int32_t ACB_Step_Stabil_Ticks = 3;
std::uint8_t ACB_Current_Step = 1;
std::uint8_t ACB_Progress_Held = 0;
QString ACB_Prompt_Str;
QString ACB_Final_Prompt;
std::uint8_t ACB_Stopping = 0;
std::int32_t ACB_Default_Last_Gas = 20;
QString ACB_Group_Cylinders;

// N intervals need N + 1 points, so 400 intervals take 401 entries.
std::array<std::int32_t, ACB_Lambda_Samples + 1> ACB_Lambda_Trace{};
std::int32_t ACB_Lambda_Count = -1;
double ACB_Lambda_Y_Scale = 0;
double ACB_Lambda_X_Step = 0;
int ACB_Lambda_W = 461;
int ACB_Lambda_H = 93;

std::uint8_t ACB_Pause = 1;
std::uint8_t ACB_Petrol_Phase = 1;
std::int32_t ACB_Petrol_Count = 0;
std::int32_t ACB_Petrol_Sum = 0;
std::int32_t ACB_Gas_Count = 0;
std::int32_t ACB_Gas_Sum = 0;
std::int32_t ACB_Gas_Average = 0;
std::int32_t ACB_Best_Diff = 0;
std::int32_t ACB_Best_Last_Gas = 0;
std::array<std::int32_t, CLB_Points_Max> ACB_Prev_Gas_Point{};
std::int8_t ACB_Shift_Count = 0;
std::uint8_t ACB_Correction_Failed = 0;
std::int32_t ACB_Idle_Petrol = 0;
std::int32_t ACB_Idle_Gas = 0;
std::array<std::int32_t, ACB_Influence_Count> ACB_Saved_Influence{};
std::uint8_t ACB_Influences_Saved = 0;
std::uint8_t ADJ_Factors_Cleared = 0;
std::uint8_t ACB_ECU_Changed = 0;
std::uint8_t ACB_ECU_Restoring = 0;
std::int32_t ACB_Restore_At = -1;
std::uint8_t ACB_ECU_Not_Written = 0;
std::array<std::int32_t, 4> ACB_Support_Sum{};
ECU_Image ACB_Start_Image;

namespace {

// Zeroed before any dynamic initialisation, so a registration made from another file's static
// initialiser is not wiped afterwards.
std::array<ACB_Action, 256> Actions{};
std::array<ACB_Condition, 256> Conditions{};
ACB_Page_View Idle_View;
ACB_Page_View* Bound_View = nullptr;

// Tested before each cast to size_t, where -1 would become a huge index far past the end.
bool In_Table(int code) { return code >= 0 && code < 256; }

}  // namespace

// A code outside 0..255 is dropped without telling the caller, and a second registration of the
// same code replaces the first.
void ACB_Register_Action(int code, ACB_Action action)
{
    if (In_Table(code))
        Actions[static_cast<std::size_t>(code)] = action;
}

void ACB_Register_Condition(int code, ACB_Condition condition)
{
    if (In_Table(code))
        Conditions[static_cast<std::size_t>(code)] = condition;
}

ACB_Action ACB_Action_Of(int code) { return In_Table(code) ? Actions[static_cast<std::size_t>(code)] : nullptr; }

ACB_Condition ACB_Condition_Of(int code)
{
    return In_Table(code) ? Conditions[static_cast<std::size_t>(code)] : nullptr;
}

// Callers need no null check. The view is looked up at each call, so a reference kept across
// Set_ACB_View still names the old one.
ACB_Page_View& ACB_View() { return Bound_View ? *Bound_View : Idle_View; }

// Only the pointer is kept and ownership stays with the caller: bind null before the view is
// destroyed, and calls go to Idle_View again.
void Set_ACB_View(ACB_Page_View* view) { Bound_View = view; }

// Leaves the registered functions and the bound view in place, so nothing has to be registered
// anew. The page is not told of the cleared prompt.
void ACB_State_Reset()
{
    ACB_Script_Code.fill(0);
    ACB_Script_Pos = 0;
    ACB_Var = 0;
    ACB_Yield = 0;
    ACB_Run_String.clear();
    ACB_Str_Pos = 0;
    ACB_Ticks_500ms = ACB_Ticks_1s = ACB_Ticks_2s = ADJ_Pause_Ticks = ADJ_Stabil_Ticks = 3;
    ACB_Step_Pause_Ticks_Of.fill(0);
    ACB_Step_Stabil_Ticks_Of.fill(0);
    ACB_Running = 0;
    ACB_Countdown = 0;
    ACB_Transfer_Wait = 0;
    ACB_Step = 0;
    ACB_Step_Count = 0;
    ACB_Step_Pause_Ticks = ACB_Step_Stabil_Ticks = 3;
    ACB_Current_Step = 1;
    ACB_Progress_Held = 0;
    ACB_Prompt_Str.clear();
    ACB_Final_Prompt.clear();
    ACB_Stopping = 0;
    ACB_Default_Last_Gas = 20;
    ACB_Group_Cylinders.clear();
    ACB_Lambda_Trace.fill(0);
    ACB_Lambda_Count = -1;
    ACB_Pause = 1;
    ACB_Petrol_Phase = 1;
    ACB_Petrol_Count = ACB_Petrol_Sum = ACB_Gas_Count = ACB_Gas_Sum = 0;
    ACB_Gas_Average = ACB_Best_Diff = ACB_Best_Last_Gas = 0;
    ACB_Prev_Gas_Point.fill(0);
    ACB_Shift_Count = 0;
    ACB_Correction_Failed = 0;
    ACB_Idle_Petrol = ACB_Idle_Gas = 0;
    ACB_Saved_Influence.fill(0);
    ACB_Influences_Saved = 0;
    ACB_Support_Sum.fill(0);
    // Drops the copy taken at Start, so a run that still has to give the ECU its values back must
    // do so before this.
    ACB_Start_Image = ECU_Image{};
    ADJ_Factors_Cleared = 0;
    ACB_ECU_Changed = 0;
    ACB_ECU_Restoring = 0;
    ACB_Restore_At = -1;
    ACB_ECU_Not_Written = 0;
}

// ACB_Script_Pos already points past the running action, hence the minus one: an action in cell 7
// runs with the position at 8 and is repeated from 7. Call it before the position moves on; a new
// piece replaces the former one.
void ACB_Putting_Back(std::uint8_t piece)
{
    ACB_ECU_Restoring = piece;
    ACB_Restore_At = ACB_Script_Pos - 1;
}

// The text is stored first, so it is kept even while no page is bound.
void ACB_Show_Prompt(const QString& text)
{
    ACB_Prompt_Str = text;
    ACB_View().Prompt(ACB_Prompt_Str);
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("config/acb_state", Unit,
    ACB_Script_Code, ACB_Script_Pos, ACB_Var, ACB_Yield, ACB_Script_Error_Shown, ACB_Run_String, ACB_Str_Pos,
    ACB_Ticks_500ms, ACB_Ticks_1s, ACB_Ticks_2s, ADJ_Pause_Ticks, ADJ_Stabil_Ticks, ACB_Step_Pause_Ticks_Of,
    ACB_Step_Stabil_Ticks_Of, ACB_Running, ACB_Countdown, ACB_Transfer_Wait, ACB_Step, ACB_Step_Count,
    ACB_Step_Pause_Ticks, ACB_Step_Stabil_Ticks, ACB_Current_Step, ACB_Progress_Held, ACB_Prompt_Str,
    ACB_Final_Prompt, ACB_Stopping, ACB_Default_Last_Gas, ACB_Group_Cylinders, ACB_Lambda_Trace, ACB_Lambda_Count,
    ACB_Lambda_Y_Scale, ACB_Lambda_X_Step, ACB_Lambda_W, ACB_Lambda_H, ACB_Pause, ACB_Petrol_Phase,
    ACB_Petrol_Count, ACB_Petrol_Sum, ACB_Gas_Count, ACB_Gas_Sum, ACB_Gas_Average, ACB_Best_Diff,
    ACB_Best_Last_Gas, ACB_Prev_Gas_Point, ACB_Shift_Count, ACB_Correction_Failed, ACB_Idle_Petrol, ACB_Idle_Gas,
    ACB_Saved_Influence, ACB_Influences_Saved, ADJ_Factors_Cleared, ACB_ECU_Changed,
    ACB_ECU_Restoring, ACB_Restore_At, ACB_ECU_Not_Written, ACB_Support_Sum, ACB_Start_Image);
ZELMAR_STATE_START_VALUES("config/acb_state bindings", Binding,
    Bound_View);
