// The gate of a program with a guided check, arranged as the installer
// arranges it: after a reply either the check's steps or the tools' steps,
// by the check's state, the connection, the main window and the running tools.
#include <gtest/gtest.h>

#include <string>

#include "frame/frame_host.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "link/reply_step_gate.h"
#include "link/reply_ticks.h"

namespace {

struct Flags {
    bool check = false;
    bool connected = true;
    bool window = true;
    bool sweep = false;
    bool scaler = false;
    bool detect = false;
    bool acb = false;
    bool grid = false;
    bool check_waits = false;
    bool engine = true;
    bool stopped_ok = false;
    bool step_ends_check = false;  // the check's step ends it in this reply
};

class Window_Host : public Frame_Host {
public:
    explicit Window_Host(const bool& enabled) : enabled_(enabled) {}
    bool Main_Window_Enabled() const override { return enabled_; }

private:
    const bool& enabled_;
};

// The installer's arrangement: the check (wait dial, its step, the engine
// test) and, in order, the RPM sweep, the prescaler search, the detection,
// the automatic calibration and the grid's work point.
struct Installer_Gate {
    Flags f;
    Reply_Step_Gate gate;
    Window_Host host{f.window};

    Installer_Gate()
        : gate({.Running = [this] { return f.check; },
                .Advance_Wait = [] {},
                .Step_Waits = [this] { return f.check_waits; },
                .Step = [this] { f.check = f.check && !f.step_ends_check; },
                .Stopped_Engine_Accepted = [this] { return f.stopped_ok; },
                .Engine_Off_Failure = [this] { f.check = false; }})
    {
        using Role = Reply_Step_Gate::Tool_Role;
        gate.Add_Tool(QStringLiteral("Sweep"), Role{}, [this] { return f.sweep; }, [] {});
        gate.Add_Tool(QStringLiteral("Scaler"),
                      Role{.Holds_Check = true, .Inside_Check = true, .Accepts_Stopped_Engine = true},
                      [this] { return f.scaler; }, [] {});
        gate.Add_Tool(QStringLiteral("Detect"), Role{.Holds_Check = true}, [this] { return f.detect; }, [] {});
        gate.Add_Tool(QStringLiteral("ACB"),
                      Role{.Outside_Check = false, .Holds_Check = true, .Inside_Check = true,
                           .Accepts_Stopped_Engine = true},
                      [this] { return f.acb; }, [] {});
        gate.Add_Tool(QStringLiteral("Grid"), Role{}, [this] { return f.grid; }, [] {});
        Set_Frame_Host(&host);
    }
    ~Installer_Gate() { Set_Frame_Host(nullptr); }

