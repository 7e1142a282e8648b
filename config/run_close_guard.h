#pragma once
// A close of a program's main window (the window, the shut-down key, SIGTERM
// or SIGINT) while an automatic calibration or adjustment runs: the petrol
// frame goes first (nothing of the run goes before the ECU has taken it),
// the run is stopped, its stop program hurried, and the window closes once
// it has put back what Start found (the curve and influences, or the
// factors) and the engine is on petrol. The same for a run that tries values of its own (the RPM sweep, the
// prescaler search: config/temporary_runs.h): it puts back what it found at
// its start, and the close waits until the ECU has taken them; an ECU that
// goes meanwhile ends the wait, and the user is told what it holds.
// A run whose give-back waits for an ECU that is away (the installation
// check's) holds the close until the ECU answers again and takes it. The
// whole close waits at most
// the link timing's Close_Run_Wait from its start, however often the ECU
// comes and goes; then the petrol-mode frame goes out at once, and
// the user is told what the ECU still holds before the window closes. A close
// while petrol is still owed (no run active) sends it now and waits for its
// answer, briefly. A close just after a parameter change waits until the
// change has reached the ECU (within the same bound); when the ECU goes or
// the bound runs out first, the report says so. A close while petrol is owed
// to an ECU that has gone waits for it within the same bound, the petrol frame
// first when it answers; past the bound the user is told it was never sent.
// A close tells at most once, at its end: from then on the link is stopped
// and the port closed, so nothing (a give-back at the ECU's return) changes
// what the ECU holds under the report. A close nobody watches (a signal, the
// session's end) writes the report to the log and ends at once; a user's
// close shows it and ends when it is read.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <functional>

#include "link/link_driver.h"

class QObject;

// The plain petrol-mode frame (no calibration flag, no injector test mode), written now: the
// program is about to go and no forcing may outlive it. It stays owed until
// the ECU has answered it. False without a connected ECU on an open port.
bool Send_Petrol_Mode_Now(Link_Driver& link);

// The plain petrol-mode frame owed and put first: no forcing waiting goes
// any more, and no run writes anything before the ECU has taken it
// (Petrol_First). Without a connected ECU it goes first at the next
// connection.
void Petrol_First_For_Close();

class Run_Close_Guard {
public:
    // owner: the window (the guard's polls are its children). press_stop:
    // the run's Stop as its page's button gives it; close_window: the
    // window's close, asked again once the run is over. running: a run that
    // must put the car back is active; empty: the automatic calibration or
    // adjustment runs (a program may have more, e.g. its guided check's).
    Run_Close_Guard(QObject& owner, Link_Driver& link, std::function<void()> press_stop,
                    std::function<void()> close_window, std::function<bool()> running = {});

    // Asked at each close: true while the close must wait. unattended: nobody
    // is there to read a report (a signal, the session's end); from such a
    // close on, the whole close is.
    bool Close_Waits(bool unattended = false);

private:
    // A close that waits: for the run's end, for the petrol frame's answer,
    // for the user to read what the ECU holds; then done.
    // Or first for a parameter change to reach the ECU.
    enum class Stage { None, Waiting_Write, Write_Done, Waiting_Run, Petrol, Report, Done };
    // The run released (or the wait's bound ran out): petrol, then the close.
    void Close_After_Run(bool released);
    // The close's end: with nothing to tell, the window closes; otherwise
    // the report.
    void Finish(const QString& text);
    // The close's one report: the link stops, the log gets text (and the
    // change that did not reach the ECU); a user reads it before the window
    // closes, unless a further close has moved on meanwhile.
    void Report_Then_Close(const QString& text);
    // Calls step every poll until it answers true.
    void Poll_Until(std::function<bool()> step);
    // The program's own run (the calibration's, or the guided check's).
    bool Program_Run_Active() const;
    // A sweep or search holds values of its own, or they are on their way back.
    bool Temporary_Values_Owed() const;
    bool Run_Active() const;
    // What a sweep or search has left in the ECU, for the user; with the
    // petrol mode not confirmed, that too.
    QString Temporary_Report(bool petrol_unconfirmed) const;
    // Since the first close that waited.
    qint64 Close_Elapsed_Ms() const;

    QObject& owner_;
    QPointer<Link_Driver> link_;
    std::function<void()> press_stop_;
    std::function<void()> close_window_;
    std::function<bool()> running_;
    Stage stage_ = Stage::None;
    // The program's own run was active when the close began: it may have
    // forced gas.
    bool program_run_ = false;
    // The automatic calibration or adjustment ran when the close began: its
    // report is the close's only while it has not given everything back.
    bool calibration_run_ = false;
    // Nobody reads the report: it goes to the log.
    bool unattended_ = false;
    // A change the close waited for did not reach the ECU.
    bool unsent_change_ = false;
    // The close asked the sweeps and searches to give their values back.
    bool gave_back_ = false;
    // The first close that waited began here: one bound for the whole close.
    QElapsedTimer close_since_;
};
