#pragma once
// What a program's screenshot tour needs to show its main window connected
// while no ECU is there: the link's and the live data's values kept and put
// back, the state of a window's controls kept and put back, an
// identification taken as the link takes it, a running engine's answer from
// the simulator's core, and a temperature table while the view is drawn.

#include <QColor>
#include <QPalette>
#include <QPointer>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

// Values put back in reverse order of keeping.
class Kept_Values {
public:
    template <class T>
    void Keep(T& value)
    {
        restores_.push_back([&value, saved = value] { value = saved; });
    }
    // A C array, kept whole.
    template <class T, std::size_t N>
    void Keep(T (&values)[N])
    {
        std::array<T, N> saved{};
        std::copy(std::begin(values), std::end(values), saved.begin());
        restores_.push_back([&values, saved] { std::copy(saved.begin(), saved.end(), std::begin(values)); });
    }
    void Restore()
    {
        for (auto it = restores_.rbegin(); it != restores_.rend(); ++it)
            (*it)();
        restores_.clear();
    }

private:
    std::vector<std::function<void()>> restores_;
};

// The configuration, the link's state and gates, the curve; the live values,
// the status and work-mode state, the simulator's.
void Keep_Link_State(Kept_Values& k);
void Keep_Live_Values(Kept_Values& k);

// Which controls are disabled or hidden, and their texts and colours: the
// connection enables and shows controls and colours the status panels, the
// live data write texts.
struct Widget_State {
    QPointer<QWidget> Widget;
    bool Disabled = false;
    bool Hidden = false;
    bool Checked = false;
    QString Text;
    QPalette Palette;
    QColor Colour;  // a panel's
    bool Port_Cell = false;  // Text is the port cell's whole text, fitted again when put back
};
std::vector<Widget_State> States_Of(QWidget* top);
void Restore_States(const std::vector<Widget_State>& states);

// The identification of a script-family ECU, decoded and taken as the link
// takes it; of its firmware gates only the map control's is set (the others
// reshape the configuration and the curve, which a connected view does not
// show).
struct View_ECU {
    const char* Name;
    const char* Date;
    const char* Version;  // "x.yy"
    int Work_Gas;         // minutes
    int Work_Petrol;
    // Data bytes of the live, configuration, calibration, per-cylinder and map blocks.
    std::array<std::uint8_t, 5> Block_Lens;
    bool Map_Control = false;
};
void Identify_View_ECU(const View_ECU& ecu);
// The port open, the ECU identified and connected, as the link shows them.
void Show_View_Connected(const View_ECU& ecu);

// One live answer of an engine at 1800 rpm, warm, with its pressures at
// their supports, in the work mode set: the simulator's core builds it from
// its bars' positions as the simulator window does (each move, then Apply),
// the live decoder takes it as an answer of the layout up to firmware 3.99.
void Feed_Running_Engine();

// A temperature table for the view when the work folder has none (a fresh
// one has none): 150 °C at code 0, one degree less per code. Removed again
// when it goes; a table of the user's is never touched.
class View_Table {
public:
    View_Table();
    ~View_Table();
    View_Table(const View_Table&) = delete;
    View_Table& operator=(const View_Table&) = delete;

private:
    bool written_ = false;
};
