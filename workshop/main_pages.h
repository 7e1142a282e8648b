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

}  // namespace Main_Page