    std::string Run()
    {
        ECU_Connected = f.connected;
        Engine_Running = f.engine;
        gate.Run();
        ECU_Connected = false;
        Engine_Running = false;
        return gate.Last_Steps().join(QLatin1Char(' ')).toStdString();
    }
};

struct Gate_Case {
    const char* name;
    Flags flags;
    const char* steps;
};

void PrintTo(const Gate_Case& c, std::ostream* os)
{
    *os << c.name;
}

class Gate_Table : public ::testing::TestWithParam<Gate_Case> {};

TEST_P(Gate_Table, RunsOneBranch)
{
    Installer_Gate g;
    g.f = GetParam().flags;
    EXPECT_EQ(g.Run(), GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(
    Installer, Gate_Table,
    ::testing::Values(
        // Outside the check every running tool but the calibration, in order.
        Gate_Case{"ToolsInOrder", {.sweep = true, .scaler = true, .detect = true, .acb = true, .grid = true},
                  "Sweep Scaler Detect Grid"},
        Gate_Case{"NothingRuns", {}, ""},
        // The check takes the reply: the wait display, then its step.
        Gate_Case{"CheckStep", {.check = true, .sweep = true, .grid = true}, "Wait Check"},
        Gate_Case{"CheckWaitsForItsTimer", {.check = true, .check_waits = true}, "Wait"},
        // A tool that holds the check steps instead, if it works inside it.
        Gate_Case{"ScalerInsideTheCheck", {.check = true, .scaler = true, .grid = true}, "Wait Scaler"},
        Gate_Case{"DetectionHoldsButStepsNotInside", {.check = true, .detect = true}, "Wait"},
        Gate_Case{"ScalerAndCalibration", {.check = true, .scaler = true, .acb = true}, "Wait Scaler ACB"},
        // The engine went off.
        Gate_Case{"EngineOffFails", {.check = true, .engine = false}, "Wait Check Engine off"},
        Gate_Case{"EngineOffWhileWaiting", {.check = true, .check_waits = true, .engine = false},
                  "Wait Engine off"},
        Gate_Case{"StepAcceptsAStoppedEngine", {.check = true, .engine = false, .stopped_ok = true}, "Wait Check"},
        Gate_Case{"CalibrationAcceptsAStoppedEngine", {.check = true, .acb = true, .engine = false}, "Wait ACB"},
        Gate_Case{"DetectionDoesNot", {.check = true, .detect = true, .engine = false}, "Wait Engine off"},
        // A step that ends the check is not followed by a second ending.
        Gate_Case{"EndedCheckFailsNoMore", {.check = true, .engine = false, .step_ends_check = true}, "Wait Check"},
        // The check does not take the reply without the ECU or with the window disabled.
        Gate_Case{"NotConnected", {.check = true, .connected = false, .sweep = true}, "Sweep"},
        Gate_Case{"WindowDisabled", {.check = true, .window = false, .scaler = true, .acb = true}, "Scaler"}),
    [](const auto& info) { return std::string(info.param.name); });

// The gate is one tick on the link's list, gone with its registration.
TEST(Reply_Step_Gate, IsOneTickOnTheLinksList)
{
    Installer_Gate g;
    g.f.sweep = true;
    ECU_Connected = false;
    {
        const auto registration = g.gate.Register(QStringLiteral("Installer"));
        EXPECT_EQ(Reply_Ticks().Names().count(QStringLiteral("Installer")), 1);
        Reply_Ticks().Run();
        EXPECT_EQ(g.gate.Last_Steps(), QStringList{QStringLiteral("Sweep")});
    }
    EXPECT_EQ(Reply_Ticks().Names().count(QStringLiteral("Installer")), 0);
}

// A tool window registers its own step; the gate takes it over while it is
// registered, so the step runs once per reply and only by its role.
TEST(Reply_Step_Gate, TakesOverAToolsOwnStep)
{
    ECU_Connected = false;
    bool check = false;
    bool tool_runs = false;
    int steps = 0;
    const auto tool_tick = Register_Reply_Tick(QStringLiteral("Sweep"), [&] { ++steps; });
    Reply_Step_Gate gate({.Running = [&] { return check; },
                          .Advance_Wait = {},
                          .Step_Waits = {},
                          .Step = {},
                          .Stopped_Engine_Accepted = {},
                          .Engine_Off_Failure = {}});
    gate.Add_Registered_Tool(QStringLiteral("Sweep"), {}, [&] { return tool_runs; });
    {
        const auto registration = gate.Register(QStringLiteral("Installer"));
        EXPECT_EQ(Reply_Ticks().Names().count(QStringLiteral("Sweep")), 1);
        Reply_Ticks().Run();
        EXPECT_EQ(steps, 0) << "held while the tool does not run";
        tool_runs = true;
        Reply_Ticks().Run();
        EXPECT_EQ(steps, 1) << "once, through the gate";
        ECU_Connected = true;
        check = true;
        Reply_Ticks().Run();
        EXPECT_EQ(steps, 1) << "the check takes the reply";
        ECU_Connected = false;
    }
    Reply_Ticks().Run();
    EXPECT_EQ(steps, 2) << "the window's own step again once the gate is gone";
}

}  // namespace
