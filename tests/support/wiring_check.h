#pragma once
// A program's wiring test, on its real windows made as its start-up makes
// them: every host the shared units speak through is the program's own while
// the windows stand and the default again when they go, and every view step
// (frame/view_steps.h) is named by the program either as bound by its windows
// or as one it lacks by design. A step added to the table must be named by each
// program's lists; a step that goes must leave them.

#include <QSet>
#include <QString>

class Exchange_Host;
class Frame_Host;
class Link_Host;
class Live_Data_Host;

struct Program_Wiring {
    // Steps the program's windows bind.
    QSet<QString> Bound;
    // Steps no window of the program binds, by design: another program's
    // windows (the workshop's new-car wizard and start panel, ...).
    QSet<QString> Lacked;
};

// The steps the tool windows both programs make bind: the RPM settings and
// prescaler windows, the loader, the lambda corrector, the injection chart,
// detection and min/max windows.
QSet<QString> Tool_Window_Steps();

// The two lists together name every step once, and nothing else.
void Expect_Wiring_Names_Every_Step(const Program_Wiring& wiring);
// While the windows stand: the bound steps bound, the lacked ones not.
void Expect_Steps_Bound_As_Wired(const Program_Wiring& wiring);
// After the windows went: no step bound.
void Expect_No_Step_Bound();

// Every step the link asks of the configuration units (link/config_steps.h)
// is bound.
void Expect_Config_Steps_Bound();
// Unbinds the link's configuration steps while it lives and binds them again
// when it goes, as the test main left them.
class Config_Steps_Unbound {
public:
    Config_Steps_Unbound();
    ~Config_Steps_Unbound();
    Config_Steps_Unbound(const Config_Steps_Unbound&) = delete;
    Config_Steps_Unbound& operator=(const Config_Steps_Unbound&) = delete;
};

// The hosts at rest, taken before the program's windows are made.
class Host_Defaults {
public:
    Host_Defaults();
    // Each host is the program's own (and the configuration page's views are bound).
    void Expect_All_Replaced() const;
    // Each host is the program's own and the program's views follow the live
    // record; a program whose configuration window is not made yet leaves the
    // configuration page's views unbound.
    void Expect_Hosts_Replaced() const;
    // Each host is the default again, the views unbound, nothing left on the live record.
    void Expect_All_Back() const;

private:
    const Frame_Host* frame_;
    const Link_Host* link_;
    const Live_Data_Host* live_;
    const Exchange_Host* exchange_;
};
