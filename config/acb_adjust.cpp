#include "config/acb_adjust.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "config/acb_actions.h"
#include "config/acb_page_view.h"
#include "config/acb_script.h"
#include "config/config_file_transmit.h"
#include "config/give_back.h"
#include "record/configuration_record.h"
#include "frame/key_file.h"
#include "frame/language.h"
#include "frame/program_profile.h"
#include "link/link_state.h"
#include "link/live_data_host.h"
#include "link/live_status.h"
#include "link/param_neighbours.h"
#include "link/request_codes.h"
#include "link/status_messages.h"

namespace {

constexpr int Factor_Percent_Min = 80;
constexpr int Factor_Percent_Max = 120;
constexpr int Factor_Percent_Neutral = 100;
// What the chain family's gauge counts of a factor write.
constexpr int Factor_Gauge_Maximum = 6;
constexpr int Cut_Off_Idle_Ms = 2000;
const QColor Prompt_Idle_Colour(255, 128, 128);
const QColor Prompt_Done_Colour(0, 255, 0);

QString Factor_Key(int n) { return QStringLiteral("ACB_Inject_Factor%1").arg(n); }

std::size_t Index_Of(int n) { return static_cast<std::size_t>(n - 1); }

// Cylinder 1..6 of the group's first digit; 0 when there is none.
int Group_Cylinder()
{
    if (ACB_Group_Cylinders.isEmpty())
        return 0;
    const int n = ACB_Group_Cylinders.at(0).digitValue();
    return n >= 1 && n <= Inject_Factor_Count ? n : 0;
}

// percent x 1.28 + 0.5, truncated, in whole numbers so that 100 % is 128 exactly.
std::uint8_t Factor_Byte(int percent)
{
    const int byte = (64 * std::max(percent, 0) + 25) / 50;
    return static_cast<std::uint8_t>(std::min(byte, 255));
}

// trunc((byte / 128 + 0.005) x 100): the byte's percent rounded, in whole
// numbers (in doubles 144 would come out as 112.999...).
int Factor_Percent(std::uint8_t byte) { return (byte * 100 + 64) / 128; }

// The up-down's byte; the byte held stays while its percent is still shown.
// A position below 0 means no up-down to read: the byte stays too.
void Take_Factor(int n)
{
    std::uint8_t& byte = Inject_Factor[Index_Of(n)];
    const int position = ACB_View().Factor_Position(n);
    if (position < 0 || Factor_Percent(byte) == position)
        return;
    byte = Factor_Byte(position);
}

QString Wait_Then(const char* key)
{
    return Lang_Text(QStringLiteral("ACB_Prompt_Wait")) + QLatin1Char(' ') + Lang_Text(QLatin1String(key));
}

// The program goes on ACB_Ticks_500ms replies after the transfer; the
// transfer's end reloads the countdown. A write that did not start has no end
// to wait for, so the same pause is counted from now.
void Wait_For_Transfer(bool started)
{
    ACB_Transfer_Wait = ACB_Ticks_500ms;
    if (!started)
        ACB_Countdown = ACB_Transfer_Wait;
    ACB_Yield = 1;
}

void Mark_Label(bool gas, bool marked)
{
    if (const int n = Group_Cylinder())
        ACB_View().Cylinder_Label(n, gas, marked);
}

void Prepare_Adjustment()
{
    for (int n = 1; n <= Inject_Factor_Count; ++n) {
        ADJ_Show_Petrol_Time(n, QStringLiteral("0"));
        ADJ_Show_Gas_Time(n, QStringLiteral("0"));
    }
    ADJ_Show_Factors();
    ACB_Compute_Ticks();
    const int cylinders = Configuration.Inject_Num;
    if (cylinders >= 1 && cylinders <= 4)
        ACB_Run_String = QStringLiteral("1+2+3+4");
    else if (cylinders == 5)
        ACB_Run_String = QStringLiteral("1+2+3+4+5");
    else if (cylinders == 6 || cylinders == 7)  // 7 has no factors of its own beyond 6
        ACB_Run_String = QStringLiteral("1+2+3+4+5+6");
    else
        // With 8 cylinders there is no adjustment: never run on a calibration's
        // group string, which would put several cylinders on gas at once.
        ACB_Run_String.clear();
    int maximum = ACB_View().Gauge_Maximum();
    if (!ACB_Run_String.isEmpty()) {
        const int p = static_cast<int>(ACB_Run_String.count(QLatin1Char('+')));
        maximum = (ADJ_Pause_Ticks + ADJ_Stabil_Ticks) * (2 * p + 2) + 3 * ACB_Ticks_500ms;
    }
    ACB_View().Gauge(0, maximum);
    ACB_View().Prompt_Colour(Prompt_Idle_Colour);
}

// ---- actions ----

void ADJ_Gauge_Reset()  // 42
{
    ACB_View().Gauge(0, ACB_Ticks_500ms);
}

void ADJ_Clear_Factors()  // 100
{
    ACB_Step_Pause_Ticks = ADJ_Pause_Ticks;
    ACB_Step_Stabil_Ticks = ADJ_Stabil_Ticks;
    ACB_Pause = 1;
    ACB_Show_Prompt(Wait_Then("ACB_Prompt_Test_Clear_Factor"));
    ADJ_Reset_Factors();
    ADJ_Show_Factors();
    ADJ_Factors_Cleared = 1;
    const bool started = ADJ_Transmit_Factors();
    if (started)
        ACB_ECU_Changed |= ACB_ECU_Factors;
    ACB_ECU_Restoring = 0;
    Wait_For_Transfer(started);
}

void ADJ_Gas_Label_Off() { Mark_Label(true, false); }     // 101
void ADJ_Gas_Label_On() { Mark_Label(true, true); }       // 102
void ADJ_Petrol_Label_Off() { Mark_Label(false, false); } // 103
void ADJ_Petrol_Label_On() { Mark_Label(false, true); }   // 104

void ADJ_Set_Factors()  // 105
{
    ACB_Pause = 1;
    ACB_Show_Prompt(Wait_Then("ACB_Prompt_Test_Set_Factor"));
    const bool started = ADJ_Transmit_Factors();
    if (started)
        ACB_ECU_Changed |= ACB_ECU_Factors;
    ACB_ECU_Restoring = 0;
    Wait_For_Transfer(started);
}

// 107, in the stop program: the factors Start found go back into the ECU, as
// a stopped calibration sends back its curve. Nothing to do when the run
// never cleared them.
void ADJ_Restore_Factors()
{
    ACB_Pause = 1;
    if (!ADJ_Factors_Cleared)
        return;
    ADJ_Restore_Start_Factors();
    // A pair whose factors Start did not know goes back not at all: the ECU
    // keeps what the run sent of it.
    Inject_Factor_Pairs_Left_Out = Give_Back_Factor_Pairs_Unknown(ACB_Start_Image);
    const std::uint8_t carried = Configuration.Inject_Num > 4 ? 0x07 : 0x03;
    if ((Inject_Factor_Pairs_Left_Out & carried) == carried)
        return;
    ACB_Show_Prompt(Wait_Then("ACB_Prompt_Test_Inject_Factor"));
    const bool started = ADJ_Transmit_Factors();
    ACB_ECU_Restoring = 0;
    if (started)
        ACB_Putting_Back(ACB_ECU_Factors);
    Wait_For_Transfer(started);
}

void ADJ_Completion_Text()  // 106
{
    ACB_Final_Prompt = Lang_Text(QStringLiteral("ACB_Prompt_Test_Completion"));
    ACB_View().Prompt_Colour(Prompt_Done_Colour);
}

void ADJ_Release()  // 149, the end of the stop program
{
    ACB_Page_View& view = ACB_View();
    // The run raised it to 5000 ms; left so, the cut-off would react late for good.
    view.Cut_Off_Interval(Cut_Off_Idle_Ms);
    view.Gauge(0, view.Gauge_Maximum());
    view.Start_Button(false, Lang_Text(QStringLiteral("Button_ACB_Start")));
    // The held-back "not saved" message is judged afresh on the next answer.
    Msg_Queue.Flags = static_cast<std::uint8_t>(Msg_Queue.Flags & ~Status_Bit::Wait_Idle_To_Save);
    for (int n = 1; n <= Inject_Factor_Count; ++n) {
        view.Cylinder_Label(n, false, false);
        view.Cylinder_Label(n, true, false);
    }
    view.ADJ_Enable_Controls();
    Inject_Factor_Pairs_Left_Out = 0;
    ACB_Running = 0;
    ACB_Yield = 1;  // nothing runs after the release
}

bool No_Cylinder_Left() { return ADJ_Next_Cylinder(); }       // 204
bool Cylinder_Taken() { return !ADJ_Next_Cylinder(); }        // 205

}  // namespace

