// The installation check's building: the step list from the configuration
// and the live state, and each step's program.
#include "config/give_back.h"
#include "installer/install_check.h"

#include "record/configuration_record.h"
#include "installer/install_check_parts.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/live_data_host.h"
#include "link/live_status.h"
#include "link/param_neighbours.h"
#include "platform/vcl_timer.h"
#include "tools/inject_detect.h"

namespace drova {

using namespace check_parts;

namespace check_parts {

namespace {

using Op = Check_Op;
using Act = Check_Action;
using If = Check_Condition;
using Step = Check_Step;

QString Degrees_Text(int degrees)
{
    return QString::number(degrees) + Text("Dim_Degree_Short");
}

// For 1.4 this reads 1.4, the unit, then +/- 0.2. It is display text only: the limits tested come
// from Press_Limits_Of, where the same step has 1.2 to 1.6, so a changed nominal or tolerance has
// to be changed in both places.
QString Nominal_Text(double nominal)
{
    return QLatin1Char(' ') + Check_Number_Text(nominal) + QLatin1Char(' ') + Text("Dim_Bar_Long")
           + QStringLiteral(" +/- ") + Check_Number_Text(0.2) + QLatin1Char('.');
}

}  // namespace

void Clear_Code()
{
    // Without this, cells of a longer earlier program would stay behind a shorter new one.
    Wizard_Code.fill(0);
    Wizard_Code_Pos = 0;
}

// Writes the cells from cell 1 on, then nine tail cells if ok_message is zero or more. It runs
// nothing; that is left to Wizard_Run. The number after a condition is a jump counted from its own
// cell: when the condition is false, Wizard_Run goes on at that cell plus the number, and when it
// is true, at the cell right after it.
void Load_Program(std::initializer_list<Cell> cells, int ok_message)
{
    Clear_Code();
    for (const Cell cell : cells)
        Wizard_Add_Code(cell.Value);
    if (ok_message >= 0) {
        // The common success tail: data panel hidden, the message on the
        // green picture with the detail text, 3000 ms, next step.
        const std::initializer_list<Cell> ok_tail = {
            Act::Hide_Data_Panel, Op::Message,  ok_message, Msg_Picture::Green, Msg_Colour_Success,
            Act::Append_Detail,   Op::Wait,     3000,       Op::Next_Step};
        for (const Cell cell : ok_tail)
            Wizard_Add_Code(cell.Value);
    }
    // Wizard_Add_Code used the position as its write mark. Wizard_Run steps forward before it
    // reads, so 0 makes it begin at cell 1.
    Wizard_Code_Pos = 0;
}

// Returns false only for a code without a case, which Wizard_Next_Step reports as a step error. A
// step that ends the check in failure still returns true, because its code was known.
bool Build_Step(std::int32_t code)
{
    // Begin, Petrol, Factory_Settings and the ending steps do not call this, so the flag keeps its
    // earlier value through them.
    const auto checked = [](bool engine_off_allowed) { Wizard_Engine_Off_Allowed = engine_off_allowed; };
    switch (static_cast<Step>(code)) {
    case Step::Begin:
        Load_Program({Act::Begin, Op::Next_Step});
        return true;
    case Step::Petrol:
        Wizard_Value_Text.clear();
        Load_Program({Act::Petrol, Op::Next_Step});
        return true;
    case Step::Factory_Settings:
        // Once the first write is saved, cell 9 plus 7 leads to 16, Default_Calibration; after the
        // second, 20 plus 10 leads to 30, Clear_Detail. Data_Not_Saved clears the saved flag as it
        // reads it, so the first report cannot stand for the second. A cell added or removed in
        // between shifts these targets. With its tail the program fills 39 cells.
        Wizard_Value_Text.clear();
        // Each default goes out, then its saved report is waited for in
        // waits of 300 ms, six at most, before the step fails.
        Load_Program({Op::Message, Msg_Default, Msg_Picture::Yellow, Msg_Colour_Progress,
                      Act::Factory_Configuration,
                      Op::Wait, 300, If::Data_Not_Saved, 7, Op::Loop, 4, 5, 0, Op::Skip, 11,
                      Act::Default_Calibration,
                      Op::Wait, 300, If::Data_Not_Saved, 10, Op::Loop, 4, 5, 0,
                      Op::Message, Msg_Err_Default, Msg_Picture::Red, Msg_Colour_Failure, Act::End_Check,
                      Act::Clear_Detail},
                     Msg_OK_Default);
        return true;
    case Step::Petrol_Injectors:
        // Fault_Found is true for any text held here, so an old one must go first. Without a
        // fault, cell 7 plus 7 leads to 14, Clear_Detail, past the red message and End_Check.
        Wizard_Value_Text.clear();
        checked(false);
        Load_Program({Op::Message, Msg_Petrol_Inject, Msg_Picture::Yellow, Msg_Colour_Progress,
                      Act::Check_Petrol_Injectors, If::Fault_Found, 7,
                      Op::Message, Msg_Blank, Msg_Picture::Red, Msg_Colour_Failure, Act::Append_Detail, Act::End_Check,
                      Act::Clear_Detail},
                     Msg_OK_Petrol_Inject);
        return true;
    case Step::Temperatures:
        Wizard_Value_Text.clear();
        checked(false);
        Load_Program({Op::Message, Msg_Temp_Sensor, Msg_Picture::Yellow, Msg_Colour_Progress,
                      Op::Wait, 2000, Act::Check_Temperatures},
                     Msg_OK_Temp_Sensor);
        return true;
    case Step::Pressures:
        Wizard_Value_Text.clear();
        checked(false);
        Load_Program({Act::Gas_Cylinder_1, Op::Message, Msg_Press_Sensor, Msg_Picture::Yellow, Msg_Colour_Progress,
                      Op::Wait, 2000, Act::Check_Pressures},
                     Msg_OK_Press_Sensor);
        return true;
    case Step::Reducer_Warm:
        Wizard_Value_Text = Degrees_Text(21);
        checked(false);
        // Heated starts this clock at its first poll below 21.0 degrees. Each failed poll goes
        // back to the Wait, as cell 10 minus 3 is 7. The detail text set above is also quoted in
        // Heated's failure message.
        run.Heat_Since.invalidate();
        Load_Program({Act::Petrol, Op::Message, Msg_Temp_Vap, Msg_Picture::Yellow, Msg_Colour_Progress,
                      Act::Append_Detail, Op::Wait, 300, If::Reducer_At_21_Degrees, -3},
                     Msg_OK_Temp_Vap);
        return true;
    case Step::Reducer_Pressure:
        Wizard_Value_Text = Nominal_Text(1.4);
        checked(false);
        Load_Program({Act::Gas_Cylinder_1, Op::Message, Msg_Press_Vap, Msg_Picture::Yellow, Msg_Colour_Progress,
                      Act::Append_Detail, Act::Show_Reducer_Limits, Op::Wait, 2000, Act::Check_Reducer_Pressure},
                     Msg_OK_Press_Vap);
        return true;
    case Step::Manifold_Pressure:
        Wizard_Value_Text = Nominal_Text(0.4);
        checked(false);
        Load_Program({Act::Gas_Cylinder_1, Op::Message, Msg_Press_Coll, Msg_Picture::Yellow, Msg_Colour_Progress,
                      Act::Append_Detail, Act::Show_Manifold_Limits, Op::Wait, 2000, Act::Check_Manifold_Pressure},
                     Msg_OK_Press_Coll);
        return true;
    case Step::Differential_Pressure:
        Wizard_Value_Text = Nominal_Text(1);
        checked(false);
        Load_Program({Act::Gas_Cylinder_1, Op::Message, Msg_Press_Diff, Msg_Picture::Yellow, Msg_Colour_Progress,
                      Act::Append_Detail, Act::Show_Differential_Limits, Op::Wait, 2000,
                      Act::Check_Differential_Pressure},
                     Msg_OK_Press_Diff);
        return true;
    case Step::Tightness:
        Wizard_Value_Text.clear();
        checked(false);
        run.Tightness_Armed = false;
        // The order matters: the reference is taken 1000 ms after the gas action, and only then
        // does the petrol action start the 10000 ms before the comparison.
        Load_Program({Op::Message, Msg_Tightness, Msg_Picture::Yellow, Msg_Colour_Progress,
                      Act::Gas_Cylinder_1, Op::Wait, 1000, Act::Take_Tightness_Reference,
                      Act::Petrol, Op::Wait, 10000, Act::Check_Tightness},
                     Msg_OK_Tightness);
        return true;
    case Step::Injection_Detect:
        Wizard_Value_Text.clear();
        checked(false);
        Load_Program({Act::Petrol, Op::Message, Msg_Injection, Msg_Picture::Yellow, Msg_Colour_Progress,
                      Act::Detect_Injection},
                     Msg_OK_Injection);
        return true;
    case Step::Injection_Choice:
        Wizard_Value_Text.clear();
        checked(false);
        Load_Program({Act::Petrol, Op::Message, Msg_Injection_Set, Msg_Picture::Yellow, Msg_Colour_Progress,
                      Act::Ask_Injection},
                     Msg_OK_Injection);
        return true;
    case Step::Reducer_Hot:
        Wizard_Value_Text = Degrees_Text(50);
        checked(false);
        // Heated leaves the clock running on success, so time counted since Reducer_Warm would
        // otherwise use up this step's bound.
        run.Heat_Since.invalidate();
        Load_Program({Act::Petrol, Op::Message, Msg_Temp_Vap, Msg_Picture::Yellow, Msg_Colour_Progress,
                      Act::Append_Detail, Op::Wait, 300, If::Reducer_At_50_Degrees, -3},
                     Msg_OK_Temp_Vap);
        return true;
    case Step::RPM_Scaler_And_Threshold:
        Wizard_Value_Text.clear();
        checked(true);
        Load_Program({Act::Petrol, Op::Message, Msg_RPM_Scaler, Msg_Picture::Yellow, Msg_Colour_Progress,
                      Act::Search_RPM_Scaler},
                     Msg_OK_RPM_Scaler);
        return true;
    case Step::RPM_Scaler_Only:
        Wizard_Value_Text.clear();
        checked(true);
        // Runs the same action as RPM_Scaler_And_Threshold; within the program only the two
        // messages differ.
        Load_Program({Act::Petrol, Op::Message, Msg_RPM_Scaler_Only, Msg_Picture::Yellow, Msg_Colour_Progress,
                      Act::Search_RPM_Scaler},
                     Msg_OK_RPM_Scaler_Only);
        return true;
    case Step::Auto_Calibration:
        Wizard_Value_Text.clear();
        checked(false);
        // When the calibration has completed, cell 8 plus 7 leads to 15, the first cell of the
        // tail. No Clear_Detail stands in between, so the tail meets the detail text as the
        // calibration left it.
        Load_Program({Act::Petrol, Op::Message, Msg_AutoCalibr, Msg_Picture::Yellow, Msg_Colour_Progress,
                      Act::Auto_Calibration, If::Calibration_Not_Completed, 7,
                      Op::Message, Msg_Blank, Msg_Picture::Red, Msg_Colour_Failure, Act::Append_Detail, Act::End_Check},
                     Msg_OK_AutoCalibr);
        return true;
    case Step::Completion:
        // Must be set before the program runs: Wizard_End gives back the configuration found at
        // Start while this is false, which would undo the finished check.
        run.Completed = true;
        Load_Program({Op::Message, Msg_Completion, Msg_Picture::Green, Msg_Colour_Success, Act::End_Check});
        Wizard_Run();
        return true;
    case Step::Stopped:
        Load_Program({Op::Message, Msg_Stopped, Msg_Picture::Red, Msg_Colour_Failure, Act::End_Check});
        // Run at once, since Wizard_Stop only builds this step and does not run it. Completed
        // stays false, so a factory configuration already sent can be given back.
        Wizard_Run();
        return true;
    case Step::Engine_Off:
        Wizard_Value_Text = Wizard_Message_Text(Msg_Engine_Off);
        // Wizard_Fail loads its own program and appends the detail text, so the text has to be in
        // place before the call.
        Wizard_Fail();
        return true;
    case Step::Engine_And_Manifold_Off:
        Wizard_Value_Text = Wizard_Message_Text(Msg_Engine_PressColl_Off);
        Wizard_Fail();
        return true;
    default:
        return false;
    }
}

}  // namespace check_parts

// While the list is built, the position is the write mark. It is raised before the write, so the
// first step lands in cell 1 and cell 0 stays unused.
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

// Expects Wizard_Running to be set already, as Start_Press does. It resets the run, copies what
// the ECU holds, writes the list and builds its first step. The longest list has three opening
// steps, ten checks, one RPM step and two closing steps, 16 in all.
void Wizard_Build_Steps()
{
    if (TTimer* cut_off = Live_Host().Timer_Cut_Off())
        cut_off->Set_Interval(5000);
    // A new run: nothing of the last one's list, program or reports.
    Wizard_Steps.fill(0);
    Clear_Code();
    run = Run_State{};
    // Start_Press measures from here to tell a double click from a Stop. It has to follow the
    // reset of run, which would wipe it.
    run.Started.start();
    // What the ECU holds, never the record or a window's edit: a copy of
    // its image (a main window's change on its way counts as the ECU's). A
    // part the copy does not know is never given back.
    run.Found = ECU_Image_Copy();
    if (run.Found.Configuration_Known)
        run.Found_At_Start = Give_Back_Configuration(run.Found);
    if (run.Found.Curve_Known)
        run.Curve_At_Start = Curve_Found{run.Found.Petrol, run.Found.Gas, run.Found.Idle};
    Wizard_Code_Error_Shown = false;
    Wizard_Step_Error_Shown = false;
    Wizard_Hold = false;
    Wizard_Step_Pos = 0;
    const auto add = [](Check_Step step) { Wizard_Add_Step(Code(step)); };
    add(Check_Step::Begin);
    add(Check_Step::Petrol);
    add(Check_Step::Factory_Settings);
    const auto check_steps = [add] {
        for (const Check_Step step :
             {Check_Step::Petrol_Injectors, Check_Step::Temperatures, Check_Step::Pressures, Check_Step::Reducer_Warm,
              Check_Step::Manifold_Pressure, Check_Step::Reducer_Pressure, Check_Step::Differential_Pressure,
              Check_Step::Tightness})
            add(step);
        // Decided now, before the factory settings step has run, and not looked at again when the
        // step's turn comes.
        add(Inject_Detect_On ? Check_Step::Injection_Detect : Check_Step::Injection_Choice);
        add(Check_Step::Reducer_Hot);
    };
    if (!Engine_Running) {
        if (PressureCollector_Current == 0) {
            // Nothing else may follow on a stopped engine: the factory
            // settings, then the failure.
            add(Check_Step::Engine_And_Manifold_Off);
            Wizard_Step_Pos = 0;
            Wizard_Next_Step();
            return;
        }
        // The RPM step goes ahead of the checks here because it allows a stopped engine, while
        // each of the checks withdraws that permission.
        add(RPM_Sensitiv_On ? Check_Step::RPM_Scaler_And_Threshold : Check_Step::RPM_Scaler_Only);
        check_steps();
    } else {
        check_steps();
        // The two conditions are joined before the choice is made: either one alone is enough for
        // RPM_Scaler_Only.
        add(!RPM_Sensitiv_On || Configuration.RPM_Virtual ? Check_Step::RPM_Scaler_Only
                                                          : Check_Step::RPM_Scaler_And_Threshold);
    }
    add(Check_Step::Auto_Calibration);
    add(Check_Step::Completion);
    // Back to 0, so that the increment in Wizard_Next_Step lands on Begin.
    Wizard_Step_Pos = 0;
    Wizard_Next_Step();
}

// RPM_Set_Continue also calls this, so the position must still stand on the RPM step when its
// dialog closes.
void Wizard_Next_Step()
{
    ++Wizard_Step_Pos;
    // Tested before the list is read; a position outside it is reported with code 0.
    if (Wizard_Step_Pos < 1 || Wizard_Step_Pos > Wizard_Step_Cells) {
        Step_Error(Wizard_Step_Pos, 0);
        return;
    }
    const std::int32_t code = Wizard_Steps[static_cast<std::size_t>(Wizard_Step_Pos)];
    if (!Build_Step(code))
        Step_Error(Wizard_Step_Pos, code);
}

}  // namespace drova
