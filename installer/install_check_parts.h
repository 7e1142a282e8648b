#pragma once
// What the files of the installation check share: the names of its program
// cells, the run's own state, and the steps the engine, the builders, the
// actions and the dialogs' logic call across files.

#include <QElapsedTimer>
#include <QString>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>

#include "installer/install_check.h"
#include "installer/install_check_actions.h"
#include "installer/install_check_messages.h"
#include "record/calibration_curve.h"
#include "record/configuration_record.h"
#include "record/ecu_image.h"

class TTimer;

namespace drova::check_parts {

// ---- the cells of a program ----

// The control opcodes. Unused_4 and Unused_6 do nothing where a run starts;
// an opcode that leaves the position on them, or on a cell past Message, is
// a program error.
enum class Check_Op : std::int32_t {
    End = 0,        // the program holds here
    Jump = 1,       // to the cell the operand names
    Skip = 2,       // the operand's number of cells on from here
    Loop = 3,       // back the first operand's cells, as often as the second; the third counts
    Unused_4 = 4,
    Next_Step = 5,  // the step list's next step builds its program
    Unused_6 = 6,
    Wait = 7,       // the operand's milliseconds on the check's timer
    Message = 8,    // message code, picture, colour code
};
// Cells up to this one are control opcodes.
inline constexpr std::int32_t Last_Control_Cell = 19;

// The actions, 20..199.
enum class Check_Action : std::int32_t {
    Begin = 20,                        // Stop on the Start control, the wait dial shown
    Petrol = 21,                       // to petrol, waiting the switch-over
    Gas = 22,                          // to gas, waiting the switch-over
    Gas_Cylinder_1 = 23,               // the same with cylinder 1's forcing button down
    Append_Detail = 24,                // the message panel's text and the detail text
    Clear_Detail = 25,
    Show_Data_Panel = 26,
    Hide_Data_Panel = 27,
    Factory_Configuration = 28,        // the default configuration, sent
    Default_Calibration = 29,          // the default curve, sent
    Check_Petrol_Injectors = 31,
    Check_Temperatures = 32,
    Check_Pressures = 33,
    Show_Reducer_Limits = 35,
    Check_Reducer_Pressure = 36,
    Show_Manifold_Limits = 37,
    Check_Manifold_Pressure = 38,
    Show_Differential_Limits = 39,
    Check_Differential_Pressure = 40,
    Take_Tightness_Reference = 41,     // on gas only
    Check_Tightness = 42,
    Detect_Injection = 43,             // the ECU's detection, the step held for its result
    Ask_Injection = 44,                // the manual choice of the injection kind
    Search_RPM_Scaler = 46,
    Auto_Calibration = 47,
    End_Check = 100,                   // the end action: back to petrol
};
inline constexpr std::int32_t First_Action = 20;
inline constexpr std::int32_t Last_Action = 199;

// The conditions, 200..254, each followed by its offset cell: while true the
// program goes on after the offset cell, else it moves on by the offset from
// that cell.
enum class Check_Condition : std::int32_t {
    Calibration_Not_Completed = 200,
    Fault_Found = 201,                 // the detail text is set
    Data_Not_Saved = 202,              // since the last time it asked
    Reducer_At_21_Degrees = 203,       // polled; the heating bound ends the check
    Reducer_At_50_Degrees = 204,
};
inline constexpr std::int32_t First_Condition = 200;
inline constexpr std::int32_t Last_Condition = 254;

// The steps of the step list, each with its program.
enum class Check_Step : std::int32_t {
    Begin = 21,
    Petrol = 22,
    Factory_Settings = 31,
    Petrol_Injectors = 32,
    Temperatures = 33,
    Pressures = 34,
    Reducer_Warm = 35,                 // 21 degrees
    Reducer_Pressure = 36,
    Manifold_Pressure = 37,
    Differential_Pressure = 38,
    Tightness = 39,
    Injection_Detect = 40,
    Injection_Choice = 41,
    Reducer_Hot = 42,                  // 50 degrees
    RPM_Scaler_And_Threshold = 43,
    RPM_Scaler_Only = 44,
    Auto_Calibration = 45,
    Completion = 100,                  // these four run at once, outside the list's order
    Stopped = 101,
    Engine_Off = 102,
    Engine_And_Manifold_Off = 103,
};

template <typename Name>
    requires std::is_enum_v<Name>
constexpr std::int32_t Code(Name name)
{
    return static_cast<std::int32_t>(name);
}

// One cell as a program is written: an opcode, action or condition by its
// name, or an operand.
struct Cell {
    std::int32_t Value;
    constexpr Cell(std::int32_t value) : Value(value) {}
    constexpr Cell(Check_Op op) : Value(Code(op)) {}
    constexpr Cell(Check_Action action) : Value(Code(action)) {}
    constexpr Cell(Check_Condition condition) : Value(Code(condition)) {}
    constexpr Cell(Msg_Picture picture) : Value(Code(picture)) {}
};

// ---- the run's state ----

// The curve's points and idle mark as the ECU held them at Start.
struct Curve_Found {
    std::array<std::int32_t, CLB_Points_Max> Petrol{};
    std::array<std::int32_t, CLB_Points_Max> Gas{};
    std::uint8_t Idle = 0;
};

// The part of the give-back whose write is on its way.
enum class Give_Back_Part { None, Configuration, Curve };

// What the check did in this run that its ending must undo or bound.
struct Run_State {
    bool Gas_Forced = false;        // a forcing request went out
    bool Tightness_Armed = false;   // the reference was taken on gas
    QElapsedTimer Heat_Since;       // the step's heating wait began
    bool Detect_Waiting = false;    // the detection action holds the step
    QElapsedTimer Detect_Since;
    bool Injection_Set_Up = false;  // the manual choice is asked
    bool Detect_Orphan = false;     // ended while the ECU's detection ran: its report is no one's
    QString RPM_Failure;            // why the RPM setting was offered by hand
    QElapsedTimer Started;          // Start built the step list
    // What the ECU held at Start: a copy of its image (record/ecu_image.h),
    // the bytes read and the ECU it is of with it. An ending gives back what
    // the check changed of it, to that ECU only.
    ECU_Image Found;
    // Its configuration: the record's at Start with every ECU field as the
    // ECU held it. An ending after the factory configuration went out gives
    // it back.
    std::optional<Configuration_Class> Found_At_Start;
    bool Factory_Configuration_Sent = false;
    // Its curve: an ending after the default curve went out gives it back
    // too, after the configuration, with the factors the ECU held.
    std::optional<Curve_Found> Curve_At_Start;
    bool Default_Calibration_Sent = false;
    // A write of the curve given back was cut: what the ECU holds of the
    // curve is not known until it went out whole.
    bool Curve_Write_Cut = false;
    // The ending's give-back, until it has gone out (after a running
    // transfer, a connection that comes back and its reads).
    std::optional<Configuration_Class> Give_Back_Owed;
    std::optional<Curve_Found> Curve_Owed;
    Give_Back_Part Give_Back_Writing = Give_Back_Part::None;
    // The ending's text the give-back's state follows on the panel, and the
    // whole text last said of it.
    QString Give_Back_Ending;
    QString Give_Back_Said;
    // What another ECU answering kept from going back ("- " lines), for a
    // close's report.
    QString Not_Given_Back;
    bool Completed = false;         // the completion step ends the run
    bool RPM_Set_Offered = false;   // the ending offers to go on: its give-back waits for Cancel
    QElapsedTimer Engine_Off_Since; // the engine off while the RPM setting is offered
};
extern Run_State run;

// The bound view (a do-nothing one while none is) and the programs' timer.
Check_View& View();
TTimer* Check_Timer();

QString Text(const char* key);
bool In_Code(int position);

// A program or step list that cannot go on: reported once in this run of the
// check, then the failure ending.
void Program_Error(int position, std::int32_t value);
void Step_Error(int position, std::int32_t code);

// ---- building ----

void Clear_Code();
// Writes a program from cell 1; with ok_message, the common success tail
// after it.
void Load_Program(std::initializer_list<Cell> cells, int ok_message = -1);
// Writes the program of a step code; false for a code without one.
bool Build_Step(std::int32_t code);

// ---- actions ----

void Queue_Petrol();
// The configuration found at Start back in the record and on its way to the
// ECU (after a transfer still running); said on the message panel. Nothing
// of it goes to another ECU, nor into the record then.
void Give_Back_Configuration();
// Another ECU answers than the one Start found: what was still owed of the
// give-back is dropped, the panel says why and the close's report what the
// checked ECU keeps. True once it is another ECU.
bool Give_Back_Lost();
ECU_Answering Check_ECU_Answering();
void Fail_With(const QString& text);
void Show_Injection_Set();
QString RPM_Failure_Text();
// The panel while the RPM setting is offered by hand.
void Show_RPM_Set_Waits();
// True (and the check ended) where the calibration may not run now.
bool Calibration_Refused();
// Runs an action; false when its code has none.
bool Run_Action(std::int32_t code);

// ---- conditions ----

// The result of a condition code; known false for a code without one.
bool Condition_Result(std::int32_t code, bool& known);

// ---- control opcodes ----

// Executes the control opcode at p; false when the program went wrong (and
// the check has ended).
bool Control_Opcode(int p, std::int32_t op);
// A control opcode the interpreter never executes: stepping back onto it
// would read it again for ever.
bool Unexecuted(std::int32_t cell);

// ---- the injection-type detection ----

// Its result handler: the kind as the detail text, the step goes on.
void Take_Detect_Result(bool mono, bool no_sequent);
bool Detect_Overdue();

}  // namespace drova::check_parts
