#pragma once
// The automatic search for an RPM source (prescaler) and, where the firmware
// has one, a sensitivity threshold at which the ECU reads a plausible idle
// speed. Pure: one step per answer; the window carries out what a step asks
// for and paints the panels in the colours the search gives them.

#include <QString>

enum class Scaler_Colour { Face, Pink, Yellow, Pale_Green, Mid_Green, Green };

struct RPM_Scaler_Panels {
    Scaler_Colour RPM = Scaler_Colour::Pink;
    Scaler_Colour Scaler = Scaler_Colour::Pink;
    Scaler_Colour Sensitiv = Scaler_Colour::Pink;
    Scaler_Colour Comments = Scaler_Colour::Pink;
};

struct RPM_Threshold_Row {
    int Nominal, Lower, Upper;  // 0.01 V
};
inline constexpr RPM_Threshold_Row RPM_Threshold_Rows[4] = {
    {250, 230, 270}, {6, 5, 7}, {600, 550, 650}, {1600, 1500, 1700}};
inline constexpr int RPM_Factory_Sensitiv = 250;
inline constexpr int RPM_Factory_Source_Pos = 3;  // "1:3"
inline constexpr int RPM_Source_Count = 6;

// How a program runs the search. The guided check of the installer starts it
// with the engine already on petrol and waits its own time after restoring
// the source.
struct RPM_Scaler_Options {
    bool Petrol_Step = true;       // the first step switches the ECU to petrol
    int Restore_Source_Ticks = 0;  // answers after the restored source; 0: the short wait
};

class RPM_Scaler_Search {
public:
    enum class Kind { None, Petrol_Mode, Set_Sensitiv, Set_Source, Checked, Ended };
    struct Step {
        Kind What = Kind::None;
        int Value = 0;  // threshold (0.01 V) or source position 1..6
    };

    // short_ticks and change_ticks: answers per wait, from the sweep's counts.
    void Start(bool with_threshold, int short_ticks, int change_ticks, RPM_Scaler_Options options = {});
    // The mode of the next search (and of the window's texts), while none runs.
    void Choose_Mode(bool with_threshold);
    // The user stopped (or closed the window): the restore steps follow the
    // current wait and set the factory threshold and source; no success.
    void Stop();
    // The program closes: the restore steps follow at the next answer and
    // set the threshold and source found at the start (sensitiv in 0.01 V,
    // source_pos 1..6) instead of the factory ones, one answer apart; a
    // search that has sent its result keeps it. A second call hurries.
    void Give_Back(int sensitiv, int source_pos);
    bool Given_Back() const { return given_back_; }
    // Ends the search at once, without the restore (no ECU to send it to).
    void Abort();
    // One answer with the engine speed the ECU reported.
    Step Tick(int speed);

    bool Running() const { return running_; }
    // Settings are being tried: the ECU is told a measurement runs. Not
    // during the restore nor for the result's threshold.
    bool Measuring() const { return running_ && state_ < 7; }
    bool Stopped() const { return stopped_; }
    bool With_Threshold() const { return with_threshold_; }
    bool Good() const { return good_; }
    int State() const { return state_; }
    int Countdown() const { return countdown_; }
    int Source_Pos() const { return source_pos_; }
    int Row() const { return row_; }
    int Level() const { return level_; }
    // Language key of the comment to show now, and of the result at the end.
    const QString& Comment_Key() const { return comment_key_; }
    const QString& Result_Key() const { return result_key_; }
    const RPM_Scaler_Panels& Panels() const { return panels_; }

private:
    Step Set_Sensitiv(int v);
    Step Set_Source(int position);
    Step Check(int speed, int& next);
    void Paint_All(Scaler_Colour c);

    bool running_ = false;
    bool with_threshold_ = false;
    bool good_ = false;
    bool stopped_ = false;
    bool given_back_ = false;
    int restore_sensitiv_ = RPM_Factory_Sensitiv;
    int restore_source_pos_ = RPM_Factory_Source_Pos;
    int state_ = 0;
    int countdown_ = 0;
    int source_pos_ = 1;
    int row_ = 0;
    int level_ = 0;
    int reference_ = 0;
    int short_ = 5;
    int change_ = 3;
    RPM_Scaler_Options options_;
    QString comment_key_;
    QString result_key_;
    RPM_Scaler_Panels panels_;
};

// A search run without the prescaler window (inside the installer's guided
// check): the ECU's measuring flag follows it as it follows the window's.
// Null while no such search is bound.
extern const RPM_Scaler_Search* RPM_Scaler_Windowless;
