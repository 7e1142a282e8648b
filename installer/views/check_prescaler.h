#pragma once
// The shared prescaler and threshold search as the installation check's RPM
// step, without a window of its own: the source and threshold being tried
// in the main window's value panels, its result handed to the check as the
// step's detail text. Started and stopped by the check, stepped after every
// answer. A stopped search (Stop, or the program closing) restores the
// factory threshold and source before the check ends.

#include <QString>

#include "config/temporary_runs.h"
#include "link/reply_ticks.h"
#include "tools/rpm_scaler.h"

class TForm_DrovaGAS;

namespace drova {

// The search's waits as answer counts: the short wait and a threshold change
// are the program's short wait; the restored source settles for 3000 ms.
struct Check_Scaler_Ticks {
    int Short = 5;
    int Change = 3;
    int Restore_Source = 1;
};
// reply_delay and delay_compensation: the settings' (ms). A reply delay of 0
// (a settings file the settings window never checked) counts as 1.
Check_Scaler_Ticks Check_Scaler_Tick_Counts(int reply_delay, int delay_compensation, int short_wait_ms);

// The step's detail text after a search: "<<1:2>>" for a source alone,
// "<<1:2>>  <<2.5v>>" with the threshold (volts as the system writes them,
// then the volt unit); a failed search gives its message.
QString Check_Scaler_Result_Text(bool good, bool with_threshold, const QString& source, int threshold);

// The main window's value panels for a search: the source, and the
// threshold only when the search includes it; the values empty.
void Show_Scaler_Panels(TForm_DrovaGAS& window, bool with_threshold);

class Check_Prescaler_Wiring {
public:
    explicit Check_Prescaler_Wiring(TForm_DrovaGAS& window);
    ~Check_Prescaler_Wiring();
    Check_Prescaler_Wiring(const Check_Prescaler_Wiring&) = delete;
    Check_Prescaler_Wiring& operator=(const Check_Prescaler_Wiring&) = delete;

    const RPM_Scaler_Search& Search() const { return search_; }
    // The window goes without an ECU to restore: the search ends now.
    void End_Now();

private:
    void Start();
    void Stop();
    void Tick();
    void End();
    void Show_Source(const QString& name);
    void Show_Threshold(int threshold);

    TForm_DrovaGAS& window_;
    RPM_Scaler_Search search_;
    Reply_Tick_List::Registration tick_;
    Temporary_Run_Registration temporary_;
    QString stop_text_;
    bool stop_engine_off_ = false;
    bool stop_asked_ = false;
};

}  // namespace drova
