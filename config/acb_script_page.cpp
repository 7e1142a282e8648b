// The AutoCalibration page's logic: waits counted in answers, the tick that
// drives the interpreter, the gauge, the lambda trace, Start and Stop, and the
// settings keys.
#include "config/acb_script.h"

#include <QColor>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "config/acb_actions.h"
#include "config/acb_adjust.h"
#include "config/acb_page_view.h"
#include "config/calibration_transmit.h"
#include "config/give_back.h"
#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "record/ecu_image.h"
#include "frame/key_file.h"
#include "frame/language.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "frame/user_dialogs.h"
#include "frame/user_message.h"
#include "link/firmware_versions.h"
#include "link/frame_buffers.h"
#include "link/live_data.h"
#include "link/link_state.h"
#include "link/script_actions.h"
#include "link/param_neighbours.h"
#include "link/request_codes.h"
#include "platform/state_reset.h"

namespace {

constexpr int Min_Ticks = 3;
constexpr int Steps = 6;
constexpr int Inner_Adjustment = 1;
constexpr int Cut_Off_Run_ms = 5000;
constexpr int Start_Wait_Action = 20;
constexpr int End_Run_Action = 199;
constexpr int Release_Action = 99;
constexpr int Release_Adjustment_Action = 149;
// A reply delay sum of 0 or less (a hand-edited settings file) counts as the defaults'.
constexpr int Default_Reply_Ms = 60 + 100;
// Answers a transfer may take before the run gives up on it (minutes of answers).
constexpr int Transfer_Reply_Limit = 2000;
const QColor Prompt_Light_Red(255, 128, 128);

// The sub-page the run was started on: its stop program and texts follow it,
// whatever the page control shows meanwhile.
bool Run_Adjustment = false;

int Reply_Ms()
{
    const int d = Settings ? Settings->Reply_Delay + Settings->Delay_Compensation : Default_Reply_Ms;
    return d > 0 ? d : Default_Reply_Ms;
}

std::int32_t Ticks_Of(int ms) { return std::max(ms / Reply_Ms(), Min_Ticks); }

bool Adjustment_Page() { return ACB_View().Inner_Page() == Inner_Adjustment; }

void Run_Action(int code)
{
    if (const ACB_Action action = ACB_Action_Of(code))
        action();
}

void Prepare_Now()
{
    ACB_Petrol_Count = ACB_Petrol_Sum = ACB_Gas_Count = ACB_Gas_Sum = 0;
    ACB_View().Petrol_Gas_Averages(QStringLiteral("0"), QStringLiteral("0"));
    ACB_Compute_Ticks();
    if (Settings)
        ACB_Run_String = Settings->ACB_Script;
    int maximum = ACB_View().Gauge_Maximum();
    if (ACB_Step_Count != 0) {
        maximum = 3 * ACB_Ticks_500ms;
        for (int step = 1; step <= std::min<int>(ACB_Step_Count, Steps); ++step)
            maximum += 2 * (ACB_Step_Pause_Ticks_Of[static_cast<std::size_t>(step)] +
                            ACB_Step_Stabil_Ticks_Of[static_cast<std::size_t>(step)]);
    }
    ACB_View().Gauge(0, maximum);
    ACB_Step = 0;
    ACB_View().Prompt_Colour(Prompt_Light_Red);
    ACB_Progress_Held = 0;
}

void Gauge_Step()
{
    ACB_Page_View& view = ACB_View();
    const int maximum = view.Gauge_Maximum();
    int progress = view.Gauge_Progress() + 1;
    if (maximum > 0)
        progress = std::min(progress, maximum);
    view.Gauge(progress, maximum);
}

void Refuse_Start(const QString& caption)
{
    ACB_View().Start_Button(false, caption);
}

// The ECU whose factors a refused Start of the adjustment had read: a reading
// that still leaves some unknown is not asked for again.
std::uint64_t Factors_Read_For = 0;

// The ECU whose curve a refused Start of the calibration asked to be read.
std::uint64_t Curve_Read_For = 0;

void Start_Run(bool unknown_factors_agreed = false);

// Every stop of the calibration gives back the curve Start found: without
// the curve this ECU holds nothing could go back, and the ECU would keep the
// run's half-made one. It is read first; a reading that did not bring it is
// not asked for again.
void Start_With_Curve_Unknown()
{
    Refuse_Start(Lang_Text(QStringLiteral("Button_ACB_Start")));
    if (Curve_Read_For != ECU_Held().ECU) {
        if (!Queue_Pending_Command(Cmd_Receive_CLB))
            return;
        Curve_Read_For = ECU_Held().ECU;
        Show_Msg_OK(false,
                    Lang_Text(QStringLiteral("Msg_ACB_Curve_Being_Read")),
                    0);
        return;
    }
    Show_Msg_OK(false,
                Lang_Text(QStringLiteral("Msg_ACB_Curve_Not_Read")),
                1);
}

// The adjustment's Stop gives back the factors Start found: where the ECU's
// image does not know all it sends, they are read first where the firmware
// has a reading of them; else the user decides before anything is sent.
void Start_With_Factors_Unknown()
{
    Refuse_Start(Lang_Text(QStringLiteral("Button_ACB_Start")));
    const bool readable = Sent_Buf[0] == Class_Script || ECU_Version >= Firmware_Cyl_Block;
    if (readable && Factors_Read_For != ECU_Held().ECU) {
        Factors_Read_For = ECU_Held().ECU;
        Queue_Pending_Command(Cmd_Receive_Factors);
        Show_Msg_OK(false,
                    Lang_Text(QStringLiteral("Msg_ADJ_Factors_Being_Read")),
                    0);
        return;
    }
    const QString why = readable ? Lang_Text(QStringLiteral("Msg_ADJ_Factors_Not_All_Read"))
                                 : Lang_Text(QStringLiteral("Msg_ADJ_Factors_Not_Readable"));
    Dialogs().Ask_Yes_No_Cancel(
        Lang_Text(QStringLiteral("TabSheet_ACB_Adjustment")),
        Lang_Text(QStringLiteral("Msg_ADJ_Factors_Unknown_Ask"))
            .arg(why),
        [](Dialog_Answer answer) {
            if (answer != Dialog_Answer::Yes || ACB_Running || !Adjustment_Page() || !ECU_Connected)
                return;
            Start_Run(true);
        });
}

void Start_Run(bool unknown_factors_agreed)
{
    ACB_Page_View& view = ACB_View();
    // From Stop until the release Start does nothing.
    if (ACB_Running) {
        Refuse_Start(Lang_Text(QStringLiteral("Button_ACB_Stop")));
        return;
    }
    const bool adjustment = Adjustment_Page();
    if (!adjustment && Settings && !ACB_Group_String_Valid(Settings->ACB_Script, ACB_Script_Cylinders())) {
        Refuse_Start(Lang_Text(QStringLiteral("Button_ACB_Start")));
        Show_Msg_OK(false,
                    Lang_Text(QStringLiteral("Msg_ACB_Groups_Refused"))
                        .arg(Settings->ACB_Script)
                        .arg(ACB_Script_Cylinders()),
                    1);
        return;
    }
    if (!adjustment && ECU_Connected && !ECU_Held().Curve_Known) {
        Start_With_Curve_Unknown();
        return;
    }
    // Every stop sends back the curve Start found, as the ECU holds it: it must
    // be one the ECU may take; the run's own curves start from the record's.
    const ECU_Image& ecu = ECU_Held();
    const bool held_sendable = !ecu.Curve_Known || ACB_Curve_Sendable(ecu.Petrol, ecu.Gas);
    if (!adjustment && (!held_sendable || !ACB_Curve_Sendable(CLB_Petrol_Point, CLB_Gas_Point))) {
        Refuse_Start(Lang_Text(QStringLiteral("Button_ACB_Start")));
        Show_Msg_OK(false,
                    Lang_Text(QStringLiteral("Msg_ACB_Curve_Out_Of_Range"))
                        .arg(Microseconds_Text(CLB_Gas_Range_Max)),
                    1);
        return;
    }
    if (adjustment && !unknown_factors_agreed && ECU_Connected && Give_Back_Factor_Pairs_Unknown(ECU_Held()) != 0) {
        Start_With_Factors_Unknown();
        return;
    }
    Register_ACB_Script();
    // Every stop puts back what Start found, whoever started the run.
    ACB_Save_Start_Curve();
    if (adjustment) {
        ADJ_Save_Start_Factors();
    } else {
        // The calibration's writes carry the factors the ECU holds, never a
        // page's or a car file's; a pair of them it does not know stays out.
        ACB_Restore_Start_Factors();
        Inject_Factor_Pairs_Left_Out = Give_Back_Factor_Pairs_Unknown(ACB_Start_Image);
    }
    ACB_ECU_Changed = 0;
    ACB_ECU_Restoring = 0;
    ACB_ECU_Not_Written = 0;
    Run_Adjustment = adjustment;
    ACB_Stopping = 0;
    ACB_Yield = 0;
    ACB_Progress_Held = 0;
    view.Gauge(0, view.Gauge_Maximum());
    view.Cut_Off_Interval(Cut_Off_Run_ms);
    view.Enable_Controls(false);
    view.Enable_Script_Controls(false);
    ACB_Compute_Ticks();
    ACB_Countdown = ACB_Ticks_500ms;
    Run_Action(Start_Wait_Action);
    ACB_Yield = 0;
    if (adjustment) {
        ADJ_Build_Script();
    } else {
        view.Idling_Checked(false);
        ACB_Gas_Average = 0;
        ACB_Select_Script();
    }
    // Set last: the builders prepare the run as before one.
    ACB_Running = 1;
    view.Start_Button(true, Lang_Text(QStringLiteral("Button_ACB_Stop")));
}

// The run was ended by action 199 (its stop program no longer applies).
bool Run_Ending()
{
    return ACB_Script_Pos > 0 && ACB_Script_Code[static_cast<std::size_t>(ACB_Script_Pos - 1)] == End_Run_Action;
}

bool Stop_Run()
{
    if (!ACB_Running || ACB_Stopping || Run_Ending())
        return false;
    ACB_Page_View& view = ACB_View();
    view.Gauge(0, view.Gauge_Maximum());
    if (Run_Adjustment) {
        ADJ_Build_Stop_Script();
    } else {
        // The stop program gives back the curve with the factors, then the
        // configuration: each once.
        ACB_Build_Stop_Script();
        Script_Writes_Own_Part_Only(true);
    }
    ACB_Countdown = ACB_Ticks_2s;
    ACB_Stopping = 1;
    // A forcing the run asked for that has not gone yet goes no more: from
    // Stop on, only what puts the car back is sent.
    if (Pending_Command == Cmd_Gas_Fors)
        Pending_Command = 0;
    if (Next_Command == Cmd_Gas_Fors)
        Next_Command = 0;
    Next_Command_Move_Up();
    ACB_Progress_Held = 0;  // the stop program's gauge moves whatever the run held
    view.Prompt_Colour(Qt::red);
    ACB_Final_Prompt =
        Lang_Text(Run_Adjustment ? QStringLiteral("ACB_Prompt_Test_Stoped") : QStringLiteral("ACB_Prompt_Stoped"));
    return true;
}

QString Failed_Text()
{
    return Lang_Text(Run_Adjustment ? QStringLiteral("ACB_Prompt_Test_Failed") : QStringLiteral("ACB_Prompt_Failed"));
}

// A write that put back what Start found was lost with the link: the action
// that sent it runs again once the ECU answers, and takes what Start found
// into the record again (the read after the link came back brought the ECU's,
// the run's). Only a piece the run has changed in the ECU is put back so.
bool Put_Back_Again()
{
    const std::uint8_t piece = ACB_ECU_Restoring & ACB_ECU_Changed;
    ACB_ECU_Restoring = 0;
    if (piece == 0 || ACB_Restore_At < 0 || ACB_Restore_At >= ACB_Script_Cells)
        return false;
    if (piece & ACB_ECU_Influences)
        ACB_Influences_Saved = 1;
    if (piece & ACB_ECU_Factors)
        ADJ_Factors_Cleared = 1;
    ACB_Script_Pos = ACB_Restore_At;
    return true;
}

// Neither a transfer end nor its break reloaded the countdown: go on as after a transfer.
void Resume_After_Lost_Transfer()
{
    // What that transfer was to put back is not known to be back.
    Put_Back_Again();
    ACB_Pause = 1;
    ACB_Countdown = ACB_Transfer_Wait > 0 ? ACB_Transfer_Wait : ACB_Ticks_500ms;
}

// The run ends here, on petrol, with no stop program.
void End_Now()
{
    if (ACB_Action_Of(End_Run_Action))
        Run_Action(End_Run_Action);
    else
        Queue_Petrol_Mode_Owed();
    Run_Action(Run_Adjustment ? Release_Adjustment_Action : Release_Action);
    Inject_Factor_Pairs_Left_Out = 0;
    ACB_Stopping = 0;
    ACB_Running = 0;
}

// Another ECU answers than the one the run started on: nothing of the run,
// nor of what its Start found, goes to it; only petrol mode. The record holds
// what the reading of this ECU brought and stays so.
void End_On_Another_ECU()
{
    ACB_Yield = 1;
    const auto run_write = [](std::uint8_t code) {
        return code == Cmd_Gas_Fors || code == Cmd_Transmit_CFG || code == Cmd_Transmit_CLB ||
               code == Cmd_Transmit_Factors || code == Cmd_Transmit_All;
    };
    if (run_write(Pending_Command))
        Pending_Command = 0;
    if (run_write(Next_Command))
        Next_Command = 0;
    const bool adjustment = Run_Adjustment;
    if (ACB_View().Start_Down())
        ACB_View().Start_Button(false, Lang_Text(QStringLiteral("Button_ACB_Stop")));
    ACB_Final_Prompt = Failed_Text();
    ACB_View().Prompt_Colour(Qt::red);
    ACB_ECU_Restoring = 0;
    End_Now();
    Show_Msg_OK(false,
                Lang_Text(adjustment ? QStringLiteral("Msg_ADJ_Other_ECU") : QStringLiteral("Msg_ACB_Other_ECU")),
                1);
}

}  // namespace

