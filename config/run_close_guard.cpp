#include "config/run_close_guard.h"

#include <QElapsedTimer>
#include <QTimer>

#include "config/acb_script.h"
#include "config/acb_state.h"
#include "config/param_change.h"
#include "config/temporary_runs.h"
#include "frame/language.h"
#include "frame/program_profile.h"
#include "frame/user_dialogs.h"
#include "frame/user_message.h"
#include "frame/work_paths.h"
#include "link/link_state.h"
#include "link/live_data_host.h"
#include "link/request_builders.h"
#include "link/request_codes.h"
#include "platform/com_port.h"
#include "platform/vcl_timer.h"

namespace {

// Reply time-out of the product, and a little more: the ECU has taken the frame.
constexpr int Petrol_Mode_Answer_Wait_Ms = 600;
constexpr int Close_Poll_Ms = 50;

QString Unsent_Change_Text()
{
    return Lang_Text(QStringLiteral("Msg_Close_Change_Unsent")) + QStringLiteral("\n\n")
           + Lang_Text(QStringLiteral("Msg_Close_Change_Unsent_Advice"));
}

// The close has decided to end: nothing more goes to the ECU and nothing
// more is read from it. A give-back at the ECU's return, or an answer to a
// write on its way, would change what the ECU holds under the report.
void Stop_Link_For_Close(Link_Driver& link)
{
    Drop_Queued_Requests();
    for (TTimer* timer : {link.Timer_Sending, link.Timer_Connect, link.Timer_Check_Tx, link.Timer_Wait, link.Timer_Tc})
        if (timer)
            timer->Retire();
    if (link.ComPort.Connected())
        link.ComPort.Port_Close();
}

}  // namespace

void Petrol_First_For_Close()
{
    Petrol_First = true;
    Petrol_Mode_Owed = true;
    // A forcing waiting to go goes no more.
    if (Pending_Command == Cmd_Gas_Fors)
        Pending_Command = 0;
    if (Next_Command == Cmd_Gas_Fors)
        Next_Command = 0;
    Next_Command_Move_Up();
    // Without the ECU it goes first when a connection is made.
    if (ECU_Connected)
        Put_Request_First(Cmd_Petrol_Mode);
}

bool Send_Petrol_Mode_Now(Link_Driver& link)
{
    if (!ECU_Connected || !link.ComPort.Connected())
        return false;
    // Nothing queued (a forcing request above all) goes out after it.
    Drop_Queued_Requests();
    Petrol_Mode_Owed = true;
    // Plain petrol: the injector test mode the program switched on ends with it.
    Send_Mode_Petrol(false, false);
    link.Send_Request();
    return true;
}

Run_Close_Guard::Run_Close_Guard(QObject& owner, Link_Driver& link, std::function<void()> press_stop,
                                 std::function<void()> close_window, std::function<bool()> running)
    : owner_(owner),
      link_(&link),
      press_stop_(std::move(press_stop)),
      close_window_(std::move(close_window)),
      running_(std::move(running))
{
}

bool Run_Close_Guard::Program_Run_Active() const
{
    return running_ ? running_() : ACB_Running != 0;
}

bool Run_Close_Guard::Temporary_Values_Owed() const
{
    // Given back, the values are on their way until the ECU has taken them.
    return Temporary_Run_Holds() || (gave_back_ && Parameter_Write_Waits());
}

bool Run_Close_Guard::Run_Active() const
{
    // A sweep or search needs the ECU to give its values back: without it
    // the close waits no longer, and tells what the ECU was left with. A run
    // that gives back once the ECU answers again is waited for meanwhile.
    return Program_Run_Active()
           || (Temporary_Values_Owed() && (ECU_Connected || Temporary_Runs_Wait_For_ECU()));
}

qint64 Run_Close_Guard::Close_Elapsed_Ms() const
{
    return close_since_.isValid() ? close_since_.elapsed() : 0;
}

