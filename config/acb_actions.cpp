// The step actions of the calibration programs: phases and samples, prompts
// and counters, influences and supports, the end and the release of a run.
// The curve side is in acb_actions_curve.cpp.

#include "config/acb_actions.h"

#include "record/calibration_curve.h"

#include <algorithm>
#include <limits>

#include "config/acb_actions_steps.h"
#include "config/acb_adjust.h"
#include "config/acb_page_view.h"
#include "config/acb_script.h"
#include "config/car_file_ranges.h"
#include "config/give_back.h"
#include "record/config_file_state.h"
#include "config/config_file_transmit.h"
#include "record/configuration_record.h"
#include "record/ecu_image.h"
#include "config/configuration_view.h"
#include "config/extended_params.h"
#include "frame/frame_host.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/live_status.h"
#include "link/param_neighbours.h"
#include "link/request_codes.h"
#include "link/script_actions.h"
#include "link/status_messages.h"
#include "platform/state_reset.h"

namespace {

using C = Configuration_Class;

// The influences action 22 clears and every end of the run puts back, in
// the order of ACB_Saved_Influence: the chain family's five, then the
// script family's thirteen (the last is the power-or-lambda influence).
constexpr std::array<int C::*, ACB_Influence_Count> Cleared_Influences{
    &C::Inf_Diff_Press,    &C::Inf_Coll_Press,    &C::Inf_Coll_Press_Big, &C::Inf_Temp_Gas,
    &C::Inf_Lambda,        &C::Infl_CollPress_S0, &C::Infl_CollPress_S1,  &C::Infl_CollPress_S2,
    &C::Infl_CollPress_S3, &C::Infl_CollPress_B0, &C::Infl_CollPress_B1,  &C::Infl_CollPress_B2,
    &C::Infl_CollPress_B3, &C::Infl_DiffPress_S,  &C::Infl_DiffPress_B,   &C::Infl_TempGas_S,
    &C::Infl_TempGas_B,    &C::Infl_Lambda,
};

// Both programs take 31 support samples; the averages divide by 30 and 31.
constexpr int Support_Samples = 31;
// Support samples taken with the engine running.
int Support_Count = 0;

const QColor Prompt_Red(255, 0, 0);

QString Text(const char* key)
{
    return Lang_Text(QLatin1String(key));
}

int Cylinder_Count()
{
    return std::clamp(ACB_Group_Count(Configuration.Inject_Num), 0, 8);
}

// The digits of the group that name a cylinder of this engine, each once.
QString Group_Cylinders()
{
    QString out;
    for (const QChar ch : ACB_Group_Cylinders) {
        const int d = ch.digitValue();
        if (d >= 1 && d <= Cylinder_Count() && !out.contains(ch))
            out.append(ch);
    }
    return out;
}

void Petrol_Phase(bool request)
{
    ACB_Petrol_Phase = 1;
    ACB_View().Gas_Fors_Press(QString());
    if (request)
        Queue_Pending_Command(Cmd_Petrol_Mode);
}

void Gas_Phase(bool request)
{
    ACB_Petrol_Phase = 0;
    const QString group = Group_Cylinders();
    ACB_View().Gas_Fors_Press(group);
    // Forcing with no cylinder would put the whole engine on gas.
    if (request && !group.isEmpty())
        Queue_Pending_Command(Cmd_Gas_Fors);
}

void Add_Sample(std::int32_t& sum, std::int32_t& count, int value)
{
    if (value < 0 || sum > std::numeric_limits<std::int32_t>::max() - value)
        return;
    sum += value;
    ++count;
}

// ---- the actions by code ----

void Start_Wait()  // 20
{
    ACB_Group_Cylinders.clear();
    ACB_Pause = 1;
    Petrol_Phase(true);
    ACB_Prompt_Str = Text("ACB_Prompt_Wait");
    ACB_Wait_Replies(ACB_Ticks_500ms);
}

void Clear_Influences()  // 22
{
    ACB_Pause = 1;
    ACB_Show_Prompt(Text("ACB_Prompt_Wait") + QLatin1Char(' ') + Text("ACB_Prompt_Clear_Influence"));
    // Cleared twice in a run, the second would save the zeros over what Start found.
    // What goes back is what the ECU holds: a page's edit waiting for
    // Transmit was never in it.
    // Influences the ECU's image did not know at Start could not go back:
    // they stay as they are.
    const std::optional<Configuration_Class> held = Give_Back_Configuration(ACB_Start_Image);
    if (!ACB_Influences_Saved && held) {
        for (std::size_t i = 0; i < Cleared_Influences.size(); ++i) {
            ACB_Saved_Influence[i] = (*held).*Cleared_Influences[i];
            Configuration.*Cleared_Influences[i] = 0;
        }
        ACB_Influences_Saved = 1;
    }
    CFG_View_Show_Record();
    Configuration_Transmit();
    ACB_ECU_Changed |= ACB_ECU_Influences;
    ACB_ECU_Restoring = 0;
    ACB_Show_Prompt(Text("ACB_Prompt_Wait") + QStringLiteral("\n\r")
                + Text(ACB_View().Inner_Page() == 1 ? "ACB_Prompt_Run_Adjustment" : "ACB_Prompt_Run_AutoCalibration"));
    CFG_View_Mark_Changed();
    ACB_Wait_For_Transfer();
}

void Petrol_Pause(bool request)  // 24, 25
{
    ACB_Pause = 1;
    Petrol_Phase(request);
    ACB_Prompt_Str = Text("ACB_Prompt_Petrol_Pause");
    ACB_Wait_Replies(ACB_Step_Pause_Ticks);
}

void Petrol_Sample(bool request)  // 26, 27
{
    ACB_Petrol_Count = 0;
    ACB_Petrol_Sum = 0;
    ACB_Pause = 0;
    Petrol_Phase(request);
    ACB_Prompt_Str = Text("ACB_Prompt_Petrol_Sample");
    ACB_Wait_Replies(ACB_Step_Stabil_Ticks);
}

void Gas_Pause(bool request)  // 28, 29
{
    ACB_Pause = 1;
    Gas_Phase(request);
    ACB_Prompt_Str = Text("ACB_Prompt_Gas_Pause");
    ACB_Wait_Replies(ACB_Step_Pause_Ticks);
}

void Gas_Sample(bool request)  // 30, 31
{
    ACB_Gas_Count = 0;
    ACB_Gas_Sum = 0;
    ACB_Pause = 0;
    Gas_Phase(request);
    ACB_Prompt_Str = Text("ACB_Prompt_Gas_Sample");
    ACB_Wait_Replies(ACB_Step_Stabil_Ticks);
}

void Completion_Text()  // 35
{
    if (!ACB_Final_Prompt.isEmpty())
        return;
    ACB_Final_Prompt = Text("ACB_Prompt_Completion");
    ACB_View().Prompt_Colour(QColor(0, 255, 0));
}

void Support_Start()  // 37
{
    ACB_Pause = 1;
    ACB_Support_Sum.fill(0);
    Support_Count = 0;
    ACB_Show_Prompt(Text("ACB_Prompt_Support_Sample"));
    ACB_View().Gauge(0, 30);
}

void Support_Sample()  // 38
{
    ACB_Wait_Replies(1);
    // A stopped engine's pressures and temperatures are no supports.
    if (Engine_Running) {
        const std::array<std::int32_t, 4> now{PressureDifferential_Current, PressureCollector_Current,
                                              TempGas_Current, CNG_On ? Power_Current : 0};
        for (std::size_t i = 0; i < now.size(); ++i)
            ACB_Support_Sum[i] += now[i];
        ++Support_Count;
    }
    int remaining = 0;
    const int pos = ACB_Script_Pos;
    if (pos >= 0 && pos + 3 < ACB_Script_Cells && ACB_Script_Code[static_cast<std::size_t>(pos)] == 3)
        remaining = ACB_Script_Code[static_cast<std::size_t>(pos + 2)] - ACB_Script_Code[static_cast<std::size_t>(pos + 3)];
    ACB_View().Prompt(ACB_Prompt_Str + QLatin1Char(' ') + QLatin1Char('(') + QString::number(remaining)
                      + QLatin1Char(')'));
}

void Set_Support(int C::*field, std::int64_t value)
{
    const auto v = static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                             std::numeric_limits<int>::max()));
    Configuration.*field = Car_File_Clamp(field, v);
}

