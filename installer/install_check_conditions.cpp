// The installation check's conditions: what a program's condition cell
// finds, for the offset cell after it.
#include "installer/install_check.h"

#include "installer/install_check_parts.h"
#include "link/live_data.h"
#include "link/temperature_table.h"

namespace drova::check_parts {

namespace {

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

}  // namespace

bool Condition_Result(std::int32_t code, bool& known)
{
    using If = Check_Condition;
    known = true;
    switch (static_cast<If>(code)) {
    case If::Calibration_Not_Completed:
        return !ACB_Completed;
    case If::Fault_Found:
        return !Wizard_Value_Text.isEmpty();
    case If::Data_Not_Saved: {
        const bool unsaved = !Wizard_Data_Saved;
        Wizard_Data_Saved = false;
        return unsaved;
    }
    case If::Reducer_At_21_Degrees:
        return Heated(210);
    case If::Reducer_At_50_Degrees:
        return Heated(500);
    default:
        known = false;
        return false;
    }
}

}  // namespace drova::check_parts
