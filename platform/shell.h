#pragma once
// Opening documents, starting programs and the process priority: the few
// calls into the desktop and the kernel that the programs make.

#include <QString>
#include <QStringList>

// Opens a web address or a file with the desktop's program for it. A string
// without a scheme of two letters or more (so "C:/x" too) is a local path,
// made absolute; a local file that does not exist is not opened.
bool Shell_Open(const QString& path_or_url);

// Starts a program of its own, not waiting for it. The arguments reach it
// exactly as given: no shell sees them. An empty working_dir keeps ours.
bool Start_Program(const QString& program, const QStringList& arguments, const QString& working_dir,
                   QString* error = nullptr);

// The program's priority setting, in the order of its priority list
// ("RealTime", "High", "Normal", "Idle"), with the nice value each stands for.
enum Priority_Setting : int {
    Priority_RealTime = 0,  // nice -20 (the real-time scheduler could starve the machine)
    Priority_High = 1,      // nice -10
    Priority_Normal = 2,    // nice 0
    Priority_Idle = 3,      // nice 19
};

// Puts every thread of the process at the setting's nice value. Raising the
// priority needs CAP_SYS_NICE or a RLIMIT_NICE allowance; without it the call
// fails with a message and nothing changes. Lowering it cannot be undone
// without that permission either.
bool Set_Process_Priority(int priority_setting, QString* error = nullptr);

// The setting whose nice value the calling thread has, or -1 for any other value.
int Process_Priority_Now();
