#include "installer/install_check.h"

#include <QElapsedTimer>

#include <algorithm>
#include <initializer_list>

#include "config/acb_state.h"
#include "config/calibration_curve.h"
#include "config/calibration_transmit.h"
#include "config/config_file_transmit.h"
#include "config/configuration_record.h"
#include "config/param_change.h"
#include "config/type_tables.h"
#include "frame/frame_host.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "frame/user_message.h"
#include "installer/drova_link_state.h"
#include "installer/install_check_actions.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/live_data_host.h"
#include "link/live_status.h"
#include "link/request_codes.h"
#include "link/temperature_table.h"
#include "platform/vcl_timer.h"
#include "tools/inject_detect.h"
#include "platform/state_reset.h"

namespace drova {

Check_Timing Check_Times = Product_Check_Timing;
bool Check_Demonstration = false;
Check_Tools Check_Tool_Steps;

std::array<std::int32_t, Wizard_Step_Cells + 1> Wizard_Steps{};
int Wizard_Step_Pos = 0;
std::array<std::int32_t, Wizard_Code_Cells + 1> Wizard_Code{};
int Wizard_Code_Pos = 0;
bool Wizard_Hold = false;
bool Wizard_Code_Error_Shown = false;
bool Wizard_Step_Error_Shown = false;
QString Wizard_Value_Text;
bool Wizard_Engine_Off_Allowed = false;
bool Wizard_Data_Saved = false;
std::int32_t Tightness_Reference = 0;
bool ACB_Completed = false;
QString Wizard_Msg_Text;

namespace {

Check_View idle_view;
Check_View* bound_view = nullptr;
TTimer* check_timer = nullptr;

// What the check did in this run that its ending must undo or bound.
struct Run_State {
    bool Gas_Forced = false;        // a forcing request went out
    bool Tightness_Armed = false;   // the reference was taken on gas
    QElapsedTimer Heat_Since;       // the step's heating wait began
    bool Detect_Waiting = false;    // action 43's detection holds the step
    QElapsedTimer Detect_Since;
    bool Injection_Set_Up = false;  // the manual choice is asked
    bool Detect_Orphan = false;     // ended while the ECU's detection ran: its report is no one's
    QString RPM_Failure;            // why the RPM setting was offered by hand
};
Run_State run;

Check_View& View()
{
    return bound_view ? *bound_view : idle_view;
}

QString Text(const char* key)
{
    return Lang_Text(QLatin1String(key));
}

// The check's texts of its own that no message code names.
QString Error_In_Script_Text(int position, std::int32_t value)
{
    return QStringLiteral("Error In Script\n\rScript number : ") + QString::number(position) + QStringLiteral("\n\r")
           + QStringLiteral("Script : ") + QString::number(value);
}

bool In_Code(int position)
{
    return position >= 1 && position <= Wizard_Code_Cells;
}

// ---- program errors ----

// A program that cannot go on: reported once in this run of the check, then
// the failure ending. The defined programs never get here.
void Program_Error(int position, std::int32_t value)
{
    if (!Wizard_Code_Error_Shown) {
        Wizard_Code_Error_Shown = true;
        Show_Msg_OK(false, Error_In_Script_Text(position, value), 0);
    }
    Wizard_Value_Text = QStringLiteral("Error In Script");
    Wizard_Fail();
    Wizard_Hold = true;
}

void Step_Error(int position, std::int32_t code)
{
    if (!Wizard_Step_Error_Shown) {
        Wizard_Step_Error_Shown = true;
        Show_Msg_OK(false, Error_In_Script_Text(position, code), 0);
    }
    Wizard_Value_Text = QStringLiteral("Error In Script");
    Wizard_Fail();
    Wizard_Hold = true;
}

// ---- program building ----

void Clear_Code()
{
    Wizard_Code.fill(0);
    Wizard_Code_Pos = 0;
}

// The common success tail: data panel hidden, message c on the green picture
// with the detail text, 3000 ms, next step.
constexpr std::initializer_list<std::int32_t> OK_Tail = {27, 8, 0, 4, 54, 24, 7, 3000, 5};

void Load_Program(std::initializer_list<std::int32_t> cells, int ok_message = -1)
{
    Clear_Code();
    for (const std::int32_t cell : cells)
        Wizard_Add_Code(cell);
    if (ok_message >= 0) {
        int k = 0;
        for (const std::int32_t cell : OK_Tail)
            Wizard_Add_Code(k++ == 2 ? ok_message : cell);
    }
    Wizard_Code_Pos = 0;
}

QString Degrees_Text(int degrees)
{
    return QString::number(degrees) + Text("Dim_Degree_Short");
}

QString Nominal_Text(double nominal)
{
    return QLatin1Char(' ') + Check_Number_Text(nominal) + QLatin1Char(' ') + Text("Dim_Bar_Long")
           + QStringLiteral(" +/- ") + Check_Number_Text(0.2) + QLatin1Char('.');
}

// Writes the program of a step code; false for a code without one.
bool Build_Step(std::int32_t code)
{
    const auto checked = [](bool engine_off_allowed) { Wizard_Engine_Off_Allowed = engine_off_allowed; };
    switch (code) {
    case 21:
        Load_Program({20, 5});
        return true;
    case 22:
        Wizard_Value_Text.clear();
        Load_Program({21, 5});
        return true;
    case 31:
        Wizard_Value_Text.clear();
        Load_Program({8, 20, 2, 52, 28, 7, 300, 202, 7, 3, 4, 5, 0, 2, 11, 29, 7, 300, 202, 10, 3, 4, 5, 0, 8, 50, 3, 53,
                      100, 25},
                     100);
        return true;
    case 32:
        Wizard_Value_Text.clear();
        checked(false);
        Load_Program({8, 21, 2, 52, 31, 201, 7, 8, 0, 3, 53, 24, 100, 25}, 101);
        return true;
    case 33:
        Wizard_Value_Text.clear();
        checked(false);
        Load_Program({8, 22, 2, 52, 7, 2000, 32}, 102);
        return true;
    case 34:
        Wizard_Value_Text.clear();
        checked(false);
        Load_Program({23, 8, 23, 2, 52, 7, 2000, 33}, 103);
        return true;
    case 35:
        Wizard_Value_Text = Degrees_Text(21);
        checked(false);
        run.Heat_Since.invalidate();
        Load_Program({21, 8, 30, 2, 52, 24, 7, 300, 203, -3}, 109);
        return true;
    case 36:
        Wizard_Value_Text = Nominal_Text(1.4);
        checked(false);
        Load_Program({23, 8, 24, 2, 52, 24, 35, 7, 2000, 36}, 104);
        return true;
    case 37:
        Wizard_Value_Text = Nominal_Text(0.4);
        checked(false);
        Load_Program({23, 8, 25, 2, 52, 24, 37, 7, 2000, 38}, 105);
        return true;
    case 38:
        Wizard_Value_Text = Nominal_Text(1);
        checked(false);
        Load_Program({23, 8, 26, 2, 52, 24, 39, 7, 2000, 40}, 106);
        return true;
    case 39:
        Wizard_Value_Text.clear();
        checked(false);
        run.Tightness_Armed = false;
        Load_Program({8, 27, 2, 52, 23, 7, 1000, 41, 21, 7, 10000, 42}, 107);
        return true;
    case 40:
        Wizard_Value_Text.clear();
        checked(false);
        Load_Program({21, 8, 28, 2, 52, 43}, 108);
        return true;
    case 41:
        Wizard_Value_Text.clear();
        checked(false);
        Load_Program({21, 8, 29, 2, 52, 44}, 108);
        return true;
    case 42:
        Wizard_Value_Text = Degrees_Text(50);
        checked(false);
        run.Heat_Since.invalidate();
        Load_Program({21, 8, 30, 2, 52, 24, 7, 300, 204, -3}, 109);
        return true;
    case 43:
        Wizard_Value_Text.clear();
        checked(true);
        Load_Program({21, 8, 31, 2, 52, 46}, 110);
        return true;
    case 44:
        Wizard_Value_Text.clear();
        checked(true);
        Load_Program({21, 8, 32, 2, 52, 46}, 111);
        return true;
    case 45:
        Wizard_Value_Text.clear();
        checked(false);
        Load_Program({21, 8, 33, 2, 52, 47, 200, 7, 8, 0, 3, 53, 24, 100}, 112);
        return true;
    case 100:
        Load_Program({8, 6, 4, 54, 100});
        Wizard_Run();
        return true;
    case 101:
        Load_Program({8, 5, 3, 53, 100});
        Wizard_Run();
        return true;
    case 102:
        Wizard_Value_Text = Wizard_Message_Text(Msg_Engine_Off);
        Wizard_Fail();
        return true;
    case 103:
        Wizard_Value_Text = Wizard_Message_Text(Msg_Engine_PressColl_Off);
        Wizard_Fail();
        return true;
    default:
        return false;
    }
}

// ---- actions ----

// A switch-over waits for the ECU: the reply delay and a little more.
void Wait_Switch()
{
    const int delay = Settings ? Settings->Reply_Delay : 60;
    if (check_timer) {
        check_timer->Set_Interval(delay + Check_Times.Switch_Extra_Ms);
        check_timer->Set_Enabled(true);
    }
    Wizard_Hold = true;
}

void Queue_Petrol()
{
    View().Release_Gas_Injects();
    Queue_Petrol_Mode_Owed();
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

void Fail_With(const QString& text)
{
    Wizard_Value_Text = text;
    Wizard_Fail();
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

void Show_Injection_Set()
{
    run.Injection_Set_Up = true;
    View().Show_Data_Panel(false);
    View().Show_Injection_Set();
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
    const bool with_threshold = Wizard_Steps[static_cast<std::size_t>(std::clamp(Wizard_Step_Pos, 0, Wizard_Step_Cells))] == 43;
    View().Show_Data_Panel(false);
    run.RPM_Failure = Text("MSG_RPM_Scaler_Not_Available");
    Fail_With(run.RPM_Failure);
    View().Show_RPM_Set(with_threshold);
}

QString RPM_Failure_Text()
{
    return run.RPM_Failure.isEmpty() ? Text("MSG_ERR_RPM_Scaler") : run.RPM_Failure;
}

// The calibration tunes the curve on a running engine at its idle speed: on
// a stopped engine, or without a speed, it would write curves found at 0 rpm.
bool Calibration_Refused()
{
    if (!Engine_Running) {
        Fail_With(Wizard_Message_Text(Msg_Engine_Off));
        return true;
    }
    if (RPM_Current <= 0) {
        Fail_With(RPM_Failure_Text());
        return true;
    }
    return false;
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

// Runs an action; false when its code has none.
bool Run_Action(std::int32_t code)
{
    switch (code) {
    case 20:
        Begin();
        return true;
    case 21:
        Switch_To_Petrol();
        return true;
    case 22:
        Switch_To_Gas(false);
        return true;
    case 23:
        Switch_To_Gas(true);
        return true;
    case 24:
        Set_Msg_Panel_Text(Wizard_Msg_Text + QLatin1Char(' ') + Wizard_Value_Text);
        return true;
    case 25:
        Wizard_Value_Text.clear();
        return true;
    case 26:
    case 27:
        View().Show_Data_Panel(code == 26);
        return true;
    case 28:
        Wizard_Data_Saved = false;
        Configuration_Default();
        Configuration_Transmit();
        View().Configuration_Shown();
        return true;
    case 29:
        Wizard_Data_Saved = false;
        CLB_Default_Points();
        CLB_Transmit();
        View().Calibration_Shown();
        return true;
    case 31:
        Wizard_Value_Text = Petrol_Injectors_Text(Petrol_Time_Smooth, Configuration.Inject_Num);
        return true;
    case 32:
        Check_Temperatures();
        return true;
    case 33:
        Check_Pressures();
        return true;
    case 35:
        Show_Press_Limits(Press_Kind::Reducer);
        return true;
    case 37:
        Show_Press_Limits(Press_Kind::Manifold);
        return true;
    case 39:
        Show_Press_Limits(Press_Kind::Differential);
        return true;
    case 36:
        Check_Press(Press_Kind::Reducer);
        return true;
    case 38:
        Check_Press(Press_Kind::Manifold);
        return true;
    case 40:
        Check_Press(Press_Kind::Differential);
        return true;
    case 41:
        Tightness_Start();
        return true;
    case 42:
        Check_Tightness();
        return true;
    case 43:
        Start_Inject_Type_Detect();
        return true;
    case 44:
        Show_Injection_Set();
        return true;
    case 46:
        RPM_Scaler_Step();
        return true;
    case 47:
        ACB_Step();
        return true;
    case 100:
        Wizard_End();
        return true;
    default:
        return false;
    }
}

// ---- conditions ----

// The reducer heats up to its temperature, within its bound; false while it
// must be polled again. A missing temperature table, or the bound run out,
// ends the check.
bool Heated(std::int32_t tenths)
{
    if (!Table_File_OK) {
        Fail_With(Temperature_Warning_Text());
        return false;
    }
    if (TempVap_Current >= tenths)
        return true;
    if (!run.Heat_Since.isValid())
        run.Heat_Since.start();
    if (run.Heat_Since.elapsed() >= Check_Times.Heat_Wait_Ms)
        Fail_With(Text("MSG_ERR_Temp_Vap") + QLatin1Char(' ') + Wizard_Value_Text + QStringLiteral(" <<")
                  + Check_Number_Text(TempVap_Current / 10.0) + Text("Dim_Degree_Short") + QStringLiteral(">>"));
    return false;
}

// The result of a condition code; known false for a code without one.
bool Condition_Result(std::int32_t code, bool& known)
{
    known = true;
    switch (code) {
    case 200:
        return !ACB_Completed;
    case 201:
        return !Wizard_Value_Text.isEmpty();
    case 202: {
        const bool unsaved = !Wizard_Data_Saved;
        Wizard_Data_Saved = false;
        return unsaved;
    }
    case 203:
        return Heated(210);
    case 204:
        return Heated(500);
    default:
        known = false;
        return false;
    }
}

// ---- control opcodes ----

// Executes the control opcode at p; false when the program went wrong (and
// the check has ended).
bool Control_Opcode(int p, std::int32_t op)
{
    const auto operand = [p](int k, std::int32_t& value) {
        if (!In_Code(p + k))
            return false;
        value = Wizard_Code[static_cast<std::size_t>(p + k)];
        return true;
    };
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;
    switch (op) {
    case 0:
    case 4:
    case 6:
        return true;
    case 1:
        if (!operand(1, a)) {
            Program_Error(p, op);
            return false;
        }
        Wizard_Code_Pos = a;
        return true;
    case 2:
        if (!operand(1, a)) {
            Program_Error(p, op);
            return false;
        }
        Wizard_Code_Pos = p + a;
        return true;
    case 3: {
        if (!operand(1, a) || !operand(2, b) || !operand(3, c) || b < 0 || b > Wizard_Code_Cells || c < 0 || c > b) {
            Program_Error(p, op);
            return false;
        }
        auto& counter = Wizard_Code[static_cast<std::size_t>(p + 3)];
        if (counter < b) {
            ++counter;
            Wizard_Code_Pos = p - a;
        } else {
            counter = 0;
            Wizard_Code_Pos = p + 4;
        }
        return true;
    }
    case 5:
        Wizard_Next_Step();
        ++Wizard_Code_Pos;
        return true;
    case 7: {
        if (!operand(1, a) || a < 1 || a > Wizard_Wait_Max_Ms) {
            Program_Error(p, op);
            return false;
        }
        Wizard_Code_Pos = p + 1;
        if (check_timer) {
            check_timer->Set_Interval(std::max(1, Check_Times.Wait_Of ? Check_Times.Wait_Of(a) : a));
            check_timer->Set_Enabled(true);
        }
        Wizard_Hold = true;
        return true;
    }
    case 8: {
        if (!operand(1, a) || !operand(2, b) || !operand(3, c) || a < 0 || a > 255 || b < 0 || b > 4
            || c < Msg_Colour_White || c > Msg_Colour_Success) {
            Program_Error(p, op);
            return false;
        }
        Wizard_Show_Message(Wizard_Message_Text(a), static_cast<Msg_Picture>(b), Wizard_Message_Colour(c));
        Wizard_Code_Pos = p + 4;
        return true;
    }
    default:
        return true;
    }
}

// A control opcode the interpreter never executes: stepping back onto it
// would read it again for ever.
bool Unexecuted(std::int32_t cell)
{
    return cell == 4 || cell == 6 || (cell >= 9 && cell <= 19);
}

// The detection's result handler: the kind as the detail text, the step goes on.
void Take_Detect_Result(bool mono, bool no_sequent)
{
    run.Detect_Waiting = false;
    ECU_Data_Saved = false;
    Inject_Detect_Running = false;
    Wizard_Value_Text = Injection_Kind_Text(mono, no_sequent);
}

bool Detect_Overdue()
{
    return run.Detect_Waiting && run.Detect_Since.isValid() && run.Detect_Since.elapsed() >= Check_Times.Detect_Wait_Ms;
}

}  // namespace

// ---- binding ----

void Bind_Check_View(Check_View* view)
{
    bound_view = view;
}

Check_View& Check_View_Get()
{
    return View();
}

void Bind_Check_Timer(TTimer* timer)
{
    check_timer = timer;
}

// ---- message panel ----

void Wizard_Show_Message(const QString& text, Msg_Picture picture, const QColor& colour)
{
    Wizard_Msg_Text = text;
    View().Show_Message(text, picture, colour);
}

void Set_Msg_Panel_Text(const QString& text)
{
    Wizard_Msg_Text = text;
    View().Set_Message_Text(text);
}

// ---- the engine ----

void Start_Press()
{
    if (Wizard_Running) {
        Wizard_Stop();
        return;
    }
    // Only an ECU this program serves is checked (an old version belongs to
    // the workshop program), and never without one.
    if (!ECU_Connected || !Map_Ctrl_Supported || Loader_Mode)
        return;
    Wizard_Running = true;
    View().Start_Control(Text("Stop"), true, true);
    Wizard_Build_Steps();
}

void Wizard_Add_Step(std::int32_t code)
{
    if (Wizard_Step_Pos >= Wizard_Step_Cells)
        return;  // the built lists hold at most 16
    ++Wizard_Step_Pos;
    Wizard_Steps[static_cast<std::size_t>(Wizard_Step_Pos)] = code;
}

void Wizard_Add_Code(std::int32_t value)
{
    if (Wizard_Code_Pos >= Wizard_Code_Cells)
        return;  // the built programs hold at most 39
    ++Wizard_Code_Pos;
    Wizard_Code[static_cast<std::size_t>(Wizard_Code_Pos)] = value;
}

void Wizard_Build_Steps()
{
    if (TTimer* cut_off = Live_Host().Timer_Cut_Off())
        cut_off->Set_Interval(5000);
    // A new run: nothing of the last one's list, program or reports.
    Wizard_Steps.fill(0);
    Clear_Code();
    run = Run_State{};
    Wizard_Code_Error_Shown = false;
    Wizard_Step_Error_Shown = false;
    Wizard_Hold = false;
    Wizard_Step_Pos = 0;
    Wizard_Add_Step(21);
    Wizard_Add_Step(22);
    Wizard_Add_Step(31);
    const auto check_steps = [] {
        for (const std::int32_t step : {32, 33, 34, 35, 37, 36, 38, 39})
            Wizard_Add_Step(step);
        Wizard_Add_Step(Inject_Detect_On ? 40 : 41);
        Wizard_Add_Step(42);
    };
    if (!Engine_Running) {
        if (PressureCollector_Current == 0) {
            // Nothing else may follow on a stopped engine: the factory
            // settings, then the failure.
            Wizard_Add_Step(103);
            Wizard_Step_Pos = 0;
            Wizard_Next_Step();
            return;
        }
        Wizard_Add_Step(RPM_Sensitiv_On ? 43 : 44);
        check_steps();
    } else {
        check_steps();
        Wizard_Add_Step(!RPM_Sensitiv_On || Configuration.RPM_Virtual ? 44 : 43);
    }
    Wizard_Add_Step(45);
    Wizard_Add_Step(100);
    Wizard_Step_Pos = 0;
    Wizard_Next_Step();
}

void Wizard_Next_Step()
{
    ++Wizard_Step_Pos;
    if (Wizard_Step_Pos < 1 || Wizard_Step_Pos > Wizard_Step_Cells) {
        Step_Error(Wizard_Step_Pos, 0);
        return;
    }
    const std::int32_t code = Wizard_Steps[static_cast<std::size_t>(Wizard_Step_Pos)];
    if (!Build_Step(code))
        Step_Error(Wizard_Step_Pos, code);
}

void Wizard_Run()
{
    for (int turn = 0;; ++turn) {
        Wizard_Hold = false;
        if (turn >= Wizard_Run_Turn_Cap) {
            Program_Error(Wizard_Code_Pos, In_Code(Wizard_Code_Pos) ? Wizard_Code[Wizard_Code_Pos] : 0);
            return;
        }
        const int p = Wizard_Code_Pos + 1;
        if (!In_Code(p)) {
            Program_Error(p, 0);
            return;
        }
        Wizard_Code_Pos = p;
        const std::int32_t op = Wizard_Code[static_cast<std::size_t>(p)];
        if (op >= 0 && op <= 8) {
            if (!Control_Opcode(p, op))
                return;
            if (Wizard_Hold)
                return;
        }
        // The cell the opcode left the position at.
        const int q = Wizard_Code_Pos;
        if (!In_Code(q)) {
            Program_Error(q, 0);
            return;
        }
        const std::int32_t cell = Wizard_Code[static_cast<std::size_t>(q)];
        if (cell == 0) {
            Wizard_Hold = true;
        } else if (cell >= 1 && cell <= 19) {
            if (Unexecuted(cell)) {
                Program_Error(q, cell);
                return;
            }
            Wizard_Code_Pos = q - 1;
        } else if (cell >= 20 && cell <= 199) {
            if (!Run_Action(cell)) {
                Program_Error(q, cell);
                return;
            }
        } else if (cell >= 200 && cell <= 254) {
            if (!In_Code(q + 1)) {
                Program_Error(q, cell);
                return;
            }
            bool known = true;
            const bool result = Condition_Result(cell, known);
            if (!known) {
                Program_Error(q, cell);
                return;
            }
            if (Wizard_Hold)
                return;  // the condition ended the check
            const int offset_cell = q + 1;
            Wizard_Code_Pos = result ? offset_cell : offset_cell + Wizard_Code[static_cast<std::size_t>(offset_cell)] - 1;
            Wizard_Hold = false;
        } else {
            Program_Error(q, cell);
            return;
        }
        if (Wizard_Hold)
            return;
    }
}

void Wizard_Fail()
{
    // One ending only: a check that has ended keeps its result.
    if (!Wizard_Running) {
        Wizard_Hold = true;
        return;
    }
    Load_Program({8, Msg_Failed, 3, Msg_Colour_Failure, 24, 100});
    Wizard_Run();
    Wizard_Hold = true;
}

void Wizard_Stop()
{
    if (!Wizard_Running)
        return;
    const bool scaler = Check_Tool_Steps.RPM_Scaler_Running && Check_Tool_Steps.RPM_Scaler_Running();
    const bool acb = ACB_Running != 0;
    const bool tool_stops = (!scaler || Check_Tool_Steps.RPM_Scaler_Stop) && (!acb || Check_Tool_Steps.ACB_Stop);
    if ((scaler || acb) && tool_stops) {
        // The running tool puts the car back and ends the check itself;
        // Stop stays usable meanwhile.
        View().Start_Control(Text("Stop"), true, true);
        if (scaler)
            Check_Tool_Steps.RPM_Scaler_Stop();
        if (acb)
            Check_Tool_Steps.ACB_Stop();
        return;
    }
    Build_Step(101);
}

void Wizard_End()
{
    Wizard_Hold = true;
    if (!Wizard_Running)
        return;
    if (check_timer)
        check_timer->Set_Enabled(false);
    View().Show_Wait(false);
    Wizard_Running = false;
    if (run.Detect_Waiting) {
        run.Detect_Waiting = false;
        run.Detect_Orphan = true;
        Inject_Detect_Running = false;
        Inject_Detect_Call_Off();
    }
    if (run.Injection_Set_Up) {
        run.Injection_Set_Up = false;
        View().Close_Injection_Set();
        Frame_Host_Get().Enable_Main_Window(true);
    }
    // Whatever the check forced, or the ECU still runs on, goes back to
    // petrol, owed until the ECU answers it.
    View().Release_Gas_Injects();
    if (run.Gas_Forced || Work_Mode != 1 || Pending_Command == Cmd_Gas_Fors)
        Queue_Petrol();
    run.Gas_Forced = false;
    View().Start_Control(Text("Start"), ECU_Connected && Map_Ctrl_Supported, false);
    if (Check_Demonstration)
        View().Demo_Restart();
}

// ---- link and live data ----

void Check_Reply_Tick()
{
    View().Wait_Tick();
    if (Detect_Overdue())
        Check_Detect_No_Result();
}

bool Check_Step_Waits()
{
    return (check_timer && check_timer->Enabled()) || run.Injection_Set_Up;
}

void Check_Engine_Off()
{
    if (!Wizard_Running)
        return;
    Build_Step(102);
}

void Check_ACB_Ended(bool completed, const QString& final_prompt)
{
    ACB_Completed = completed;
    // The step shows why the run gave up as its detail.
    if (!completed && Wizard_Running)
        Wizard_Value_Text = final_prompt;
}

void Check_ACB_Stopped(const QString& text, Msg_Picture picture, const QColor& colour)
{
    ACB_Completed = false;
    if (!Wizard_Running)
        return;
    View().Show_Data_Panel(false);
    Wizard_Show_Message(text, picture, colour);
    Wizard_End();
}

void Check_Scaler_Ended(bool good, bool with_threshold, const QString& detail_text)
{
    if (!Wizard_Running)
        return;
    Wizard_Value_Text = detail_text;
    if (good)
        return;
    run.RPM_Failure = detail_text;
    View().Show_Data_Panel(false);
    Wizard_Fail();
    View().Show_RPM_Set(with_threshold);
}

void Check_Scaler_Stopped(const QString& text, Msg_Picture picture, const QColor& colour)
{
    if (!Wizard_Running)
        return;
    View().Show_Data_Panel(false);
    Wizard_Show_Message(text, picture, colour);
    Wizard_End();
}

void Check_Data_Saved()
{
    Wizard_Data_Saved = true;
}

void Check_Link_Lost()
{
    if (!Wizard_Running)
        return;
    Wizard_Show_Message(Wizard_Message_Text(Msg_Failed) + QLatin1Char(' ') + Wizard_Message_Text(Msg_Err_Connect),
                        Msg_Picture::Red, Wizard_Message_Colour(Msg_Colour_Failure));
    View().Release_Gas_Injects();
    if (run.Gas_Forced || Work_Mode != 1)
        Petrol_Mode_Owed = true;
}

void Check_Close()
{
    if (!Wizard_Running)
        return;
    // The tools' own stops run on; the check itself ends at once.
    Build_Step(101);
}

bool Check_Detect_Result(bool mono, bool no_sequent)
{
    // The report of a detection the check started and no longer waits for.
    if (!Wizard_Running && run.Detect_Orphan) {
        run.Detect_Orphan = false;
        return true;
    }
    if (!Wizard_Running || !run.Detect_Waiting)
        return false;
    Take_Detect_Result(mono, no_sequent);
    return true;
}

bool Check_Detect_No_Result()
{
    if (!Wizard_Running && run.Detect_Orphan) {
        run.Detect_Orphan = false;
        return true;
    }
    if (!Wizard_Running || !run.Detect_Waiting)
        return false;
    run.Detect_Waiting = false;
    Inject_Detect_Running = false;
    Inject_Detect_Call_Off();
    Wizard_Show_Message(Wizard_Message_Text(29), Msg_Picture::Yellow, Wizard_Message_Colour(Msg_Colour_Progress));
    Show_Injection_Set();
    return true;
}

// ---- dialogs ----

bool Injection_Set_Shown()
{
    return run.Injection_Set_Up;
}

void Injection_Set_Choose(bool sequential)
{
    Configuration.NoSequentInject = !sequential;
    Configuration.MonoInject = false;
    Configuration.Petrol_Pass_ON = !sequential;
}

void Injection_Set_Continue()
{
    Frame_Host_Get().Enable_Main_Window(true);
    if (!run.Injection_Set_Up)
        return;
    Parameter_Changed_Forced(92);
    Take_Detect_Result(Configuration.MonoInject, Configuration.NoSequentInject);
    run.Injection_Set_Up = false;
}

void Injection_Set_Cancel()
{
    Frame_Host_Get().Enable_Main_Window(true);
    if (!run.Injection_Set_Up)
        return;
    run.Injection_Set_Up = false;
    Wizard_Fail();
}

void RPM_Set_Source(const QString& text)
{
    if (List_Index_Of(text, RPM_Source_List) != 0)
        Configuration.RPM_Source = text;
    Parameter_Changed_Forced(69);
}

int RPM_Set_Sensitiv_Step(int before, bool up)
{
    int next = before;
    if (up) {
        if (before < 10)
            next = before + 1;
        else if (before < 300)
            next = (before / 10 + 1) * 10;
        else
            next = (before / 50 + 1) * 50;
    } else {
        if (before <= 10)
            next = before - 1;
        else if (before <= 300)
            next = (before - 1) / 10 * 10;
        else
            next = (before - 1) / 50 * 50;
    }
    return std::clamp(next, RPM_Set_Sensitiv_Min, RPM_Set_Sensitiv_Max);
}

int RPM_Set_Sensitiv_Increment(int position)
{
    return position < 10 ? 1 : position < 300 ? 10 : 50;
}

void RPM_Set_Continue()
{
    View().Show_Data_Panel(false);
    Frame_Host_Get().Enable_Main_Window(true);
    if (Wizard_Running || !ECU_Connected || !Map_Ctrl_Supported)
        return;
    Wizard_Running = true;
    View().Start_Control(Text("Stop"), true, true);
    View().Show_Wait(true);
    // The engine may have stalled, or the signal be missing still, while the
    // dialog was up: the check ends here, nothing written.
    if (Calibration_Refused())
        return;
    // The step after the RPM step; its program starts with the next answer.
    Wizard_Next_Step();
}

void RPM_Set_Cancel()
{
    Frame_Host_Get().Enable_Main_Window(true);
}

void Check_Reset()
{
    Wizard_Steps.fill(0);
    Wizard_Step_Pos = 0;
    Wizard_Code.fill(0);
    Wizard_Code_Pos = 0;
    Wizard_Hold = false;
    Wizard_Code_Error_Shown = false;
    Wizard_Step_Error_Shown = false;
    Wizard_Value_Text.clear();
    Wizard_Engine_Off_Allowed = false;
    Wizard_Data_Saved = false;
    Tightness_Reference = 0;
    ACB_Completed = false;
    Wizard_Msg_Text.clear();
    Check_Demonstration = false;
    run = Run_State{};
    Wizard_Running = false;
}

}  // namespace drova

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("installer/install_check", Unit,
    drova::Check_Times, drova::Check_Demonstration, drova::Wizard_Step_Pos, drova::Wizard_Steps, drova::Wizard_Code_Pos, drova::Wizard_Code,
    drova::Wizard_Hold, drova::Wizard_Code_Error_Shown, drova::Wizard_Step_Error_Shown, drova::Wizard_Value_Text,
    drova::Wizard_Engine_Off_Allowed, drova::Wizard_Data_Saved, drova::Tightness_Reference, drova::ACB_Completed,
    drova::Wizard_Msg_Text, drova::run);
ZELMAR_STATE_START_VALUES("installer/install_check bindings", Binding,
    drova::Check_Tool_Steps, drova::bound_view);
