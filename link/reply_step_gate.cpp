/*
 * Shares each reply between the guided check and the tools by asking their predicates anew as it
 * goes, so a step that ends the check or a tool changes what later lines decide. Every step passes
 * through Take, which logs its name for Last_Steps. Tools must be added before Register, which
 * takes holds only for the registered tools present at that moment.
 */
#include "link/reply_step_gate.h"

#include <algorithm>
#include <utility>

#include "frame/frame_host.h"
#include "link/link_state.h"
#include "link/live_status.h"

namespace {

bool Holds(const std::function<bool()>& test)
{
    return test && test();
}

}  // namespace

Reply_Step_Gate::Reply_Step_Gate(Check_Steps check) : check_(std::move(check)) {}

void Reply_Step_Gate::Add_Tool(const QString& name, Tool_Role role, std::function<bool()> running,
                               std::function<void()> step)
{
    tools_.push_back(Tool{name, role, std::move(running), std::move(step), false});
}

void Reply_Step_Gate::Add_Registered_Tool(const QString& name, Tool_Role role, std::function<bool()> running)
{
    // The step is looked up by name when it runs, so the gate keeps no copy of the window's own
    // function.
    tools_.push_back(Tool{name, role, std::move(running), [name] { Reply_Ticks().Run_Named(name); }, true});
}

bool Reply_Step_Gate::Check_Takes_Reply() const
{
    return Holds(check_.Running) && ECU_Connected && Frame_Host_Get().Main_Window_Enabled();
}

void Reply_Step_Gate::Take(const QString& name, const std::function<void()>& step) const
{
    // Logged before the call and even for an empty step, so "Wait" is listed when no wait display
    // is bound.
    last_steps_.push_back(name);
    if (step)
        step();
}

void Reply_Step_Gate::Run() const
{
    last_steps_.clear();
    if (Check_Takes_Reply()) {
        Run_Check_Branch();
        return;
    }
    // Steps must not add tools to this gate: growing tools_ would invalidate the running loop.
    for (const Tool& tool : tools_)
        if (tool.Role.Outside_Check && Runs(tool))
            Take(tool.Name, tool.Step);
}

void Reply_Step_Gate::Run_Check_Branch() const
{
    Take(QStringLiteral("Wait"), check_.Advance_Wait);
    // Settled once, after the wait display has advanced and before any tool steps; a holding tool
    // that finishes in its step below does not let the check step on this same reply.
    const bool held = std::any_of(tools_.begin(), tools_.end(),
                                  [this](const Tool& tool) { return tool.Role.Holds_Check && Runs(tool); });
    if (!held) {
        if (!Holds(check_.Step_Waits))
            Take(QStringLiteral("Check"), check_.Step);
    } else {
        for (const Tool& tool : tools_)
            if (tool.Role.Inside_Check && Runs(tool))
                Take(tool.Name, tool.Step);
    }
    // The step may have ended the check already: it must not end a second
    // time, over the result it has just shown.
    if (!Holds(check_.Running) || Engine_Running || Holds(check_.Stopped_Engine_Accepted))
        return;
    // Asked again after the steps: a tool that has just finished no longer excuses a stopped
    // engine.
    const bool accepted = std::any_of(tools_.begin(), tools_.end(), [this](const Tool& tool) {
        return tool.Role.Accepts_Stopped_Engine && Runs(tool);
    });
    if (!accepted)
        Take(QStringLiteral("Engine off"), check_.Engine_Off_Failure);
}

Reply_Step_Gate::Registration Reply_Step_Gate::Register(const QString& name)
{
    Registration r;
    for (const Tool& tool : tools_)
        if (tool.Registered)
            r.Holds.push_back(Reply_Ticks().Hold(tool.Name));
    r.Tick = Register_Reply_Tick(name, [this] { Run(); });
    return r;
}
