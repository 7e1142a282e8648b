#pragma once
// The installation check behind the installer's Start button: a list of steps
// chosen from the configuration and the live state, a small program of opcode
// cells per step, and the interpreter that runs the programs in step with the
// ECU exchange (resumed after each accepted answer by the link's step gate).
// It never writes to the port: its actions queue requests (Pending_Command)
// and show their progress through a Check_View the main window implements.
//
// A program cell is a control opcode (0 end, 1 jump, 2 skip, 3 loop, 5 next
// step, 7 wait, 8 message), an action (20..199) or a condition (200..254)
// followed by its offset cell. Every position the interpreter reaches is
// bounded: a cell it cannot execute, a jump, skip or loop outside the
// program, a program that runs past its last cell or loops without waiting,
// a step list read past its end or an unwritten step are program errors; the
// check then ends through its failure ending. Every ending leaves the ECU on
// petrol with the forcing buttons up.

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

#include "installer/install_check_messages.h"

class TTimer;

namespace drova {

// ---- timing ----

struct Check_Timing {
    // How long a program's wait (the wait opcode's milliseconds) lasts; null:
    // as long as it says.
    int (*Wait_Of)(int program_ms) = nullptr;
    // A switch-over waits the reply delay and this.
    int Switch_Extra_Ms = 500;
    // The reducer heats up for at most this long, then the check fails.
    int Heat_Wait_Ms = 15 * 60 * 1000;
    // The injection-type detection, from its request to its result: the
    // ECU's own bound is the link's (30 s), this covers a request that never
    // went out. Then the manual choice is offered.
    int Detect_Wait_Ms = 60000;
    // The prescaler search's waits in answers; 0: from the settings' reply
    // timing and the program's short wait.
    int Scaler_Short_Ticks = 0;
    int Scaler_Change_Ticks = 0;
    int Scaler_Restore_Ticks = 0;
    // The engine-running bit may drop this long under a running calibration
    // before its stop program runs (a glitch of the bit ends nothing).
    int Stall_Grace_Ms = 1000;
    // A press of Start while the check runs stops it only after this long
    // from its Start (a double click starts only); -1: the system's
    // double-click interval.
    int Stop_Guard_Ms = -1;
    // How long the give-back of what Start found waits for an ECU that
    // answers (and for its reads) before the panel says it could not go.
    int Give_Back_Wait_Ms = 60000;
};
inline constexpr Check_Timing Product_Check_Timing{};
// The demonstration: every ending starts a new run 3000 ms later (the
// settings window's hidden box; nothing sets it in this version).
extern bool Check_Demonstration;
// The timing the check runs with; tests shorten it, the product never does.
extern Check_Timing Check_Times;

// ---- what the check shows and asks of the main window ----

class Check_View {
public:
    virtual ~Check_View() = default;