void Support_Transmit()  // 39
{
    // Sums of fewer samples (the engine stopped for some) count as 31 of them.
    if (Support_Count > 0) {
        std::array<std::int64_t, 4> s{};
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<std::int64_t>(ACB_Support_Sum[i]) * Support_Samples / Support_Count;
        Set_Support(&C::Sup_Diff_Press, (s[0] / 30 + 5) / 10);
        Set_Support(&C::Sup_Coll_Press, (s[1] / 30 + 5) / 10);
        Set_Support(&C::Sup_Temp_Gas, (s[2] / 30 + 5) / 10);
        Set_Support(&C::Supp_DiffPress, s[0] / 31);
        Set_Support(&C::Supp_CollPress, s[1] / 31);
        Set_Support(&C::Supp_TempGas, (s[2] / 31 + 5) / 10);
        // The supply voltage is no lambda support: sampled with CNG only.
        if (CNG_On)
            Set_Support(&C::Supp_Lambda, s[3] / 31);
    }
    ACB_Restore_Influences();
    CFG_Limit_Infl_CollPress_S();
    CFG_Limit_Infl_CollPress_B();
    CFG_Limit_Infl_DiffPress_S();
    CFG_Limit_Infl_DiffPress_B();
    CFG_Limit_Infl_TempGas_S();
    CFG_Limit_Infl_TempGas_B();
    CFG_Limit_Infl_Lambda();
    CFG_View_Show_Record();
    ACB_Show_Prompt(Text("ACB_Prompt_CFG_Transmitt"));
    Configuration_Transmit();
    ACB_Putting_Back(ACB_ECU_Influences);
    ACB_Wait_For_Transfer();
}

