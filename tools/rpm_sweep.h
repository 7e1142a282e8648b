#pragma once
// The RPM settings window's sensitivity sweep: the threshold scale of 73
// steps, the waits counted in answers, the six-state sweep with its restore,
// the speeds recorded per step and the search for a flat range. Pure: the
// window carries out the actions the sweep asks for.

#include <array>
#include <cstdint>

inline constexpr int RPM_Sweep_Steps = 73;       // 0.01 V .. 20.00 V
inline constexpr int RPM_Scale_Steps = 83;       // the scale goes on to 25.00 V
inline constexpr int RPM_Sensitiv_Min = 1;       // 0.01 V
inline constexpr int RPM_Sensitiv_Max = 2000;    // 20.00 V
inline constexpr int RPM_Change_Time_Default = 960;  // ms, at each opening and each sweep

// Threshold of scale step i in hundredths of a volt; 0 outside 1..83.
int Step_Index_To_Sensitivity(int index);
// The step nearest to threshold v (halfway takes the lower); index unchanged
// for 0 or above 25.00 V.
int RPM_Sensitivity_To_Index(int v, int index);
// The sensitivity up-down's step after it reached position: 1 up to 0.10 V,
// 10 up to 3.00 V, 50 above (at 0.10 V and 3.00 V by the direction).
int RPM_Sensitiv_Step(int position, int step, bool going_up);

// The sweep's waits as answer counts, from P = reply delay + compensation.
struct RPM_Tick_Counts {
    int Short = 5;
    int Long = 5;
    int Change = 3;
    int Change_Time = 0;  // ms: P x Change
    int Gauge_Max = 0;    // every answer of a whole sweep
};
// change_ms: the window's step time while it is open, else the short wait;
// short_ms: the program's short wait (Program_Profile::RPM_Short_Wait_Ms).
RPM_Tick_Counts RPM_Compute_Tick_Counts(int reply_delay, int delay_compensation, int change_ms, int short_ms);

// The speeds recorded at steps 1..73.
struct RPM_Sweep_Values_Table {
    std::array<std::uint16_t, RPM_Sweep_Steps> Values{};
    int Index = RPM_Sweep_Steps;  // the step whose threshold is in force
    void Clear();
    // The speed at step index; ignored outside 1..73.
    void Store(int index, int speed);
    int At(int index) const;  // 0 outside 1..73
};

// A run of steps over which the speed stays flat within tolerance %.
struct RPM_Flat_Range {
    int Start = 0;
    int End = 0;
    int Length = 0;
    int Count = 0;  // runs that became the best
    bool Found() const { return Start != 0 && End != 0; }
    int Middle() const { return Start + (End - Start) / 2; }
};
// The longest flat run between steps a and b (the "max point" mode).
RPM_Flat_Range Select_Flat_Range(const RPM_Sweep_Values_Table& table, int a, int b, int tolerance = 5);

// The sweep's steps, one per answer while it runs.
class RPM_Sweep {
public:
    enum class Action {
        None,
        Auto_Filter_On,      // the automatic filter on, '\' marked for sending
        Petrol_Mode,         // Pending_Command := petrol mode
        First_Threshold,     // controls off, the threshold sent
        Next_Threshold,      // Position moved one step up, the threshold sent
        Restore_Threshold,   // the saved threshold back, 0x80 marked for sending
        Restore_Auto_Filter, // the saved automatic filter back, '\' marked
        Done,                // controls as before, the button up
    };

    // Starts from the saved settings; the threshold starts at its minimum.
    void Start(const RPM_Tick_Counts& ticks, int saved_sensitiv, bool saved_auto_filter);
    // The user stopped it: the threshold jumps to the top and the restore
    // follows when the current wait runs out.
    void Stop();
    // The program closes: as Stop, but the restore follows at the next
    // answer and waits one answer after each of its frames (the window
    // queues them, so none waits for another); a second call hurries.
    void Give_Back();
    // Ends the sweep at once, without the restore (the ECU it found its
    // values on no longer answers: nothing goes to another one).
    void Abort();
    // One answer; nothing while not connected.
    Action Tick(bool connected);

    bool Running() const { return running_; }
    // The thresholds are being stepped: the ECU is told a measurement runs.
    // Not once stopped, nor during the restore, whose frames end it.
    bool Measuring() const { return running_ && !stopped_ && state_ <= 4; }
    bool Stopped() const { return stopped_; }
    bool Given_Back() const { return given_back_; }
    int State() const { return state_; }
    int Countdown() const { return countdown_; }
    int Position() const { return position_; }  // threshold in force, 0.01 V
    int Step() const { return step_; }
    int Saved_Sensitiv() const { return saved_sensitiv_; }
    bool Saved_Auto_Filter() const { return saved_auto_filter_; }
    int Gauge() const { return gauge_; }
    int Gauge_Max() const { return gauge_max_; }

private:
    RPM_Tick_Counts ticks_;
    bool running_ = false;
    bool stopped_ = false;
    bool given_back_ = false;
    int state_ = 0;
    int countdown_ = 0;
    int position_ = RPM_Sensitiv_Min;
    int step_ = 1;
    int saved_sensitiv_ = 0;
    bool saved_auto_filter_ = false;
    int gauge_ = 0;
    int gauge_max_ = 0;
};