ECU_Answering ACB_ECU_Answering()
{
    return ECU_Image_Answering(ACB_Start_Image);
}

void ACB_Compute_Ticks()
{
    ACB_Ticks_500ms = Ticks_Of(500);
    ACB_Ticks_1s = Ticks_Of(1000);
    ACB_Ticks_2s = Ticks_Of(2000);
    ADJ_Pause_Ticks = Ticks_Of(Settings ? Settings->ADJ_Pause : 0);
    ADJ_Stabil_Ticks = Ticks_Of(Settings ? Settings->ADJ_Stabil_Time : 0);
    for (int n = 1; n <= Steps; ++n) {
        const auto step = static_cast<std::size_t>(n);
        ACB_Step_Pause_Ticks_Of[step] = Ticks_Of(Settings ? Settings->ACB_Pause_Step[step] : 0);
        ACB_Step_Stabil_Ticks_Of[step] = Ticks_Of(Settings ? Settings->ACB_Stabil_Step[step] : 0);
    }
}

void ACB_Prepare_Run()
{
    if (ACB_Running) {
        // A run keeps its counts and sums; the page only shows its gauge again.
        ACB_Page_View& view = ACB_View();
        view.Gauge(view.Gauge_Progress(), view.Gauge_Maximum());
        return;
    }
    Prepare_Now();
}

