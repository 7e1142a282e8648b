// The installation check's engine: Start, the interpreter that runs a step's
// program until a cell waits, and the endings, every one of them on petrol.
#include "installer/install_check.h"

#include <QGuiApplication>
#include <QStyleHints>

#include "config/acb_state.h"
#include "config/calibration_transmit.h"
#include "config/curve_transmit_wait.h"
#include "config/give_back.h"
#include "frame/frame_host.h"
#include "installer/drova_link_state.h"
#include "installer/install_check_parts.h"
#include "link/link_state.h"
#include "link/request_codes.h"
#include "platform/vcl_timer.h"
#include "record/ecu_image.h"
#include "tools/inject_detect.h"

namespace drova {

using namespace check_parts;

namespace {

int Stop_Guard_Ms()
{
    if (Check_Times.Stop_Guard_Ms >= 0)
        return Check_Times.Stop_Guard_Ms;
    return qGuiApp ? QGuiApplication::styleHints()->mouseDoubleClickInterval() : 400;
}

}  // namespace

void Start_Press()
{
    if (Wizard_Running) {
        // The second click of a double click, or a press as the check has
        // only just started, is the same Start.
        if (run.Started.isValid() && run.Started.elapsed() < Stop_Guard_Ms())
            return;
        Wizard_Stop();
        return;
    }
    // Only an ECU this program serves is checked (an old version belongs to
    // the workshop program), and never without one.
    if (!ECU_Connected || !Map_Ctrl_Supported || Loader_Mode)
        return;
    // An edit a window has not sent would ride on the check's writes, and a
    // give-back could only restore the ECU's values by dropping it: nothing
    // goes until the window sends it or is closed.
    if (View().Window_Edits_Unsent()) {
        Wizard_Show_Message(Text("MSG_Check_Unsent_Edits"), Msg_Picture::Yellow,
                            Wizard_Message_Colour(Msg_Colour_Progress));
        return;
    }
    // The check gives back what the ECU held at Start, and its curve writes
    // carry the ECU's factors: it starts once all of them have been read.
    const ECU_Image& ecu = ECU_Held();
    if (!ecu.Configuration_Known || !ecu.Curve_Known || !ecu.Factors_Known()) {
        Wizard_Show_Message(Text("MSG_Check_ECU_Not_Read"), Msg_Picture::Yellow,
                            Wizard_Message_Colour(Msg_Colour_Progress));
        return;
    }
    // A diagram step waiting for its write is the ECU's: it goes now, so
    // that what Start finds holds it, and the check's writes wait for it.
    if (Curve_Transmit_Waiting()) {
        Curve_Transmit_Reset();
        Give_Back_Factors(ecu);
        CLB_Transmit();
    }
    Wizard_Running = true;
    View().Edit_Windows_Enabled(false);
    View().Start_Control(Text("Stop"), true, true);
    Wizard_Build_Steps();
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
        if (op >= Code(Check_Op::End) && op <= Code(Check_Op::Message)) {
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
        if (cell == Code(Check_Op::End)) {
            Wizard_Hold = true;
        } else if (cell > Code(Check_Op::End) && cell <= Last_Control_Cell) {
            if (Unexecuted(cell)) {
                Program_Error(q, cell);
                return;
            }
            Wizard_Code_Pos = q - 1;
        } else if (cell >= First_Action && cell <= Last_Action) {
            if (!Run_Action(cell)) {
                Program_Error(q, cell);
                return;
            }
        } else if (cell >= First_Condition && cell <= Last_Condition) {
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
    Load_Program({Check_Op::Message, Msg_Failed, Msg_Picture::Red, Msg_Colour_Failure, Check_Action::Append_Detail,
                  Check_Action::End_Check});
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
    Build_Step(Code(Check_Step::Stopped));
}

void Wizard_End()
{
    Wizard_Hold = true;
    if (!Wizard_Running)
        return;
    if (TTimer* timer = Check_Timer())
        timer->Set_Enabled(false);
    View().Show_Wait(false);
    Wizard_Running = false;
    if (run.Detect_Waiting) {
        run.Detect_Waiting = false;
        run.Detect_Orphan = true;
        Inject_Detect_Running = false;
        Call_Off_Inject_Detect();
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
    if (run.Factory_Configuration_Sent && !run.Completed && !run.RPM_Set_Offered)
        Give_Back_Configuration();
    View().Start_Control(Text("Start"), ECU_Connected && Map_Ctrl_Supported, false);
    // The RPM setting's Continue runs the check on from here: the windows
    // stay closed to edits until it is answered.
    View().Edit_Windows_Enabled(!run.RPM_Set_Offered);
    if (Check_Demonstration)
        View().Demo_Restart();
}

}  // namespace drova