    // The message panel: one picture shown (None: all hidden), the text in
    // the colour, centred.
    virtual void Show_Message(const QString& /*text*/, Msg_Picture /*picture*/, const QColor& /*colour*/) {}
    // The text alone, centred again.
    virtual void Set_Message_Text(const QString& /*text*/) {}
    // The value panel, and the limits it shows.
    virtual void Show_Data_Panel(bool /*shown*/) {}
    virtual void Show_Limits(const QString& /*label_low*/, const QString& /*low*/, const QString& /*label_high*/,
                             const QString& /*high*/) {}
    // The wait dial shown from its first tick, or hidden; one tick.
    virtual void Show_Wait(bool /*shown*/) {}
    virtual void Wait_Tick() {}
    // The Start control: its caption, whether it takes clicks (and key S),
    // and its picture button held down while the check runs.
    virtual void Start_Control(const QString& /*caption*/, bool /*enabled*/, bool /*down*/) {}
    // The gas-forcing buttons: one pressed, all released.
    virtual void Press_Gas_Inject(int /*cylinder*/) {}
    virtual void Release_Gas_Injects() {}
    // The window's panels after the factory configuration, the calibration.
    virtual void Configuration_Shown() {}
    virtual void Calibration_Shown() {}
    // The wizard dialogs (never modal): the injection kind, the RPM setting.
    virtual void Show_Injection_Set() {}
    virtual void Close_Injection_Set() {}
    // with_threshold: the search included the sensitivity threshold.
    virtual void Show_RPM_Set(bool /*with_threshold*/) {}
    // The RPM setting goes without an answer: the check no longer offers it.
    virtual void Close_RPM_Set() {}
    // The demonstration's next run, 3000 ms after an ending.
    virtual void Demo_Restart() {}
    // A window holds an edit of the configuration or the curve not sent to
    // the ECU (typed, or from a car file it loaded). The check's writes would
    // carry it, and its give-back, which is what the ECU held, would drop
    // it: Start refuses meanwhile.
    virtual bool Window_Edits_Unsent() { return false; }
    // The windows that edit the configuration and the curve take no input
    // while the check runs, for the same reason.
    virtual void Edit_Windows_Enabled(bool /*enabled*/) {}
};

// Binds the view (nullptr unbinds); a do-nothing view while none is bound.
void Bind_Check_View(Check_View* view);
Check_View& Check_View_Get();
// The programs' wait timer (the main window's Timer_SCR); null unbinds.
void Bind_Check_Timer(TTimer* timer);

// The tools the check hands over to (the RPM prescaler search and the
// automatic calibration): while a start is empty, the check ends its step
// with a message instead; while a stop is empty, Stop ends the check at once.
struct Check_Tools {
    std::function<void()> RPM_Scaler_Start;
    std::function<void()> ACB_Start;
    std::function<bool()> RPM_Scaler_Running;
    std::function<void()> RPM_Scaler_Stop;
    std::function<void()> ACB_Stop;
};
extern Check_Tools Check_Tool_Steps;

// ---- the engine's state ----

inline constexpr int Wizard_Step_Cells = 20;
inline constexpr int Wizard_Code_Cells = 100;
// A run of the interpreter executes at most this many cells; a program that
// loops without waiting is a program error.
inline constexpr int Wizard_Run_Turn_Cap = 1000;
// The longest wait a program may ask for, ms.
inline constexpr int Wizard_Wait_Max_Ms = 600000;

// Cells 1..20 and 1..100; cell 0 is never written.
extern std::array<std::int32_t, Wizard_Step_Cells + 1> Wizard_Steps;
extern int Wizard_Step_Pos;
extern std::array<std::int32_t, Wizard_Code_Cells + 1> Wizard_Code;
extern int Wizard_Code_Pos;
extern bool Wizard_Hold;
// The "Error In Script" report was shown in this run of the check.
extern bool Wizard_Code_Error_Shown;
extern bool Wizard_Step_Error_Shown;
// The current step's detail text.
extern QString Wizard_Value_Text;
extern bool Wizard_Engine_Off_Allowed;
// The ECU reported its data saved since an action cleared it.
extern bool Wizard_Data_Saved;
extern std::int32_t Tightness_Reference;
// The automatic calibration ended with its completion report.
extern bool ACB_Completed;
// The message panel's text as last shown.
extern QString Wizard_Msg_Text;

// ---- the engine ----

// The Start control: starts the check (only with a connected ECU this program
// serves whose configuration, curve and factors have been read, and no window
// holding an edit not sent) or, while it runs, stops it; a press within the
// stop guard of the Start does nothing, so a double click starts only. A
// diagram step waiting for its write goes to the ECU first: the check's
// writes wait for it, and what Start finds holds it.
void Start_Press();
// Builds the step list and starts its first step.
void Wizard_Build_Steps();
void Wizard_Next_Step();
void Wizard_Add_Step(std::int32_t code);
void Wizard_Add_Code(std::int32_t value);
// The interpreter: cells until one waits, the program ends or the check ends.
void Wizard_Run();
// The failure ending: "Auto setup interrupted." and the detail text.
void Wizard_Fail();
// The user's Stop (also a new identification of the ECU while the check runs).
void Wizard_Stop();
// The end action: the check is over, the ECU goes back to petrol, and an
// ending other than the completion gives back the configuration found at
// Start once the factory configuration has gone out.
void Wizard_End();

// Message panel.
void Wizard_Show_Message(const QString& text, Msg_Picture picture, const QColor& colour);
// The automatic calibration the check handed over to has ended on its own:
// its result for the next condition, and without the completion report the
// run's final prompt as the step's detail.
void Check_ACB_Ended(bool completed, const QString& final_prompt);
// A stopped calibration (Stop, a stall) has put back what Start found: the
// check ends with the stop's message, the data panel hidden.
void Check_ACB_Stopped(const QString& text, Msg_Picture picture, const QColor& colour);
// The prescaler search the check handed over to has ended, not stopped. good:
// the check goes on at its next answer with the result as the detail text.
// Otherwise the detail is the failure's text, the RPM setting is offered by
// hand and the check ends through its failure ending.
void Check_Scaler_Ended(bool good, bool with_threshold, const QString& detail_text);
// A stopped search has put the factory settings back: the check ends with
// the stop's message.
void Check_Scaler_Stopped(const QString& text, Msg_Picture picture, const QColor& colour);
void Set_Msg_Panel_Text(const QString& text);

// ---- what the link and the live data tell it ----

// After each answer the check takes, first: the wait dial, and the bound of
// a detection that never reports.
void Check_Reply_Tick();
// Its step for the answer may not run now: its wait runs or a dialog asks.
bool Check_Step_Waits();
// The engine stopped where the step does not allow it: the failure ending
// with "Engine off." (nothing when the check has ended already).
void Check_Engine_Off();
// The live data's status byte: the ECU saved its data.
void Check_Data_Saved();
// The engine-running bit of every status byte. While the RPM setting waits
// for its answer, an engine off for the stall grace ends the offer: the
// dialog goes, the panel says the check was interrupted with the engine off
// and what Start found goes back, as Continue would have found it.
void Check_Engine_Status(bool running);
// The connection went while the check ran: said on the panel; gas the check
// may have forced is owed petrol until the ECU answers again.
void Check_Link_Lost();
// The program closes while the check runs: it stops, petrol owed.
void Check_Close();
// The ECU holds the factory configuration (or the default curve) the check
// sent in place of what Start found: the check has ended and its give-back
// has not gone out yet, or the RPM setting waits for its answer, whose
// Cancel gives back.
bool Check_Holds_Factory_Values();
// No car file may take the record now: the check runs (its writes put the
// factory configuration, the default curve and its trials into the ECU and
// the record at any moment), or it holds the factory values as above. A
// completed check holds nothing: the save owed then keeps its results.
bool Check_Keeps_Car_File_Saves();
// A give-back still owed is tried again from now (its earlier tries may have
// run out while the ECU was away).
void Check_Give_Back_Again();
// A write of the give-back is on its way, and its end: written, every block
// went out. The panel says when all of it is back in the ECU, when it waits
// for the ECU to answer again, or that it could not go.
bool Check_Give_Back_Writing();
void Check_Give_Back_Write_Ended(bool written);
// What the ECU holds while Check_Holds_Factory_Values: lines starting "- ".
QString Check_Factory_Values_Report();
// Another ECU than the one Start found has been identified: nothing found at
// Start goes to it. A give-back still owed is dropped, and an RPM setting
// still offered goes as its Cancel would, sending nothing; the panel says
// why (a running check is stopped as the ECU connects, and its ending does
// the same).
void Check_Other_ECU_Answers();
// What another ECU answering kept from going back, lines starting "- ":
// what the ECU the check ran on keeps of the check's values. Empty when
// nothing was kept back.
QString Check_Not_Given_Back_Report();
// The injection-type detection's result (true: the check took it), and its
// lack (the detection's bound ran out: true when the check offers the
// manual choice instead).
bool Check_Detect_Result(bool mono, bool no_sequent);
bool Check_Detect_No_Result();

// ---- the dialogs' logic ----

// The manual choice of the injection kind: the radio chosen by the user.
void Injection_Set_Choose(bool sequential);
void Injection_Set_Continue();
void Injection_Set_Cancel();
// Whether the injection-kind dialog is up (the check waits for it).
bool Injection_Set_Shown();

// The RPM setting: a source name chosen (kept only when it is a source of the
// list; marked for sending either way); the threshold stepped from before,
// by one rule for the activation's step and the click's: 1 below 10, 10 up
// to 300, 50 above, so 9 goes up to 10, 20 .. 300, 350 and 300 down to 290
// .. 10, 9 .. 5. Returns the new threshold.
inline constexpr int RPM_Set_Sensitiv_Min = 5;
inline constexpr int RPM_Set_Sensitiv_Max = 2000;
void RPM_Set_Source(const QString& text);
int RPM_Set_Sensitiv_Step(int before, bool up);
// The up-down's step for a threshold shown on activation (its up step).
int RPM_Set_Sensitiv_Increment(int position);
void RPM_Set_Continue();
void RPM_Set_Cancel();

// Everything back to the start (a new main window, tests).
void Check_Reset();

}  // namespace drova
