#pragma once
// The one shut-down of a program's main window. Closing the window, the
// shut-down key, SIGTERM or SIGINT and the window going all end here: the
// program's steps run once, and from then on no timer of the window runs
// again, whatever re-arms it (a closing port, a late answer, a handler).

#include <QObject>
#include <functional>

class QApplication;
class QCloseEvent;
class QWidget;

class Program_Shut_Down : public QObject {
    Q_OBJECT

public:
    // A child of the window: a close that nobody watches finds it there.
    explicit Program_Shut_Down(QWidget& window);
    Program_Shut_Down(const Program_Shut_Down&) = delete;
    Program_Shut_Down& operator=(const Program_Shut_Down&) = delete;

    // The program's own steps: the port closed, the settings written, ...
    std::function<void()> Steps;
    // Asked at each close before the shut-down: true while the close must
    // wait (a run that has to end on petrol first); that close is refused.
    std::function<bool()> Close_Waits;

    // Every timer of the window retired, then the steps; once.
    void Run();
    bool Done() const { return done_; }

    // The window's closeEvent: a close that waits is ignored; any other runs
    // the shut-down (once) and is accepted. True when the window closes.
    bool Close_Event(QCloseEvent* event);

    // Nobody is there to answer (a signal came, the session ends): from now
    // on a close that waits tells the log, not a pop-up, and asks nothing.
    void Nobody_Watches() { unattended_ = true; }
    bool Unattended() const { return unattended_; }

private:
    QWidget& window_;
    bool done_ = false;
    bool unattended_ = false;
};

// Each SIGTERM or SIGINT that the GUI thread takes closes the window as its
// close button does (platform/exit_signals.h), as a close nobody watches
// (Program_Shut_Down::Nobody_Watches). False when the handlers could not be
// installed.
bool Close_On_Exit_Signals(QWidget& window);

// A program's message loop on its main window: SIGTERM and SIGINT close it as
// its close button does, nobody watching; so does the session's end, for the
// close that follows it. It is shown, and the loop runs until the program
// quits (the window's close connects to that); the exit code.
int Run_Main_Window(QApplication& app, QWidget& window);
