#pragma once
// The main window's pages in tab order (F1..F8), the one place that numbers
// them. Shared code never sees these numbers: it asks the frame host whether
// a view is shown, and the workshop answers from this list.

namespace Main_Page {

enum Index : int {
    General,
    Configuration,
    Calibration,
    Oscilloscope,
    AutoCalibration,
    Errors,
    Settings,
    About,
};

inline constexpr int Count = About + 1;

// Each page's tab sheet; the language names its caption by this name, and
// its tab reads "F<n> " before it.
inline constexpr const char* Sheet_Names[Count] = {
    "TabSheet_General",         "TabSheet_Configuration", "TabSheet_Calibration", "TabSheet_Oscilloscope",
    "TabSheet_AutoCalibration", "TabSheet_Errors",        "TabSheet_Settings",    "TabSheet_About",
};

}  // namespace Main_Page
