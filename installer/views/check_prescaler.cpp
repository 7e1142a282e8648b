#include "installer/views/check_prescaler.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>

#include <algorithm>
#include <utility>

#include "record/configuration_record.h"
#include "config/param_change.h"
#include "config/temporary_runs.h"
#include "record/type_tables.h"
#include "frame/language.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "installer/install_check.h"
#include "installer/install_check_actions.h"
#include "installer/install_check_messages.h"
#include "installer/views/drova_main_window.h"
#include "link/exchange_scripts.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/live_status.h"
#include "link/request_codes.h"
#include "platform/views/vcl_controls.h"
#include "tools/rpm_sweep.h"
#include "tools/views/rpm_scaler_window.h"

namespace drova {

namespace {

constexpr std::uint8_t Param_RPM_Source = 'E';
constexpr int Restore_Source_Ms = 3000;

QString Volts_Text(int hundredths)
{
    return Check_Number_Text(hundredths / 100.0);
}

}  // namespace

Check_Scaler_Ticks Check_Scaler_Tick_Counts(int reply_delay, int delay_compensation, int short_wait_ms)
{
    // Without the RPM window its step time is the short wait.
    const RPM_Tick_Counts sweep = RPM_Compute_Tick_Counts(reply_delay, delay_compensation, short_wait_ms, short_wait_ms);
    Check_Scaler_Ticks t;
    t.Short = sweep.Short;
    t.Change = sweep.Change;
    t.Restore_Source = std::max(1, Restore_Source_Ms / std::max(1, reply_delay));
    return t;
}

QString Check_Scaler_Result_Text(bool good, bool with_threshold, const QString& source, int threshold)
{
    if (!good)
        return Lang_Text(with_threshold ? QStringLiteral("MSG_ERR_RPM_Scaler") : QStringLiteral("MSG_ERR_RPM_Scaler_Only"));
    QString text = QStringLiteral("<<") + source + QStringLiteral(">>");
    if (with_threshold)
        text += QStringLiteral("  <<") + Volts_Text(threshold) + Lang_Text(QStringLiteral("Dim_Volt_Short"))
                + QStringLiteral(">>");
    return text;
}

void Show_Scaler_Panels(TForm_DrovaGAS& window, bool with_threshold)
{
    Drova_Main_View& v = window.View;
    const QColor face = QApplication::palette().color(QPalette::Button);
    if (v.Panel_Msg_Data1) {
        v.Panel_Msg_Data1->Set_Colour(face);
        v.Panel_Msg_Data1->setText(QString());
    }
    if (v.Label_Msg_Data1)
        v.Label_Msg_Data1->setText(Lang_Text(QStringLiteral("Scaler")));
    if (v.Panel_Msg_Data2) {
        v.Panel_Msg_Data2->Set_Colour(face);
        v.Panel_Msg_Data2->setText(QString());
    }
    if (v.Label_Msg_Data2)
        v.Label_Msg_Data2->setText(Lang_Text(QStringLiteral("Threshold")) + QStringLiteral(" (")
                                   + Lang_Text(QStringLiteral("Dim_Volt_Short")) + QLatin1Char(')'));
    Show_Control(v.Panel_Msg_Data2, with_threshold);
    Show_Control(v.Label_Msg_Data2, with_threshold);
    Show_Control(v.Panel_Msg_Data, true);
}

Check_Prescaler_Wiring::Check_Prescaler_Wiring(TForm_DrovaGAS& window) : window_(window)
{
    tick_ = Register_Reply_Tick(QStringLiteral("Prescaler search"), [this] { Tick(); });
    Check_Tool_Steps.RPM_Scaler_Start = [this] { Start(); };
    Check_Tool_Steps.RPM_Scaler_Stop = [this] { Stop(); };
    // Threshold frames sent while settings are tried carry the ECU's
    // measuring flag; the restore's and the result's do not.
    RPM_Scaler_Windowless = &search_;
    // No car file takes the settings it tries. A close stops it through the
    // check, which restores the factory settings.
    temporary_ = Register_Temporary_Run(
        {.Name = QStringLiteral("Prescaler search of the check"),
         .Holds = [this] { return search_.Running(); },
         .Give_Back = {},
         .ECU_Report = [] {
             return QStringLiteral("- ") + Lang_Text(QStringLiteral("Msg_Check_Prescaler_Close"))
                 .arg(Configuration.RPM_Source, Volts_Text(Configuration.RPM_Sensitiv));
         }});
}

Check_Prescaler_Wiring::~Check_Prescaler_Wiring()
{
    End_Now();
    if (RPM_Scaler_Windowless == &search_)
        RPM_Scaler_Windowless = nullptr;
    Check_Tool_Steps.RPM_Scaler_Start = nullptr;
    Check_Tool_Steps.RPM_Scaler_Stop = nullptr;
    tick_ = {};
}

void Check_Prescaler_Wiring::Show_Source(const QString& name)
{
    if (Panel_Control* p = window_.View.Panel_Msg_Data1)
        p->setText(name);
}

void Check_Prescaler_Wiring::Show_Threshold(int threshold)
{
    if (Panel_Control* p = window_.View.Panel_Msg_Data2)
        p->setText(Volts_Text(threshold));
}

void Check_Prescaler_Wiring::Start()
{
    if (search_.Running())
        return;
    // Decided at every start: a virtual RPM signal has no threshold.
    const bool with_threshold = !Configuration.RPM_Virtual && RPM_Sensitiv_On;
    const int reply_delay = Settings ? Settings->Reply_Delay : 60;
    const int compensation = Settings ? Settings->Delay_Compensation : 100;
    Check_Scaler_Ticks ticks = Check_Scaler_Tick_Counts(reply_delay, compensation, Current_Profile().RPM_Short_Wait_Ms);
    if (Check_Times.Scaler_Short_Ticks > 0)
        ticks.Short = Check_Times.Scaler_Short_Ticks;
    if (Check_Times.Scaler_Change_Ticks > 0)
        ticks.Change = Check_Times.Scaler_Change_Ticks;
    if (Check_Times.Scaler_Restore_Ticks > 0)
        ticks.Restore_Source = Check_Times.Scaler_Restore_Ticks;
    // The check's step put the engine on petrol already.
    search_.Start(with_threshold, ticks.Short, ticks.Change,
                  RPM_Scaler_Options{.Petrol_Step = false, .Restore_Source_Ticks = ticks.Restore_Source});
    RPM_Scaler_Running = true;
    stop_text_.clear();
    stop_engine_off_ = false;
    stop_asked_ = false;
    Wizard_Hold = true;

    Show_Scaler_Panels(window_, with_threshold);
}

void Check_Prescaler_Wiring::Stop()
{
    // A Stop during a failed search's restore still ends as stopped.
    if (!search_.Running() || stop_asked_)
        return;
    stop_asked_ = true;
    search_.Stop();
    Show_Control(window_.View.Panel_Msg_Data, false);
    // Shown now, while the factory settings go back, and again at the end.
    stop_engine_off_ = !Engine_Running;
    stop_text_ = stop_engine_off_ ? Wizard_Message_Text(Msg_Engine_Off) + QLatin1Char(' ') + Wizard_Message_Text(Msg_Stopped)
                                  : Wizard_Message_Text(Msg_Stopped);
    if (stop_engine_off_) {
        Wizard_Show_Message(stop_text_, Msg_Picture::Yellow, Wizard_Message_Colour(Msg_Colour_Progress));
        Wizard_Value_Text = stop_text_;
    } else {
        Wizard_Show_Message(stop_text_, Msg_Picture::Red, Wizard_Message_Colour(Msg_Colour_Failure));
    }
}

void Check_Prescaler_Wiring::Tick()
{
    if (!search_.Running())
        return;
    // While the reads after a connection run, the record is being filled from
    // the ECU: a source or threshold set now would be read over before it
    // goes, and the ECU would keep the setting the search tried last.
    if (Script_Connect_Running() || Read_All_Data)
        return;
    const RPM_Scaler_Search::Step step = search_.Tick(RPM_Current);
    switch (step.What) {
    case RPM_Scaler_Search::Kind::Set_Sensitiv:
        Configuration.RPM_Sensitiv = step.Value;
        // Queued behind a source still waiting to go, never in its place.
        Queue_Pending_Command(Cmd_RPM_Sensitiv);
        Show_Threshold(step.Value);
        break;
    case RPM_Scaler_Search::Kind::Set_Source: {
        const QString name = List_Name_Of(step.Value, RPM_Source_List);
        // Written at once: the frame's gas-to-petrol time goes as the ECU holds it.
        Parameter_Changed_Forced_Alone(Param_RPM_Source, [&name] { Take_Source(name); });
        Show_Source(name);
        break;
    }
    case RPM_Scaler_Search::Kind::Ended:
        End();
        break;
    case RPM_Scaler_Search::Kind::Petrol_Mode:
    case RPM_Scaler_Search::Kind::Checked:
    case RPM_Scaler_Search::Kind::None:
        break;
    }
}

void Check_Prescaler_Wiring::End()
{
    RPM_Scaler_Running = false;
    Drova_Main_View& v = window_.View;
    // The limits of the next check show both values again.
    Show_Control(v.Panel_Msg_Data2, true);
    Show_Control(v.Label_Msg_Data2, true);
    if (stop_asked_) {
        Show_Control(v.Panel_Msg_Data, false);
        const bool engine_off = stop_engine_off_;
        Check_Scaler_Stopped(stop_text_, engine_off ? Msg_Picture::Yellow : Msg_Picture::Red,
                             Wizard_Message_Colour(engine_off ? Msg_Colour_Progress : Msg_Colour_Failure));
        return;
    }
    const bool good = search_.Good();
    const bool with_threshold = search_.With_Threshold();
    const int nominal = with_threshold && search_.Row() >= 1 ? RPM_Threshold_Rows[search_.Row() - 1].Nominal : 0;
    if (!good)
        Show_Control(v.Panel_Msg_Data, false);
    Check_Scaler_Ended(good, with_threshold,
                       Check_Scaler_Result_Text(good, with_threshold, Configuration.RPM_Source, nominal));
}

void Check_Prescaler_Wiring::End_Now()
{
    if (!search_.Running())
        return;
    search_.Abort();
    RPM_Scaler_Running = false;
    Show_Control(window_.View.Panel_Msg_Data2, true);
    Show_Control(window_.View.Label_Msg_Data2, true);
}

}  // namespace drova