void ACB_Timer_Tick()
{
    if (!ACB_Running)
        return;
    Lang_Load();
    struct Release {
        ~Release() { Lang_Release(); }
    } release;
    // After a lost link the run waits until the ECU answering was read again:
    // one of the same identity may be another car's.
    const ECU_Answering answering = ACB_ECU_Answering();
    if (answering == ECU_Answering::Other) {
        End_On_Another_ECU();
        return;
    }
    // A close has put the petrol frame first: nothing of the run goes (nor
    // is forced) before the ECU has taken it; nor before the ECU answering
    // after a lost link has been read again and found the same.
    if ((Petrol_First && Petrol_Mode_Owed) || answering == ECU_Answering::Unread)
        return;

    ACB_Page_View& view = ACB_View();
    const bool no_pulses =
        std::all_of(Petrol_Time.begin(), Petrol_Time.begin() + 4, [](std::int32_t t) { return t == 0; });
    if (view.Start_Down() && no_pulses) {
        view.Start_Button(false, Lang_Lookup(QStringLiteral("Button_ACB_Stop")));
        if (Stop_Run())
            ACB_Final_Prompt = Failed_Text() + QLatin1Char(' ') + Lang_Lookup(QStringLiteral("ACB_Prompt_Not_Petrol"));
        return;
    }

    ACB_Countdown -= 1;
    if (!Transmit_Busy && !ACB_Progress_Held)
        Gauge_Step();
    if (Transmit_Busy) {
        // No slice while a transfer runs; its end reloads the countdown.
        if (ACB_Countdown < -Transfer_Reply_Limit)
            ACB_Abort_Run();
        return;
    }
    if (ACB_Countdown < -ACB_Ticks_2s) {
        Resume_After_Lost_Transfer();
        return;
    }
    if (ACB_Countdown == 0)
        ACB_Script_Run();
}

