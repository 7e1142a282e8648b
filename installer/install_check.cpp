// The installation check's state, its bindings, the message panel, its
// program errors and what the link and the live data tell it. The step
// programs are built in install_check_build.cpp, run by the engine in
// install_check_engine.cpp through the opcodes, actions and conditions of
// their own files; the dialogs' logic is in install_check_dialog_logic.cpp.
#include "installer/install_check.h"

#include <QStringList>

#include "frame/language.h"
#include "frame/user_message.h"
#include "installer/drova_link_state.h"
#include "installer/install_check_parts.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "link/request_codes.h"
#include "platform/vcl_timer.h"
#include "tools/inject_detect.h"
#include "platform/state_reset.h"
#include "record/config_file_state.h"
#include "record/ecu_image.h"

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

namespace check_parts {

Run_State run;

namespace {

Check_View idle_view;
Check_View* bound_view = nullptr;
TTimer* check_timer = nullptr;

// The check's texts of its own that no message code names.
QString Error_In_Script_Text(int position, std::int32_t value)
{
    return QStringLiteral("Error In Script\n\rScript number : ") + QString::number(position) + QStringLiteral("\n\r")
           + QStringLiteral("Script : ") + QString::number(value);
}

}  // namespace

Check_View& View()
{
    return bound_view ? *bound_view : idle_view;
}

TTimer* Check_Timer()
{
    return check_timer;
}

QString Text(const char* key)
{
    return Lang_Text(QLatin1String(key));
}

bool In_Code(int position)
{
    return position >= 1 && position <= Wizard_Code_Cells;
}

// ---- program errors ----

// The defined programs never get here.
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

// While the RPM setting is offered, the panel says what the dialog says: the
// check waits for the setting by hand (Continue goes on, Cancel ends it), not
// that it was interrupted.
void Show_RPM_Set_Waits()
{
    Wizard_Show_Message(RPM_Failure_Text() + QLatin1Char(' ') + Text("MSG_RPM_Set_By_Hand"), Msg_Picture::Yellow,
                        Wizard_Message_Colour(Msg_Colour_Progress));
}

// ---- the injection-type detection ----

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

}  // namespace check_parts

using namespace check_parts;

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

// ---- link and live data ----

void Check_Reply_Tick()
{
    View().Wait_Tick();
    if (Detect_Overdue())
        Check_Detect_No_Result();
}

bool Check_Step_Waits()
{
    // A write still on its way at Start (a diagram step's) ends before the
    // check's first one: its frames and the ECU's report of its save are
    // not the check's.
    const bool write_before = Wizard_Running && Transmit_Busy && !run.Factory_Configuration_Sent;
    // Another ECU answers: nothing of the check's goes to it; the check is
    // stopped as it connects.
    const bool other_ecu = Wizard_Running && Check_ECU_Answering() != ECU_Answering::Same;
    return (check_timer && check_timer->Enabled()) || run.Injection_Set_Up || write_before || other_ecu;
}

void Check_Engine_Off()
{
    if (!Wizard_Running)
        return;
    Build_Step(Code(Check_Step::Engine_Off));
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
    run.RPM_Set_Offered = true;
    View().Show_Data_Panel(false);
    Wizard_Fail();
    Show_RPM_Set_Waits();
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
    Build_Step(Code(Check_Step::Stopped));
}

bool Check_Holds_Factory_Values()
{
    // Only the ECU Start found holds them: another one answering holds
    // nothing of the check's, and a close does not wait for that one.
    if (Check_ECU_Answering() == ECU_Answering::Other)
        return false;
    const bool answer_waits = !Wizard_Running && run.RPM_Set_Offered && run.Factory_Configuration_Sent && !run.Completed;
    return answer_waits || run.Give_Back_Owed || run.Curve_Owed || run.Give_Back_Writing != Give_Back_Part::None;
}

bool Check_Keeps_Car_File_Saves()
{
    return Wizard_Running || Check_Holds_Factory_Values();
}

QString Check_Factory_Values_Report()
{
    QStringList lines;
    // A give-back on its way when the ECU went is not in it either.
    const Give_Back_Part writing = run.Give_Back_Writing;
    if (run.Factory_Configuration_Sent
        && (run.Give_Back_Owed || run.RPM_Set_Offered || writing == Give_Back_Part::Configuration))
        lines << QStringLiteral("- ") + Lang_Text(QStringLiteral("Msg_Check_Close_Configuration"));
    if (run.Default_Calibration_Sent
        && (run.Curve_Owed || run.Give_Back_Owed || run.RPM_Set_Offered || writing != Give_Back_Part::None))
        lines << QStringLiteral("- ") + Lang_Text(QStringLiteral("Msg_Check_Close_Curve"));
    return lines.join(QLatin1Char('\n'));
}

void Check_Other_ECU_Answers()
{
    if (Wizard_Running)
        return;
    if (run.RPM_Set_Offered) {
        // The setting would go to the other ECU: the dialog goes, as Cancel.
        View().Close_RPM_Set();
        RPM_Set_Cancel();
        return;
    }
    Give_Back_Lost();
}

QString Check_Not_Given_Back_Report()
{
    return run.Not_Given_Back;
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
    Call_Off_Inject_Detect();
    Wizard_Show_Message(Wizard_Message_Text(Msg_Injection_Set), Msg_Picture::Yellow,
                        Wizard_Message_Colour(Msg_Colour_Progress));
    Show_Injection_Set();
    return true;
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