void Register_ADJ_Actions()
{
    ACB_Register_Action(42, ADJ_Gauge_Reset);
    ACB_Register_Action(100, ADJ_Clear_Factors);
    ACB_Register_Action(101, ADJ_Gas_Label_Off);
    ACB_Register_Action(102, ADJ_Gas_Label_On);
    ACB_Register_Action(103, ADJ_Petrol_Label_Off);
    ACB_Register_Action(104, ADJ_Petrol_Label_On);
    ACB_Register_Action(105, ADJ_Set_Factors);
    ACB_Register_Action(106, ADJ_Completion_Text);
    ACB_Register_Action(107, ADJ_Restore_Factors);
    ACB_Register_Action(149, ADJ_Release);
    ACB_Register_Condition(204, No_Cylinder_Left);
    ACB_Register_Condition(205, Cylinder_Taken);
}

void ADJ_Build_Script()
{
    // Factors to 100 % and sent; per cylinder: petrol pause and sample, the
    // cylinder alone on gas, pause and sample; then petrol, the factors, the end.
    static constexpr std::initializer_list<std::int32_t> Cells{
        100, 205, 11, 104, 24, 27, 102, 28, 31, 103, 101, 2, -10, 20, 105, 106, 199, 99};
    std::copy(Cells.begin(), Cells.end(), ACB_Script_Code.begin());
    ACB_Script_Pos = 0;
    // A second run starts from the first cylinder again.
    ACB_Str_Pos = 0;
    ACB_Group_Cylinders.clear();
    Prepare_Adjustment();
}

