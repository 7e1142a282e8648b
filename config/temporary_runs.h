#pragma once
// Runs that put values of their own into the ECU for a while: the RPM
// sensitivity sweep, the prescaler searches, the installer's installation
// check. Each registers here while its
// window (or its owner) lives. A close of the program waits for every run
// that holds such values to put back what it found at its start
// (config/run_close_guard.h), and no car file is saved while one holds them:
// the record holds them too.

#include <QString>
#include <functional>
#include <memory>

struct Temporary_Run {
    QString Name;
    // The run's values are in the ECU and the record, or on their way back.
    std::function<bool()> Holds;
    // The program closes: stop now and put back what was found at the start;
    // asked again, hurry. Empty: the program's own Stop does it.
    std::function<void()> Give_Back;
    // For a close that could not wait: what the ECU holds now, one line
    // each, starting "- ".
    std::function<QString()> ECU_Report;
    // Its give-back waits for an ECU that is away and goes once it answers
    // again: a close waits for it then too, within its bound.
    bool Gives_Back_On_Return = false;
    // The run may put values of its own into the ECU and the record at any
    // moment, though a close need not wait for it (its own ending gives them
    // back): no car file takes the record meanwhile. Empty: Holds alone.
    std::function<bool()> Keeps_Car_File_Saves = {};
    // What it found and could not give back because another ECU answers now
    // ("- " lines): it holds nothing of this ECU's any more, so a close does
    // not wait for it, but the user is to learn what the ECU it ran on
    // keeps. Empty: nothing.
    std::function<QString()> Not_Given_Back = {};
};

// Holds the run on the list while it lives; the list only watches it.
using Temporary_Run_Registration = std::shared_ptr<const Temporary_Run>;
[[nodiscard]] Temporary_Run_Registration Register_Temporary_Run(Temporary_Run run);

// A registered run holds its values now.
bool Temporary_Run_Holds();
// A run that holds gives back once an ECU that is away answers again.
bool Temporary_Runs_Wait_For_ECU();
// Each run that holds gives back what it found (a second call hurries).
void Temporary_Runs_Give_Back();
// What the runs that still hold have left in the ECU; empty when none holds.
QString Temporary_Runs_ECU_Report();
// What the runs could not give back because another ECU answers now; empty
// when nothing was kept back so.
QString Temporary_Runs_Not_Given_Back_Report();

// From a close that waits for a run until the program has gone, no car file
// is saved: the run's values are on their way back, and a question about the
// file would hold the close.
void Temporary_Runs_Hold_Saves_For_Close();
// A run holds its values now, or may put them in at any moment.
bool Temporary_Run_Keeps_Car_File_Saves();
// A car-file save now would record a run's values (or the program closes).
bool Temporary_Runs_Hold_Car_File_Saves();