void Run_Close_Guard::Poll_Until(std::function<bool()> step)
{
    auto* poll = new QTimer(&owner_);
    poll->setInterval(Close_Poll_Ms);
    QObject::connect(poll, &QTimer::timeout, &owner_, [poll, step = std::move(step)] {
        if (!step())
            return;
        poll->stop();
        poll->deleteLater();
    });
    poll->start();
}

bool Run_Close_Guard::Close_Waits(bool unattended)
{
    unattended_ = unattended_ || unattended;
    switch (stage_) {
    case Stage::None:
    case Stage::Write_Done:
        break;
    case Stage::Waiting_Run:
        // A further close (the window, the key, a signal): what Start found
        // still goes back, asked again.
        ACB_Hurry_Stop();
        Temporary_Runs_Give_Back();
        return true;
    case Stage::Waiting_Write:
    case Stage::Petrol:
        return true;  // a few hundred milliseconds at most
    case Stage::Report:
    case Stage::Done:
        return false;
    }
    if (!link_)
        return false;
    if (!close_since_.isValid())
        close_since_.start();
    // A detection under way ends first: the ECU is not left with its bit.
    if (stage_ == Stage::None)
        Call_Off_Inject_Detect();
    if (!Run_Active() && Temporary_Values_Owed()) {
        // The ECU went while a sweep or search had values of its own in it:
        // nothing can give them back now. Told from the event loop.
        Temporary_Runs_Hold_Saves_For_Close();
        stage_ = Stage::Report;
        Poll_Until([this] {
            Report_Then_Close(Temporary_Report(Petrol_Mode_Owed));
            return true;
        });
        return true;
    }
    if (!Run_Active()) {
        // A change the user made a moment ago (the pause before its send, or
        // its request queued) goes to the ECU first; then the close is asked
        // again. Without the ECU it cannot go: the close does not wait.
        if (stage_ == Stage::None && ECU_Connected && Parameter_Write_Waits()) {
            stage_ = Stage::Waiting_Write;
            const int wait_ms = link_->Timing.Close_Run_Wait;
            // Handed over, a request is on the wire until the ECU answers:
            // the close waits for an answer that came after that.
            Poll_Until([this, wait_ms, replies_at = -1L]() mutable {
                const bool in_time = Close_Elapsed_Ms() < wait_ms;
                if (ECU_Connected && Parameter_Write_Waits() && in_time) {
                    replies_at = -1;
                    return false;
                }
                if (ECU_Connected && !Parameter_Write_Waits()) {
                    if (replies_at < 0)
                        replies_at = link_ ? link_->Counters.Good_Replies : 0;
                    if (link_ && link_->Counters.Good_Replies == replies_at && in_time)
                        return false;
                    stage_ = Stage::Write_Done;
                    if (close_window_)
                        close_window_();
                    return true;
                }
                // The ECU went or did not take it in time: the close goes on
                // (petrol, if owed), and its report says so; the user is
                // not left to find the old value.
                unsent_change_ = true;
                stage_ = Stage::Write_Done;
                if (close_window_)
                    close_window_();
                return true;
            });
            return true;
        }
        // A run that has ended but still owes the petrol frame (a guided
        // check stopped by this close): it goes out now, and the close waits
        // for its answer. So does the injector test mode the program switched
        // on: the ECU is not left in it.
        if (!Petrol_Mode_Owed && ECU_Connected && Live_Host().Inject_Set_Checked())
            Petrol_Mode_Owed = true;
        if (!Petrol_Mode_Owed) {
            if (!unsent_change_)
                return false;
            // Told from the event loop, not from inside this close.
            stage_ = Stage::Report;
            Poll_Until([this] {
                Report_Then_Close(QString());
                return true;
            });
            return true;
        }
        if (!ECU_Connected) {
            // Gas was forced when the ECU went: the petrol frame it is owed
            // goes first when it answers again, within the close's bound;
            // past that nothing will send it, and the user is told.
            Petrol_First_For_Close();
            stage_ = Stage::Petrol;
            const int wait_ms = link_->Timing.Close_Run_Wait;
            Poll_Until([this, wait_ms] {
                if (ECU_Connected && !Petrol_Mode_Owed) {
                    Finish(QString());
                    return true;
                }
                if (Close_Elapsed_Ms() < wait_ms)
                    return false;
                Report_Then_Close(Lang_Text(QStringLiteral("Msg_Close_Lost_Gas_Forced")) + QStringLiteral("\n\n")
                                  + Lang_Text(QStringLiteral("Msg_Close_Make_Sure_Petrol")));
                return true;
            });
            return true;
        }
        Close_After_Run(true);
        return true;
    }
    stage_ = Stage::Waiting_Run;
    program_run_ = Program_Run_Active();
    // Of the program's runs only the automatic calibration or adjustment
    // has values of its own to tell of (the guided check's are a temporary
    // run's); a check that never came to it adds nothing.
    calibration_run_ = ACB_Running != 0;
    // A run that may have forced gas (or a check this close ended, which
    // owes petrol): the car goes to petrol first, the next frame the ECU
    // takes, and only then does anything go back.
    if (program_run_ || Petrol_Mode_Owed)
        Petrol_First_For_Close();
    // A sweep or search puts back the values it found at its start; no car
    // file is saved meanwhile, nor a question about one asked.
    if (Temporary_Run_Holds()) {
        gave_back_ = true;
        Temporary_Runs_Hold_Saves_For_Close();
        Temporary_Runs_Give_Back();
    }
    // Stop: the stop program restores the curve, the influences or the
    // factors, puts the engine on petrol and releases the page; the close
    // follows that.
    if (program_run_ && press_stop_)
        press_stop_();
    // Nobody waits for the stop program's samples: what Start found goes
    // back at once.
    ACB_Hurry_Stop();
    const int wait_ms = link_->Timing.Close_Run_Wait;
    // One bound for the whole close, from its start: a cable that comes and
    // goes does not hold it open.
    Poll_Until([this, wait_ms, replies_at = -1L]() mutable {
        const bool in_time = Close_Elapsed_Ms() < wait_ms;
        if (Run_Active() && in_time) {
            replies_at = -1;
            return false;
        }
        // The last value given back is handed to the link before it is
        // written (the reply delay) and taken once answered: the close
        // waits for an answer that came after that, or the window would go
        // with the value unsent.
        if (gave_back_ && !Run_Active() && ECU_Connected && link_ && in_time) {
            if (replies_at < 0)
                replies_at = link_->Counters.Good_Replies;
            if (link_->Counters.Good_Replies == replies_at)
                return false;
        }
        Close_After_Run(!Program_Run_Active() && !Temporary_Values_Owed());
        return true;
    });
    return true;
}