void ADJ_Build_Stop_Script()
{
    // Gauge, the factors Start found sent back, petrol, the release.
    static constexpr std::initializer_list<std::int32_t> Cells{42, 107, 199, 149};
    std::copy(Cells.begin(), Cells.end(), ACB_Script_Code.begin());
    ACB_Script_Pos = 0;
    ACB_Countdown = ACB_Ticks_2s;
}

void ADJ_Prepare_Run()
{
    if (ACB_Running)
        return;
    Prepare_Adjustment();
}

void ADJ_Reset_Factors() { Inject_Factor.fill(Inject_Factor_100); }

void ADJ_Save_Start_Factors()
{
    // What goes back is what the ECU gave or was last sent, its bytes as
    // they are (Start's copy of the ECU's image): a factor stepped on the
    // page, or loaded from a car file, and not sent was never in it.
    ADJ_Factors_Cleared = 0;
}

void ADJ_Restore_Start_Factors()
{
    if (!ADJ_Factors_Cleared)
        return;
    ADJ_Factors_Cleared = 0;
    ACB_Restore_Start_Factors();
}

void ADJ_Read_Factors()
{
    ADJ_Read_Factors(Inject_Factor);
}

void ADJ_Read_Factors(std::array<std::uint8_t, Inject_Factor_Count>& factors)
{
    for (int n = 1; n <= Inject_Factor_Count; ++n)
        if (Key_Read_Int(Factor_Key(n)))
            factors[Index_Of(n)] = static_cast<std::uint8_t>(Key_Int & 0xFF);
}

void ADJ_Write_Factors()
{
    for (int n = 1; n <= Inject_Factor_Count; ++n)
        Take_Factor(n);
    std::array<bool, Inject_Factor_Count> all;
    all.fill(true);
    ADJ_Write_Factors(Inject_Factor, all);
}

void ADJ_Write_Factors(const std::array<std::uint8_t, Inject_Factor_Count>& factors,
                       const std::array<bool, Inject_Factor_Count>& write)
{
    for (int n = 1; n <= Inject_Factor_Count; ++n)
        if (write[Index_Of(n)])
            Key_Set(Factor_Key(n), QString::number(factors[Index_Of(n)]),
                    Lang_Lookup(Factor_Key(n) + QStringLiteral("_Rem")));
}

