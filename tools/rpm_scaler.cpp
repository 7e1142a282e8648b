/*
 * Looks for a source position, and with a threshold also a sensitivity, at which the engine speed
 * reads as idle. Start arms the search; each Tick counts one answer and, when the wait runs out,
 * does the step of state_ and returns what the caller has to carry out. States 1 to 3 try
 * settings, 7 and 8 put values back, 9 sends the nominal threshold after a success and 10 ends.
 * Without a threshold, 2 is already the check and 3, 8 and 9 are not used. Stop and Give_Back lead
 * into state 7, so Tick must go on until it returns Ended.
 */
#include "tools/rpm_scaler.h"

#include <algorithm>
#include <cstdlib>

const RPM_Scaler_Search* RPM_Scaler_Windowless = nullptr;

namespace {

// Both ends count as idle: 600 and 950 pass, 599 and 951 do not.
constexpr int Idle_Min = 600;
constexpr int Idle_Max = 950;
// These bounds only choose the panels' pink or yellow; whether a setting passes depends on the
// idle range.
constexpr int Plausible_Min = 500;
constexpr int Plausible_Max = 7000;
constexpr int Steady_Within = 100;

int Level_Value(const RPM_Threshold_Row& row, int level)
{
    return level == 2 ? row.Lower : level == 3 ? row.Upper : row.Nominal;
}

}  // namespace

void RPM_Scaler_Search::Paint_All(Scaler_Colour c)
{
    panels_.RPM = c;
    panels_.Scaler = c;
    panels_.Comments = c;
    panels_.Sensitiv = with_threshold_ ? c : Scaler_Colour::Face;
}

void RPM_Scaler_Search::Start(bool with_threshold, int short_ticks, int change_ticks, RPM_Scaler_Options options)
{
    with_threshold_ = with_threshold;
    options_ = options;
    stopped_ = false;
    given_back_ = false;
    // An earlier search may have been given back with other values, so the factory ones are set
    // anew.
    restore_sensitiv_ = RPM_Factory_Sensitiv;
    restore_source_pos_ = RPM_Factory_Source_Pos;
    short_ = std::max(1, short_ticks);
    change_ = std::max(1, change_ticks);
    running_ = true;
    good_ = false;
    state_ = options_.Petrol_Step ? 0 : 1;
    row_ = 0;
    level_ = 0;
    source_pos_ = 1;
    reference_ = 0;
    // A countdown of 1 lets the very next answer act.
    countdown_ = 1;
    comment_key_.clear();
    result_key_.clear();
    Paint_All(Scaler_Colour::Pink);
}

// The state numbers mean different steps in the two modes, so the mode must not change under a
// running search.
void RPM_Scaler_Search::Choose_Mode(bool with_threshold)
{
    if (!running_)
        with_threshold_ = with_threshold;
}

// The countdown is left alone, so the restore begins only when the current wait has run out. From
// state 7 on the search is already finishing and keeps its outcome.
void RPM_Scaler_Search::Stop()
{
    if (!running_ || state_ >= 7)
        return;
    state_ = 7;
    good_ = false;
    stopped_ = true;
    // Without a threshold only the source goes back: the text says so.
    result_key_ = with_threshold_ ? QStringLiteral("Label_RPM_Comment_Set_Stopped")
                                  : QStringLiteral("Label_RPM_Comment_Set_Stopped_S");
}

void RPM_Scaler_Search::Give_Back(int sensitiv, int source_pos)
{
    // Ended, or the last step has sent the result: nothing of the search's
    // own is left to put back.
    if (!running_ || state_ == 10)
        return;
    // Only the first call takes the values; a later one merely shortens the wait.
    if (!given_back_) {
        given_back_ = true;
        stopped_ = true;
        good_ = false;
        restore_sensitiv_ = sensitiv;
        restore_source_pos_ = source_pos;
        // A restore already under way starts again with these values, and
        // the text says which values they are.
        state_ = 7;
        result_key_ = with_threshold_ ? QStringLiteral("Label_RPM_Comment_Set_Given_Back")
                                      : QStringLiteral("Label_RPM_Comment_Set_Given_Back_S");
    }
    countdown_ = 1;
}

// No Ended step follows: Tick returns empty steps from here on, and the keys and panels stay as
// they were.
void RPM_Scaler_Search::Abort()
{
    running_ = false;
}

// The wait set here runs before the next state acts. With change_ at 3, two answers pass idle and
// the third does the next step.
RPM_Scaler_Search::Step RPM_Scaler_Search::Set_Sensitiv(int v)
{
    countdown_ = change_;
    comment_key_ = QStringLiteral("Label_RPM_Comment_Set_Sensitiv");
    return {Kind::Set_Sensitiv, v};
}

RPM_Scaler_Search::Step RPM_Scaler_Search::Set_Source(int position)
{
    countdown_ = short_;
    comment_key_ = QStringLiteral("Label_RPM_Comment_Set_Scaler");
    return {Kind::Set_Source, position};
}

