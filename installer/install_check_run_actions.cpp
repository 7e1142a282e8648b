// The installation check's actions: what a program's action cell does, from
// the switch-overs and the tests on the live values to the hand-overs to the
// prescaler search and the automatic calibration.
#include "installer/install_check.h"

#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <utility>

#include "config/acb_state.h"
#include "record/calibration_curve.h"
#include "config/calibration_transmit.h"
#include "config/config_file_transmit.h"
#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "record/read_bytes.h"
#include "record/ecu_image.h"
#include "config/configuration_defaults.h"
#include "config/calibration_curve_rules.h"
#include "config/give_back.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "installer/drova_link_state.h"
#include "installer/install_check_parts.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/live_status.h"
#include "link/param_neighbours.h"
#include "link/exchange_scripts.h"
#include "link/request_codes.h"
#include "link/temperature_table.h"
#include "platform/vcl_timer.h"
#include "tools/inject_detect.h"

namespace drova::check_parts {

namespace {

// A switch-over waits for the ECU: the reply delay and a little more.
void Wait_Switch()
{
    const int delay = Settings ? Settings->Reply_Delay : 60;
    if (TTimer* timer = Check_Timer()) {
        timer->Set_Interval(delay + Check_Times.Switch_Extra_Ms);
        timer->Set_Enabled(true);
    }
    Wizard_Hold = true;
}

void Switch_To_Petrol()
{
    View().Release_Gas_Injects();
    if (Work_Mode == 1)
        return;
    Queue_Petrol();
    Wait_Switch();
}

void Switch_To_Gas(bool cylinder_1)
{
    if (Work_Mode == 4)
        return;
    // Never gas on a stopped engine, whatever the step allows.
    if (!Engine_Running) {
        Wizard_Value_Text = Wizard_Message_Text(Msg_Engine_Off);
        Wizard_Fail();
        return;
    }
    if (cylinder_1)
        View().Press_Gas_Inject(1);
    run.Gas_Forced = true;
    Queue_Pending_Command(Cmd_Gas_Fors);
    Wait_Switch();
}

void Begin()
{
    Wizard_Engine_Off_Allowed = true;
    View().Start_Control(Text("Stop"), true, true);
    Wizard_Value_Text.clear();
    View().Show_Data_Panel(false);
    View().Show_Wait(true);
}

void Check_Temperatures()
{
    // Without the table every temperature reads 0 and would pass.
    Wizard_Value_Text = Table_File_OK ? Temperatures_Text(TempVap_Current, TempGas_Current)
                                      : Temperature_Warning_Text();
    if (!Wizard_Value_Text.isEmpty())
        Wizard_Fail();
}

void Check_Pressures()
{
    Wizard_Value_Text = Pressures_Text(PressureVap_Current, PressureCollector_Current);
    if (!Wizard_Value_Text.isEmpty())
        Wizard_Fail();
}

void Show_Press_Limits(Press_Kind kind)
{
    const Press_Limits limits = Press_Limits_Of(kind);
    const QString bar = QStringLiteral(" (") + Text("Dim_Bar_Long") + QLatin1Char(')');
    View().Show_Data_Panel(true);
    View().Show_Limits(Text("From") + bar, Check_Number_Text(limits.Shown_Low), Text("To") + bar,
                       Check_Number_Text(limits.Shown_High));
}

void Check_Press(Press_Kind kind)
{
    const std::int32_t value = kind == Press_Kind::Reducer    ? PressureVap_Current
                               : kind == Press_Kind::Manifold ? PressureCollector_Current
                                                              : PressureDifferential_Current;
    const Press_Result result = Check_Press_Value(kind, value);
    Wizard_Value_Text = result.Text;
    if (!result.Passed)
        Wizard_Fail();
}

void Tightness_Start()
{
    // A reference taken on petrol would test nothing and pass.
    if (Work_Mode != 4) {
        Fail_With(Text("MSG_ERR_Tightness"));
        return;
    }
    Tightness_Reference = PressureVap_Current;
    run.Tightness_Armed = true;
}

void Check_Tightness()
{
    if (!run.Tightness_Armed || !Tightness_Holds(Tightness_Reference, PressureVap_Current))
        Fail_With(Text("MSG_ERR_Tightness"));
}

void Start_Inject_Type_Detect()
{
    Inject_Detect_Send_Request();
    Inject_Detect_Running = true;
    ECU_Data_Saved = false;
    run.Detect_Waiting = true;
    run.Detect_Since.start();
    Wizard_Hold = true;
}

// The search the main window binds; without it the installer sets the RPM
// by hand: the check ends here and the RPM dialog offers to go on from the next step.
void RPM_Scaler_Step()
{
    if (Check_Tool_Steps.RPM_Scaler_Start) {
        Check_Tool_Steps.RPM_Scaler_Start();
        return;
    }
    const bool with_threshold = Wizard_Steps[static_cast<std::size_t>(std::clamp(Wizard_Step_Pos, 0, Wizard_Step_Cells))]
                                == Code(Check_Step::RPM_Scaler_And_Threshold);
    View().Show_Data_Panel(false);
    run.RPM_Failure = Text("MSG_RPM_Scaler_Not_Available");
    run.RPM_Set_Offered = true;
    Fail_With(run.RPM_Failure);
    Show_RPM_Set_Waits();
    View().Show_RPM_Set(with_threshold);
}

void ACB_Step()
{
    if (Calibration_Refused())
        return;
    if (Check_Tool_Steps.ACB_Start) {
        Check_Tool_Steps.ACB_Start();
        return;
    }
    Fail_With(Text("MSG_AutoCalibr_Not_Available"));
}

// The configuration found at Start goes out once a transfer still running
// (the factory configuration's) has ended and the ECU answers with its
// reads done; a read meanwhile does not take its place. A new check drops it.
// It goes to the ECU it was found in only: once another ECU answers, nothing
// of it is sent (Give_Back_Lost).
//
// Each part of it is asked for from the event loop, never from inside the
// exchange, and only while no request waits and no other write runs (a
// parameter's, the injection-type detection's): the end of a write is told
// to whichever write the check watches, so no other may end meanwhile, and a
// request asked for inside the exchange can be put aside behind others and
// lost.
constexpr int Give_Back_Poll_Ms = 50;

int Give_Back_Polls()
{
    return std::max(1, Check_Times.Give_Back_Wait_Ms / Give_Back_Poll_Ms);
}

// What the panel says of the give-back after the ending's own text; nothing
// once the panel shows something else.
void Say_Give_Back(const char* key)
{
    if (run.Give_Back_Said.isEmpty() || Wizard_Msg_Text != run.Give_Back_Said)
        return;
    run.Give_Back_Said = run.Give_Back_Ending + QLatin1Char(' ') + Text(key);
    Set_Msg_Panel_Text(run.Give_Back_Said);
}

// True when nothing is in the way; otherwise false, and the sender is asked
// again a little later while polls are left. When they have run out the ECU
// keeps what the check sent, and the panel says so. Another ECU answering
// ends the give-back here.
bool Ready_To_Give_Back(int polls_left, void (*again)(int))
{
    if (Give_Back_Lost())
        return false;
    // The petrol frame owed may wait behind it, as it always has: it ends no
    // write. A close's goes first (Petrol_First): the car on petrol before
    // anything goes back.
    const bool queue_free = (Pending_Command == 0 || Pending_Command == Cmd_Petrol_Mode) && Next_Command == 0
                            && !(Petrol_First && Petrol_Mode_Owed);
    // After a lost link, only once the ECU answering was read again and found
    // the one the check ran on.
    if (ECU_Connected && !Transmit_Busy && !Read_All_Data && !Script_Transfer_Open() && !Inject_Detect_Script_Running()
        && queue_free && Check_ECU_Answering() == ECU_Answering::Same)
        return true;
    if (polls_left > 0)
        QTimer::singleShot(Give_Back_Poll_Ms, [polls_left, again] { again(polls_left - 1); });
    else
        Say_Give_Back("MSG_Configuration_Not_Back");
    return false;
}

void Send_Found_Configuration(int polls_left);
void Send_Found_Curve(int polls_left);

// The sender asked from the event loop, with every poll still to come.
void Give_Back_Soon(void (*send)(int))
{
    QTimer::singleShot(0, [send] { send(Give_Back_Polls()); });
}

// A write of the give-back has started: its end is reported with whether it
// went out whole (Check_Give_Back_Write_Ended); a write that ends without a
// report went out unconfirmed.
void Watch_Give_Back_Write(Give_Back_Part part)
{
    run.Give_Back_Writing = part;
    QTimer::singleShot(Give_Back_Poll_Ms, [] {
        if (run.Give_Back_Writing == Give_Back_Part::None)
            return;
        if (Transmit_Busy) {
            Watch_Give_Back_Write(run.Give_Back_Writing);
            return;
        }
        Check_Give_Back_Write_Ended(false);
    });
}

void Give_Back_Done()
{
    if (!run.Give_Back_Owed && !run.Curve_Owed && run.Give_Back_Writing == Give_Back_Part::None)
        Say_Give_Back("MSG_Configuration_Back");
}

// The ECU is known to hold the curve and the factors found at Start already
// (the default curve was the one it held): read, or written whole.
bool ECU_Holds_Found_Curve(const Curve_Found& found)
{
    const ECU_Image& ecu = ECU_Held();
    return !run.Curve_Write_Cut && ECU_Image_Same_ECU(run.Found) && ecu.Curve_Known && ecu.Petrol == found.Petrol
           && ecu.Gas == found.Gas && ecu.Idle == found.Idle && ecu.Factor_Known == run.Found.Factor_Known
           && ecu.Factors == run.Found.Factors;
}

// The curve found at Start goes out once the configuration is back, with the
// factors the ECU held at Start (a curve write always carries them), never
// the record's; one the ECU holds already is not written again.
void Send_Found_Curve(int polls_left)
{
    if (!run.Curve_Owed || run.Give_Back_Owed || !Ready_To_Give_Back(polls_left, Send_Found_Curve))
        return;
    const Curve_Found found = *run.Curve_Owed;
    run.Curve_Owed.reset();
    if (ECU_Holds_Found_Curve(found)) {
        Give_Back_Done();
        return;
    }
    CLB_Petrol_Point = found.Petrol;
    CLB_Gas_Point = found.Gas;
    CLB_Idle_Point = found.Idle;
    // The factors Start found, never the record's: a pair not known stays out.
    Give_Back_Factors(run.Found);
    Give_Back_Leave_Out(run.Found);
    CLB_Transmit();
    View().Calibration_Shown();
    if (Transmit_Busy) {
        Watch_Give_Back_Write(Give_Back_Part::Curve);
        return;
    }
    Give_Back_Leave_Out_End();
    // Refused before its first frame: the ECU keeps the check's curve.
    run.Curve_Owed = found;
    Say_Give_Back("MSG_Configuration_Not_Back");
}

void Send_Found_Configuration(int polls_left)
{
    if (!run.Give_Back_Owed || !Ready_To_Give_Back(polls_left, Send_Found_Configuration))
        return;
    Configuration = *run.Give_Back_Owed;
    Read_Bytes_Put_Back(run.Found.Bytes);
    run.Give_Back_Owed.reset();
    View().Configuration_Shown();
    Configuration_Send_As_Found();
    Watch_Give_Back_Write(Give_Back_Part::Configuration);
}

// What the ECU the check ran on keeps of the check's values when another ECU
// answers: the configuration, and the curve after it, that did not go back.
QString Kept_Back_Report(bool configuration, bool curve)
{
    const ECU_Image_Identity& ecu = run.Found.Identity;
    QStringList lines;
    if (configuration)
        lines << QStringLiteral("- ") + Lang_Text(QStringLiteral("Msg_Check_Kept_Configuration"))
                     .arg(ecu.Name, ecu.Version);
    if (curve)
        lines << QStringLiteral("- ") + Lang_Text(QStringLiteral("Msg_Check_Kept_Curve"))
                     .arg(ecu.Name, ecu.Version);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

ECU_Answering Check_ECU_Answering()
{
    return ECU_Image_Answering(run.Found);
}

bool Give_Back_Lost()
{
    if (Check_ECU_Answering() != ECU_Answering::Other)
        return false;
    const Give_Back_Part writing = std::exchange(run.Give_Back_Writing, Give_Back_Part::None);
    const bool configuration = run.Give_Back_Owed || writing == Give_Back_Part::Configuration;
    const bool curve = run.Curve_Owed || writing == Give_Back_Part::Curve;
    if (!configuration && !curve)
        return true;
    run.Give_Back_Owed.reset();
    run.Curve_Owed.reset();
    run.Not_Given_Back = Kept_Back_Report(configuration, curve);
    Say_Give_Back("MSG_Configuration_Not_Back_Other_ECU");
    return true;
}

void Queue_Petrol()
{
    View().Release_Gas_Injects();
    Queue_Petrol_Mode_Owed();
}

void Give_Back_Configuration()
{
    if (!run.Found_At_Start)
        return;
    run.Give_Back_Ending = Wizard_Msg_Text;
    const ECU_Answering answering = Check_ECU_Answering();
    if (answering == ECU_Answering::Other) {
        // Nothing of the checked car goes to another ECU, nor into the record
        // that shows that one.
        run.Not_Given_Back = Kept_Back_Report(true, run.Default_Calibration_Sent && run.Curve_At_Start);
        run.Give_Back_Said = Wizard_Msg_Text + QLatin1Char(' ') + Text("MSG_Configuration_Not_Back_Other_ECU");
        Set_Msg_Panel_Text(run.Give_Back_Said);
        return;
    }
    // An ECU not read again since the link came back may be another car's:
    // the record shows what it holds until it is found the same.
    if (answering == ECU_Answering::Same) {
        Configuration = *run.Found_At_Start;
        Read_Bytes_Put_Back(run.Found.Bytes);
        View().Configuration_Shown();
    }
    run.Give_Back_Owed = run.Found_At_Start;
    if (run.Default_Calibration_Sent)
        run.Curve_Owed = run.Curve_At_Start;
    run.Give_Back_Said = Wizard_Msg_Text + QLatin1Char(' ') + Text("MSG_Configuration_Given_Back");
    Set_Msg_Panel_Text(run.Give_Back_Said);
    Give_Back_Soon(Send_Found_Configuration);
}

void Fail_With(const QString& text)
{
    Wizard_Value_Text = text;
    Wizard_Fail();
}

void Show_Injection_Set()
{
    run.Injection_Set_Up = true;
    View().Show_Data_Panel(false);
    View().Show_Injection_Set();
    Wizard_Hold = true;
}

QString RPM_Failure_Text()
{
    return run.RPM_Failure.isEmpty() ? Text("MSG_ERR_RPM_Scaler") : run.RPM_Failure;
}

// The calibration tunes the curve on a running engine at its idle speed: on
// a stopped engine, or without a speed, it would write curves found at 0 rpm.
bool Calibration_Refused()
{
    // No speed and not one petrol pulse is a stalled engine too: the ECU's
    // engine bit can follow a stall some answers late, and the fitter is to
    // read "Engine off.", not that the RPM signal is missing.
    if (!Engine_Running || (RPM_Current <= 0 && Petrol_Time_Avg <= 0)) {
        Fail_With(Wizard_Message_Text(Msg_Engine_Off));
        return true;
    }
    if (RPM_Current <= 0) {
        Fail_With(RPM_Failure_Text());
        return true;
    }
    return false;
}

bool Run_Action(std::int32_t code)
{
    using Act = Check_Action;
    switch (static_cast<Act>(code)) {
    case Act::Begin:
        Begin();
        return true;
    case Act::Petrol:
        Switch_To_Petrol();
        return true;
    case Act::Gas:
        Switch_To_Gas(false);
        return true;
    case Act::Gas_Cylinder_1:
        Switch_To_Gas(true);
        return true;
    case Act::Append_Detail:
        Set_Msg_Panel_Text(Wizard_Msg_Text + QLatin1Char(' ') + Wizard_Value_Text);
        return true;
    case Act::Clear_Detail:
        Wizard_Value_Text.clear();
        return true;
    case Act::Show_Data_Panel:
    case Act::Hide_Data_Panel:
        View().Show_Data_Panel(code == Code(Act::Show_Data_Panel));
        return true;
    case Act::Factory_Configuration:
        Wizard_Data_Saved = false;
        run.Factory_Configuration_Sent = true;
        Configuration_Default();
        Configuration_Transmit();
        View().Configuration_Shown();
        return true;
    case Act::Default_Calibration:
        Wizard_Data_Saved = false;
        run.Default_Calibration_Sent = true;
        CLB_Default_Points();
        // The check tries curves, not factors: the write carries those the
        // ECU holds, never the record's (a car file's, say).
        Give_Back_Factors(ECU_Held());
        Give_Back_Leave_Out(ECU_Held());
        CLB_Transmit();
        View().Calibration_Shown();
        return true;
    case Act::Check_Petrol_Injectors:
        Wizard_Value_Text = Petrol_Injectors_Text(Petrol_Time_Smooth, Configuration.Inject_Num);
        return true;
    case Act::Check_Temperatures:
        Check_Temperatures();
        return true;
    case Act::Check_Pressures:
        Check_Pressures();
        return true;
    case Act::Show_Reducer_Limits:
        Show_Press_Limits(Press_Kind::Reducer);
        return true;
    case Act::Show_Manifold_Limits:
        Show_Press_Limits(Press_Kind::Manifold);
        return true;
    case Act::Show_Differential_Limits:
        Show_Press_Limits(Press_Kind::Differential);
        return true;
    case Act::Check_Reducer_Pressure:
        Check_Press(Press_Kind::Reducer);
        return true;
    case Act::Check_Manifold_Pressure:
        Check_Press(Press_Kind::Manifold);
        return true;
    case Act::Check_Differential_Pressure:
        Check_Press(Press_Kind::Differential);
        return true;
    case Act::Take_Tightness_Reference:
        Tightness_Start();
        return true;
    case Act::Check_Tightness:
        Check_Tightness();
        return true;
    case Act::Detect_Injection:
        Start_Inject_Type_Detect();
        return true;
    case Act::Ask_Injection:
        Show_Injection_Set();
        return true;
    case Act::Search_RPM_Scaler:
        RPM_Scaler_Step();
        return true;
    case Act::Auto_Calibration:
        ACB_Step();
        return true;
    case Act::End_Check:
        Wizard_End();
        return true;
    default:
        return false;
    }
}

}  // namespace drova::check_parts

namespace drova {

void Check_Give_Back_Again()
{
    using namespace check_parts;
    if (run.Give_Back_Writing != Give_Back_Part::None)
        return;
    if (run.Give_Back_Owed)
        Give_Back_Soon(Send_Found_Configuration);
    else if (run.Curve_Owed)
        Give_Back_Soon(Send_Found_Curve);
}

bool Check_Give_Back_Writing()
{
    return check_parts::run.Give_Back_Writing != check_parts::Give_Back_Part::None;
}

void Check_Give_Back_Write_Ended(bool written)
{
    using namespace check_parts;
    const Give_Back_Part part = std::exchange(run.Give_Back_Writing, Give_Back_Part::None);
    if (part == Give_Back_Part::None)
        return;
    if (written) {
        if (part == Give_Back_Part::Curve)
            run.Curve_Write_Cut = false;
        // The configuration is in: the curve follows, if it is owed.
        if (run.Curve_Owed)
            Give_Back_Soon(Send_Found_Curve);
        else
            Give_Back_Done();
        return;
    }
    // Owed again: the part that did not go out, and the curve after it. A
    // curve cut in its write is written again whatever the ECU was last
    // said to hold.
    if (part == Give_Back_Part::Configuration) {
        run.Give_Back_Owed = run.Found_At_Start;
    } else {
        run.Curve_Owed = run.Curve_At_Start;
        run.Curve_Write_Cut = true;
    }
    if (Give_Back_Lost())
        return;
    if (ECU_Connected) {
        // The ECU answers but did not take it: tried again only by a close.
        Say_Give_Back("MSG_Configuration_Not_Back");
        return;
    }
    // Lost with the link: it goes out again once the ECU answers.
    Say_Give_Back("MSG_Configuration_Back_Waits");
    Check_Give_Back_Again();
}

}  // namespace drova