void Gauge_30()  // 40
{
    ACB_View().Gauge(0, 30);
}

void Restore_Influences_Transmit()  // 41
{
    ACB_Restore_Influences();
    ACB_Show_Prompt(Text("ACB_Prompt_Restore_Influence"));
    Configuration_Transmit();
    ACB_Putting_Back(ACB_ECU_Influences);
    ACB_Wait_For_Transfer();
}

void Show_Prompt_N()  // 43, n
{
    int n = 0;
    if (ACB_Script_Pos >= 0 && ACB_Script_Pos < ACB_Script_Cells)
        n = ACB_Script_Code[static_cast<std::size_t>(ACB_Script_Pos++)];
    ACB_Show_Prompt(ACB_Prompt_Text(n));
}

void Count_Up()  // 47
{
    ++ACB_Var;
    ACB_View().Prompt(ACB_Prompt_Str + QStringLiteral(" (") + QString::number(ACB_Var) + QLatin1Char(' ')
                      + Text("Dim_Sec_Long") + QLatin1Char(')'));
    ACB_Wait_Replies(ACB_Ticks_1s);
}

void Count_Down()  // 48
{
    --ACB_Var;
    ACB_View().Prompt(ACB_Prompt_Str + QLatin1Char(' ') + QString::number(ACB_Var) + QLatin1Char(' ')
                      + Text("Dim_Sec_Long"));
    ACB_Wait_Replies(ACB_Ticks_1s);
}

void Gas_Pause_Short()  // 49
{
    Gas_Pause(true);
    ACB_Transfer_Wait = ACB_Ticks_500ms;
    ACB_Wait_Replies(ACB_Ticks_500ms);
}