void ACB_Abort_Run()
{
    if (ACB_Running && ACB_ECU_Answering() == ECU_Answering::Other) {
        End_On_Another_ECU();
        return;
    }
    ACB_Yield = 1;
    const QString failed = Failed_Text();
    if (ACB_View().Start_Down())
        ACB_View().Start_Button(false, Lang_Text(QStringLiteral("Button_ACB_Stop")));
    if (Stop_Run()) {
        ACB_Final_Prompt = failed;
        return;
    }
    if (!ACB_Running)
        return;
    // The stop program or the end of the run went wrong itself: end now, on
    // petrol, with what Start found back in the record (and so in the car
    // file saved after the release) even where it can no longer be sent.
    ACB_Final_Prompt = failed;
    ACB_ECU_Restoring = 0;
    if (Run_Adjustment)
        ADJ_Restore_Start_Factors();
    else
        ACB_Restore_Start_Values();
    End_Now();
}

void ACB_Transfer_Ended(bool written)
{
    if (written) {
        ACB_ECU_Changed = static_cast<std::uint8_t>(ACB_ECU_Changed & ~ACB_ECU_Restoring);
        ACB_ECU_Not_Written = static_cast<std::uint8_t>(ACB_ECU_Not_Written & ~ACB_ECU_Restoring);
    } else {
        ACB_ECU_Not_Written |= ACB_ECU_Restoring;
        // Lost with the link (a refused write is not tried again).
        if (!ECU_Connected)
            Put_Back_Again();
    }
    ACB_ECU_Restoring = 0;
    ACB_Pause = 1;
    ACB_Countdown = ACB_Transfer_Wait;
}

