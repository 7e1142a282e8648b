#pragma once
// The per-reply steps of a program whose guided check (the installer's
// installation check) takes the answers while it runs: after each reply
// either the check's branch runs or the tools' branch, never both. The
// program names its steps and the tools' roles; the gate goes on the link's
// list as one tick (link/reply_ticks.h).
//
// The check's branch, while the check runs, the ECU is connected and the main
// window is enabled:
//   1. the wait display advances;
//   2. while no tool that holds the check runs, the check's own step (unless
//      its own wait runs); otherwise the holding tools that work inside the
//      check take their steps;
//   3. the check, if this reply has not ended it, fails when the engine is
//      off and neither its step nor a running tool accepts a stopped engine.
// The tools' branch otherwise: every tool that works outside the check and
// runs, in the order they were added.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "link/reply_ticks.h"

class Reply_Step_Gate {
public:
    // The check's own parts; an empty function does nothing (a test answers false).
    struct Check_Steps {
        std::function<bool()> Running;                  // the check runs
        std::function<void()> Advance_Wait;             // the wait display
        std::function<bool()> Step_Waits;               // its own timer runs: no step now
        std::function<void()> Step;                     // its step for this reply
        std::function<bool()> Stopped_Engine_Accepted;  // the step it stands at takes a stopped engine
        std::function<void()> Engine_Off_Failure;       // it ends as failed: the engine went off
    };

    // What a tool does around the check.
    struct Tool_Role {
        bool Outside_Check = true;            // takes its steps while the check does not take the reply
        bool Holds_Check = false;             // while it runs, the check's own step waits
        bool Inside_Check = false;            // takes its steps in the check's branch (while it holds it)
        bool Accepts_Stopped_Engine = false;  // while it runs, a stopped engine does not fail the check
    };

    explicit Reply_Step_Gate(Check_Steps check);

    // Adds a tool at the end of the order. running: the tool runs now.
    void Add_Tool(const QString& name, Tool_Role role, std::function<bool()> running, std::function<void()> step);
    // A tool whose window registers its own step on the link's list under
    // name: while the gate is registered it holds that step off the list and
    // runs it here by the tool's role.
    void Add_Registered_Tool(const QString& name, Tool_Role role, std::function<bool()> running);

    // One reply's steps.
    void Run() const;
    // The check takes this reply (its branch runs).
    bool Check_Takes_Reply() const;

    // The names of the steps the last Run took, in order ("Wait", "Check",
    // "Engine off" for the check's own); for tests and the service display.
    const QStringList& Last_Steps() const { return last_steps_; }

    // The gate's tick on the link's list and its holds of the registered
    // tools' steps; all go with it.
    struct Registration {
        Reply_Tick_List::Registration Tick;
        std::vector<Reply_Tick_List::Registration> Holds;
    };
    // Puts the gate on the link's list as one tick; it must outlive the registration.
    [[nodiscard]] Registration Register(const QString& name);

private:
    struct Tool {
        QString Name;
        Tool_Role Role;
        std::function<bool()> Running;
        std::function<void()> Step;
        bool Registered = false;  // its step is the one registered on the link's list
    };

    void Run_Check_Branch() const;
    void Take(const QString& name, const std::function<void()>& step) const;
    bool Runs(const Tool& tool) const { return tool.Running && tool.Running(); }

    Check_Steps check_;
    std::vector<Tool> tools_;
    mutable QStringList last_steps_;
};
