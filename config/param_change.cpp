#include "config/param_change.h"

#include <QCoreApplication>

#include <optional>

#include "record/config_file_state.h"
#include "config/config_file_transmit.h"
#include "record/configuration_record.h"
#include "config/configuration_view.h"
#include "frame/frame_host.h"
#include "frame/frame_state.h"
#include "frame/settings.h"
#include "link/exchange_scripts.h"
#include "link/link_state.h"
#include "link/param_encoders.h"
#include "link/request_codes.h"
#include "platform/state_reset.h"
#include "platform/vcl_timer.h"

std::uint8_t Changed_Param_Code = 0;
TTimer* Timer_Transmit_Now = nullptr;
TTimer* Timer_Transmit_Save = nullptr;

namespace {

// The code waiting is the user's edit, not a tool's or a run's forced write.
bool Changed_By_User = false;
// The code waiting is a value written alone (Parameter_Changed_Forced_Alone).
bool Changed_Alone = false;

TTimer* Make_Timer(const char* name, int interval_ms, void (*tick)(), TTimer*& slot)
{
    // A child of the application, so it goes before the event loop's thread data does.
    auto* timer = new TTimer(QCoreApplication::instance());
    timer->setObjectName(QLatin1String(name));
    timer->Set_Interval(interval_ms);
    timer->OnTimer = tick;
    QObject::connect(timer, &QObject::destroyed, [&slot] { slot = nullptr; });
    return timer;
}

void Mark(std::uint8_t code)
{
    Param_Change_Create();
    Changed_Param_Code = code;
    if (Configuration_View* view = CFG_View())
        view->Enable_Only_Parameter(code, true, false);
    // Restarted, so the value goes 700 ms after the last of a series of steps.
    Timer_Transmit_Now->Set_Enabled(false);
    Timer_Transmit_Now->Set_Enabled(true);
}

bool Window_Enabled()
{
    return Frame_Host_Get().Main_Window_Enabled();
}

}  // namespace

void Param_Change_Create()
{
    if (!Timer_Transmit_Now)
        Timer_Transmit_Now = Make_Timer("Timer_Transmit_Now", Transmit_Now_Interval, Timer_Transmit_NowTimer,
                                        Timer_Transmit_Now);
    if (!Timer_Transmit_Save)
        Timer_Transmit_Save = Make_Timer("Timer_Transmit_Save", Transmit_Save_Interval, Timer_Transmit_SaveTimer,
                                         Timer_Transmit_Save);
}

namespace {

// A write of code is on its way with the record's values of its frames: they
// are the ECU's to hold, and a value sent alone meanwhile leaves them in.
void Take_On_Its_Way(std::uint8_t code)
{
    if (code < Cmd_Param_First || code > Cmd_Param_Last)
        return;
    for (const int field : Single_Write_Fields(code))
        Configuration_Main_Field_On_Its_Way(field);
}

}  // namespace

void Parameter_Changed(std::uint8_t code)
{
    // Controls_Ready is off while the program fills the controls itself.
    if (!Controls_Ready || !Settings || !Settings->Transmit_Now || !ECU_Connected || !Window_Enabled())
        return;
    Mark(code);
    Changed_By_User = true;
    Changed_Alone = false;
    Configuration_Stamp();
    // Made while a value sent alone waits for its write, which carries what
    // the ECU holds beside it: this edit goes with its own write all the same.
    if (Configuration_Main_Fields_Waiting())
        Take_On_Its_Way(code);
}

void Edits_On_Their_Way_Taken()
{
    if (Edits_Wait_For_Transmit())
        return;
    if (Transmit_Now_Waiting())
        Take_On_Its_Way(Changed_Param_Code);
    Take_On_Its_Way(Pending_Command);
    Take_On_Its_Way(Next_Command);
}

namespace {

// A forced write is made now: the program is not filling its controls, and an ECU answers.
bool Forced_Write_Goes()
{
    return Controls_Ready && ECU_Connected;
}

}  // namespace