void First_Group()  // 50
{
    ACB_Str_Pos = 0;
    ACB_Step = 0;
    ACB_Next_Group();
}

}  // namespace

void ACB_Wait_Replies(int n)
{
    ACB_Countdown = std::max(n, 1);
    ACB_Yield = 1;
}

void ACB_Wait_For_Transfer()
{
    ACB_Transfer_Wait = ACB_Ticks_500ms;
    ACB_Yield = 1;
    if (!Transmit_Busy)
        ACB_Countdown = std::max(ACB_Transfer_Wait, 1);
}

void ACB_Fail_Run(const QString& final_prompt)
{
    ACB_Yield = 1;
    if (!ACB_Stopping) {
        ACB_View().Start_Button(false, Text("Button_ACB_Stop"));
        ACB_Start_Stop();
    }
    ACB_Final_Prompt = final_prompt;
    ACB_View().Prompt_Colour(Prompt_Red);
}

void ACB_Save_Start_Curve()
{
    // A give-back is what the ECU held at Start: a chart's unsent edit (a
    // ticked idle point too) or a car file's curve or factors are no part of
    // it, and what the ECU's image does not know goes back not at all.
    ACB_Start_Image = ECU_Image_Copy();
    ACB_Influences_Saved = 0;
    ACB_Samples_Missing_Clear();
}

void ACB_Restore_Start_Factors()
{
    Give_Back_Factors(ACB_Start_Image);
    ADJ_Show_Factors();
}

void ACB_Add_Live_Sample(int petrol_time_avg)
{
    if (ACB_Pause != 0 || !Engine_Running)
        return;
    if (ACB_Petrol_Phase)
        Add_Sample(ACB_Petrol_Sum, ACB_Petrol_Count, petrol_time_avg);
    else
        Add_Sample(ACB_Gas_Sum, ACB_Gas_Count, petrol_time_avg);
}

void ACB_Animate_Show()
{
    if (!Settings || !Settings->ACB_Animate)
        return;
    Frame_Host_Get().Show_Calibration();
}

void ACB_Restore_Influences()
{
    if (!ACB_Influences_Saved)
        return;
    for (std::size_t i = 0; i < Cleared_Influences.size(); ++i)
        Configuration.*Cleared_Influences[i] = ACB_Saved_Influence[i];
    ACB_Influences_Saved = 0;
    CFG_View_Show_Record();
    CFG_View_Mark_Changed();
}

namespace {

// Set by action 199 until the release that follows it or the next program.
bool Run_End_Shown = false;

void End_Run_Effects()
{
    Run_End_Shown = true;
    ACB_Stopping = 0;
    ACB_View().Transfer_Gauge_Hide();
    ACB_Show_Prompt(ACB_Final_Prompt);
    ACB_View().Start_Button(false, Text("Button_ACB_Stop"));
    ACB_Pause = 1;
    ACB_Group_Cylinders.clear();
    Petrol_Phase(false);
    Queue_Petrol_Mode_Owed();
}

}  // namespace

void ACB_Program_Begins()
{
    Run_End_Shown = false;
}

void ACB_End_Run()
{
    End_Run_Effects();
    ACB_Wait_Replies(ACB_Ticks_2s);
}

void ACB_Release()
{
    // A program without action 199 ends the run here: its result is shown
    // and every cylinder goes back to petrol all the same.
    if (!Run_End_Shown)
        End_Run_Effects();
    Run_End_Shown = false;
    Inject_Factor_Pairs_Left_Out = 0;
    Script_Writes_Own_Part_Only(false);
    ACB_Page_View& v = ACB_View();
    v.Cut_Off_Interval(2000);
    v.Gauge(0, v.Gauge_Maximum());
    // "Error_Not_Save_Data" was held back during the run: the next answer decides afresh.
    Msg_Queue.Flags = static_cast<std::uint8_t>(Msg_Queue.Flags & ~Status_Bit::Wait_Idle_To_Save);
    v.Start_Button(false, Text("Button_ACB_Start"));
    v.Enable_Controls(true);
    v.Enable_Script_Controls(true);
    ACB_Pause = 1;
    ACB_Stopping = 0;
    ACB_Running = 0;
    ACB_Yield = 1;
}