void ADJ_Show_Factors()
{
    for (int n = 1; n <= Inject_Factor_Count; ++n)
        ADJ_Set_Factor(n, Factor_Percent(Inject_Factor[Index_Of(n)]));
}

void ADJ_Set_Factor(int n, int percent)
{
    if (n < 1 || n > Inject_Factor_Count)
        return;
    ACB_View().Set_Factor_Position(n, percent);
}

void ADJ_Show_Petrol_Time(int n, const QString& text)
{
    if (n >= 1 && n <= Inject_Factor_Count)
        ACB_View().Cylinder_Petrol_Text(n, text);
}

void ADJ_Show_Gas_Time(int n, const QString& text)
{
    if (n >= 1 && n <= Inject_Factor_Count)
        ACB_View().Cylinder_Gas_Text(n, text);
}

void ADJ_Collect_Factors()
{
    if (Configuration.Inject_Num == 8) {
        Inject_Factor.fill(Inject_Factor_100);
        return;
    }
    for (int n = 1; n <= Inject_Factor_Count; ++n)
        Take_Factor(n);
}

bool ADJ_Transmit_Factors()
{
    ADJ_Collect_Factors();
    if (!ECU_Connected)
        return false;
    return Transfer_Send_Start(Cmd_Transmit_Factors, Factor_Gauge_Maximum, [] { Configuration_Queue_Car_Name(); });
}

int ADJ_Factor_From_Ratio(std::int32_t gas_sum, std::int32_t gas_count, std::int32_t petrol_sum,
                          std::int32_t petrol_count)
{
    if (gas_count <= 0 || petrol_count <= 0 || petrol_sum == 0)
        return Factor_Percent_Neutral;
    const std::int32_t petrol_average = petrol_sum / petrol_count;
    // A few short pulses can average to 0: no ratio to form.
    if (petrol_average == 0)
        return Factor_Percent_Neutral;
    const double r = static_cast<double>(gas_sum / gas_count) / petrol_average;
    const double percent = (1 - (1 - r) * 4 + 0.005) * 100;
    // Limited before truncating, so that no quotient overflows the conversion.
    return static_cast<int>(std::trunc(std::clamp(percent, double(Factor_Percent_Min), double(Factor_Percent_Max))));
}

QString ACB_Average_Text(std::int32_t sum, std::int32_t count)
{
    if (count <= 0)
        return QStringLiteral("0");
    return QString::number(sum / count / 10);
}

bool ADJ_Next_Cylinder()
{
    ACB_Correction_Failed = 0;
    const int length = static_cast<int>(ACB_Run_String.size());
    if (ACB_Str_Pos < 0 || ACB_Str_Pos >= length)
        return true;
    // Positions count from 1; ACB_Str_Pos ends on the '+' or the last character.
    const int start = ACB_Str_Pos + 1;
    int pos = start;
    while (pos < length && ACB_Run_String.at(pos - 1) != QLatin1Char('+'))
        ++pos;
    const bool at_plus = ACB_Run_String.at(pos - 1) == QLatin1Char('+');
    ACB_Group_Cylinders = ACB_Run_String.mid(start - 1, pos - start + (at_plus ? 0 : 1));
    ACB_Str_Pos = pos;
    return false;
}

void ADJ_Live_Sample()
{
    if (!Current_Profile().Uses_Injection_Factors || !Live_Host().ACB_Running())
        return;
    const int n = Group_Cylinder();
    // Only while sampling: in a pause the sums still hold the last phase's.
    if (n == 0 || ACB_Pause || ACB_View().Inner_Page() != 1)
        return;
    if (ACB_Petrol_Phase) {
        ADJ_Show_Petrol_Time(n, ACB_Average_Text(ACB_Petrol_Sum, ACB_Petrol_Count));
        return;
    }
    ADJ_Show_Gas_Time(n, ACB_Average_Text(ACB_Gas_Sum, ACB_Gas_Count));
    ADJ_Set_Factor(n, ADJ_Factor_From_Ratio(ACB_Gas_Sum, ACB_Gas_Count, ACB_Petrol_Sum, ACB_Petrol_Count));
}