void Run_Close_Guard::Close_After_Run(bool released)
{
    // A released run has put the engine on petrol; only a frame still owed
    // (the answer lost) goes out again. A run that did not end in time
    // gets it now, whatever it was doing.
    // Asked before the petrol frame drops what is queued.
    const bool temporary_owed = Temporary_Values_Owed();
    const bool sent = (!released || Petrol_Mode_Owed) && link_ && Send_Petrol_Mode_Now(*link_);
    stage_ = Stage::Petrol;
    QElapsedTimer since;
    since.start();
    const int wait_ms = link_ ? link_->Timing.Close_Run_Wait : 0;
    Poll_Until([this, released, sent, since, temporary_owed, wait_ms] {
        // The answer, briefly; from an ECU that is still there, within the
        // close's bound: the frame is not taken for lost while the link
        // still tries it.
        if (sent && Petrol_Mode_Owed
            && (since.elapsed() < Petrol_Mode_Answer_Wait_Ms || (ECU_Connected && Close_Elapsed_Ms() < wait_ms)))
            return false;
        // The ECU went before it answered the petrol frame: the user is told,
        // as when it had gone before the close.
        if (released && Petrol_Mode_Owed && !ECU_Connected) {
            Report_Then_Close(Lang_Text(QStringLiteral("Msg_Close_Lost_Before_Petrol")) + QStringLiteral("\n\n")
                              + Lang_Text(QStringLiteral("Msg_Close_Make_Sure_Petrol")));
            return true;
        }
        if (released) {
            Finish(QString());
            return true;
        }
        // The bound ran out (or the ECU went): say what the ECU holds now,
        // each run that still holds values its own part. The calibration's
        // found values are no part of it once it has given everything back.
        // The program's run may have forced gas: petrol not sent is petrol
        // not confirmed. Said once, in the first part.
        const bool petrol_unconfirmed = Petrol_Mode_Owed || (!sent && program_run_);
        QString text;
        if (calibration_run_ && (ACB_Running != 0 || ACB_ECU_Changed != 0)) {
            text = ACB_ECU_Report();
            text += petrol_unconfirmed
                        ? QStringLiteral("\n- ") + Lang_Text(QStringLiteral("Msg_Close_Petrol_Unconfirmed"))
                        : QStringLiteral("\n- ") + Lang_Text(QStringLiteral("Msg_Close_Petrol_Confirmed"));
            if (ACB_ECU_Changed)
                text += QStringLiteral("\n\n") + Lang_Text(QStringLiteral("Msg_Close_ACB_Advice"));
        }
        if (temporary_owed)
            text += (text.isEmpty() ? QString() : QStringLiteral("\n\n"))
                    + Temporary_Report(petrol_unconfirmed && text.isEmpty());
        // No run holds anything: the car's mode is still worth a word.
        if (text.isEmpty() && petrol_unconfirmed)
            text = Lang_Text(QStringLiteral("Msg_Close_Run_Not_Ended")) + QStringLiteral("\n- ")
                   + Lang_Text(QStringLiteral("Msg_Close_Petrol_Unconfirmed")) + QStringLiteral("\n\n")
                   + Lang_Text(QStringLiteral("Msg_Close_Petrol_Advice"));
        Finish(text);
        return true;
    });
}