void Register_ACB_Actions()
{
    ACB_Register_Action(20, Start_Wait);
    ACB_Register_Action(21, ACB_Default_Start);
    ACB_Register_Action(22, Clear_Influences);
    ACB_Register_Action(23, ACB_Best_Diff_Reset);
    ACB_Register_Action(24, [] { Petrol_Pause(true); });
    ACB_Register_Action(25, [] { Petrol_Pause(false); });
    ACB_Register_Action(26, [] { Petrol_Sample(true); });
    ACB_Register_Action(27, [] { Petrol_Sample(false); });
    ACB_Register_Action(28, [] { Gas_Pause(true); });
    ACB_Register_Action(29, [] { Gas_Pause(false); });
    ACB_Register_Action(30, [] { Gas_Sample(true); });
    ACB_Register_Action(31, [] { Gas_Sample(false); });
    ACB_Register_Action(32, ACB_Transmit_Calibration);
    ACB_Register_Action(33, ACB_Take_Optimum);
    ACB_Register_Action(34, ACB_Idle_Finish);
    ACB_Register_Action(35, Completion_Text);
    ACB_Register_Action(36, ACB_Restore_Calibration);
    ACB_Register_Action(37, Support_Start);
    ACB_Register_Action(38, Support_Sample);
    ACB_Register_Action(39, Support_Transmit);
    ACB_Register_Action(40, Gauge_30);
    ACB_Register_Action(41, Restore_Influences_Transmit);
    ACB_Register_Action(43, Show_Prompt_N);
    ACB_Register_Action(44, [] { ACB_View().Prompt(ACB_Prompt_Str); });
    ACB_Register_Action(45, [] {
        ACB_Prompt_Str = ACB_Prompt_Text(37) + QLatin1Char(' ') + QString::number(2000) + QStringLiteral(" - ")
                         + QString::number(3000) + QLatin1Char(' ') + Text("Dim_RPM_Short");
    });
    ACB_Register_Action(46, [] { ACB_Prompt_Str = ACB_Prompt_Text(38); });
    ACB_Register_Action(47, Count_Up);
    ACB_Register_Action(48, Count_Down);
    ACB_Register_Action(49, Gas_Pause_Short);
    ACB_Register_Action(50, First_Group);
    ACB_Register_Action(51, [] { ACB_Progress_Held = 1; });
    ACB_Register_Action(52, [] { ACB_Progress_Held = 0; });
    ACB_Register_Action(53, [] { ACB_Correction_Failed = 0; });
    ACB_Register_Action(54, ACB_Offset_Start);
    ACB_Register_Action(55, ACB_Offset_Restore_Best);
    ACB_Register_Action(99, ACB_Release);
    ACB_Register_Action(199, ACB_End_Run);
    // Each condition and its negation, the odd code after the even one.
    ACB_Register_Condition(200, ACB_Compare_Samples);
    ACB_Register_Condition(201, [] { return !ACB_Compare_Samples(); });
    ACB_Register_Condition(206, ACB_Idle_Check);
    ACB_Register_Condition(207, [] { return !ACB_Idle_Check(); });
    ACB_Register_Condition(208, ACB_Correct_Calibration);
    ACB_Register_Condition(209, [] { return !ACB_Correct_Calibration(); });
    ACB_Register_Condition(213, ACB_Offset_Correct);
    ACB_Register_Condition(214, [] { return !ACB_Offset_Correct(); });
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("config/acb_actions", Unit,
    Support_Count, Run_End_Shown);