void Parameter_Changed_Forced(std::uint8_t code)
{
    if (!Forced_Write_Goes())
        return;
    // One code waits at a time: another still in its quiet time goes now,
    // or this one would take its place and it would never be written.
    if (Transmit_Now_Waiting() && Changed_Param_Code != 0 && Changed_Param_Code != code)
        Timer_Transmit_NowTimer();
    // Merged with the user's edit of the same code still waiting, it is
    // that edit's write: it carries the identifier the edit renewed.
    const bool users = Changed_By_User && Transmit_Now_Waiting() && Changed_Param_Code == code;
    Mark(code);
    Changed_By_User = users;
    Changed_Alone = false;
}

bool Edits_Wait_For_Transmit()
{
    return !Settings || !Settings->Transmit_Now;
}

void Take_Source(const QString& name)
{
    Configuration.RPM_Source = name;
    Configuration_Main_Take(&Configuration_Class::RPM_Source);
}

void Parameter_Changed_Forced_Alone(std::uint8_t code, const std::function<void()>& change)
{
    // With no write to follow, the change is an edit like any other: it
    // waits, and a window closed unsent gives it back. A car file loaded and
    // not sent is no edit on its way, whatever the setting: its values stay
    // out of the frame.
    std::optional<Configuration_Main_Change> alone;
    if (Forced_Write_Goes()) {
        Edits_On_Their_Way_Taken();
        alone.emplace();
    }
    change();
    Parameter_Changed_Forced(code);
    Changed_Alone = Forced_Write_Goes() && !Changed_By_User;
}

void Timer_Transmit_NowTimer()
{
    Param_Change_Create();
    Timer_Transmit_Now->Set_Enabled(false);
    Timer_Transmit_Save->Set_Enabled(true);
    // A request stored without a connection would go to whatever ECU connects next.
    // Queued: a write still waiting (a threshold, a curve) keeps its place.
    // The user's edit ends with the identifier it renewed; a forced write
    // merged into a user's edit queued already stays that edit's.
    // A value written alone that merges with its own write still waiting
    // goes with that write.
    const bool merges = Pending_Command == Changed_Param_Code;
    if (Queue_Pending_Command(Changed_Param_Code)) {
        if (Changed_By_User) {
            User_Edit_Param_Code = Changed_Param_Code;
            Alone_Writes_Drop(Changed_Param_Code);
        } else if (Changed_Alone && !merges) {
            Alone_Write_Queued(Changed_Param_Code);
        }
    }
    Changed_By_User = false;
    Changed_Alone = false;
    if (Configuration_View* view = CFG_View())
        view->Enable_Parameter_Controls(Changed_Param_Code, false);
    // The value goes to the ECU: every view of the record shows it.
    Configuration_Changed_Page_As_Is();
}

void Timer_Transmit_SaveTimer()
{
    Param_Change_Create();
    Timer_Transmit_Save->Set_Enabled(false);
    if (Configuration_View* view = CFG_View())
        view->Enable_All_Parameters(true);
}

bool Transmit_Now_Waiting()
{
    return Timer_Transmit_Now && Timer_Transmit_Now->Enabled();
}

bool Parameter_Controls_Held()
{
    return Timer_Transmit_Save && Timer_Transmit_Save->Enabled();
}

bool Parameter_Write_Waits()
{
    // The script family hands the request over at once and writes it in a
    // block transfer of several exchanges; a configuration's Transmit too.
    // So does the detection's script, until the ECU has taken its bit back.
    return Transmit_Now_Waiting() || Pending_Command != 0 || Next_Command != 0 || Script_Transfer_Open() ||
           Inject_Detect_Script_Running() || Transmit_Busy;
}

void Param_Change_Reset()
{
    Changed_Param_Code = 0;
    Changed_By_User = false;
    Changed_Alone = false;
    if (Timer_Transmit_Now) {
        Timer_Transmit_Now->Set_Enabled(false);
        Timer_Transmit_Now->Set_Interval(Transmit_Now_Interval);
    }
    if (Timer_Transmit_Save) {
        Timer_Transmit_Save->Set_Enabled(false);
        Timer_Transmit_Save->Set_Interval(Transmit_Save_Interval);
    }
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("config/param_change", Unit,
    Changed_Param_Code, Changed_By_User, Changed_Alone);
// The timers live as long as the application: stopped and back to their intervals.
ZELMAR_STATE_RESET("config/param_change timers", Unit, Param_Change_Reset);
