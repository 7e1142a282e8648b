#pragma once
// The shared automatic calibration as the installation check's step: shown
// in the main window's message panel, gauge and value panels, started and
// stopped by the check, stepped after every answer, its end handed back.

#include <QColor>
#include <QElapsedTimer>
#include <QString>

#include <cstdint>

#include "config/acb_page_view.h"
#include "installer/install_check_messages.h"
#include "link/reply_ticks.h"

class TForm_DrovaGAS;

namespace drova {

class Drova_ACB_View : public ACB_Page_View {
public:
    explicit Drova_ACB_View(TForm_DrovaGAS& window) : window_(window) {}

    void Prompt(const QString& text) override;
    void Gauge(int progress, int maximum) override;
    int Gauge_Progress() override;
    int Gauge_Maximum() override;
    bool Start_Down() override { return down_; }
    void Start_Button(bool down, const QString& caption) override;
    void Petrol_Gas_Averages(const QString& petrol, const QString& gas) override;
    void Gas_Fors_Press(const QString& cylinders) override;
    void Curve_Changed() override;
    void Configuration_Shown() override;

    // The check's Start: the value panels captioned, the gauge from 0.
    void Begin();
    // The run's end, however it came: the gauge goes.
    void End();
    // From a Stop to the run's end its stop program gives the ECU back what
    // Start found: the panel says so instead of the program's own steps
    // (which read as if calibrating went on), the gauge turns busy and the
    // Start control says to wait.
    void Giving_Back(const QString& text);
    bool Giving_Back() const { return giving_back_; }

private:
    TForm_DrovaGAS& window_;
    bool down_ = false;
    bool giving_back_ = false;
};

// Made with the check's wiring, for the main window's life.
class Check_Calibration_Wiring {
public:
    explicit Check_Calibration_Wiring(TForm_DrovaGAS& window);
    ~Check_Calibration_Wiring();
    Check_Calibration_Wiring(const Check_Calibration_Wiring&) = delete;
    Check_Calibration_Wiring& operator=(const Check_Calibration_Wiring&) = delete;

    // The window goes: a run ends now on petrol, what Start found back in
    // the record (no answer will come for its stop program).
    void End_Now();

    // The engine-running bit dropped, or came back, under the run.
    void Engine_Stopped();
    void Engine_Runs();

private:
    void Start();
    void Stop();
    void Tick();
    // Why the run is given up, shown now; its message when it has ended.
    void Show_Stop();

    Drova_ACB_View view_;
    Reply_Tick_List::Registration tick_;
    bool was_running_ = false;
    bool stopped_ = false;
    QElapsedTimer stalled_since_;
    QString stop_text_;
    Msg_Picture stop_picture_ = Msg_Picture::Red;
    QColor stop_colour_;
};

// The averages as the check shows them, in ms with two decimals rounded to
// three significant digits (3456 us: 3.45, 12345 us: 12.30); "0" without a
// sample.
QString Check_ACB_Average_Text(std::int32_t sum, std::int32_t count);

// For the live host: the run counts the answers' samples, shows their
// averages and ends on a stalled engine while the check's calibration runs.
bool Check_ACB_Down();
void Check_ACB_Petrol_Mean(int petrol_time_avg);
void Check_ACB_Engine(bool running);

}  // namespace drova