// Judges the speed under the settings in force and picks the following state through next. It also
// leaves good_ for state 1, which reads it to choose between the next level and the next row.
RPM_Scaler_Search::Step RPM_Scaler_Search::Check(int speed, int& next)
{
    countdown_ = short_;
    comment_key_ = QStringLiteral("Label_RPM_Comment_Set_Check");
    Paint_All(speed < Plausible_Min || speed > Plausible_Max ? Scaler_Colour::Pink : Scaler_Colour::Yellow);
    const bool idle = speed >= Idle_Min && speed <= Idle_Max;
    if (!with_threshold_) {
        if (idle) {
            reference_ = speed;
            good_ = true;
            result_key_ = QStringLiteral("Label_RPM_Comment_Set_Good_S");
            next = 10;
        } else {
            good_ = false;
            panels_.Scaler = Scaler_Colour::Yellow;
            // Position 6 was the last one, so the search has failed and goes to the restore.
            if (source_pos_ > RPM_Source_Count - 1) {
                result_key_ = QStringLiteral("Label_RPM_Comment_Set_Bad_S");
                next = 7;
            } else {
                ++source_pos_;
                next = 1;
            }
        }
        return {Kind::Checked, speed};
    }
    next = 1;
    if (!idle) {
        good_ = false;
        panels_.Scaler = Scaler_Colour::Yellow;
        // Other sources are tried only at the nominal threshold. After the last source, or a miss
        // at level 2 or 3, next stays 1 with good_ false, and state 1 moves to the next row.
        if (level_ == 1 && source_pos_ < RPM_Source_Count) {
            ++source_pos_;
            next = 2;
        }
    } else {
        panels_.Sensitiv = Scaler_Colour::Green;
        // Level 1 sets the reference for the two levels after it. With 700 as reference, 790 at
        // level 2 passes, while 810 is idle too but 110 away and drops the row.
        if (level_ == 1) {
            reference_ = speed;
            good_ = true;
        } else if (std::abs(speed - reference_) > Steady_Within) {
            good_ = false;
        } else if (level_ == 3) {
            // Nominal, lower and upper threshold have all passed with the same source.
            next = 9;
        }
    }
    if (good_) {
        panels_.Scaler = level_ == 1   ? Scaler_Colour::Pale_Green
                         : level_ == 2 ? Scaler_Colour::Mid_Green
                                       : Scaler_Colour::Green;
        panels_.RPM = panels_.Scaler;
    }
    return {Kind::Checked, speed};
}

RPM_Scaler_Search::Step RPM_Scaler_Search::Tick(int speed)
{
    if (!running_)
        return {};
    if (--countdown_ > 0)
        return {};
    if (state_ == 0) {
        // Both searches start with the engine on petrol.
        countdown_ = short_;
        state_ = 1;
        return {Kind::Petrol_Mode, 0};
    }
    int next = state_;
    Step step;
    if (with_threshold_) {
        switch (state_) {
        case 1:
            // The source found stays set, so state 2 is skipped and only the threshold moves,
            // first to the lower and then to the upper value. For row 1 that is 250, 230, 270.
            if (good_) {
                ++level_;
                step = Set_Sensitiv(Level_Value(RPM_Threshold_Rows[row_ - 1], level_));
                next = 3;
            } else if (row_ < 4) {
                // row_ counts from 1, hence the row_ - 1 at each table access. Each new row begins
                // again with source 1.
                ++row_;
                level_ = 1;
                source_pos_ = 1;
                step = Set_Sensitiv(RPM_Threshold_Rows[row_ - 1].Nominal);
                next = 2;
            } else {
                // This step sends nothing, so no helper sets the wait before the restore.
                countdown_ = short_;
                result_key_ = QStringLiteral("Label_RPM_Comment_Set_Bad");
                next = 7;
            }
            break;
        case 2:
            step = Set_Source(source_pos_);
            next = 3;
            break;
        case 3:
            step = Check(speed, next);
            break;
        case 7:
            step = Set_Sensitiv(restore_sensitiv_);
            next = 8;
            break;
        case 8:
            step = Set_Source(restore_source_pos_);
            if (options_.Restore_Source_Ticks > 0)
                countdown_ = options_.Restore_Source_Ticks;
            next = 10;
            break;
        case 9:
            // The last threshold tried was the upper one, so the nominal value has to be sent
            // again.
            step = Set_Sensitiv(RPM_Threshold_Rows[row_ - 1].Nominal);
            result_key_ = QStringLiteral("Label_RPM_Comment_Set_Good");
            next = 10;
            break;
        default:
            break;
        }
    } else {
        switch (state_) {
        case 1:
            step = Set_Source(source_pos_);
            next = 2;
            break;
        case 2:
            step = Check(speed, next);
            break;
        case 7:
            step = Set_Source(restore_source_pos_);
            next = 10;
            break;
        default:
            break;
        }
    }
    // For a close each restored value goes one answer after the other.
    if (given_back_ && (state_ == 7 || state_ == 8))
        countdown_ = 1;
    // The wait after the last command is over. The result text, held back until now, becomes the
    // comment, and good_ picks the final colour.
    if (state_ == 10) {
        running_ = false;
        comment_key_ = result_key_;
        Paint_All(good_ ? Scaler_Colour::Green : Scaler_Colour::Pink);
        return {Kind::Ended, 0};
    }
    state_ = next;
    return step;
}