bool ACB_Hurry_Stop()
{
    if (!ACB_Running || !ACB_Stopping)
        return false;
    if (!Run_Adjustment) {
        // The calibration's stop program is 40, 36, 37, 38, 3, 1, 30, 0, 39,
        // 199, 99. Its support samples are left out: after the curve (36),
        // action 41 sends the influences back on their own, then petrol and
        // the release. Once 39 has run only the end is left.
        constexpr std::int32_t Samples_At = 2;
        constexpr std::int32_t Supports_Sent_At = 9;
        if (ACB_Script_Code[0] != 40 || ACB_Script_Pos >= Supports_Sent_At)
            return false;
        std::size_t at = Samples_At;
        if (ACB_Influences_Saved)
            ACB_Script_Code[at++] = 41;
        ACB_Script_Code[at++] = End_Run_Action;
        ACB_Script_Code[at] = Release_Action;
        if (ACB_Script_Pos > Samples_At) {
            ACB_Script_Pos = Samples_At;
            ACB_Progress_Held = 0;
        }
    }
    // The stop program's first wait is for the user to see Stop taken: not now.
    if (ACB_Script_Pos == 0 && !Transmit_Busy && ACB_Countdown > 1)
        ACB_Countdown = 1;
    return true;
}

QString ACB_ECU_Report()
{
    QStringList lines;
    lines << Lang_Text(Run_Adjustment ? QStringLiteral("Msg_ADJ_Close_Report") : QStringLiteral("Msg_ACB_Close_Report"));
    const auto line = [&](std::uint8_t part, const char* changed, const char* found) {
        QString text = QStringLiteral("- ") + Lang_Text(QString::fromLatin1((ACB_ECU_Changed & part) ? changed : found));
        // The run tried to put it back, but the write never went out.
        if (ACB_ECU_Changed & ACB_ECU_Not_Written & part)
            text += Lang_Text(QStringLiteral("Msg_ACB_Close_Not_Written"));
        lines << text + QLatin1Char(';');
    };
    if (Run_Adjustment) {
        line(ACB_ECU_Factors, "Msg_ADJ_Close_Factors_Run", "Msg_ADJ_Close_Factors_Found");
    } else {
        line(ACB_ECU_Curve, "Msg_ACB_Close_Curve_Run", "Msg_ACB_Close_Curve_Found");
        line(ACB_ECU_Influences, "Msg_ACB_Close_Influences_Run", "Msg_ACB_Close_Influences_Found");
    }
    return lines.join(QLatin1Char('\n'));
}

void ACB_Start_Stop()
{
    if (ACB_View().Start_Down())
        Start_Run();
    else
        Stop_Run();
}

void ACB_Unlock_Controls()
{
    if (ACB_Running)
        return;
    ACB_View().Enable_Controls(true);
    ACB_View().Enable_Script_Controls(true);
}

