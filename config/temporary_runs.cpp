/*
 * Keeps a list of runs that put values of their own in the ECU and answers for them as a group.
 * Each query or give-back walks a fresh snapshot of the live runs and calls the callbacks each run
 * supplied, skipping empty ones. The list has only weak references, so a run drops out once its
 * last owner lets go. A separate flag, raised by a close, holds car file saves whatever the runs
 * answer.
 */
#include "config/temporary_runs.h"

#include <QStringList>
#include <vector>

#include "platform/state_reset.h"

namespace {

std::vector<std::weak_ptr<const Temporary_Run>> temporary_runs;
bool closing_holds_saves = false;

// The runs still registered; those gone are dropped from the list.
std::vector<std::shared_ptr<const Temporary_Run>> Live_Temporary_Runs()
{
    // Strong references keep each run alive through the caller's loop, and a callback that
    // registers or releases a run cannot disturb the iteration.
    std::vector<std::shared_ptr<const Temporary_Run>> live;
    std::erase_if(temporary_runs, [](const std::weak_ptr<const Temporary_Run>& w) { return w.expired(); });
    for (const auto& w : temporary_runs)
        if (auto run = w.lock())
            live.push_back(std::move(run));
    return live;
}

bool Run_Holds(const Temporary_Run& run)
{
    return run.Holds && run.Holds();
}

void Temporary_Runs_Reset()
{
    // The list stays: its entries end with their owners.
    closing_holds_saves = false;
}

}  // namespace

Temporary_Run_Registration Register_Temporary_Run(Temporary_Run run)
{
    auto entry = std::make_shared<const Temporary_Run>(std::move(run));
    temporary_runs.push_back(entry);
    return entry;
}

bool Temporary_Run_Holds()
{
    for (const auto& run : Live_Temporary_Runs())
        if (Run_Holds(*run))
            return true;
    return false;
}

bool Temporary_Runs_Wait_For_ECU()
{
    for (const auto& run : Live_Temporary_Runs())
        if (run->Gives_Back_On_Return && Run_Holds(*run))
            return true;
    return false;
}

void Temporary_Runs_Give_Back()
{
    // A further close asks again while the first still waits, so Give_Back must bear repeated
    // calls.
    for (const auto& run : Live_Temporary_Runs())
        if (Run_Holds(*run) && run->Give_Back)
            run->Give_Back();
}

QString Temporary_Runs_ECU_Report()
{
    QStringList lines;
    for (const auto& run : Live_Temporary_Runs())
        if (Run_Holds(*run) && run->ECU_Report)
            lines << run->ECU_Report();
    return lines.join(QLatin1Char('\n'));
}

QString Temporary_Runs_Not_Given_Back_Report()
{
    QStringList lines;
    // Asked without Run_Holds, so a run that no longer holds values can still report.
    for (const auto& run : Live_Temporary_Runs())
        if (run->Not_Given_Back)
            if (const QString text = run->Not_Given_Back(); !text.isEmpty())
                lines << text;
    return lines.join(QLatin1Char('\n'));
}

void Temporary_Runs_Hold_Saves_For_Close()
{
    // Stays set until the state reset.
    closing_holds_saves = true;
}

bool Temporary_Run_Keeps_Car_File_Saves()
{
    for (const auto& run : Live_Temporary_Runs())
        if (Run_Holds(*run) || (run->Keeps_Car_File_Saves && run->Keeps_Car_File_Saves()))
            return true;
    return false;
}

bool Temporary_Runs_Hold_Car_File_Saves()
{
    return closing_holds_saves || Temporary_Run_Keeps_Car_File_Saves();
}

// Back to how the program starts, before every test.
ZELMAR_STATE_RESET("config/temporary_runs", Unit, Temporary_Runs_Reset);
