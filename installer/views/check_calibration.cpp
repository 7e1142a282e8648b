#include "installer/views/check_calibration.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>

#include <cmath>

#include "config/acb_actions.h"
#include "config/acb_script.h"
#include "config/acb_state.h"
#include "record/configuration_record.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "installer/install_check.h"
#include "link/live_status.h"
#include "installer/views/drova_main_window.h"
#include "installer/views/drova_panels.h"
#include "platform/views/vcl_controls.h"
#include "platform/state_reset.h"

namespace drova {

namespace {

Drova_ACB_View* bound_view = nullptr;
Check_Calibration_Wiring* bound_wiring = nullptr;

const QString Bad_Lambda_Script = QStringLiteral("Fast calibration with bad lambda");

}  // namespace

void Drova_ACB_View::Prompt(const QString& text)
{
    if (giving_back_)
        return;
    Check_View_Get().Set_Message_Text(text);
}

void Drova_ACB_View::Gauge(int progress, int maximum)
{
    if (giving_back_)
        return;
    if (QProgressBar* gauge = window_.View.Gauge_ACB_Process) {
        gauge->setMaximum(std::max(maximum, 1));
        gauge->setValue(std::clamp(progress, 0, gauge->maximum()));
    }
}

int Drova_ACB_View::Gauge_Progress()
{
    const QProgressBar* gauge = window_.View.Gauge_ACB_Process;
    return gauge && !giving_back_ ? gauge->value() : 0;
}

int Drova_ACB_View::Gauge_Maximum()
{
    const QProgressBar* gauge = window_.View.Gauge_ACB_Process;
    return gauge ? gauge->maximum() : 0;
}

void Drova_ACB_View::Start_Button(bool down, const QString& /*caption*/)
{
    // The check's Start control stays the check's; this is the run's own state.
    down_ = down;
}

void Drova_ACB_View::Petrol_Gas_Averages(const QString& petrol, const QString& gas)
{
    Drova_Main_View& v = window_.View;
    if (v.Panel_Msg_Data1)
        v.Panel_Msg_Data1->setText(petrol);
    if (v.Panel_Msg_Data2)
        v.Panel_Msg_Data2->setText(gas);
}

void Drova_ACB_View::Gas_Fors_Press(const QString& cylinders)
{
    Check_View& view = Check_View_Get();
    view.Release_Gas_Injects();
    for (const QChar c : cylinders)
        if (c.isDigit())
            view.Press_Gas_Inject(c.digitValue());
}

void Drova_ACB_View::Curve_Changed()
{
    Check_View_Get().Calibration_Shown();
}

void Drova_ACB_View::Configuration_Shown()
{
    Check_View_Get().Configuration_Shown();
}

void Drova_ACB_View::Begin()
{
    Drova_Main_View& v = window_.View;
    const QString ms = QStringLiteral(" (") + Lang_Text(QStringLiteral("Dim_MS_Short")) + QLatin1Char(')');
    const QString p = Lang_Text(QStringLiteral("Petrol_Char")) + QLatin1Char('/');
    if (v.Label_Msg_Data1)
        v.Label_Msg_Data1->setText(p + Lang_Text(QStringLiteral("Petrol")) + ms);
    if (v.Label_Msg_Data2)
        v.Label_Msg_Data2->setText(p + Lang_Text(QStringLiteral("Gas")) + ms);
    if (v.Panel_Msg_Data1)
        v.Panel_Msg_Data1->Set_Colour(QColor(255, 255, 0));
    if (v.Panel_Msg_Data2)
        v.Panel_Msg_Data2->Set_Colour(QColor(0, 255, 0));
    const QString none = QLocale().toString(0.0, 'f', 2);
    Petrol_Gas_Averages(none, none);
    // The prescaler search may have hidden the second value.
    Show_Control(v.Panel_Msg_Data2, true);
    Show_Control(v.Label_Msg_Data2, true);
    Show_Control(v.Panel_Msg_Data, true);
    giving_back_ = false;
    if (v.Gauge_ACB_Process) {
        v.Gauge_ACB_Process->setRange(0, 1);
        v.Gauge_ACB_Process->setValue(0);
        v.Gauge_ACB_Process->setVisible(true);
    }
}

void Drova_ACB_View::End()
{
    giving_back_ = false;
    if (QProgressBar* gauge = window_.View.Gauge_ACB_Process) {
        gauge->setRange(0, 1);
        gauge->setValue(0);
    }
    Show_Control(window_.View.Gauge_ACB_Process, false);
}

void Drova_ACB_View::Giving_Back(const QString& text)
{
    giving_back_ = true;
    Check_View_Get().Set_Message_Text(text);
    // No progress of the calibration any more: a busy bar while the ECU
    // takes back its curve and configuration.
    if (QProgressBar* gauge = window_.View.Gauge_ACB_Process) {
        gauge->setRange(0, 0);
        gauge->setVisible(true);
    }
    // Stop stays usable (a further press only hurries nothing), its caption
    // says the check is finishing.
    Check_View_Get().Start_Control(Lang_Text(QStringLiteral("Check_Giving_Back")), true, true);
}

Check_Calibration_Wiring::Check_Calibration_Wiring(TForm_DrovaGAS& window) : view_(window)
{
    bound_view = &view_;
    bound_wiring = this;
    Set_ACB_View(&view_);
    tick_ = Register_Reply_Tick(QStringLiteral("Automatic calibration"), [this] { Tick(); });
    Check_Tool_Steps.ACB_Start = [this] { Start(); };
    Check_Tool_Steps.ACB_Stop = [this] { Stop(); };
}

Check_Calibration_Wiring::~Check_Calibration_Wiring()
{
    End_Now();
    Check_Tool_Steps.ACB_Start = nullptr;
    Check_Tool_Steps.ACB_Stop = nullptr;
    tick_ = {};
    if (&ACB_View() == &view_)
        Set_ACB_View(nullptr);
    bound_view = nullptr;
    bound_wiring = nullptr;
}

void Check_Calibration_Wiring::Start()
{
    // The check waits at this step until the run has ended.
    Wizard_Hold = true;
    ACB_Completed = false;
    stopped_ = false;
    stalled_since_.invalidate();
    if (Settings) {
        // The chosen script's groups and times for today's cylinder count.
        Settings->ACB_Cylinders = Configuration.Inject_Num;
        bool found = false;
        for (int row = 0; row < ACB_SCR_Count; ++row)
            if (ACB_SCR_Record_Name(row) == Settings->ACB_SCR_Type) {
                ACB_Copy_Script_Steps(row);
                found = true;
            }
        // A type of no record keeps the settings file's groups, unless this car
        // cannot run them: then the first record's.
        if (!found && !ACB_Group_String_Valid(Settings->ACB_Script, ACB_Script_Cylinders()))
            ACB_Copy_Script_Steps(0);
        Settings->ACB_Lambda = Settings->ACB_SCR_Type != Bad_Lambda_Script;
        ACB_Default_Last_Gas = Settings->ACB_Lambda ? 20 : 12;
    }
    view_.Begin();
    view_.Start_Button(true, QString());
    ACB_Start_Stop();
    was_running_ = ACB_Running != 0;
    if (!was_running_)
        view_.Start_Button(false, QString());  // refused: the check goes on to its failure
}

void Check_Calibration_Wiring::Show_Stop()
{
    stopped_ = true;
    ACB_Completed = false;
    Check_View_Get().Show_Data_Panel(false);
    const QString stopped = Wizard_Message_Text(Msg_Err_AutoCalibr);
    if (!Engine_Running) {
        stop_text_ = Wizard_Message_Text(Msg_Engine_Off) + QLatin1Char(' ') + stopped;
        stop_picture_ = Msg_Picture::Yellow;
        stop_colour_ = Wizard_Message_Colour(Msg_Colour_Progress);
        Wizard_Show_Message(stop_text_, stop_picture_, stop_colour_);
    } else {
        stop_picture_ = Msg_Picture::Red;
        stop_colour_ = Wizard_Message_Colour(Msg_Colour_Failure);
        Wizard_Show_Message(stopped, stop_picture_, stop_colour_);
        stop_text_ = Wizard_Message_Text(Msg_Stopped);
    }
    // Until the stop program has ended, the panel says what it does.
    view_.Giving_Back(Wizard_Msg_Text + QLatin1Char(' ') + Lang_Text(QStringLiteral("MSG_ACB_Giving_Back")));
}

void Check_Calibration_Wiring::Stop()
{
    if (stopped_)
        return;
    Show_Stop();
    if (view_.Start_Down()) {
        view_.Start_Button(false, QString());
        ACB_Start_Stop();
    }
    // The run's own end shows it too.
    ACB_Final_Prompt = stop_text_;
}

void Check_Calibration_Wiring::End_Now()
{
    if (!ACB_Running)
        return;
    stopped_ = true;
    view_.Start_Button(false, QString());
    // As a stop program that cannot go on: the record gets back what Start
    // found, petrol is owed, the run is released.
    ACB_Stopping = 1;
    ACB_Abort_Run();
    was_running_ = false;
    view_.End();
}

void Check_Calibration_Wiring::Engine_Stopped()
{
    if (!stalled_since_.isValid())
        stalled_since_.start();
}

void Check_Calibration_Wiring::Engine_Runs()
{
    stalled_since_.invalidate();
}

void Check_Calibration_Wiring::Tick()
{
    if (stalled_since_.isValid() && view_.Start_Down() && stalled_since_.elapsed() >= Check_Times.Stall_Grace_Ms) {
        stalled_since_.invalidate();
        Stop();
    }
    const bool stopping = ACB_Stopping != 0;
    if (ACB_Running)
        ACB_Timer_Tick();
    // The run stopped itself as the petrol pulses went: on a stalled engine
    // that is the stall's stop.
    if (!stopped_ && !stopping && ACB_Stopping && !Engine_Running) {
        Show_Stop();
        ACB_Final_Prompt = stop_text_;
    }
    const bool running = ACB_Running != 0;
    if (was_running_ && !running) {
        view_.End();
        if (stopped_) {
            Check_ACB_Stopped(stop_text_, stop_picture_, stop_colour_);
        } else {
            const bool completed = ACB_Final_Prompt == Lang_Text(QStringLiteral("ACB_Prompt_Completion"));
            Check_ACB_Ended(completed, ACB_Final_Prompt);
        }
    }
    was_running_ = running;
}

bool Check_ACB_Down()
{
    return bound_view && bound_view->Start_Down();
}

QString Check_ACB_Average_Text(std::int32_t sum, std::int32_t count)
{
    if (count <= 0)
        return QStringLiteral("0");
    const double ms = static_cast<double>(sum / count / 10) / 100.0;
    double shown = ms;
    if (ms > 0) {
        const double unit = std::pow(10.0, std::floor(std::log10(ms)) - 2);
        shown = std::round(ms / unit) * unit;
    }
    return QLocale().toString(shown, 'f', 2);
}

void Check_ACB_Petrol_Mean(int petrol_time_avg)
{
    if (!Check_ACB_Down())
        return;
    ACB_Add_Live_Sample(petrol_time_avg);
    // As each sample is summed (none in a pause or on a stopped engine).
    if (bound_view && ACB_Pause == 0 && Engine_Running)
        bound_view->Petrol_Gas_Averages(Check_ACB_Average_Text(ACB_Petrol_Sum, ACB_Petrol_Count),
                                        Check_ACB_Average_Text(ACB_Gas_Sum, ACB_Gas_Count));
}

void Check_ACB_Engine(bool running)
{
    // The engine stopped under the run: after a short grace (a glitch of the
    // bit ends nothing) its stop program puts back the curve Start found and
    // ends on petrol.
    if (!running && bound_wiring && bound_view && bound_view->Start_Down())
        bound_wiring->Engine_Stopped();
    else if (running && bound_wiring)
        bound_wiring->Engine_Runs();
}

}  // namespace drova

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("installer/views/check_calibration bindings", Binding,
    drova::bound_view, drova::bound_wiring);