bool ACB_Holds_Car_File_Saves() { return ACB_Running != 0; }

int ACB_Lambda_Intervals()
{
    return std::clamp(Current_Profile().Lambda_Trace_Samples, 1, ACB_Lambda_Samples);
}

void ACB_Lambda_Scale()
{
    const int scale = Configuration.Liambda_Scale;
    // An unknown lambda type has no range: the trace stays flat. A scale
    // above 500 keeps one step rather than dividing by zero.
    ACB_Lambda_Y_Scale = scale > 0 ? static_cast<double>(ACB_Lambda_H - 4) / static_cast<double>(std::max(500 / scale, 1)) : 0.0;
    ACB_Lambda_X_Step = ACB_Lambda_W / static_cast<double>(ACB_Lambda_Intervals());
    ACB_Lambda_Trace.fill(0);
    ACB_Lambda_Count = -1;
    ACB_View().Lambda_Diagram();
}

void ACB_Add_Lambda_Sample()
{
    const int intervals = ACB_Lambda_Intervals();
    ACB_Lambda_Count += 1;
    if (ACB_Lambda_Count > intervals - 1) {
        ACB_Lambda_Count = intervals - 1;
        std::copy(ACB_Lambda_Trace.begin() + 1, ACB_Lambda_Trace.begin() + intervals + 1, ACB_Lambda_Trace.begin());
    }
    const double y = std::clamp(static_cast<double>(Liambda_Current) * ACB_Lambda_Y_Scale, -1e6, 1e6);
    ACB_Lambda_Trace[static_cast<std::size_t>(ACB_Lambda_Count)] = (ACB_Lambda_H - 2) - static_cast<std::int32_t>(std::trunc(y));
    ACB_View().Lambda_Diagram();
}

void ACB_Save_Settings()
{
    if (!Settings)
        return;
    const Settings_Class& s = *Settings;
    const auto set = [](const QString& key, const QString& value, const QString& remark_key) {
        Key_Set(key, value, Lang_Lookup(remark_key));
    };
    set(QStringLiteral("ACB_Lambda"), Bool_Text(s.ACB_Lambda), QStringLiteral("ACB_Lambda_Rem"));
    set(QStringLiteral("ACB_Default_CLB"), Bool_Text(s.ACB_Default_CLB), QStringLiteral("ACB_Default_CLB_Rem"));
    set(QStringLiteral("ACB_Animate"), Bool_Text(s.ACB_Animate), QStringLiteral("ACB_Animate_Rem"));
    set(QStringLiteral("ACB_SCR_Type"), s.ACB_SCR_Type, QStringLiteral("ACB_SCR_Type_Rem"));
    if (s.ACB_SCR_Type != ACB_SCR_Another)
        return;
    const int n = ACB_Script_Cylinders();
    if (n == 4 || n == 5 || n == 6 || n == 8)
        set(QStringLiteral("ACB_Script_%1").arg(n), s.ACB_Script, QStringLiteral("ACB_Script_Rem"));
    for (int n = 1; n <= Steps; ++n) {
        const auto step = static_cast<std::size_t>(n);
        set(QStringLiteral("ACB_Pause_Step_%1").arg(step), QString::number(s.ACB_Pause_Step[step] / 1000),
            QStringLiteral("ACB_Pause_S%1_Rem").arg(step));
        set(QStringLiteral("ACB_Stabil_Step_%1").arg(step), QString::number(s.ACB_Stabil_Step[step] / 1000),
            QStringLiteral("ACB_Stabil_S%1_Rem").arg(step));
        set(QStringLiteral("ACB_Compar_Step_%1").arg(step), QString::number(s.ACB_Compar_Step[step]),
            QStringLiteral("ACB_Compar_S%1_Rem").arg(step));
    }
}

void ADJ_Save_Settings()
{
    if (!Settings)
        return;
    Key_Set(QStringLiteral("ADJ_Pause"), QString::number(Settings->ADJ_Pause / 1000),
            Lang_Lookup(QStringLiteral("ADJ_Pause_Rem")));
    Key_Set(QStringLiteral("ADJ_Stabil_Time"), QString::number(Settings->ADJ_Stabil_Time / 1000),
            Lang_Lookup(QStringLiteral("ADJ_Stabil_Time_Rem")));
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("config/acb_script_page", Unit,
    Run_Adjustment, Factors_Read_For, Curve_Read_For);