void Run_Close_Guard::Finish(const QString& text)
{
    if (!text.isEmpty() || unsent_change_) {
        Report_Then_Close(text);
        return;
    }
    stage_ = Stage::Done;
    if (close_window_)
        close_window_();
}

void Run_Close_Guard::Report_Then_Close(const QString& text)
{
    QString told = text;
    if (unsent_change_)
        told = Unsent_Change_Text() + (text.isEmpty() ? QString() : QStringLiteral("\n\n") + text);
    if (link_)
        Stop_Link_For_Close(*link_);
    Tell_Log(told);
    if (unattended_) {
        stage_ = Stage::Done;
        if (close_window_)
            close_window_();
        return;
    }
    stage_ = Stage::Report;
    // Titled with the program's name, as its main window is.
    Dialogs().Warn(Exe_Name.isEmpty() ? Current_Profile().Product_Name : Exe_Name, told, [this] {
        // A further close while the message was read has moved on.
        if (stage_ != Stage::Report)
            return;
        stage_ = Stage::Done;
        if (close_window_)
            close_window_();
    });
}

QString Run_Close_Guard::Temporary_Report(bool petrol_unconfirmed) const
{
    QString text = Lang_Text(QStringLiteral("Msg_Close_Temporary_Report"));
    const QString runs = Temporary_Runs_ECU_Report();
    if (!runs.isEmpty())
        text += QLatin1Char('\n') + runs;
    else
        text += QStringLiteral("\n- ") + Lang_Text(QStringLiteral("Msg_Close_Temporary_Unconfirmed"));
    if (petrol_unconfirmed)
        text += QStringLiteral("\n- ") + Lang_Text(QStringLiteral("Msg_Close_Petrol_Unconfirmed"));
    text += QStringLiteral("\n\n") + Lang_Text(QStringLiteral("Msg_Close_Temporary_Advice"));
    return text;
}
